// The engine's contour and circle services at launch: hatch lines clipped
// by the contour's outline, the nearest point of an outline, and result
// circles turned into database circles.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "LaunchFixture.h"
#include "database/ProcAction.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/ServicesContour.h"
#include "perspective/AireContour.h"
#include "perspective/PersCer.h"
#include "perspective/ServicesBDDPers.h"
#include "perspective/ServicesBDDPersKiv.h"

namespace {

using kiv::tests::LaunchElements;

// Checks the contour and circle services against geometry that can be worked out by hand. A helper
// builds a contour inside the database; the tests then explode its hatching into a collector of
// segments, or ask it for the nearest point and the distance. The circle test goes the other way:
// an engine result is written into the database and the element it adds is read back.
class Segments : public ProcAction {
public:
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        segs.emplace_back(a, b);
        return 0;
    }
    std::vector<std::pair<XPoint3, XPoint3>> segs;
};

class LaunchCerclePers : public LaunchElements {
protected:
    ::Contour* Contour(const std::vector<XPoint3>& pts, uint32_t flags) {
        // The points lie behind the object in one block, so the whole size must be known before
        // construction: four points need 4 + 4 * 24 = 100 bytes past the object.
        const uint32_t taille = uint32_t(sizeof(::Contour)) + 4 + 24 * uint32_t(pts.size());
        void* place = base->GetNouveau(taille);
        EXPECT_NE(place, nullptr);
        auto* c = ::new (place)::Contour();
        c->SetTaille(taille);
        c->SetTailleMax(taille);
        c->IElemBase(base.get(), nullptr);
        c->FlagON(flags);
        EXPECT_EQ(c->AddNewType(::Contour::kPoints, int16_t(pts.size())), 0);
        for (const XPoint3& p : pts)
            EXPECT_EQ(c->AddPt(p), 0);
        c->CalculEncombrement();
        c->CalculNormal();
        EXPECT_EQ(base->AjouterElement(c, 0, 0), 0);
        // The identifier is read before the unlock, and the caller gets the pointer looked up from
        // the database, not the one used for building.
        const uint32_t id = c->GetID();
        base->Unlock();
        auto* e = static_cast<::Contour*>(base->GetElem(id));
        base->Unlock();
        return e;
    }
};

TEST_F(LaunchCerclePers, HatchLinesAreClippedByTheOutline) {
    ASSERT_EQ(&kiv::elements::GetServicesContour(), &GetServicesContourPers());
    // A 4 m by 3 m room with the default hatching.
    ::Contour* c = Contour({{0, 0, 0}, {400000, 0, 0}, {400000, 300000, 0}, {0, 300000, 0}},
                           ::Contour::kFerme | ::Contour::kRempli | ::Contour::kTrace);
    Segments v;
    c->DoExplosionHachure(v);
    ASSERT_GT(v.segs.size(), 20u);
    double longueur = 0;
    for (const auto& s : v.segs) {
        for (const XPoint3& p : {s.first, s.second}) {
            EXPECT_GE(p.x, -1e-3);
            EXPECT_LE(p.x, 400000 + 1e-3);
            EXPECT_GE(p.y, -1e-3);
            EXPECT_LE(p.y, 300000 + 1e-3);
        }
        longueur += (s.second - s.first).Norme();
    }
    // Parallel lines cover the area once: their length times their spacing
    // is the area.
    XVecteur3 u = v.segs[0].second - v.segs[0].first;
    u.Normer(1.0);
    // The starts of two neighbouring lines may also be shifted along the lines. The cross product
    // with a unit vector drops that shift and leaves the perpendicular distance, which is why u is
    // normalised first.
    const double pas = ((v.segs[1].first - v.segs[0].first) ^ u).Norme();
    // The 2 % margin allows for the strips at the borders, which the lines do not cover exactly.
    EXPECT_NEAR(longueur * pas, 400000.0 * 300000.0, 400000.0 * 300000.0 * 0.02);
}

TEST_F(LaunchCerclePers, TheNearestPointOfAnOutlineIsTheEngines) {
    ::Contour* c = Contour({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, ::Contour::kTrace);
    XPoint3 p(12, 5, 0);
    c->PointProche(&p);
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 5, 1e-9);
    // PointProche has overwritten p with (10, 5, 0), so the start point is rebuilt in place;
    // measured from the moved point the distance would be 0, not 2.
    EXPECT_NEAR(c->DistPtElem(new (&p) XPoint3(12, 5, 0)), 2.0, 1e-9);
}

TEST_F(LaunchCerclePers, ResultCirclesBecomeDatabaseCircles) {
    ASSERT_EQ(GetServicesBDDPers(), &GetServicesBDDPersKiv());
    PersCer r;
    r.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000), 5000.0);
    r.SetCoupe(kVI);
    const int32_t avant = base->GetNbElem();
    r.GetBDD(base.get());
    ASSERT_EQ(base->GetNbElem(), avant + 1);
    // Elements are numbered from 1, so the count is also the identifier of the one just added.
    auto* c = dynamic_cast<Cercle*>(base->GetElem(uint32_t(base->GetNbElem())));
    base->Unlock();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsPlein());
    EXPECT_NEAR(c->GetRayon(), 5000.0, 1e-6);
}

}  // namespace
