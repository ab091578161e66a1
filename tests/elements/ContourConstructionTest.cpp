// Contours rebuilt from their histories, and the histories refused because
// their result would not fit the record or names what is not there.
#include <gtest/gtest.h>

#include <cmath>

#include "BaseContours.h"
#include "database/Regeneration.h"

using namespace elemtest;

namespace {

using ContourConstruction = BaseContours;

const XVecteur3 kHaut(0, 0, 1);

TEST_F(ContourConstruction, PolylineOfTwoPointsIsAnOpenLine) {
    int16_t code = 9;
    const uint32_t id =
        Histo(Contour::kPolyligne, {Pnt::Libre({0, 0, 0}), Pnt::Libre({100, 0, 0})}, {}, 2, &code,
              Contour::kFerme | Contour::kRempli | Contour::kFace);
    ASSERT_EQ(code, 0);
    Contour* c = Cont(id);
    EXPECT_FALSE(c->Is(Contour::kFerme));
    EXPECT_FALSE(c->Is(Contour::kRempli));
    EXPECT_FALSE(c->Is(Contour::kFace));
    EXPECT_TRUE(c->Is(Contour::kTrace));
    EXPECT_EQ(c->GetNbPt(), 2);
    EXPECT_TRUE(c->HasHistorique());
    // One point only: refused, nothing changed.
    const uint32_t un = Histo(Contour::kPolyligne, {Pnt::Libre({0, 0, 0})}, {}, 2, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(Cont(un)->GetNbPt(), 0);
    base->Unlock();
}

TEST_F(ContourConstruction, Rectangles) {
    int16_t code = 9;
    const uint32_t r =
        Histo(Contour::kRectangle, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({200, 100, 0})}, {}, 4,
              &code);
    ASSERT_EQ(code, 0);
    std::vector<XPoint3> p = Points(Cont(r));
    ASSERT_EQ(p.size(), 4u);
    ExpectPoint(p[0], 0, 0, 0);
    ExpectPoint(p[1], 200, 0, 0);
    ExpectPoint(p[2], 200, 100, 0);
    ExpectPoint(p[3], 0, 100, 0);
    EXPECT_DOUBLE_EQ(Cont(r)->GetNormalStockee().z, 1.0);

    // Radius 0: the seven points of each corner at that corner.
    const uint32_t r0 = Histo(Contour::kRectangleArrondi,
                              {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({200, 100, 0})}, {0}, 28, &code);
    ASSERT_EQ(code, 0);
    p = Points(Cont(r0));
    ASSERT_EQ(p.size(), 28u);
    for (int i = 0; i < 7; ++i) {
        ExpectPoint(p[i], 200, 100, 0);
        ExpectPoint(p[7 + i], 0, 100, 0);
        ExpectPoint(p[14 + i], 0, 0, 0);
        ExpectPoint(p[21 + i], 200, 0, 0);
    }
    // A radius over half of both sides: all on the circle round the centre,
    // each corner's last point on the next corner's first.
    const uint32_t r1 = Histo(Contour::kRectangleArrondi,
                              {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({200, 100, 0})}, {300}, 28, &code);
    ASSERT_EQ(code, 0);
    p = Points(Cont(r1));
    for (const XPoint3& q : p)
        EXPECT_NEAR(Distance(q, XPoint3(100, 50, 0)), 300.0, 1e-9);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Distance(p[size_t(7 * c + 6)], p[size_t(7 * c + 7)]), 0.0, 1e-9);
    base->Unlock();
}

TEST_F(ContourConstruction, PolygonsAndEllipses) {
    int16_t code = 9;
    const uint32_t hex =
        Histo(Contour::kPolygone, {Pnt::Vecteur(kHaut), Pnt::Libre({10, 20, 0}), Pnt::Libre({1010, 20, 0})}, {6.7}, 6,
              &code);
    ASSERT_EQ(code, 0);
    std::vector<XPoint3> p = Points(Cont(hex));
    ASSERT_EQ(p.size(), 6u);
    ExpectPoint(p[0], 1010, 20, 0);
    EXPECT_NEAR(p[1].x, 10 + 500, 1e-9);
    EXPECT_NEAR(p[1].y, 20 + 1000 * std::sqrt(3.0) / 2, 1e-9);

    // The second semi-axis from Q, signed: Q below the first axis turns it.
    const uint32_t el = Histo(Contour::kEllipse,
                              {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({300, 0, 0}),
                               Pnt::Libre({50, -100, 0})},
                              {4}, 4, &code);
    ASSERT_EQ(code, 0);
    p = Points(Cont(el));
    ASSERT_EQ(p.size(), 4u);
    ExpectPoint(p[0], 300, 0, 0);
    EXPECT_NEAR(p[1].y, -100, 1e-9);
    EXPECT_NEAR(p[2].x, -300, 1e-9);

    struct Refus {
        uint32_t fonction;
        std::vector<Pnt> points;
        std::vector<double> params;
        int32_t place;
    };
    const std::vector<Refus> refus = {
        // Zero radius.
        {Contour::kPolygone, {Pnt::Vecteur(kHaut), Pnt::Libre({5, 5, 0}), Pnt::Libre({5, 5, 0})}, {6}, 6},
        // Q on the first axis line.
        {Contour::kEllipse,
         {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({300, 0, 0}), Pnt::Libre({900, 0, 0})},
         {8},
         8},
        // More sides or points than the record was given room for.
        {Contour::kPolygone, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({100, 0, 0})}, {7}, 6},
        {Contour::kEllipse,
         {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({300, 0, 0}), Pnt::Libre({0, 100, 0})},
         {1e12},
         8},
    };
    for (const Refus& r : refus) {
        SCOPED_TRACE(r.params[0]);
        const uint32_t id = Histo(r.fonction, r.points, r.params, r.place, &code);
        EXPECT_EQ(code, -1);
        EXPECT_EQ(Cont(id)->GetLongueurTableau(), 0);
        EXPECT_FALSE(Cont(id)->HasHistorique());
    }
    // No sides: an empty run.
    const uint32_t vide =
        Histo(Contour::kPolygone, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({100, 0, 0})}, {-3}, 0,
              &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Cont(vide)->GetLongueurTableau(), 4);
    EXPECT_EQ(Cont(vide)->GetNbPt(), 0);
    base->Unlock();
}

TEST_F(ContourConstruction, FaceBetweenTwoSegments) {
    const uint32_t s1 = Segment({0, 0, 0}, {100, 0, 0});
    const uint32_t s2 = Segment({0, 50, 0}, {100, 50, 0});
    const uint32_t s3 = Segment({100, 50, 0}, {0, 50, 0});
    int16_t code = 9;
    const uint32_t f =
        Histo(Contour::kDeuxSegments, {Pnt::Sur(s1, {0, 0, 0}), Pnt::Sur(s2, {0, 0, 0})}, {}, 4, &code, Contour::kTrace);
    ASSERT_EQ(code, 0);
    // P1, P2, Q2, Q1 is a plain quadrilateral.
    std::vector<XPoint3> p = Points(Cont(f));
    ExpectPoint(p[2], 100, 50, 0);
    ExpectPoint(p[3], 0, 50, 0);
    EXPECT_TRUE(Cont(f)->Is(Contour::kFerme | Contour::kRempli | Contour::kFace));
    EXPECT_FALSE(Cont(f)->Is(Contour::kTrace));
    // With the second segment the other way round it would cross: Q1, Q2.
    const uint32_t g = Histo(Contour::kDeuxSegments, {Pnt::Sur(s1, {0, 0, 0}), Pnt::Sur(s3, {0, 0, 0})}, {}, 4, &code);
    ASSERT_EQ(code, 0);
    p = Points(Cont(g));
    ExpectPoint(p[2], 100, 50, 0);
    ExpectPoint(p[3], 0, 50, 0);
    // A missing element, or one that is not a segment: refused.
    const uint32_t cercle = Arc({0, 0, 0}, {50, 50, 0}, {100, 0, 0});
    for (uint32_t autre : {uint32_t(999), cercle}) {
        const uint32_t h = Histo(Contour::kDeuxSegments, {Pnt::Sur(s1, {0, 0, 0}), Pnt::Sur(autre, {0, 0, 0})}, {}, 4,
                                 &code);
        EXPECT_EQ(code, -1);
        EXPECT_EQ(Cont(h)->GetNbPt(), 0);
    }
    base->Unlock();
}

TEST_F(ContourConstruction, CutsOfAnotherContour) {
    std::vector<XPoint3> huit;
    for (int i = 0; i < 8; ++i)
        huit.push_back({double(i), double(i * i), 0});
    const uint32_t source = Libre(huit);
    struct Cas {
        double s, e;
        std::vector<int> attendus;
    };
    const std::vector<Cas> cas = {
        {2, 5, {2, 3, 4, 5}},
        {5, 2, {5, 6, 7, 0, 1, 2}},
        {3, 3, {3, 4, 5, 6, 7, 0, 1, 2, 3}},
    };
    for (const Cas& k : cas) {
        int16_t code = 9;
        const uint32_t id = Histo(Contour::kCoupe2, {Pnt::Sur(source, {0, 0, 0})}, {k.s, k.e}, 9, &code);
        ASSERT_EQ(code, 0);
        const std::vector<XPoint3> p = Points(Cont(id));
        ASSERT_EQ(p.size(), k.attendus.size());
        for (size_t i = 0; i < p.size(); ++i)
            EXPECT_EQ(p[i].x, double(k.attendus[i]));
    }
    // Indices past the source, or a cut longer than the record's room:
    // refused before anything is written.
    const std::vector<std::pair<std::vector<double>, int32_t>> refus = {
        {{2, 8}, 9}, {{-1, 2}, 9}, {{9, 2}, 9}, {{5, 2}, 5}};
    for (const auto& [params, place] : refus) {
        int16_t code = 9;
        const uint32_t id = Histo(Contour::kCoupe2, {Pnt::Sur(source, {0, 0, 0})}, params, place, &code);
        EXPECT_EQ(code, -1);
        EXPECT_EQ(Cont(id)->GetLongueurTableau(), 0);
    }
    // The source must be a contour.
    const uint32_t seg = Segment({0, 0, 0}, {1, 0, 0});
    int16_t code = 9;
    Histo(Contour::kCoupe2, {Pnt::Sur(seg, {0, 0, 0})}, {0, 1}, 9, &code);
    EXPECT_EQ(code, -1);
    base->Unlock();
}

// The database replays a history with room to grow behind the record: a
// replay that gives more points than before makes the record hold them, its
// history behind them, and the next replay and save find both whole.
TEST_F(ContourConstruction, ARecordGrowsWithTheRunItsReplayWrites) {
    int16_t code = 9;
    const uint32_t id =
        Histo(Contour::kPolygone, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({100, 0, 0})}, {4}, 4, &code);
    ASSERT_EQ(code, 0);
    Historique* h = nullptr;
    ASSERT_EQ(Cont(id)->GetHistorique(&h), 0);
    h->SetParam(9.0, 1);
    base->Unlock();
    ASSERT_EQ(Regeneration::ExecuteHistorique(*base, id), 0);
    Contour* c = Cont(id);
    EXPECT_EQ(c->GetNbPt(), 9);
    ASSERT_EQ(c->GetHistorique(&h), 0);
    EXPECT_GE(c->GetTaille(), uint32_t(c->GetHistoriquePos()) + h->GetTaille());
    double cotes = 0.0;
    EXPECT_EQ(h->GetParam(&cotes, 1), 0);
    EXPECT_EQ(cotes, 9.0);
    XPoint3 centre;
    EXPECT_EQ(h->GetPt(&centre, 2, base.get()), 0);
    ExpectPoint(centre, 0, 0, 0);
    base->Unlock();
    // Fewer points again: the record keeps its room, the history follows.
    ASSERT_EQ(Cont(id)->GetHistorique(&h), 0);
    h->SetParam(5.0, 1);
    base->Unlock();
    ASSERT_EQ(Regeneration::ExecuteHistorique(*base, id), 0);
    ASSERT_EQ(Cont(id)->GetNbPt(), 5);
    ASSERT_EQ(Cont(id)->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetParam(&cotes, 1), 0);
    EXPECT_EQ(cotes, 5.0);
    ExpectPoint(Points(Cont(id))[0], 100, 0, 0);
    base->Unlock();
}

TEST_F(ContourConstruction, UnknownFunctionNumbersAreRefused) {
    int16_t code = 9;
    Histo(1606, {Pnt::Libre({0, 0, 0}), Pnt::Libre({1, 0, 0})}, {}, 2, &code);
    EXPECT_EQ(code, -1);
    // Rooms take their own numbers and the cut, not the shaped contours.
    Histo<ContourPiece>(Contour::kRectangle, {Pnt::Vecteur(kHaut), Pnt::Libre({0, 0, 0}), Pnt::Libre({2, 1, 0})}, {}, 4,
                        &code);
    EXPECT_EQ(code, -1);
    Histo<ContourPiece>(ContourPiece::kPolyligne, {Pnt::Libre({0, 0, 0}), Pnt::Libre({1, 0, 0}), Pnt::Libre({1, 1, 0})},
                        {}, 3, &code);
    EXPECT_EQ(code, 0);
    base->Unlock();
}

}  // namespace
