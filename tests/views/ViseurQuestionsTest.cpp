#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "elements/Segment3.h"
#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "perspective/BilanPers.h"
#include "perspective/PCercle.h"
#include "views/Viseur.h"

namespace {

void ExpectPoint(const XPoint3& p, const XPoint3& q, double tol = 1e-6) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

bool Signale(int32_t reference) {
    for (int32_t i = 0; i < gBilanPers.GetNbEntree(); ++i)
        if (gBilanPers.GetEntree(i)->reference == reference)
            return true;
    return false;
}

// A square prism of half-side 10 around the vertical through the origin,
// seen from (0, 0, 1000) looking down.
const XPoint3 kOeil(0, 0, 1000);
constexpr double kL = 10.0;

Viseur Prisme() {
    Viseur v;
    v.Init();
    v.SetAxoInfinie(kOeil, XPoint3(0, 0, 0), kL);
    v.CalculMasque();
    return v;
}

class ViseurQuestions : public ::testing::Test {
protected:
    void SetUp() override { gBilanPers.Init(); }
    Viseur v = Prisme();
};

TEST_F(ViseurQuestions, ASegmentPicksItsPointFacingTheSightLine) {
    struct Cas {
        const char* nom;
        XPoint3 p1, p2, proche;
    };
    const Cas cas[] = {
        // Along the sight line: the end nearer to the eye, the first on a tie.
        {"parallel", XPoint3(5, 0, 100), XPoint3(5, 0, 500), XPoint3(5, 0, 500)},
        {"parallel reversed", XPoint3(5, 0, 500), XPoint3(5, 0, 100), XPoint3(5, 0, 500)},
        {"parallel tie", XPoint3(5, 0, 100), XPoint3(5, 0, 100), XPoint3(5, 0, 100)},
        // Across it: the crossing point, or the point beside it.
        {"crossing", XPoint3(-50, 0, 30), XPoint3(50, 0, 30), XPoint3(0, 0, 30)},
        {"beside", XPoint3(-50, 20, 30), XPoint3(50, 20, 30), XPoint3(0, 20, 30)},
        {"oblique", XPoint3(-50, 0, 0), XPoint3(50, 0, 100), XPoint3(0, 0, 50)},
        // The facing point lies beyond an end: that end.
        {"clamped", XPoint3(30, -5, 0), XPoint3(80, -5, 0), XPoint3(30, -5, 0)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ExpectPoint(v.GetPointProche(c.p1, c.p2), c.proche);
        const XPoint3 pied(0, 0, c.proche.z);
        ExpectPoint(v.GetPosViseur(c.p1, c.p2), pied);
        EXPECT_NEAR(v.DistanceOeil(c.p1, c.p2), 1000 - c.proche.z, 1e-6);
        EXPECT_NEAR(v.DistanceLat(c.p1, c.p2), std::hypot(c.proche.x, c.proche.y), 1e-6);
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // A segment element answers by its two ends.
    Segment3 s;
    s.ISegment3(XPoint3(5, 0, 100), XPoint3(5, 0, 500), nullptr, nullptr);
    ExpectPoint(v.GetPointProche(s), XPoint3(5, 0, 500));
    EXPECT_TRUE(v.IsInSight(s));
    EXPECT_NEAR(v.DistanceLat(s), 5, 1e-9);
}

TEST_F(ViseurQuestions, AFacePicksItsPointUnderTheSightLineOrTheNearestEdgeOrCorner) {
    struct Cas {
        const char* nom;
        double x0, y0, x1, y1;
        XPoint3 proche;
    };
    const Cas cas[] = {
        {"inside", -20, -20, 20, 20, XPoint3(0, 0, 50)},
        {"beyond an edge", 10, -20, 50, 20, XPoint3(10, 0, 50)},
        {"beyond a corner", 10, 10, 50, 50, XPoint3(10, 10, 50)},
        {"beyond another corner", -50, -50, -10, -15, XPoint3(-10, -15, 50)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const XPoint3 face[4] = {XPoint3(c.x0, c.y0, 50), XPoint3(c.x1, c.y0, 50),
                                 XPoint3(c.x1, c.y1, 50), XPoint3(c.x0, c.y1, 50)};
        ExpectPoint(v.GetPointProche(face), c.proche);
        // The same face wound the other way round.
        ExpectPoint(v.GetPointProche(face[3], face[2], face[1], face[0]), c.proche);
        EXPECT_NEAR(v.DistanceOeil(face), 950, 1e-6);
    }
}

TEST_F(ViseurQuestions, ABoxPicksTheSightLineWithinItsRadiusElseItsSphere) {
    Envelope pres;
    pres.InitMinMax(XPoint3(-40, 0, -20), XPoint3(60, 80, 60));  // centre (10, 40, 20)
    const double r = pres.GetRayon();
    ASSERT_GT(r, std::hypot(10.0, 40.0));
    ExpectPoint(v.GetPointProche(pres), XPoint3(0, 0, 20));

    Envelope loin;
    loin.InitMinMax(XPoint3(290, -10, 10), XPoint3(310, 10, 30));  // centre (300, 0, 20)
    const XPoint3 p = v.GetPointProcheEnv(XPoint3(290, -10, 10), XPoint3(310, 10, 30));
    ExpectPoint(p, XPoint3(300 - loin.GetRayon(), 0, 20));
    EXPECT_NEAR((p - loin.GetCentre()).Norme(), loin.GetRayon(), 1e-9);
    EXPECT_NEAR(v.DistanceLat(loin), 300 - loin.GetRayon(), 1e-6);
    EXPECT_FALSE(v.IsInSight(loin));
    EXPECT_TRUE(v.IsInSightEnv(XPoint3(-40, 0, -20), XPoint3(60, 80, 60)));
}

TEST_F(ViseurQuestions, PlanesAndArcsPickWhereTheSightLineMeetsThem) {
    // A plane across the sight line: where they meet.
    XPlan sol(XPoint3(0, 0, 70), XVecteur3(0, 1, 1));
    ExpectPoint(v.GetPointProche(sol), XPoint3(0, 0, 70));
    EXPECT_TRUE(v.IsInSight(sol));
    // A plane along it: the point of the plane facing the sight line's
    // centre (its target), so that a wall seen edge-on beside the cursor is
    // not in sight and one under it is.
    XPlan mur(XPoint3(30, 0, 0), XVecteur3(1, 0, 0));
    ExpectPoint(v.GetPointProche(mur), XPoint3(30, 0, 0));
    EXPECT_FALSE(v.IsInSight(mur));
    EXPECT_NEAR(v.DistanceLat(mur), 30, 1e-9);
    XPlan proche(XPoint3(5, 0, 0), XVecteur3(1, 0, 0));
    EXPECT_TRUE(v.IsInSight(proche));

    // A circle of radius 100 through the sight line, and an arc of it that
    // stays on its far side.
    PCercle cercle;
    cercle.Init(XPoint3(100, 0, 0), XVecteur3(0, 0, 1), 100);
    EXPECT_TRUE(v.IsInSight(cercle));
    ExpectPoint(v.GetPointProche(cercle), XPoint3(0, 0, 0));
    EXPECT_NEAR(v.DistanceLat(cercle), 0, 1e-6);
    PCercle arc;
    arc.InitArc(XPoint3(100, 100, 0), XPoint3(100, -100, 0), XPoint3(200, 0, 0));
    EXPECT_FALSE(v.IsInSight(arc));
    EXPECT_NEAR(v.DistanceLat(arc), 100 * std::sqrt(2.0), 1e-6);
}

TEST_F(ViseurQuestions, SegmentsAreCutAgainstTheVolume) {
    EXPECT_TRUE(v.IsInSightSeg(XPoint3(-50, 0, 30), XPoint3(50, 0, 30)));
    EXPECT_TRUE(v.IsInSight(XPoint3(-50, 0, 30), XPoint3(50, 0, 30)));
    EXPECT_FALSE(v.IsInSightSeg(XPoint3(-50, 20, 30), XPoint3(50, 20, 30)));
    EXPECT_FALSE(v.IsInSight(XPoint3(-50, 20, 30), XPoint3(50, 20, 30)));
    // Its box crosses the volume, the segment itself does not.
    EXPECT_FALSE(v.IsInSightSeg(XPoint3(-50, 80, 30), XPoint3(80, -50, 30)));

    // Where a segment meets the sight line; beside it, the end nearer to the
    // eye.
    ExpectPoint(v.GetIntersectionSeg(XPoint3(-50, 0, 0), XPoint3(50, 0, 100)), XPoint3(0, 0, 50));
    ExpectPoint(v.GetIntersectionSeg(XPoint3(5, 0, 100), XPoint3(5, 0, 500)), XPoint3(5, 0, 500));
}

TEST_F(ViseurQuestions, VolumesWithoutASightLineHaveNoLateralDistance) {
    Viseur point;
    point.Init();
    point.SetPonctuel(XPoint3(100, 0, 0), kL);
    point.CalculMasque();
    Viseur toujours;
    toujours.Init();
    toujours.SetToujour(kL);
    toujours.CalculMasque();
    Viseur jamais;
    jamais.Init();
    jamais.SetJamais(kL);
    jamais.CalculMasque();
    Envelope boite;
    boite.InitMinMax(XPoint3(300, 300, 300), XPoint3(400, 400, 400));
    PCercle cercle;
    cercle.Init(XPoint3(500, 0, 0), XVecteur3(0, 0, 1), 50);
    const XPoint3 face[4] = {XPoint3(0, 0, 9), XPoint3(90, 0, 9), XPoint3(90, 90, 9),
                             XPoint3(0, 90, 9)};
    for (const Viseur* w : {&point, &toujours, &jamais}) {
        SCOPED_TRACE(w->GetGenre());
        EXPECT_EQ(w->DistanceLat(XPoint3(7, 8, 9)), 0);
        EXPECT_EQ(w->DistanceLat(XPoint3(7, 8, 9), XPoint3(70, 80, 90)), 0);
        EXPECT_EQ(w->DistanceLat(face), 0);
        EXPECT_EQ(w->DistanceLat(boite), 0);
        EXPECT_EQ(w->DistanceLat(XPlan(XPoint3(0, 0, 5), XVecteur3(0, 0, 1))), 0);
        EXPECT_EQ(w->DistanceLat(cercle), 0);
    }
    // The point kind picks the segment's point nearest to its target and
    // measures eye distances from the origin.
    ExpectPoint(point.GetPointProche(XPoint3(90, -50, 0), XPoint3(90, 50, 0)), XPoint3(90, 0, 0));
    EXPECT_NEAR(point.DistanceOeil(XPoint3(0, 30, 40)), 50, 1e-9);
    // The constant kinds have no eye: anomaly 447 and 0.
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    EXPECT_EQ(toujours.DistanceOeil(XPoint3(1, 2, 3)), 0);
    EXPECT_TRUE(Signale(447));
    EXPECT_TRUE(toujours.IsInSight(XPoint3(1e6, 0, 0)));
    EXPECT_FALSE(jamais.IsInSight(XPoint3(0, 0, 0)));
}

TEST_F(ViseurQuestions, AVolumeThatIsNotReadyAnswersInSightWithItsCode) {
    Viseur pasPret;
    pasPret.Init();
    pasPret.SetAxoInfinie(kOeil, XPoint3(0, 0, 0), kL);
    const XPoint3 a(1000, 0, 0), b(2000, 0, 0);
    const XPoint3 face[4] = {a, b, XPoint3(2000, 10, 0), XPoint3(1000, 10, 0)};
    Envelope boite;
    boite.InitMinMax(a, b);
    PCercle cercle;
    cercle.Init(a, XVecteur3(0, 0, 1), 10);
    struct Cas {
        const char* nom;
        int32_t code;
        std::function<bool()> question;
    };
    const std::vector<Cas> cas = {
        {"point", 455, [&] { return pasPret.IsInSight(a); }},
        {"segment", 456, [&] { return pasPret.IsInSight(a, b); }},
        {"cut segment", 446, [&] { return pasPret.IsInSightSeg(a, b); }},
        {"face", 459, [&] { return pasPret.IsInSight(face); }},
        {"four points", 459, [&] { return pasPret.IsInSight(face[0], face[1], face[2], face[3]); }},
        {"box", 458, [&] { return pasPret.IsInSight(boite); }},
        {"two corners", 458, [&] { return pasPret.IsInSightEnv(a, b); }},
        {"plane", 454, [&] { return pasPret.IsInSight(XPlan(a, XVecteur3(1, 0, 0))); }},
        {"circle", 457, [&] { return pasPret.IsInSight(cercle); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        gBilanPers.Init();
        EXPECT_TRUE(c.question());
        EXPECT_TRUE(Signale(c.code));
        EXPECT_EQ(gBilanPers.GetNbBug(), 1);
    }
    // The nearest points fall back on the plane's origin and the first end.
    gBilanPers.Init();
    ExpectPoint(pasPret.GetPointProche(XPlan(a, XVecteur3(1, 0, 0))), a);
    EXPECT_TRUE(Signale(451));
    ExpectPoint(pasPret.GetPointProche(b, a), b);
    EXPECT_TRUE(Signale(452));
}

TEST_F(ViseurQuestions, AConicVolumeMeasuresFromItsEye) {
    Viseur c;
    c.Init();
    c.SetConique(kOeil, XPoint3(0, 0, 0), kL);
    c.CalculMasque();
    // The half-line stops at the eye: a point behind it has its foot there.
    ExpectPoint(c.GetPosViseur(XPoint3(3, 4, 2000)), kOeil);
    EXPECT_NEAR(c.DistanceOeil(XPoint3(3, 4, 600)), 400, 1e-9);
    EXPECT_NEAR(c.DistanceLat(XPoint3(3, 4, 600)), 5, 1e-9);
    EXPECT_FALSE(c.IsInSight(XPoint3(0, 0, 2000)));
    EXPECT_TRUE(c.IsInSight(XPoint3(0, 0, 500)));
}

}  // namespace
