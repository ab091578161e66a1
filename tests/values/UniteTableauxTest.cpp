// Every preset unit field by field, and the parse shapes row by row.
#include "values/Unite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// One row of expected field values. A length is counted in hundredths of a millimetre and mmPas is
// the millimetres in one step; pasUnite steps make a unit and uniteGrande units make the larger
// one, 0 meaning there is none. For Initm100, 100 steps of 10 mm make 1000 mm, one metre.
struct Attendu {
    const char* nom;
    const char* marque;
    const char* barre;
    const char* sepUnite;
    const char* sepGrande;
    int32_t pasUnite;
    int32_t uniteGrande;
    double mmPas;
    int32_t denom;
    // One character per flag, indexed like Drapeau(i). The check loop reads kNbDrapeaux
    // characters, so each string must be at least that long.
    const char* drapeaux;
};

// Pairs an initialiser with its row. std::function lets lambdas that capture a denominator sit in
// the same vector as those that capture nothing.
struct Preset {
    std::function<void(Unite&)> init;
    Attendu attendu;
};

std::vector<Preset> Presets() {
    std::vector<Preset> p = {
        {[](Unite& u) { u.Initcm(); }, {"X,X cm", "", "", ",", "", 10, 0, 1, 0, "1011101"}},
        {[](Unite& u) { u.Initmm(); }, {"X mm", "", "", "", "", 1000, 0, 0.001, 0, "1001101"}},
        {[](Unite& u) { u.Init2cm(); }, {"X cm", "", "", "", "", 1000, 0, 0.01, 0, "1001101"}},
        {[](Unite& u) { u.Initmm_100(); }, {"X,XX mm", "", "", ",", "", 100, 10, 0.01, 0, "1011101"}},
        {[](Unite& u) { u.Initm100(); }, {"X,XX m", "", "", ",", "", 100, 0, 10, 0, "1011100"}},
        {[](Unite& u) { u.Initm1000(); }, {"X,XXX m", "", "", ",", "", 1000, 0, 1, 0, "1011100"}},
        {[](Unite& u) { u.InitDemicm(); }, {"X X/2 cm", "cm", "/", " ", "", 2, 0, 5, 2, "0000101"}},
    };
    // Entry k belongs to denominator 2^(k+1): noms3[3] is the name for 16. Both name tables must
    // keep their eight entries in rising order, since the loops below advance k as d doubles from
    // 2 to 256.
    static const char* const noms3[] = {"X' X X/2\"",  "X' X X/4\"",  "X' X X/8\"",   "X' X X/16\"",
                                        "X' X X/32\"", "X' X X/64\"", "X' X X/128\"", "X' X X/256\""};
    static const char* const noms2[] = {"X X/2\"",  "X X/4\"",  "X X/8\"",   "X X/16\"",
                                        "X X/32\"", "X X/64\"", "X X/128\"", "X X/256\""};
    int k = 0;
    // Each lambda copies d because it runs in the test, after the loop variable has gone. mmPas is
    // compared exactly, so 2.54 / d * 1000 / 100 must keep its order of operations: for 16 it
    // gives about 1.5875 mm, and 25.4 / d could differ in the last bit.
    for (int32_t d = 2; d <= 256; d *= 2, ++k)
        p.push_back({[d](Unite& u) { u.InitPouce3(d); },
                     {noms3[k], "\"", "/", " ", "' ", d, 12, 2.54 / d * 1000 / 100, d, "0010001"}});
    k = 0;
    for (int32_t d = 2; d <= 256; d *= 2, ++k)
        p.push_back({[d](Unite& u) { u.InitPouce2(d); },
                     {noms2[k], "\"", "/", " ", "", d, 0, 2.54 / d * 1000 / 100, d, "0010001"}});
    // A step here is a whole inch, so pasUnite is 1 and denom is 0. The inch mark sits in
    // sepUnite, while marque stays empty.
    p.push_back({[](Unite& u) { u.InitPiedPouce(); }, {"X' X\"", "", "", "\"", "' ", 1, 12, 25.4, 0, "0010101"}});
    p.push_back({[](Unite& u) { u.InitPied1000(); }, {"X,XXX'", "", "'", ",", "", 1000, 0, 0.3048, 0, "1011100"}});
    p.push_back({[](Unite& u) { u.InitPouce100(); }, {"X,XX\"", "", "\"", ",", "", 100, 0, 0.254, 0, "1011100"}});
    return p;
}

TEST(UniteTableaux, EveryPresetSetsEveryField) {
    const std::vector<Preset> presets = Presets();
    // 7 listed rows, 8 from each fraction loop and 3 at the end. A preset added to the list has to
    // raise this number.
    ASSERT_EQ(presets.size(), 26u);
    for (const Preset& p : presets) {
        // Start from a unit whose every field differs from the presets'.
        Unite u(9);
        u.fFacteur = ELong(5);
        u.fNom.SetStr("junk");
        u.fMarque.SetStr("q");
        u.fBarre.SetStr("q");
        u.fSepUnite.SetStr("q");
        u.fSepGrande.SetStr("q");
        u.fPasUnite = ELong(77);
        u.fUniteGrande = ELong(77);
        u.fMmPas = EReel(77);
        u.fDenom = ELong(77);
        // With the flags raised first, a '0' in the row holds only if the preset clears that flag.
        for (int i = 0; i < Unite::kNbDrapeaux; ++i) u.SetDrapeau(i, true);
        p.init(u);
        const Attendu& a = p.attendu;
        SCOPED_TRACE(a.nom);
        EXPECT_STREQ(u.GetNamePtr(), a.nom);
        EXPECT_STREQ(u.fMarque.Texte(), a.marque);
        EXPECT_STREQ(u.fBarre.Texte(), a.barre);
        EXPECT_STREQ(u.fSepUnite.Texte(), a.sepUnite);
        EXPECT_STREQ(u.fSepGrande.Texte(), a.sepGrande);
        // The factor has no column in the table because the expected value is 1 for every preset.
        EXPECT_EQ(u.fFacteur.Get(), 1);
        EXPECT_EQ(u.fPasUnite.Get(), a.pasUnite);
        EXPECT_EQ(u.fUniteGrande.Get(), a.uniteGrande);
        EXPECT_EQ(u.fMmPas.Get(), a.mmPas);
        EXPECT_EQ(u.GetRapCmUnite(), a.mmPas);
        EXPECT_EQ(u.fDenom.Get(), a.denom);
        // Metric here means having no denominator, so the three foot and inch presets without
        // fractions count as metric too.
        EXPECT_EQ(u.IsMetric(), a.denom == 0);
        // The presets also replace the kind: the 9 given to the constructor becomes 1.
        EXPECT_EQ(u.fGenre, 1);
        for (int i = 0; i < Unite::kNbDrapeaux; ++i) EXPECT_EQ(u.Drapeau(i), a.drapeaux[i] == '1') << i;
    }
}

// Kinds 2 and 3 have the name and step count of Initcm yet keep their own number, although calling
// Initcm directly leaves fGenre at 1. Kind 4 starts with an empty name and 0 steps per unit, so it
// describes no unit until an initialiser has run.
TEST(UniteTableaux, KindsOneToThreeStartAsCentimetres) {
    for (int16_t kind : {1, 2, 3}) {
        Unite u(kind);
        EXPECT_EQ(u.fGenre, kind);
        EXPECT_STREQ(u.GetNamePtr(), "X,X cm");
        EXPECT_EQ(u.fPasUnite.Get(), 10);
    }
    Unite other(4);
    EXPECT_EQ(other.fGenre, 4);
    EXPECT_STREQ(other.GetNamePtr(), "");
    EXPECT_EQ(other.fPasUnite.Get(), 0);
}

// Runs one initialiser on a default unit and returns the result by value, so a test can keep it
// const and copy it for each row.
Unite Fait(const std::function<void(Unite&)>& init) {
    Unite u;
    init(u);
    return u;
}

TEST(UniteTableaux, FormattingAcrossUnits) {
    struct Cas {
        Unite unit;
        double length;
        const char* text;
    };
    const Unite cm = Fait([](Unite& u) { u.Initcm(); });
    const Unite mm100 = Fait([](Unite& u) { u.Initmm_100(); });
    const Unite m1000 = Fait([](Unite& u) { u.Initm1000(); });
    const Unite pp = Fait([](Unite& u) { u.InitPiedPouce(); });
    const Unite p1000 = Fait([](Unite& u) { u.InitPied1000(); });
    const Unite p100 = Fait([](Unite& u) { u.InitPouce100(); });
    const Unite cm2 = Fait([](Unite& u) { u.Init2cm(); });
    const Unite p3_2 = Fait([](Unite& u) { u.InitPouce3(2); });
    const Unite p3_16 = Fait([](Unite& u) { u.InitPouce3(16); });
    const Unite p2_256 = Fait([](Unite& u) { u.InitPouce2(256); });
    const Unite demi = Fait([](Unite& u) { u.InitDemicm(); });
    // For p3_16 and -161290 a step is 158.75, which gives 1016 steps: 63 inches and 8 over, then 5
    // feet and 3 over, and 8/16 is reduced to 1/2. Zero feet are left out, but zero inches are
    // written after feet, as in 1' 0".
    const Cas cases[] = {
        {cm, 50, "0,0"},             // steps rint(0.5): halves to even
        {cm, 150, "0,2"},            // rint(1.5) = 2
        {cm, -40, "-0,0"},           // the sign is written before the rounding
        {cm, -123400, "-123,4"},
        {mm100, 12034, "120,34"},    // larger count, then units, then two decimals
        {mm100, 34, "0,34"},
        {m1000, 100, "0,001"},       // two zeros of filling
        {m1000, 1000, "0,010"},
        {pp, 30480, "1' 0\""},
        {pp, -160020, "-5' 3\""},
        {pp, 0, "0\""},
        {p1000, 30480, "1,000'"},
        {p100, -2540, "-1,00\""},
        {cm2, 12000, "12"},
        {p3_2, 161290, "5' 3 1/2\""},
        {p3_16, -161290, "-5' 3 1/2\""},
        {p3_16, 2540, "1\""},
        {p3_16, 30480 + 1270, "1' 0 1/2\""},
        {p2_256, 1, "0\""},          // below half a step
        {p2_256, 2540 * 3 + 1270, "3 1/2\""},
        {demi, 0, "0cm"},
        {demi, -500, "-1/2cm"},
        {cm, std::nan(""), "W"},
    };
    for (const Cas& c : cases) {
        // NumToPouce changes working flags in the unit, so each row formats with its own copy.
        Unite u = c.unit;
        EXPECT_EQ(u.NumToPouce(c.length), c.text) << u.GetNamePtr() << " " << c.length;
    }
}

// One larger unit is 10000 * 100000 = 1e9 steps, each 100 long. 1.5e11 leaves 5e8 steps after one
// larger unit and is refused with "X"; 1e10 leaves 1e8 and is still written. The limit lies
// between these two remainders.
TEST(UniteTableaux, RemainderBeyondTheIntegerSplitIsX) {
    Unite u;
    u.fPasUnite = ELong(10000);
    u.fUniteGrande = ELong(100000);
    u.fMmPas = EReel(1);
    EXPECT_EQ(u.NumToPouce(1.5e11), "X");   // 1.5e9 steps: remainder 5e8
    EXPECT_NE(u.NumToPouce(1.0e10), "X");   // remainder 1e8
}

// A second number without a denominator counts the unit's own sixteenths, whether a comma, a dot
// or a blank comes before it: "3,5" is 3 5/16, not 3.5. A written denominator is converted, so
// "1/2" gives 8 sixteenths, but in "3/8 " the trailing blank makes the 8 drop out and leaves 3
// sixteenths.
TEST(UniteTableaux, ParseShapesWithoutALargerUnit) {
    const Unite p16 = Fait([](Unite& u) { u.InitPouce2(16); });
    const double pouce = 2540, seizieme = 2540.0 / 16;
    struct Cas {
        const char* text;
        double length;
    };
    const Cas cases[] = {
        {"3", 3 * pouce},
        {"3\"", 3 * pouce},
        {"3,5", 3 * pouce + 5 * seizieme},        // ',' any: units, numerator
        {"3.5\"", 3 * pouce + 5 * seizieme},
        {"3 5", 3 * pouce + 5 * seizieme},        // blank: units, numerator
        {"3 1/2", 3 * pouce + 8 * seizieme},      // blank '/': units, numerator, denominator
        {"3 1/2\"", 3 * pouce + 8 * seizieme},
        {"1/2", 8 * seizieme},                    // '/': numerator, denominator
        {"3/8 ", 3 * seizieme},                   // '/' blank: numerator only
        {"-3 1/4", -(3 * pouce + 4 * seizieme)},
    };
    for (const Cas& c : cases) {
        Unite u = p16;
        // No row expects -1, so a length that was not written shows up in the comparison.
        double length = -1;
        EXPECT_EQ(u.PouceToNum(c.text, &length), 0) << c.text;
        EXPECT_NEAR(length, c.length, 1e-9) << c.text;
    }
}

// With a larger unit, the first of two plain numbers is feet: "5 3" is 5 feet 3 inches. A '/'
// changes the reading, so "3 1/2" is 3 inches and 8 sixteenths, and feet need one number more, as
// in "5 3 1/2".
TEST(UniteTableaux, ParseShapesWithALargerUnit) {
    const Unite p3 = Fait([](Unite& u) { u.InitPouce3(16); });
    const Unite pp = Fait([](Unite& u) { u.InitPiedPouce(); });
    const double pied = 30480, pouce = 2540, seizieme = 2540.0 / 16;
    struct Cas {
        // Points at p3 or pp, locals of the test that outlive the table.
        const Unite* unit;
        const char* text;
        double length;
    };
    const Cas cases[] = {
        {&p3, "5", 5 * pouce},                                      // units
        {&p3, "5\"", 5 * pouce},
        {&p3, "5'", 5 * pied},                                      // '\'': larger, units
        {&p3, "5' 3\"", 5 * pied + 3 * pouce},
        {&p3, "5' 3 8", 5 * pied + 3 * pouce + 8 * seizieme},       // '\'' blank
        {&p3, "5' 3 1/2", 5 * pied + 3 * pouce + 8 * seizieme},     // '\'' blank '/'
        {&pp, "5-3", 5 * pied + 3 * pouce},                         // '-'
        {&p3, "5 3", 5 * pied + 3 * pouce},                         // blank
        {&p3, "3 1/2", 3 * pouce + 8 * seizieme},                   // blank '/'
        {&p3, "3 1/2\"", 3 * pouce + 8 * seizieme},
        {&p3, "5 3 8", 5 * pied + 3 * pouce + 8 * seizieme},        // blank blank
        {&p3, "5 3 1/2", 5 * pied + 3 * pouce + 8 * seizieme},      // blank blank '/'
        {&p3, "5 3 1/2\"", 5 * pied + 3 * pouce + 8 * seizieme},
        {&p3, "1/2", 8 * seizieme},                                 // '/'
        {&p3, "3/8 ", 3 * seizieme},                                // '/' blank
        {&p3, "5' 3 1/2\"", 5 * pied + 3 * pouce + 8 * seizieme},   // no shape: the unit's marks
        {&p3, "-5'3-1/2", -(5 * pied + 3 * pouce + 8 * seizieme)},
    };
    for (const Cas& c : cases) {
        Unite u = *c.unit;
        double length = -1;
        EXPECT_EQ(u.PouceToNum(c.text, &length), 0) << c.text;
        EXPECT_NEAR(length, c.length, 1e-9) << c.text;
    }
}

// The step count of a unit fixes the number of decimals: 100 takes two, 1000 takes three. In
// metres with 100 steps, "12,5" is padded to 50, giving 1250 steps of 1000, or 1250000; "12,059"
// is cut to 05, not rounded, giving 1205 steps.
TEST(UniteTableaux, DecimalsAreCutOrPaddedToTheDigitsOfTheStep) {
    struct Cas {
        std::function<void(Unite&)> init;
        const char* text;
        double length;
    };
    const Cas cases[] = {
        {[](Unite& u) { u.Initm100(); }, "12,5", 1250000},
        {[](Unite& u) { u.Initm100(); }, "12,05", 1205000},
        {[](Unite& u) { u.Initm100(); }, "12,059", 1205000},
        {[](Unite& u) { u.Initm1000(); }, "1,5", 150000},
        {[](Unite& u) { u.Initmm(); }, "12,5", 1250},
        {[](Unite& u) { u.Initmm_100(); }, "12,34", 1234},
        {[](Unite& u) { u.InitPied1000(); }, "1,5'", 45720},
        {[](Unite& u) { u.InitPouce100(); }, "1,5\"", 3810},
    };
    for (const Cas& c : cases) {
        Unite u = Fait(c.init);
        double length = -1;
        EXPECT_EQ(u.PouceToNum(c.text, &length), 0) << u.GetNamePtr() << " " << c.text;
        EXPECT_NEAR(length, c.length, 1e-6) << u.GetNamePtr() << " " << c.text;
    }
}

}  // namespace

#include "FichierTemp.h"
#include "values/ELBDD.h"

namespace {

using TaillesStockees = FichierTemp;

// Each kind alone in a file: what Write puts there is what DoNeedDiskSpace
// counts and what the stored layout says, value then minimum then maximum.
TEST_F(TaillesStockees, EachKindWritesItsOwnSize) {
    // write builds a value, adds its size to the counter, writes it and returns the code from
    // Write. debut lists the leading bytes expected; when it is empty, the row checks sizes alone.
    struct Cas {
        const char* name;
        std::function<int16_t(TKivFile*, int32_t&)> write;
        size_t size;
        std::vector<unsigned char> debut;
    };
    // Numbers are stored low byte first. ELong(-1) gives four FF, then its default bounds: 00 00
    // 00 80 is the smallest int32_t and FF FF FF 7F the largest. That makes 3 * 4 = 12 bytes, and
    // EShort takes 3 * 2 = 6 in the same way.
    const Cas cases[] = {
        {"EReel", [](TKivFile* f, int32_t& n) { EReel v; v.DoNeedDiskSpace(n); return v.Write(f); }, 24, {}},
        {"ELong", [](TKivFile* f, int32_t& n) { ELong v(-1); v.DoNeedDiskSpace(n); return v.Write(f); }, 12,
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"EULong", [](TKivFile* f, int32_t& n) { EULong v(0x01020304); v.DoNeedDiskSpace(n); return v.Write(f); }, 12,
         {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"EShort", [](TKivFile* f, int32_t& n) { EShort v(-2); v.DoNeedDiskSpace(n); return v.Write(f); }, 6,
         {0xFE, 0xFF, 0x00, 0x80, 0xFF, 0x7F}},
        {"EUShort", [](TKivFile* f, int32_t& n) { EUShort v(0x0102); v.DoNeedDiskSpace(n); return v.Write(f); }, 6,
         {0x02, 0x01, 0, 0, 0xFF, 0xFF}},
        {"EVStr", [](TKivFile* f, int32_t& n) { EVStr v("a"); v.DoNeedDiskSpace(n); return v.Write(f); }, 2052,
         {'a', 0}},
        {"ELBDD", [](TKivFile* f, int32_t& n) { ELBDD v(1); v.DoNeedDiskSpace(n); return v.Write(f); }, 24, {}},
        {"EULBDD", [](TKivFile* f, int32_t& n) { EULBDD v(1); v.DoNeedDiskSpace(n); return v.Write(f); }, 24, {}},
        {"EAngle", [](TKivFile* f, int32_t& n) { EAngle v(1); v.DoNeedDiskSpace(n); return v.Write(f); }, 24, {}},
    };
    for (const Cas& c : cases) {
        int32_t counted = 0;
        // The rows share one path, so the previous row's file goes first and cannot add to the
        // size measured here.
        std::filesystem::remove(path);
        {
            // The inner scope closes and destroys the file object before Octets reads the bytes
            // back. A failed close ends the test, since the contents could then be incomplete.
            TKivFile f;
            Nouveau(f);
            EXPECT_EQ(c.write(&f, counted), 0) << c.name;
            ASSERT_EQ(f.CloseDataFork(), 0) << c.name;
        }
        const auto b = Octets();
        EXPECT_EQ(b.size(), c.size) << c.name;
        EXPECT_EQ(static_cast<size_t>(counted), c.size) << c.name;
        // Bounded by both lengths, so a file that is too short fails on its size without an index
        // past the end of b.
        for (size_t i = 0; i < c.debut.size() && i < b.size(); ++i) EXPECT_EQ(b[i], c.debut[i]) << c.name << " " << i;
    }
}

}  // namespace
