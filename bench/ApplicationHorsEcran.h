// The Qt application of the benchmarks that open documents in windows: one
// for the process, on Qt's offscreen platform.
#pragma once

#include <QApplication>

inline QApplication& Application() {
    static int argc = 1;
    static char nom[] = "bench";
    static char* argv[] = {nom, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
