/*
 * Checks the anomaly report, from the merging of anomalies into entries to the exact text written.
 * SetBug feeds a table of limited size, in which a place is a line and a file; GetEntree and the
 * counters read it back, and Ecrire prints it. Most tests use a report of their own and compare
 * its text, which a fixed clock makes predictable. The last one uses the global report, which
 * receives the geometry kernel's anomalies only between InstallerBilanPers and RetirerBilanPers.
 */
#include "perspective/BilanPers.h"

#include "geometry/Anomalie.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const char* const kFichier = "Source/S2/Pers/S/PersPrm";

// Fixes the clock at 5 March 2026, 09:07 UTC for the date line.
class BilanPersTest : public ::testing::Test {
protected:
    void SetUp() override {
        horloge.now = 1772701620;  // 2026-03-05 09:07:00 UTC
        // The platform keeps a pointer to a member of the fixture, so TearDown has to take it back
        // before the fixture goes.
        kiv::platform::SetClock(&horloge);
    }
    void TearDown() override { kiv::platform::SetClock(nullptr); }

    static std::string Texte(const BilanPers& bilan) {
        std::FILE* f = std::tmpfile();
        bilan.Ecrire(f);
        std::string texte;
        // A stream must be repositioned between writing and reading, and the text has to be read
        // from its start.
        std::rewind(f);
        // The character is held in an int so that EOF stays distinct from the byte 0xFF, which a
        // report may contain.
        for (int c; (c = std::fgetc(f)) != EOF;)
            texte.push_back(static_cast<char>(c));
        std::fclose(f);
        return texte;
    }

    static std::string Cellule(int32_t n) {
        std::FILE* f = std::tmpfile();
        // This overload writes a single number cell; the one without arguments writes the
        // diagnostic file.
        BilanPers::WriteFile(f, n);
        std::string texte;
        std::rewind(f);
        for (int c; (c = std::fgetc(f)) != EOF;)
            texte.push_back(static_cast<char>(c));
        std::fclose(f);
        return texte;
    }

    kiv::platform::ManualClock horloge;
};

TEST_F(BilanPersTest, NoAnomalyWritesOnlyTheDateAndTheNotice) {
    BilanPers bilan;
    // The state is -1 as long as nothing is recorded and 1 afterwards.
    EXPECT_EQ(bilan.GetEtat(), -1);
    // Day, month, hour and minute are written without leading zeros. The octal escapes are single
    // bytes, 216 being the e acute of Mac Roman, so the text is not UTF-8 and must be compared
    // byte by byte.
    EXPECT_EQ(Texte(bilan), "\n5/3/2026 - 9:7\n\nPas d'erreur d\216tect\216e");
}

TEST_F(BilanPersTest, OneAnomalyHasIndexZeroAndSingularTotals) {
    BilanPers bilan;
    // The arguments are the reference, the line, the file and the class, while the printed row
    // puts the index first and the number of occurrences between reference and line.
    EXPECT_EQ(bilan.SetBug(145, 321, kFichier, "PrmPers"), 1);
    EXPECT_EQ(bilan.GetEtat(), 1);
    EXPECT_EQ(Texte(bilan),
              "\n5/3/2026 - 9:7\n\n"
              "    N\241\t  Ref.\tNombre\t Ligne\tFichier\t\t\tClass\n\n"
              "     0\t   145\t     1\t   321\tSource/S2/Pers/S/PersPrm\tPrmPers\n"
              "\n1 annomalie\n1 type\n\n");
}

TEST_F(BilanPersTest, SamePlaceIsOneEntryWithTheLatestReference) {
    BilanPers bilan;
    bilan.SetBug(10, 50, kFichier, "PrmPers");
    // Neither another reference nor another class makes another entry: the line and the file alone
    // decide.
    bilan.SetBug(11, 50, kFichier, "Autre");
    bilan.SetBug(12, 50, kFichier, "PrmPers");
    ASSERT_EQ(bilan.GetNbEntree(), 1);
    EXPECT_EQ(bilan.GetNbBug(), 3);
    const BilanPers::Entree* e = bilan.GetEntree(0);
    EXPECT_EQ(e->nombre, 3);
    EXPECT_EQ(e->reference, 12);
    const std::string texte = Texte(bilan);
    EXPECT_NE(texte.find("\n3 annomalies\n1 type\n\n"), std::string::npos) << texte;

    // Another line of the same file, and the same line of another file, are
    // other places.
    bilan.SetBug(12, 51, kFichier, "PrmPers");
    bilan.SetBug(12, 50, "Source/S2/Pers/S/PMasque", "EqListe");
    EXPECT_EQ(bilan.GetNbEntree(), 3);
}

TEST_F(BilanPersTest, FileMatchesOnAPrefixOrOnTheFirst32Characters) {
    BilanPers bilan;
    bilan.SetBug(1, 7, "Source/S2/Pers/S/PersPrm", "A");
    // A shorter given text that is a prefix of the stored one matches.
    bilan.SetBug(2, 7, "Source/S2/Pers", "A");
    EXPECT_EQ(bilan.GetNbEntree(), 1);

    // Two long paths that differ only after 32 characters are one place.
    const std::string longA = std::string(32, 'x') + "A-tail";
    const std::string longB = std::string(32, 'x') + "B-other-tail";
    bilan.SetBug(3, 9, longA.c_str(), "B");
    bilan.SetBug(4, 9, longB.c_str(), "B");
    EXPECT_EQ(bilan.GetNbEntree(), 2);
    EXPECT_EQ(bilan.GetEntree(1)->nombre, 2);
}

TEST_F(BilanPersTest, TableHoldsFiftyPlacesAndCountsTheRest) {
    BilanPers bilan;
    for (int32_t i = 0; i < 55; ++i)
        EXPECT_EQ(bilan.SetBug(i, 1000 + i, kFichier, "VolGroupe"), i < 50 ? 1 : 0);
    EXPECT_EQ(bilan.GetNbEntree(), 50);
    EXPECT_EQ(bilan.GetNbBug(), 55);
    // A known place still records once the table is full.
    EXPECT_EQ(bilan.SetBug(0, 1000, kFichier, "VolGroupe"), 1);
    EXPECT_EQ(bilan.GetEntree(0)->nombre, 2);

    const std::string texte = Texte(bilan);
    EXPECT_NE(texte.find("    49\t    49\t     1\t  1049\t"), std::string::npos);
    EXPECT_EQ(texte.find("\t    50\t"), std::string::npos);
    // 55 anomalies plus the repeated one make 56, whereas the types are the 50 entries held.
    EXPECT_NE(texte.find("\n56 annomalies\n50 types\n\n"), std::string::npos);
}

TEST_F(BilanPersTest, NumberCellsAreRightAligned) {
    const struct {
        int32_t n;
        const char* texte;
    } cas[] = {
        {7, "     7\t"},      {-3, "     -3\t"},   {-12345, "     -12345\t"},
        {10, "    10\t"},     {99, "    99\t"},    {100, "   100\t"},
        {9999, "  9999\t"},   {10000, " 10000\t"}, {99999, " 99999\t"},
        {123456, "123456\t"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Cellule(c.n), c.texte) << c.n;
}

TEST_F(BilanPersTest, FullLengthTextsPrintExactly32Characters) {
    BilanPers bilan;
    const std::string fichier = "Source/S2/Pers/S/PersPrmABCDEFGH";  // 32 characters
    const std::string classe = "Classe-de-trente-deux-caracteres";  // 32 characters
    ASSERT_EQ(fichier.size(), 32u);
    ASSERT_EQ(classe.size(), 32u);
    bilan.SetBug(5, 6, (fichier + "-beyond").c_str(), (classe + "-beyond").c_str());
    // The following entry's fields lie right behind the texts in memory.
    bilan.SetBug(5, 8, "Zfile", "Zclass");
    const BilanPers::Entree* e = bilan.GetEntree(0);
    // A text that fills its 32 characters may have no terminator, so it is read with an explicit
    // length; shorter ones can be read as ordinary strings.
    EXPECT_EQ(std::string(e->fichier, 32), fichier);
    EXPECT_EQ(std::string(e->classe, 32), classe);

    const std::string texte = Texte(bilan);
    // The tab and the line end on either side prove that nothing follows the 32nd character.
    EXPECT_NE(texte.find("\t" + fichier + "\t" + classe + "\n"), std::string::npos) << texte;
    EXPECT_EQ(texte.find("beyond"), std::string::npos);
    // Short file texts are padded to 12 characters.
    EXPECT_NE(texte.find("\t       Zfile\tZclass\n"), std::string::npos) << texte;
}

TEST_F(BilanPersTest, ResetsAndCopy) {
    BilanPers bilan;
    bilan.SetBug(1, 2, kFichier, "X");
    BilanPers copie(bilan);
    EXPECT_EQ(copie.GetNbEntree(), 1);
    EXPECT_EQ(copie.GetEtat(), 1);
    EXPECT_EQ(std::string(copie.GetEntree(0)->classe), "X");

    bilan.RAZGenerale();
    EXPECT_EQ(bilan.GetEtat(), -1);
    EXPECT_EQ(bilan.GetNbBug(), 0);
    EXPECT_EQ(bilan.GetNbEntree(), 0);
    // An index past the last entry gives a null pointer, so callers must check the count or the
    // result.
    EXPECT_EQ(bilan.GetEntree(0), nullptr);
    bilan.SetBug(1, 2, kFichier, "X");
    // A count of 1 shows that the entry starts afresh and does not resume the one held before the
    // reset.
    EXPECT_EQ(bilan.GetEntree(0)->nombre, 1);

    // Null texts are taken as empty.
    bilan.SetBug(0, 3, nullptr, nullptr);
    EXPECT_EQ(bilan.GetEntree(1)->fichier[0], '\0');
}

TEST_F(BilanPersTest, WriteFileReplacesTheDiagnosticFile) {
    const auto chemin = kiv::platform::DiagnosticFile("BilanPers.txt");
    {
        // The old content is longer than the new report, so any of it left over would show. The
        // inner block closes the file before the report is written.
        std::ofstream vieux(chemin);
        vieux << std::string(500, 'o');
    }
    BilanPers bilan;
    bilan.SetBug(3, 4, kFichier, "PrmPers");
    bilan.WriteFile();
    // Binary mode keeps line ends as they are on disk, for the byte comparison with the text
    // printed by Ecrire.
    std::ifstream lu(chemin, std::ios::binary);
    const std::string contenu((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contenu, Texte(bilan));
}

TEST_F(BilanPersTest, GeometryKernelReportsIntoTheGlobalReport) {
    gBilanPers.RAZGenerale();
    // With nothing installed the kernel's anomaly does not reach the report, and the call is
    // harmless.
    SignalerAnomalie(860, 12, "Plan", "Fonc. Plan");  // nothing installed yet
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    InstallerBilanPers();
    SignalerAnomalie(860, 12, "Plan", "Fonc. Plan");
    SignalerAnomalie(860, 12, "Plan", "Fonc. Plan");
    RetirerBilanPers();
    SignalerAnomalie(860, 12, "Plan", "Fonc. Plan");

    ASSERT_EQ(gBilanPers.GetNbEntree(), 1);
    // Four anomalies were raised, but only the two between installing and removing are counted,
    // both at the same place.
    EXPECT_EQ(gBilanPers.GetNbBug(), 2);
    EXPECT_EQ(gBilanPers.GetEntree(0)->reference, 860);
    EXPECT_EQ(std::string(gBilanPers.GetEntree(0)->fichier), "Plan");
    EXPECT_EQ(std::string(gBilanPers.GetEntree(0)->classe), "Fonc. Plan");
    // The report is global and would otherwise carry this entry into the tests that follow.
    gBilanPers.RAZGenerale();
}

}  // namespace
