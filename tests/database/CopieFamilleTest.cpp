#include "database/CopieFamille.h"

#include <gtest/gtest.h>

#include <cstring>

#include "FakeSnap.h"
#include "database/ECalque.h"
#include "foundation/Table.h"

using namespace snaptest;

namespace {

class CopieFamilleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CloneTable::AtLaunch(), 0);
        a = NouvelleBase();
        b = NouvelleBase();
    }
    void TearDown() override {
        delete a;
        delete b;
        CloneTable::AtExit();
    }

    // Wall 1 with an opening (child 2); wall 3; a T junction 4 whose father
    // is wall 1 and mother wall 3.
    void Murs() {
        ASSERT_EQ(AjouterBoite<FakeBloc>(a, {0, 0, 0}, {500, 20, 250}), 1u);
        ASSERT_EQ(AjouterBoite<FakeOuv>(a, {100, 0, 0}, {200, 20, 200}), 2u);
        ASSERT_EQ(AjouterBoite<FakeBloc>(a, {500, 0, 0}, {520, 500, 250}), 3u);
        ASSERT_EQ(AjouterBoite<FakeRaccordT>(a, {500, 0, 0}, {520, 20, 250}), 4u);
        Lier(a, 2, 1);
        Lier(a, 4, 1, 3);
        E(a, 2)->FlagOFF(ElemFlag::kIndependant);
        E(a, 4)->FlagOFF(ElemFlag::kIndependant);
    }

    BaseDD* a = nullptr;
    BaseDD* b = nullptr;
};

TEST_F(CopieFamilleTest, WallCopiedWithinTheDocumentTakesItsChildrenAndKeepsTheJunctionOnTheOtherWall) {
    Murs();
    Selectionner(a, 1);
    ASSERT_EQ(ClnCopierSelection(a, a, 0), 0);
    ASSERT_EQ(a->GetNbElem(), 7u);  // wall, opening and junction copied
    ElemBase* mur = E(a, 5);
    ElemBase* ouv = E(a, 6);
    ElemBase* rac = E(a, 7);
    EXPECT_EQ(mur->GetType(), ElemType::kBloc);
    EXPECT_EQ(ouv->GetIDPere(), 5u);
    EXPECT_EQ(rac->GetIDPere(), 5u);
    EXPECT_EQ(rac->GetIDMere(), 3u);  // the uncopied second wall
    // The copies' chains: the wall's children in order, and the junction
    // appended after the junction the second wall already had.
    EXPECT_EQ(mur->GetIDFils(), 6u);
    EXPECT_EQ(ouv->GetIDFrereP(), 7u);
    EXPECT_EQ(E(a, 3)->GetIDFils(), 4u);
    EXPECT_EQ(E(a, 4)->GetIDFrereM(), 7u);
    EXPECT_EQ(E(a, 3)->GetLastEnfantID(), 7u);
    // The copy is the new selection; the source is deselected and redrawn.
    EXPECT_FALSE(E(a, 1)->Is(ElemFlag::kSelection));
    EXPECT_TRUE(E(a, 1)->Is(ElemFlag::kListeGL | ElemFlag::kListeGreenGL));
    EXPECT_TRUE(mur->Is(ElemFlag::kSelection));
    EXPECT_EQ(mur->GetNbUtilisation(), 0);
}

TEST_F(CopieFamilleTest, IntoAnotherDocumentTheJunctionWithoutItsMotherIsDroppedAndLayersComeByName) {
    Murs();
    LCalque* calques = a->GetListeCalque();
    ASSERT_NE(calques, nullptr);
    const uint32_t n = calques->AddECalque("Structure");
    ASSERT_NE(n, 0u);
    calques->Unlock();
    E(a, 1)->SetCalque(static_cast<uint16_t>(n));
    Selectionner(a, 1);
    const uint32_t avant = b->GetListeCalque()->GetNbElem();
    ASSERT_EQ(ClnCopierSelection(a, b, 0), 0);
    ASSERT_EQ(b->GetNbElem(), 2u);  // wall and opening
    EXPECT_EQ(E(b, 1)->GetIDFils(), 2u);
    EXPECT_EQ(E(b, 2)->GetIDPere(), 1u);
    EXPECT_TRUE(E(b, 1)->Is(ElemFlag::kSelection));
    EXPECT_TRUE(E(a, 1)->Is(ElemFlag::kSelection));  // the source keeps its state
    EXPECT_EQ(b->GetListeCalque()->GetNbElem(), avant + 1);
    char nom[64] = {};
    ECalque* c = b->GetListeCalque()->GetCalque(E(b, 1)->GetCalquePropre());
    ASSERT_NE(c, nullptr);
    c->GetName(nom);
    b->GetListeCalque()->Unlock();
    EXPECT_STREQ(nom, "Structure");
}

TEST_F(CopieFamilleTest, HistoryNamingAnElementLeftBehindBecomesAFreePoint) {
    ASSERT_EQ(AjouterSeg(a, {0, 0, 0}, {1000, 0, 0}), 1u);
    // Segment 2 starts at the end point of segment 1.
    FakeSeg* s = a->Nouveau<FakeSeg>(2, 0);
    ASSERT_NE(s, nullptr);
    s->IElemBase(a, nullptr);
    s->Pose({1000, 0, 0}, {1000, 500, 0});
    Historique* h = nullptr;
    ASSERT_EQ(s->GetNewHistorique(&h, 7, 2, 0), 0);
    PntC p1;
    const XPoint3 zero(0, 0, 0), fin(1000, 500, 0);
    p1.Init(ePointNumero, &zero, 1, 1, 0, 0, nullptr, 0, 0);
    h->SetPntC(p1, 1);
    PntC p2;
    p2.Init(&fin);
    h->SetPntC(p2, 2);
    ASSERT_EQ(a->AjouterElement(s, 0, 0), 0);
    ASSERT_EQ(a->GetNbElem(), 2u);
    a->Unlock();
    EXPECT_EQ(E(a, 1)->GetNbUtilisation(), 1);

    Selectionner(a, 2);
    ASSERT_EQ(ClnCopierSelection(a, b, 0), 0);
    ASSERT_EQ(b->GetNbElem(), 1u);
    ElemBase* c = E(b, 1);
    ASSERT_TRUE(c->HasHistorique());
    Historique* hc = nullptr;
    ASSERT_EQ(c->GetHistorique(&hc), 0);
    PntC* q = nullptr;
    ASSERT_EQ(hc->GetPntCPtr(&q, 1), 0);
    EXPECT_TRUE(q->ALaVole());
    EXPECT_EQ(q->GetPtStocke(), XPoint3(1000, 0, 0));  // where segment 1 ended
    EXPECT_EQ(q->GetId1(), 0u);
}

TEST_F(CopieFamilleTest, HistoryThatCannotBeResolvedIsDroppedAndTheCopyTrimmed) {
    ASSERT_EQ(AjouterSeg(a, {0, 0, 0}, {1000, 0, 0}), 1u);
    FakeSeg* s = a->Nouveau<FakeSeg>(1, 0);
    ASSERT_NE(s, nullptr);
    s->IElemBase(a, nullptr);
    s->Pose({0, 0, 0}, {0, 100, 0});
    Historique* h = nullptr;
    ASSERT_EQ(s->GetNewHistorique(&h, 7, 1, 0), 0);
    PntC p;
    const XPoint3 zero(0, 0, 0);
    p.Init(ePointNumero, &zero, 1, 99, 0, 0, nullptr, 0, 0);  // no point 99
    h->SetPntC(p, 1);
    ASSERT_EQ(a->AjouterElement(s, 0, 0), 0);
    ASSERT_EQ(a->GetNbElem(), 2u);
    a->Unlock();

    Selectionner(a, 2);
    ASSERT_EQ(ClnCopierSelection(a, b, 0), 0);
    ASSERT_EQ(b->GetNbElem(), 1u);
    ElemBase* c = E(b, 1);
    EXPECT_FALSE(c->HasHistorique());
    EXPECT_EQ(c->GetTaille(), Liste::Arrondi(sizeof(FakeSeg)));
    EXPECT_EQ(static_cast<FakeSeg*>(c)->b, XPoint3(0, 100, 0));
}

TEST_F(CopieFamilleTest, ParentWhoseCopyFailedIsNeverNamedInAnotherDatabase) {
    // Copy table as a copy leaves it when the father (source 1) was marked
    // but its copy could not be added.
    CloneTable::EmptyCloneTable();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(CloneTable::ClnAjouter(), 0);
    CloneTable::Entree(1)->marque = 1;
    CloneTable::Entree(2)->marque = 1;
    CloneTable::Entree(3)->marque = 1;
    CloneTable::Entree(3)->nouvelID = 1;  // the mother was copied as 1
    // The child's copy still names the source's parents.
    ASSERT_EQ(AjouterBoite<FakeOuv>(b, {0, 0, 0}, {1, 1, 1}), 1u);
    ASSERT_EQ(AjouterBoite<FakeOuv>(b, {0, 0, 0}, {1, 1, 1}), 2u);
    ElemBase* copie = E(b, 2);
    copie->SetIDPere(1);
    copie->SetIDMere(3);
    copie->SetIDFils(9);
    copie->SetIDFrereP(9);
    copie->SetIDFrereM(9);
    ClnMajParent(copie, 0);
    EXPECT_EQ(copie->GetIDPere(), 0u);  // not b's unrelated element 1
    EXPECT_EQ(copie->GetIDMere(), 1u);
    EXPECT_EQ(copie->GetIDFils(), 0u);
    EXPECT_EQ(copie->GetIDFrereP(), 0u);
    EXPECT_EQ(copie->GetIDFrereM(), 0u);
    // Within the same database the copy stays attached to the source parent;
    // without an entry the link is 0.
    copie->SetIDPere(1);
    copie->SetIDMere(7);
    ClnMajParent(copie, 1);
    EXPECT_EQ(copie->GetIDPere(), 1u);
    EXPECT_EQ(copie->GetIDMere(), 0u);
}

TEST_F(CopieFamilleTest, DamagedChildChainIsCopiedWithoutLooping) {
    ASSERT_EQ(AjouterBoite<FakeBloc>(a, {0, 0, 0}, {500, 20, 250}), 1u);
    ASSERT_EQ(AjouterBoite<FakeOuv>(a, {100, 0, 0}, {200, 20, 200}), 2u);
    Lier(a, 2, 1);
    E(a, 2)->SetIDFrereP(2);  // the opening names itself as next brother
    Selectionner(a, 1);
    ASSERT_EQ(ClnCopierSelection(a, b, 0), 0);
    ASSERT_EQ(b->GetNbElem(), 2u);
    EXPECT_EQ(E(b, 1)->GetIDFils(), 2u);
    EXPECT_EQ(E(b, 2)->GetIDFrereP(), 0u);
}

TEST_F(CopieFamilleTest, MarksFollowTheParentsRules) {
    Murs();
    CloneTable::EmptyCloneTable();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(CloneTable::ClnAjouter(), 0);
    ClnMarquerFamille(E(a, 1));
    EXPECT_TRUE(CloneTable::Marque(1));
    EXPECT_TRUE(CloneTable::Marque(2));
    EXPECT_TRUE(CloneTable::Marque(4));
    EXPECT_FALSE(CloneTable::Marque(3));
    InstallerCopieFamilles();
    // Same base: the junction's kind allows its mother to stay behind.
    ClnVerifier(E(a, 4), 1);
    EXPECT_TRUE(CloneTable::Marque(4));
    // Another base: the kind is not consulted.
    ClnVerifier(E(a, 4), 0);
    EXPECT_FALSE(CloneTable::Marque(4));
    // An opening whose wall is not copied is dropped in both cases.
    CloneTable::Entree(1)->marque = 0;
    ClnVerifier(E(a, 2), 1);
    EXPECT_FALSE(CloneTable::Marque(2));
    // Entries beyond the table are missing, never marked.
    EXPECT_EQ(CloneTable::Entree(5), nullptr);
    EXPECT_EQ(CloneTable::NouvelID(5), 0u);
}

}  // namespace
