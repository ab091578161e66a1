/*
 * Checks how numbered strings are fetched from a resource list, first through ResSTR objects and
 * then through the global message look-ups. A fake catalogue held by the fixture supplies the
 * lists, and it must be filled before a list is built or ResSTR_AtLaunch is called. Numbers start
 * at 1, and a number past the end gives a fixed text instead of an error. The last test runs
 * without the fixture and reads the real resources.
 */
#include "values/ResSTR.h"

#include "fakes/ScriptedUser.h"
#include "foundation/Alerte.h"
#include "platform/ResourceCatalogue.h"

#include "fakes/UnscriptedModalsFail.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// String lists given by the test.
class FakeCatalogue : public kiv::platform::ResourceCatalogue {
public:
    // An id that was not given returns nullopt, which is distinct from a list that exists but is
    // empty.
    std::optional<std::vector<std::string>> StringList(int16_t id) override {
        auto it = lists.find(id);
        if (it == lists.end())
            return std::nullopt;
        return it->second;
    }
    std::map<int16_t, std::vector<std::string>> lists;
};

class ResSTRTest : public ::testing::Test {
protected:
    void SetUp() override { kiv::platform::SetResourceCatalogue(&catalogue); }
    void TearDown() override {
        // Runs after each test, also those that never launched, so the call must do no harm then.
        // It drops the loaded catalogues, and the check made before launch depends on that.
        ResSTR_AtExit();
        kiv::platform::SetResourceCatalogue(nullptr);
    }
    FakeCatalogue catalogue;
};

}  // namespace

TEST_F(ResSTRTest, LinesByNumberAndTheUndefinedText) {
    catalogue.lists[42] = {"one", "two", "three"};
    ResSTR list(42);
    EXPECT_EQ(list.GetNbMax(), 3);
    char out[256];
    list.Line(3, out);
    EXPECT_STREQ(out, "three");
    list.Line(1, out);
    EXPECT_STREQ(out, "one");
    list.Line(4, out);
    EXPECT_STREQ(out, "Undefined Message");
    list.Line(0xFFFF, out);
    EXPECT_STREQ(out, "Undefined Message");
    // Number 0 is a case of its own: it gives an empty text, not the undefined one.
    list.Line(0, out);
    EXPECT_STREQ(out, "");
}

TEST_F(ResSTRTest, ALongestStringIsCopiedWholeAndTerminated) {
    catalogue.lists[7] = {std::string(255, 'z')};
    ResSTR list(7);
    char out[257];
    // With the buffer full of x, a missing terminator at out[255] would let the text run on and
    // the comparison fail.
    std::memset(out, 'x', sizeof out);
    list.Line(1, out);
    EXPECT_EQ(std::string(out), std::string(255, 'z'));
}

TEST_F(ResSTRTest, AMissingListHasNoStrings) {
    ResSTR list(1234);
    EXPECT_EQ(list.GetNbMax(), 0);
    char out[256];
    list.Line(1, out);
    EXPECT_STREQ(out, "Undefined Message");
}

TEST_F(ResSTRTest, TheCataloguesServeTheMessageLookUps) {
    catalogue.lists[kMessageList] = {"Hello", "Drawing %d"};
    catalogue.lists[kToolNameList] = {"Wall"};
    EXPECT_STREQ(GetKivMessage(1), "Undefined Message");  // before launch
    EXPECT_EQ(GetKivNbMessage(), 0);
    ResSTR_AtLaunch();
    ASSERT_NE(gMess, nullptr);
    EXPECT_EQ(GetKivNbMessage(), 2);
    EXPECT_EQ(GetKivNbFoncMessage(), 1);
    const char* first = GetKivMessage(1);
    EXPECT_STREQ(first, "Hello");
    const char* second = GetKivMessage(2);
    // A caller that needs two messages at once must copy the first, since the second look-up
    // changes what the first pointer shows.
    EXPECT_EQ(first, second);  // one buffer, overwritten
    EXPECT_STREQ(first, "Drawing %d");
    EXPECT_STREQ(GetKivMessage(3), "Undefined Message");
    EXPECT_STREQ(GetKivFoncMessage(1), "Wall");
    EXPECT_STREQ(GetKivMessage(2), "Drawing %d");  // the tool name has its own buffer

    ScriptedUser user;
    user->ScriptAlert();
    // Message 2 is the format and 7 its argument, giving "Drawing 7". The alert is scripted
    // beforehand because unscripted ones count as failures here.
    Alerte(2, 7);
    ASSERT_EQ(user->alerts.size(), 1u);
    EXPECT_EQ(user->alerts[0].text, "Drawing 7");
    EXPECT_EQ(user->alerts[0].templateId, 1000);
}

TEST(ResSTRFiles, TheShippedMessageListLoads) {
    // The real resource folder of the build.
    ResSTR messages(kMessageList);
    EXPECT_GE(messages.GetNbMax(), 423);
    char out[256];
    messages.Line(13, out);
    EXPECT_STREQ(out, "Drawing %d");
    messages.Line(12, out);
    EXPECT_STREQ(out, "");  // not written
}
