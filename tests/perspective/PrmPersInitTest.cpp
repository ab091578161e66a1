// A run set up from the document's perspective settings, the view's
// projection and the section settings of a named cut.
#include "perspective/PrmPers.h"

#include <gtest/gtest.h>

#include <numbers>

#include "MoteurPers.h"
#include "database/BaseDD.h"
#include "database/ListeAnnexe.h"
#include "fakes/ProjectionFake.h"
#include "perspective/CoupeListe.h"
#include "perspective/EqListe.h"
#include "values/PersParam.h"

namespace {

// A view whose observer is given; target at the origin, working plane
// horizontal at height 100.
class VueFake : public ProjectionFake {
public:
    // Public so that a test can swap the point set in the constructor for a vector, which turns
    // the view into a parallel one. GetObs reads it at call time, so the change must come before
    // the run is initialised.
    PVec3 obs;
    VueFake() {
        obs.Init(XPoint3(0, -10000, 2000));
        InitProj(XPoint3(0, 0, 0), XVecteur3(0, 1000, 0));
        InitTravail(XPoint3(0, 0, 100), XVecteur3(0, 0, 1000));
    }
    PVec3 GetObs() override { return obs; }
};

class PrmPersInitTest : public MoteurPersTest {
protected:
    // The working plane hook is set through the class and not through a run, so it would outlive
    // the test that installs it. It is cleared before the base fixture is torn down.
    void TearDown() override {
        PrmPers::SetPlanEnvTravail(nullptr);
        MoteurPersTest::TearDown();
    }
    VueFake vue;
    PersParam reglages;
    CoupeParam coupe;
};

// Returns -1 when the run has no conical clip, so that a missing list cannot be mistaken for an
// empty one.
int32_t NbMasquesConiques(const PrmPers& p) {
    return p.GetClipConique() != nullptr ? p.GetClipConique()->GetNbElem() : -1;
}

TEST_F(PrmPersInitTest, SettingsGiveThePrimitiveSwitchesColoursAndSelection) {
    struct Cas {
        uint8_t segm, cercles, points, faces, mono, selc;
        bool seg, cer, pnt, fac, fixe, seul;
    } cas[] = {
        {1, 1, 1, 0, 0, 0, true, true, true, false, false, false},
        {0, 0, 1, 1, 1, 1, false, false, true, true, true, true},
        // Only a switch of exactly 1 turns a kind on or fixes the colour.
        {2, 1, 0, 1, 2, 0, false, true, false, true, false, false},
    };
    // Settings and run are built anew for each row, so no switch carries over from the row before.
    for (const Cas& c : cas) {
        PersParam r;
        r.fSegm = c.segm;
        r.fCercles = c.cercles;
        r.fPoints = c.points;
        r.fFace = c.faces;
        r.fMono = c.mono;
        r.fSelc = c.selc;
        r.fCouleur.Set(0x123456u);
        r.fCouleur2.Set(0x00AA00u);
        PrmPers p;
        p.Init(r);
        EXPECT_EQ(p.IsSeg(), c.seg);
        EXPECT_EQ(p.IsCer(), c.cer);
        EXPECT_EQ(p.IsPnt(), c.pnt);
        EXPECT_EQ(p.IsFac(), c.fac);
        EXPECT_EQ(p.IsCouleurSegFixe(), c.fixe);
        // The segment colour is compared only where fMono is exactly 1. With fMono at 2 the colour
        // is not fixed, although fCouleur was given.
        if (c.fixe) {
            EXPECT_EQ(p.GetCouleurSegFixe(), 0x123456u);
        }
        EXPECT_EQ(p.IsOnlySelect(), c.seul);
        // The greyed attribute takes fCouleur2 in all three rows, whatever fMono says, and leaves
        // texture and weight free.
        const ModifAttribut g = p.GetGrisaille();
        EXPECT_TRUE(g.IsCouleurFixe());
        EXPECT_EQ(g.GetCouleurSeg(), 0x00AA00u);
        EXPECT_FALSE(g.IsTextureFixe());
        EXPECT_FALSE(g.IsEpaisFixe());
    }
}

TEST_F(PrmPersInitTest, WithoutTheSectionTheRunIsTheStandardPerspective) {
    EqListe clip;
    clip.Init();
    // Switch off with settings given, and switch on without settings.
    struct Cas {
        uint8_t section;
        CoupeParam* reglages;
    } cas[] = {{0, &coupe}, {1, nullptr}};
    for (const Cas& c : cas) {
        reglages.SetCoupe(c.section);
        // One plane is asked for, so finding three below proves that these settings were ignored
        // and the standard section was laid instead.
        coupe.fNbPlans.Set(int16_t{1});
        PrmPers p;
        p.Init(nullptr, &vue, &clip, &reglages, c.reglages);
        const PrmCoupe& s = p.GetCoupe();
        EXPECT_TRUE(s.IsCoupeMulti());
        EXPECT_EQ(s.GetNbPlan(), 3);
        EXPECT_EQ(s.GetPrincipal(), 1);
        // The three planes around the working plane at height 100.
        XPlan plan;
        s.GetPlan(plan, 1);
        EXPECT_DOUBLE_EQ(plan.GetOrigine().z, 100);
        s.GetPlan(plan, 0);
        EXPECT_DOUBLE_EQ(plan.GetOrigine().z, 100 + PrmCoupe::kDistanceB);
        s.GetPlan(plan, 2);
        EXPECT_DOUBLE_EQ(plan.GetOrigine().z, 100 - PrmCoupe::kDistanceA);
        EXPECT_FALSE(p.IsCacheCoupe());
        EXPECT_TRUE(p.IsCalculVolume());
        // The run hands back the caller's own list and not a copy, so the list has to live as long
        // as the run uses it. Here it is declared before the run.
        EXPECT_EQ(p.GetClip(), &clip);
        EXPECT_TRUE(p.GetObs().IsPoint());
        EXPECT_TRUE(p.IsCacheInt());
        EXPECT_TRUE(p.IsFaceInt());
        EXPECT_TRUE(p.IsBordExt());
        // The conical clip holds more than its global mask.
        EXPECT_GT(NbMasquesConiques(p), 1);
    }
}

TEST_F(PrmPersInitTest, AParallelViewHasAConicalClipThatClipsNothing) {
    // A vector in place of a point makes the observer a direction. The conical clip then still
    // exists but holds a single mask, where the point observer gives more than one.
    vue.obs.Init(XVecteur3(0, -1000, 0));
    PrmPers p;
    p.InitStandard(vue, reglages);
    EXPECT_TRUE(p.GetObs().IsVecteur());
    EXPECT_EQ(NbMasquesConiques(p), 1);
    EXPECT_FALSE(p.IsCalculVolume());

    // Same view and settings through the section variant: what changes is that the cut hiding is
    // switched on.
    PrmPers c;
    c.InitStandardCoupe(vue, reglages);
    EXPECT_TRUE(c.IsCacheCoupe());
}

// A database whose cut list holds the "Standard" cut and one more.
class CoupeNommeeTest : public PrmPersInitTest {
protected:
    void SetUp() override {
        PrmPersInitTest::SetUp();
        // The list is handed to the database at the end of the set-up; the fixture keeps no
        // pointer to it and does not delete it.
        auto* l = new CoupeListe();
        CoupeParam standard;
        // This cut must be added first: cut numbers start at 1, so the next one added becomes
        // number 2, the number the tests select.
        ASSERT_EQ(l->AddCoupeListe(CoupeListe::kNomStandard, &standard), 0);
        CoupeParam deux;
        deux.fNbPlans.Set(int16_t{2});
        // Plane distances count from the working plane along its normal. With that plane at height
        // 100, 1000 and 3000 give planes at 1100 and 3100.
        deux.fPlans[0].fDistance.Set(1000.0);
        deux.fPlans[1].fDistance.Set(3000.0);
        deux.fPlans[0].fAvecCouleur = 1;
        deux.fPlans[0].fCouleur.Set(0xFF0000u);
        deux.fPlans[0].fAvecHachure = 1;
        deux.fPlans[0].fHachure.Set(7u);
        deux.fPlans[1].fAvecCouleur = 0;
        deux.fPlans[1].fCache = 0;  // not shown
        // Two planes bound three slabs, so three categories are filled. Mode 1 hides the slab,
        // mode 2 shows it without making it opaque, and mode 3 makes it opaque.
        deux.fCategories[0].fMode = 1;
        deux.fCategories[1].fMode = 2;
        deux.fCategories[1].fAvecEpaisseur = 1;
        deux.fCategories[1].fEpaisseur.Set(int16_t{3});
        deux.fCategories[2].fMode = 3;
        ASSERT_EQ(l->AddCoupeListe("Upper floor", &deux), 0);
        base.SetAnnexe(Annexe::kCoupe, l);
        reglages.SetCoupe(1);
        // The settings the caller gives: four planes.
        coupe.fNbPlans.Set(int16_t{4});
    }
    BaseDD base;
};

TEST_F(CoupeNommeeTest, TheNamedCutIsLaidOnTheWorkingPlane) {
    reglages.fStig.Set(uint16_t{2});
    PrmPers p;
    p.Init(&base, &vue, nullptr, &reglages, &coupe);
    // Init must leave the cut list unlocked once it has read the cut.
    EXPECT_FALSE(base.GetCoupeListe()->IsLocked());
    const PrmCoupe& s = p.GetCoupe();
    ASSERT_TRUE(s.IsCoupeMulti());
    ASSERT_EQ(s.GetNbPlan(), 2);
    EXPECT_EQ(s.GetPrincipal(), 1);
    EXPECT_TRUE(p.IsCacheCoupe());
    EXPECT_TRUE(p.IsCalculVolume());
    // The reference plane stays on the working plane itself; the distances move the section
    // planes, not this one.
    EXPECT_DOUBLE_EQ(s.GetPlanRef().GetOrigine().z, 100);
    XPlan plan;
    s.GetPlan(plan, 0);
    EXPECT_DOUBLE_EQ(plan.GetOrigine().z, 1100);
    s.GetPlan(plan, 1);
    EXPECT_DOUBLE_EQ(plan.GetOrigine().z, 3100);

    // Plane 0: its colour and hatch; plane 1 is not shown.
    ModifAttribut m;
    s.GetAttributPlan(m, 0);
    EXPECT_TRUE(m.IsCouleurFixe());
    EXPECT_EQ(m.GetCouleurSeg(), 0xFF0000u);
    EXPECT_EQ(m.GetHachure(), 7u);
    EXPECT_TRUE(m.IsHachureFixe());
    EXPECT_FALSE(m.CacheTout());
    EXPECT_TRUE(s.IsUtilePlan(0));
    // The same attribute object is read into again. The colour fixed by plane 0 is gone
    // afterwards, so the call replaces the former contents and does not merge with them.
    s.GetAttributPlan(m, 1);
    EXPECT_FALSE(m.IsCouleurFixe());
    EXPECT_EQ(m.GetHachure(), 0u);
    EXPECT_TRUE(m.CacheTout());
    EXPECT_FALSE(s.IsUtilePlan(1));

    // Slab 0 hidden, slab 1 shown with its weight, slab 2 opaque.
    EXPECT_FALSE(s.IsUtileInterPlan(0));
    s.GetAttributInter(m, 1);
    EXPECT_TRUE(m.IsEpaisFixe());
    EXPECT_EQ(m.GetEpais(), 3);
    EXPECT_FALSE(m.IsLayerFixe());
    EXPECT_FALSE(s.IsOpaque(1));
    EXPECT_TRUE(s.IsOpaque(2));
}

TEST_F(CoupeNommeeTest, ACutNumberOutsideTheListUsesTheGivenSettings) {
    // With two cuts in the list, 0 lies before the first, 3 is just past the last and 40 is far
    // beyond. The list must be unlocked on this path too.
    for (uint16_t numero : {uint16_t{0}, uint16_t{3}, uint16_t{40}}) {
        reglages.fStig.Set(numero);
        PrmPers p;
        p.Init(&base, &vue, nullptr, &reglages, &coupe);
        EXPECT_EQ(p.GetCoupe().GetNbPlan(), 4) << numero;
        EXPECT_FALSE(base.GetCoupeListe()->IsLocked());
    }
}

TEST_F(CoupeNommeeTest, PlaneCountsOutsideZeroToFourAreKeptInRange) {
    struct Cas {
        int16_t demandes;
        int32_t plans;
    } cas[] = {{0, 0}, {-3, 0}, {9, 4}};
    for (const Cas& c : cas) {
        coupe.fNbPlans.Set(c.demandes);
        // All categories are made opaque because the last slab has the same index as the plane
        // count: a request for 9 planes is cut to 4, and slab 4 is then tested.
        for (CategorieCoupe& t : coupe.fCategories)
            t.fMode = 3;
        PrmPers p;
        p.Init(&base, &vue, nullptr, &reglages, &coupe);
        const PrmCoupe& s = p.GetCoupe();
        EXPECT_TRUE(s.IsCoupeMulti());
        EXPECT_EQ(s.GetNbPlan(), c.plans) << c.demandes;
        // The principal index is 1 only if a second plane exists; with no plane it falls back to
        // 0.
        EXPECT_EQ(s.GetPrincipal(), c.plans > 1 ? 1 : 0);
        // With no plane every point lies in the one slab.
        if (c.plans == 0) {
            EXPECT_EQ(s.IsInInterPlan(XPoint3(5, 5, 5), 0), kCA);
        }
        EXPECT_TRUE(s.IsOpaque(c.plans));
    }
}

TEST_F(CoupeNommeeTest, AWorkingEnvironmentGivesTheBasePlaneReversedOnRequest) {
    // The hook knows environment 5 alone. Returning false makes the run keep the view's working
    // plane at height 100.
    PrmPers::SetPlanEnvTravail([](BaseDD*, uint32_t numero, XPlan& plan) {
        if (numero != 5)
            return false;
        plan.Init(XPoint3(0, 0, 700), XVecteur3(0, 0, 1000));
        return true;
    });
    coupe.fNbPlans.Set(int16_t{1});
    struct Cas {
        uint16_t env;
        uint8_t sens;
        double z, nz;
    } cas[] = {{5, 0, 700, 1000}, {5, 1, 700, -1000}, {6, 1, 100, 1000}, {0, 0, 100, 1000}};
    for (const Cas& c : cas) {
        // The settings are shared by all rows, so both the environment and the direction are set
        // again each time.
        reglages.fPlan.Set(c.env);
        reglages.SetInverseNormale(c.sens);
        PrmPers p;
        p.Init(&base, &vue, nullptr, &reglages, &coupe);
        const XPlan& ref = p.GetCoupe().GetPlanRef();
        EXPECT_DOUBLE_EQ(ref.GetOrigine().z, c.z) << c.env << " " << int(c.sens);
        // Reversal turns the normal from 1000 to -1000 and leaves the origin at 700. It applies to
        // an environment's plane only: environment 6 with the switch on still gives 1000.
        EXPECT_DOUBLE_EQ(ref.GetNormal().z, c.nz) << c.env << " " << int(c.sens);
    }
}

}  // namespace
