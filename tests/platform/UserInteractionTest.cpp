#include "platform/UserInteraction.h"

#include "fakes/UnscriptedModalsFail.h"

#include <gtest/gtest.h>

using namespace kiv::platform;

TEST(UserInteraction, ScriptedAnswersAreTakenInOrder) {
    HeadlessUserInteraction ui;
    ui.onUnscripted = [](const std::string& what) { ADD_FAILURE() << what; };
    ui.ScriptAlert();
    // The scripted place differs from the proposed {1, 2}, so the test can tell them apart: the
    // answer comes back through at, while the proposal is kept in questions.
    ui.ScriptQuestion(kCommandNo, DialogLocation{40, 50});
    ui.ScriptOpen(std::filesystem::path("/tmp/a.kiv"));
    ui.ScriptSave(std::nullopt);

    ui.Alert(1000, "Disk full");
    DialogLocation at;
    EXPECT_EQ(ui.Question(1055, "Save?", DialogLocation{1, 2}, at), kCommandNo);
    EXPECT_EQ(at, (DialogLocation{40, 50}));
    std::filesystem::path chosen;
    EXPECT_EQ(ui.OpenFile("Open", {}, chosen), DialogResult::Chosen);
    EXPECT_EQ(chosen, "/tmp/a.kiv");
    EXPECT_EQ(ui.SaveFile("Save as", "Untitled", chosen), DialogResult::Cancelled);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    ASSERT_EQ(ui.alerts.size(), 1u);
    EXPECT_EQ(ui.alerts[0].text, "Disk full");
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].where, (DialogLocation{1, 2}));
}

TEST(UserInteraction, AnUnscriptedModalIsReportedAndCancelledAtOnce) {
    HeadlessUserInteraction ui;
    std::vector<std::string> reports;
    ui.onUnscripted = [&](const std::string& what) { reports.push_back(what); };
    DialogLocation at;
    EXPECT_EQ(ui.Question(1056, "Really?", std::nullopt, at), kCommandCancel);
    // The answer of the wrong kind stays queued, which is why one is still pending at the end
    // although two requests went unanswered.
    ui.ScriptOpen(std::nullopt);
    ui.Alert(1000, "Oops");  // the script holds an open dialog, not an alert
    EXPECT_EQ(ui.unscripted, 2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("Really?"), std::string::npos);
    EXPECT_NE(reports[1].find("expected a open dialog"), std::string::npos);
    EXPECT_EQ(ui.PendingAnswers(), 1u);
}

TEST(UserInteraction, MessageLineNeedsAFrontDocumentAndSoundsMustExist) {
    HeadlessUserInteraction ui;
    EXPECT_FALSE(ui.ShowMessageLine("hidden"));
    ui.frontDocument = true;
    EXPECT_TRUE(ui.ShowMessageLine("shown"));
    EXPECT_EQ(ui.messageLines, std::vector<std::string>{"shown"});
    // The system beep plays without being listed here. A refused sound, like a refused message
    // line, leaves no record.
    ui.availableSounds = {132};
    EXPECT_TRUE(ui.PlaySound(132));
    EXPECT_FALSE(ui.PlaySound(133));
    EXPECT_TRUE(ui.PlaySound(kSystemBeep));
    EXPECT_EQ(ui.sounds, (std::vector<int16_t>{132, kSystemBeep}));
    ui.userName = "Ana";
    EXPECT_EQ(ui.UserName(), "Ana");
}

TEST(UserInteraction, TheInstalledServiceReplacesTheHeadlessOne) {
    HeadlessUserInteraction mine;
    SetUserInteraction(&mine);
    EXPECT_EQ(&GetUserInteraction(), &mine);
    // mine is a local, so it has to be uninstalled before it goes out of scope, or the global
    // pointer would dangle.
    SetUserInteraction(nullptr);
    EXPECT_EQ(&GetUserInteraction(), &GetHeadlessUserInteraction());
}

// A number dialog takes the scripted number within its bounds and notes the
// value it was proposed; none cancels it and leaves the value; one without
// an answer is reported and cancelled.
TEST(UserInteraction, NumberDialogsAreScriptedWithinTheirBounds) {
    HeadlessUserInteraction ui;
    // 150 is above the upper bound and comes back as 100, which the second dialog is then
    // proposed.
    ui.ScriptNumber(150);
    ui.ScriptNumber(std::nullopt);
    int32_t v = 90;
    EXPECT_EQ(ui.AskNumber("Quality:", 0, 100, v), DialogResult::Chosen);
    EXPECT_EQ(v, 100);
    EXPECT_EQ(ui.AskNumber("Quality:", 0, 100, v), DialogResult::Cancelled);
    EXPECT_EQ(v, 100);
    EXPECT_EQ(ui.numbersProposed, (std::vector<int32_t>{90, 100}));
    std::string rapport;
    ui.onUnscripted = [&rapport](const std::string& what) { rapport = what; };
    // Both scripted answers are used up by now, so this third request is the unscripted one.
    EXPECT_EQ(ui.AskNumber("Quality:", 0, 100, v), DialogResult::Cancelled);
    EXPECT_EQ(ui.unscripted, 1);
    EXPECT_NE(rapport.find("number dialog"), std::string::npos);
}
