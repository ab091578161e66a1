// Section settings: slabs between parallel planes, what is shown and what is
// opaque, the clip prism and the masks a section adds to a run.
#include "perspective/PrmCoupe.h"

#include <gtest/gtest.h>

#include "MoteurPers.h"
#include "perspective/EqListe.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"

namespace {

class PrmCoupeTest : public MoteurPersTest {
protected:
    // Planes at heights 0, 10 and 20 with upward normals.
    static PrmCoupe TroisPlans() {
        XPlan plans[3] = {Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000)),
                          Plan(XPoint3(0, 0, 10), XVecteur3(0, 0, 1000)),
                          Plan(XPoint3(0, 0, 20), XVecteur3(0, 0, 1000))};
        PrmCoupe c;
        c.SetPlan(plans, 3, 1);
        c.SetAttributPlan();
        c.SetAttributInter();
        c.SetCoupeMulti();
        return c;
    }
    static Envelope Boite(double z0, double z1) {
        Envelope e;
        e.Init(XPoint3(-1, -1, z0), XPoint3(1, 1, z1));
        return e;
    }
};

TEST_F(PrmCoupeTest, WithoutPlanesEverythingIsInTheOnlySlab) {
    PrmCoupe c;
    c.SetNbPlan(0);
    EXPECT_EQ(c.GetNbInterPlan(), 1);
    EXPECT_EQ(c.IsInInterPlan(XPoint3(5, 5, 5), 0), kCA);
    EXPECT_EQ(c.IsInInterPlan(Boite(-100, 100), 0), kCA);
    EXPECT_FALSE(c.IsCoupe());
}

TEST_F(PrmCoupeTest, SlabTestsOfPointsAndBoxes) {
    const PrmCoupe c = TroisPlans();
    struct Cas {
        double z;
        int32_t tranche[4];
    } cas[] = {
        {-5, {kCA, kVI, kVI, kVI}},
        {5, {kVI, kCA, kVI, kVI}},
        {15, {kVI, kVI, kCA, kVI}},
        {25, {kVI, kVI, kVI, kCA}},
    };
    for (const Cas& k : cas)
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(c.IsInInterPlan(XPoint3(3, 4, k.z), i), k.tranche[i]) << k.z << " slab " << i;
            EXPECT_EQ(c.IsInInterPlan(Boite(k.z - 1, k.z + 1), i), k.tranche[i]) << k.z << " slab " << i;
        }
    // A box across plane 1 is across slabs 1 and 2 only.
    const Envelope e = Boite(5, 15);
    EXPECT_EQ(c.IsInInterPlan(e, 0), kVI);
    EXPECT_EQ(c.IsInInterPlan(e, 1), kPA);
    EXPECT_EQ(c.IsInInterPlan(e, 2), kPA);
    EXPECT_EQ(c.IsInInterPlan(e, 3), kVI);
    // Point arrays.
    const XPoint3 deux[2] = {XPoint3(0, 0, 5), XPoint3(0, 0, 15)};
    EXPECT_EQ(c.IsOnPlan(1, deux, 2), kPA);
    EXPECT_EQ(c.IsOnPlan(0, deux, 2), kVI);
    EXPECT_EQ(c.IsOnPlan(2, deux, 2), kCA);
    EXPECT_EQ(c.IsInInterPlan(1, deux, 2), kPA);
    EXPECT_EQ(c.IsInInterPlan(3, deux, 2), kVI);
}

TEST_F(PrmCoupeTest, DomainCountsOfABoxAcrossAPlane) {
    PrmCoupe c = TroisPlans();
    const Envelope e = Boite(5, 15);
    EXPECT_EQ(c.GetNbDomaine3D(e), 2);
    EXPECT_EQ(c.GetNbDomaine(e), 3);
    ModifAttribut cache;
    cache.SetTextureFixe(-1);
    c.SetAttributPlan(cache, 1);
    EXPECT_EQ(c.GetNbDomaine3D(e), 2);
    EXPECT_EQ(c.GetNbDomaine(e), 2);
    EXPECT_EQ(c.GetNbDomaine3D(Boite(21, 22)), 1);

    // Simple mode: the principal plane (plane 1) alone.
    c.SetCoupeSimple();
    EXPECT_EQ(c.GetNbDomaine3D(e), 2);
    EXPECT_EQ(c.GetNbDomaine(e), 3);
    EXPECT_EQ(c.GetNbDomaine(Boite(12, 13)), 1);
    EXPECT_EQ(c.GetNbDomaine(Boite(2, 3)), 0);
    // No section: one domain; clipped away: none.
    c.UnSetCoupe();
    EXPECT_EQ(c.GetNbDomaine(e), 1);
    c.SetCoupeMulti();
    const XPlan clip = Plan(XPoint3(100, 0, 0), XVecteur3(1000, 0, 0));
    c.SetClip(&clip, 1);
    EXPECT_EQ(c.GetNbDomaine3D(e), 0);
    EXPECT_EQ(c.GetNbDomaine(e), 0);
}

TEST_F(PrmCoupeTest, WhatIsShownAndWhatIsOpaque) {
    // The standard settings: only the slab above the working plane moved
    // down by a, opaque, and the section face on that plane.
    PrmCoupe c;
    c.Init(Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000)));
    ASSERT_TRUE(c.IsCoupeMulti());
    ASSERT_EQ(c.GetNbPlan(), 3);
    EXPECT_EQ(c.GetPrincipal(), 1);
    XPlan p0, p2;
    c.GetPlan(p0, 0);
    c.GetPlan(p2, 2);
    EXPECT_DOUBLE_EQ(p0.GetOrigine().z, PrmCoupe::kDistanceB);
    EXPECT_DOUBLE_EQ(p2.GetOrigine().z, -PrmCoupe::kDistanceA);
    EXPECT_FALSE(c.IsUtilePlan(0));
    EXPECT_FALSE(c.IsUtilePlan(1));
    EXPECT_TRUE(c.IsUtilePlan(2));
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_FALSE(c.IsUtileInterPlan(k));
    EXPECT_TRUE(c.IsUtileInterPlan(3));
    EXPECT_TRUE(c.IsOpaque(3));
    EXPECT_FALSE(c.IsOpaque(2));
    EXPECT_EQ(c.GetNbPlanOpaque(3), 1);
    EXPECT_EQ(c.GetNbPlanOpaque(2), 0);
    // The planes run against their normal (b above, -a below), so slab 3
    // is everything above plane 2.
    XPlan bornes[2];
    ASSERT_EQ(c.GetPlanOpaque(bornes, 3), 1);
    EXPECT_EQ(bornes[0].Voir(XPoint3(0, 0, 1000)), kCA);

    // A point in slab 3 is shown and opaque; one below plane 2 is not
    // shown and hides nothing.
    const XPoint3 dessus(0, 0, 1000), dessous(0, 0, -30000);
    EXPECT_EQ(c.IsAffichable(dessus), kVI);
    EXPECT_EQ(c.IsAffichable(dessous), kCA);
    EXPECT_EQ(c.IsOpaque(dessus), kCA);
    EXPECT_EQ(c.IsOpaque(dessous), kVI);
    // A box across the shown plane is partly shown.
    Envelope travers;
    travers.Init(XPoint3(0, 0, -20000), XPoint3(1, 1, -10000));
    EXPECT_EQ(c.IsAffichable(travers), kPA);
    const XPoint3 deux[2] = {dessus, dessous};
    EXPECT_EQ(c.IsAffichable(deux, 2), kPA);
    EXPECT_EQ(c.IsAffichable(deux, 1), kVI);
    EXPECT_EQ(c.IsAffichable(deux, 0), kCA);

    // Clip prism: in mode 2 a clipped point is not shown and hides nothing;
    // without a section everything is shown and opaque.
    const XPlan clip = Plan(XPoint3(100, 0, 0), XVecteur3(-1000, 0, 0));
    c.SetClip(&clip, 1);
    const XPoint3 hors(500, 0, 1000);
    EXPECT_EQ(c.IsClip(hors), kCA);
    EXPECT_EQ(c.IsAffichable(hors), kCA);
    EXPECT_EQ(c.IsOpaque(hors), kVI);
    c.UnsetClip();
    EXPECT_EQ(c.IsClip(hors), kVI);
    EXPECT_EQ(c.IsAffichable(hors), kVI);
    c.SetClip();
    c.UnSetCoupe();
    EXPECT_EQ(c.IsAffichable(hors), kVI);
    EXPECT_EQ(c.IsOpaque(hors), kCA);
}

TEST_F(PrmCoupeTest, DrawingSectionViews) {
    const XPlan plan = Plan(XPoint3(0, 0, 0), XVecteur3(1000, 0, 0));
    PrmCoupe s;
    s.InitSection(plan);
    EXPECT_EQ(s.GetNbPlan(), 1);
    EXPECT_TRUE(s.IsUtilePlan(0));
    EXPECT_FALSE(s.IsUtileInterPlan(1));
    EXPECT_FALSE(s.IsOpaque(1));
    PrmCoupe c;
    c.InitCoupe(plan);
    EXPECT_TRUE(c.IsUtileInterPlan(1));
    EXPECT_TRUE(c.IsOpaque(1));
    EXPECT_FALSE(c.IsOpaque(0));
    EXPECT_TRUE(c.IsCoupeInt(0));
    EXPECT_EQ(c.IsOpaque(XPoint3(5, 0, 0)), kCA);
    EXPECT_EQ(c.IsOpaque(XPoint3(-5, 0, 0)), kVI);
}

TEST_F(PrmCoupeTest, IndexesOutOfRangeAreReported) {
    PrmCoupe c = TroisPlans();
    struct Cas {
        bool (PrmCoupe::*test)(int32_t) const;
        int32_t k;
        int32_t reference;  // 0: valid
    } cas[] = {{&PrmCoupe::IsUtilePlan, 3, 92},      {&PrmCoupe::IsUtilePlan, 2, 0},
               {&PrmCoupe::IsUtileInterPlan, 3, 0},  {&PrmCoupe::IsUtileInterPlan, 4, 93},
               {&PrmCoupe::IsOpaque, 4, 94},         {&PrmCoupe::IsUtileInterPlan, -1, 93}};
    for (const Cas& k : cas) {
        gBilanPers.RAZGenerale();
        const bool r = (c.*k.test)(k.k);
        if (k.reference != 0) {
            EXPECT_FALSE(r);
            EXPECT_TRUE(Signale(k.reference)) << k.reference;
        } else {
            EXPECT_EQ(gBilanPers.GetNbBug(), 0) << k.k;
        }
    }
    XPlan bornes[2];
    EXPECT_EQ(c.GetNbPlanOpaque(4), 0);
    EXPECT_TRUE(Signale(95));
    EXPECT_EQ(c.GetPlanOpaque(bornes, 4), 0);
    EXPECT_TRUE(Signale(96));
    EXPECT_EQ(c.GetContourIP(bornes, 4), 0);
    EXPECT_TRUE(Signale(788));
    // Bounding planes of the slabs: 1, 2 and 1.
    EXPECT_EQ(c.GetContourIP(bornes, 0), 1);
    EXPECT_EQ(c.GetContourIP(bornes, 1), 2);
    EXPECT_EQ(bornes[0].Voir(XPoint3(0, 0, 5)), kCA);
    EXPECT_EQ(bornes[1].Voir(XPoint3(0, 0, 5)), kCA);
    EXPECT_EQ(c.GetContourIP(bornes, 3), 1);
}

TEST_F(PrmCoupeTest, PlaneCountsAndPrincipalIndexStayInRange) {
    XPlan plans[4] = {Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000)), Plan(XPoint3(0, 0, 1), XVecteur3(0, 0, 1000)),
                      Plan(XPoint3(0, 0, 2), XVecteur3(0, 0, 1000)), Plan(XPoint3(0, 0, 3), XVecteur3(0, 0, 1000))};
    struct Cas {
        int32_t nombre, principal, n, attendu;
    } cas[] = {{0, 1, 0, 0}, {2, 3, 2, 1}, {6, 2, 4, 2}, {3, 3, 3, 2}, {-1, 0, 0, 0}};
    for (const Cas& k : cas) {
        PrmCoupe c;
        c.SetPlan(plans, k.nombre, k.principal);
        EXPECT_EQ(c.GetNbPlan(), k.n);
        EXPECT_EQ(c.GetPrincipal(), k.attendu);
    }
    PrmCoupe c;
    XPlan clips[6];
    c.SetClip(clips, 6);
    EXPECT_EQ(c.GetNbClip(), 4);
    c.SetClip(clips, -2);
    EXPECT_EQ(c.GetNbClip(), 0);
    EXPECT_FALSE(c.IsClip());

    // Opaque up to the principal plane.
    c.SetPlan(plans, 4, 1);
    c.SetAttributInter();
    c.SetCoupeMulti();
    c.SetOpaque();
    for (int32_t k = 0; k <= 4; ++k)
        EXPECT_EQ(c.IsOpaque(k), k <= 1) << k;

    PrmCoupe d;
    EXPECT_FALSE(d.IsCoupe());
    d.Init(plans[0]);
    EXPECT_TRUE(d.IsCoupeMulti());
    EXPECT_EQ(d.GetNbPlan(), 3);
    EXPECT_EQ(d.GetPrincipal(), 1);
}

TEST_F(PrmCoupeTest, ClipPrismFromAPolygon) {
    PrmCoupe c;
    c.Init(Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000)));
    const XPoint3 carre[4] = {XPoint3(0, 0, 0), XPoint3(100, 0, 0), XPoint3(100, 100, 0), XPoint3(0, 100, 0)};
    c.SetClip(carre, 4);
    ASSERT_TRUE(c.IsClip());
    EXPECT_EQ(c.GetNbClip(), 4);
    // The prism runs along the principal plane's normal. Each side plane
    // turns with the polygon: a clockwise square keeps its inside.
    const XPoint3 horaire[4] = {XPoint3(0, 0, 0), XPoint3(0, 100, 0), XPoint3(100, 100, 0), XPoint3(100, 0, 0)};
    c.SetClip(horaire, 4);
    EXPECT_EQ(c.IsClip(XPoint3(50, 50, 0)), kVI);
    EXPECT_EQ(c.IsClip(XPoint3(50, 50, 7000)), kVI);
    EXPECT_EQ(c.IsClip(XPoint3(500, 50, 0)), kCA);
    EXPECT_EQ(c.IsClip(XPoint3(100, 50, 0)), kPA);
}

TEST_F(PrmCoupeTest, CopyTakesThePlanesInUseTheirAttributesAndTheClip) {
    PrmCoupe c = TroisPlans();
    ModifAttribut m;
    m.SetCouleurFixe(0x102030);
    m.SetHachureFixe(7, nullptr);
    c.SetAttributInter(m, 3);
    c.SetOpaque(3);
    c.MakeCoupeExt(2);
    const XPlan clip = Plan(XPoint3(1, 2, 3), XVecteur3(0, 1000, 0));
    c.SetClip(&clip, 1);
    PrmCoupe d(c);
    EXPECT_EQ(d.GetNbPlan(), 3);
    EXPECT_EQ(d.GetPrincipal(), 1);
    EXPECT_TRUE(d.IsCoupeExt(2));
    EXPECT_TRUE(d.IsOpaque(3));
    ModifAttribut copie;
    d.GetAttributInter(copie, 3);
    EXPECT_EQ(copie.GetCouleurSeg(), 0x102030u);
    EXPECT_EQ(copie.GetHachure(0), 7u);
    EXPECT_TRUE(d.IsClip());
    EXPECT_DOUBLE_EQ(d.GetClip(0).GetOrigine().y, 2);
}

TEST_F(PrmCoupeTest, TheGlobalMaskHidesTheSlabsNotShown) {
    PrmPers prm;
    prm.MAJTaiMasque(8192);
    TamponPers t(prm.GetTaillePlace());
    ASSERT_TRUE(prm.SetPlace(t.Debut(), prm.GetTaillePlace()));
    // Slabs 1 and 3 of the three planes not shown.
    PrmCoupe c = TroisPlans();
    ModifAttribut cache;
    cache.SetTextureFixe(-1);
    c.SetAttributInter(cache, 1);
    c.SetAttributInter(cache, 3);
    c.CreeMasqueGlobal(prm);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    EqListe* l = prm.GetMasque();
    ASSERT_FALSE(l->EstVide());
    struct Cas {
        double z;
        int32_t global, horsTranche1;
    } cas[] = {{-5, kVI, kCA}, {5, kCA, kVI}, {15, kVI, kCA}, {25, kCA, kCA}};

    // Outside slab 1 is hidden; inside it stays visible.
    PrmPers q;
    q.MAJTaiMasque(8192);
    TamponPers u(q.GetTaillePlace());
    ASSERT_TRUE(q.SetPlace(u.Debut(), q.GetTaillePlace()));
    c.CreeMasqueInterPlan(q, 1);
    for (const Cas& k : cas) {
        EXPECT_EQ(l->ExactVoirP(XPoint3(0, 0, k.z)), k.global) << k.z;
        EXPECT_EQ(q.GetMasque()->ExactVoirP(XPoint3(0, 0, k.z)), k.horsTranche1) << k.z;
    }

    PrmCoupe sans;
    sans.SetNbPlan(0);
    sans.CreeMasqueInterPlan(q, 0);
    EXPECT_TRUE(Signale(97));
    sans.CreeAntiMasqueInterPlan(q, 0);
    EXPECT_TRUE(Signale(98));
}

// The standard settings number their planes against the normal (b above,
// -a below): slab 0, not shown, then covers most of slab 3, which is shown.
// The global mask hides what the display test does not show, no more.
TEST_F(PrmCoupeTest, TheStandardGlobalMaskHidesOnlyWhatIsNotShown) {
    PrmPers prm;
    prm.MAJTaiMasque(8192);
    TamponPers t(prm.GetTaillePlace());
    ASSERT_TRUE(prm.SetPlace(t.Debut(), prm.GetTaillePlace()));
    PrmCoupe c;
    c.Init(Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000)));
    c.CreeMasqueGlobal(prm);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    const EqListe* l = prm.GetMasque();
    ASSERT_FALSE(l->EstVide());
    const double a = PrmCoupe::kDistanceA, b = PrmCoupe::kDistanceB;
    struct Cas {
        double z;
        int32_t reponse;
    } cas[] = {{-a - 5000, kCA}, {-a + 5000, kVI}, {1000, kVI}, {b - 5000, kVI}, {b + 5000, kVI}};
    for (const Cas& k : cas) {
        const XPoint3 p(10, 20, k.z);
        EXPECT_EQ(c.IsAffichable(p), k.reponse) << k.z;
        EXPECT_EQ(l->ExactVoirP(p), k.reponse) << k.z;
    }

    // With a clip prism, what lies outside it is hidden as well.
    PrmPers q;
    q.MAJTaiMasque(8192);
    TamponPers u(q.GetTaillePlace());
    ASSERT_TRUE(q.SetPlace(u.Debut(), q.GetTaillePlace()));
    const XPlan clip = Plan(XPoint3(100, 0, 0), XVecteur3(-1000, 0, 0));
    c.SetClip(&clip, 1);
    c.CreeMasqueGlobal(q);
    EXPECT_EQ(q.GetMasque()->ExactVoirP(XPoint3(500, 0, 1000)), kCA);
    EXPECT_EQ(q.GetMasque()->ExactVoirP(XPoint3(0, 0, 1000)), kVI);
    EXPECT_EQ(q.GetMasque()->ExactVoirP(XPoint3(0, 0, -a - 5000)), kCA);
}

}  // namespace
