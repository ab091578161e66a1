#include "views/TDessin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/VueSnap.h"
#include "elements/Segment3.h"
#include "fakes/SurfaceEnregistreur.h"
#include "perspective/Attribut.h"
#include "perspective/DessinPers.h"
#include "perspective/EqListe.h"
#include "perspective/PersPnt.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"
#include "views/EnvironnementTrv.h"
#include "views/PConique.h"
#include "views/ProjAxo.h"

using Op = SurfaceEnregistreur::Op;

namespace {

// An owner view that counts the refreshes of its work-plane palette.
struct VueFake : ProprietaireDessin {
    PreferenceDoc* GetPreference() override { return nullptr; }
    void ResetPalGreen() override { ++palettes; }
    int palettes = 0;
};

// A context with the launch's converters, a 1000 x 800 drawing area and a
// recorder as its surface.
class TDessinTest : public ::testing::Test {
protected:
    void SetUp() override {
        kiv::views::InstallerDessin();
        dessin = std::make_unique<TDessin>();
        ASSERT_EQ(dessin->ITDessinDevice(&vue, 0, 0), 0);
        dessin->SetDrawArea(1000, 800);
        dessin->GetDrawPort(&surface, 0);
    }
    void TearDown() override {
        dessin.reset();
        kiv::views::RetirerDessin();
    }
    // Selects a slot at 1/100 about the origin, looking from the default
    // observer.
    void Vue(uint32_t slot) {
        Photo p = dessin->GetPhoto(slot);
        p.SetCible(XPoint3(0, 0, 0));
        p.SetEchelle(1, 100);
        p.SetOrigine(XPoint2(0, 0));
        dessin->SelectPhoto(static_cast<int16_t>(slot), p);
    }
    void Passe() {
        dessin->BeginDrawing(0);
        surface.Oublier();
    }
    int Lignes() const { return surface.Compte(Op::Ligne); }

    VueFake vue;
    SurfaceEnregistreur surface;
    std::unique_ptr<TDessin> dessin;
};

TEST_F(TDessinTest, ANewContextShowsThePlanAtOneToFiveThousand) {
    TDessin neuf;
    EXPECT_EQ(neuf.GetIndexPhoto(), 0);
    EXPECT_EQ(neuf.GetTypeClip(), 0);
    const Photo p = neuf.GetCurrentPhoto();
    EXPECT_EQ(p.GetNumerateur(), 1);
    EXPECT_EQ(p.GetDenominateur(), 5000);
    EXPECT_EQ(p.GetOrigine(), XPoint2(0, 0));
    ASSERT_NE(neuf.GetProj(), nullptr);
    EXPECT_EQ(neuf.GetTypeProj(), Projection::kProjZ);
    EXPECT_EQ(neuf.GetOldProj(), nullptr);
    EXPECT_FALSE(neuf.IsPers());
    EXPECT_EQ(neuf.GetPasse(), 0);
    EXPECT_TRUE(neuf.IsGreenChange());
    // Every slot aims at the same target at 1/5000; 5 and 6 look
    // horizontally along +X and +Y.
    for (uint32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Photo s = neuf.GetPhoto(i);
        EXPECT_EQ(s.GetCible(), XPoint3(0, 0, 100000));
        EXPECT_EQ(s.GetDenominateur(), 5000);
        const XPoint3 obs = i == 5   ? XPoint3(-1000, 0, 100000)
                            : i == 6 ? XPoint3(0, -1000, 100000)
                                     : XPoint3(1000000, -1000000, 1100000);
        EXPECT_EQ(s.GetObs(), obs);
    }
    // The screen visitor exists from the start; the OpenGL ones do not.
    EXPECT_NE(neuf.GetProcDessin(), nullptr);
}

TEST_F(TDessinTest, EachSlotChoosesItsProjectionClipTypeAndMask) {
    struct Cas {
        uint32_t slot;
        int32_t type;
        int16_t clip;
        EqListe* (TDessin::*liste)() const;
    };
    const Cas cas[] = {
        {0, Projection::kProjZ, 0, &TDessin::GetListeClipVol},
        {1, Projection::kProjectionAxo, 0, &TDessin::GetListeClipVol},
        {2, Projection::kProjectionConique, 0, &TDessin::GetListeClipVol},
        {3, Projection::kProjectionAxo, 2, &TDessin::GetListeCoupe},
        {4, Projection::kProjectionAxo, 3, &TDessin::GetListeSection},
        {5, Projection::kProjectionAxo, 0, &TDessin::GetListeClipVol},
        {6, Projection::kProjectionAxo, 0, &TDessin::GetListeClipVol},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.slot);
        Projection* avant = dessin->GetProj();
        Vue(c.slot);
        EXPECT_EQ(dessin->GetIndexPhoto(), static_cast<int32_t>(c.slot));
        EXPECT_EQ(dessin->GetProj()->GetType(), c.type);
        EXPECT_EQ(dessin->GetTypeClip(), c.clip);
        EXPECT_EQ(dessin->GetMasque(), ((*dessin).*c.liste)());
        // The replaced projection is kept as the previous one.
        EXPECT_EQ(dessin->GetOldProj(), avant);
        EXPECT_NE(dessin->GetOldProj(), dessin->GetProj());
        EXPECT_TRUE(dessin->IsNewClip());
    }
}

TEST_F(TDessinTest, CutAndSectionListsHideAroundTheWorkPlane) {
    Vue(1);
    dessin->SetPlanTravail(XPoint3(0, 0, 100), XVecteur3(0, 0, 1));
    dessin->MiseAJourClipVol();
    const EqListe* coupe = dessin->GetListeCoupe();
    const EqListe* section = dessin->GetListeSection();
    struct Cas {
        double z;
        int32_t coupe;
        int32_t section;
    };
    // One unit is the margin on either side.
    const Cas cas[] = {
        {200, kCA, kCA},  {101.5, kCA, kCA}, {100.5, kVI, kVI}, {100, kVI, kVI},
        {99.5, kVI, kVI}, {98.5, kVI, kCA},  {-500, kVI, kCA},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(coupe->ExactVoirP(XPoint3(10, 20, c.z)), c.coupe);
        EXPECT_EQ(section->ExactVoirP(XPoint3(10, 20, c.z)), c.section);
    }
    // The lists are rebuilt for the work plane of the moment.
    dessin->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    dessin->MiseAJourClipVol();
    EXPECT_EQ(coupe->ExactVoirP(XPoint3(10, 20, 50)), kCA);
}

TEST_F(TDessinTest, SetScaleRebuildsOnlyOnChangeAndPassesRefusalsThrough) {
    Vue(1);
    XPoint2 o(100, 50);
    ASSERT_EQ(dessin->SetScale(&o, 1, 200, 0), 0);
    EXPECT_EQ(dessin->GetCurrentPhoto().GetDenominateur(), 200);
    EXPECT_EQ(dessin->GetCurrentPhoto().GetOrigine(), o);
    dessin->SetNewClip(0);
    // Same origin and scale: nothing is rebuilt.
    EXPECT_EQ(dessin->SetScale(&o, 1, 200, 0), 0);
    EXPECT_FALSE(dessin->IsNewClip());
    // Unless the masks were dropped in between.
    dessin->MiseAJourClipVol();
    EXPECT_TRUE(dessin->IsNewClip());
    EXPECT_EQ(dessin->GetMasque(), dessin->GetListeClipVol());
    // A scale the 2D layer refuses keeps its code and leaves the slot.
    EXPECT_EQ(dessin->SetScale(&o, 0, 200, 0), 1);
    EXPECT_EQ(dessin->GetCurrentPhoto().GetDenominateur(), 200);

    // Through the view-state interface the answer is the same.
    ContexteVue& c = *dessin;
    EXPECT_EQ(c.SetScale(XPoint2(0, 0), 1, 50, 1), 0);
    XPoint2 lue;
    int32_t n = 0, d = 0;
    c.GetEchelle(lue, n, d);
    EXPECT_EQ(d, 50);
}

TEST_F(TDessinTest, AWindowReducedToAPointBuildsNoMask) {
    struct Cas {
        double largeur, hauteur;
        int16_t code;
        bool masque;
    };
    // A window of zero width but some height is not a point.
    const Cas cas[] = {{1000, 800, 0, true}, {0, 800, 0, true}, {0, 0, 1, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.largeur + c.hauteur);
        dessin->SetDrawArea(c.largeur, c.hauteur);
        dessin->MiseAJourClipVol();
        EXPECT_EQ(dessin->GetMasque() != nullptr, c.masque);
        XPoint2 o;
        int32_t n = 0, d = 0;
        dessin->GetEchelle(&o, &n, &d);
        EXPECT_EQ(dessin->SetScale(&o, n, d + 1, 0), c.code);
    }
}

TEST_F(TDessinTest, ASlotBeyondTheSeventhChangesNothing) {
    Vue(3);
    Projection* avant = dessin->GetProj();
    dessin->InitProjectionPhoto(7, Photo());
    dessin->SelectPhoto(int16_t{-1}, Photo());
    dessin->SelectPhoto(9u);
    EXPECT_EQ(dessin->GetIndexPhoto(), 3);
    EXPECT_EQ(dessin->GetProj(), avant);
    EXPECT_EQ(dessin->GetTypeClip(), 2);
    // Nor does setting the index alone: the next scale still lands in slot 3
    // (a scale stored into an eighth slot would write over the context).
    dessin->SetIndexPhoto(7);
    dessin->SetIndexPhoto(9);
    EXPECT_EQ(dessin->GetIndexPhoto(), 3);
    const XPoint2 o(10, 20);
    ASSERT_EQ(dessin->SetScale(&o, 1, 250, 0), 0);
    EXPECT_EQ(dessin->GetPhoto(3).GetDenominateur(), 250);
    dessin->SetIndexPhoto(6);
    EXPECT_EQ(dessin->GetIndexPhoto(), 6);
}

TEST_F(TDessinTest, ResetPhotoAimsTheCurrentSlotButNotThePlan) {
    Vue(0);
    const Photo plan = dessin->GetCurrentPhoto();
    dessin->ResetPhoto(XPoint3(1, 2, 3), XPoint3(4, 5, 6));
    EXPECT_EQ(dessin->GetCurrentPhoto(), plan);

    Vue(1);
    dessin->ResetPhoto(XPoint3(0, 0, 0), XPoint3(0, -1000, 0));
    const Photo p = dessin->GetCurrentPhoto();
    EXPECT_EQ(p.GetCible(), XPoint3(0, 0, 0));
    EXPECT_EQ(p.GetObs(), XPoint3(0, -1000, 0));
    EXPECT_EQ(p.GetDenominateur(), 100);
    // Looking along +Y now: x stays x, z becomes the view's y.
    EXPECT_EQ(dessin->Projette(XPoint3(10, 500, 20)), XPoint2(10, 20));
}

TEST_F(TDessinTest, WorkPlanesAreKeptAcrossViewsAndExchanged) {
    Vue(1);
    dessin->SetPlanTravail(XPoint3(0, 0, 300), XVecteur3(0, 0, 1));
    dessin->ChangeOldGreen();
    EXPECT_EQ(vue.palettes, 1);
    EXPECT_EQ(dessin->GetOldGreen().GetOrigine(), XPoint3(0, 0, 300));
    // A change of view keeps the work plane.
    Vue(2);
    XPoint3 o;
    XVecteur3 n;
    dessin->GetPlanTravail(o, n);
    EXPECT_EQ(o, XPoint3(0, 0, 300));
    dessin->SetPlanTravail(XPoint3(5, 0, 0), XVecteur3(1, 0, 0));
    dessin->PermuteGreen();
    dessin->GetPlanTravail(o, n);
    EXPECT_EQ(o, XPoint3(0, 0, 300));
    EXPECT_EQ(dessin->GetOldGreen().GetOrigine(), XPoint3(5, 0, 0));
}

// The run parameters of the view are made once and take their section from
// the clip type, on the work plane turned over.
TEST_F(TDessinTest, RunParametersFollowTheClipTypeOnTheReversedWorkPlane) {
    EXPECT_EQ(dessin->GetPrmPers(), nullptr);
    struct Cas {
        uint32_t slot;
        bool coupe;
        bool textureFixe;
    };
    // A cut keeps the texture of what lies under the plane; a section does not.
    const Cas cas[] = {{3, true, false}, {4, true, true}, {1, false, true}};
    PrmPers* premier = nullptr;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.slot);
        Vue(c.slot);
        dessin->SetPlanTravail(XPoint3(0, 0, 100), XVecteur3(0, 0, 1));
        dessin->InitPrmPers();
        PrmPers* prm = dessin->GetPrmPers();
        ASSERT_NE(prm, nullptr);
        if (premier == nullptr)
            premier = prm;
        EXPECT_EQ(prm, premier);
        const PrmCoupe& coupe = prm->GetCoupe();
        EXPECT_EQ(coupe.IsCoupe(), c.coupe);
        if (!c.coupe)
            continue;
        XPlan plan;
        coupe.GetPlan(plan, 0);
        // Facing down, through the work plane.
        EXPECT_EQ(plan.GetNormal().x, 0);
        EXPECT_EQ(plan.GetNormal().y, 0);
        EXPECT_LT(plan.GetNormal().z, 0);
        EXPECT_EQ(plan * XPoint3(7, 8, 100), 0);
        ModifAttribut dessous;
        coupe.GetAttributInter(dessous, 1);
        EXPECT_EQ(dessous.IsTextureFixe(), c.textureFixe);
    }
}

TEST_F(TDessinTest, AutoScaleFitsTheProjectedBoxWithAMargin) {
    auto base = std::make_unique<BaseDD>();
    ASSERT_EQ(base->IBaseDD(nullptr, 0, 1), 0);
    Segment3* s = base->Nouveau<Segment3>();
    ASSERT_NE(s, nullptr);
    s->IElemBase(base.get(), nullptr);
    s->ISegment3(XPoint3(0, 0, 0), XPoint3(100000, 40000, 0), base.get(), nullptr);
    ASSERT_GE(base->AjouterElement(s, 0, 0), 0);
    base->Unlock();
    Vue(0);
    dessin->SetAutoScale(base.get());
    // 100000 x 40000 grown by 5 % on every side: 110000 x 44000 about
    // (50000, 20000); the width decides, at 1/110 on 1000 device units.
    const Rect2& v = dessin->GetVisible();
    EXPECT_NEAR(v.xMin, -5000, 1e-6);
    EXPECT_NEAR(v.xMax, 105000, 1e-6);
    EXPECT_NEAR((v.yMin + v.yMax) / 2, 20000, 1e-6);
    const Photo p = dessin->GetCurrentPhoto();
    EXPECT_EQ(p.GetNumerateur(), 1);
    EXPECT_EQ(p.GetDenominateur(), 110);
    EXPECT_EQ(p.GetOrigine(), XPoint2(50000, 20000));
}

TEST_F(TDessinTest, ASegmentElementReachesTheDevice) {
    Vue(0);
    Segment3 s;
    s.ISegment3(XPoint3(500, 0, 0), XPoint3(100, 0, 0), nullptr, nullptr);
    Passe();
    s.Trace(dessin.get());
    const auto lignes = surface.De(Op::Ligne);
    ASSERT_EQ(lignes.size(), 1u);
    // From the smaller end: (100, 0) lies 1 device unit right of the centre
    // at 1/100, (500, 0) 5 units.
    EXPECT_DOUBLE_EQ(lignes[0].v[0], 501);
    EXPECT_DOUBLE_EQ(lignes[0].v[2], 505);
}

TEST_F(TDessinTest, CutViewsHideWhatLiesAboveTheWorkPlane) {
    Vue(3);
    kiv::database::DessinBDD* bdd = kiv::database::Contexte(dessin.get());
    ASSERT_EQ(bdd, &dessin->GetDessinBDD());
    const XPoint3 a(0, 0, 500), b(100, 0, 500);
    Passe();
    bdd->DrawSeg(&a, &b, 1);
    EXPECT_EQ(Lignes(), 0);
    EXPECT_TRUE(bdd->EstCache(a));
    // The clip-volume list alone does not hide it.
    dessin->DrawSegTrav(a, b);
    EXPECT_EQ(Lignes(), 1);
    // A segment through the work plane keeps its lower part.
    surface.Oublier();
    const XPoint3 c(0, 0, -100), e(0, 0, 100);
    bdd->DrawSeg(&c, &e, 1);
    ASSERT_EQ(Lignes(), 1);
    EXPECT_FALSE(bdd->EstCache(c));
    // It stops one unit above the plane.
    const auto ligne = surface.De(Op::Ligne)[0];
    for (const auto& [bout, x, y] : {std::tuple{c, ligne.v[0], ligne.v[1]},
                                     std::tuple{XPoint3(0, 0, 1), ligne.v[2], ligne.v[3]}}) {
        const XPoint2 q = dessin->Projette(bout);
        double X = 0, Y = 0;
        dessin->UserToDeviceCoord(q.x, q.y, &X, &Y);
        EXPECT_NEAR(x, X, 1e-3);
        EXPECT_NEAR(y, Y, 1e-3);
    }
    // A marker above the plane is hidden, one below is drawn.
    surface.Oublier();
    bdd->DrawMarker(&a, 1, 0);
    EXPECT_TRUE(surface.entrees.empty());
    bdd->DrawMarker(&c, 1, 0);
    EXPECT_FALSE(surface.entrees.empty());
}

TEST_F(TDessinTest, PerspectiveResultsDrawThroughIt) {
    Vue(0);
    ASSERT_EQ(ContextePers(dessin.get()), &dessin->GetDessinPers());
    Passe();
    PersSeg s;
    s.Init(XPoint3(100, 0, 5000), XPoint3(300, 0, 5000), Attribut());
    s.Trace(dessin.get());
    EXPECT_EQ(Lignes(), 1);

    // A point whose force is smaller than a pixel is a dot; a larger one a
    // square with a tick.
    surface.Oublier();
    PersPnt p;
    p.Init(XPoint3(0, 0, 0), 500, kVI);
    p.Trace(dessin.get());
    EXPECT_EQ(Lignes(), 6);
    surface.Oublier();
    p.Init(XPoint3(0, 0, 0), 50, kVI);
    p.Trace(dessin.get());
    EXPECT_LE(Lignes(), 1);
}

TEST_F(TDessinTest, ResultPiecesReachTheDeviceWhateverTheirNumber) {
    // More pieces than one batch: every one drawn but the empty ones.
    XPoint2 debuts[70];
    XPoint2 fins[70];
    for (int i = 0; i < 70; ++i) {
        debuts[i] = XPoint2(10 + i, 100);
        fins[i] = XPoint2(10 + i, i % 10 == 0 ? 100 : 200);
    }
    Passe();
    DessinPers& pers = dessin->GetDessinPers();
    pers.StartPath();
    pers.DrawSegRc(debuts, fins, 70, 1);
    pers.EndPath();
    const auto lignes = surface.De(Op::Ligne);
    ASSERT_EQ(lignes.size(), 63u);
    EXPECT_EQ(lignes.front().v[0], 11);
    EXPECT_EQ(lignes.back().v[0], 79);
}

TEST_F(TDessinTest, SearchAndSnapSeeTheViewsProjection) {
    kiv::database::VueSnap* snap = kiv::database::VueDe(dessin.get());
    ASSERT_EQ(snap, static_cast<kiv::database::VueSnap*>(dessin.get()));
    Vue(2);
    EXPECT_TRUE(snap->EstDeTypeConique());
    XPoint3 oeil;
    XVecteur3 dir;
    snap->GetObs(oeil, dir);
    EXPECT_EQ(oeil, XPoint3(1000000, -1000000, 1100000));
    EXPECT_EQ(dir, XVecteur3(-1000000, 1000000, -1100000));
    Vue(0);
    EXPECT_FALSE(snap->EstDeTypeConique());
    snap->GetObs(oeil, dir);
    EXPECT_GT(0, dir.z);
    EXPECT_EQ(dir.x, 0);
    EXPECT_EQ(dir.y, 0);
}

// A saved view state taken from one context and applied to another brings
// the slot, its clip type and mask, the work plane, the observer and the
// scale with it.
TEST_F(TDessinTest, ASavedViewStateCarriesTheCutViewToAnotherContext) {
    Vue(3);
    dessin->SetPlanTravail(XPoint3(0, 0, 250), XVecteur3(0, 0, 1));
    dessin->MiseAJourClipVol();
    EnvironnementTrv env;
    env.IEnvironnementTrv(dessin.get(), "coupe");

    TDessin autre;
    ASSERT_EQ(autre.ITDessinDevice(nullptr, 0, 0), 0);
    autre.SetDrawArea(1000, 800);
    env.Reset(&autre, 1, 1, 1);
    EXPECT_EQ(autre.GetIndexPhoto(), 3);
    EXPECT_EQ(autre.GetTypeClip(), 2);
    EXPECT_EQ(autre.GetMasque(), autre.GetListeCoupe());
    XPoint3 o;
    XVecteur3 n;
    autre.GetPlanTravail(o, n);
    EXPECT_EQ(o.z, 250);
    EXPECT_EQ(autre.GetObsClic(), dessin->GetObsClic());
    EXPECT_EQ(autre.GetCurrentPhoto().GetDenominateur(), 100);
    EXPECT_EQ(autre.GetListeCoupe()->ExactVoirP(XPoint3(0, 0, 300)), kCA);
}

TEST(TDessinTexte, TheExtentOfATextGrowsByEachLineButEmptyOnes) {
    XPoint3 lo(0, 0, 0), hi(0, 0, 0);
    // Height 10 up, width 30 along x, lines 12 apart downwards.
    TDessin::EncombrementText(XPoint3(0, 0, 0), XVecteur3(0, 10, 0), XVecteur3(30, 0, 0), 12,
                              "ab\rcd", &lo, &hi);
    EXPECT_EQ(lo, XPoint3(0, -12, 0));
    EXPECT_EQ(hi, XPoint3(30, 10, 0));
    // An empty second line adds nothing.
    lo = hi = XPoint3(0, 0, 0);
    TDessin::EncombrementText(XPoint3(0, 0, 0), XVecteur3(0, 10, 0), XVecteur3(30, 0, 0), 12,
                              "ab\r", &lo, &hi);
    EXPECT_EQ(lo, XPoint3(0, 0, 0));
}

}  // namespace
