/*
 * Checks how a plane cuts a wall-shaped block, first through geometric queries that fill a face or
 * a segment, then through calls that emit section faces, outlines and slab contents. The emission
 * tests share one path: Run gives prm its buffer, the wanted primitives, the cutting plane and a
 * hatch, the call being tested fills prm's group, and Sortie walks that group for counts, areas
 * and lengths. Run must therefore come before the emitting call, and a test that runs again first
 * replaces prm, so that each case starts from fresh parameters. Anomalies go to the global
 * gBilanPers, which the fixture clears before and after each test.
 */
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "../elements/BaseOuvertures.h"
#include "MoteurPers.h"
#include "perspective/Attribut.h"
#include "perspective/BlocCoupe.h"
#include "perspective/PersFac.h"
#include "perspective/PersFace.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmCoupe.h"
#include "perspective/PrmPers.h"

namespace {

using namespace kiv::perspective;

// A wall 1000 long (x), 200 thick (y), 3000 high.
const std::vector<XPoint3> kBas = {{0, 0, 0}, {1000, 0, 0}, {1000, 200, 0}, {0, 200, 0}};
// Corners follow the order of kBas, so each one stands 3000 straight above its counterpart.
const std::vector<XPoint3> kHaut = {{0, 0, 3000}, {1000, 0, 3000}, {1000, 200, 3000}, {0, 200, 3000}};

// The normal need not have unit length: the edge tests pass {1, 1, 0}.
XPlan Plan(const XPoint3& o, const XVecteur3& n) {
    XPlan p;
    p.Init(o, n);
    return p;
}

class BlocCoupeTest : public elemtest::BaseOuvertures {
protected:
    void SetUp() override {
        BaseOuvertures::SetUp();
        // These tolerances are static settings, so they are set for each test instead of relying
        // on what an earlier one left.
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        gBilanPers.RAZGenerale();
        id = Bloc8(kBas, kHaut);
        // Built at the start of a larger zone and told its full size in bytes: 2048 words of 8
        // give 16384. The uint64_t elements also keep the address aligned to 8.
        face = ::new (zoneFace.data()) PersFace();
        face->Init(static_cast<uint32_t>(zoneFace.size() * 8));
        seg = ::new (zoneSeg.data()) PersSeg();
        seg->SetTaille(static_cast<uint32_t>(zoneSeg.size() * 8));
    }
    void TearDown() override {
        gBilanPers.RAZGenerale();
        BaseOuvertures::TearDown();
    }
    const Bloc& Mur() { return *B(id); }

    // A run collecting into a group, cut by one plane with the override.
    void Run(const XPlan& plan, unsigned char segs, unsigned char facs, uint32_t hachure) {
        // The object size is set first because GetTaillePlace is read next to size the buffer. Run
        // returns void, as ASSERT_TRUE requires.
        prm.MAJTaiObj(65536);
        // Held as a member because prm still works in this memory after Run has returned.
        tampon = TamponPers(prm.GetTaillePlace());
        ASSERT_TRUE(prm.SetPlace(tampon.Debut(), prm.GetTaillePlace()));
        prm.SetAll(segs, facs, 0, 0);
        prm.GetCoupe().InitSection(plan);
        ModifAttribut m;
        m.SetHachure(hachure, base.get());
        // Index 0 is the plane the section tests then ask for, so the hatch override applies to
        // it.
        prm.GetCoupe().SetAttributPlan(m, 0);
    }
    // Counts of faces (hatched ones apart) and segments in the group.
    struct Compte {
        int faces = 0, hachurees = 0, segments = 0, facettes = 0;
        double aire = 0, longueur = 0;
    };
    // Adds to c without clearing it, which lets nested groups accumulate into the same totals. A
    // group is descended into but not counted itself.
    static void Compter(const PersGroupe* g, Compte& c) {
        const PersObj* o = g->GetFirst();
        for (int32_t i = 0; i < g->GetNbElem(); ++i, o = g->GetNext(o)) {
            if (const auto* s = dynamic_cast<const PersGroupe*>(o)) {
                Compter(s, c);
            } else if (const auto* seg = dynamic_cast<const PersSeg*>(o)) {
                ++c.segments;
                // An empty segment is counted but adds no length; otherwise only its first piece
                // is measured.
                c.longueur += seg->EstVide() ? 0 : seg->GetPosFinSousElement(0) - seg->GetPosDebutSousElement(0);
            } else if (const auto* f = dynamic_cast<const PersFace*>(o)) {
                (f->GetTypeFace() == kFaceHachure ? c.hachurees : c.faces)++;
                c.aire += f->GetAire();
            } else if (const auto* fac = dynamic_cast<const PersFac*>(o)) {
                ++c.facettes;
                c.aire += fac->GetAire();
            }
        }
    }
    // Walks the group afresh at each call, so it reflects what prm holds at that moment.
    Compte Sortie() const {
        Compte c;
        Compter(prm.GetObjet(), c);
        return c;
    }

    uint32_t id = 0;
    std::vector<uint64_t> zoneFace = std::vector<uint64_t>(2048);
    std::vector<uint64_t> zoneSeg = std::vector<uint64_t>(1024);
    PersFace* face = nullptr;
    PersSeg* seg = nullptr;
    PrmPers prm;
    // The size 8 is only a starting value; Run replaces the buffer with one of the size prm asks
    // for.
    TamponPers tampon{8};
    Attribut attribut;
};

TEST_F(BlocCoupeTest, GeometricTestsOfAPlane) {
    // Lying in the face y = 0: that face itself.
    EXPECT_TRUE(FacePose(Mur(), *face, Plan({0, 0, 0}, {0, -1, 0})));
    EXPECT_NEAR(face->GetAire(), 1000.0 * 3000, 1);
    // Across the middle: the enclosing rectangle of the cut.
    EXPECT_FALSE(FacePose(Mur(), *face, Plan({0, 0, 1500}, {0, 0, 1})));
    ASSERT_TRUE(GrandeFaceCoupe(Mur(), *face, Plan({0, 0, 1500}, {0, 0, 1})));
    EXPECT_NEAR(face->GetAire(), 1000.0 * 200, 1);
    // Beside the block.
    EXPECT_FALSE(GrandeFaceCoupe(Mur(), *face, Plan({0, 0, 5000}, {0, 0, 1})));
    // Touching along the vertical edge at the origin only.
    const XPlan arete = Plan({0, 0, 0}, {1, 1, 0});
    // The plane is x + y = 0. The other corners give 1000, 1200 and 200, all positive, so the wall
    // stays on one side and meets the plane only along the edge of length 3000.
    EXPECT_FALSE(FacePose(Mur(), *face, arete));
    EXPECT_FALSE(GrandeFaceCoupe(Mur(), *face, arete));
    ASSERT_TRUE(AretePose(Mur(), *seg, arete));
    EXPECT_NEAR(seg->GetLongueur(), 3000, 1e-6);
    // Reset so that the next length comes from AreteCoupe and not from the segment AretePose has
    // just filled.
    seg->Init();
    ASSERT_TRUE(AreteCoupe(Mur(), *seg, arete));
    EXPECT_NEAR(seg->GetLongueur(), 3000, 1e-6);
    // The vertical edges cross z = 1500 at a point and the others lie at 0 or 3000, so no edge
    // lies in the plane.
    EXPECT_FALSE(AretePose(Mur(), *seg, Plan({0, 0, 1500}, {0, 0, 1})));
}

TEST_F(BlocCoupeTest, SectionFaceFollowsTheRunAndThePlaneOverride) {
    const XPlan milieu = Plan({0, 0, 1500}, {0, 0, 1});
    struct Cas {
        unsigned char segs, facs;
        uint32_t hachure;
        int faces, hachurees;
        bool contour;
    };
    const Cas cas[] = {
        {0, 1, 0, 1, 0, false},
        {0, 1, 3, 0, 1, false},
        {1, 0, 0, 0, 0, true},
        // A hatched plane in a run without facets still shows its hatch.
        {1, 0, 3, 0, 1, true},
        {1, 1, 3, 0, 1, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << int(c.segs) << int(c.facs) << c.hachure);
        prm = PrmPers();
        Run(milieu, c.segs, c.facs, c.hachure);
        CreeFaceCoupeSeuleBis(Mur(), prm, 0, attribut, attribut, nullptr);
        const Compte r = Sortie();
        EXPECT_EQ(r.faces, c.faces);
        EXPECT_EQ(r.hachurees, c.hachurees);
        // The cut is a rectangle, so an outline needs at least four segments; the test leaves room
        // for more.
        EXPECT_EQ(r.segments >= 4, c.contour);
        // An outline alone has no area, as in the case {1, 0, 0}, so the area is checked only
        // where a face is expected.
        if (c.faces + c.hachurees > 0) {
            EXPECT_NEAR(r.aire, 1000.0 * 200, 1);
        }
    }
}

TEST_F(BlocCoupeTest, PlaneInAnEdgeGivesSegmentsOnly) {
    const XPlan arete = Plan({0, 0, 0}, {1, 1, 0});
    Run(arete, 0, 1, 0);
    CreeFaceCoupeSeuleBis(Mur(), prm, 0, attribut, attribut, nullptr);
    // With only facets wanted, an edge contact has nothing to give; the second run asks for
    // segments and gets the edge.
    EXPECT_EQ(Sortie().segments + Sortie().faces, 0);
    prm = PrmPers();
    Run(arete, 1, 0, 0);
    CreeFaceCoupeSeuleBis(Mur(), prm, 0, attribut, attribut, nullptr);
    EXPECT_EQ(Sortie().faces, 0);
    EXPECT_GE(Sortie().segments, 1);
}

TEST_F(BlocCoupeTest, PlaneBesideTheBlockEmitsNothing) {
    // The plane is 2000 above the top. Segments, facets and a hatch are all requested, so the
    // empty result is due to the plane's position, and a miss must not count as an anomaly.
    Run(Plan({0, 0, 5000}, {0, 0, 1}), 1, 1, 3);
    CreeFaceCoupeSeuleBis(Mur(), prm, 0, attribut, attribut, nullptr);
    const Compte r = Sortie();
    EXPECT_EQ(r.faces + r.hachurees + r.segments, 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// The block's ordinary objects in the tests: its vertical edge at the
// origin and its face y = 0, as wanted by the run.
void ObjetsDuMur(const Bloc&, PrmPers& p) {
    // Passed as the callback that supplies the objects to be cut to the slab. It follows the flags
    // of the parameters it receives.
    if (p.IsSeg())
        p.GetObjet()->AjouteSeg(XPoint3(0, 0, 0), XPoint3(0, 0, 3000), Attribut());
    if (p.IsFac()) {
        alignas(16) static unsigned char zone[16384];
        PersFac* f = ::new (zone) PersFac();
        f->SetTaille(sizeof zone);
        const XPoint3 quatre[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 0, 3000}, {0, 0, 3000}};
        f->Init(quatre);
        p.GetObjet()->Ajoute(*f);
        // Placement new has no matching delete, so the destructor is called by hand before the
        // static zone is used again.
        f->~PersFac();
    }
}

TEST_F(BlocCoupeTest, SlabKeepsTheObjectsInsideIt) {
    for (bool opaque : {true, false}) {
        SCOPED_TRACE(opaque);
        prm = PrmPers();
        Run(Plan({0, 0, 1500}, {0, 0, 1}), 1, 1, 0);
        // Sets up the slab that index 1 refers to. Without this call the slab is not shown, which
        // the end of the test relies on to get report 576.
        prm.GetCoupe().InitCoupe(Plan({0, 0, 1500}, {0, 0, 1}));
        ASSERT_TRUE(prm.GetCoupe().IsUtileInterPlan(1));
        if (!opaque)
            prm.GetCoupe().UnSetOpaque(1);
        CreeObjInterCoupeBis(Mur(), prm, 1, &ObjetsDuMur);
        const Compte r = Sortie();
        EXPECT_EQ(r.segments, 1);
        // The edge runs from 0 to 3000 and is cut at 1500, so either half measures 1500. The facet
        // is halved likewise, to 1000 x 1500.
        EXPECT_NEAR(r.longueur, 1500, 2);
        // A slab that is not opaque keeps its edges but gives no facet.
        EXPECT_EQ(r.facettes, opaque ? 1 : 0);
        if (opaque) {
            EXPECT_NEAR(r.aire, 1000.0 * 1500, 1000);
        }
    }
    // A slab not shown is reported and adds nothing.
    prm = PrmPers();
    Run(Plan({0, 0, 1500}, {0, 0, 1}), 1, 1, 0);
    CreeObjInterCoupeBis(Mur(), prm, 1, &ObjetsDuMur);
    EXPECT_TRUE(Signale(576));
    EXPECT_EQ(Sortie().segments, 0);
}

TEST_F(BlocCoupeTest, SectionFacetAndItsOutline) {
    Run(Plan({0, 0, 1500}, {0, 0, 1}), 1, 1, 0);
    CreeFaceCoupeSeule(Mur(), prm, 0, attribut, attribut);
    const Compte r = Sortie();
    // This call emits the section as a PersFac, hence the check on facettes, where the Bis form is
    // checked through faces.
    EXPECT_EQ(r.facettes, 1);
    EXPECT_NEAR(r.aire, 1000.0 * 200, 1);
    EXPECT_GE(r.segments, 4);
}

TEST_F(BlocCoupeTest, HiddenPlaneIsReported) {
    Run(Plan({0, 0, 1500}, {0, 0, 1}), 1, 1, 0);
    // Run sets up one section plane, used as index 0, so index 3 is not shown: the call reports
    // 575 and emits nothing.
    CreeFaceCoupeBis(Mur(), prm, 3, attribut, attribut, nullptr);
    EXPECT_TRUE(Signale(575));
    EXPECT_EQ(Sortie().segments + Sortie().faces, 0);
}

}  // namespace
