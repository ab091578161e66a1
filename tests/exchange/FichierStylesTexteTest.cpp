// The text-style file: styles written as keyed lines and read back into a
// style list, keys matched by their beginning, bad lines skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ExportFixture.h"
#include "elements/StyleTexte.h"
#include "exchange/FichierStylesTexte.h"
#include "fakes/ScratchFile.h"

namespace {

using namespace kiv::exchange;

// Checks the text-style file in both directions: a style list turned into keyed lines, and such
// lines applied to an existing list. Avec builds a database holding known styles, Style supplies
// their field values, and Lu fetches a copy of one by its id, counted from 1. Most reading tests
// start from a single style named Ancien, so a field that keeps its old value shows that a line
// was ignored. A derived fixture adds a scratch file for the tests that go through the disk.
class Styles : public ExportTest {
protected:
    STxtListe* Liste(BaseDD& b) { return static_cast<STxtListe*>(b.GetListeStyleTxt()); }
    // A database whose style list holds exactly the given styles.
    std::unique_ptr<BaseDD> Avec(std::initializer_list<StyleTexte> styles) {
        auto b = std::make_unique<BaseDD>();
        EXPECT_EQ(b->IBaseDD(nullptr, 0, 1), 0);
        STxtListe* l = Liste(*b);
        EXPECT_NE(l, nullptr);
        // Emptied first, so that ids and counts depend on the given styles alone and the first of
        // them has id 1.
        l->Vider();
        for (const StyleTexte& s : styles) {
            // The new style is filled in place before AjouterNouveau enters it in the list; an id
            // of 0 means it was not added.
            StyleTexte* n = l->Construire<StyleTexte>();
            *n = s;
            EXPECT_NE(l->AjouterNouveau(), 0u);
        }
        l->Unlock();
        return b;
    }
    static StyleTexte Style(const char* nom, double h, char plateForme = 'M') {
        StyleTexte s;
        // Tests further down rely on these values as the ones left untouched: line spacing 1.25,
        // face 3, attachment point 5, frame type 2.
        s.IStyleTexte(nom, h, 1.25, 0.8, 3, 5, 2, "Helvetica Neue", "Arial Narrow");
        s.SetPlateForme(plateForme);
        return s;
    }
    StyleTexte Lu(BaseDD& b, uint32_t id) {
        // Copied before the list is unlocked, so the caller's style does not depend on the list's
        // storage.
        StyleTexte s = *Liste(b)->GetStyle(id);
        Liste(b)->Unlock();
        return s;
    }
};

TEST_F(Styles, TheFileHoldsEveryFieldOfEveryStyle) {
    auto b = Avec({Style("Titre", 500, 'D')});
    // The session date is passed in as text, which lets the whole output be compared exactly.
    const std::string t = EcrireStylesTexte(*Liste(*b), "Fri Dec 18 06:00:00 2026");
    EXPECT_EQ(t,
              "//Session : Fri Dec 18 06:00:00 2026\n\n"
              "//\tSTYLE[]: number\n"
              "STYLE[]: 1\n"
              "\tName:\t\t\t\t\t\tTitre\n"
              "\tPlateForme:\t\t\t\tD\n"
              "\tVersion:\t\t\t\t\t" + std::to_string(Lu(*b, 1).GetVersion()) + "\n"
              "\tHauteurTexte:\t\t\t500.000\n"
              "\tInterligne:\t\t\t\t1.250\n"
              "\tLargeurSurHauteur:\t0.800\n"
              "\tFace:\t\t\t\t\t\t3\n"
              "\tAttachPt:\t\t\t\t5\n"
              "\tTypeEncadrement:\t\t2\n"
              "\tMacPoliceName:\t\t\tHelvetica Neue\n"
              "\tDosPoliceName:\t\t\tArial Narrow\n"
              "\nFIN\n");
}

// Two styles written and read into a document of one: the first
// overwrites it, the second is added; names with blanks survive.
TEST_F(Styles, ReadingOverwritesInOrderThenAdds) {
    auto source = Avec({Style("Plan de masse", 250), Style("Cote", 180, 'D')});
    const std::string t = EcrireStylesTexte(*Liste(*source), "now");
    auto cible = Avec({Style("Ancien", 999)});
    // The result counts the styles named in the text, not those added: here 2, though the list
    // grows only from 1 to 2.
    EXPECT_EQ(LireStylesTexte(*Liste(*cible), t.data(), t.size()), 2);
    ASSERT_EQ(Liste(*cible)->GetNbElem(), 2u);
    for (uint32_t id : {1u, 2u}) {
        SCOPED_TRACE(id);
        const StyleTexte a = Lu(*source, id), b = Lu(*cible, id);
        EXPECT_STREQ(b.GetNom(), a.GetNom());
        EXPECT_EQ(b.GetPlateForme(), a.GetPlateForme());
        EXPECT_TRUE(a == b);
    }
    EXPECT_STREQ(Lu(*cible, 1).GetNom(), "Plan de masse");
    EXPECT_FALSE(Liste(*cible)->IsLocked());
}

TEST_F(Styles, LinesAreReadAsTheFormatSays) {
    struct Cas {
        const char* quoi;
        std::string texte;
        // The expected return value: how many names were accepted.
        int32_t nommes;
        // Left null where no style is named and there is nothing to look at.
        std::function<void(const StyleTexte&)> verifier;
    };
    // Each text is read over a fresh Ancien of height 999. In the last case the value "ame" also
    // occurs inside the key "Name", so it has to be taken from after the key and not from its
    // first occurrence in the line.
    const Cas cas[] = {
        {"FIN ends the reading", "Name: Un\nFIN\nName: Deux\n", 1,
         [](const StyleTexte& s) { EXPECT_STREQ(s.GetNom(), "Un"); }},
        {"a name of 40 characters is cut", "Name: " + std::string(40, 'x') + "\n", 1,
         [](const StyleTexte& s) { EXPECT_EQ(std::string(s.GetNom()), std::string(StyleTexte::kTailleNom - 1, 'x')); }},
        {"a beginning of a key is the key", "Na: Court\nHaut: 321.5\n", 1,
         [](const StyleTexte& s) {
             EXPECT_STREQ(s.GetNom(), "Court");
             EXPECT_EQ(s.GetHauteurTexte(), 321.5);
         }},
        {"slash lines and short lines are skipped", "Name: A\n//Name: B\n/Face: 9\nF:\n", 1,
         [](const StyleTexte& s) {
             EXPECT_STREQ(s.GetNom(), "A");
             // Neither the line with a single slash nor the bare "F:" may touch the face.
             EXPECT_EQ(s.GetFace(), 3);
         }},
        {"fields before the first name are ignored", "Face: 7\nName: A\n", 1,
         [](const StyleTexte& s) { EXPECT_EQ(s.GetFace(), 3); }},
        {"values that are not numbers are skipped",
         "Name: A\nHauteurTexte: abc\nInterligne: nan\nFace: 99999\nAttachPt:\nTypeEncadrement: 4x\n", 1,
         [](const StyleTexte& s) {
             // "abc", "nan", 99999 and an empty value leave the old fields alone, whereas "4x"
             // counts as 4 because its leading digits are read.
             EXPECT_EQ(s.GetHauteurTexte(), 999);
             EXPECT_EQ(s.GetInterligne(), 1.25);
             EXPECT_EQ(s.GetFace(), 3);
             EXPECT_EQ(s.GetAttachPt(), 5);
             EXPECT_EQ(s.GetTypeEncadrement(), 4);
         }},
        {"an unknown platform and an overlong font are refused",
         "Name: A\nPlateForme: X\nMacPoliceName: " + std::string(70, 'f') + "\nDosPoliceName: Courier New\r\n", 1,
         [](const StyleTexte& s) {
             EXPECT_EQ(s.GetPlateForme(), 'M');
             // A font name of 70 characters is refused outright, unlike a long style name, which
             // is cut.
             EXPECT_STREQ(s.GetPoliceName('M'), "Helvetica Neue");
             // The line ended with "\r\n"; the carriage return must not become part of the font
             // name.
             EXPECT_STREQ(s.GetPoliceName('D'), "Courier New");
         }},
        {"a name without a value names nothing", "Name:\nName: \t \n", 0, nullptr},
        {"a second word found inside the first", "Name: ame\n", 1,
         [](const StyleTexte& s) { EXPECT_STREQ(s.GetNom(), "ame"); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        auto b = Avec({Style("Ancien", 999)});
        EXPECT_EQ(LireStylesTexte(*Liste(*b), c.texte.data(), c.texte.size()), c.nommes);
        // An accepted name overwrites the only style, so the count stays at 1; a Deux read after
        // FIN would have raised it to 2.
        EXPECT_EQ(Liste(*b)->GetNbElem(), 1u);
        // Calling an empty std::function throws, hence the test.
        if (c.verifier)
            c.verifier(Lu(*b, 1));
    }
}

// A line longer than the format's 253 characters goes on as a line of its
// own; no byte read can reach beyond the text.
TEST_F(Styles, LongLinesAndTextWithoutEndAreSafe) {
    auto b = Avec({Style("Ancien", 999)});
    // The 253 blanks fill one line exactly, so Name begins the next. The text stops right after 12
    // with no newline, so the last value must end where the given size does.
    const std::string t = std::string(253, ' ') + "Name: Suite\nHauteurTexte: 12";
    EXPECT_EQ(LireStylesTexte(*Liste(*b), t.data(), t.size()), 1);
    EXPECT_STREQ(Lu(*b, 1).GetNom(), "Suite");
    EXPECT_EQ(Lu(*b, 1).GetHauteurTexte(), 12);
}

class StylesFichier : public Styles, public ScratchFile {
protected:
    StylesFichier() : ScratchFile("kiv-styles", "styles.txt") {}
};

// Written beside the file and put in its place; read back whole. A file
// too large or missing is refused with its code and changes nothing.
TEST_F(StylesFichier, FilesAreWrittenWholeAndReadBack) {
    auto source = Avec({Style("Un", 100), Style("Deux", 200)});
    // Old contents show that the write replaces an existing file.
    SetBytes({'o', 'l', 'd'});
    ASSERT_EQ(EcrireFichierStylesTexte(*Liste(*source), path), 0);
    // The temporary file must be gone once it has taken the target's place.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".kivsave"));
    auto cible = Avec({Style("Ancien", 999)});
    int32_t n = 0;
    EXPECT_EQ(LireFichierStylesTexte(*Liste(*cible), path, &n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Liste(*cible)->GetNbElem(), 2u);

    auto intacte = Avec({Style("Ancien", 999)});
    EXPECT_NE(LireFichierStylesTexte(*Liste(*intacte), dir / "absent.txt"), 0);
    // One byte over the limit; the refusal must come with its own code, distinct from other
    // failures.
    std::filesystem::resize_file(path, kTailleMaxFichierStyles + 1);
    EXPECT_EQ(LireFichierStylesTexte(*Liste(*intacte), path), kFichierStylesTropGrand);
    // Checked after both refusals, so neither the missing file nor the oversized one has altered
    // the list.
    EXPECT_EQ(Liste(*intacte)->GetNbElem(), 1u);
    EXPECT_STREQ(Lu(*intacte, 1).GetNom(), "Ancien");
}

}  // namespace
