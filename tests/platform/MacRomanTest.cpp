#include "platform/MacRoman.h"

#include <gtest/gtest.h>

using namespace kiv::platform;

TEST(MacRoman, RoundTripsEveryByte) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(Utf8ToMacRoman(MacRomanToUtf8(all)), all);
    EXPECT_EQ(MacRomanToUtf8("\x8E\xA5\xDB"), "\xC3\xA9\xE2\x80\xA2\xE2\x82\xAC");  // é • €
}

TEST(MacRoman, UnmappedAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToMacRoman("\xE4\xB8\xAD"), "?");        // no Mac Roman form
    EXPECT_EQ(Utf8ToMacRoman("a\xC3"), "a?");              // cut sequence
    EXPECT_EQ(Utf8ToMacRoman("\xFF\x80z"), "??z");         // not UTF-8
    EXPECT_EQ(Utf8ToMacRoman("\xF0\x9F\x98\x80!"), "?!");  // beyond the plane
}

TEST(MacRoman, OnlyWellFormedUtf8IsUtf8) {
    for (const char* s : {"", "plain", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"})
        EXPECT_TRUE(IsUtf8(s)) << s;
    // A Mac Roman byte, a cut sequence, an overlong form, a surrogate and a
    // code point past U+10FFFF.
    for (const char* s : {"caf\x8E", "\xC3", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(IsUtf8(s)) << s;
}
