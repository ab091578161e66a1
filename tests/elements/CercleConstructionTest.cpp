#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "BaseElements.h"
#include "database/ElemFabrique.h"

using namespace elemtest;

namespace {

constexpr double kPi = 3.14159265358979323846;
const XVecteur3 kHaut(0, 0, 1);

class CercleConstruction : public BaseElements {
protected:
    // Checks the circle's three stored points, its full-circle flag and code.
    void Attendu(uint32_t id, XPoint3 S, XPoint3 I, XPoint3 E, bool plein, double tol = 1e-9) {
        Cercle* c = Cer(id);
        ExpectPoint(c->GetPDepStocke(), S.x, S.y, S.z, tol);
        ExpectPoint(c->GetPInterStocke(), I.x, I.y, I.z, tol);
        ExpectPoint(c->GetPFinStocke(), E.x, E.y, E.z, tol);
        EXPECT_EQ(c->IsPlein(), plein);
        base->Unlock();
    }
    XPoint3 Centre(uint32_t id) {
        XPoint3 C;
        Cer(id)->GetCentre(C);
        base->Unlock();
        return C;
    }
    double Rayon(uint32_t id) {
        const double r = Cer(id)->GetRayon();
        base->Unlock();
        return r;
    }
};

TEST_F(CercleConstruction, CentreRadiusAndAngles) {
    int16_t code = 99;
    uint32_t id = Histo<Cercle>(1300, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0})}, {100}, &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {0, -100, 0}, {100, 0, 0}, {0, 100, 0}, true);

    id = Histo<Cercle>(1308, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0})}, {100, 0, 90}, &code);
    EXPECT_EQ(code, 0);
    const double h = 100 * std::sqrt(0.5);
    Attendu(id, {100, 0, 0}, {h, h, 0}, {0, 100, 0}, false);
    // Equal angles, or 360 apart: the full circle of 1300.
    for (auto a : {std::pair{30.0, 390.0}, std::pair{45.0, 45.0}}) {
        id = Histo<Cercle>(1308, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0})}, {100, a.first, a.second}, &code);
        EXPECT_EQ(code, 0);
        Attendu(id, {0, -100, 0}, {100, 0, 0}, {0, 100, 0}, true);
    }
    // 1311: the third point gives only the radius.
    for (XPoint3 p : {XPoint3(100, 0, 0), XPoint3(0, -100, 0), XPoint3(60, 80, 0)}) {
        id = Histo<Cercle>(1311, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre(p)}, {0, 90}, &code);
        EXPECT_EQ(code, 0);
        Attendu(id, {100, 0, 0}, {h, h, 0}, {0, 100, 0}, false);
    }
    // A zero radius makes the three points coincide.
    Histo<Cercle>(1300, {Pnt::Vecteur(kHaut), Pnt::Libre({5, 5, 5})}, {0}, &code);
    EXPECT_EQ(code, -1);
    // A missing radius joins the code.
    Histo<Cercle>(1300, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0})}, {}, &code);
    EXPECT_EQ(code, -1);
}

TEST_F(CercleConstruction, DiameterCentreAndPointThreePoints) {
    int16_t code = 99;
    uint32_t id = Histo<Cercle>(1301, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({200, 0, 0})}, {}, &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {0, 0, 0}, {100, 100, 0}, {200, 0, 0}, true);
    for (uint32_t f : {1303u, 1306u}) {
        id = Histo<Cercle>(f, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({100, 0, 0})}, {}, &code);
        EXPECT_EQ(code, 0);
        Attendu(id, {100, 0, 0}, {0, -100, 0}, {-100, 0, 0}, true);
    }
    id = Histo<Cercle>(1302, {Pnt::Libre({1, 0, 0}), Pnt::Libre({0, 1, 0}), Pnt::Libre({-1, 0, 0})}, {}, &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, true);
    id = Histo<Cercle>(1307, {Pnt::Libre({1, 0, 0}), Pnt::Libre({0, 1, 0}), Pnt::Libre({-1, 0, 0})}, {}, &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, false);
    // The intermediate point on an end fails the coherence test.
    Histo<Cercle>(1307, {Pnt::Libre({1, 0, 0}), Pnt::Libre({1, 0, 0}), Pnt::Libre({-1, 0, 0})}, {}, &code);
    EXPECT_EQ(code, -1);
    // Numbers outside the table.
    for (uint32_t f : {1299u, 1314u, 1200u}) {
        Histo<Cercle>(f, {Pnt::Libre({1, 0, 0}), Pnt::Libre({0, 1, 0}), Pnt::Libre({-1, 0, 0})}, {}, &code);
        EXPECT_EQ(code, -1) << f;
    }
}

TEST_F(CercleConstruction, ArcByCentreEndAndStartRunsCounterClockwise) {
    int16_t code = 99;
    const double h = 100 * std::sqrt(0.5);
    // Start at 0, end at 90: the quarter through 45.
    uint32_t id = Histo<Cercle>(1313, {Pnt::Libre({0, 0, 0}), Pnt::Libre({0, 100, 0}), Pnt::Libre({100, 0, 0}),
                                       Pnt::Vecteur(kHaut)},
                                {}, &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {100, 0, 0}, {h, h, 0}, {0, 100, 0}, false);
    // Start at 90, end at 0: the three quarters through 225.
    id = Histo<Cercle>(1313, {Pnt::Libre({0, 0, 0}), Pnt::Libre({100, 0, 0}), Pnt::Libre({0, 100, 0}),
                              Pnt::Vecteur(kHaut)},
                       {}, &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {0, 100, 0}, {-h, -h, 0}, {100, 0, 0}, false);
    // Opposite ends: a quarter turn of M x (S - C).
    id = Histo<Cercle>(1313, {Pnt::Libre({0, 0, 0}), Pnt::Libre({-100, 0, 0}), Pnt::Libre({100, 0, 0}),
                              Pnt::Vecteur(kHaut)},
                       {}, &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {100, 0, 0}, {0, 100, 0}, {-100, 0, 0}, false);
    // 1312: start and end brought to the given radius along their
    // directions; the intermediate point along the sum of the given radii.
    id = Histo<Cercle>(1312, {Pnt::Libre({0, 0, 0}), Pnt::Libre({0, 30, 0}), Pnt::Libre({400, 0, 0}),
                              Pnt::Vecteur(kHaut)},
                       {100}, &code);
    EXPECT_EQ(code, 0);
    const double n = std::hypot(400.0, 30.0);
    Attendu(id, {100, 0, 0}, {100 * 400 / n, 100 * 30 / n, 0}, {0, 100, 0}, false);
}

TEST_F(CercleConstruction, TangentToOneElementThroughAPoint) {
    uint32_t seg = Segment({-500, 0, 0}, {500, 0, 0});
    int16_t code = 99;
    // Tangent point: the foot of point 2; point 3 100 above it: radius 50.
    uint32_t id = Histo<Cercle>(1304, {Pnt::Vecteur(kHaut), Pnt::Sur(seg, {30, 40, 0}), Pnt::Libre({30, 100, 0})}, {},
                                &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(Centre(id), 30, 50, 0, 1e-9);
    EXPECT_NEAR(Rayon(id), 50, 1e-9);
    Attendu(id, {30, 0, 0}, {80, 50, 0}, {30, 100, 0}, true);
    id = Histo<Cercle>(1309, {Pnt::Vecteur(kHaut), Pnt::Sur(seg, {30, 40, 0}), Pnt::Libre({30, 100, 0})}, {}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(Cer(id)->IsPlein());
    base->Unlock();
    // Tangent to a circle: the centre on the radius through the tangent point.
    uint32_t c = Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0}, true);
    id = Histo<Cercle>(1304, {Pnt::Vecteur(kHaut), Pnt::Sur(c, {300, 0, 0}), Pnt::Libre({300, 200, 0})}, {}, &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(Centre(id), 300, 0, 0, 1e-6);
    EXPECT_NEAR(Rayon(id), 200, 1e-6);
    // The point 3 on the tangent point's radius line: the normal line runs
    // parallel to the bisector plane, no centre.
    Histo<Cercle>(1304, {Pnt::Vecteur(kHaut), Pnt::Sur(c, {300, 0, 0}), Pnt::Libre({100, 200, 0})}, {}, &code);
    EXPECT_EQ(code, -1);
    // Point 3 on the tangent point: no circle.
    Histo<Cercle>(1304, {Pnt::Vecteur(kHaut), Pnt::Sur(seg, {30, 40, 0}), Pnt::Libre({30, 0, 0})}, {}, &code);
    EXPECT_EQ(code, -1);
    // A missing element.
    Histo<Cercle>(1304, {Pnt::Vecteur(kHaut), Pnt::Sur(77, {30, 40, 0}), Pnt::Libre({30, 100, 0})}, {}, &code);
    EXPECT_EQ(code, -1);
}

TEST_F(CercleConstruction, TangentToTwoSegments) {
    int16_t code = 99;
    // Crossing at the origin, the reference point inside the first quadrant
    // and nearer the x axis: the tangent point on it is its foot.
    uint32_t sx = Segment({-500, 0, 0}, {500, 0, 0});
    uint32_t sy = Segment({0, -500, 0}, {0, 500, 0});
    uint32_t id = Histo<Cercle>(
        1305, {Pnt::Vecteur(kHaut), Pnt::Sur(sy, {0, 0, 0}), Pnt::Sur(sx, {0, 0, 0}), Pnt::Libre({100, 30, 0})}, {},
        &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(Centre(id), 100, 100, 0, 1e-6);
    EXPECT_NEAR(Rayon(id), 100, 1e-6);
    Attendu(id, {100, 0, 0}, {100 - 100 * std::sqrt(0.5), 100 - 100 * std::sqrt(0.5), 0}, {0, 100, 0}, true, 1e-6);
    // Parallel segments in the same direction: the diameter joins the feet,
    // the intermediate point a quarter turn along their direction.
    uint32_t p1 = Segment({0, 0, 0}, {1000, 0, 0});
    uint32_t p2 = Segment({0, 200, 0}, {1000, 200, 0});
    id = Histo<Cercle>(
        1305, {Pnt::Vecteur(kHaut), Pnt::Sur(p1, {0, 0, 0}), Pnt::Sur(p2, {0, 0, 0}), Pnt::Libre({300, 50, 0})}, {},
        &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {300, 0, 0}, {400, 100, 0}, {300, 200, 0}, true, 1e-6);
    // Drawn in opposite directions the directions cancel: the half circle
    // on the side of the first segment's direction.
    uint32_t p3 = Segment({1000, 200, 0}, {0, 200, 0});
    id = Histo<Cercle>(
        1305, {Pnt::Vecteur(kHaut), Pnt::Sur(p1, {0, 0, 0}), Pnt::Sur(p3, {0, 0, 0}), Pnt::Libre({300, 50, 0})}, {},
        &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {300, 0, 0}, {400, 100, 0}, {300, 200, 0}, true, 1e-6);
    // A missing second element.
    Histo<Cercle>(1305,
                  {Pnt::Vecteur(kHaut), Pnt::Sur(p1, {0, 0, 0}), Pnt::Sur(55, {0, 0, 0}), Pnt::Libre({300, 50, 0})},
                  {}, &code);
    EXPECT_EQ(code, -1);
}

TEST_F(CercleConstruction, ArcTangentToTwoSegmentsTakesTheSideOfPointFive) {
    int16_t code = 99;
    uint32_t p1 = Segment({0, 0, 0}, {1000, 0, 0});
    uint32_t p2 = Segment({0, 200, 0}, {1000, 200, 0});
    const std::vector<Pnt> base4 = {Pnt::Vecteur(kHaut), Pnt::Sur(p1, {0, 0, 0}), Pnt::Sur(p2, {0, 0, 0}),
                                    Pnt::Libre({300, 50, 0})};
    // No point 5: the solver's arc.
    uint32_t id = Histo<Cercle>(1310, base4, {}, &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {300, 0, 0}, {400, 100, 0}, {300, 200, 0}, false, 1e-6);
    // Point 5 on the same side of the chord: unchanged.
    std::vector<Pnt> cinq = base4;
    cinq.push_back(Pnt::Libre({900, 100, 0}));
    id = Histo<Cercle>(1310, cinq, {}, &code);
    Attendu(id, {300, 0, 0}, {400, 100, 0}, {300, 200, 0}, false, 1e-6);
    // On the other side: mirrored through the centre.
    cinq.back() = Pnt::Libre({-900, 100, 0});
    id = Histo<Cercle>(1310, cinq, {}, &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {300, 0, 0}, {200, 100, 0}, {300, 200, 0}, false, 1e-6);
}

TEST_F(CercleConstruction, TangentToCirclesAndSegments) {
    int16_t code = 99;
    // Two circles of radius 100 side by side, centres 400 apart; the
    // reference point between them near the first.
    uint32_t c1 = Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0}, true);
    uint32_t c2 = Arc({500, 0, 0}, {400, 100, 0}, {300, 0, 0}, true);
    uint32_t id = Histo<Cercle>(
        1305, {Pnt::Vecteur(kHaut), Pnt::Sur(c1, {0, 0, 0}), Pnt::Sur(c2, {0, 0, 0}), Pnt::Libre({110, 5, 0})}, {},
        &code);
    EXPECT_EQ(code, 0);
    // Touching the first from outside at the foot of the reference point,
    // and the second (here from inside, the solver's choice of side).
    {
        const XPoint3 C = Centre(id);
        const double r = Rayon(id);
        EXPECT_NEAR(Distance(C, {0, 0, 0}), 100 + r, 1e-6);
        EXPECT_NEAR(Distance(C, {400, 0, 0}), r - 100, 1e-6);
        XPoint3 S = Cer(id)->GetPDepStocke();
        base->Unlock();
        ExpectPoint(S, 100 * 110 / std::hypot(110.0, 5.0), 100 * 5 / std::hypot(110.0, 5.0), 0, 1e-9);
    }
    // A segment and a circle, either one nearer the reference point.
    uint32_t sol = Segment({-1000, -300, 0}, {1000, -300, 0});
    for (XPoint3 ref : {XPoint3(0, -280, 0), XPoint3(0, -110, 0)}) {
        SCOPED_TRACE(ref.y);
        id = Histo<Cercle>(1305, {Pnt::Vecteur(kHaut), Pnt::Sur(c1, {0, 0, 0}), Pnt::Sur(sol, {0, 0, 0}), Pnt::Libre(ref)},
                           {}, &code);
        EXPECT_EQ(code, 0);
        const XPoint3 C = Centre(id);
        const double r = Rayon(id);
        EXPECT_NEAR(std::fabs(C.y + 300), r, 1e-6);
        EXPECT_NEAR(Distance(C, {0, 0, 0}), 100 + r, 1e-6);
    }
}

// An element of another kind: the two-element tangent runs no solver.
class AutreGenre : public ElementTE {
public:
    static constexpr int32_t kType = 0x7E0B;
    AutreGenre() { taille = tailleMax = sizeof(AutreGenre); }
    int32_t GetType() override { return kType; }
    double DistPtElem(XPoint3*) override { return 1.0; }
};

TEST_F(CercleConstruction, TangentToAnotherKindKeepsTheResolvedPoints) {
    ElemFabrique::Enregistrer({AutreGenre::kType, sizeof(AutreGenre), 156, &ElemFabrique::Construire<AutreGenre>});
    AutreGenre* a = base->Nouveau<AutreGenre>();
    a->IElemBase(base.get(), nullptr);
    ASSERT_EQ(base->AjouterElement(a, 0, 0), 0);
    const uint32_t autre = a->GetID();
    base->Unlock();
    uint32_t seg = Segment({0, 0, 0}, {1000, 0, 0});
    int16_t code = 99;
    uint32_t id = Histo<Cercle>(1305,
                                {Pnt::Vecteur(kHaut), Pnt::Sur(seg, {100, 0, 0}), Pnt::Sur(autre, {0, 100, 0}),
                                 Pnt::Libre({-100, 0, 0})},
                                {}, &code);
    EXPECT_EQ(code, 0);
    Attendu(id, {100, 0, 0}, {-100, 0, 0}, {0, 100, 0}, true);
    ElemFabrique::Retirer(AutreGenre::kType);
}

}  // namespace
