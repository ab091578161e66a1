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
int16_t RejeuTest(BaseDD*, unsigned char) {
    ++gRejeux;
    return 0;
}

class CopieBDDTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CloneTable::AtLaunch(), 0);
        a = NouvelleBase();
        b = NouvelleBase();
        pp = NouvelleBase();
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
    const uint32_t n = calques->AddECalque("Facade");
    calques->Unlock();
    ASSERT_EQ(AjouterSeg(a, {0, 0, 0}, {100, 0, 0}), 1u);
    ASSERT_EQ(AjouterSeg(a, {0, 50, 0}, {100, 50, 0}), 2u);
    E(a, 1)->SetCalque(static_cast<uint16_t>(n));
    Selectionner(a, 1);
    ASSERT_EQ(Copier(a), 0);
    EXPECT_EQ(pp->GetNbElem(), 1u);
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
    const uint32_t op = a->GetNOFonc();
    ASSERT_EQ(Couper(a), 0);
    EXPECT_EQ(a->GetNOFonc(), op);
    EXPECT_EQ(a->GetNbElem(), 1u);  // compacted
    EXPECT_EQ(S(a, 1)->a, XPoint3(0, 0, 0));
    EXPECT_EQ(pp->GetNbElem(), 1u);
}

TEST_F(CopieBDDTest, NothingHappensWithAnEmptyClipboardOrWithoutRoom) {
    EXPECT_EQ(Coller(a, nullptr), -1);
    EXPECT_EQ(a->GetNbElem(), 0u);
    // More than the slack of the target's block.
    for (uint32_t i = 1; i <= 100; ++i) {
        ASSERT_EQ(AjouterSeg(a, {0, double(i), 0}, {100, double(i), 0}), i);
        Selectionner(a, i);
    }
    {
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
    PreferenceDoc* PreferencesDocument(TKivDoc* d) override { return d != nullptr ? &prefs : nullptr; }
    PreferenceDoc prefs;  // owns its snap switches
};

TEST_F(CopieBDDTest, TransformerReplaysHistoriesWhenTheDocumentAsksForIt) {
    Document doc;
    doc.prefs.fPrefSnap = new PrefSnap();
    ASSERT_NE(doc.prefs.fPrefSnap, nullptr);
    PrefSnap& snap = *doc.prefs.fPrefSnap;
    kiv::database::SetServicesBDD(&doc);
    a->SetProprietaire(reinterpret_cast<TKivDoc*>(&doc));
    ASSERT_EQ(AjouterSeg(a, {0, 0, 0}, {100, 0, 0}), 1u);
    Selectionner(a, 1);
    TMatrice4 m;
    m.InitTranslate(10, 0, 0);
    snap.fSwitch[PrefSnap::kAutoHist] = 1;
    ASSERT_EQ(Transformer(a, &m, 2), 0);
    EXPECT_EQ(gRejeux, 1);
    snap.fSwitch[PrefSnap::kAutoHist] = 0;
    ASSERT_EQ(Transformer(a, &m, 1), 0);
    EXPECT_EQ(gRejeux, 1);
    a->SetProprietaire(nullptr);
    kiv::database::SetServicesBDD(nullptr);
}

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
    E(a, 1)->SetDrawingFlag(5, 0);
    // Without the building elements nothing is replaced.
    EXPECT_EQ(ExploseAcc3D(a, 1), -1);
    SetServicesAccessoire(&acc);
    ASSERT_EQ(ExploseAcc3D(a, 1), 0);
    SetServicesAccessoire(nullptr);
    ASSERT_EQ(a->GetNbElem(), 13u);
    EXPECT_TRUE(E(a, 1)->Is(ElemFlag::kMort));
    int parRepetition[2][3] = {};
    for (uint32_t id = 2; id <= 13; ++id) {
        FakeSeg* s = S(a, id);
        EXPECT_EQ(s->GetCalquePropre(), n);
        EXPECT_FALSE(s->GetDrawingFlagPtr()->IsOn(5));
        EXPECT_FALSE(s->Is(ElemFlag::kSelection));
        ++parRepetition[int(s->a.x / 1000)][int(s->a.y / 1000)];
    }
    for (auto& ligne : parRepetition)
        for (int c : ligne) EXPECT_EQ(c, 2);
    // The library is left as it was.
    EXPECT_EQ(b->GetNbElem(), 2u);
    EXPECT_FALSE(E(b, 1)->Is(ElemFlag::kSelection));
    EXPECT_FALSE(b->UseMatrice());
    // Not an accessory: nothing.
    SetServicesAccessoire(&acc);
    EXPECT_EQ(ExploseAcc3D(a, 2), -1);
    SetServicesAccessoire(nullptr);
}

}  // namespace
