// A run over the database: the sizing pass, the placing pass element by
// element with its user stop, its estimate check and its grey-out, and the
// three results of the run.
#include <gtest/gtest.h>

#include "RunPersFixture.h"
#include "foundation/TMemo.h"
#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "perspective/ActionBDD.h"
#include "perspective/BilanPers.h"

namespace {

// Three ways of being ineligible meet here: a dead element, a child that belongs to another
// element, and one whose box is empty.
TEST_F(RunPersTest, WithNoEligibleElementNothingIsPlacedAndTheRunEndsDone) {
    Elem(0, ElemFlag::kMort);            // dead
    const uint32_t enfant = Elem(2000);  // a child
    E(enfant)->SetIDPere(1);
    ElemPersFaux* vide = base->Nouveau<ElemPersFaux>();  // empty box
    vide->IElemBase(base.get(), nullptr);
    ASSERT_EQ(base->AjouterElement(vide, 0, 0), 0);
    base->Unlock();

    EXPECT_EQ(base->GetTaillePers(prm), 0);
    EXPECT_EQ(prm.GetTailleObj(), PrmPers::kTailleObjMini);

    TMemo memoire;
    // Starting from -1 shows that CalculPers writes the count itself, even when it is zero.
    int32_t nb = -1;
    EXPECT_EQ(base->CalculPers(&prm, &memoire, &nb, 1), 0);
    EXPECT_EQ(nb, 0);
    ASSERT_TRUE(prm.IsObjet());
    EXPECT_TRUE(Segments().empty());
    EXPECT_EQ(E(enfant)->nbObj, 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(RunPersTest, WithNoPrimitiveKindNeitherPassDoesAnything) {
    const uint32_t id = Elem(0);
    prm.UnSetAll();
    EXPECT_EQ(base->GetTaillePers(prm), 0);
    TMemo memoire;
    int32_t nb = -1;
    EXPECT_EQ(base->CalculPers(&prm, &memoire, &nb, 1), 0);
    EXPECT_EQ(nb, 0);
    // One sum covers the three build counters: it is zero only if no volume, mask or primitive was
    // asked of the element.
    EXPECT_EQ(E(id)->nbVolume + E(id)->nbMasque + E(id)->nbObj, 0);
}

// The first element's mask finds the observer inside it, so the run greys
// its result out at the end of the placing pass, unless the user stopped it.
TEST_F(RunPersTest, AStopBetweenElementsEndsTheRunWithoutGreyOut) {
    for (const bool arret : {false, true}) {
        SCOPED_TRACE(arret);
        // Each pass calls SetUp and TearDown itself, so that the stopped run does not start from
        // what the complete run left behind.
        SetUp();
        const uint32_t premier = Elem(0);
        const uint32_t second = Elem(5000);
        E(premier)->pierre = true;
        E(premier)->arret = arret;
        TMemo memoire;
        int32_t nb = 0;
        EXPECT_EQ(base->CalculPers(&prm, &memoire, &nb, 0), arret ? 1 : 0);
        // The count is 2 in both passes: it tells how many elements take part, not how many were
        // placed before the stop.
        EXPECT_EQ(nb, 2);
        EXPECT_EQ(E(premier)->nbObj, 1);
        EXPECT_EQ(E(second)->nbObj, arret ? 0 : 1);
        const std::vector<int32_t> epais = Segments();
        ASSERT_EQ(epais.size(), arret ? 1u : 2u);
        // The thickness tells whether the grey-out ran: 2 is the segments' own, fGrisailleEpais
        // that of the grey pen.
        for (int32_t e : epais)
            EXPECT_EQ(e, arret ? 2 : ModifAttribut::fGrisailleEpais);
        TearDown();
    }
}

TEST_F(RunPersTest, AnElementThatOutgrowsItsEstimateIsReportedOnceAndTheRunGoesOn) {
    const uint32_t gourmand = Elem(0);
    const uint32_t sobre = Elem(5000);
    const uint32_t suivant = Elem(10000);
    // The element announces no room for its segments but builds 40 of them, so its result exceeds
    // the estimate made in the sizing pass.
    E(gourmand)->tailleSeg = 0;
    E(gourmand)->nbSeg = 40;
    TMemo memoire;
    int32_t nb = 0;
    EXPECT_EQ(base->CalculPers(&prm, &memoire, &nb, 0), 0);
    EXPECT_EQ(NbAnomalies(691), 1);
    EXPECT_EQ(E(sobre)->nbObj, 1);
    EXPECT_EQ(E(suivant)->nbObj, 1);
    // 40 segments from the element that overran and one from each of the other two: nothing it
    // built is thrown away.
    EXPECT_EQ(Segments().size(), 42u);
}

// Without volume or mask a transparent element hides nothing, yet its own primitives are still
// drawn. The opaque element in the same run shows that the parameters do ask for volumes and
// masks.
TEST_F(RunPersTest, ATransparentElementBuildsItsPrimitivesOnly) {
    const uint32_t transparent = Elem(0, ElemFlag::kTransparent);
    const uint32_t opaque = Elem(5000);
    TMemo memoire;
    int32_t nb = 0;
    EXPECT_EQ(base->CalculPers(&prm, &memoire, &nb, 1), 0);
    EXPECT_EQ(E(transparent)->nbVolume, 0);
    EXPECT_EQ(E(transparent)->nbMasque, 0);
    EXPECT_EQ(E(transparent)->nbObj, 1);
    EXPECT_EQ(E(opaque)->nbVolume, 1);
    EXPECT_EQ(E(opaque)->nbMasque, 1);
    EXPECT_EQ(E(opaque)->nbObj, 1);
}

TEST_F(RunPersTest, OnlySelectedElementsTakePartWhenTheRunIsLimitedToTheSelection) {
    const uint32_t choisi = Elem(0, 0x8003);
    const uint32_t autre = Elem(5000);
    E(autre)->SetFlag(ElemFlag::kSelection, false);
    prm.SetOnlySelect(1);
    TMemo memoire;
    int32_t nb = 0;
    EXPECT_EQ(base->CalculPers(&prm, &memoire, &nb, 0), 0);
    // An element outside the selection is left out of the count as well as of the drawing.
    EXPECT_EQ(nb, 1);
    EXPECT_EQ(E(choisi)->nbObj, 1);
    EXPECT_EQ(E(autre)->nbObj, 0);
}

TEST_F(RunPersTest, ARunTooLargeForMemoryEndsWithoutMemory) {
    const uint32_t id = Elem(0);
    // This is the largest int32_t, so the two group headers added to it carry the estimate past
    // the signed 32-bit range.
    E(id)->tailleSeg = 0x7FFFFFFF;
    TMemo memoire;
    int32_t nb = 0;
    // 2 is the third result of a run, after 0 for done and 1 for stopped by the user. The count is
    // already known at that point, but no element has been asked to build.
    EXPECT_EQ(base->CalculPers(&prm, &memoire, &nb, 1), 2);
    EXPECT_EQ(nb, 1);
    EXPECT_EQ(E(id)->nbObj, 0);
}

TEST_F(RunPersTest, AnElementsEstimateCountsItsGroupsAndEverySlabItTouches) {
    const uint32_t id = Elem(0);
    ActionBDD a;
    a.Init(&prm);
    a.SetPers();
    // Its segments and two result group headers.
    const uint32_t simple = a.GetTailleObjet(E(id));
    EXPECT_EQ(simple, 1000 + 2 * PersGroupe::EvalueTaille());

    // A section plane through the middle of the box, hiding by the section.
    XPlan plan;
    // The box runs from 0 to 1000 on each axis, so a plane through (500, 500, 500) is bound to cut
    // it.
    plan.Init(XPoint3(500, 500, 500), XVecteur3(0, 0, 1000));
    prm.SetCoupe(plan);
    prm.MakeCacheCoupe(1);
    ASSERT_FALSE(prm.IsCacheSansCoupe());
    Envelope boite;
    boite.InitMinMax(XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
    const int32_t k = prm.GetCoupe().GetNbDomaine(boite);
    // With a single slab the product below would equal the plain estimate and prove nothing about
    // the factor.
    ASSERT_GT(k, 1);
    // The action holds the address of prm, so the new section counts without another Init or
    // SetPers. Two slabs touched would give 2 * simple.
    EXPECT_EQ(a.GetTailleObjet(E(id)), k * simple);

    // No primitive kind: no object size.
    PrmPers vide;
    vide.UnSetAll();
    ActionBDD b;
    b.Init(&vide);
    b.SetPers();
    EXPECT_EQ(b.GetTailleObjet(E(id)), 0u);
}

}  // namespace
