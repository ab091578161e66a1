/*
 * Checks the user-facing message functions against a scripted user, so that no dialog waits for a
 * person. The fixture installs two small string lists and a ScriptedUser; a call looks its text up
 * by number or takes it directly, formats it, and the test then reads what the user service
 * recorded. Answers must be scripted before the call that uses them and be used up by the end,
 * because ScriptedUser fails the test for a missing or a leftover answer.
 */
#include "foundation/Alerte.h"

#include "fakes/ScriptedUser.h"
#include "platform/UserInteraction.h"

#include "fakes/UnscriptedModalsFail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kiv::platform;

namespace {

// Serves the strings by number starting at 1, so number n reads strings[n - 1]. Line does not
// check the range; the caller has to stay within GetNbMax. The text is cut to 255 characters and a
// terminator.
class Messages : public KivStringList {
public:
    explicit Messages(std::vector<std::string> s) : strings(std::move(s)) {}
    int16_t GetNbMax() const override { return static_cast<int16_t>(strings.size()); }
    void Line(uint16_t n, char* out) override {
        std::snprintf(out, 256, "%s", strings[n - 1].c_str());
    }
    std::vector<std::string> strings;
};

class AlerteTest : public ::testing::Test {
protected:
    // The lists are handed over by address and are members of the fixture, so TearDown takes them
    // out before they are destroyed.
    void SetUp() override { SetKivStringLists(&messages, &tools); }
    void TearDown() override { SetKivStringLists(nullptr, nullptr); }
    Messages messages{{"Delete %d elements?", "Layer \"%s\" exists", "Caf\x8E"}};
    Messages tools{{"Wall", "Slab"}};
    ScriptedUser user;
};

}  // namespace

TEST_F(AlerteTest, AlertsFormatTheirMessageAndCutAt255) {
    user->ScriptAlert();
    user->ScriptAlert();
    user->ScriptAlert();
    Alerte(1, 12);
    const std::string longName(400, 'n');
    Alerte(2, longName.c_str());
    Alerte(3);  // Mac Roman reaches the user as UTF-8
    ASSERT_EQ(user->alerts.size(), 3u);
    EXPECT_EQ(user->alerts[0].text, "Delete 12 elements?");
    EXPECT_EQ(user->alerts[1].text.size(), 255u);
    // The 7 characters before the name and 248 of its 400 make up the 255; the closing quote and
    // the rest of the message are cut off.
    EXPECT_EQ(user->alerts[1].text, "Layer \"" + std::string(248, 'n'));
    EXPECT_EQ(user->alerts[2].text, "Caf\xC3\xA9");

    user->ScriptAlert();
    EXPECT_EQ(PrintMessageDebug("debug %s", "x"), 2);
    EXPECT_EQ(user->alerts.back().templateId, 129);
    EXPECT_EQ(user->alerts.back().text, "debug x");
}

TEST_F(AlerteTest, QuestionsAreBoundedAndReopenWhereLeft) {
    user->ScriptQuestion(kCommandOK, DialogLocation{100, 200});
    user->ScriptQuestion(kCommandNo);
    user->ScriptQuestion(kCommandOK);
    // A value other than the named commands is scripted here to show that Question hands the
    // answer back unchanged.
    user->ScriptQuestion(0x796573);
    const std::string huge(2000, 'q');
    Question1("%s", huge.c_str());  // far beyond the question buffer
    EXPECT_EQ(Question2(1, 3), kCommandNo);
    EXPECT_EQ(Question2("free %s", "text"), kCommandOK);
    EXPECT_EQ(Question(1234, 2, "L"), 0x796573u);
    ASSERT_EQ(user->questions.size(), 4u);
    EXPECT_EQ(user->questions[0].templateId, 1056);
    EXPECT_EQ(user->questions[0].text, std::string(511, 'q'));
    // The second question opens where the user left the first.
    EXPECT_EQ(user->questions[1].where, (DialogLocation{100, 200}));
    EXPECT_EQ(user->questions[1].templateId, 1055);
    EXPECT_EQ(user->questions[1].text, "Delete 3 elements?");
    EXPECT_EQ(user->questions[2].text, "free text");
    EXPECT_EQ(user->questions[3].templateId, 1234);
    EXPECT_EQ(user->questions[3].text, "Layer \"L\" exists");
}

TEST_F(AlerteTest, MessageLineOnlyWithAFrontDocument) {
    // The result is 0 whether or not the line is shown, so only messageLines tells the two cases
    // apart.
    EXPECT_EQ(PrintMessage("hidden %d", 1), 0);
    EXPECT_TRUE(user->messageLines.empty());
    user->frontDocument = true;
    EXPECT_EQ(PrintMessage("Length %d", 25), 0);
    EXPECT_EQ(user->messageLines, std::vector<std::string>{"Length 25"});
}

TEST_F(AlerteTest, SoundCuesAndTheirFallBack) {
    user->availableSounds = {0, 128, 130, 131, 132, 133, 134};
    // The order of the codes matters: the expected list below pairs with them one by one, for
    // example 0x30000 with sound 133 and 0x90000 with 128.
    for (int32_t code : {0x10000, 0x20000, 0x30000, 0x40000, 0x50000, 0x60000, 0x90000, 0x70000})
        MessageSonore(code);
    EXPECT_EQ(user->sounds,
              (std::vector<int16_t>{kSystemBeep, 0, 133, 131, 130, 134, 128, 132}));
    user->sounds.clear();
    user->availableSounds.clear();
    MessageSonore(0x60000);  // missing: the system beep
    EXPECT_EQ(user->sounds, std::vector<int16_t>{kSystemBeep});
}

TEST_F(AlerteTest, LookUpsBeyondTheListsAndWithoutThem) {
    // The list holds three messages, so 4 is the first number past its end.
    EXPECT_STREQ(GetKivMessage(4), "Undefined Message");
    EXPECT_STREQ(GetKivMessage(-1), "Undefined Message");
    EXPECT_STREQ(GetKivFoncMessage(2), "Slab");
    EXPECT_EQ(GetKivNbFoncMessage(), 2);
    SetKivStringLists(nullptr, nullptr);
    EXPECT_STREQ(GetKivFoncMessage(1), "Undefined Message");
    EXPECT_EQ(GetKivNbMessage(), 0);
}

namespace {
bool gSwap = false;
// The swap hook is a plain function, so its answer comes from a flag at namespace scope. While it
// answers true, IsKivOptionKeyDown reports the opposite of the real key.
bool Swapped() { return gSwap; }
}  // namespace

TEST_F(AlerteTest, OptionKeyAndUserName) {
    EXPECT_FALSE(IsKivOptionKeyDown());
    user->optionKey = true;
    EXPECT_TRUE(IsKivOptionKeyDown());
    SetKivOptionKeySwapHook(&Swapped);
    gSwap = true;
    EXPECT_FALSE(IsKivOptionKeyDown());
    user->optionKey = false;
    EXPECT_TRUE(IsKivOptionKeyDown());
    // The hook is removed before the test ends, or it would still be consulted by later tests with
    // gSwap left true.
    SetKivOptionKeySwapHook(nullptr);

    user->userName = "Ren\xC3\xA9";  // UTF-8 from the system
    EXPECT_STREQ(GetUserName(), "Ren\x8E");
    char out[256];
    GetUserName(out);
    EXPECT_STREQ(out, "Ren\x8E");
}
