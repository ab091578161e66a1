// The launched program of the benchmarks that drive a document: the
// application, its launch (the tools' too, when asked) and a headless
// driver, offscreen.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "application/AtLaunch.h"
#include "application/TApplicationKiV.h"
#include "application/TKivDoc.h"
#include "fakes/QtTestApplication.h"
#include "platform/qt/HeadlessDriver.h"
#include "tools/OutilsAtLaunch.h"

struct ProgrammeLance {
    explicit ProgrammeLance(bool outils = false) : fOutils(outils) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        TestQApplication();
        InitUClassesKiV();
        if (TKivDoc_AtLaunch() != 0)
            std::fprintf(stderr, "launch: %s\n", TKivDoc_LaunchFailure());
        if (fOutils)
            TOutils_AtLaunch();
        app = std::make_unique<TApplicationKiV>();
        driver = std::make_unique<kiv::qt::HeadlessDriver>();
    }
    ~ProgrammeLance() {
        driver.reset();
        app.reset();
        if (fOutils)
            TOutils_AtExit();
        TKivDoc_AtExit();
    }
    bool fOutils;
    std::unique_ptr<TApplicationKiV> app;
    std::unique_ptr<kiv::qt::HeadlessDriver> driver;
};
