// The launch installs the perspective run's side of the element base and
// every element kind's run operations: real elements of a real document then
// place their primitives in a run.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "LaunchFixture.h"
#include "database/ServicesPers.h"
#include "database/ServicesViseur.h"
#include "elements/PntB.h"
#include "perspective/BilanPers.h"
#include "views/ServicesViseurKiv.h"
#include "views/Viseur.h"
#include "elements/Segment3.h"
#include "elements/Texte.h"
#include "foundation/TMemo.h"
#include "perspective/GenresPers.h"
#include "perspective/PersGenre.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "geometry/Plan.h"
#include "perspective/Segment3Pers.h"

using namespace kiv::perspective;

namespace {

// Tally of what a run placed. Segments count only when they are not empty, faces count as found,
// and the thicknesses keep the order of the walk, so a test can tell which piece came first.
struct Compte {
    int seg = 0, face = 0;
    std::vector<int32_t> epaisseurs;  // of the segments, in order
};

// Walks the result depth first and adds to the same tally at each level. A null group adds
// nothing, so a run without a result leaves the counts at zero.
void Compter(const PersGroupe* g, Compte& c) {
    if (g == nullptr)
        return;
    const PersObj* m = g->GetFirst();
    // The element count ends the walk, not a null link: GetNext is still called once after the
    // last element, and that result is not used.
    for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m)) {
        if (m->IsType(kPersGroupe))
            Compter(static_cast<const PersGroupe*>(m), c);
        else if (m->IsType(kPersSeg) && !m->EstVide()) {
            // One entry is pushed for each segment counted, so epaisseurs.size() stays equal to
            // seg.
            ++c.seg;
            c.epaisseurs.push_back(m->GetAttribut().GetEpais());
        }
        else if (m->IsType(kPersFace))
            ++c.face;
    }
}

// Runs the engine over the whole base with the caller's settings and counts the result while
// memoire still exists. The tally holds plain copies, so nothing in it points into the run once
// this returns.
Compte Lancer(BaseDD& base, PrmPers& prm) {
    TMemo memoire;
    int32_t nb = 0;
    EXPECT_EQ(base.CalculPers(&prm, &memoire, &nb, 0), 0);
    Compte c;
    Compter(prm.GetObjet(), c);
    return c;
}

// The test leaves the program launched, as it found it, hence the second launch at the end.
TEST_F(Launch, TheRunsServicesAndTheElementKindsAreInstalledAndRemovedAtExit) {
    EXPECT_EQ(&kiv::database::GetServicesPers(), &GetServicesPersKiv());
    EXPECT_EQ(GetPersGenre(ElemType::kSegment3), GetSegment3Pers());
    EXPECT_EQ(GetPersGenre(ElemType::kTexte), GetTextePers());
    EXPECT_EQ(GetPersGenre(ElemType::kOuv), GetOuvPers());

    ASSERT_EQ(TKivDoc_AtExit(), 0);
    // This getter returns a reference even after exit, so removal shows as a different address;
    // the two getters below return pointers and go null.
    EXPECT_NE(&kiv::database::GetServicesPers(), &GetServicesPersKiv());
    EXPECT_EQ(kiv::database::GetServicesViseur(), nullptr);
    EXPECT_EQ(GetPersGenre(ElemType::kSegment3), nullptr);
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
}

TEST_F(LaunchElements, PickingAsksTheSightVolumeAboutSegmentsAndTheOthersGlobalAnswers) {
    EXPECT_EQ(kiv::database::GetServicesViseur(), &kiv::views::GetServicesViseurKiv());
    auto segment = [&](XPoint3 a, XPoint3 b) {
        Segment3* s = base->Nouveau<Segment3>();
        s->ISegment3(a, b, base.get(), nullptr);
        EXPECT_EQ(base->AjouterElement(s, 0, 0), 0);
        // The identifier is read before Unlock, and later steps fetch the element again by it
        // instead of keeping the pointer.
        const uint32_t id = s->GetID();
        base->Unlock();
        return id;
    };
    auto point = [&](XPoint3 p) {
        PntB* e = base->Nouveau<PntB>();
        e->IPntB(p, base.get(), nullptr, 100.0);
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    };
    const uint32_t travers = segment({0, 0, 0}, {10000, 0, 0});
    const uint32_t dessus = segment({0, 0, 5000}, {10000, 0, 5000});
    const uint32_t vu = point({5000, 500, 0});
    const uint32_t cache = point({5000, 500, 3000});
    Viseur v;
    v.Init();
    // The sight runs along +y through (5000, 0, 0). The segment travers crosses that axis and the
    // point vu lies on it, while dessus passes 5000 above and cache sits 3000 above.
    v.SetAxoInfinie(XPoint3(5000, -10000, 0), XPoint3(5000, 0, 0), 10.0);
    v.CalculMasque();
    ASSERT_TRUE(v.IsReady());
    // Emptying the report first makes the zero expected after the loop speak for these queries
    // alone.
    gBilanPers.RAZGenerale();
    for (auto [id, dedans] : {std::pair{travers, 1}, std::pair{dessus, 0}, std::pair{vu, 1}, std::pair{cache, 0}}) {
        SCOPED_TRACE(id);
        ElemBase* e = base->GetElem(id);
        EXPECT_EQ(e->IsInSight(v), dedans);
        if (dedans == 1) {
            EXPECT_LT(e->DistanceLat(v), 1.0);
            // The eye is at y = -10000, so the segment is 10000 away and the point at y = 500 is
            // 10500 away; the tolerance of 600 covers both.
            EXPECT_NEAR(e->DistanceOeil(v), 10000, 600);
        }
        base->Unlock();
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // A volume not ready: the others are out of sight with the anomaly.
    Viseur pasPret;
    pasPret.Init();
    EXPECT_EQ(base->GetElem(vu)->IsInSight(pasPret), 0);
    base->Unlock();
    bool signale = false;
    // Looks for the reference among all entries, so neither its position nor other entries matter.
    for (int32_t i = 0; i < gBilanPers.GetNbEntree(); ++i)
        signale = signale || gBilanPers.GetEntree(i)->reference == 144;
    EXPECT_TRUE(signale);
}

TEST_F(LaunchElements, ASegmentPlacesItsSegmentInARun) {
    Segment3* s = base->Nouveau<Segment3>();
    s->ISegment3(XPoint3(0, 0, 0), XPoint3(10000, 0, 0), base.get(), nullptr);
    ASSERT_EQ(base->AjouterElement(s, 0, 0), 0);
    base->Unlock();
    PrmPers prm;
    prm.SetAll(1, 0, 0, 0);
    EXPECT_EQ(Lancer(*base, prm).seg, 1);
}

TEST_F(LaunchElements, ASegmentCrossingASectionGivesOnePieceInEachSlabWithItsAttributes) {
    Segment3* s = base->Nouveau<Segment3>();
    s->ISegment3(XPoint3(0, 0, 0), XPoint3(0, 0, 1000), base.get(), nullptr);
    ASSERT_EQ(base->AjouterElement(s, 0, 0), 0);
    base->Unlock();
    PrmPers prm;
    prm.SetAll(1, 0, 0, 0);
    // The eye is level with the middle of the segment and off to its side, so the vertical segment
    // is not seen end on.
    prm.SetObs(XPoint3(100000, 0, 500));
    XPlan plan;
    // The plane at z = 500 halves the segment, which runs from z = 0 to z = 1000. Interval 0 gets
    // thickness 3 and interval 1 gets 4, so the expected {3, 4} checks the order of the pieces as
    // well as their attributes.
    plan.Init(XPoint3(0, 0, 500), XVecteur3(0, 0, 1));
    prm.GetCoupe().InitSection(plan);
    for (int32_t k : {0, 1}) {
        ModifAttribut m;
        m.SetEpaisFixe(3 + k);
        m.SetTextureFixe(0);
        prm.GetCoupe().SetAttributInter(m, k);
    }
    prm.MakeCacheCoupe();
    const Compte r = Lancer(*base, prm);
    EXPECT_EQ(r.seg, 2);
    EXPECT_EQ(r.epaisseurs, (std::vector<int32_t>{3, 4}));
}

TEST_F(LaunchTextes, ATextGivesOneFaceUnlessSeenEdgeOn) {
    Texte* t = base->Nouveau<Texte>();
    t->IElemBase(base.get(), nullptr);
    t->SetTexte(u"Plan");
    t->SetOrigine(XPoint3(0, 0, 0));
    // Height along y and width along x put the text in the plane z = 0, which decides the edge-on
    // case below.
    t->SetVecHauteur(XVecteur3(0, 1000, 0));
    t->SetVecLargeur(XVecteur3(1000, 0, 0));
    t->SetStyleIndex(1);
    ASSERT_EQ(base->AjouterElement(t, 0, 0), 0);
    base->Unlock();

    // The first three arguments of SetAll, the eye, and the number of faces expected. From above,
    // seg or cer alone gives the face and fac alone gives none; the last eye has z = 0, in the
    // text's own plane, so even seg gives none.
    struct Cas {
        unsigned char seg, fac, cer;
        XPoint3 oeil;
        int faces;
    };
    for (const Cas& c : {Cas{1, 0, 0, {500, 500, 100000}, 1}, Cas{0, 0, 1, {500, 500, 100000}, 1},
                         Cas{0, 1, 0, {500, 500, 100000}, 0}, Cas{1, 0, 0, {-100000, 500, 0}, 0}}) {
        SCOPED_TRACE(c.oeil.x);
        PrmPers prm;
        prm.SetAll(c.seg, c.fac, c.cer, 0);
        prm.SetObs(c.oeil);
        const Compte r = Lancer(*base, prm);
        EXPECT_EQ(r.face, c.faces);
        // Even with seg on, the text is placed as a face and never as segments.
        EXPECT_EQ(r.seg, 0);
    }

    // In a section the text is shown whole, whatever the planes.
    for (double z : {-5000.0, 0.0, 5000.0}) {
        // The planes pass below the text, through it and above it.
        SCOPED_TRACE(z);
        PrmPers prm;
        prm.SetAll(1, 0, 0, 0);
        prm.SetObs(XPoint3(500, 500, 100000));
        XPlan plan;
        plan.Init(XPoint3(0, 0, z), XVecteur3(0, 0, 1));
        prm.GetCoupe().InitCoupe(plan);
        prm.MakeCacheCoupe();
        // Without this check the face count could pass with no section in force.
        ASSERT_TRUE(prm.IsCacheCoupe());
        EXPECT_EQ(Lancer(*base, prm).face, 1);
    }
}

}  // namespace
