// Hole volumes: their outline and capacity, reveal classification against
// the block, the point test, and the see-through groups they build.
#include "perspective/VolTrou.h"

#include <gtest/gtest.h>

#include <new>

#include "MoteurPers.h"
#include "perspective/EqListe.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"

namespace {

// The wall of the block tests: 100 long (x), 10 thick (y), 50 high (z).
const XPoint3 kBas[4] = {{0, 0, 0}, {100, 0, 0}, {100, 10, 0}, {0, 10, 0}};
const XPoint3 kHaut[4] = {{0, 0, 50}, {100, 0, 50}, {100, 10, 50}, {0, 10, 50}};

class VolTrouTest : public MoteurPersTest {
protected:
    VolBloc fMur;
    TamponPers fListe{32768};

    void SetUp() override {
        MoteurPersTest::SetUp();
        fMur.Init(kBas, kHaut);
    }
    // A window x a..b, z 10..40, right through the wall.
    static void Fenetre(VolTrou& t, double a, double b) {
        const XPoint3 debuts[4] = {{a, 0, 10}, {b, 0, 10}, {b, 0, 40}, {a, 0, 40}};
        const XPoint3 fins[4] = {{a, 10, 10}, {b, 10, 10}, {b, 10, 40}, {a, 10, 40}};
        t.SetTailleMini();
        t.Init(debuts, fins, 4);
    }
    EqListe* Liste() {
        EqListe* l = new (fListe.Debut()) EqListe();
        l->Init(32768u, kCA);
        l->AjouteFixe(kPA);
        return l;
    }
};

TEST_F(VolTrouTest, CapacityOfARecord) {
    const uint32_t base = VolTrou::EvalueTaille();
    EXPECT_EQ(VolTrou::GetNbMax(base), 4);
    EXPECT_EQ(VolTrou::GetNbMax(base + sizeof(BipO) - 1), 4);
    EXPECT_EQ(VolTrou::GetNbMax(base + sizeof(BipO)), 5);
    EXPECT_EQ(VolTrou::GetNbMax(0), 4);
    EXPECT_EQ(VolTrou::EvalueTaille(6), base + 2 * sizeof(BipO));

    // A hole on the stack keeps the first four pairs of a longer outline.
    XPoint3 points[6];
    for (int32_t i = 0; i < 6; ++i)
        points[i] = XPoint3(i, 0, 0);
    VolTrou t;
    t.SetTailleMini();
    t.Init(points, points, 6);
    EXPECT_EQ(t.GetNbBip(), 4);
}

TEST_F(VolTrouTest, RevealsAreTheSideFacesInsideTheBlock) {
    VolTrou t;
    Fenetre(t, 40, 60);
    t.SetTableaux(fMur);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_TRUE(t.EstTableau(k)) << k;
    EXPECT_FALSE(t.EstVide());
    EXPECT_EQ(t.IsIn(XPoint3(50, 5, 25)), kCA);
    EXPECT_EQ(t.IsIn(XPoint3(50, 500, 25)), kCA);  // the prism has no depth bound
    EXPECT_EQ(t.IsIn(XPoint3(20, 5, 25)), kVI);
    EXPECT_EQ(t.IsIn(XPoint3(40, 5, 25)), kPA);

    // Flush with the end of the wall: the jamb on the wall's end face is no
    // reveal.
    VolTrou bout;
    Fenetre(bout, 80, 100);
    bout.SetTableaux(fMur);
    EXPECT_TRUE(bout.EstTableau(0));
    EXPECT_FALSE(bout.EstTableau(1));
    EXPECT_TRUE(bout.EstTableau(3));

    // No reveal at all: empty, and every point is in it.
    VolTrou aucun;
    Fenetre(aucun, 40, 60);
    for (int32_t k = 0; k < 4; ++k)
        aucun.UnSetTableau(k);
    EXPECT_TRUE(aucun.EstVide());
    EXPECT_EQ(aucun.IsIn(XPoint3(500, 500, 500)), kCA);
}

TEST_F(VolTrouTest, PlaneCountsOfTheOutline) {
    VolTrou t;
    Fenetre(t, 40, 60);
    XPlan plans[VolTrou::kNbPlanMax];
    EXPECT_EQ(t.GetEqTrouBase(plans, kVI), 6);
    EXPECT_EQ(t.GetEqTrouBase2(plans, kVI), 4);
    t.Entoure(2);
    EXPECT_EQ(t.GetEqTrouBase(plans, kVI), 5);
    EqListe* l = Liste();
    t.CalculEqT(*l);
    ASSERT_EQ(l->GetNbElem(), 2);
    EXPECT_EQ(l->GetFirst()->GetNbElem(), 5);

    // The clip of the whole prism keeps what lies inside the hole.
    VolTrou p;
    Fenetre(p, 40, 60);
    l = Liste();
    p.GetEqTrou(*l);
    EXPECT_EQ(l->ExactVoirP(XPoint3(50, 5, 25)), kVI);
    EXPECT_EQ(l->ExactVoirP(XPoint3(20, 5, 25)), kCA);
    EXPECT_EQ(l->ExactVoirP(XPoint3(50, 20, 25)), kCA);  // beyond the end cap

    // Two pairs: empty, and CalculEqT adds nothing.
    VolTrou deux;
    deux.SetTailleMini();
    const XPoint3 d[2] = {{0, 0, 0}, {1, 0, 0}};
    const XPoint3 f[2] = {{0, 1, 0}, {1, 1, 0}};
    deux.Init(d, f, 2);
    EXPECT_TRUE(deux.EstVide());
    l = Liste();
    deux.CalculEqT(*l);
    EXPECT_EQ(l->GetNbElem(), 1);
}

TEST_F(VolTrouTest, SideOfAPlane) {
    VolTrou t;
    Fenetre(t, 40, 60);
    EXPECT_EQ(t.Voir(Plan(XPoint3(50, 0, 0), XVecteur3(1, 0, 0))), kPA);
    EXPECT_EQ(t.Voir(Plan(XPoint3(0, 0, 0), XVecteur3(1, 0, 0))), kVI);
    VolTrou plat;
    plat.SetTailleMini();
    const XPoint3 d[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    plat.Init(d, d, 4);
    EXPECT_EQ(plat.Voir(Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1))), kVI);
}

TEST_F(VolTrouTest, SeeThroughGroups) {
    VolTrou t;
    Fenetre(t, 40, 60);
    t.SetTableaux(fMur);
    // The observer inside the block's planes: no face turned to it.
    PVec3 dedans;
    dedans.Init(XPoint3(20, 5, 25));
    EqListe* l = Liste();
    t.CalculEq(*l, dedans, fMur);
    EXPECT_EQ(l->GetNbElem(), 1);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // In front of the wall: a group of the front pyramid and of the back
    // pyramids with the prism.
    PVec3 devant;
    devant.Init(XPoint3(50, -100, 25));
    l = Liste();
    t.CalculEq(*l, devant, fMur);
    ASSERT_EQ(l->GetNbElem(), 2);
    EXPECT_EQ(l->GetFirst()->GetNbElem(), 3);

    // Without observer the wide anti group holds only the prism.
    l = Liste();
    t.CalculAntiEqLarge(*l, PVec3(), fMur);
    ASSERT_EQ(l->GetNbElem(), 2);
    const auto* g = dynamic_cast<const EqListe*>(l->GetFirst());
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetNbElem(), 2);
    EXPECT_EQ(g->GetFirst()->GetNbElem(), 2);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(VolTrouTest, RevealMasksFromAnEyeInTheHole) {
    VolTrou t;
    Fenetre(t, 40, 60);
    t.SetTableaux(fMur);
    PrmPers prm;
    EqListe* l = Liste();
    t.CalculMasqueInOuv(prm, l, XPoint3(50, 5, 25));
    EXPECT_EQ(l->GetNbElem(), 5);

    // A section through the middle of the window keeps what lies below it:
    // nothing is left of the head's reveal.
    prm.SetCoupe(Plan(XPoint3(0, 0, 25), XVecteur3(0, 0, 1)));
    prm.MakeCacheCoupe();
    l = Liste();
    t.CalculMasqueInOuv(prm, l, XPoint3(50, 5, 25));
    EXPECT_EQ(l->GetNbElem(), 4);
}

}  // namespace
