// Installs a fresh headless user-interaction service for one test: modal
// dialogs answer from its script, and any dialog the test did not script is a
// test failure (never a hang). Leftover scripted answers are failures too.
#pragma once

#include "platform/UserInteraction.h"

#include <gtest/gtest.h>

class ScriptedUser {
public:
    ScriptedUser() {
        ui.onUnscripted = [](const std::string& what) { ADD_FAILURE() << what; };
        kiv::platform::SetUserInteraction(&ui);
    }
    ~ScriptedUser() {
        EXPECT_EQ(ui.PendingAnswers(), 0u) << "scripted answers left unused";
        kiv::platform::SetUserInteraction(nullptr);
    }
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    kiv::platform::HeadlessUserInteraction* operator->() { return &ui; }
    kiv::platform::HeadlessUserInteraction ui;
};
