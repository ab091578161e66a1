/*
 * Checks calendar dates, their texts and their stored form, and then the microsecond times and
 * duration texts. Tests that depend on the present moment use the BDateNow fixture, which puts a
 * ManualClock in place of the real one and removes it afterwards along with the chosen date order.
 * Time zone and locale are fixed while the program's globals are initialised, before a test runs,
 * because the expected texts hold for UTC and the C locale.
 */
#include "foundation/BDate.h"

#include "platform/Clock.h"
#include "platform/DateOrder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/TKivFile.h"

using kiv::platform::ManualClock;
using kiv::platform::SetClock;
using kiv::platform::SetDateOrder;

namespace {

// The date texts are checked in the C locale and in UTC, also when this
// program runs outside CTest.
[[maybe_unused]] const bool gPinned = [] {
    // The last argument lets the value replace one already set in the environment; tzset then
    // makes the C library take up the new zone.
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C", 1);
    tzset();
    return true;
}();

// Pins the clock at 2004-06-21 12:34:56 UTC (tests run with TZ=UTC).
class BDateNow : public ::testing::Test {
protected:
    void SetUp() override {
        // 1087821296 seconds are 12590 days, which end at 2004-06-21 00:00, and 45296 seconds,
        // which are 12:34:56.
        clock.now = 1087821296;
        SetClock(&clock);
    }
    void TearDown() override {
        SetClock(nullptr);
        SetDateOrder(std::nullopt);
    }
    ManualClock clock;
};

}  // namespace

TEST(BDate, FieldsAndComparisons) {
    const BDate d(2004, 6, 21, 12, 0, 0);
    EXPECT_EQ(d.GetAn(), 2004);
    EXPECT_EQ(d.GetMois(), 6);
    EXPECT_EQ(d.GetJour(), 21);
    EXPECT_EQ(d.GetHeure(), 12);
    EXPECT_LT(d, BDate(2004, 6, 22));
    EXPECT_GT(d, BDate(2003, 12, 31, 23, 59, 59));
    EXPECT_GT(d, BDate(2004, 6, 21, 11, 59, 59));
    EXPECT_LT(d, BDate(2004, 6, 21, 12, 0, 1));
    EXPECT_FALSE(d < d);
    EXPECT_FALSE(d > d);
    // Minutes and seconds left out count as 0, so this date equals the one built with all six
    // fields.
    EXPECT_EQ(d, BDate(2004, 6, 21, 12));
    EXPECT_NE(d, BDate(2004, 6, 21, 12, 0, 1));
    BDate zero;
    EXPECT_EQ(zero, BDate(0, 0, 0));
    zero.Set(2004, 6, 21, 12, 0, 0);
    EXPECT_EQ(zero, d);
}

// The order code decides how the three fields are arranged, with month and day padded to two
// digits. Codes 0 to 5 cover the six possible arrangements; a code outside them, above or below,
// gives the empty text. The buffer is filled with x first, so a missing terminator would show up.
TEST_F(BDateNow, ShortDateTextFollowsTheDateOrder) {
    const BDate d(2004, 6, 21, 12, 0, 0);
    struct Case {
        int order;
        const char* text;
    } const cases[] = {
        {0, "06/21/2004"}, {1, "21/06/2004"}, {2, "2004/06/21"},
        {3, "06/2004/21"}, {4, "21/2004/06"}, {5, "2004/21/06"},
    };
    char out[BDate::kShortDateSize];
    for (const Case& c : cases) {
        SetDateOrder(c.order);
        d.GetShortDateTexte(out);
        EXPECT_STREQ(out, c.text) << c.order;
    }
    // An unknown order writes the empty text rather than leaving garbage.
    std::memset(out, 'x', sizeof out);
    SetDateOrder(9);
    d.GetShortDateTexte(out);
    EXPECT_STREQ(out, "");
    SetDateOrder(-1);
    std::memset(out, 'x', sizeof out);
    d.GetShortDateTexte(out);
    EXPECT_STREQ(out, "");
    // The largest fields still fit.
    SetDateOrder(0);
    // These are the largest values of a 16-bit year and of an 8-bit month and day. The text takes
    // 13 characters and a terminator, the longest that kShortDateSize has to hold.
    BDate(65535, 255, 255).GetShortDateTexte(out);
    EXPECT_STREQ(out, "255/255/65535");
}

TEST_F(BDateNow, NowAndTheTextsOfNow) {
    BDate d;
    d.Now();
    EXPECT_EQ(d, BDate(2004, 6, 21, 12, 34, 56));

    // The text ends in a blank where the standard C date text has its line end.
    EXPECT_STREQ(DateAndTimeStr(), "Mon Jun 21 12:34:56 2004 ");
    char date[kDateTextSize], time[kDateTextSize];
    DateAndTimeStr(date, time);
    EXPECT_STREQ(date, "06/21/04");
    EXPECT_STREQ(time, "12:34:56");
    DateAndTimeStr(nullptr, time);  // each output optional

    char out[kDateTextSize];
    TimeStr(out, "%H h %M");
    EXPECT_STREQ(out, "12 h 34");
    DateStr(out, "%Y-%m-%d\n");
    EXPECT_STREQ(out, "2004-06-21 ");  // line ends become blanks
    TimeStr(out, 7, 5, 3, "%H:%M:%S");
    EXPECT_STREQ(out, "07:05:03");
    // The numbers are those of the C struct tm: years count from 1900 and months from 0, so 104,
    // 5, 21 is 21 June 2004. DateVals below gives its values in the same form, unlike BDate, which
    // holds 2004 and 6.
    DateStr(out, 104, 5, 21, "%d/%m/%Y");
    EXPECT_STREQ(out, "21/06/2004");
    // A text longer than the buffer gives the empty text, never an overrun.
    const std::string huge(300, 'x');
    DateStr(out, huge.c_str());
    EXPECT_STREQ(out, "");
    DateStr(out, nullptr);
    EXPECT_STREQ(out, "");

    int y = -1, mo = -1, da = -1, h = -1, mi = -1, s = -1, extra = -1;
    DateVals(&y, &mo, &da, &h, &mi, &s, &extra);
    EXPECT_EQ(y, 104);
    EXPECT_EQ(mo, 5);
    EXPECT_EQ(da, 21);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(mi, 34);
    EXPECT_EQ(s, 56);
    EXPECT_EQ(extra, 0);
    // Outputs that are not wanted may be null; the others are still written.
    DateVals(nullptr, nullptr, &da, nullptr, nullptr, nullptr, nullptr);
}

TEST(PrecTime, ConstantsAndConversions) {
    EXPECT_EQ(gPrecTimeToDs, 100000u);
    EXPECT_EQ(gPrecTimeToS, 1000000u);
    EXPECT_EQ(gPrecTimeToM, 60000000u);
    // An hour in microseconds, 3600000000, still fits in 32 bits, but two hours do not, which is
    // why the times have a high and a low half.
    EXPECT_EQ(gPrecTimeToH, 3600000000u);

    // 123456 microseconds are 12.3 hundredths of a second, and the fraction is dropped. The result
    // covers only times whose high half is 0; a longer time gives 0, while PrecTimeToReel keeps
    // its full value.
    EXPECT_EQ(PrecTimeToCs(U64ToWide(123456)), 12u);
    EXPECT_EQ(PrecTimeToCs(U64ToWide(5000000000ull)), 0u);  // high half not 0
    EXPECT_EQ(PrecTimeToReel(U64ToWide(5000000000ull)), 5000000000.0);

    UnsignedWide d;
    // The difference is the second time less the first: 0x100000010 - 0xFFFFFFF0 = 0x20.
    PrecTimeDiff(UnsignedWide{0, 0xFFFFFFF0u}, UnsignedWide{1, 0x10}, &d);
    EXPECT_EQ(d.hi, 0u);  // the borrow crosses the halves
    EXPECT_EQ(d.lo, 0x20u);
    double x = 0;
    // The double receives the exact difference, 4294967296 + 5 - 10, and may be negative. The
    // returned number is the difference of the high halves alone, without the borrow: 1 - 0 here
    // and 0 - 2 below.
    EXPECT_EQ(PrecTimeDiff(UnsignedWide{0, 10}, UnsignedWide{1, 5}, &x), 1);
    EXPECT_EQ(x, 4294967291.0);
    EXPECT_EQ(PrecTimeDiff(UnsignedWide{2, 5}, UnsignedWide{0, 10}, &x), -2);
    EXPECT_EQ(x, -8589934587.0);
}

// Leading units that are 0 are left out, but once a larger unit is written the smaller ones
// follow, as in "1 mn 1 s 0 ''". The hundredths are written even for a duration of 0.
TEST(PrecTime, FormatsDurations) {
    char out[kPrecTimeTextSize];
    struct Case {
        uint64_t micros;
        const char* text;
    } const cases[] = {
        {3723450000ull, "1 h 2 mn 3 s 45 ''"},
        {450000ull, "45 ''"},
        {0, "0 ''"},
        {61000000ull, "1 mn 1 s 0 ''"},
        {1990000ull, "1 s 99 ''"},
        // Beyond 2^32 microseconds the minutes and seconds stay right.
        {5000000000ull, "1 h 23 mn 20 s 0 ''"},
        {~0ull, "4294967295 h 1 mn 49 s 55 ''"}, // hours held at their limit
    };
    for (const Case& c : cases)
        EXPECT_STREQ(PrecTimeFormat(U64ToWide(c.micros), out), c.text) << c.micros;

    uint32_t h = 9, m = 9, s = 9, ds = 9, cs = 9;
    // The fraction comes out as two separate digits: 0.45 s gives 4 tenths and 5 hundredths, not
    // 45. The outputs start at 9 so that one left unwritten would be noticed.
    PrecTimeConvert(U64ToWide(3723450000ull), &h, &m, &s, &ds, &cs);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(m, 2u);
    EXPECT_EQ(s, 3u);
    EXPECT_EQ(ds, 4u);
    EXPECT_EQ(cs, 5u);
}

TEST_F(BDateNow, PreciseTimeReadsTheClock) {
    clock.micros = 5000000123ull;
    UnsignedWide t;
    GetPrecTime(&t);
    EXPECT_EQ(WideToU64(t), 5000000123ull);
}

TEST(BDate, StoredInSevenBytes) {
    const auto path = std::filesystem::temp_directory_path() / "kiv-bdate-test.bin";
    // A file left by an earlier run is removed first, so that the size and bytes checked below
    // come from this run alone.
    std::filesystem::remove(path);
    TKivFile file;
    file.Specify(path);
    ASSERT_EQ(file.CreateFile(), 0);
    ASSERT_EQ(file.OpenDataFork(kiv::platform::fsRdWrPerm), 0);
    const BDate d(2004, 6, 21, 12, 0, 0);
    int32_t size = 0;
    d.DoNeedDiskSpace(size);
    EXPECT_EQ(size, 7);
    EXPECT_EQ(d.Write(&file), 0);
    EXPECT_EQ(file.CloseDataFork(), 0);

    std::ifstream raw(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    // The year is stored low byte first, 0x07D4 = 2004, followed by one byte each for month, day,
    // hour, minute and second. The length 7 is given because the text contains zero bytes, at
    // which a plain C string would end.
    EXPECT_EQ(bytes, std::string("\xD4\x07\x06\x15\x0C\x00\x00", 7));

    ASSERT_EQ(file.OpenDataFork(kiv::platform::fsRdPerm), 0);
    BDate back;
    EXPECT_EQ(back.Read(&file), 0);
    EXPECT_EQ(back, d);
    // A truncated date is an error and leaves the value alone.
    BDate kept(1999, 1, 2);
    // The first Read consumed the seven bytes, so this one starts at the end of the file and finds
    // nothing.
    EXPECT_NE(kept.Read(&file), 0);
    EXPECT_EQ(kept, BDate(1999, 1, 2));
    file.CloseDataFork();
    std::filesystem::remove(path);
}
