// The font table: built from the system's font menu, looked up by index,
// number and name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "elements/Fontes.h"
#include "fakes/MiseEnPageFake.h"
#include "values/EValue.h"

namespace {

// Runs the font table against a fake page setup that supplies the menu names and their numbers. A
// test fills mise.menu and mise.numeros before Init or Fontes_AtLaunch, because the table is built
// during that call, then queries it by 1-based index, by number or by name. Lookups answer 0 or 1,
// and the tests also pin what is left in the outputs, since a failed search, an index out of range
// and a table never initialised treat them differently.
class FontesTest : public ::testing::Test {
protected:
    MiseEnPageFake mise;
};

TEST_F(FontesTest, EmptyMenuGivesNoNames) {
    Fontes f;
    f.Init();
    ASSERT_TRUE(f.EstPret());
    EXPECT_EQ(f.GetNbEntrees(), 0);
    // A table can be ready and still empty: building the name list then fails, name searches fail
    // with output 0, yet an index lookup succeeds with an empty name.
    EXPECT_EQ(f.GenerateNamesListe(), 1);
    int16_t ref = 9;
    EXPECT_EQ(f.NameToRef("Times", &ref), 1);
    EXPECT_EQ(ref, 0);
    EShort ind(7);
    EXPECT_EQ(f.NameToInd("Times", &ind), 1);
    EXPECT_EQ(ind.Get(), 0);
    char nom[Fontes::kTailleNom] = "x";
    EXPECT_EQ(f.IndToName(1, nom), 0);
    EXPECT_STREQ(nom, "");
}

TEST_F(FontesTest, EntriesNumbersAndLookups) {
    mise.menu = {"Times", "Helvetica", "Liberation Serif", "<xCourier"};
    mise.numeros = {{"Times", 4}, {"Liberation Serif", 4}, {"Helvetica", 2}, {"<xCourier", 3}};
    Fontes f;
    f.Init();
    ASSERT_EQ(f.GetNbNoms(), 4);

    char entree[Fontes::kTailleNom];
    ASSERT_EQ(f.Get(1, entree), 0);
    // An entry packs the name, a carriage return, the number in parentheses and the type in
    // brackets into one string.
    EXPECT_STREQ(entree, "Times\r(4)[0]");
    for (int32_t i = 1; i <= 4; ++i) {
        int16_t type = 9;
        EXPECT_EQ(f.GetType(i, &type), 0);
        EXPECT_EQ(type, 0);
    }

    int16_t ref = 0;
    EXPECT_EQ(f.NameToRef("Helvetica", &ref), 0);
    EXPECT_EQ(ref, 2);
    // Two names of one family: lookups by number give the first in menu order.
    char nom[Fontes::kTailleNom];
    EXPECT_EQ(f.RefToName(4, nom), 0);
    EXPECT_STREQ(nom, "Times");
    EShort ind;
    // Narrow limits are set first so that the checks below prove RefToInd puts back the full
    // 16-bit range, even for an index that would have fitted.
    ind.SetLimits(1, 2);
    EXPECT_EQ(f.RefToInd(4, &ind), 0);
    EXPECT_EQ(ind.Get(), 1);
    EXPECT_EQ(ind.Min(), -32768);
    EXPECT_EQ(ind.Max(), 32767);
    EXPECT_EQ(f.RefToInd(99, &ind), 1);
    EXPECT_EQ(ind.Get(), 0);

    // A '<' name answers and is found without its first two characters.
    EXPECT_EQ(f.IndToName(4, nom), 0);
    EXPECT_STREQ(nom, "Courier");
    EXPECT_EQ(f.NameToRef("Courier", &ref), 0);
    EXPECT_EQ(ref, 3);
    EXPECT_EQ(f.NameToRef("<xCourier", &ref), 1);
    EXPECT_EQ(f.NameToInd("Courier", &ind), 0);
    EXPECT_EQ(ind.Get(), 4);
    // Names compare exactly.
    EXPECT_EQ(f.NameToRef("times", &ref), 1);

    // Indices outside the table are no error.
    for (int32_t i : {0, 5}) {
        // Reset on each pass, so the 0 checked below must have been written by the call.
        ref = 7;
        EXPECT_EQ(f.IndToRef(i, &ref), 0);
        EXPECT_EQ(ref, 0);
        EXPECT_EQ(f.IndToName(i, nom), 0);
        EXPECT_STREQ(nom, "");
    }
    EXPECT_EQ(f.IndToRef(2, &ref), 0);
    EXPECT_EQ(ref, 2);
}

TEST_F(FontesTest, EntriesThatDoNotFitAreLeftOut) {
    const std::string longue(60, 'L');  // its entry "name\r(0)[0]" is 67 characters
    mise.menu = {"Times", longue, "Helvetica"};
    Fontes f;
    f.Init();
    // The long name takes no slot, so Helvetica moves up from menu position 3 to index 2.
    ASSERT_EQ(f.GetNbNoms(), 2);
    char nom[Fontes::kTailleNom];
    f.IndToName(2, nom);
    EXPECT_STREQ(nom, "Helvetica");
    // The limit lies between 63 and 64 characters, whatever the text contains.
    EXPECT_EQ(f.AddInfos(std::string(64, 'x').c_str()), 1);
    EXPECT_EQ(f.AddInfos(std::string(63, 'x').c_str()), 0);
    EXPECT_EQ(f.GetNbEntrees(), 3);
    EXPECT_EQ(f.SupprimeLast(), 0);
    EXPECT_EQ(f.GetNbEntrees(), 2);
}

TEST_F(FontesTest, EntriesWithoutTheirMarks) {
    Fontes f;
    f.Init();
    ASSERT_EQ(f.AddInfos("Bare"), 0);
    int16_t ref = 5, type = 5;
    char nom[Fontes::kTailleNom] = "x";
    // AddInfos took the entry without looking at its form; only splitting it fails, and that
    // clears all three outputs.
    EXPECT_EQ(f.Get(1, &ref, &type, nom), 1);
    EXPECT_EQ(ref, 0);
    EXPECT_EQ(type, 0);
    EXPECT_STREQ(nom, "");
    EXPECT_EQ(f.Get(2, nom), 1);
}

TEST_F(FontesTest, NotReadyAnswersFailureWithoutTouchingOutputs) {
    mise.menu = {"Times"};
    Fontes f;  // never initialised
    // Recognisable values, to show that the refused calls below write nothing.
    char nom[Fontes::kTailleNom] = "keep";
    int16_t ref = 9;
    EShort ind(3);
    EXPECT_EQ(f.GetFontesSysteme(), 1);
    EXPECT_EQ(f.GenerateNamesListe(), 1);
    EXPECT_EQ(f.AddInfos("Times\r(1)[0]"), 1);
    EXPECT_EQ(f.SupprimeLast(), 1);
    EXPECT_EQ(f.Get(1, nom), 1);
    EXPECT_EQ(f.IndToRef(1, &ref), 1);
    EXPECT_EQ(f.IndToName(1, nom), 1);
    EXPECT_EQ(f.RefToName(1, nom), 1);
    EXPECT_EQ(f.RefToInd(1, &ind), 1);
    EXPECT_STREQ(nom, "keep");
    EXPECT_EQ(ref, 9);
    EXPECT_EQ(ind.Get(), 3);
    // The two name searches do not look at the flag: not found, output 0.
    EXPECT_EQ(f.NameToRef("Times", &ref), 1);
    EXPECT_EQ(ref, 0);
    EXPECT_EQ(f.NameToInd("Times", &ind), 1);
    EXPECT_EQ(ind.Get(), 0);
}

TEST_F(FontesTest, LaunchBuildsTheGlobalTableAndExitFreesIt) {
    mise.menu = {"Times"};
    mise.numeros = {{"Times", 12}};
    Fontes_AtLaunch();
    ASSERT_NE(gFontes, nullptr);
    int16_t ref = 0;
    EXPECT_EQ(gFontes->NameToRef("Times", &ref), 0);
    EXPECT_EQ(ref, 12);
    Fontes_AtExit();
    EXPECT_EQ(gFontes, nullptr);
}

}  // namespace
