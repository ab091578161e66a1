/*
 * Checks how numbered string lists are parsed and looked up, and how a date format is reduced to
 * an order code. The parsing tests reuse one output vector between calls, which shows when a call
 * replaces its content and when it leaves it alone.
 */
#include "platform/DateOrder.h"
#include "platform/ResourceCatalogue.h"

#include <gtest/gtest.h>

using namespace kiv::platform;

TEST(ResourceCatalogue, ParsesNumberedStrings) {
    std::vector<std::string> list;
    // The number, not the line's position, picks the slot: 3 comes before 2 here. The two
    // characters \r in the text become one carriage return.
    ASSERT_TRUE(ParseStringList("# messages\r\n1 First\r\n\n3\tThird %s\\rline two\n2 \n", list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "First");
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(list[2], "Third %s\rline two");

    // The files are UTF-8; the strings come out in Mac Roman.
    ASSERT_TRUE(ParseStringList("1 Caf\xC3\xA9 \xE2\x80\xA2", list));
    EXPECT_EQ(list[0], "Caf\x8E \xA5");

    ASSERT_TRUE(ParseStringList("5 " + std::string(300, 'x'), list));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[4].size(), 255u);
    EXPECT_EQ(list[0], "");
}

TEST(ResourceCatalogue, RejectsMalformedListsWithoutTouchingTheOutput) {
    std::vector<std::string> list{"kept"};
    // In turn: no number, below 1, one past 32767, too big for 64 bits, a number used twice, no
    // separator.
    for (const char* bad : {"x text", "0 zero", "32768 too far", "99999999999999999999 x",
                            "1 a\n1 twice", "12abc"}) {
        EXPECT_FALSE(ParseStringList(bad, list)) << bad;
        EXPECT_EQ(list, std::vector<std::string>{"kept"});
    }
    EXPECT_TRUE(ParseStringList("", list));
    EXPECT_TRUE(list.empty());
}

TEST(ResourceCatalogue, MissingListIsNothing) {
    EXPECT_FALSE(GetResourceCatalogue().StringList(31999).has_value());
    EXPECT_FALSE(GetResourceCatalogue().StringList(-3).has_value());
}

TEST(DateOrder, FromTheLocaleFormat) {
    // The codes 0 to 5 are MDY, DMY, YMD, MYD, DYM and YDM; -1 means that a part is absent.
    struct Case {
        const char* format;
        int order;
    } const cases[] = {
        {"%m/%d/%y", 0}, {"%d/%m/%Y", 1}, {"%Y-%m-%d", 2}, {"%F", 2}, {"%D", 0},
        {"%m/%Y/%d", 3}, {"%d.%Y.%m", 4}, {"%Y/%d/%m", 5}, {"%e %B %Y", 1},
        {"%Od.%Om.%EY", 1}, {"%H:%M", -1}, {"%d/%d/%Y", -1}, {"", -1}, {"%", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateOrderFromFormat(c.format), c.order) << c.format;
}

TEST(DateOrder, TheCLocaleIsMonthDayYearAndATestMayPinAnother) {
    // Tests run with LC_ALL=C.
    EXPECT_EQ(SystemDateOrder(), 0);
    SetDateOrder(1);
    EXPECT_EQ(SystemDateOrder(), 1);
    // The pinned order outlives the call, so it is released here for later tests.
    SetDateOrder(std::nullopt);
    EXPECT_EQ(SystemDateOrder(), 0);
}
