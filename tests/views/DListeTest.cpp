/*
 * Checks the list of saved drawings: its chunk on disk, adding and compacting, the dialogue that
 * creates a drawing, and applying one to a view. Storage tests write a real list or hand-made
 * records to the fixture's file, then read them back through the reader that matches the chunk's
 * tag. Tests that need a document install a fake one through a global setter and take it off again
 * before it is destroyed. GetDessin leaves the list locked, so the pointer is used first and
 * Unlock follows; several tests end by checking that no lock remains.
 */
#include "views/DListe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "fakes/FichierChunk.h"
#include "fakes/ContexteVueFake.h"
#include "fakes/ScriptedUser.h"
#include "views/EnvListe.h"
#include "values/PreferenceDoc.h"
#include "foundation/Alerte.h"
#include "views/ListesVues.h"
#include "views/Couleur.h"

namespace {

// The tag LireListe hands to ReadListe, as it does with any tag other than the two that have a
// reader of their own.
constexpr uint32_t kDls5 = 0x444C5335;

// Returns a copy, so the name outlives the lock. An id without a drawing gives an empty string,
// and the list is unlocked in that case too.
std::string Nom(DListe& l, uint32_t id) {
    char buf[kTailleNomElem] = {};
    ElemD* d = l.GetDessin(id);
    if (d != nullptr)
        d->GetName(buf);
    l.Unlock();
    return buf;
}

// Makes distinct names, Numero("D", 6) being "D6", because the list refuses a name already in use.
std::string Numero(const char* prefix, int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d", prefix, i);
    return buf;
}

ElemD Dessin(const char* name, int32_t kind) {
    ElemD d;
    d.IElemD(name);
    d.SetKind(kind);
    return d;
}

class DListeTest : public FichierChunk {
protected:
    // Reads the chunk with the reader of its tag.
    int16_t LireListe(DListe& l, int32_t version = 3) {
        // The tag is consumed here, so the readers start at the size word. The file version set on
        // f governs how colours are read and is separate from the version byte inside a record.
        TKivFile f;
        Ouvre(f);
        f.SetVersionFichier(version);
        uint32_t tag = 0;
        EXPECT_EQ(f.Read(&tag), 0);
        if (tag == DListe::kChunk220405)
            return l.ReadListe220405(&f);
        if (tag == DListe::kChunk260300)
            return l.ReadListe260300(&f);
        return l.ReadListe(&f);
    }
    // A chunk of raw records.
    void EcrireChunk(uint32_t tag, const std::vector<std::vector<unsigned char>>& records) {
        std::vector<unsigned char> b(12);
        // The size word counts the four bytes of the record count but not the tag or itself: two
        // records of 225 bytes give 454.
        size_t total = 4;
        for (const auto& r : records)
            total += r.size();
        SetMot(b, 0, tag);
        SetMot(b, 4, static_cast<uint32_t>(total));
        SetMot(b, 8, static_cast<uint32_t>(records.size()));
        for (const auto& r : records)
            b.insert(b.end(), r.begin(), r.end());
        Ecrit(b);
    }
    // The first `n` bytes of a written version-3 record, with its version.
    std::vector<unsigned char> Record(const ElemD& d, size_t n, unsigned char version) {
        // Writes a one-drawing list and takes the bytes after its 12-byte head, so an older record
        // is a prefix of the current one with byte 1 overwritten. This replaces the fixture's
        // file: build the records before writing the chunk that will be read. n may not exceed
        // 225, the length of a whole record.
        DListe l;
        ElemD copy = d;
        l.AjouterDessin(copy);
        EcrireListe(l);
        auto b = Octets();
        std::vector<unsigned char> r(b.begin() + 12, b.begin() + 12 + static_cast<long>(n));
        r[1] = version;
        return r;
    }
};

TEST_F(DListeTest, DefaultsOfANewDrawing) {
    ElemD d;
    EXPECT_FALSE(d.IsDeleted());
    EXPECT_EQ(d.GetVersion(), 3);
    EXPECT_EQ(d.GetPhoto().GetObs().z, 1);
    EXPECT_EQ(d.GetPhoto().GetNumerateur(), 1);
    EXPECT_EQ(d.GetPhoto().GetDenominateur(), 1);
    EXPECT_GT(d.GetPlan().GetNormal().z, 0);
    EXPECT_EQ(d.GetCoupe(), 1);
    EXPECT_EQ(d.GetKind(), ElemD::kPlan);
    const ElemD::Perspective& p = d.GetPerspective();
    EXPECT_EQ(p.option, 1);
    EXPECT_EQ(p.segments, 1);
    EXPECT_EQ(p.option1, 1);
    EXPECT_EQ(p.option2, 1);
    EXPECT_EQ(p.date[0], 14);
    EXPECT_EQ(p.date[1], 7);
    EXPECT_EQ(p.date[2], 2000);
    EXPECT_EQ(p.date[3], 15);
    EXPECT_EQ(p.date[4], 1);
    EXPECT_EQ(p.latitude, 45.0);
    EXPECT_EQ(p.attenuationOmbre, 75);
    // A right angle in radians.
    EXPECT_EQ(p.visi, 1.5707963267948966);
    int32_t size = 0;
    d.DoNeedDiskSpace(size);
    // The length of a version-3 record; the offsets and truncations of the other tests rely on it.
    EXPECT_EQ(size, 225);
}

TEST_F(DListeTest, ChunkRoundTripOfEveryField) {
    DListe l;
    ElemD d = Dessin("Rez", ElemD::kPerspective);
    d.SetPhoto(Photo(XPoint3(1, 2, 3), XPoint3(4, 5, 6), 1, 200, XPoint2(7, 8)));
    XPlan plan;
    // Origin and normal both differ from those of a new drawing, whose normal points up along z,
    // so a plane that was not read back would show.
    plan.Init(XPoint3(0, 0, 250), XVecteur3(0, 1000, 0));
    d.SetPlan(plan);
    d.SetIndexPhoto(2);
    d.SetPlanEnv(4);
    d.SetPlanInverse(1);
    d.SetCoupe(3);
    ElemD::Perspective p = d.GetPerspective();
    p.option = 7;
    p.mono = 1;
    p.couleur = 0x123456;
    p.couleurGris = 0x654321;
    p.ombre = 2;
    p.date[2] = 2024;
    p.latitude = 48.5;
    p.attenuationLumiere = 9;
    p.nord = 0.25;
    p.section = 1;
    p.option3 = 5;
    d.SetPerspective(p);
    ASSERT_EQ(l.AjouterDessin(d), 1u);
    ASSERT_EQ(l.AjouterDessin(Dessin("Etage", ElemD::kCoupe)), 2u);
    l.GetDessin(2)->Effacer();
    l.Unlock();
    EcrireListe(l);
    auto b = Octets();
    // A 12-byte head and two records of 225 bytes, 462 in all.
    ASSERT_EQ(b.size(), 12u + 2 * 225);
    EXPECT_EQ(Mot(b, 4), 4u + 2 * 225);
    // A record opens with the deleted flag at byte 0, the version at byte 1 and the name from byte
    // 2.
    EXPECT_EQ(b[12 + 1], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[12 + 2])), "Rez");
    // The kind starts where a version-1 record ends, at byte 163, and fills the four bytes up to
    // 167, the end of a version-2 record.
    EXPECT_EQ(Mot(b, 12 + 163), 1u);         // kind
    EXPECT_EQ(Mot(b, 12 + 173), 0x123456u);  // line colour
    EXPECT_EQ(b[12 + 225 + 0], 1);           // second drawing deleted

    DListe r;
    ASSERT_EQ(LireListe(r), 0);
    ASSERT_EQ(r.GetNbElem(), 2u);
    ElemD* x = r.GetDessin(1);
    EXPECT_EQ(x->GetPhoto(), d.GetPhoto());
    EXPECT_EQ(x->GetPlan().GetOrigine().z, 250);
    EXPECT_GT(x->GetPlan().GetNormal().y, 0);
    EXPECT_EQ(x->GetIndexPhoto(), 2);
    EXPECT_EQ(x->GetPlanEnv(), 4);
    EXPECT_EQ(x->GetPlanInverse(), 1);
    EXPECT_EQ(x->GetCoupe(), 3);
    EXPECT_EQ(x->GetKind(), ElemD::kPerspective);
    const ElemD::Perspective& q = x->GetPerspective();
    EXPECT_EQ(q.option, 7);
    EXPECT_EQ(q.mono, 1);
    EXPECT_EQ(q.couleur, 0x123456u);
    EXPECT_EQ(q.couleurGris, 0x654321u);
    EXPECT_EQ(q.ombre, 2);
    EXPECT_EQ(q.date[2], 2024);
    EXPECT_EQ(q.latitude, 48.5);
    EXPECT_EQ(q.attenuationLumiere, 9);
    EXPECT_EQ(q.nord, 0.25);
    EXPECT_EQ(q.section, 1);
    EXPECT_EQ(q.option3, 5);
    EXPECT_TRUE(r.GetDessin(2)->IsDeleted());
    EXPECT_EQ(Nom(r, 2), "Etage");  // a deleted drawing keeps its name
}

TEST_F(DListeTest, OlderVersionsReadWithDefaults) {
    ElemD d = Dessin("Ancien", ElemD::kPerspective);
    d.SetCoupe(2);
    ElemD::Perspective p = d.GetPerspective();
    // Lies beyond both shortened records, so a 9 coming back would mean that the reader went past
    // the end of the record.
    p.option = 9;
    d.SetPerspective(p);
    // Version 1: up to the cut settings; kind becomes 2. Version 2: the kind.
    EcrireChunk(kDls5, {Record(d, 163, 1), Record(d, 167, 2)});
    DListe r;
    ASSERT_EQ(LireListe(r), 0);
    ASSERT_EQ(r.GetNbElem(), 2u);
    for (uint32_t id = 1; id <= 2; ++id) {
        ElemD* x = r.GetDessin(id);
        // Whatever version was read, the drawing in memory is brought up to 3.
        EXPECT_EQ(x->GetVersion(), 3);
        EXPECT_EQ(x->GetCoupe(), 2);
        EXPECT_EQ(x->GetPerspective().option, 1);  // default
        // Both records come from a perspective, but the first stops before the kind and gets the
        // one assumed for version 1.
        EXPECT_EQ(x->GetKind(), id == 1 ? ElemD::kCoupe : ElemD::kPerspective);
    }
    r.Unlock();
    EXPECT_EQ(Nom(r, 1), "Ancien");
    // The same records in a 'DLS4' chunk.
    EcrireChunk(DListe::kChunk220405, {Record(d, 163, 1), Record(d, 167, 2)});
    DListe r4;
    ASSERT_EQ(LireListe(r4), 0);
    EXPECT_EQ(r4.GetNbElem(), 2u);
}

TEST_F(DListeTest, UnknownVersionConsumesTwoBytes) {
    ElemD d = Dessin("Futur", 0);
    // Just the deleted flag and a version byte of 9. The reader cannot know the length of such a
    // record, so it takes these two bytes, leaves a default drawing and goes on; "Suivant" reads
    // correctly only if it starts right there.
    auto rec = Record(d, 2, 9);
    auto next = Record(Dessin("Suivant", 0), 225, 3);
    EcrireChunk(kDls5, {rec, next});
    DListe r;
    ASSERT_EQ(LireListe(r), 0);
    ASSERT_EQ(r.GetNbElem(), 2u);
    EXPECT_EQ(Nom(r, 1), "");
    EXPECT_EQ(r.GetDessin(1)->GetVersion(), 3);
    r.Unlock();
    EXPECT_EQ(Nom(r, 2), "Suivant");
}

// Hands out preferences and a view context and notes what the list asks of it. The public fields
// steer the answers: no view, a name typed by the user, a cancelled dialogue.
struct FakeDocument : ElemDDocument {
    FakeDocument() {
        prefs.InitPreference(nullptr);
        // These values differ from a new drawing's defaults (cut number 5 against 1, for
        // instance), so a field filled from the document can be told from one left alone.
        prefs.fEchelleDen = 250;
        prefs.fPersParam->fPlan.Set(3);
        prefs.fPersParam->SetInverseNormale(1);
        prefs.fPersParam->fStig.Set(5);
        contexte.slot = 2;
        contexte.photo = Photo(XPoint3(1, 2, 3), XPoint3(4, 5, 6), 1, 75, XPoint2(0, 0));
    }
    ContexteVue* GetContexte(TKivDoc*) override {
        // Counted even when there is no view to return.
        ++appels;
        return avecVue ? &contexte : nullptr;
    }
    PreferenceDoc* GetPreferenceDoc(TKivDoc*) override { return &prefs; }
    bool Editer(TKivDoc*, ElemD& d, bool c) override {
        char n[kTailleNomElem] = {};
        d.GetName(n);
        // Noted before any renaming, so a test sees the name that was proposed and not the one
        // that replaces it.
        propose = n;
        court = c;
        vuKind = d.GetKind();
        if (nom != nullptr)
            d.SetName(nom);
        return confirme;
    }
    EnvListe* GetEnvListe(TKivDoc*) override { return etats; }
    void SetDessinCourant(TKivDoc*, uint32_t id) override { courant = id; }

    PreferenceDoc prefs;
    ContexteVueFake contexte;
    bool avecVue = true;
    // Borrowed from the test that sets it, which keeps the list of states alive.
    EnvListe* etats = nullptr;
    uint32_t courant = 0;
    int appels = 0;
    std::string propose;
    bool court = false;
    int32_t vuKind = -1;
    const char* nom = nullptr;
    bool confirme = true;
};

// Messages 236 and 222 of the message table.
struct Messages : KivStringList {
    int16_t GetNbMax() const override { return 500; }
    void Line(uint16_t n, char* out) override {
        const char* t = n == 236 ? "Dessin %d" : n == 222 ? "Name taken" : n == 13 ? "Plan %ld%%" : "";
        // Copied through "%s" so that the percent signs of the message stay in the text for the
        // caller to format.
        std::snprintf(out, 256, "%s", t);
    }
};

TEST_F(DListeTest, DatedChunkKeepsNameAndDeletedFlagAndFillsFromTheDocument) {
    FakeDocument doc;
    SetElemDDocument(&doc);
    // Filler bytes: whatever the reader took from the rest of the 264-byte record would show up as
    // nonsense in the drawing.
    std::vector<unsigned char> a(264, 0xAB), b(264, 0xCD);
    a[0] = 0;
    // This version byte is not kept: the drawing comes back as version 3.
    a[1] = 7;
    std::memcpy(&a[2], "Vieux\0\0", 7);
    b[0] = 1;
    std::memset(&b[2], 'n', 40);  // a name without terminator
    EcrireChunk(DListe::kChunk260300, {a, b});
    DListe r;
    EXPECT_EQ(LireListe(r), 0);
    // The fake document is a local, so it is taken off as soon as the read is over.
    SetElemDDocument(nullptr);
    // One request for the view per record, the deleted one included.
    EXPECT_EQ(doc.appels, 2);
    ASSERT_EQ(r.GetNbElem(), 2u);
    ElemD* x = r.GetDessin(1);
    EXPECT_EQ(x->GetKind(), ElemD::kPlan);
    EXPECT_EQ(x->GetVersion(), 3);
    // The slot comes from the view and the cut number 5 from the preferences, not from the record.
    EXPECT_EQ(x->GetIndexPhoto(), 2);
    EXPECT_EQ(x->GetCoupe(), 5);
    EXPECT_FALSE(x->IsDeleted());
    EXPECT_TRUE(r.GetDessin(2)->IsDeleted());
    r.Unlock();
    EXPECT_EQ(Nom(r, 1), "Vieux");
    // Without a terminator the name stops at 31 characters, which leaves room for one.
    EXPECT_EQ(Nom(r, 2), std::string(31, 'n'));
}

TEST_F(DListeTest, VariableRecordsMayNotRunPastTheChunk) {
    // Two bytes announced, a whole version-3 record there.
    auto rec = Record(Dessin("Long", 0), 225, 3);
    std::vector<unsigned char> b(12);
    SetMot(b, 0, kDls5);
    // Four bytes for the count and two for the record, although 225 bytes follow in the file. The
    // announced size is the limit, not the end of the file, and the record that crosses it is not
    // added.
    SetMot(b, 4, 4 + 2);
    SetMot(b, 8, 1);
    b.insert(b.end(), rec.begin(), rec.end());
    Ecrit(b);
    DListe r;
    EXPECT_NE(LireListe(r), 0);
    EXPECT_EQ(r.GetNbElem(), 0u);
}

TEST_F(DListeTest, ColoursOfOldFilesArePaletteIndices) {
    DListe l;
    ElemD d = Dessin("Couleurs", 0);
    ElemD::Perspective p = d.GetPerspective();
    // 5 can be an index, while 0x00FF00 is above 255 and so already a colour in any version.
    p.couleur = 5;
    p.couleurGris = 0x00FF00;
    d.SetPerspective(p);
    l.AjouterDessin(d);
    EcrireListe(l);
    DListe r;
    ASSERT_EQ(LireListe(r, 2), 0);
    // Makes sure the converted colour cannot be mistaken for an index left as it was.
    EXPECT_GT(TestIndex2BColor(5, 2), 255u);
    EXPECT_EQ(r.GetDessin(1)->GetPerspective().couleur, TestIndex2BColor(5, 2));
    EXPECT_EQ(r.GetDessin(1)->GetPerspective().couleurGris, 0x00FF00u);
    r.Unlock();
    // The same bytes under version 3 keep the 5, and this second read replaces what the first one
    // left in r.
    ASSERT_EQ(LireListe(r, 3), 0);
    EXPECT_EQ(r.GetDessin(1)->GetPerspective().couleur, 5u);
    r.Unlock();
}

TEST_F(DListeTest, MoreThan128DrawingsAreRefused) {
    // Two bytes, not deleted and of unknown version, are the shortest record the reader accepts,
    // so the count alone is on trial.
    std::vector<std::vector<unsigned char>> records(129, std::vector<unsigned char>{0, 9});
    EcrireChunk(kDls5, records);
    DListe r;
    // Must survive the refusal: the count is checked before the old contents are dropped.
    r.AjouterDessin(Dessin("Garde", 0));
    EXPECT_NE(LireListe(r), 0);
    EXPECT_EQ(r.GetNbElem(), 1u);
    records.pop_back();
    EcrireChunk(kDls5, records);
    EXPECT_EQ(LireListe(r), 0);
    // 128 and not 129, as a successful read replaces the drawing that was there.
    EXPECT_EQ(r.GetNbElem(), 128u);
}

TEST_F(DListeTest, ThirdRecordFailingKeepsTheFirstTwo) {
    DListe l;
    for (const char* n : {"Un", "Deux", "Trois"})
        l.AjouterDessin(Dessin(n, 0));
    EcrireListe(l);
    // Ends the file 100 bytes into the third record. Unlike an excessive count, this failure is
    // met midway, and the drawings already read stay in the list.
    Tronque(12 + 2 * 225 + 100);
    DListe r;
    EXPECT_NE(LireListe(r), 0);
    EXPECT_EQ(r.GetNbElem(), 2u);
    EXPECT_EQ(Nom(r, 2), "Deux");
}

TEST_F(DListeTest, NameIsCutTo31) {
    ElemD d;
    d.SetName(std::string(40, 'q').c_str());
    char buf[kTailleNomElem];
    d.GetName(buf);
    EXPECT_EQ(std::string(buf), std::string(31, 'q'));
}

TEST_F(DListeTest, AddingReusesDeletedPlacesRefusesTakenNamesAndStopsAt128) {
    DListe l;
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(l.AjouterDessin(Dessin(Numero("D", i).c_str(), 0)), static_cast<uint32_t>(i));
    l.GetDessin(3)->Effacer();
    l.Unlock();
    EXPECT_EQ(l.AjouterDessin(Dessin("D1", 0)), 0u);  // name taken
    // The new drawing takes place 3 again instead of being appended as 6, so the count below stays
    // at 5.
    EXPECT_EQ(l.AjouterDessin(Dessin("D3", 0)), 3u);  // a deleted drawing's name is free
    EXPECT_EQ(l.GetNbElem(), 5u);
    EXPECT_EQ(l.GetDessin(3)->GetID(), 3u);
    l.Unlock();
    for (int i = 6; i <= 127; ++i)
        ASSERT_EQ(l.AjouterDessin(Dessin(Numero("D", i).c_str(), 0)), static_cast<uint32_t>(i));
    EXPECT_EQ(l.AjouterDessin(Dessin("D128", 0)), 128u);
    // Frees a place in a full list: the next add is refused all the same, as the limit is tested
    // on the number of records before a place is looked for.
    l.GetDessin(10)->Effacer();
    l.Unlock();
    EXPECT_EQ(l.AjouterDessin(Dessin("D129", 0)), 0u);  // 128 records, deleted ones included
    EXPECT_EQ(l.GetNbElem(), 128u);
    // The refused adds must release the list as well.
    EXPECT_FALSE(l.IsLocked());
}

TEST_F(DListeTest, CompactingDropsOnlyTheDeletedTail) {
    DListe l;
    for (const char* n : {"A", "B", "C", "D", "E"})
        l.AjouterDessin(Dessin(n, 0));
    // Leaves A and C. Places 4 and 5 form the deleted tail and go; place 2 stays although deleted,
    // because ids are places and removing it would turn C from 3 into 2.
    for (uint32_t id : {2u, 4u, 5u})
        l.GetDessin(id)->Effacer();
    l.Unlock();
    EXPECT_EQ(l.Compacter(), 0);
    EXPECT_EQ(l.GetNbElem(), 3u);
    EXPECT_EQ(Nom(l, 3), "C");
    EXPECT_TRUE(l.GetDessin(2)->IsDeleted());
    l.Unlock();
}

TEST_F(DListeTest, AddDListeFillsFromTheDocument) {
    FakeDocument doc;
    SetElemDDocument(&doc);
    DListe l;
    EXPECT_EQ(l.AddDListe("Dessin 1", nullptr), 0);
    // Without a view the second drawing gets slot 0 and a default viewpoint, and its scale comes
    // from the preferences, 1 to 250.
    doc.avecVue = false;
    doc.prefs.fPersParam->fStig.Set(0);
    EXPECT_EQ(l.AddDListe("Dessin 2", nullptr), 0);
    SetElemDDocument(nullptr);
    EXPECT_EQ(doc.appels, 2);
    EXPECT_EQ(Nom(l, 1), "Dessin 1");
    ElemD* d = l.GetDessin(1);
    EXPECT_EQ(d->GetCoupe(), 5);
    EXPECT_EQ(d->GetPlanEnv(), 3);
    EXPECT_EQ(d->GetPlanInverse(), 1);
    EXPECT_EQ(d->GetIndexPhoto(), 2);
    EXPECT_EQ(d->GetPhoto().GetDenominateur(), 75);
    d = l.GetDessin(2);
    EXPECT_EQ(d->GetCoupe(), 1);  // a cut number 0 leaves the default
    EXPECT_EQ(d->GetIndexPhoto(), 0);
    EXPECT_EQ(d->GetPhoto().GetObs().z, 1000);
    EXPECT_EQ(d->GetPhoto().GetDenominateur(), 250);
    l.Unlock();
    // The copy is read after the original was unlocked and has to hold the drawings themselves.
    DListe copie(&l);
    EXPECT_EQ(Nom(copie, 1), "Dessin 1");
}

// Five drawings, a document and a message table, all that the add dialogue needs: the proposed
// name is formatted from message 236.
class DListeDialAdd : public ::testing::Test {
protected:
    void SetUp() override {
        SetKivStringLists(&messages, nullptr);
        SetElemDDocument(&doc);
        for (const char* n : {"D1", "D2", "D3", "D4", "D5"})
            l.AjouterDessin(Dessin(n, 0));
    }
    void TearDown() override {
        // Both globals point at members of this fixture and have to be cleared before it goes.
        SetElemDDocument(nullptr);
        SetKivStringLists(nullptr, nullptr);
    }
    Messages messages;
    FakeDocument doc;
    DListe l;
};

TEST_F(DListeDialAdd, ANewDrawingIsProposedUnderItsNumber) {
    // Five places are in use, so the sixth is proposed and, once confirmed, returned as the id.
    EXPECT_EQ(l.DialAdd(nullptr), 6u);
    EXPECT_EQ(doc.propose, "Dessin 6");
    EXPECT_FALSE(doc.court);
    EXPECT_EQ(Nom(l, 6), "Dessin 6");
    // The number proposed follows the place to be filled: with place 3 free it is 3, not 7.
    l.GetDessin(3)->Effacer();
    l.Unlock();
    ElemD model = Dessin("Modele", ElemD::kPerspective);
    doc.nom = "Depuis la vue";
    EXPECT_EQ(l.DialAdd2(nullptr, &model), 3u);
    EXPECT_EQ(doc.propose, "Dessin 3");
    EXPECT_TRUE(doc.court);
    // The dialogue already sees the model's contents, and its number-based name replaces "Modele".
    EXPECT_EQ(doc.vuKind, ElemD::kPerspective);
    EXPECT_EQ(Nom(l, 3), "Depuis la vue");
    EXPECT_EQ(l.GetDessin(3)->GetKind(), ElemD::kPerspective);
    EXPECT_FALSE(l.GetDessin(3)->IsDeleted());
    l.Unlock();
    EXPECT_TRUE(l.IsModified());
}

TEST_F(DListeDialAdd, CancelTakenNameAndFullListAddNothing) {
    ScriptedUser user;
    doc.confirme = false;
    EXPECT_EQ(l.DialAdd(nullptr), 0u);
    doc.confirme = true;
    doc.nom = "D2";
    // A taken name raises a question, so its answer has to be queued before the call.
    user->ScriptQuestion(kiv::platform::kCommandOK);  // message 222
    EXPECT_EQ(l.DialAdd(nullptr), 0u);
    EXPECT_EQ(l.GetNbElem(), 5u);
    // Fills places 6 to 128; with the list full, even a free name and a confirmed dialogue give 0.
    for (int i = 6; i <= 128; ++i)
        l.AjouterDessin(Dessin(Numero("X", i).c_str(), 0));
    doc.nom = "Y";
    EXPECT_EQ(l.DialAdd(nullptr), 0u);
    EXPECT_EQ(l.GetNbElem(), 128u);
    EXPECT_FALSE(l.IsLocked());
}

TEST_F(DListeDialAdd, ApplyingADrawingSetsTheViewAndTheDocument) {
    EnvListe etats;
    EnvironnementTrv e;
    e.IEnvironnementTrv("Etat");
    // The state's plane stands at z = 400 with its normal along y, which the view must receive
    // through the drawing's state number 1.
    e.SetPlanTravail(XPoint3(0, 0, 400), XVecteur3(0, 1000, 0));
    etats.AjouterEnv(e);
    doc.etats = &etats;
    ElemD* d = l.GetDessin(2);
    d->SetPhoto(Photo(XPoint3(1, 1, 1), XPoint3(2, 2, 2), 1, 20, XPoint2(3, 4)));
    d->SetIndexPhoto(2);
    d->SetPlanEnv(1);
    d->SetCoupe(4);
    ContexteVueFake c;
    d->Reset(&c, nullptr);
    // The exact sequence is compared: work plane, scale, projection, then clip volume.
    EXPECT_EQ(c.appels, (std::vector<std::string>{"SetPlanTravail", "SetScale1", "InitProjectionPhoto",
                                                  "MiseAJourClipVol"}));
    EXPECT_EQ(c.planOrigine.z, 400);
    EXPECT_GT(c.planNormale.y, 0);
    EXPECT_EQ(c.denominateur, 20);
    EXPECT_EQ(c.slot, 2);
    EXPECT_EQ(c.photo.GetObs().x, 2);
    // Applying a drawing also makes it the document's current one and copies its cut number, state
    // number and normal direction into the preferences; the last goes from the 1 set by the fake
    // document to 0.
    EXPECT_EQ(doc.courant, 2u);
    EXPECT_EQ(doc.prefs.fPersParam->fStig.Get(), 4);
    EXPECT_EQ(doc.prefs.fPersParam->fPlan.Get(), 1);
    EXPECT_EQ(doc.prefs.fPersParam->GetInverseNormale(), 0);
    // A state that no longer exists clears the drawing's work plane.
    d->SetPlanEnv(7);
    // A fresh context, so that the zero normal is seen to come from this call. The list holds one
    // state, and 7 names none.
    ContexteVueFake c2;
    d->Reset(&c2, nullptr);
    EXPECT_EQ(c2.planNormale.x, 0);
    EXPECT_EQ(c2.planNormale.y, 0);
    EXPECT_EQ(c2.planNormale.z, 0);
    l.Unlock();
    // Looking up the state locks that list too, and Reset has to release it, found or not.
    EXPECT_FALSE(etats.IsLocked());
}

TEST(FormaterMessageEntier, OnlyASingleIntegerConversionIsFormatted) {
    struct Textes : KivStringList {
        int16_t GetNbMax() const override { return 10; }
        void Line(uint16_t n, char* out) override {
            // One plain %d or %ld is replaced, and %% beside it becomes a single percent sign. Two
            // conversions, %s, a lone percent sign or a width as in %5d leave the text exactly as
            // it is, since one integer would not match them.
            const char* t[] = {"", "Dessin %d", "%ld%% plein", "Deux %d %d", "Texte %s", "Fin %", "Rien", "%5d"};
            std::snprintf(out, 256, "%s", n < 8 ? t[n] : "");
        }
    } textes;
    SetKivStringLists(&textes, nullptr);
    char out[32];
    const char* attendu[] = {"", "Dessin 7", "7% plein", "Deux %d %d", "Texte %s", "Fin %", "Rien", "%5d"};
    for (int n = 1; n < 8; ++n) {
        FormaterMessageEntier(n, 7, out, sizeof out);
        EXPECT_STREQ(out, attendu[n]) << n;
    }
    // A buffer of four takes three letters and the terminator.
    FormaterMessageEntier(1, 7, out, 4);
    EXPECT_STREQ(out, "Des");
    SetKivStringLists(nullptr, nullptr);
}

}  // namespace
