/*
 * Checks how a unit turns a length into text and back, and how units are copied and fractions
 * reduced. Small factories build preset units by value, and tables of rows feed them to NumToPouce
 * and PouceToNum. Lengths are in hundredths of a millimetre, so 1000 is one centimetre and 2540
 * one inch. PouceToNum returns 0 and stores the length, or returns an error code and leaves the
 * caller's value alone. The last tests run all the presets, first writing and reading back step
 * counts around the unit boundaries, then checking sample texts by list position.
 */
#include "values/Unite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cmath>
#include <functional>
#include <vector>
#include <string>

namespace {

// The initialiser runs on a default unit, and each caller gets its own object to change freely.
Unite Preset(const std::function<void(Unite&)>& init) {
    Unite u;
    init(u);
    return u;
}

// Relies on the default constructor giving centimetres, which DefaultIsCentimetres checks.
Unite Cm() { return Unite(); }
Unite Mm() { return Preset([](Unite& u) { u.Initmm(); }); }
Unite M100() { return Preset([](Unite& u) { u.Initm100(); }); }
Unite M1000() { return Preset([](Unite& u) { u.Initm1000(); }); }
Unite DemiCm() { return Preset([](Unite& u) { u.InitDemicm(); }); }
Unite PiedPouce() { return Preset([](Unite& u) { u.InitPiedPouce(); }); }
// d is the denominator of the inch. Pouce2 has no larger unit, while Pouce3 also splits off feet,
// 12 inches each.
Unite Pouce2(int d) { return Preset([d](Unite& u) { u.InitPouce2(d); }); }
Unite Pouce3(int d) { return Preset([d](Unite& u) { u.InitPouce3(d); }); }

// Takes the unit by value, so parsing works on a copy. If the text cannot be read, the failure is
// recorded and -12345 comes back, which then fails the caller's comparison as well.
double Lit(Unite u, const char* text) {
    double length = -12345;
    EXPECT_EQ(u.PouceToNum(text, &length), 0) << text;
    return length;
}

TEST(Unite, DefaultIsCentimetres) {
    Unite u;
    EXPECT_STREQ(u.GetNamePtr(), "X,X cm");
    EXPECT_TRUE(u.IsMetric());
    EXPECT_EQ(u.GetRapCmUnite(), 1);
    EXPECT_EQ(u.fGenre, 1);
    Unite k(7);
    EXPECT_EQ(k.fGenre, 7);
    EXPECT_STREQ(k.GetNamePtr(), "");
    EXPECT_FALSE(Pouce2(16).IsMetric());
    EXPECT_STREQ(Pouce3(16).GetNamePtr(), "X' X X/16\"");
}

TEST(Unite, Formatting) {
    struct Cas {
        Unite unit;
        double length;
        const char* text;
    };
    // Steps are rounded, but hidden decimals are dropped: 123449 in centimetres is 1234.49 steps,
    // so 1234 and "123,4", while 1270 in millimetres is 12 units and 700 of 1000 steps, written
    // "12". For the last rows, 2e21 makes 2e19 steps, beyond int64_t, and gives "W"; 1e20 makes
    // 1e18, which fits int64_t but not int32_t, and gives "X".
    const Cas cases[] = {
        {Cm(), 123400, "123,4"},
        {Cm(), 0, "0,0"},
        {Cm(), -15000, "-15,0"},
        {Cm(), 123449, "123,4"},
        {M100(), 150000, "1,50"},
        {M100(), 105000, "1,05"},
        {M1000(), 100500, "1,005"},
        {PiedPouce(), 160020, "5' 3\""},
        {PiedPouce(), 152400, "5' 0\""},
        {PiedPouce(), 2540, "1\""},
        {Pouce3(16), 161290, "5' 3 1/2\""},
        {Pouce3(16), 152400, "5' 0\""},
        {DemiCm(), 12500, "12 1/2cm"},
        {DemiCm(), 500, "1/2cm"},
        {DemiCm(), 12000, "12cm"},
        {Pouce2(16), 0, "0\""},
        {Pouce2(16), 635, "1/4\""},
        {Pouce2(16), 3810, "1 1/2\""},
        {Mm(), 1270, "12"},
        {Cm(), 2e21, "W"},
        {Cm(), -2e21, "W"},
        {Cm(), 1e20, "X"},
    };
    for (const Cas& c : cases) {
        Unite u = c.unit;
        EXPECT_EQ(u.NumToPouce(c.length), c.text) << u.GetNamePtr() << " " << c.length;
    }
}

TEST(Unite, FormattingIntoABufferTakesItsCapacity) {
    Unite u = PiedPouce();
    char buffer[Unite::kTailleTexte];
    EXPECT_EQ(u.NumToPouce(160020, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "5' 3\"");
    // The text 5' 3" needs 5 characters and a terminator. Four bytes are too few, and the result
    // is an empty string with an error code, not a cut text.
    char small[4];
    EXPECT_EQ(u.NumToPouce(160020, small, sizeof small), Unite::kTexteTropLong);
    EXPECT_STREQ(small, "");
}

TEST(Unite, Parsing) {
    struct Cas {
        Unite unit;
        const char* text;
        double length;
    };
    // "12,35" loses its second decimal because a centimetre has 10 steps, so one digit counts. "12
    // 1/2cm" is 12 * 2 + 1 = 25 half centimetres of 500 each, or 12500.
    const Cas cases[] = {
        {Cm(), "12,3", 12300},
        {Cm(), "12.3", 12300},
        {Cm(), "12", 12000},
        {Cm(), "12,35", 12300},
        {Cm(), "-4,5", -4500},
        {Cm(), "  12", 12000},
        {Cm(), "12 ", 12000},
        {PiedPouce(), "5' 3\"", 160020},
        {PiedPouce(), "5-3", 160020},
        {PiedPouce(), "5 3", 160020},
        {PiedPouce(), "5'", 152400},
        {PiedPouce(), "3\"", 7620},
        {Pouce3(16), "5' 3 1/2\"", 161290},
        {Pouce3(16), "5' 3-1/2", 161290},
        {Pouce3(16), "5 3 1/2", 161290},
        {Pouce3(16), "3 1/2", 8890},
        {DemiCm(), "-1/2", -500},
        {DemiCm(), "12 1/2cm", 12500},
        {DemiCm(), "12cm", 12000},
        {DemiCm(), "1/2cm", 500},
        {Mm(), "12,5", 1250},
        {M100(), "12,5", 1250000},
    };
    for (const Cas& c : cases) EXPECT_NEAR(Lit(c.unit, c.text), c.length, 1e-6) << c.text;
}

// One sixteenth of an inch is 158.75, so 3/8 is 6 * 158.75 = 952.5, with or without the inch mark.
TEST(Unite, ParsingFractionsOfAnotherDenominator) {
    // 3/8 in sixteenths is 6 sixteenths.
    EXPECT_NEAR(Lit(Pouce2(16), "3/8"), 952.5, 1e-9);
    EXPECT_NEAR(Lit(Pouce2(16), "3/8\""), 952.5, 1e-9);
    // 1/2 in sixteenths is 8/16.
    EXPECT_NEAR(Lit(Pouce2(16), "1 1/2"), 3810, 1e-9);
    // Without a denominator the unit's own is taken.
    EXPECT_NEAR(Lit(Pouce2(16), "1 8"), 3810, 1e-9);
}

TEST(Unite, TheUnitsOwnMarkAfterACountNeverHidesAShape) {
    // The mark is tried only when no shape matches, whatever it starts with.
    struct Cas {
        const char* marque;
        const char* text;
        double length;
    };
    const Cas cases[] = {
        {" in", "3 5", 2540 * 3 + 5 * 2540.0 / 16},  // blank: units, numerator
        {" in", "3 in", 2540 * 3},
        {"/", "3/8", 6 * 2540.0 / 16},               // '/': numerator, denominator
        {",", "3,5", 2540 * 3 + 5 * 2540.0 / 16},     // ',': units, numerator
        {"in", "3in", 2540 * 3},                      // no shape: the mark
    };
    for (const Cas& c : cases) {
        Unite u = Pouce2(16);
        // Replaces the preset's inch mark with one that may begin like a separator.
        u.fMarque.SetStr(c.marque);
        EXPECT_NEAR(Lit(u, c.text), c.length, 1e-9) << "[" << c.marque << "] " << c.text;
    }
}

// Plain centimetres have an empty mark, so "12cm" fails here although the half centimetre unit,
// whose mark is "cm", reads it. A null text gives the same code as an unreadable one.
TEST(Unite, UnreadableTextKeepsTheLength) {
    // "12cm" in centimetres has no shape and its separator is none of the
    // unit's: it is reported, not read as 0.
    const char* bad[] = {"12cm", "", "-", "cm", "10'", "abc"};
    for (const char* text : bad) {
        Unite u;
        double length = 777;
        EXPECT_EQ(u.PouceToNum(text, &length), Unite::kTexteIllisible) << text;
        EXPECT_EQ(length, 777) << text;
    }
    Unite u;
    double length = 5;
    EXPECT_EQ(u.PouceToNum(nullptr, &length), Unite::kTexteIllisible);
}

// The first '-' is the sign and the later ones separate feet, inches and fraction: 5 feet, 3
// inches and 8 sixteenths, negated.
TEST(Unite, ParsingDoesNotChangeTheText) {
    Unite u = Pouce3(16);
    char text[] = "-5-3-1/2";
    double length = 0;
    ASSERT_EQ(u.PouceToNum(text, &length), 0);
    EXPECT_STREQ(text, "-5-3-1/2");
    EXPECT_NEAR(length, -161290, 1e-6);
}

// The first two flags are raised by hand to show that formatting a fraction clears them whatever
// they held before.
TEST(Unite, FractionalFormattingResetsItsWorkingFlags) {
    Unite u = Pouce2(16);
    u.SetDrapeau(Unite::kDecimalesNulles, true);
    u.SetDrapeau(Unite::kGrandesNulles, true);
    EXPECT_EQ(u.NumToPouce(0), "0\"");
    EXPECT_FALSE(u.Drapeau(Unite::kDecimalesNulles));
    EXPECT_FALSE(u.Drapeau(Unite::kGrandesNulles));
    Unite f = Pouce3(16);
    f.NumToPouce(161290);
    // True after writing 5' 3 1/2" although the inches are 3, so the flag cannot be read as its
    // name suggests.
    EXPECT_TRUE(f.Drapeau(Unite::kUnitesNulles));
}

TEST(Unite, CopyTakesEveryFieldAndCutsSeparators) {
    Unite src = Pouce3(64);
    src.fSepUnite.SetStr("abcdefg");
    src.fGenre = 3;
    // Flag 6 is set in this preset, so clearing it, like changing the kind to 3, shows that the
    // copy takes the source's current fields and not the preset's values.
    src.SetDrapeau(6, false);
    Unite copy;
    copy.IUnite(&src);
    EXPECT_STREQ(copy.GetNamePtr(), "X' X X/64\"");
    EXPECT_STREQ(copy.fSepUnite.Texte(), "abcd");
    EXPECT_EQ(copy.fDenom.Get(), 64);
    EXPECT_EQ(copy.fGenre, 3);
    EXPECT_FALSE(copy.Drapeau(6));
    EXPECT_EQ(copy.GetRapCmUnite(), src.GetRapCmUnite());
    // A null source is allowed and turns the unit back into centimetres, replacing what it held.
    copy.IUnite(nullptr);
    EXPECT_STREQ(copy.GetNamePtr(), "X,X cm");
    Unite assigned;
    assigned = src;
    EXPECT_EQ(assigned.fDenom.Get(), 64);
    EXPECT_EQ(assigned.GetHandle(), src.GetHandle());  // neither has a block
}

// IUnite cuts a separator to four characters, and the bounds are copied without being applied to
// the text: fSepGrande keeps "abcd" with a maximum of 2.
TEST(Unite, SeparatorsAreCutWhateverTheirBoundsAndLeaveNothingBehind) {
    Unite src = Pouce3(16);
    src.fSepGrande.SetStr("abcdefg");
    src.fSepGrande.SetLimits(0, 2);  // bounds below the text: not re-clamped
    src.fSepUnite.SetStr("xyzwvut");
    Unite copy;
    copy.IUnite(&src);
    EXPECT_STREQ(copy.fSepGrande.Texte(), "abcd");
    EXPECT_EQ(copy.fSepGrande.Max(), 2);
    EXPECT_STREQ(copy.fSepUnite.Texte(), "xyzw");
    // Nothing of the cut text stays behind the terminator (it would be stored).
    for (size_t i = 4; i < EVStr::kTailleTexte; ++i) {
        ASSERT_EQ(copy.fSepGrande.Texte()[i], 0) << i;
        ASSERT_EQ(copy.fSepUnite.Texte()[i], 0) << i;
    }
    // The cut separators are used as they stand: 5, "abcd", 3, "xyzw", 1/2, then the inch mark.
    EXPECT_EQ(copy.NumToPouce(161290), "5abcd3xyzw1/2\"");
}

// GetNombre starts at the cursor, copies the digits and leaves the cursor on the first other
// character, here index 4. It returns that character minus '0', so an apostrophe gives 39 - 48 =
// -9. IsUnit sets the count to 0 on a mismatch instead of leaving the earlier 2.
TEST(Unite, SmallOperations) {
    size_t cursor = 1;
    char digits[8];
    EXPECT_EQ(Unite::GetNombre("a123'x", &cursor, digits, sizeof digits), '\'' - '0');
    EXPECT_EQ(cursor, 4u);
    EXPECT_STREQ(digits, "123");
    int count = -1;
    EXPECT_TRUE(Unite::IsUnit("cm2", "cm", &count));
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(Unite::IsUnit("mm", "cm", &count));
    EXPECT_EQ(count, 0);
}

// 12/16 loses its common factor 4. A zero numerator brings the denominator to 1, unless that is
// zero too, in which case it stays 0.
TEST(Unite, Fractions) {
    int32_t n = 12, d = 16;
    simplifieFraction(&n, &d);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(d, 4);
    n = 0;
    d = 16;
    simplifieFraction(&n, &d);
    EXPECT_EQ(d, 1);
    n = 0;
    d = 0;
    simplifieFraction(&n, &d);
    EXPECT_EQ(d, 0);
    n = 31627 * 2;
    d = 31627 * 4;
    simplifieFraction(&n, &d);  // 31627 is prime, beyond the factors tried
    EXPECT_EQ(n, 31627);
    EXPECT_EQ(d, 31627 * 2);

    // The quotient can be coarse: 2.6 becomes 3/1, not 13/5, while -0.25 is exactly -1/4. A value
    // too large returns 34 and still fills in a result, limited to nine digits with its sign kept.
    EXPECT_EQ(convertirReelQuotientLong(2.6, &n, &d), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(convertirReelQuotientLong(-0.25, &n, &d), 0);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(convertirReelQuotientLong(1e-12, &n, &d), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(convertirReelQuotientLong(-5e9, &n, &d), 34);
    EXPECT_EQ(n, -999999999);
    EXPECT_EQ(d, 1);
}

}  // namespace

namespace {

// The 26 presets in the order of the unit list.
std::vector<Unite> Presets() {
    // PresetSamples picks units by position, so the order matters: 1 to 7 are metric, 8 to 15
    // Pouce3 from 2 to 256, 16 to 23 Pouce2, and 24 to 26 the remaining foot and inch units.
    std::vector<Unite> all;
    auto add = [&](const std::function<void(Unite&)>& init) { all.push_back(Preset(init)); };
    add([](Unite& u) { u.Initcm(); });
    add([](Unite& u) { u.Initmm(); });
    add([](Unite& u) { u.Init2cm(); });
    add([](Unite& u) { u.Initmm_100(); });
    add([](Unite& u) { u.Initm100(); });
    add([](Unite& u) { u.Initm1000(); });
    add([](Unite& u) { u.InitDemicm(); });
    for (int d = 2; d <= 256; d *= 2) add([d](Unite& u) { u.InitPouce3(d); });
    for (int d = 2; d <= 256; d *= 2) add([d](Unite& u) { u.InitPouce2(d); });
    add([](Unite& u) { u.InitPiedPouce(); });
    add([](Unite& u) { u.InitPied1000(); });
    add([](Unite& u) { u.InitPouce100(); });
    return all;
}

TEST(Unite, EveryPresetReadsBackWhatItWrites) {
    const std::vector<Unite> presets = Presets();
    ASSERT_EQ(presets.size(), 26u);
    for (Unite u : presets) {
        const int64_t S = u.fPasUnite.Get();
        // Units without a larger one use 7, so that the counts below still go well past a single
        // unit.
        const int64_t L = u.fUniteGrande.Get() != 0 ? u.fUniteGrande.Get() : 7;
        // Units that hide their decimals cannot give back a part of a unit, so such counts are
        // skipped: with 1000 steps, 1000 is tested and 1001 is not.
        const bool decimales = !u.IsMetric() || u.Drapeau(Unite::kMontreDecimales);
        // Counts on and beside the boundaries of the unit and the larger unit. For Pouce3(16), S
        // is 16 and L is 12: 192 is exactly one foot, and 5 * 192 + 48 + 1 = 1009 is 5' 3 1/16".
        const int64_t counts[] = {0, 1, S - 1, S, S + 1, 3 * S + S / 2, L * S, 5 * L * S + 3 * S + 1, 123456};
        for (int64_t n : counts) {
            if (!decimales && n % S != 0) continue;
            for (int sign : {1, -1}) {
                const double length = sign * static_cast<double>(n) * u.GetRapCmUnite() * 100;
                const std::string text = u.NumToPouce(length);
                double back = 1e30;
                EXPECT_EQ(u.PouceToNum(text.c_str(), &back), 0) << u.GetNamePtr() << " " << text;
                // The tolerance grows with the length, and the added 1 keeps it above zero when
                // the length is 0.
                EXPECT_NEAR(back, length, 1e-6 * (1 + std::fabs(length))) << u.GetNamePtr() << " " << text;
            }
        }
    }
}

TEST(Unite, PresetSamples) {
    const std::vector<Unite> presets = Presets();
    struct Cas {
        size_t index;  // from 1, as in the unit list
        double length;
        const char* text;
    };
    // Index 11 is Pouce3(16): 152400 + 635 is 60 inches and 4 sixteenths, so the zero inches stay
    // between the feet and the fraction.
    const Cas cases[] = {
        {3, 12000, "12"},        {4, 1234, "12,34"},       {4, 34, "0,34"},
        {6, 100500, "1,005"},    {8, 161290, "5' 3 1/2\""}, {9, 160655, "5' 3 1/4\""},
        {15, 152400, "5' 0\""},  {16, 1270, "1/2\""},      {23, 2540, "1\""},
        {24, 160020, "5' 3\""},  {25, 30480, "1,000'"},     {26, 2540, "1,00\""},
        {26, 38100, "15,00\""},   {11, 152400 + 635, "5' 0 1/4\""},
    };
    for (const Cas& c : cases) {
        Unite u = presets[c.index - 1];
        EXPECT_EQ(u.NumToPouce(c.length), c.text) << c.index;
    }
}

}  // namespace
