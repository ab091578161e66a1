// A launched program with its application and a headless driver, for the
// tests of documents, their windows and their views.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "application/AtLaunch.h"
#include "application/TApplicationKiV.h"
#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "fakes/DrivenTest.h"
#include "fakes/ScratchFile.h"
#include "platform/qt/TCommand.h"

// Prepares a running program in a fixed order: the Qt application, the class registrations, the
// launch, then the application object and the driver. Tests ask the driver for documents by
// command and get them after its queue is drained. Teardown goes backwards, driver before
// application, and empties the shared command queue before the exit hook runs.
class DocumentFixture : public testing::Test, public ScratchFile {
protected:
    DocumentFixture() : ScratchFile("kiv-doc", "plan.kiv") {}
    void SetUp() override {
        TestQApplication();
        InitUClassesKiV();
        ASSERT_EQ(TKivDoc_AtLaunch(), 0) << TKivDoc_LaunchFailure();
        app = std::make_unique<TApplicationKiV>();
        driver = std::make_unique<DrivenTest>();
    }
    void TearDown() override {
        driver.reset();
        app.reset();
        kiv::qt::CommandQueue::Get().Clear();
        EXPECT_EQ(TKivDoc_AtExit(), 0);
    }
    TKivDoc* New() {
        // The cast gives null when the command yields no document or one of another class, so
        // tests check the result before using it.
        auto* doc = dynamic_cast<TKivDoc*>((*driver)->NewDocument(kCmdNouveau));
        (*driver)->Drain();
        return doc;
    }
    static TKiVView* Vue(TKivDoc* doc) { return dynamic_cast<TKiVView*>(doc->GetKiVView()); }

    std::unique_ptr<TApplicationKiV> app;
    std::unique_ptr<DrivenTest> driver;
};
