// What the screenshots of the controls share: pictures that do not depend
// on the desktop's settings, the test window made from its template file
// data/<number>.txt, and the wait while the X server shows it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "fakes/QtTestApplication.h"
#include "interface/InterfaceAtLaunch.h"
#include "platform/ViewTemplate.h"
#include "platform/qt/TWindow.h"

inline void Attendre(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The Fusion style, Liberation Sans 9 and the style's own palette, with the
// program's control classes registered. False when not on an X server.
inline bool PreparerCapture() {
    QApplication& app = TestQApplication();
    if (QGuiApplication::platformName() != "xcb") return false;
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont("Liberation Sans", 9));
    app.setPalette(QApplication::style()->standardPalette());
    TInterface_AtLaunch();
    return true;
}

// The window of template file data/<numero>.txt; none when it cannot be made.
inline std::unique_ptr<kiv::qt::TWindow> FenetreDeTest(int16_t numero) {
    std::ifstream in(std::string(KIV_TEST_DATA_DIR) + "/" + std::to_string(numero) + ".txt");
    std::ostringstream texte;
    texte << in.rdbuf();
    kiv::platform::ViewTemplate t;
    if (!kiv::platform::ParseViewTemplate(texte.str(), t).ok()) return nullptr;
    return std::unique_ptr<kiv::qt::TWindow>(kiv::qt::TWindow::MakeFromTemplate(t, nullptr));
}

// What the X server shows of a window once it is in front.
inline QImage CapturerFenetre(kiv::qt::TWindow& w) {
    w.Select();
    Attendre(300);
    EXPECT_TRUE(w.isVisible());
    return w.screen()->grabWindow(w.winId()).toImage();
}
