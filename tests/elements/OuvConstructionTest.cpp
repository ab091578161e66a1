// Openings built from their histories: a point with sizes (1100), measured
// from another face (1120), sized by a frame of the frame library (1121),
// four corners (1118) and two diagonal corners (1119).
#include <gtest/gtest.h>

#include "BaseOuvertures.h"
#include "geometry/TMatrice4.h"

using namespace elemtest;

namespace {

// The straight wall of these tests runs along x from 0 to 10000, its face 0
// at y = 100, face 2 at y = -100, 3000 high.
class OuvConstruction : public BaseOuvertures {
protected:
    void SetUp() override {
        BaseOuvertures::SetUp();
        mur = Mur({0, 0, 0}, {10000, 0, 0});
    }
    // The hole from x0 (corners 0 and 3) to x1 (corners 1 and 2), z0 to z1,
    // crossing the wall from face 0 (y = yF) to face 2 (y = yO).
    static std::vector<XPoint3> Trou(double x0, double x1, double z0, double z1, double yF = 100,
                                     double yO = -100) {
        return {{x0, yF, z0}, {x1, yF, z0}, {x1, yO, z0}, {x0, yO, z0},
                {x0, yF, z1}, {x1, yF, z1}, {x1, yO, z1}, {x0, yO, z1}};
    }
    void ExpectIntact(uint32_t o) { ExpectCoins(o, std::vector<XPoint3>(8, XPoint3(0, 0, 0)), 0); }

    uint32_t mur = 0;
};

TEST_F(OuvConstruction, PointAndSizesLayTheHoleOutByModeOnEitherFace) {
    struct Cas {
        double face;
        double mode;  // 0: absent (centred)
        double x0;
        double x1;
    };
    // Width 900, height 2150, sill 0, picked at x = 5000 on the face.
    const Cas cas[] = {
        {0, 2, 5450, 4550},
        {2, 2, 5450, 4550},
        {0, 0, 5450, 4550},
        // The point on a jamb: the same side of it from both faces.
        {0, 1, 5000, 4100},
        {2, 1, 5000, 4100},
        {0, 3, 5900, 5000},
        {2, 3, 5900, 5000},
        // A face of 4 or more is face 0.
        {5, 2, 5450, 4550},
        {4, 1, 5000, 4100},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "face " << c.face << " mode " << c.mode);
        const double y = c.face == 2 ? -100 : 100;
        std::vector<double> params{900, 2150, 0, c.face};
        if (c.mode != 0)
            params.push_back(c.mode);
        int16_t code = 99;
        const uint32_t o = Ouverture(1100, mur, {Pnt::Libre({5000, y, 1000})}, params, &code);
        EXPECT_EQ(code, 0);
        ExpectCoins(o, Trou(c.x0, c.x1, 0, 2150));
    }
    // The sill height raises the bottom above the wall's bottom, wherever
    // the point was picked.
    int16_t code = 99;
    const uint32_t o =
        Ouverture(1100, mur, {Pnt::Libre({5000, 100, 2900})}, {900, 1200, 900, 0, 2}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(o, Trou(5450, 4550, 900, 2100));
    EXPECT_EQ(B(mur)->GetNbOuverture(), 10u);
}

TEST_F(OuvConstruction, TheHoleFollowsTheWallsThicknessAndSlope) {
    // Face 2 leans out: 200 further at the top than at the bottom.
    const uint32_t penche =
        Bloc8({{0, 100, 0}, {10000, 100, 0}, {10000, -100, 0}, {0, -100, 0}},
              {{0, 100, 3000}, {10000, 100, 3000}, {10000, -300, 3000}, {0, -300, 3000}});
    int16_t code = 99;
    const uint32_t o =
        Ouverture(1100, penche, {Pnt::Libre({5000, 100, 0})}, {900, 1500, 0, 0}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(o, {{5450, 100, 0},
                    {4550, 100, 0},
                    {4550, -100, 0},
                    {5450, -100, 0},
                    {5450, 100, 1500},
                    {4550, 100, 1500},
                    {4550, -200, 1500},
                    {5450, -200, 1500}});
    // The wall made thicker and replayed: the opening replayed after it
    // crosses the new thickness.
    Historique* h = nullptr;
    ASSERT_EQ(B(mur)->GetHistorique(&h), 0);
    h->SetParam(400, 1);
    EXPECT_EQ(B(mur)->ExecuteHistos(), 0);
    base->Unlock();
    const uint32_t trou =
        Ouverture(1100, mur, {Pnt::Libre({5000, 200, 1000})}, {900, 2150, 0, 0, 2}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(trou, Trou(5450, 4550, 0, 2150, 200, -200));
    ASSERT_EQ(B(mur)->GetHistorique(&h), 0);
    h->SetParam(600, 1);
    EXPECT_EQ(B(mur)->ExecuteHistos(), 0);
    base->Unlock();
    EXPECT_EQ(O(trou)->ExecuteHistos(), 0);
    base->Unlock();
    ExpectCoins(trou, Trou(5450, 4550, 0, 2150, 300, -300));
}

TEST_F(OuvConstruction, WithoutAFaceTheClickedPointNamesTheBlockAndTheFace) {
    // The point names a second wall and keeps face 2 in the low 16 bits of
    // its modifier; the father is not asked.
    const uint32_t autre = Mur({0, 5000, 0}, {10000, 5000, 0});
    int16_t code = 99;
    const uint32_t o = Ouverture(1100, mur, {SurBloc(autre, {5000, 4900, 1000}, 0x00030002)},
                                 {900, 2150, 0}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(o, Trou(5450, 4550, 0, 2150, 5100, 4900));
    // A point naming an element that is no block fails, the corners kept.
    const uint32_t segment = Segment({0, 0, 0}, {100, 0, 0});
    const uint32_t rate =
        Ouverture(1100, mur, {SurBloc(segment, {5000, 100, 1000}, 0)}, {900, 2150, 0}, &code);
    EXPECT_EQ(code, -1);
    ExpectIntact(rate);
    const uint32_t rien =
        Ouverture(1100, mur, {SurBloc(999, {5000, 100, 1000}, 0)}, {900, 2150, 0}, &code);
    EXPECT_EQ(code, -1);
    ExpectIntact(rien);
}

TEST_F(OuvConstruction, MissingValuesAndUnknownFunctionsFail) {
    struct Cas {
        uint32_t fonction;
        size_t points;
        std::vector<double> params;
        bool intact;
    };
    const Cas cas[] = {
        {1100, 1, {900, 2150}, true},        // no sill height
        {1100, 1, {900}, true},              // no height
        {1100, 0, {900, 2150, 0, 0}, true},  // no point
        {1121, 1, {0}, true},                // no frame entry
        {1121, 0, {0, 1, 0}, true},          // no point
        {1120, 1, {900, 1200, 900}, true},   // no reference face
        {1101, 1, {900, 2150, 0, 0}, true},  // no such construction
        // The corner constructions go on without a corner and report it.
        {1118, 3, {0}, false},
        {1119, 1, {0, 0}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.fonction << " with " << c.params.size() << " values");
        std::vector<Pnt> points(c.points, Pnt::Libre({5000, 100, 1000}));
        int16_t code = 0;
        const uint32_t o = Ouverture(c.fonction, mur, points, c.params, &code);
        EXPECT_NE(code, 0);
        if (c.intact)
            ExpectIntact(o);
    }
}

TEST_F(OuvConstruction, FromAnotherFaceTheSillIsMeasuredFromIt) {
    struct Cas {
        double seconde;
        double decalage;
        double z0;
    };
    // The bottom face: 900 above the wall's bottom under the point; the top
    // face: 1000 below its top.
    for (const Cas& c : {Cas{4, 900, 900}, Cas{5, -1000, 2000}}) {
        SCOPED_TRACE(c.seconde);
        int16_t code = 99;
        const uint32_t o = Ouverture(1120, mur, {Pnt::Libre({5000, 100, 2500})},
                                     {900, 1200, c.decalage, 0, c.seconde, 2}, &code);
        EXPECT_EQ(code, 0);
        ExpectCoins(o, Trou(5450, 4550, c.z0, c.z0 + 1200));
    }
    // From face 2 the opening's face 0 still lies in the reference face.
    int16_t code = 99;
    const uint32_t o =
        Ouverture(1120, mur, {Pnt::Libre({5000, -100, 2500})}, {900, 1200, 900, 2, 4}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(o, Trou(4550, 5450, 900, 2100, -100, 100));
}

TEST_F(OuvConstruction, FromAnotherFaceEqualOppositeOrUnknownFacesFailBeforeAnyCorner) {
    struct Cas {
        double f;
        double g;
    };
    for (const Cas& c :
         {Cas{0, 0}, Cas{0, 2}, Cas{4, 5}, Cas{1, 3}, Cas{0, 7}, Cas{-1, 4}, Cas{6, 4}}) {
        SCOPED_TRACE(testing::Message() << c.f << " " << c.g);
        int16_t code = 99;
        const uint32_t o = Ouverture(1120, mur, {Pnt::Libre({5000, 100, 2500})},
                                     {900, 1200, 900, c.f, c.g}, &code);
        EXPECT_EQ(code, -1);
        ExpectIntact(o);
    }
    // Without the second face it is face 0: the reference face itself.
    int16_t code = 99;
    const uint32_t o =
        Ouverture(1120, mur, {Pnt::Libre({5000, 100, 2500})}, {900, 1200, 900, 0}, &code);
    EXPECT_EQ(code, -1);
    ExpectIntact(o);
}

TEST_F(OuvConstruction, AFrameOfTheLibraryMakesTheSameHoleAsItsSizes) {
    // The frame library's drawing: 900 wide in x and 2150 high in z.
    BaseDD bibliotheque;
    ASSERT_EQ(bibliotheque.IBaseDD(nullptr, 0, 0), 0);
    {
        const XPoint3 bas[4] = {{100, 0, 0}, {1000, 0, 0}, {1000, 50, 0}, {100, 50, 0}};
        const XPoint3 haut[4] = {
            {100, 0, 2150}, {1000, 0, 2150}, {1000, 50, 2150}, {100, 50, 2150}};
        Bloc* cadre = bibliotheque.Nouveau<Bloc>();
        cadre->IBloc(bas, haut, &bibliotheque, nullptr, 0);
        ASSERT_EQ(bibliotheque.AjouterElement(cadre, 0, 0), 0);
        bibliotheque.Unlock();
    }
    Bibliotheque() = &bibliotheque;
    for (double mode : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(mode);
        int16_t code = 99;
        const uint32_t parTailles =
            Ouverture(1100, mur, {Pnt::Libre({5000, 100, 1000})}, {900, 2150, 300, 0, mode}, &code);
        ASSERT_EQ(code, 0);
        const uint32_t parCadre =
            Ouverture(1121, mur, {Pnt::Libre({5000, 100, 1000})}, {300, 1, 0, mode}, &code);
        EXPECT_EQ(code, 0);
        ExpectCoins(parCadre, Coins(parTailles));
    }
    // A library drawn through a matrix that brings it down to a point is
    // measured without the matrix, which stays in force after.
    TMatrice4 ecrase;
    ecrase.SetScale(0, 0, 0);
    bibliotheque.SetMatrice(&ecrase, nullptr);
    bibliotheque.SetUseMatrice(1);
    XPoint3 lo;
    XPoint3 hi;
    bibliotheque.CalculEncombrement(true);
    bibliotheque.GetEncombrement(&lo, &hi);
    ASSERT_EQ(lo, hi);
    int16_t code = 99;
    const uint32_t parTailles =
        Ouverture(1100, mur, {Pnt::Libre({5000, 100, 1000})}, {900, 2150, 0, 0}, &code);
    const uint32_t ecrasee =
        Ouverture(1121, mur, {Pnt::Libre({5000, 100, 1000})}, {0, 1, 0}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(ecrasee, Coins(parTailles));
    EXPECT_TRUE(bibliotheque.UseMatrice());
    XPoint3 p(100, 200, 300);
    bibliotheque.TransformePt(&p);
    EXPECT_EQ(p, XPoint3(0, 0, 0));
    bibliotheque.GetEncombrement(&lo, &hi);
    EXPECT_EQ(lo, hi);

    // Entry 0 (negative values too), an entry without a library, or a
    // father that is no block fail with the corners kept.
    const uint32_t segment = Segment({0, 0, 0}, {100, 0, 0});
    struct Cas {
        uint32_t pere;
        double entree;
    };
    for (const Cas& c : {Cas{mur, 0}, Cas{mur, -3}, Cas{mur, 2}, Cas{segment, 1}}) {
        SCOPED_TRACE(c.entree);
        const uint32_t o =
            Ouverture(1121, c.pere, {Pnt::Libre({5000, 100, 1000})}, {300, c.entree, 0}, &code);
        EXPECT_EQ(code, -1);
        ExpectIntact(o);
    }
}

TEST_F(OuvConstruction, FourCornersCrossTheWallAlongTheFaceNormalOrVertically) {
    const std::vector<Pnt> coins = {Pnt::Libre({4000, 100, 500}), Pnt::Libre({4000, 100, 1500}),
                                    Pnt::Libre({5000, 100, 1500}), Pnt::Libre({5000, 100, 500})};
    int16_t code = 99;
    const uint32_t o = Ouverture(1118, mur, coins, {0}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(o, Trou(5000, 4000, 500, 1500));
    // Without values the face is the upper half of the first point's
    // modifier.
    std::vector<Pnt> surFace = coins;
    surFace[0] = SurBloc(mur, {4000, -100, 500}, 0x00020005);
    surFace[1].p.y = surFace[2].p.y = surFace[3].p.y = -100;
    const uint32_t deux = Ouverture(1118, mur, surFace, {}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(deux, Trou(5000, 4000, 500, 1500, -100, 100));
    // A face of -1, or one the block does not have, fails.
    std::vector<Pnt> sansFace = coins;
    sansFace[0] = SurBloc(mur, {4000, 100, 500}, int32_t(0xFFFF0000));
    ExpectIntact(Ouverture(1118, mur, sansFace, {}, &code));
    EXPECT_EQ(code, -1);
    // A value beyond 32 bits is held at its bound, no face either.
    for (double face : {9.0, 1e10}) {
        SCOPED_TRACE(face);
        ExpectIntact(Ouverture(1118, mur, coins, {face}, &code));
        EXPECT_EQ(code, -1);
    }

    // A slab whose top rises along x: through its top face the vertical
    // flag gives vertical sides, the face's normal leaning ones.
    const uint32_t dalle = Bloc8({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}},
                                 {{0, 0, 300}, {1000, 0, 400}, {1000, 1000, 400}, {0, 1000, 300}});
    const std::vector<Pnt> dessus = {Pnt::Libre({400, 400, 340}), Pnt::Libre({400, 600, 340}),
                                     Pnt::Libre({600, 600, 360}), Pnt::Libre({600, 400, 360})};
    const uint32_t verticale = Ouverture(1118, dalle, dessus, {5, 1}, &code);
    EXPECT_EQ(code, 0);
    const std::vector<XPoint3> c = Coins(verticale);
    ExpectPoint(c[1], 400, 400, 340, 1e-6);
    ExpectPoint(c[2], 400, 400, 0, 1e-6);
    ExpectPoint(c[7], 600, 600, 0, 1e-6);
    const uint32_t normale = Ouverture(1118, dalle, dessus, {5, 0}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_GT(std::abs(Coins(normale)[2].x - 400), 10.0);
    EXPECT_NEAR(Coins(normale)[2].z, 0, 1e-6);
}

TEST_F(OuvConstruction, TwoDiagonalCornersAndAnEdgeGiveTheOtherTwo) {
    int16_t code = 99;
    const uint32_t o = Ouverture(
        1119, mur, {Pnt::Libre({4000, 100, 500}), Pnt::Libre({5000, 100, 1500})}, {0, 0}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(o, Trou(5000, 4000, 500, 1500));
    // The face in the upper half of the modifier, the edge in its lowest
    // byte; an edge running the other way (edge 2, B2 to B3) gives the same
    // corners.
    const uint32_t m = Ouverture(
        1119, mur, {SurBloc(mur, {4000, 100, 500}, 0x00000002), Pnt::Libre({5000, 100, 1500})}, {},
        &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(m, Trou(5000, 4000, 500, 1500));
    // An edge of -1 or beyond 11, or a face of -1, fails.
    const std::vector<Pnt> deux = {SurBloc(mur, {4000, 100, 500}, 0x000000FF),
                                   Pnt::Libre({5000, 100, 1500})};
    ExpectIntact(Ouverture(1119, mur, deux, {}, &code));
    EXPECT_EQ(code, -1);
    ExpectIntact(Ouverture(1119, mur, {deux[1], deux[1]}, {0, 12}, &code));
    EXPECT_EQ(code, -1);
    ExpectIntact(Ouverture(1119, mur, {deux[1], deux[1]}, {-1, 0}, &code));
    EXPECT_EQ(code, -1);
}

}  // namespace
