// Windows for the tests of the controls, made from a template text with
// the program's classes registered.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "application/TApplicationKiV.h"
#include "fakes/QtTestApplication.h"
#include "interface/InterfaceAtLaunch.h"
#include "platform/ViewTemplate.h"
#include "platform/qt/TDocument.h"
#include "platform/qt/TWindow.h"

// Sets up the test application, the registered classes and the interface, then parses the text,
// builds the window from it and hands ownership to the caller. Both checks are non-fatal: a parse
// or build error is reported with its template line and the function still returns, so test the
// pointer before using it.
inline std::unique_ptr<kiv::qt::TWindow> FenetreDe(const std::string& texte, kiv::qt::TDocument* doc = nullptr) {
    TestQApplication();
    InitUClassesKiV();
    TInterface_AtLaunch();
    kiv::platform::ViewTemplate t;
    const kiv::platform::TemplateResult lu = kiv::platform::ParseViewTemplate(texte, t);
    EXPECT_TRUE(lu.ok()) << kiv::platform::TemplateErrorText(lu.error) << " line " << lu.line;
    kiv::platform::TemplateResult fait;
    std::unique_ptr<kiv::qt::TWindow> w(kiv::qt::TWindow::MakeFromTemplate(t, doc, &fait));
    EXPECT_TRUE(fait.ok()) << kiv::platform::TemplateErrorText(fait.error) << " line " << fait.line;
    return w;
}
