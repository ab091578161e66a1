// The one QApplication of a GUI test process (Qt's offscreen platform), made
// on first use and kept to the end of the process.
#pragma once

#include <QApplication>

inline QApplication& TestQApplication() {
    static int argc = 1;
    static char name[] = "kiv_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
