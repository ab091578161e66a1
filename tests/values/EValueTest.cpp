/*
 * Pins down the behaviour shared by the integer, real and text values. Text enters through SetStr,
 * whose result tells whether the stored value changed; it leaves through Get into a buffer of
 * stated capacity, or through a typed conversion. The type word joins a kind tag with error bits
 * that failed reads set and a successful typed read clears, so the order of reads and checks
 * matters. Bounds act differently by kind: integers clamp typed text, reals clamp in Set but not
 * in SetStr, and texts bound their length.
 */
#include "values/EValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

template <class V>
std::string Texte(V& v) {
    char buffer[EValue::kTailleTexteStr];
    // Get leaves an empty string when the text does not fit, so the status is checked here;
    // otherwise an overflow could pass for an empty value.
    EXPECT_EQ(v.Get(buffer, sizeof buffer), 0);
    return buffer;
}

TEST(EValue, NewValuesHoldZeroWithAbsoluteBounds) {
    ELong l;
    EXPECT_EQ(l.GetType(), EValue::kTypeLong);
    EXPECT_EQ(l.Min(), -2147483648.0);
    EXPECT_EQ(l.Max(), 2147483647.0);
    EULong ul;
    EXPECT_EQ(ul.Max(), 4294967295.0);
    EShort s;
    EXPECT_EQ(s.Min(), -32768);
    EUShort us;
    EXPECT_EQ(us.Max(), 65535);
    EReel r;
    EXPECT_TRUE(std::isinf(r.Max()));
    EXPECT_EQ(r.Epsilon(), 1.0842021724855044e-19);
    EVStr t;
    // For a text value the bounds count characters.
    EXPECT_EQ(t.Max(), 2047);
    EXPECT_STREQ(t.Texte(), "");
    EXPECT_EQ(t.GetType(), EValue::kTypeStr);
}

TEST(EValue, ClassAllocationYieldsNothingAndPlacementWorks) {
    // The class's own operator new yields null, so a plain new expression gives no object.
    // Placement into storage the caller provides does work, and the caller must then run the
    // destructor by hand.
    EXPECT_EQ(new ELong(3), nullptr);
    alignas(ELong) unsigned char storage[sizeof(ELong)];
    ELong* v = new (storage) ELong(3);
    EXPECT_EQ(static_cast<int32_t>(*v), 3);
    v->~ELong();
}

TEST(EValue, BareBase) {
    struct Bare : EValue {};
    Bare b;
    EXPECT_EQ(b.Init(), 0x10000);
    char buffer[8] = "x";
    EXPECT_EQ(b.Get(buffer, sizeof buffer), 0x10000);
    // The base class writes nothing, so callers must look at the status before using the buffer.
    EXPECT_STREQ(buffer, "x");
    EXPECT_EQ(b.Epsilon(), 2147483647.0);
    EXPECT_EQ(b.GetUniString(), "");
}

TEST(ELong, TextIsClampedAndTruncated) {
    ELong v;
    ASSERT_EQ(v.SetLimits(1, 10), 0);
    struct Cas {
        const char* text;
        int32_t stored;
        int32_t result;
    };
    // The rows share one value and run in order, so each result depends on the row before. "25" is
    // clamped to 10, a change from 0; "10" then changes nothing and gives 0. "-3.9" is cut to -3
    // and raised to the minimum 1. Reordering the rows would change the expected results.
    const Cas cases[] = {{"25", 10, 1}, {"10", 10, 0}, {"3.9", 3, 1}, {"-3.9", 1, 1}, {"  7", 7, 1}, {"12,5", 10, 1}};
    for (const Cas& c : cases) {
        EXPECT_EQ(v.SetStr(c.text), c.result) << c.text;
        EXPECT_EQ(v.Get(), c.stored) << c.text;
    }
}

TEST(ELong, UnreadableTextKeepsTheValue) {
    ELong v(42);
    EXPECT_EQ(v.SetStr("abc"), 0);
    EXPECT_EQ(v.Get(), 42);
    // The plain Get() above does not clear the error bit, unlike a typed conversion.
    EXPECT_TRUE(v.GetType() & EValue::kErreurTexte);
    EXPECT_EQ(v.SetStr(""), 0);
    EXPECT_EQ(v.SetStr(nullptr), 0);
    EXPECT_EQ(v.SetStr("nan"), 0);
    EXPECT_EQ(v.Get(), 42);
    // A number too large for the type is still readable: it is clamped to the maximum and clears
    // the error left by the earlier texts.
    EXPECT_EQ(v.SetStr("1e300"), 1);
    EXPECT_EQ(v.Get(), INT32_MAX);
    EXPECT_FALSE(v.GetType() & EValue::kErreurTexte);
}

TEST(EShort, LargeTextStoresTheMaximum) {
    EShort v;
    v.SetStr("40000");
    // The value is clamped, not wrapped: keeping the low 16 bits of 40000 would give -25536.
    EXPECT_EQ(v.Get(), 32767);
    EXPECT_EQ(Texte(v), "32767");
    EUShort u;
    u.SetStr("-5");
    EXPECT_EQ(u.Get(), 0);
    u.SetStr("70000");
    EXPECT_EQ(Texte(u), "65535");
}

TEST(EULong, LargestValueRoundTrips) {
    EULong v(4294967295u);
    EXPECT_EQ(Texte(v), "4294967295");
    EULong w;
    // This number does not fit a signed 32-bit integer, so the text must be read through a wider
    // type.
    EXPECT_EQ(w.SetStr("4294967295"), 1);
    EXPECT_EQ(w.Get(), 4294967295u);
}

TEST(SetLimits, EmptyRangeIsRefusedAndOutOfRangeBoundsAreClamped) {
    ELong l;
    // Equal bounds count as an empty range; the call fails and the former bounds stay. A NaN bound
    // is refused too.
    EXPECT_EQ(l.SetLimits(5, 5), -1);
    EXPECT_EQ(l.Min(), -2147483648.0);
    EXPECT_EQ(l.SetLimits(NAN, 5), -1);
    EShort s;
    // A bound beyond the type's range is replaced by the absolute one. The call still succeeds,
    // and only the error bit tells that -100000 became -32768.
    EXPECT_EQ(s.SetLimits(-100000, 5), 0);
    EXPECT_EQ(s.Min(), -32768);
    EXPECT_EQ(s.Max(), 5);
    EXPECT_EQ(s.GetType(), EValue::kTypeShort | EValue::kErreurMin);
    EULong u;
    EXPECT_EQ(u.SetLimits(-1, 1e12), 0);
    EXPECT_EQ(u.Max(), 4294967295.0);
    // The unsigned kind has the same tag as ELong, so the tag alone does not tell signed from
    // unsigned.
    EXPECT_EQ(u.GetType(), EValue::kTypeLong | EValue::kErreurMin | EValue::kErreurMax);
    // A successful typed read clears the error bits.
    EXPECT_EQ(static_cast<uint32_t>(u), 0u);
    EXPECT_EQ(u.GetType(), EValue::kTypeLong);
    // The value is not re-clamped by new bounds.
    ELong v(50);
    v.SetLimits(0, 10);
    EXPECT_EQ(v.Get(), 50);
}

TEST(EReel, SetStrKeepsWhatWasTypedAndSetClamps) {
    EReel v;
    ASSERT_EQ(v.SetLimits(0, 1), 0);
    EXPECT_EQ(v.SetStr("7"), 1);
    EXPECT_EQ(v.Get(), 7);
    v.Set(7);
    EXPECT_EQ(v.Get(), 1);
    v.Set(-3);
    EXPECT_EQ(v.Get(), 0);
    EXPECT_EQ(v.SetStr("0"), 0);
    // Unreadable text and an unchanged value both return 0; telling them apart takes the error
    // bit.
    EXPECT_EQ(v.SetStr("x"), 0);
    EXPECT_EQ(v.Get(), 0);
}

TEST(EReel, TextOutHasSixDecimals) {
    EReel v(12.5);
    EXPECT_EQ(Texte(v), "12.500000");
    v = EReel(-0.0000004);
    // The value rounds to zero at six decimals but keeps its sign.
    EXPECT_EQ(Texte(v), "-0.000000");
    v = EReel(1.7976931348623157e308);
    const std::string t = Texte(v);
    // The largest double has 309 digits before the point; with the point and six decimals that is
    // 316 characters, 317 with the terminator. A minus sign brings it to the full buffer size.
    EXPECT_EQ(t.size() + 1, EValue::kTailleTexteReel - 1);  // no sign
    v = EReel(-1.7976931348623157e308);
    EXPECT_EQ(Texte(v).size() + 1, EValue::kTailleTexteReel);
}

TEST(EReel, NaNCountsAsAChange) {
    EReel v;
    EXPECT_EQ(v.SetStr("nan"), 1);
    EXPECT_TRUE(std::isnan(v.Get()));
    // NaN differs from itself, so storing it again still reports a change.
    EXPECT_EQ(v.SetStr("nan"), 1);
}

TEST(Get, TakesTheCapacityOfTheBuffer) {
    EReel v(-1.7976931348623157e308);
    char small[16];
    // The filler shows that the empty string checked below was written by Get.
    std::memset(small, 'z', sizeof small);
    EXPECT_EQ(v.Get(small, sizeof small), EValue::kTexteTropLong);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(v.Get(nullptr, 0), EValue::kTexteTropLong);
    // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
    // Its text has 11 characters, so 12 bytes is the smallest capacity that works.
    ELong l(-2147483647 - 1);
    char exact[12];
    EXPECT_EQ(l.Get(exact, sizeof exact), 0);
    EXPECT_STREQ(exact, "-2147483648");
    EXPECT_EQ(l.Get(exact, sizeof exact - 1), EValue::kTexteTropLong);
    EVStr s("abcdef");
    char seven[7];
    EXPECT_EQ(s.Get(seven, 7), 0);
    EXPECT_EQ(s.Get(seven, 6), EValue::kTexteTropLong);
}

TEST(TypedRead, AnotherKindSetsTheMisuseBit) {
    ELong v(7);
    EValue& e = v;
    EXPECT_FALSE(e.VerifieType(EValue::kTypeReel));
    EXPECT_EQ(v.GetType(), EValue::kTypeLong | EValue::kErreurType);
    EXPECT_EQ(v.Get(), 7);
    EXPECT_EQ(static_cast<int32_t>(v), 7);
    EXPECT_EQ(v.GetType(), EValue::kTypeLong);
}

TEST(Copy, AssigningAFreshValueResetsTheBounds) {
    EUShort v;
    v.SetLimits(2, 9);
    v.Set(5);
    // Assignment copies the bounds along with the value, so the limits 2 to 9 are lost. Set
    // changes the value alone.
    v = EUShort(1);
    EXPECT_EQ(v.Get(), 1);
    EXPECT_EQ(v.Min(), 0);
    EXPECT_EQ(v.Max(), 65535);
}

TEST(EVStr, LengthBounds) {
    EVStr v;
    ASSERT_EQ(v.SetLimits(3, 10), 0);
    EXPECT_EQ(v.SetStr("abcdefghijklmn"), 1);
    EXPECT_STREQ(v.Texte(), "abcdefghij");
    EXPECT_EQ(v.SetStr("abcdefghij"), 0);
    // One character is below the minimum length of 3, so the text is replaced by three zeros, not
    // padded: the 7 is gone.
    EXPECT_EQ(v.SetStr("7"), 1);
    EXPECT_STREQ(v.Texte(), "000");
    EXPECT_EQ(v.SetStr("000"), 0);
}

TEST(EVStr, VeryLongTextIsCutToTheMaximum) {
    std::string big(5000, 'q');
    EVStr v(big.c_str());
    EXPECT_EQ(v.Longueur(), 2047u);
}

TEST(EVStr, ReadsItsTextAsNumbers) {
    EVStr v("12");
    EXPECT_EQ(static_cast<double>(v), 12);
    EXPECT_EQ(v.GetType(), EValue::kTypeStr);
    EXPECT_EQ(static_cast<int16_t>(v), 12);
    EXPECT_EQ(static_cast<int32_t>(v), 12);
    EXPECT_EQ(static_cast<uint32_t>(v), 12u);
    EXPECT_EQ(static_cast<uint16_t>(v), 12u);
    EVStr big("40000");
    // The number read from the text is clamped to the range of the type asked for.
    EXPECT_EQ(static_cast<int16_t>(big), 32767);
    EVStr bad("abc");
    EXPECT_EQ(static_cast<double>(bad), 0);
    EXPECT_TRUE(bad.GetType() & EValue::kErreurTexte);
}

TEST(EVStr, AFailedReadOfItsTextSetsTheMisuseBit) {
    struct Cas {
        const char* name;
        std::function<void(EVStr&)> read;
    };
    const Cas cases[] = {
        {"double", [](EVStr& v) { EXPECT_EQ(static_cast<double>(v), 0); }},
        {"short", [](EVStr& v) { EXPECT_EQ(static_cast<int16_t>(v), 0); }},
        {"long", [](EVStr& v) { EXPECT_EQ(static_cast<int32_t>(v), 0); }},
        {"unsigned long", [](EVStr& v) { EXPECT_EQ(static_cast<uint32_t>(v), 0u); }},
        {"unsigned short", [](EVStr& v) { EXPECT_EQ(static_cast<uint16_t>(v), 0u); }},
    };
    for (const Cas& c : cases) {
        // A fresh value for each conversion keeps an error bit set by one from hiding that another
        // fails to set it.
        EVStr v("north");
        c.read(v);
        EXPECT_EQ(v.GetType() & EValue::kMasqueType, EValue::kTypeStr) << c.name;
        EXPECT_TRUE(v.GetType() & EValue::kErreurType) << c.name;
        // A later successful read clears it again.
        v.SetStr("7");
        EXPECT_EQ(static_cast<int32_t>(v), 7) << c.name;
        EXPECT_EQ(v.GetType(), EValue::kTypeStr) << c.name;
    }
}

TEST(EVStr, NumbersAsText) {
    EVStr v;
    v.SetLimits(5, 6);
    // Setting a number drops the length limits: "2.500000" has 8 characters, over the maximum of
    // 6, yet is kept whole, and the maximum is 2047 again.
    v.Set(2.5);
    EXPECT_STREQ(v.Texte(), "2.500000");
    EXPECT_EQ(v.Max(), 2047);
    v.Set(int16_t{-12});
    EXPECT_STREQ(v.Texte(), "-12");
    v.Set(int32_t{123456});
    EXPECT_STREQ(v.Texte(), "123456");
}

TEST(EVStr, IndexOutsideTheBoundsGivesTheDummy) {
    EVStr v("abc");
    v.SetLimits(0, 10);
    EXPECT_EQ(v[-1], &EVStr::gTrashChar);
    EXPECT_EQ(v[11], &EVStr::gTrashChar);
    EXPECT_EQ(*v[1], 'b');
    // The bounds decide, not the current length: index 10 is accepted although the text ends at 3.
    EXPECT_NE(v[10], &EVStr::gTrashChar);
    *v[-1] = 'x';
    EXPECT_STREQ(v.Texte(), "abc");
}

TEST(EVStr, TheTerminatorOfTheLongestTextIsNeverHandedOut) {
    // Heap storage so that a text running past its field is caught.
    std::unique_ptr<unsigned char[]> storage(new unsigned char[sizeof(EVStr)]);
    // The global placement new is named explicitly, which bypasses the class's own operator new.
    EVStr* v = ::new (storage.get()) EVStr(std::string(2047, '1').c_str());
    ASSERT_EQ(v->Max(), 2047);
    // Index 2047 is within the bounds but holds the terminator of a full text. It gets the dummy,
    // so the write below cannot leave the text unterminated.
    EXPECT_EQ((*v)[2047], &EVStr::gTrashChar);
    EXPECT_NE((*v)[2046], &EVStr::gTrashChar);
    *(*v)[2047] = '2';
    v->SetLimits(257, 1799);  // no zero byte in the bounds behind the text
    EXPECT_EQ(v->Texte()[2047], 0);
    // Lowering the maximum to 1799 does not shorten the text already held.
    EXPECT_EQ(v->Longueur(), 2047u);
    // A number of 2047 digits is far beyond the range of a double, so it reads as infinity.
    EXPECT_TRUE(std::isinf(static_cast<double>(*v)));
    v->~EVStr();
    // The dummy is shared by all text values, so the character written through it is wiped here.
    EVStr::gTrashChar = 0;
}

TEST(EVStr, GetSTexte) {
    EVStr v("hello");
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(v.GetSTexte(buffer, 8), 0);
    EXPECT_STREQ(buffer, "hello");
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(v.GetSTexte(buffer, 3), 0);
    // The count limits the bytes copied and no terminator is added when the text is cut: "hel" is
    // followed by the filler. The check therefore reads four bytes by length.
    EXPECT_EQ(std::string(buffer, 4), "helz");
}

TEST(EVStr, UnicodeTextIsStoredAsMacRoman) {
    EVStr v;
    v.SetUniStr("caf\xC3\xA9 \xE2\x80\x94 \xE6\x97\xA5");  // café — 日
    // The accented letter and the dash each become one byte; the last character has no Mac Roman
    // code and becomes a question mark.
    EXPECT_STREQ(v.Texte(), "caf\x8E \xD1 ?");
    EXPECT_EQ(v.GetUniString(), "");
}

TEST(SetStr, TheCallersTextIsNotChanged) {
    const char text[] = "3,25";
    char copy[sizeof text];
    std::memcpy(copy, text, sizeof text);
    EReel r;
    r.SetStr(copy);
    EXPECT_STREQ(copy, text);
}

}  // namespace

#include "foundation/TMemo.h"
#include "platform/Memory.h"

namespace {

TEST(EVStr, TextInANewBlock) {
    EVStr v("hello");
    // The caller owns the block and must delete it. It holds the 5 characters without a
    // terminator, so its contents are read by size, between Lock and Unlock.
    TMemo* memo = v.GetSTexteHandle();
    ASSERT_NE(memo, nullptr);
    int32_t size = -1;
    EXPECT_EQ(memo->GetSize(&size), 0);
    EXPECT_EQ(size, 5);
    char* p = nullptr;
    ASSERT_EQ(memo->Lock(&p), 0);
    EXPECT_EQ(std::string(p, 5), "hello");
    memo->Unlock();
    delete memo;

    EVStr empty;
    // An empty text still yields a block, so null stands for a failed allocation and not for empty
    // text.
    memo = empty.GetSTexteHandle();
    ASSERT_NE(memo, nullptr);
    delete memo;

    // With no memory allowed, the allocation fails and null comes back. The budget is declared
    // last so that it does not affect the blocks above.
    kiv::platform::ScopedMemoryBudget budget(0);
    EXPECT_EQ(v.GetSTexteHandle(), nullptr);
}

}  // namespace
