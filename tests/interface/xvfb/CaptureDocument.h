// A new drawing, with the tools installed, for the captures of the windows
// that work on it; skipped where no X display can be had.
#pragma once

#include <gtest/gtest.h>

#include "Capture.h"
#include "application/DocumentFixture.h"
#include "tools/OutilsAtLaunch.h"

class CaptureDocument : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        if (!PreparerCapture())
            GTEST_SKIP() << "no X server";
        TOutils_AtLaunch();
        doc = New();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        driver.reset();
        app.reset();
        TOutils_AtExit();
        DocumentFixture::TearDown();
    }
    TKivDoc* doc = nullptr;
};
