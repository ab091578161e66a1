/*
 * Checks the commands that copy, move, paste and split elements, using three small databases: `a`
 * as the usual source, `b` as target or accessory library, and `pp` as the clipboard behind the
 * global gPressePapier. A test adds elements, selects some, runs one command and then looks at
 * coordinates, flags and layers by element number. New elements are appended, so their expected
 * numbers follow from the count before the command. Replays of histories are only counted, by a
 * callback. Fakes for the document, the accessories and the linear dimensions are plugged in
 * through global setters and must be unplugged before they go out of scope.
 */
#include "database/CopieBDD.h"

#include <gtest/gtest.h>

#include "FakeSnap.h"
#include "database/CopieFamille.h"
#include "database/ECalque.h"
#include "database/ServicesBDD.h"
#include "platform/Memory.h"
#include "values/PreferenceDoc.h"
#include "values/PrefSnap.h"

using namespace snaptest;

namespace {

int gRejeux = 0;
// Stands in for the real replay: it counts the call and reports success, so tests see whether a
// command asked for a replay without any geometry changing.
int16_t RejeuTest(BaseDD*, unsigned char) {
    ++gRejeux;
    return 0;
}

class CopieBDDTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion leaves SetUp at once, but GoogleTest still runs TearDown. The
        // databases start as null, so the deletes there then do nothing.
        ASSERT_EQ(CloneTable::AtLaunch(), 0);
        a = NouvelleBase();
        b = NouvelleBase();
        pp = NouvelleBase();
        // The previous clipboard is kept so that TearDown can put it back before `pp` is deleted;
        // otherwise the global would point to a destroyed database.
        avant = gPressePapier;
        gPressePapier = pp;
        gRejeux = 0;
        SetRejeuHistoriques(RejeuTest);
    }
    void TearDown() override {
        SetRejeuHistoriques(nullptr);
        gPressePapier = avant;
        delete a;
        delete b;
        delete pp;
        CloneTable::AtExit();
    }
    // The cast is unchecked: use it only for numbers known to hold a FakeSeg.
    FakeSeg* S(BaseDD* base, uint32_t id) { return static_cast<FakeSeg*>(E(base, id)); }

    BaseDD* a = nullptr;
    BaseDD* b = nullptr;
    BaseDD* pp = nullptr;
    BaseDD* avant = nullptr;
};

TEST_F(CopieBDDTest, TransformerWithCountThreeMakesTwoCopiesEachOneFurther) {
    ASSERT_EQ(AjouterSeg(a, {0, 0, 0}, {100, 0, 0}), 1u);
    Selectionner(a, 1);
    TMatrice4 m;
    m.InitTranslate(100000, 0, 0);  // 1 m
    // The count includes the original, so 3 yields two copies. Copy k is moved k times: element 3
    // starts at 2 * 100000, and its other end is at 200000 + 100 = 200100.
    ASSERT_EQ(Transformer(a, &m, 3), 0);
    ASSERT_EQ(a->GetNbElem(), 3u);
    EXPECT_EQ(S(a, 1)->a, XPoint3(0, 0, 0));
    EXPECT_EQ(S(a, 2)->a, XPoint3(100000, 0, 0));
    EXPECT_EQ(S(a, 3)->a, XPoint3(200000, 0, 0));
    EXPECT_EQ(S(a, 3)->b, XPoint3(200100, 0, 0));
    // The last copy is the selection.
    EXPECT_FALSE(E(a, 1)->Is(ElemFlag::kSelection));
    EXPECT_FALSE(E(a, 2)->Is(ElemFlag::kSelection));
    EXPECT_TRUE(E(a, 3)->Is(ElemFlag::kSelection));
    EXPECT_EQ(gRejeux, 0);  // no owning document
}

TEST_F(CopieBDDTest, TransformerWithCountOneMovesWithoutCopying) {
    ASSERT_EQ(AjouterSeg(a, {0, 0, 0}, {100, 0, 0}), 1u);
    ASSERT_EQ(AjouterSeg(a, {0, 500, 0}, {100, 500, 0}), 2u);
    Selectionner(a, 1);
    TMatrice4 m;
    m.InitTranslate(0, 0, 300);
    // Counts of 1, 0 and -4 each move the selection once and copy nothing. Three moves of 300 put
    // the segment at z = 900.
    for (int32_t count : {1, 0, -4}) {
        ASSERT_EQ(Transformer(a, &m, count), 0);
    }
    EXPECT_EQ(a->GetNbElem(), 2u);
    EXPECT_EQ(S(a, 1)->a, XPoint3(0, 0, 900));
    EXPECT_EQ(S(a, 2)->a, XPoint3(0, 500, 0));  // not selected
    EXPECT_TRUE(E(a, 1)->Is(ElemFlag::kSelection));
}

TEST_F(CopieBDDTest, CopyThenPasteIntoAnotherDocumentBringsLayersAndLeavesThePasteSelected) {
    LCalque* calques = a->GetListeCalque();
    // The layer is created in `a` only, so finding its name in `b` later proves that the paste
    // brought it along.
    const uint32_t n = calques->AddECalque("Facade");
    calques->Unlock();
    ASSERT_EQ(AjouterSeg(a, {0, 0, 0}, {100, 0, 0}), 1u);
    ASSERT_EQ(AjouterSeg(a, {0, 50, 0}, {100, 50, 0}), 2u);
    E(a, 1)->SetCalque(static_cast<uint16_t>(n));
    Selectionner(a, 1);
    ASSERT_EQ(Copier(a), 0);
    EXPECT_EQ(pp->GetNbElem(), 1u);
    // Copier replays once even though `a` has no owning document, unlike Transformer, which asks
    // the document's preferences.
    EXPECT_EQ(gRejeux, 1);
    // What b held before is deselected; the pasted segment is the selection.
    ASSERT_EQ(AjouterSeg(b, {0, 0, 0}, {1, 1, 0}), 1u);
    Selectionner(b, 1);
    ASSERT_EQ(Coller(b, nullptr), 0);
    ASSERT_EQ(b->GetNbElem(), 2u);
    EXPECT_FALSE(E(b, 1)->Is(ElemFlag::kSelection));
    EXPECT_TRUE(E(b, 2)->Is(ElemFlag::kSelection));
    EXPECT_EQ(S(b, 2)->b, XPoint3(100, 0, 0));
    char nom[64] = {};
    // The layer is found through the pasted element's own number and then compared by name, since
    // the number may differ from one database to the other.
    ECalque* c = b->GetListeCalque()->GetCalque(E(b, 2)->GetCalquePropre());
    ASSERT_NE(c, nullptr);
    c->GetName(nom);
    b->GetListeCalque()->Unlock();
    EXPECT_STREQ(nom, "Facade");
    // Pasting again adds another copy; a second copy replaces the clipboard.
    ASSERT_EQ(Coller(b, nullptr), 0);
    EXPECT_EQ(b->GetNbElem(), 3u);
    Selectionner(a, 2);
    ASSERT_EQ(Copier(a), 0);
    EXPECT_EQ(pp->GetNbElem(), 2u);
}

TEST_F(CopieBDDTest, CutRemovesTheSelectionWithoutAdvancingTheOperationNumber) {
    ASSERT_EQ(AjouterSeg(a, {0, 0, 0}, {100, 0, 0}), 1u);
    ASSERT_EQ(AjouterSeg(a, {0, 50, 0}, {100, 50, 0}), 2u);
    Selectionner(a, 2);
    // The operation number is read before the cut to show that Couper, although it deletes and
    // compacts, leaves it unchanged.
    const uint32_t op = a->GetNOFonc();
    ASSERT_EQ(Couper(a), 0);
    EXPECT_EQ(a->GetNOFonc(), op);
    EXPECT_EQ(a->GetNbElem(), 1u);  // compacted
    EXPECT_EQ(S(a, 1)->a, XPoint3(0, 0, 0));
    EXPECT_EQ(pp->GetNbElem(), 1u);
}

TEST_F(CopieBDDTest, NothingHappensWithAnEmptyClipboardOrWithoutRoom) {
    // The clipboard exists but holds no element, and Coller reports that as a failure without
    // touching the target.
    EXPECT_EQ(Coller(a, nullptr), -1);
    EXPECT_EQ(a->GetNbElem(), 0u);
    // More than the slack of the target's block.
    for (uint32_t i = 1; i <= 100; ++i) {
        ASSERT_EQ(AjouterSeg(a, {0, double(i), 0}, {100, double(i), 0}), i);
        Selectionner(a, i);
    }
    {
        // No further memory is granted until the closing brace, so the target cannot grow. The
        // failed Dupliquer must leave it empty and keep the source's selection.
        kiv::platform::ScopedMemoryBudget budget(0);
        EXPECT_EQ(Dupliquer(a, b), -1);
    }
    EXPECT_EQ(b->GetNbElem(), 0u);
    EXPECT_TRUE(E(a, 1)->Is(ElemFlag::kSelection));
    // Without a clipboard the edit commands refuse.
    gPressePapier = nullptr;
    EXPECT_EQ(Copier(a), -1);
    EXPECT_EQ(Coller(b, nullptr), -1);
    gPressePapier = pp;
}

TEST_F(CopieBDDTest, RecentreBringsTheBoxCentreToTheOrigin) {
    ASSERT_EQ(AjouterSeg(a, {1000, 2000, 0}, {3000, 2000, 500}), 1u);
    ASSERT_EQ(AjouterSeg(a, {1000, 4000, 0}, {1000, 6000, 0}), 2u);
    // The box of both segments runs from 1000 to 3000 in x, 2000 to 6000 in y and 0 to 500 in z.
    // Its centre (2000, 4000, 250) is subtracted from each point, so (1000, 2000, 0) becomes
    // (-1000, -2000, -250).
    Recentre(a);
    XPoint3 mn, mx;
    a->CalculEncombrement(true);
    a->GetEncombrement(&mn, &mx);
    EXPECT_EQ(S(a, 1)->a, XPoint3(-1000, -2000, -250));
    EXPECT_EQ(S(a, 2)->b, XPoint3(-1000, 2000, -250));
}

// The document's snap switches, as the shell answers them.
class Document : public kiv::database::HeadlessServicesBDD {
public:
    // Gives the preferences for any document pointer that is not null, and never looks at what it
    // points to.
    PreferenceDoc* PreferencesDocument(TKivDoc* d) override { return d != nullptr ? &prefs : nullptr; }
    PreferenceDoc prefs;  // owns its snap switches
};

TEST_F(CopieBDDTest, TransformerReplaysHistoriesWhenTheDocumentAsksForIt) {
    Document doc;
    doc.prefs.fPrefSnap = new PrefSnap();
    ASSERT_NE(doc.prefs.fPrefSnap, nullptr);
    PrefSnap& snap = *doc.prefs.fPrefSnap;
    kiv::database::SetServicesBDD(&doc);
    // The object is not a TKivDoc. The cast works only because the fake does nothing but compare
    // the pointer with null; it must not be dereferenced.
    a->SetProprietaire(reinterpret_cast<TKivDoc*>(&doc));
    ASSERT_EQ(AjouterSeg(a, {0, 0, 0}, {100, 0, 0}), 1u);
    Selectionner(a, 1);
    TMatrice4 m;
    m.InitTranslate(10, 0, 0);
    // With the switch on, this transformation adds one replay. With it off, the next one leaves
    // the counter at 1.
    snap.fSwitch[PrefSnap::kAutoHist] = 1;
    ASSERT_EQ(Transformer(a, &m, 2), 0);
    EXPECT_EQ(gRejeux, 1);
    snap.fSwitch[PrefSnap::kAutoHist] = 0;
    ASSERT_EQ(Transformer(a, &m, 1), 0);
    EXPECT_EQ(gRejeux, 1);
    // The owner and the services both point to the local `doc`, which is destroyed before TearDown
    // deletes the database, so they are cleared here.
    a->SetProprietaire(nullptr);
    kiv::database::SetServicesBDD(nullptr);
}

// Answers alike for whatever element it is asked about: the same library, repeated 2 by 3 times
// with a spacing of 1000. Cell (1, 2), for instance, is moved by (1000, 2000, 0).
class Accessoires : public ServicesAccessoire {
public:
    BaseDD* GetAccBase(ElemBase*) override { return lib; }
    int32_t GetNbRepX(ElemBase*) override { return 2; }
    int32_t GetNbRepY(ElemBase*) override { return 3; }
    void GetMatriceTrans(ElemBase*, TMatrice4* m, int32_t i, int32_t j, const XVecteur3&) override {
        m->InitTranslate(i * 1000.0, j * 1000.0, 0.0);
    }
    BaseDD* lib = nullptr;
};

TEST_F(CopieBDDTest, AccessoryRepeatedTwoByThreeBecomesSixSetsOnItsLayer) {
    Accessoires acc;
    acc.lib = b;  // the library's two segments
    ASSERT_EQ(AjouterSeg(b, {0, 0, 0}, {100, 0, 0}), 1u);
    ASSERT_EQ(AjouterSeg(b, {0, 0, 0}, {0, 100, 0}), 2u);
    LCalque* calques = a->GetListeCalque();
    const uint32_t n = calques->AddECalque("Mobilier");
    calques->Unlock();
    ASSERT_EQ((AjouterBoite<FakeHuisserie>(a, {0, 0, 0}, {100, 100, 100})), 1u);
    E(a, 1)->SetCalque(static_cast<uint16_t>(n));
    // Drawing flag 5 is switched off on the accessory so that the loop below can tell whether the
    // new elements inherit it.
    E(a, 1)->SetDrawingFlag(5, 0);
    // Without the building elements nothing is replaced.
    EXPECT_EQ(ExploseAcc3D(a, 1), -1);
    SetServicesAccessoire(&acc);
    ASSERT_EQ(ExploseAcc3D(a, 1), 0);
    SetServicesAccessoire(nullptr);
    // The accessory itself plus 2 * 3 repetitions of two segments make 13. The source keeps its
    // slot as a dead element, so the new ones are numbered 2 to 13.
    ASSERT_EQ(a->GetNbElem(), 13u);
    EXPECT_TRUE(E(a, 1)->Is(ElemFlag::kMort));
    int parRepetition[2][3] = {};
    for (uint32_t id = 2; id <= 13; ++id) {
        FakeSeg* s = S(a, id);
        EXPECT_EQ(s->GetCalquePropre(), n);
        EXPECT_FALSE(s->GetDrawingFlagPtr()->IsOn(5));
        EXPECT_FALSE(s->Is(ElemFlag::kSelection));
        // Both library segments start at the origin, so the start of a copy is exactly the shift
        // of its cell, and dividing by 1000 gives the cell's indices. Each cell must end up with
        // two.
        ++parRepetition[int(s->a.x / 1000)][int(s->a.y / 1000)];
    }
    for (auto& ligne : parRepetition)
        for (int c : ligne) EXPECT_EQ(c, 2);
    // The library is left as it was.
    EXPECT_EQ(b->GetNbElem(), 2u);
    // Exploding must leave neither a selection nor an active matrix behind in the library, which
    // other accessories could share.
    EXPECT_FALSE(E(b, 1)->Is(ElemFlag::kSelection));
    EXPECT_FALSE(b->UseMatrice());
    // Not an accessory: nothing.
    SetServicesAccessoire(&acc);
    // Element 2 is a plain segment. The fake would answer for it as well, so the refusal does not
    // come from the services.
    EXPECT_EQ(ExploseAcc3D(a, 2), -1);
    SetServicesAccessoire(nullptr);
}

// A linear dimension of up to four chained sub-dimensions: numbered points
// 0 to n, and per sub-dimension record its two ratios.
class FakeCotationL : public Element3D {
public:
    int32_t GetType() override { return ElemType::kCotationL; }
    void GetName(char* out) override { std::strcpy(out, "CotationL"); }
    // A dimension of nb parts has nb + 1 points, so k equal to nb is still valid and anything
    // above it is refused.
    int16_t GetPt(XPoint3* out, uint32_t k) override {
        if (k > static_cast<uint32_t>(nb)) return -1;
        *out = pts[k];
        return 0;
    }
    int16_t GetTexture() override { return texture; }
    void SetTexture(int16_t t) override { texture = t; }
    int16_t GetEpaisseur() override { return epaisseur; }
    void SetEpaisseur(int16_t e) override { epaisseur = e; }
    // The history lies directly behind the object, so its position is the object's full size.
    // Memory for a dimension with a history has to extend beyond sizeof.
    int32_t GetHistoriquePos() override { return static_cast<int32_t>(sizeof(FakeCotationL)); }
    uint32_t GetCouleur(unsigned char) override { return couleur; }
    void SetCouleur(uint32_t c) override { couleur = c; }
    int32_t nb = 0;
    uint32_t couleur = 0;
    // Five points and four pairs of ratios limit nb to 4; nothing checks this when a dimension is
    // filled.
    XPoint3 pts[5];
    double rapports[4][2] = {};
    // The ratio a dimension starts with. When a chain is split, the first part takes it from the
    // source and each later part takes the previous part's second ratio.
    double rap1 = 0.0;
    int16_t texture = 0;
    int16_t epaisseur = 0;
};

class CotationsL : public ServicesCotationL {
public:
    int32_t GetNbSousCotL(ElemBase* c) override { return static_cast<FakeCotationL*>(c)->nb; }
    double GetLRap1F(ElemBase* c) override { return static_cast<FakeCotationL*>(c)->rap1; }
    uint32_t TailleCotationL1() override { return sizeof(FakeCotationL); }
    ElemBase* ConstruireSousCotation(BaseDD* base, void* place, ElemBase* source, int32_t s, double rapport,
                                     double* suivant) override {
        // `permis` is the number of parts that may still be built. Once it is used up, null is
        // returned before `place` or `suivant` is touched, which lets a test make the split fail
        // midway.
        if (--permis < 0) return nullptr;
        auto* d = static_cast<FakeCotationL*>(source);
        // Builds the part in memory supplied by the caller, who states the size through
        // TailleCotationL1. Nothing is allocated here, so the result must not be deleted on its
        // own.
        auto* c = ::new (place) FakeCotationL();
        c->SetTaille(sizeof(FakeCotationL));
        c->SetTailleMax(sizeof(FakeCotationL));
        c->IElemBase(base, nullptr);
        c->nb = 1;
        c->rap1 = rapport;
        // Parts are counted from 1 but records and points from 0: part 2 takes record 1 and points
        // 1 and 2. The second ratio of the record is handed back in `suivant` for the next part.
        c->rapports[0][0] = d->rapports[s - 1][0];
        c->rapports[0][1] = d->rapports[s - 1][1];
        c->pts[0] = d->pts[s - 1];
        c->pts[1] = d->pts[s];
        *suivant = d->rapports[s - 1][1];
        return c;
    }
    int permis = 1000;
};

// Returns the number of the new dimension, or 0 if it could not be added. Points lie 1000 apart,
// and record k holds the ratios 10 + k and 20 + k, so a value found later shows which record it
// came from.
uint32_t AjouterCotationL(BaseDD* base, int32_t nb, bool historique) {
    FakeCotationL* c = base->Nouveau<FakeCotationL>(historique ? 1 : 0, 0);
    c->IElemBase(base, nullptr);
    c->nb = nb;
    for (int32_t k = 0; k <= nb; ++k) c->pts[k] = XPoint3(1000.0 * k, 0, 0);
    for (int32_t k = 0; k < nb; ++k) {
        c->rapports[k][0] = 10.0 + k;
        c->rapports[k][1] = 20.0 + k;
    }
    c->rap1 = 0.5;
    c->texture = 3;
    c->epaisseur = 2;
    c->SetCouleur(0x00FF00);
    // The history, one plain point at the origin, exists only so that a test can check that the
    // parts do not inherit it.
    if (historique) {
        Historique* h = nullptr;
        c->GetNewHistorique(&h, 1, 1, 0);
        PntC p;
        XPoint3 o(0, 0, 0);
        p.Init(&o);
        h->SetPntC(p, 1);
    }
    const int32_t err = base->AjouterElement(c, 0, 0);
    base->Unlock();
    return err == 0 ? base->GetNbElem() : 0;
}

TEST_F(CopieBDDTest, ChainedDimensionOfThreeBecomesThreeSelectedDimensionsWithoutHistory) {
    CotationsL services;
    ASSERT_EQ(AjouterCotationL(a, 3, true), 1u);
    // Without the dimension kinds nothing is split.
    EXPECT_EQ(ExploseCotationL(a, 1), -1);
    EXPECT_EQ(a->GetNbElem(), 1u);
    SetServicesCotationL(&services);
    ASSERT_EQ(ExploseCotationL(a, 1), 0);
    SetServicesCotationL(nullptr);
    ASSERT_EQ(a->GetNbElem(), 4u);
    EXPECT_TRUE(E(a, 1)->Is(ElemFlag::kMort));
    // Part 1 keeps the source's 0.5. Part 2 gets 20 from record 0 and part 3 gets 21 from record
    // 1.
    const double rap1[] = {0.5, 20.0, 21.0};  // each takes the previous one's second ratio
    for (uint32_t s = 1; s <= 3; ++s) {
        auto* c = static_cast<FakeCotationL*>(E(a, s + 1));
        SCOPED_TRACE(s);
        EXPECT_EQ(c->nb, 1);
        EXPECT_EQ(c->pts[0], XPoint3(1000.0 * (s - 1), 0, 0));
        EXPECT_EQ(c->pts[1], XPoint3(1000.0 * s, 0, 0));
        EXPECT_EQ(c->rapports[0][0], 10.0 + (s - 1));
        EXPECT_EQ(c->rap1, rap1[s - 1]);
        // The fake does not set texture, thickness or colour when it builds a part, so finding
        // them here shows that ExploseCotationL copies them from the source.
        EXPECT_EQ(c->texture, 3);
        EXPECT_EQ(c->epaisseur, 2);
        EXPECT_EQ(c->GetCouleur(1), 0x00FF00u);
        EXPECT_TRUE(c->Is(ElemFlag::kSelection));
        EXPECT_FALSE(c->Is(ElemFlag::kHistorique));
        EXPECT_FALSE(c->Is(ElemFlag::kMort));
    }
}

TEST_F(CopieBDDTest, DimensionSplitStopsOnTheWayOrDoesNothing) {
    CotationsL services;
    SetServicesCotationL(&services);
    // One sub-dimension: nothing to split.
    ASSERT_EQ(AjouterCotationL(a, 1, false), 1u);
    // A single part counts as success with nothing to do, so the result is 0 and the dimension is
    // neither replaced nor killed.
    EXPECT_EQ(ExploseCotationL(a, 1), 0);
    EXPECT_EQ(a->GetNbElem(), 1u);
    EXPECT_FALSE(E(a, 1)->Is(ElemFlag::kMort));
    // Not a linear dimension.
    ASSERT_EQ(AjouterSeg(a, {0, 0, 0}, {100, 0, 0}), 2u);
    EXPECT_EQ(ExploseCotationL(a, 2), -1);
    // A number beyond the last element is refused with the same -1 as an element of the wrong
    // type.
    EXPECT_EQ(ExploseCotationL(a, 99), -1);
    // A record refused on the way: what was made stays, the source is kept.
    ASSERT_EQ(AjouterCotationL(a, 3, false), 3u);
    // Two parts are built and the third is refused. With elements 1 to 3 already present, that
    // leaves five, and source 3 stays alive because it is killed only after a complete split.
    services.permis = 2;
    EXPECT_EQ(ExploseCotationL(a, 3), -1);
    EXPECT_EQ(a->GetNbElem(), 5u);
    EXPECT_FALSE(E(a, 3)->Is(ElemFlag::kMort));
    SetServicesCotationL(nullptr);
}

}  // namespace
