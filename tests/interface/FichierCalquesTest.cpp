// The layer session file and the layer set-up file: what is written, what
// reading takes and skips, and the layers taken from another document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DocumentFixture.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "interface/FichierCalques.h"

namespace {

// Drives the layer file readers and writers against the lists of a document made afresh for each
// test. Poser sets the starting layers, a reader or writer then runs on them, and Etats flattens
// the result into one string, so order, names, states and deletions are compared at once. The list
// pointers are borrowed from the document's base and fetched once in SetUp, which stops the test
// if one is null.
class FichierCalques : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        doc = New();
        ASSERT_NE(doc, nullptr);
        calques = doc->GetBase()->GetListeCalque();
        reglages = doc->GetBase()->GetReglageCalque();
        ASSERT_NE(calques, nullptr);
        ASSERT_NE(reglages, nullptr);
    }
    // The layers as "name=state" words; a deleted one as "name=x".
    std::string Etats() {
        std::string s;
        // Layer numbers run from 1 up to and including the count.
        for (uint32_t i = 1; i <= calques->GetNbElem(); ++i) {
            ECalque* c = calques->GetCalque(i);
            char nom[ECalque::kTailleNom] = {};
            c->GetName(nom);
            s += (s.empty() ? "" : " ") + std::string(nom) + "=" +
                 (c->IsEfface() ? std::string("x") : std::to_string(c->GetState()));
        }
        // Unlocked once, after the loop's last use of an element pointer.
        calques->Unlock();
        return s;
    }
    // The list is emptied first, so the pairs become layers 1, 2, 3 in the order given. The number
    // AddECalque returns is the one used to set the state.
    void Poser(const std::vector<std::pair<std::string, int16_t>>& l) {
        calques->Vider();
        for (const auto& [nom, etat] : l) {
            const uint32_t n = calques->AddECalque(nom.c_str());
            calques->GetCalque(n)->SetState(etat);
        }
        calques->Unlock();
    }
    LectureSessionCalques Lire(const std::string& texte, bool ajout = false) {
        return LireSessionCalques(*calques, texte.data(), texte.size(), ajout);
    }
    std::filesystem::path Chemin(const char* nom) { return dir / nom; }

    TKivDoc* doc = nullptr;
    LCalque* calques = nullptr;
    LReglageCalque* reglages = nullptr;
};

TEST_F(FichierCalques, SessionLinesAndReplaceRoundTrip) {
    // The fourth name has 31 characters, the longest that comes back whole. The literal is split
    // after \x8E because a, d and e are hexadecimal digits and would otherwise join the escape.
    Poser({{"A", 1}, {"B", 3}, {"WALLS", 2}, {"0123456789012345678901234567890", 1}, {"Fa\x8E" "ade", 3}});
    const std::string t = EcrireSessionCalques(*calques, "Sat Dec 19 12:00:00 2026 ");
    EXPECT_EQ(t.rfind("//Session : Sat Dec 19 12:00:00 2026 \n\n//\t'state': enabled=1|shown=2|hidden=3\n", 0), 0u);
    EXPECT_NE(t.find("\n\tLAYERS[]: 00003\t0x2\tWALLS\n"), std::string::npos);
    // Names go out in UTF-8 and come back in the program's own encoding.
    EXPECT_NE(t.find("\tFa\xC3\xA9" "ade\n"), std::string::npos);
    EXPECT_EQ(t.substr(t.size() - 5), "\nFIN\n");
    const std::string avant = Etats();
    // Five layers again, all with other names, so each line read back overwrites one and none is
    // appended.
    Poser({{"x", 3}, {"y", 3}, {"z", 3}, {"w", 2}, {"v", 1}});
    const LectureSessionCalques lu = Lire(t);
    EXPECT_EQ(lu.lus, 5u);
    EXPECT_EQ(lu.ajoutes, 0u);
    EXPECT_EQ(Etats(), avant);
}

TEST_F(FichierCalques, SessionReadingTakesSkipsAndStops) {
    struct Cas {
        const char* nom;
        std::string texte;
        bool ajout;
        const char* attendu;
        uint32_t ajoutes;
    };
    // Every case starts from a=1 b=2 c=1. Accepted lines fill the layers in order, whatever number
    // they carry: in the first case the line marked 00002 lands in layer 1, since the skipped one
    // used up no place. Lines beyond the third layer are appended and counted in ajoutes. FINISHED
    // stops the reading because it begins with FIN, and a state with no name after it is skipped,
    // so b keeps 2.
    const Cas cas[] = {
        {"state 4 skipped, the next line fills the same layer",
         "\tLAYERS[]: 00001\t0x4\tGONE\n\tLAYERS[]: 00002\t0x3\tNEW\n", false, "NEW=3 b=2 c=1", 0},
        {"more lines than layers append", "L: 1 1 P\nL: 2 2 Q\nL: 3 3 R\nL: 4 2 S\n", false, "P=1 Q=2 R=3 S=2", 1},
        {"fewer lines leave the rest", "\tLAYERS[]: 1\t3\tONLY\n", false, "ONLY=3 b=2 c=1", 0},
        {"FIN ends the reading", "LAYERS[]: 1 2 P\nFINISHED\nLAYERS[]: 2 2 Q\n", false, "P=2 b=2 c=1", 0},
        {"add mode starts after the last layer", "LAYERS[]: 1 3 P\n", true, "a=1 b=2 c=1 P=3", 1},
        {"decimal, octal and hexadecimal states", "LAYERS[]: 1 03 P\nLAYERS[]: 2 0x1 Q\n", false, "P=3 Q=1 c=1", 0},
        {"comments, short lines and other words are skipped",
         "//\tLAYERS[]: 1 3 P\nab\nSTYLE[]: 1 3 P\n\n", false, "a=1 b=2 c=1", 0},
        {"malformed lines are skipped",
         "LAYERS[]: x 1 P\nLAYERS[]: 1 y P\nLAYERS[]: 1 99999999999999999999 P\nLAYERS[]: 1 -2 P\n"
         "LAYERS[]: 1 2 OK\n",
         false, "OK=2 b=2 c=1", 0},
        {"a state at the very end of the file", "LAYERS[]: 1 2 P\nLAYERS[]: 2 3", false, "P=2 b=2 c=1", 0},
        {"line ends and a name longer than 32 characters", "LAYERS[]: 1 2 N\r\nLAYERS[]: 2 1 "
         "0123456789012345678901234567890123456789\n", false, "N=2 0123456789012345678901234567890=1 c=1", 0},
        {"a line that is not UTF-8 is Mac Roman", "LAYERS[]: 1 2 Fa\x8E" "ade\n", false, "Fa\x8E" "ade=2 b=2 c=1", 0},
        {"an empty name", "LAYERS[]: 1 3 \n", false, "=3 b=2 c=1", 0},
    };
    for (const Cas& c : cas) {
        // Refilled on each pass, so no case sees the layers left by the one before.
        Poser({{"a", 1}, {"b", 2}, {"c", 1}});
        const LectureSessionCalques lu = Lire(c.texte, c.ajout);
        EXPECT_EQ(Etats(), c.attendu) << c.nom;
        EXPECT_EQ(lu.ajoutes, c.ajoutes) << c.nom;
    }
}

// The prefix takes 14 characters and the n's 239, together 253, so the second LAYERS[] opens the
// next piece exactly and is read as a line. The first name is cut to 31 characters.
TEST_F(FichierCalques, ALongLineIsReadInPieces) {
    Poser({{"a", 1}, {"b", 1}});
    // The part after 253 characters is a line of its own.
    std::string t = "LAYERS[]: 1 2 " + std::string(239, 'n') + "LAYERS[]: 2 3 TAIL\n";
    Lire(t);
    EXPECT_EQ(Etats(), std::string(31, 'n') + "=2 TAIL=3");
}

TEST_F(FichierCalques, SessionFileOnDiskAndErrors) {
    Poser({{"A", 1}, {"B", 3}});
    const auto f = Chemin("session.txt");
    ASSERT_EQ(EcrireFichierSessionCalques(*calques, f), 0);
    // One layer against two lines: A overwrites x and B is appended, hence one added.
    Poser({{"x", 2}});
    LectureSessionCalques lu;
    ASSERT_EQ(LireFichierSessionCalques(*calques, f, false, &lu), 0);
    EXPECT_EQ(Etats(), "A=1 B=3");
    EXPECT_EQ(lu.ajoutes, 1u);
    EXPECT_NE(LireFichierSessionCalques(*calques, Chemin("missing.txt"), false), 0);
    EXPECT_EQ(Etats(), "A=1 B=3");
}

TEST_F(FichierCalques, LayersOfANativeDocument) {
    Poser({{"KEEP", 2}, {"GONE", 1}, {"HID", 3}});
    // Deleted before saving, so the file's reader takes only KEEP and HID and reports 2.
    calques->GetCalque(2)->Effacer();
    calques->Unlock();
    const auto autre = Chemin("autre.kiv");
    ASSERT_EQ(DocumentBDD::SaveDocument(*doc->GetBase(), autre, false), 0);
    EXPECT_TRUE(EstDocumentNatif(autre));
    Poser({{"own", 1}});
    uint32_t pris = 0;
    ASSERT_EQ(LireCalquesDocument(*doc->GetBase(), autre, true, &pris), 0);
    EXPECT_EQ(pris, 2u);
    EXPECT_EQ(Etats(), "own=1 KEEP=2 HID=3");
    // Without add mode the layers taken replace the list, and "own" goes.
    ASSERT_EQ(LireCalquesDocument(*doc->GetBase(), autre, false), 0);
    EXPECT_EQ(Etats(), "KEEP=2 HID=3");

    // A document that cannot be read whole changes nothing.
    std::string octets;
    {
        std::ifstream in(autre, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        octets = s.str();
    }
    const auto coupe = Chemin("coupe.kiv");
    // Nine bytes are dropped from the end. The temporary stream closes at the end of the
    // statement, so the file is complete on disk before it is opened again. It still passes as a
    // native document; only reading the layers fails.
    std::ofstream(coupe, std::ios::binary) << octets.substr(0, octets.size() - 9);
    EXPECT_TRUE(EstDocumentNatif(coupe));
    Poser({{"own", 1}});
    EXPECT_NE(LireCalquesDocument(*doc->GetBase(), coupe, false), 0);
    EXPECT_EQ(Etats(), "own=1");
    const auto texte = Chemin("texte.txt");
    std::ofstream(texte) << "LAYERS[]: 1 2 P\n";
    EXPECT_FALSE(EstDocumentNatif(texte));
}

TEST_F(FichierCalques, SetupExportAndImport) {
    Poser({{"a", 2}, {"b", 1}, {"c", 3}});
    // A setting OPEN over visible, active and hidden layers.
    void* place = reglages->GetNouveau(EReglageCalque::TailleMemoire(3));
    // The setting is built in place, in room sized for three layers. Its size is set and its name
    // and states filled from the current layers before AjouterNouveau adds it to the list.
    auto* r = ::new (place) EReglageCalque();
    r->SetTailleMax(EReglageCalque::TailleMemoire(3));
    ASSERT_EQ(r->IEReglageCalque("OPEN", calques), 0);
    ASSERT_NE(reglages->AjouterNouveau(), 0u);
    reglages->Unlock();
    const std::string t = EcrireReglagesCalques(*reglages, "today");
    // The digits follow layer order: a is 2, b is 1, c is 3, giving 213.
    EXPECT_EQ(t, "LAYERSETUP\n//Layer setup : today\n\n//name, state [actif:1 visible:2 cache:3] \nOPEN\t213\n//THE END");

    struct Cas {
        const char* nom;
        std::string texte;
        int32_t ajoutes;
        const char* attendu;  // name:states of the settings read
    };
    // In "A B 12" the name ends at the first space. B then keeps layer 1's state, 2, the next
    // space keeps layer 2's, 1, and the digits 1 and 2 follow, giving 2112. A refused first line
    // returns -1, not a count of 0.
    const Cas cas[] = {
        {"a written file reads back", t, 1, "OPEN:213"},
        {"a long name is cut to 31 characters", "LAYERSETUP\n" + std::string(40, 'N') + "\t3\n", 1,
         "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN:3"},
        {"other characters keep the current state", "LAYERSETUP\r\nA B 12\r\n", 1, "A:2112"},
        {"comments, empty lines and lines without states", "LAYERSETUP /* x */\n\n/x 1\nNOSTATE\nB 3\n", 1, "B:3"},
        {"a first line other than LAYERSETUP", "LAYERSETUPS\nA 1\n", -1, ""},
        {"an empty file", "", -1, ""},
    };
    for (const Cas& c : cas) {
        // A new list for each case, so only that text's settings are counted.
        LReglageCalque lue;
        lue.IListe(LReglageCalque::kTag, nullptr, 0);
        EXPECT_EQ(LireReglagesCalques(calques, lue, c.texte.data(), c.texte.size()), c.ajoutes) << c.nom;
        std::string s;
        for (uint32_t i = 1; i <= lue.GetNbElem(); ++i) {
            auto* e = static_cast<EReglageCalque*>(lue.GetElement(i));
            char nom[64] = {};
            e->GetName(nom);
            s += std::string(nom) + ":";
            for (uint32_t j = 1; j <= e->GetNbCalque(); ++j)
                s += std::to_string(*e->GetCalquePos(j));
        }
        lue.Unlock();
        EXPECT_EQ(s, c.attendu) << c.nom;
    }

    // The document's operations through their dialogs.
    const auto f = Chemin("setup.txt");
    (*driver)->User().fileDialogs = true;
    (*driver)->User().ScriptSave(f);
    ASSERT_EQ(ExportLayerSetup(*doc), 0);
    (*driver)->User().ScriptOpen(f);
    // Add mode keeps OPEN and adds the one from the file, making two; the import below replaces
    // both with one.
    ASSERT_EQ(ImportLayerSetup(*doc, true), 0);
    EXPECT_EQ(reglages->GetNbElem(), 2u);
    (*driver)->User().ScriptOpen(f);
    ASSERT_EQ(ImportLayerSetup(*doc, false), 0);
    // The list is asked of the base again, so the check does not depend on the pointer taken in
    // SetUp.
    EXPECT_EQ(doc->GetBase()->GetReglageCalque()->GetNbElem(), 1u);
    // A file of another kind changes nothing and says so.
    const auto autre = Chemin("other.txt");
    std::ofstream(autre) << "LAYERS[]: 1 2 P\n";
    (*driver)->User().ScriptOpen(autre);
    (*driver)->User().ScriptQuestion(kiv::platform::kCommandOK);
    EXPECT_EQ(ImportLayerSetup(*doc, false), kPasUnFichierLayerSetup);
    EXPECT_EQ(doc->GetBase()->GetReglageCalque()->GetNbElem(), 1u);
}

}  // namespace
