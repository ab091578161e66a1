/*
 * Checks a circle element that is held as three points (start, intermediate, end) plus a
 * full-circle flag. The tests store a circle or arc in the base, fetch it by id, and compare what
 * it derives from those points: centre, radius, normal, parameter range, box, distances and
 * coherence. Drawing and explosion go to recorders that keep each call as text, so both the order
 * of the calls and the order of the points are compared. A last test takes the angle function
 * alone and compares it with atan2.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BaseElements.h"
#include "database/DessinEnregistreur.h"
#include "database/ProcEnregistreur.h"
#include "geometry/Plan.h"
#include "values/ElemParam.h"

using namespace elemtest;
using kiv::database::test::ConvertisseurInstalle;
using kiv::database::test::DessinEnregistreur;
using kiv::database::test::ProcEnregistreur;

namespace {

constexpr double kPi = 3.14159265358979323846;

class CercleTest : public BaseElements {
protected:
    // The arc of radius R about the origin in the ground plane from angle a
    // to angle b (degrees, counter-clockwise), through the middle angle.
    uint32_t ArcDeg(double R, double a, double b) {
        // Takes degrees; the point lies in the plane z = 0.
        auto pt = [R](double d) { return XPoint3(R * std::cos(d * kPi / 180), R * std::sin(d * kPi / 180), 0); };
        // The middle angle decides which way round the arc runs: 0 to 270 passes through 135, so
        // it is the long arc and not the quarter that joins the same ends.
        return Arc(pt(a), pt((a + b) / 2), pt(b));
    }
};

TEST_F(CercleTest, DerivedQuantitiesOfAQuarterArc) {
    const double R = 100;
    Cercle* c = Cer(ArcDeg(R, 0, 90));
    XPoint3 C;
    c->GetCentre(C);
    ExpectPoint(C, 0, 0, 0, 1e-9);
    EXPECT_NEAR(c->GetRayon(), R, 1e-9);
    const XVecteur3 n = c->GetNormal(0);
    ExpectPoint(XPoint3(n.x, n.y, n.z), 0, 0, 1, 1e-12);
    // The plane of three points points the other way.
    XPlan plan;
    c->GetPlan(plan, 0);
    // GetNormal gives +z for this same arc, so the two results cannot be swapped without a change
    // of sign.
    EXPECT_LT(plan.GetNormal().z, 0);
    EXPECT_TRUE(c->IsPlan());

    double debut, fin, pas;
    uint32_t n9 = 0;
    XVecteur3 A, B;
    c->GetParam(debut, fin, pas, n9, C, A, B);
    EXPECT_NEAR(debut, 0, 1e-12);
    EXPECT_NEAR(fin, kPi / 2, 1e-12);
    EXPECT_EQ(n9, 9u);
    // 90 degrees in 9 steps is 10 degrees a step, or pi / 18.
    EXPECT_NEAR(pas, kPi / 18, 1e-12);
    // A is not a unit vector: its length carries the radius.
    EXPECT_NEAR(A.Norme(), R, 1e-9);

    // Runs before GetEncombrement, which reads the box back.
    EXPECT_EQ(c->CalculEncombrement(), 1);
    XPoint3 lo, hi;
    c->GetEncombrement(&lo, &hi);
    ExpectPoint(lo, 0, 0, 0, 1e-9);
    ExpectPoint(hi, R, R, 0, 1e-9);
    base->Unlock();
}

TEST_F(CercleTest, StepCountsFollowTheSpan) {
    struct Cas {
        double span;
        // A span of 104 stays at 10 steps, while 12 gets 2 steps although it is barely more than
        // one of 10 degrees.
        uint32_t pas;
    } cas[] = {{100, 10}, {104, 10}, {12, 2}, {270, 27}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.span);
        Cercle* c = Cer(ArcDeg(100, 10, 10 + k.span));
        double debut, fin, pas;
        uint32_t n = 0;
        XPoint3 C;
        XVecteur3 A, B;
        c->GetParam(debut, fin, pas, n, C, A, B);
        EXPECT_EQ(n, k.pas);
        EXPECT_NEAR(fin - debut, k.span * kPi / 180, 1e-9);
        // The step stretches to fill the span exactly: 104 degrees in 10 steps makes 10.4 each.
        EXPECT_NEAR(pas * n, fin - debut, 1e-12);
        base->Unlock();
    }
}

TEST_F(CercleTest, BoxesOfArcsAndFullCircles) {
    // The same quarter arc stored clockwise gets the same box.
    Cercle* c = Cer(Arc({0, 100, 0}, {100 * std::cos(kPi / 4), 100 * std::sin(kPi / 4), 0}, {100, 0, 0}));
    c->CalculEncombrement();
    XPoint3 lo, hi;
    c->GetEncombrement(&lo, &hi);
    ExpectPoint(lo, 0, 0, 0, 1e-9);
    ExpectPoint(hi, 100, 100, 0, 1e-9);
    base->Unlock();
    // A three-quarter arc from 0 to 270 degrees takes in three quarter points.
    Cercle* t = Cer(ArcDeg(100, 0, 270));
    t->CalculEncombrement();
    t->GetEncombrement(&lo, &hi);
    ExpectPoint(lo, -100, -100, 0, 1e-9);
    ExpectPoint(hi, 100, 100, 0, 1e-9);
    base->Unlock();
    // A full circle: centre plus or minus the radius in its plane.
    Cercle* p = Cer(Arc({510, 20, 7}, {500, 30, 7}, {490, 20, 7}, true));
    p->CalculEncombrement();
    p->GetEncombrement(&lo, &hi);
    // Centre (500, 20), radius 10: the low y of 10 is on none of the three stored points, so the
    // box must come from the radius.
    ExpectPoint(lo, 490, 10, 7, 1e-9);
    ExpectPoint(hi, 510, 30, 7, 1e-9);
    // An upright circle (normal along x).
    Cercle* v = Cer(Arc({0, 100, 0}, {0, 0, 100}, {0, -100, 0}, true));
    v->CalculEncombrement();
    v->GetEncombrement(&lo, &hi);
    ExpectPoint(lo, 0, -100, -100, 1e-9);
    ExpectPoint(hi, 0, 100, 100, 1e-9);
    base->Unlock();
}

TEST_F(CercleTest, PickingOnTheWholeCircle) {
    Cercle* c = Cer(Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0}));
    // Three equally far defining points: the lowest number; never the centre.
    XPoint3 o(0, 0, 0);
    EXPECT_EQ(c->CoinProche(&o), 1u);
    XPoint3 q(-90, 5, 0);
    EXPECT_EQ(c->CoinProche(&q), 3u);
    XPoint3 loin(2e8, 0, 0);
    // Zero means that no defining point is near enough.
    EXPECT_EQ(c->CoinProche(&loin), 0u);
    // The centre itself comes to the start point.
    c->PointProche(&o);
    ExpectPoint(o, 100, 0, 0, 1e-9);
    // Outside the arc's limits the whole circle still counts.
    XPoint3 dessous(0, -100, 0);
    EXPECT_NEAR(c->DistPtElem(&dessous), 0, 1e-9);
    XPoint3 haut(0, -200, 50);
    // 200 - 100 = 100 in the plane and 50 in height, combined as a right triangle.
    EXPECT_NEAR(c->DistPtElem(&haut), std::sqrt(100.0 * 100 + 50 * 50), 1e-9);
    c->PointProche(&haut);
    // The point is moved in place and loses its height.
    ExpectPoint(haut, 0, -100, 0, 1e-9);
    XPoint3 axe(0, 0, 30);
    // On the axis the expected distance is the height alone; the radius does not enter.
    EXPECT_NEAR(c->DistPtElem(&axe), 30, 1e-9);
    XPoint3 r(300, 0, 9);
    const XVecteur3 v = c->VecteurNormal(XVecteur3(0, 0, 0), &r);
    // The vector runs from the centre to the circle on the side of r, with the radius as its
    // length and the height of 9 dropped.
    ExpectPoint(XPoint3(v.x, v.y, v.z), 100, 0, 0, 1e-9);
    XPoint3 p(1, 1, 1);
    // Points are numbered from 1; a refused number leaves the output untouched.
    EXPECT_EQ(c->GetPt(&p, 4), -1);
    ExpectPoint(p, 1, 1, 1);
    EXPECT_EQ(c->GetPt(&p, 2), 0);
    ExpectPoint(p, 0, 100, 0);
    base->Unlock();
}

TEST_F(CercleTest, Coherence) {
    Cercle* c = Cer(Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0}));
    EXPECT_TRUE(c->IsCoherent());
    c->SetPInter({-100, 0, 0});
    // An intermediate point on an end leaves only two distinct points, which fix no circle.
    EXPECT_FALSE(c->IsCoherent());
    EXPECT_FALSE(kiv::elements::GetVerificationsCleanUpKiv().CercleCoherent(c));
    c->SetPInter({0, 100, 0});
    c->SetPFin({100, 0, 0});
    // Start and end may coincide as long as the intermediate point is elsewhere.
    EXPECT_TRUE(c->IsCoherent());
    c->SetPFin({100, 0, 2e20});
    EXPECT_FALSE(c->IsCoherent());
    base->Unlock();
}

TEST_F(CercleTest, WorkPlaneCut) {
    ConvertisseurInstalle convertisseur;
    DessinEnregistreur dessin;
    // In the work plane: the shifted planes leave it on opposite sides.
    Cercle* plat = Cer(Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0}, true));
    EXPECT_EQ(plat->CoupeGreen(dessin.AsTDessin()), 1);
    // Above it, parallel: both on one side.
    plat->SetPDep({100, 0, 50});
    plat->SetPInter({0, 100, 50});
    plat->SetPFin({-100, 0, 50});
    EXPECT_EQ(plat->CoupeGreen(dessin.AsTDessin()), 0);
    base->Unlock();
    // Upright, through the plane: cut; its upper half arc only: not cut.
    Cercle* debout = Cer(Arc({100, 0, 0}, {0, 0, 100}, {-100, 0, 0}, true));
    EXPECT_EQ(debout->CoupeGreen(dessin.AsTDessin()), 1);
    base->Unlock();
    Cercle* arc = Cer(Arc({100, 0, 10}, {0, 0, 100}, {-100, 0, 10}));
    // The whole circle through these points would reach down to about z = -101, but the arc stays
    // at z = 10 or above, so only its own extent may count.
    EXPECT_EQ(arc->CoupeGreen(dessin.AsTDessin()), 0);
    base->Unlock();
}

TEST_F(CercleTest, DrawsAndExplodesAsCircleOrArc) {
    ConvertisseurInstalle convertisseur;
    DessinEnregistreur dessin;
    Cercle* c = Cer(Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0}));
    c->SetCouleur(0xABCDEF);
    c->Trace(dessin.AsTDessin());
    // The arc call takes start, end, intermediate, which is not the stored order.
    std::vector<std::string> attendu = {"dash", "pen 0 0 ABCDEF", "arc (100,0,0) (-100,0,0) (0,100,0)"};
    EXPECT_EQ(dessin.appels, attendu);
    ProcEnregistreur proc;
    c->DoExplosion(proc);
    ASSERT_EQ(proc.appels.size(), 2u);
    EXPECT_EQ(proc.appels[1], "arc (100,0,0) (-100,0,0) (0,100,0)");
    // The flag alone switches both outputs from arc to circle; the three points stay the same.
    c->FlagON(ElemFlag::kPleinCercle);
    // The recorder accumulates calls, so earlier ones are dropped first.
    dessin.appels.clear();
    c->Trace(dessin.AsTDessin());
    EXPECT_EQ(dessin.appels.back(), "cercle (100,0,0) (-100,0,0) (0,100,0)");
    proc.appels.clear();
    c->DoExplosion(proc);
    EXPECT_EQ(proc.appels[1], "cer (100,0,0) (-100,0,0) (0,100,0)");

    CercleParam param;
    c->GetVElemParam(&param);
    EXPECT_NEAR(double(param.fRayon), 100, 1e-9);
    EXPECT_EQ(param.fCouleur.Get(), 0xABCDEFu);
    char nom[32];
    c->GetName(nom);
    EXPECT_STREQ(nom, "Cercle");
    base->Unlock();
}

TEST(Angle3Vec, QuadrantsAgreeWithAtan2) {
    const XVecteur3 A(1, 0, 0), B(0, 1, 0);
    for (int d = -180; d < 180; d += 15) {
        const double a = d * kPi / 180;
        const double r = Angle3Vec(A, B, XVecteur3(std::cos(a), std::sin(a), 0));
        // The result lies between -225 and 135 degrees, not in the range of atan2: a direction at
        // 150 comes back as -210. The tolerance covers 135 itself, where rounding may land on
        // either bound.
        EXPECT_GE(r, -5 * kPi / 4 - 1e-12) << d;
        EXPECT_LT(r, 3 * kPi / 4 + 1e-12) << d;
        // The remainder removes whole turns, so -210 and 150 count as equal.
        EXPECT_NEAR(std::remainder(r - std::atan2(std::sin(a), std::cos(a)), 2 * kPi), 0, 1e-12) << d;
    }
}

}  // namespace
