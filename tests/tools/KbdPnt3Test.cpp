// The typed point held in every form: conversions between them, the modes
// and the grid angle.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/KbdPnt3.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

void ExpectPoint(const XPoint3& p, const XPoint3& q, double tol = 1e-6) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

PlanProj Horizontal(double z = 0) {
    PlanProj p;
    p.Init(XPoint3(0, 0, z), XVecteur3(0, 0, 1));
    return p;
}

TEST(KbdPnt3, OnThePreviousClickTheRelativeFormsHaveNoDirection) {
    KbdPnt3 k;
    k.fInclinaison.Set(0.5);
    EXPECT_EQ(k.Init(XPoint3(10, 20, 30), XPoint3(10, 20, 30), 0, Horizontal(), 0), -1);
    EXPECT_EQ(k.GetMode(), 0);
    EXPECT_EQ(k.GetXYZ(), XPoint3(0, 0, 0));
    EXPECT_EQ(k.fAnglePlan.Get(), 0.0);
    EXPECT_EQ(k.fAzimut.Get(), 0.0);
    EXPECT_DOUBLE_EQ(k.fInclinaison.Get(), 0.5);
    // A relative point with a direction: 0.
    EXPECT_EQ(k.Init(XPoint3(13, 24, 31), XPoint3(10, 20, 30), 0, Horizontal(), 0), 0);
    ExpectPoint(k.GetXYZ(), XPoint3(3, 4, 1));
    EXPECT_NEAR(k.fRayonPlan.Get(), 5, 1e-12);
}

TEST(KbdPnt3, WorkPlaneFormsFollowTheGridAngle) {
    KbdPnt3 k;
    k.Init(XPoint3(0, 0, 0), XPoint3(0, 0, 0), 1, Horizontal(500), 30 * kDeg);
    k.fU.Set(100.0);
    k.fV.Set(0.0);
    k.fH.Set(0.0);
    k.TrvRectToOther();
    ExpectPoint(k.GetPoint(), XPoint3(100 * std::cos(30 * kDeg), 100 * std::sin(30 * kDeg), 500));
    // Back the other way: the same u and v.
    k.RectToOther();
    EXPECT_NEAR(k.fU.Get(), 100, 1e-9);
    EXPECT_NEAR(k.fV.Get(), 0, 1e-9);
    // Polar: radius 50 at 90 degrees from the grid's first axis.
    k.fRayonPlan.Set(50.0);
    k.fAnglePlan.Set(90 * kDeg);
    k.TrvPolToOther();
    ExpectPoint(k.GetPoint(), XPoint3(50 * std::cos(120 * kDeg), 50 * std::sin(120 * kDeg), 500));
}

TEST(KbdPnt3, SwitchingModesGivesTheValuesBack) {
    KbdPnt3 k;
    k.Init(XPoint3(1000.0004, 250, 7), XPoint3(1000, 50, 7), 0, Horizontal(), 0);
    // Relative components below 0.001 show as 0.
    ExpectPoint(k.GetXYZ(), XPoint3(0, 200, 0), 0);
    k.SetMode(1);
    ExpectPoint(k.GetXYZ(), XPoint3(1000, 250, 7), 0);
    k.SetMode(0);
    ExpectPoint(k.GetXYZ(), XPoint3(0, 200, 0), 0);
    EXPECT_NEAR(k.fU.Get(), 0, 1e-12);
    EXPECT_NEAR(k.fV.Get(), 200, 1e-12);
}

TEST(KbdPnt3, DistanceKeepsTheDirection) {
    KbdPnt3 k;
    k.Init(XPoint3(30, 40, 0), XPoint3(10, 10, 0), 0, Horizontal(), 0);
    // Typed u and v, then a distance: along u and v.
    k.fU.Set(3.0);
    k.fV.Set(4.0);
    k.TrvRectToOther();
    k.fDistance.Set(10.0);
    k.SphToOther();
    ExpectPoint(k.GetPoint(), XPoint3(16, 18, 0));
    // Distance 0 in relative mode: the reference point.
    k.fDistance.Set(0.0);
    k.SphToOther();
    ExpectPoint(k.GetPoint(), XPoint3(10, 10, 0));
}

}  // namespace
