/*
 * Checks that a list of named cuts survives being written to a chunk and read back, including
 * damaged chunks, and that adding or editing a cut through a dialog commits only what the user
 * confirms. The chunk tests write a list, inspect or alter the raw bytes, then load them into a
 * second list. The dialog tests replace the document and the user with one fake, which supplies
 * the current settings, records what the dialog was given and plays back a prepared answer. A
 * pointer from GetCoupe is used while the list is locked, so the tests call Unlock when they have
 * finished with it.
 */
#include "perspective/CoupeListe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fakes/FichierChunk.h"
#include "fakes/ScriptedUser.h"
#include "platform/FourCharCode.h"
#include "platform/ListDialogs.h"

namespace {

// Bytes of one stored cut, 455 in all. The first 34 hold the deleted flag at offset 0 and the
// 32-byte name field at offsets 2 to 33; the settings come behind the name.
constexpr int32_t kStockage = 34 + 421;

// Sets only the plane count and the third plane's fCache; the rest keeps its defaults. The flag is
// set even when fewer than three planes are in use: Reglage(2, 1) lets the round trip show that an
// unused plane's settings are stored too.
CoupeParam Reglage(int16_t plans, uint8_t cache) {
    CoupeParam p;
    p.fNbPlans.Set(plans);
    p.fPlans[2].fCache = cache;
    return p;
}

// Gives an empty string when there is no such cut, since the buffer starts zeroed. It also unlocks
// the list, so don't call it while a pointer from GetCoupe is still needed.
std::string Nom(CoupeListe& l, uint32_t id) {
    char buf[kTailleNomElem] = {};
    if (ElemCoupe* c = l.GetCoupe(id))
        c->GetName(buf);
    l.Unlock();
    return buf;
}

class CoupeListeTest : public FichierChunk {
protected:
    int16_t LireListe(CoupeListe& l) { return LireChunk(l, CoupeListe::kChunk); }
};

TEST_F(CoupeListeTest, RecordSizesAndDefaults) {
    ElemCoupe c;
    int32_t size = 0;
    c.DoNeedDiskSpace(size);
    EXPECT_EQ(size, kStockage);
    EXPECT_FALSE(c.EstEffacable());
    EXPECT_EQ(c.GetFlag2(), 0);
    EXPECT_EQ(c.GetTaille(), sizeof(ElemCoupe));
    EXPECT_EQ(c.GetParam().fNbPlans.Get(), CoupeParam().fNbPlans.Get());
}

TEST_F(CoupeListeTest, ChunkRoundTripKeepsNamesSettingsAndDeletedFlags) {
    CoupeListe l;
    CoupeParam a = Reglage(3, 0), b = Reglage(2, 1);
    ASSERT_EQ(l.AddCoupeListe("Standard", nullptr), 0);
    ASSERT_EQ(l.AddCoupeListe("Coupe AA", &a), 0);
    ASSERT_EQ(l.AddCoupeListe("Coupe BB", &b), 0);
    l.GetCoupe(2)->Effacer();
    l.GetCoupe(3)->SetFlag2(7);
    // One Unlock is enough after the two GetCoupe calls above, as the next check shows.
    l.Unlock();
    EXPECT_FALSE(l.IsLocked());
    EcrireListe(l);

    auto bytes = Octets();
    ASSERT_EQ(bytes.size(), 12u + 3 * kStockage);
    EXPECT_EQ(Mot(bytes, 0), CoupeListe::kChunk);
    EXPECT_EQ(bytes[0], '2');
    // The length word counts the record count and the records, but not the chunk identifier or
    // itself: 4 + 3 * 455 = 1369 in a file of 1377 bytes.
    EXPECT_EQ(Mot(bytes, 4), 4u + 3 * kStockage);
    EXPECT_EQ(Mot(bytes, 8), 3u);
    EXPECT_EQ(bytes[12 + kStockage], 1);  // deleted flag of the second cut
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[12 + 2])), "Standard");
    // "Standard" takes 8 bytes from offset 2, so offsets 10 to 33 must be zero: the unused end of
    // the name field is cleared, not left with stray memory.
    for (int i = 2 + 8; i < 34; ++i)
        EXPECT_EQ(bytes[12 + i], 0);

    CoupeListe r;
    // A list that already has a cut shows that loading replaces the content: three cuts are
    // expected afterwards, not four.
    r.AddCoupeListe("Ancien", nullptr);
    ASSERT_EQ(LireListe(r), 0);
    ASSERT_EQ(r.GetNbElem(), 3u);
    EXPECT_EQ(Nom(r, 1), "Standard");
    EXPECT_EQ(Nom(r, 2), "Coupe AA");
    EXPECT_TRUE(r.GetCoupe(2)->EstEffacable());
    EXPECT_EQ(r.GetCoupe(2)->GetParam().fNbPlans.Get(), 3);
    EXPECT_EQ(r.GetCoupe(3)->GetParam().fNbPlans.Get(), 2);
    EXPECT_EQ(r.GetCoupe(3)->GetParam().fPlans[2].fCache, 1);
    EXPECT_EQ(r.GetCoupe(3)->GetFlag2(), 7);
    EXPECT_FALSE(r.GetCoupe(3)->EstEffacable());
    r.Unlock();
}

TEST_F(CoupeListeTest, FortyCharacterNameIsCutTo31) {
    CoupeListe l;
    l.AddCoupeListe(std::string(40, 'c').c_str(), nullptr);
    EXPECT_EQ(Nom(l, 1), std::string(31, 'c'));
}

TEST_F(CoupeListeTest, ThirdRecordFailingKeepsTheFirstTwo) {
    CoupeListe l;
    for (const char* n : {"Un", "Deux", "Trois"})
        l.AddCoupeListe(n, nullptr);
    EcrireListe(l);
    // Leaves 100 of the third record's 455 bytes while the header still announces three. Reading
    // reports an error, yet the two complete records stay in the list.
    Tronque(12 + 2 * kStockage + 100);
    CoupeListe r;
    EXPECT_NE(LireListe(r), 0);
    EXPECT_EQ(r.GetNbElem(), 2u);
    EXPECT_EQ(Nom(r, 2), "Deux");
    EXPECT_FALSE(r.IsLocked());
}

// Unlike a truncated record, an impossible count is refused before the old list is given up, so
// "Garde" is still there after the error. As signed 32-bit values, the last two counts are -1 and
// the lowest negative number.
TEST_F(CoupeListeTest, CountBeyondTheChunkIsRefusedAndTheListKept) {
    // Far too many records, and negative counts.
    for (uint32_t nombre : {1000000u, 0xFFFFFFFFu, 0x80000000u}) {
        CoupeListe l;
        l.AddCoupeListe("Un", nullptr);
        EcrireListe(l);
        auto b = Octets();
        // Only the count changes; the length word and the data still describe a single record.
        SetMot(b, 8, nombre);
        Ecrit(b);
        CoupeListe r;
        r.AddCoupeListe("Garde", nullptr);
        EXPECT_NE(LireListe(r), 0) << nombre;
        EXPECT_EQ(r.GetNbElem(), 1u) << nombre;
        EXPECT_EQ(Nom(r, 1), "Garde") << nombre;
        EXPECT_FALSE(r.IsLocked());
    }
}

TEST_F(CoupeListeTest, AStoredNameWithoutTerminatorIsReadAsItsFirst31Characters) {
    CoupeListe l;
    CoupeParam deux = Reglage(2, 0);
    l.AddCoupeListe("Un", &deux);
    EcrireListe(l);
    auto b = Octets();
    // Fills all 32 bytes of the name field, leaving no room for a zero.
    for (size_t i = 12 + 2; i < 12 + 34; ++i)
        b[i] = 'x';
    Ecrit(b);
    CoupeListe r;
    ASSERT_EQ(LireListe(r), 0);
    ASSERT_EQ(r.GetNbElem(), 1u);
    char brut[ElemCoupe::kTailleNom + 8];
    // The buffer is longer than a name and filled with '?', so a zero found at the end of the name
    // can only have been written by GetName.
    std::memset(brut, '?', sizeof brut);
    r.GetCoupe(1)->GetName(brut);
    EXPECT_EQ(brut[ElemCoupe::kTailleNom - 1], '\0');
    EXPECT_EQ(std::string(brut), std::string(31, 'x'));
    // The settings behind the name are read in their place.
    EXPECT_EQ(r.GetCoupe(1)->GetParam().fNbPlans.Get(), 2);
    // Written again, the field holds its terminator.
    r.Unlock();
    EcrireListe(r);
    // Offset 33 of the record is the last byte of the name field, which held 'x' in the file that
    // was read.
    EXPECT_EQ(Octets()[12 + 33], 0);
}

TEST_F(CoupeListeTest, CopyHoldsTheSameCuts) {
    CoupeListe l;
    CoupeParam a = Reglage(4, 0);
    l.AddCoupeListe("Standard", nullptr);
    l.AddCoupeListe("Quatre", &a);
    CoupeListe c(&l);
    ASSERT_EQ(c.GetNbElem(), 2u);
    EXPECT_EQ(c.GetCoupe(2)->GetParam().fNbPlans.Get(), 4);
    c.Unlock();
    EXPECT_EQ(c.GetType(), CoupeListe::kType);
}

using kiv::platform::DialogField;
using kiv::platform::FourCharCode;

// The document's side of adding a cut (its current settings), and the
// named-cut dialog the user answers.
struct FakeDocument : CoupeListeDocument, kiv::platform::ListDialogs {
    // The number selects a cut of the list whose settings are proposed instead; with 0 or a number
    // not in the list, the settings given here are used.
    void GetCoupeCourante(TKivDoc*, CoupeParam& settings, uint32_t& numero) override {
        settings = courant;
        numero = numeroCourant;
    }
    bool RenameRecord(TKivDoc*, std::string&, int) override { return false; }
    // Notes the plane count and the visible fields before the prepared answer changes them, so vu
    // and affiches describe the dialog as it opened. The answer is applied even when confirme is
    // false, which lets a test prove that the caller drops the changes on a cancel. With nom left
    // null, the proposed name stands.
    bool EditRecord(TKivDoc*, int16_t modele, std::string& name, int longueur,
                    std::vector<DialogField>& champs) override {
        ++editions;
        gabarit = modele;
        longueurMax = longueur;
        vu = kiv::platform::FindField(champs, FourCharCode("nbpl"))->value;
        affiches.clear();
        for (const DialogField& f : champs)
            if (f.shown)
                affiches.push_back(f.id);
        if (nom != nullptr)
            name = nom;
        if (remplir)
            remplir(champs);
        return confirme;
    }
    bool Affiche(uint32_t id) const {
        for (uint32_t a : affiches)
            if (a == id)
                return true;
        return false;
    }
    // Two planes, against three for the cut "Trois", so the value in vu tells which of the two the
    // proposal came from.
    CoupeParam courant = Reglage(2, 0);
    uint32_t numeroCourant = 0;
    const char* nom = nullptr;
    bool confirme = true;
    int editions = 0;
    int32_t vu = 0;
    int16_t gabarit = 0;
    int longueurMax = 0;
    std::vector<uint32_t> affiches;
    std::function<void(std::vector<DialogField>&)> remplir;
};

class CoupeListeDialAdd : public ::testing::Test {
protected:
    // The same fake serves as document and as dialogs. Both registrations keep a pointer to a
    // member of this fixture, so TearDown must clear them before it is destroyed. The two cuts
    // added here take numbers 1 and 2, so the next new one is 3.
    void SetUp() override {
        SetCoupeListeDocument(&doc);
        kiv::platform::SetListDialogs(&doc);
        CoupeParam trois = Reglage(3, 0);
        l.AddCoupeListe("Standard", nullptr);
        l.AddCoupeListe("Trois", &trois);
    }
    void TearDown() override {
        SetCoupeListeDocument(nullptr);
        kiv::platform::SetListDialogs(nullptr);
    }
    FakeDocument doc;
    CoupeListe l;
};

TEST_F(CoupeListeDialAdd, NewNameIsCommittedWithTheDocumentSettings) {
    doc.nom = "Facade";
    EXPECT_EQ(l.DialAdd(nullptr), 3u);
    EXPECT_EQ(doc.vu, 2);
    EXPECT_EQ(Nom(l, 3), "Facade");
    EXPECT_EQ(l.GetCoupe(3)->GetParam().fNbPlans.Get(), 2);
    l.Unlock();
    EXPECT_FALSE(l.IsLocked());
}

TEST_F(CoupeListeDialAdd, TheCurrentCutGivesTheProposedSettings) {
    doc.numeroCourant = 2;
    EXPECT_EQ(l.DialAdd(nullptr), 3u);
    EXPECT_EQ(doc.vu, 3);
    EXPECT_EQ(Nom(l, 3), "New cut");
    doc.numeroCourant = 99;  // no such cut: the document's settings
    // A different name is needed, because "New cut" was taken by the first DialAdd and would raise
    // the question about replacing it.
    doc.nom = "Autre";
    EXPECT_EQ(l.DialAdd(nullptr), 4u);
    EXPECT_EQ(doc.vu, 2);
}

TEST_F(CoupeListeDialAdd, CancellingAddsNothing) {
    doc.confirme = false;
    EXPECT_EQ(l.DialAdd(nullptr), 0u);
    EXPECT_EQ(l.GetNbElem(), 2u);
    EXPECT_FALSE(l.IsLocked());
}

// On Cancel the result is 0 and cut 2 keeps its three planes. On OK, cut 2 is overwritten in
// place: its own number is returned, the count stays at 2 and it now has the document's two
// planes.
TEST_F(CoupeListeDialAdd, TakenNameAsksAndReplacesOnlyOnOK) {
    ScriptedUser user;
    doc.nom = "Trois";
    user->ScriptQuestion(kiv::platform::kCommandCancel);
    EXPECT_EQ(l.DialAdd(nullptr), 0u);
    EXPECT_EQ(l.GetNbElem(), 2u);
    EXPECT_EQ(l.GetCoupe(2)->GetParam().fNbPlans.Get(), 3);
    l.Unlock();
    user->ScriptQuestion(kiv::platform::kCommandOK);
    EXPECT_EQ(l.DialAdd(nullptr), 2u);
    EXPECT_EQ(l.GetNbElem(), 2u);
    EXPECT_EQ(l.GetCoupe(2)->GetParam().fNbPlans.Get(), 2);
    l.Unlock();
}

// The deleted cut keeps its place in the list, so the new one becomes number 3 and the count rises
// to 3 instead of place 2 being used again.
TEST_F(CoupeListeDialAdd, DeletedCutsNameIsFree) {
    l.GetCoupe(2)->Effacer();
    l.Unlock();
    doc.nom = "Trois";
    EXPECT_EQ(l.DialAdd(nullptr), 3u);  // no question asked
    EXPECT_EQ(l.GetNbElem(), 3u);
}

// The section part of the dialog: the plane and line rows in use are shown,
// and what the user sets replaces the cut's settings only on OK.
TEST_F(CoupeListeDialAdd, TheDialogEditsTheSectionSettingsOfACopy) {
    // This pointer is used until the end of the test, so the list stays locked throughout and
    // names are read with GetName, not with Nom, which would unlock it.
    ElemCoupe* c = l.GetCoupe(2);
    ASSERT_NE(c, nullptr);
    // The digit ending a field's identifier is the zero-based row: "ofs1" sets fPlans[1] and
    // "epi2" sets fCategories[2].
    doc.remplir = [](std::vector<DialogField>& champs) {
        auto champ = [&](uint32_t id) { return kiv::platform::FindField(champs, id); };
        champ(FourCharCode("nbpl"))->value = 2;
        // 2500 hundredths of a millimetre, as the length unit shows them.
        ELBDD distance(2500.0);
        char texte[64] = {};
        // The text comes from ELBDD itself, so the test holds whatever unit lengths are displayed
        // in.
        distance.Get(texte, sizeof texte);
        champ(FourCharCode("ofs1"))->text = texte;
        champ(FourCharCode("cop1"))->value = 0x00FF00;
        champ(FourCharCode("cop1"))->automatic = true;
        champ(FourCharCode("lmn0"))->value = 0;  // "No Fill"
        champ(FourCharCode("hid1"))->value = 0;
        champ(FourCharCode("epi2"))->value = 4;
        champ(FourCharCode("epi2"))->automatic = true;
        // Row 2's mode: the third radio button.
        champ(20)->value = 0;
        // The fake writes field values directly, so it clears button 20 itself before setting 22.
        // Modes count from 1: the third button gives fMode 3.
        champ(22)->value = 1;
    };
    // The fake ignores the length limit it is passed, so the cut itself has to shorten this name
    // to 31 characters.
    doc.nom = "A name well beyond the thirty-one characters";

    // Cancelled: nothing changes.
    doc.confirme = false;
    EXPECT_FALSE(c->Edit(nullptr));
    EXPECT_EQ(doc.gabarit, ElemCoupe::kTemplate);
    EXPECT_EQ(doc.longueurMax, 31);
    EXPECT_EQ(doc.vu, 3);
    // Three planes in use: every plane and line row shown.
    EXPECT_TRUE(doc.Affiche(FourCharCode("ofs2")));
    EXPECT_TRUE(doc.Affiche(FourCharCode("coi3")));
    EXPECT_TRUE(doc.Affiche(32));
    EXPECT_EQ(c->GetParam().fNbPlans.Get(), 3);
    EXPECT_EQ(c->GetParam().fPlans[2].fCache, 0);
    char nom[kTailleNomElem] = {};
    c->GetName(nom);
    EXPECT_STREQ(nom, "Trois");

    doc.confirme = true;
    EXPECT_TRUE(c->Edit(nullptr));
    const CoupeParam& p = c->GetParam();
    EXPECT_EQ(p.fNbPlans.Get(), 2);
    EXPECT_DOUBLE_EQ(p.fPlans[1].fDistance.Get(), 2500);
    EXPECT_EQ(p.fPlans[1].fCouleur.Get(), 0x00FF00u);
    EXPECT_EQ(p.fPlans[1].fAvecCouleur, 1);
    // The single choice 0 in "lmn0" has two effects: the fill is switched off and its number
    // becomes 0.
    EXPECT_EQ(p.fPlans[0].fAvecHachure, 0);
    EXPECT_EQ(p.fPlans[0].fHachure.Get(), 0u);
    EXPECT_EQ(p.fPlans[1].fCache, 0);
    EXPECT_EQ(p.fCategories[2].fEpaisseur.Get(), 4);
    EXPECT_EQ(p.fCategories[2].fAvecEpaisseur, 1);
    EXPECT_EQ(p.fCategories[2].fMode, 3);
    EXPECT_EQ(p.fCategories[1].fMode, CoupeParam().fCategories[1].fMode);
    // Untouched controls give back what they showed.
    EXPECT_DOUBLE_EQ(p.fPlans[2].fDistance.Get(), CoupeParam().fPlans[2].fDistance.Get());
    EXPECT_EQ(p.fPlans[2].fCache, 0);
    c->GetName(nom);
    EXPECT_EQ(std::string(nom), std::string(doc.nom).substr(0, 31));

    // With two planes the third plane's row and line row 3 are hidden.
    doc.confirme = false;
    doc.remplir = nullptr;
    // The cut now has two planes from the confirmed edit, so plane rows 0 and 1 and line rows up
    // to 2 are shown: one more line row than planes. Field 31 goes with line row 3 and is hidden
    // with it.
    c->Edit(nullptr);
    EXPECT_TRUE(doc.Affiche(FourCharCode("ofs1")));
    EXPECT_FALSE(doc.Affiche(FourCharCode("ofs2")));
    EXPECT_TRUE(doc.Affiche(FourCharCode("coi2")));
    EXPECT_FALSE(doc.Affiche(FourCharCode("coi3")));
    EXPECT_FALSE(doc.Affiche(31));
    l.Unlock();
}

}  // namespace
