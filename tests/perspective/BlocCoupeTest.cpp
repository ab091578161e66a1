#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "../elements/BaseOuvertures.h"
#include "MoteurPers.h"
#include "perspective/Attribut.h"
#include "perspective/BlocCoupe.h"
#include "perspective/PersFace.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmCoupe.h"
#include "perspective/PrmPers.h"

namespace {

using namespace kiv::perspective;

// A wall 1000 long (x), 200 thick (y), 3000 high.
const std::vector<XPoint3> kBas = {{0, 0, 0}, {1000, 0, 0}, {1000, 200, 0}, {0, 200, 0}};
const std::vector<XPoint3> kHaut = {{0, 0, 3000}, {1000, 0, 3000}, {1000, 200, 3000}, {0, 200, 3000}};

XPlan Plan(const XPoint3& o, const XVecteur3& n) {
    XPlan p;
    p.Init(o, n);
    return p;
}

class BlocCoupeTest : public elemtest::BaseOuvertures {
protected:
    void SetUp() override {
        BaseOuvertures::SetUp();
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        gBilanPers.RAZGenerale();
        id = Bloc8(kBas, kHaut);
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
        prm.MAJTaiObj(65536);
        tampon = TamponPers(prm.GetTaillePlace());
        ASSERT_TRUE(prm.SetPlace(tampon.Debut(), prm.GetTaillePlace()));
        prm.SetAll(segs, facs, 0, 0);
        prm.GetCoupe().InitSection(plan);
        ModifAttribut m;
        m.SetHachure(hachure, base.get());
        prm.GetCoupe().SetAttributPlan(m, 0);
    }
    // Counts of faces (hatched ones apart) and segments in the group.
    struct Compte {
        int faces = 0, hachurees = 0, segments = 0;
        double aire = 0;
    };
    Compte Sortie() const {
        Compte c;
        const PersGroupe* g = prm.GetObjet();
        const PersObj* o = g->GetFirst();
        for (int32_t i = 0; i < g->GetNbElem(); ++i, o = g->GetNext(o)) {
            if (o->GetType() == kPersSeg) {
                ++c.segments;
            } else if (const auto* f = dynamic_cast<const PersFace*>(o)) {
                (f->GetTypeFace() == kFaceHachure ? c.hachurees : c.faces)++;
                c.aire += f->GetAire();
            }
        }
        return c;
    }

    uint32_t id = 0;
    std::vector<uint64_t> zoneFace = std::vector<uint64_t>(2048);
    std::vector<uint64_t> zoneSeg = std::vector<uint64_t>(1024);
    PersFace* face = nullptr;
    PersSeg* seg = nullptr;
    PrmPers prm;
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
    EXPECT_FALSE(FacePose(Mur(), *face, arete));
    EXPECT_FALSE(GrandeFaceCoupe(Mur(), *face, arete));
    ASSERT_TRUE(AretePose(Mur(), *seg, arete));
    EXPECT_NEAR(seg->GetLongueur(), 3000, 1e-6);
    seg->Init();
    ASSERT_TRUE(AreteCoupe(Mur(), *seg, arete));
    EXPECT_NEAR(seg->GetLongueur(), 3000, 1e-6);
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
        EXPECT_EQ(r.segments >= 4, c.contour);
        if (c.faces + c.hachurees > 0) {
            EXPECT_NEAR(r.aire, 1000.0 * 200, 1);
        }
    }
}

TEST_F(BlocCoupeTest, PlaneInAnEdgeGivesSegmentsOnly) {
    const XPlan arete = Plan({0, 0, 0}, {1, 1, 0});
    Run(arete, 0, 1, 0);
    CreeFaceCoupeSeuleBis(Mur(), prm, 0, attribut, attribut, nullptr);
    EXPECT_EQ(Sortie().segments + Sortie().faces, 0);
    prm = PrmPers();
    Run(arete, 1, 0, 0);
    CreeFaceCoupeSeuleBis(Mur(), prm, 0, attribut, attribut, nullptr);
    EXPECT_EQ(Sortie().faces, 0);
    EXPECT_GE(Sortie().segments, 1);
}

TEST_F(BlocCoupeTest, PlaneBesideTheBlockEmitsNothing) {
    Run(Plan({0, 0, 5000}, {0, 0, 1}), 1, 1, 3);
    CreeFaceCoupeSeuleBis(Mur(), prm, 0, attribut, attribut, nullptr);
    const Compte r = Sortie();
    EXPECT_EQ(r.faces + r.hachurees + r.segments, 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

}  // namespace
