// Block volumes: their geometry, holes and point tests, the masks they add
// to a run (with and without openings, the observer in the stone or in an
// opening) and their single masks and filters.
#include "perspective/VolBloc.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "MoteurPers.h"
#include "perspective/CoupSeg.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PrmPers.h"
#include "perspective/VolTrou.h"

namespace {

// A wall 100 long (x), 10 thick (y), 50 high (z). Faces: 1 at y = 0, 2 at
// x = 100, 3 at y = 10, 4 at x = 0.
const XPoint3 kBas[4] = {{0, 0, 0}, {100, 0, 0}, {100, 10, 0}, {0, 10, 0}};
const XPoint3 kHaut[4] = {{0, 0, 50}, {100, 0, 50}, {100, 10, 50}, {0, 10, 50}};
// A window x 40..60, z 10..40 through the wall, from face 1 to face 3.
const XPoint3 kDebuts[4] = {{40, 0, 10}, {60, 0, 10}, {60, 0, 40}, {40, 0, 40}};
const XPoint3 kFins[4] = {{40, 10, 10}, {60, 10, 10}, {60, 10, 40}, {40, 10, 40}};

class VolBlocTest : public MoteurPersTest {
protected:
    TamponPers fVolumes{16384};
    TamponPers fListe{65536};

    VolBloc* Mur(int32_t ouvertures = 0) {
        VolBloc* b = new (fVolumes.Debut()) VolBloc();
        b->SetTaille(16384);
        b->Init(kBas, kHaut);
        b->SetProprio(12);
        BipO bips[4];
        for (int32_t i = 0; i < 4; ++i)
            bips[i].Init(kDebuts[i], kFins[i]);
        for (int32_t i = 0; i < ouvertures; ++i)
            b->Ajoute(bips, 4);
        return b;
    }
    EqListe* Liste() {
        EqListe* l = new (fListe.Debut()) EqListe();
        l->Init(65536u, kCA);
        l->AjouteFixe(kPA);
        return l;
    }
    // Run parameters with a mask list and the observer.
    struct Run {
        PrmPers prm;
        TamponPers tampon{1};
        explicit Run(const XPoint3& oeil) {
            prm.MAJTaiMasque(65536);
            tampon = TamponPers(prm.GetTaillePlace());
            prm.SetPlace(tampon.Debut(), prm.GetTaillePlace());
            prm.SetObs(oeil);
        }
        EqListe& Masques() { return *prm.GetMasque(); }
    };
};

TEST_F(VolBlocTest, ThickeningMovesTheOuterExtremeOfAFace) {
    VolBloc* b = Mur();
    for (int32_t f = 0; f < 6; ++f) {
        XPlan plan;
        XPoint3 ref;
        b->GetFace(plan, f, ref);
        EXPECT_TRUE(plan.Contient(b->GetInterieur(f))) << f;
        EXPECT_TRUE(plan.Contient(b->GetExterieur(f))) << f;
    }
    const XPoint3 avant = b->GetInterieur(1);
    b->Epaissir(1, XPoint3(50, -5, 25));
    EXPECT_NEAR(b->GetExterieur(1).y, -5.1, 1e-9);
    EXPECT_EQ(b->GetInterieur(1), avant);

    // A warped side: the fourth corner 2 out of the plane of the first three.
    XPoint3 haut[4] = {kHaut[0], kHaut[1], kHaut[2], kHaut[3]};
    haut[1].y = -2;
    VolBloc gauche;
    gauche.Init(kBas, haut);
    EXPECT_NEAR(gauche.GetExterieur(1).y, -2.1, 1e-9);
}

TEST_F(VolBlocTest, PointsInsideOnAndOutside) {
    const VolBloc* b = Mur();
    EXPECT_EQ(b->IsIn(XPoint3(50, 0, 25)), kPA);
    EXPECT_EQ(b->IsIn(XPoint3(50, 5, 25)), kCA);
    EXPECT_EQ(b->IsIn(XPoint3(50, -1, 25)), kVI);
    EXPECT_EQ(b->IsIn(XPoint3(150, 5, 25)), kVI);
    EXPECT_EQ(b->Voir(Plan(XPoint3(50, 0, 0), XVecteur3(1, 0, 0))), kPA);
    EXPECT_EQ(b->Voir(Plan(XPoint3(0, 0, 60), XVecteur3(0, 0, 1))), kCA);
    VolBloc plat;
    plat.Init(kBas, kBas);
    EXPECT_EQ(plat.Voir(Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1))), kVI);
}

TEST_F(VolBlocTest, InTheStoneOrInAHole) {
    const VolBloc* plein = Mur();
    EXPECT_EQ(plein->IsInStone(XPoint3(20, 5, 25)), kCA);
    EXPECT_TRUE(Signale(418));
    gBilanPers.RAZGenerale();

    const VolBloc* b = Mur(1);
    ASSERT_EQ(b->GetNbElem(), 1);
    EXPECT_EQ(b->IsInStone(XPoint3(50, 5, 25)), kVI);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    EXPECT_EQ(b->IsInStone(XPoint3(20, 5, 25)), kCA);
    EXPECT_TRUE(Signale(420));
    EXPECT_EQ(b->IsInStone(XPoint3(50, -5, 25)), kVI);
}

TEST_F(VolBlocTest, AnEmptyBlockTakesNoHole) {
    XPoint3 bas[4] = {kBas[0], kBas[0], kBas[2], kBas[3]};
    VolBloc* b = new (fVolumes.Debut()) VolBloc();
    b->SetTaille(16384);
    b->Init(bas, kHaut);
    ASSERT_TRUE(b->EstVide());
    BipO bips[4];
    for (int32_t i = 0; i < 4; ++i)
        bips[i].Init(kDebuts[i], kFins[i]);
    XPlan tests[6];
    PrmCoupe coupe;
    const std::pair<int32_t, std::function<void()>> cas[] = {
        {371, [&] { b->Ajoute(kDebuts, kFins); }},
        {373, [&] { b->Ajoute(kDebuts, kFins, 4); }},
        {375, [&] { b->Ajoute(0, kDebuts, kFins, 4); }},
        {377, [&] { b->Ajoute(bips, 4); }},
        {379, [&] { b->Ajoute(0, bips, 4); }},
        {381, [&] { b->Ajoute(tests, bips, 4); }},
        {383, [&] { b->Ajoute(tests, bips, 4, coupe); }},
        {385, [&] { b->Ajoute(tests, 0, bips, 4); }},
    };
    for (const auto& [code, ajoute] : cas) {
        ajoute();
        EXPECT_TRUE(Signale(code)) << code;
    }
    EXPECT_EQ(b->GetNbElem(), 0);
}

TEST_F(VolBlocTest, AHoleNeedsRoomBehindTheBlock) {
    VolBloc b;
    b.SetTailleMini();
    b.Init(kBas, kHaut);
    b.Ajoute(kDebuts, kFins);
    EXPECT_TRUE(Signale(372));
    EXPECT_EQ(b.GetNbElem(), 0);
}

TEST_F(VolBlocTest, SectionFacesAndMaskSizes) {
    VolBloc* b = Mur();
    XPoint3 quatre[4];
    const XPlan loin = Plan(XPoint3(0, 0, 500), XVecteur3(0, 0, 1));
    EXPECT_FALSE(b->GetFace(quatre, 6, &loin, 1));
    EXPECT_TRUE(Signale(918));
    EXPECT_FALSE(b->GetFace(quatre, 7, &loin, 1));
    EXPECT_TRUE(Signale(916));

    b->Ajoute(kDebuts, kFins);
    b->Ajoute(kDebuts, kFins);
    ASSERT_EQ(b->GetNbElem(), 2);
    EXPECT_EQ(b->GetTaille(), VolBloc::EvalueTaille() + 2 * VolTrou::EvalueTaille());
}

// The room a block asks for its masks covers what it adds to a run, from
// every side, with and without openings: the see-through pyramids of a
// window's two faces (four cut lines and four edges each) included.
TEST_F(VolBlocTest, TheMaskEstimateCoversWhatTheMasksTake) {
    const XPoint3 yeux[] = {{50, -100, 25}, {150, -100, 80}, {50, 100, 25}, {-50, -100, 100}, {500, -30, 25}};
    for (int32_t ouvertures = 0; ouvertures <= 2; ++ouvertures)
        for (const XPoint3& oeil : yeux) {
            const VolBloc* b = Mur(ouvertures);
            Run run(oeil);
            const uint32_t avant = run.Masques().GetTaille();
            b->CalculMasque(run.prm);
            EXPECT_LE(run.Masques().GetTaille() - avant, b->GetTailleMasque())
                << ouvertures << " openings, eye " << oeil.x << " " << oeil.y << " " << oeil.z;
        }
    // An opening flush with the end of the wall: three reveals, and the end
    // face lies in the opening's region too.
    const XPoint3 debuts[4] = {{0, 0, 10}, {20, 0, 10}, {20, 0, 40}, {0, 0, 40}};
    const XPoint3 fins[4] = {{0, 10, 10}, {20, 10, 10}, {20, 10, 40}, {0, 10, 40}};
    VolBloc* b = Mur();
    BipO bips[4];
    for (int32_t i = 0; i < 4; ++i)
        bips[i].Init(debuts[i], fins[i]);
    XPlan tests[6];
    b->FaceTestTableaux(tests);
    b->Ajoute(tests, bips, 4);
    ASSERT_EQ(b->GetNbElem(), 1);
    Run run(XPoint3(-100, -100, 25));
    const uint32_t avant = run.Masques().GetTaille();
    b->CalculMasque(run.prm);
    EXPECT_LE(run.Masques().GetTaille() - avant, b->GetTailleMasque());
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(VolBlocTest, ABoxSeenFromFrontAboveAndASide) {
    const VolBloc* b = Mur();
    Run run(XPoint3(150, -50, 100));
    XPlan plans[VolBloc::kNbPlanMax];
    ASSERT_EQ(b->MasqueBlocSeul(run.prm, plans), 9);
    // The three front faces first (planes of the axes), then the silhouette.
    for (int32_t i = 0; i < 9; ++i) {
        const XVecteur3 n = plans[i].GetNormal();
        const int32_t nuls = (n.x == 0) + (n.y == 0) + (n.z == 0);
        EXPECT_EQ(nuls == 2, i < 3) << i;
    }
    b->CalculMasque(run.prm);
    EqListe& l = run.Masques();
    ASSERT_EQ(l.GetNbElem(), 2);
    EXPECT_EQ(l.GetFirst()->GetNbElem(), 9);
    EXPECT_EQ(l.ExactVoirP(XPoint3(-50, 60, -50)), kCA);  // behind the wall
    EXPECT_EQ(l.ExactVoirP(XPoint3(-50, 60, 200)), kVI);  // seen above it
    EXPECT_EQ(l.ExactVoirP(XPoint3(120, -20, 60)), kVI);  // in front of it
}

TEST_F(VolBlocTest, AnIrregularBlockYieldsTwelvePlanes) {
    // The top is the bottom turned half a turn: seen from inside the slab
    // between top and bottom, all four sides face the observer.
    const XPoint3 bas[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    const XPoint3 haut[4] = {{100, 100, 100}, {0, 100, 100}, {0, 0, 100}, {100, 0, 100}};
    VolBloc* b = new (fVolumes.Debut()) VolBloc();
    b->SetTaille(16384);
    b->Init(bas, haut);
    Run run(XPoint3(50, 50, 75));
    XPlan plans[VolBloc::kNbPlanMax];
    EXPECT_EQ(b->MasqueBlocSeul(run.prm, plans), 12);
    b->CalculMasque(run.prm);
    ASSERT_EQ(run.Masques().GetNbElem(), 2);
    EXPECT_EQ(run.Masques().GetFirst()->GetNbElem(), 12);
    EXPECT_GE(b->GetTailleMasque(), run.Masques().GetFirst()->GetTaille());
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(VolBlocTest, AWallWithoutOpeningsGetsOneFaceMask) {
    const VolBloc* b = Mur();
    Run run(XPoint3(50, -100, 25));
    b->CalculMasque(run.prm);
    EqListe& l = run.Masques();
    ASSERT_EQ(l.GetNbElem(), 2);
    EXPECT_NE(dynamic_cast<const Faclip*>(l.GetFirst()), nullptr);
    EXPECT_EQ(l.GetFirst()->GetVue(), kVI);  // face type: hides the inside
    EXPECT_EQ(l.ExactVoirP(XPoint3(50, 100, 25)), kCA);
}

TEST_F(VolBlocTest, AWallWithOneOpeningGetsTwoNestedLists) {
    const VolBloc* b = Mur(1);
    Run run(XPoint3(50, -100, 25));
    b->CalculMasque(run.prm);
    EqListe& l = run.Masques();
    ASSERT_EQ(l.GetNbElem(), 2);
    const auto* a = dynamic_cast<const EqListe*>(l.GetFirst());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetProprio(), 12);
    ASSERT_EQ(a->GetNbElem(), 2);
    const auto* bl = dynamic_cast<const EqListe*>(a->GetFirst());
    ASSERT_NE(bl, nullptr);
    EXPECT_EQ(bl->GetNbElem(), 3);  // a '__PA' global, the shadow and the see-through group
    // Behind the wall, from the middle of the window sideways: seen through
    // the window up to the ray past the back of the jamb, 10 * 200 / 110 from the middle.
    const XPoint3 seg[2] = {XPoint3(50, 100, 25), XPoint3(20, 100, 25)};
    CoupSegE coup;
    l.Couper(seg, coup);
    ASSERT_EQ(coup.VisibleGlobal(), kPA);
    ASSERT_EQ(coup.GetNbSousSegment(), 1);
    EXPECT_EQ(coup.GetDebutSousSegment(0), 0);
    EXPECT_NEAR(coup.GetFinSousSegment(0) / double(kUniteReduite), 10 * 200.0 / 110 / 30, 0.1 / 30 + 1e-3);  // within the plane tolerance
    const XPoint3 linteau[2] = {XPoint3(50, 100, 60), XPoint3(20, 100, 60)};
    l.Couper(linteau, coup);
    EXPECT_EQ(coup.VisibleGlobal(), kCA);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(VolBlocTest, PointQueriesSeeThroughTheWindowAsCutsDo) {
    const VolBloc* b = Mur(1);
    Run run(XPoint3(50, -100, 25));
    b->CalculMasque(run.prm);
    const EqListe& l = run.Masques();
    const std::pair<XPoint3, int32_t> cas[] = {
        {XPoint3(50, 100, 25), kVI},   // behind the wall, through the window
        {XPoint3(55, 50, 30), kVI},    // the same, nearer
        {XPoint3(20, 100, 25), kCA},   // behind the wall, beside the window
        {XPoint3(50, 100, 60), kCA},   // behind the lintel
        {XPoint3(50, 100, 200), kVI},  // above the wall
    };
    for (const auto& [p, vue] : cas) {
        EXPECT_EQ(l.ExactVoirP(p), vue) << p.x << " " << p.y << " " << p.z;
        const XPoint3 seg[2] = {p, p + XVecteur3(0.5, 0, 0)};
        CoupSegE coup;
        l.Couper(seg, coup);
        EXPECT_EQ(coup.VisibleGlobal(), vue) << p.x << " " << p.y << " " << p.z;
    }
    const XPoint3 derriere[2] = {XPoint3(48, 100, 25), XPoint3(52, 100, 25)};
    EXPECT_EQ(l.ExactVoirB(derriere), kVI);
}

// The face-based mask: the faces turned to the eye less the window, and the
// window's reveals the eye sees. From the side, a point seen through the
// window's front but behind its far jamb is hidden by that reveal alone.
TEST_F(VolBlocTest, TheFaceBasedMaskHidesBehindTheFacesAndTheSeenReveals) {
    const VolBloc* b = Mur(1);
    struct Cas {
        XPoint3 oeil;
        XPoint3 p;
        int32_t vue;
    };
    const Cas cas[] = {
        {{50, -100, 25}, {50, 100, 25}, kVI},    // through the window
        {{50, -100, 25}, {20, 100, 25}, kCA},    // beside it
        {{50, -100, 25}, {50, 100, 60}, kCA},    // behind the lintel
        {{50, -100, 25}, {50, 100, 200}, kVI},   // above the wall
        {{0, -100, 25}, {100, 100, 25}, kVI},    // obliquely through it
        {{0, -100, 25}, {116, 100, 25}, kCA},    // behind the far jamb
        {{0, -100, 25}, {-50, -50, 25}, kVI},    // in front of the wall
    };
    for (const Cas& c : cas) {
        Run run(c.oeil);
        b->CalculMasque2(run.prm);
        EqListe& l = run.Masques();
        ASSERT_EQ(l.GetNbElem(), 2);
        EXPECT_EQ(l.GetFirst()->GetProprio(), 12u);
        EXPECT_EQ(l.ExactVoirP(c.p), c.vue) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
    EXPECT_FALSE(Signale(582) || Signale(583) || Signale(584));

    PrmPers sansListe;
    sansListe.SetObs(XPoint3(50, -100, 25));
    b->CalculMasque2(sansListe);
    EXPECT_TRUE(Signale(583));
}

TEST_F(VolBlocTest, AnObserverInTheStoneOrInTheWindow) {
    const VolBloc* b = Mur(1);
    Run pierre(XPoint3(20, 5, 25));
    b->CalculMasque(pierre.prm);
    EXPECT_EQ(pierre.Masques().GetNbElem(), 1);
    EXPECT_TRUE(Signale(420));
    EXPECT_TRUE(Signale(398));
    EXPECT_TRUE(pierre.prm.IsObsInStone());
    gBilanPers.RAZGenerale();

    Run fenetre(XPoint3(50, 5, 25));
    b->CalculMasque(fenetre.prm);
    EqListe& l = fenetre.Masques();
    ASSERT_EQ(l.GetNbElem(), 2);
    EXPECT_EQ(l.GetFirst()->GetNbElem(), 5);  // a global and the four reveals
    EXPECT_EQ(l.ExactVoirP(XPoint3(50, 100, 25)), kVI);
    EXPECT_EQ(l.ExactVoirP(XPoint3(-200, 100, 25)), kCA);  // behind a jamb
    EXPECT_FALSE(fenetre.prm.IsObsInStone());
}

TEST_F(VolBlocTest, APureSectionKeepsOnlyTheRegionOfTheOpening) {
    const VolBloc* b = Mur(1);
    Run run(XPoint3(0, 0, 0));
    run.prm.SetObs();
    XPlan plans[VolBloc::kNbPlanMax];
    EXPECT_EQ(b->MasqueBlocSeul(run.prm, plans), 6);
    b->CalculMasque(run.prm);
    const auto* a = dynamic_cast<const EqListe*>(run.Masques().GetFirst());
    ASSERT_NE(a, nullptr);
    const auto* bl = dynamic_cast<const EqListe*>(a->GetFirst());
    ASSERT_NE(bl, nullptr);
    ASSERT_EQ(bl->GetNbElem(), 3);
    const auto* g = dynamic_cast<const EqListe*>(bl->GetNext(bl->GetFirst()));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetNbElem(), 2);  // no front pyramids: the back group only
    const auto* k = dynamic_cast<const EqListe*>(g->GetFirst());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetNbElem(), 2);  // its global and the opening's region
    EXPECT_EQ(k->GetFirst()->GetNbElem(), 4);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(VolBlocTest, ASlabOfAMultiPlaneSection) {
    const VolBloc* b = Mur(1);
    Run run(XPoint3(50, -100, 25));
    run.prm.GetCoupe().SetPlan(Plan(XPoint3(0, 0, 30), XVecteur3(0, 0, 1000)));
    run.prm.GetCoupe().SetCoupeMulti();
    b->CalculMasqueInterCoupe(run.prm, 0);
    ASSERT_EQ(run.Masques().GetNbElem(), 2);
    const auto* a = dynamic_cast<const EqListe*>(run.Masques().GetFirst());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetNbElem(), 2);
    EXPECT_FALSE(Signale(414));
}

TEST_F(VolBlocTest, AirBags) {
    const VolBloc* b = Mur();
    struct Cas {
        const char* nom;
        void (VolBloc::*masque)(EqListe&) const;
        double dehors;
        int32_t attendu;
    };
    const Cas cas[] = {
        {"air bag 0.05", &VolBloc::CalculAirBag, 0.05, kCA},
        {"air bag 0.15", &VolBloc::CalculAirBag, 0.15, kVI},
        {"big air bag 0.15", &VolBloc::CalculBigAirBag, 0.15, kCA},
        {"anti air bag 0.05", &VolBloc::CalculAntiAirBag, 0.05, kVI},
        {"anti air bag inside", &VolBloc::CalculAntiAirBag, -1.0, kCA},
        {"faces", &VolBloc::CalculCacheFaces, 0.0, kCA},
        {"self", &VolBloc::CalculAutoCache, 0.0, kCA},
        {"wide outside", &VolBloc::CalculAntiEqSLarge, 0.05, kVI},
        {"wide outside far", &VolBloc::CalculAntiEqSLarge, 1.0, kCA},
    };
    for (const Cas& c : cas) {
        EqListe* l = Liste();
        (b->*c.masque)(*l);
        ASSERT_EQ(l->GetNbElem(), 2) << c.nom;
        EXPECT_EQ(l->ExactVoirP(XPoint3(50, -c.dehors, 25)), c.attendu) << c.nom;
    }
}

TEST_F(VolBlocTest, VolumeInterfaceMasks) {
    PVec3 obs;
    obs.Init(XPoint3(50, -100, 25));
    EqListe* l = Liste();
    Mur()->CalculEqV(*l, obs);
    ASSERT_EQ(l->GetNbElem(), 2);
    EXPECT_NE(dynamic_cast<const Faclip*>(l->GetFirst()), nullptr);

    l = Liste();
    Mur(1)->CalculEqV(*l, obs);
    ASSERT_EQ(l->GetNbElem(), 2);
    EXPECT_EQ(l->GetFirst()->GetNbElem(), 3);  // global, shadow, opening
    EXPECT_EQ(l->ExactVoirP(XPoint3(20, 100, 25)), kCA);

    // Without observer: the inside of the block alone, and all but it.
    const PVec3 nul;
    l = Liste();
    Mur()->CalculVEq(*l, nul);
    EXPECT_EQ(l->GetFirst()->GetNbElem(), 6);
    EXPECT_EQ(l->ExactVoirP(XPoint3(50, 5, 25)), kCA);
    EXPECT_EQ(l->ExactVoirP(XPoint3(50, 50, 25)), kVI);
    l = Liste();
    Mur()->CalculAntiEqS(*l, nul);
    EXPECT_EQ(l->GetFirst()->GetNbElem(), 6);
    EXPECT_EQ(l->ExactVoirP(XPoint3(50, 50, 25)), kCA);
    EXPECT_EQ(l->ExactVoirP(XPoint3(50, 5, 25)), kVI);
}

TEST_F(VolBlocTest, FiltersOfSwitchedOffFaces) {
    VolBloc* b = Mur();
    EqListe* l = Liste();
    b->MasqueFiltreRaccord(l);
    b->AntiMasqueFiltreRaccord(l);
    b->CalculEqTS(*l, 6);
    EXPECT_EQ(l->GetNbElem(), 1);
    b->CalculFiltreFaceCachee(*l);
    EXPECT_EQ(l->GetNbElem(), 2);  // the fixed mask; a clip without planes is dropped

    b->UnSetFace(1);
    l = Liste();
    b->MasqueFiltreRaccord(l);
    ASSERT_EQ(l->GetNbElem(), 2);
    EXPECT_EQ(l->ExactVoirP(XPoint3(50, 5, 25)), kVI);
    EXPECT_EQ(l->ExactVoirP(XPoint3(50, 0.05, 25)), kCA);  // beyond the switched-off face
    l = Liste();
    b->CalculEqTS(*l, 1);  // faces 0, 5, 1, 3: the wall endless along x
    EXPECT_EQ(l->ExactVoirP(XPoint3(500, 5, 25)), kCA);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

}  // namespace
