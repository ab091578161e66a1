#include <gtest/gtest.h>

#include "BaseElements.h"
#include "database/PntC.h"
#include "elements/IntersectionElement.h"
#include "geometry/FakeProjection.h"

using namespace elemtest;
namespace ke = kiv::elements;

namespace {

class Intersection : public BaseElements {
protected:
    // The answer for elements a and b, the output starting at `depart`.
    int16_t Inter(uint32_t a, uint32_t b, XPoint3 depart, XPoint3* out) {
        *out = depart;
        const int16_t r = ke::IntersectionElement(base->GetElem(a), base->GetElem(b), out);
        base->Unlock();
        return r;
    }
    FakeServiceProjection projection;
};

TEST_F(Intersection, SegmentsAsUnboundedLines) {
    XPoint3 p;
    // Crossing outside both extents.
    uint32_t a = Segment({0, 0, 0}, {10, 0, 0});
    uint32_t b = Segment({50, 20, 0}, {50, 30, 0});
    EXPECT_EQ(Inter(a, b, {1, 2, 3}, &p), 0);
    ExpectPoint(p, 50, 0, 0, 1e-9);
    // On one line, and a segment of no length: refused, untouched.
    uint32_t c = Segment({20, 0, 0}, {30, 0, 0});
    EXPECT_EQ(Inter(a, c, {1, 2, 3}, &p), -1);
    ExpectPoint(p, 1, 2, 3);
    uint32_t nul = Segment({5, 5, 5}, {5, 5, 5});
    EXPECT_EQ(Inter(a, nul, {1, 2, 3}, &p), -1);
    // Skew: the point of the first line under the second, and the other way.
    uint32_t haut = Segment({40, -10, 100}, {40, 10, 100});
    EXPECT_EQ(Inter(a, haut, {0, 0, 0}, &p), 0);
    ExpectPoint(p, 40, 0, 0, 1e-9);
    EXPECT_EQ(Inter(haut, a, {0, 0, 0}, &p), 0);
    ExpectPoint(p, 40, 0, 100, 1e-9);
}

TEST_F(Intersection, SegmentAndCircleTakesTheCrossingNearerTheStoredPosition) {
    // Circle of radius 100 about the origin; the x axis crosses it at +-100.
    uint32_t c = Arc({0, -100, 0}, {100, 0, 0}, {0, 100, 0});
    uint32_t s = Segment({-300, 0, 0}, {-200, 0, 0});
    XPoint3 p;
    EXPECT_EQ(Inter(s, c, {90, 40, 0}, &p), 0);
    ExpectPoint(p, 100, 0, 0, 1e-9);
    // Past the middle of the chord: the other one (either order of the two).
    EXPECT_EQ(Inter(c, s, {-1, 40, 0}, &p), 0);
    ExpectPoint(p, -100, 0, 0, 1e-9);
    // The arc's limits do not count: the crossing at -100 lies outside it.
    // A segment above the circle's plane, parallel to it: crossings in the
    // circle's plane.
    uint32_t dessus = Segment({-300, 60, 500}, {300, 60, 500});
    EXPECT_EQ(Inter(dessus, c, {70, 70, 500}, &p), 0);
    ExpectPoint(p, 80, 60, 0, 1e-9);
    // Missing the circle: untouched.
    uint32_t loin = Segment({-300, 150, 0}, {300, 150, 0});
    EXPECT_EQ(Inter(loin, c, {1, 2, 3}, &p), -1);
    ExpectPoint(p, 1, 2, 3);
    // Tangent: the touching point.
    uint32_t tangente = Segment({-300, 100, 0}, {300, 100, 0});
    EXPECT_EQ(Inter(tangente, c, {1, 2, 3}, &p), 0);
    ExpectPoint(p, 0, 100, 0, 1e-9);
}

TEST_F(Intersection, SegmentAndCircleNeedTheViewsProjection) {
    uint32_t c = Arc({0, -100, 0}, {100, 0, 0}, {0, 100, 0});
    uint32_t s = Segment({-300, 0, 0}, {-200, 0, 0});
    SetServiceProjection(nullptr);
    XPoint3 p;
    EXPECT_EQ(Inter(s, c, {1, 2, 3}, &p), -1);
    ExpectPoint(p, 1, 2, 3);
    SetServiceProjection(&projection);
}

TEST_F(Intersection, CoplanarCirclesOnly) {
    uint32_t c1 = Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0});
    uint32_t c2 = Arc({250, 0, 0}, {150, 100, 0}, {50, 0, 0});
    XPoint3 p;
    // Centres 150 apart: two crossings at x = 75.
    EXPECT_EQ(Inter(c1, c2, {75, 80, 0}, &p), 0);
    ExpectPoint(p, 75, std::sqrt(100.0 * 100 - 75 * 75), 0, 1e-9);
    EXPECT_EQ(Inter(c1, c2, {75, -80, 0}, &p), 0);
    ExpectPoint(p, 75, -std::sqrt(100.0 * 100 - 75 * 75), 0, 1e-9);
    // Centres 200 apart: they touch; the point is written, the answer -1.
    uint32_t c3 = Arc({300, 0, 0}, {200, 100, 0}, {100, 0, 0});
    EXPECT_EQ(Inter(c1, c3, {0, 0, 0}, &p), -1);
    ExpectPoint(p, 100, 0, 0, 1e-9);
    // In parallel planes 50 away, on either side: untouched.
    for (double z : {50.0, -50.0}) {
        uint32_t c4 = Arc({250, 0, z}, {150, 100, z}, {50, 0, z});
        EXPECT_EQ(Inter(c1, c4, {1, 2, 3}, &p), -1);
        ExpectPoint(p, 1, 2, 3);
    }
    // Far apart in one plane: none.
    uint32_t c5 = Arc({1100, 0, 0}, {1000, 100, 0}, {900, 0, 0});
    EXPECT_EQ(Inter(c1, c5, {1, 2, 3}, &p), -1);
    ExpectPoint(p, 1, 2, 3);
}

// Any other kind.
class Autre : public ElementTE {
public:
    Autre() { taille = tailleMax = sizeof(Autre); }
    int32_t GetType() override { return ElemType::kTexte; }
};

TEST_F(Intersection, OtherKindsAreRefused) {
    Autre texte;
    uint32_t s = Segment({0, 0, 0}, {10, 0, 0});
    XPoint3 p(1, 2, 3);
    EXPECT_EQ(ke::IntersectionElement(base->GetElem(s), &texte, &p), -1);
    EXPECT_EQ(ke::IntersectionElement(&texte, base->GetElem(s), &p), -1);
    ExpectPoint(p, 1, 2, 3);
    base->Unlock();
}

TEST_F(Intersection, AConstrainedCrossingFollowsItsElements) {
    // A segment ending at the crossing of two others, through the hook the
    // launch installs.
    uint32_t a = Segment({0, 0, 0}, {100, 0, 0});
    uint32_t b = Segment({50, -10, 0}, {50, 10, 0});
    int16_t code = 99;
    uint32_t s = Histo<Segment3>(1200, {Pnt::Libre({0, 300, 0}), Pnt::Inter(a, b, {49, 1, 0})}, {}, &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(Seg(s)->GetPt2(), 50, 0, 0, 1e-9);
    Seg(b)->SetPt1({70, -10, 0});
    Seg(b)->SetPt2({70, 10, 0});
    EXPECT_EQ(Seg(s)->ExecuteHistos(), 0);
    ExpectPoint(Seg(s)->GetPt2(), 70, 0, 0, 1e-9);
    // Parallel now: the constrained point fails, so does the segment.
    Seg(b)->SetPt1({0, 10, 0});
    Seg(b)->SetPt2({100, 10, 0});
    EXPECT_NE(Seg(s)->ExecuteHistos(), 0);
    base->Unlock();
}

}  // namespace
