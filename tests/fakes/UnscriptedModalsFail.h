// Included once in a test program: any modal dialog that reaches the headless
// default without a scripted answer fails the running test (it never waits).
// Tests that expect dialogs install a ScriptedUser (fakes/ScriptedUser.h).
#pragma once

#include "platform/UserInteraction.h"

#include <gtest/gtest.h>

#include <string>

inline const bool kUnscriptedModalsFail = [] {
    kiv::platform::GetHeadlessUserInteraction().onUnscripted = [](const std::string& what) {
        ADD_FAILURE() << what;
    };
    return true;
}();
