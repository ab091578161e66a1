// Blocks built from their histories: walls along a line, of a given length,
// placed by an insertion point, blocks over quadrilaterals and triangle
// thirds, and rotated copies.
#include <gtest/gtest.h>

#include <cmath>

#include "BaseElements.h"
#include "elements/Bloc.h"

using namespace elemtest;

namespace {

// Gives only the up direction: walls built with this 1000-long vector below still stand 250000 or
// 300 high, as their height parameter says.
const XVecteur3 kHaut(0, 0, 1000);

class BlocConstruction : public BaseElements {
protected:
    // The block, read at once (records move when the database grows).
    Bloc* B(uint32_t id) {
        // The cast is unchecked, so the id must belong to a Bloc. The pointer is used after the
        // unlock, so fetch it again after creating another element rather than keeping it.
        auto* b = static_cast<Bloc*>(base->GetElem(id));
        base->Unlock();
        return b;
    }

    // A wall history 1000-like: width, base, height, alignment, R5, vertical
    // flag, inclination.
    uint32_t Mur(uint32_t f, XPoint3 p1, XPoint3 p2, std::vector<double> params, int16_t* code) {
        // The parameters go through untouched and in order, so a test can pass too few of them on
        // purpose. In 1004 and 1012 histories the fifth value is the wall length.
        return Histo<Bloc>(f, {Pnt::Libre(p1), Pnt::Libre(p2), Pnt::Vecteur(kHaut)}, params, code);
    }
    // Each top corner is compared with the stored bottom corner below it, raised along z only, so
    // this suits blocks with vertical sides. The list needs four corners, in the block's own
    // order.
    void ExpectCoins(Bloc* b, const std::vector<XPoint3>& bas, double hauteur) {
        for (uint32_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const XPoint3& p = b->GetPtBasStocke(k);
            ExpectPoint(p, bas[k].x, bas[k].y, bas[k].z, 1e-6);
            ExpectPoint(b->GetPtHautStocke(k), p.x, p.y, p.z + hauteur, 1e-6);
        }
    }
};

TEST_F(BlocConstruction, WallAlongABaseLineFollowsItsAlignment) {
    struct Cas {
        uint32_t fonction;
        double alignement;
        std::vector<XPoint3> bas;
    };
    // For a line running along +x, corners 0 and 1 lie on the +y side and 2 and 3 come back on the
    // other. With width 40000, alignment 2 puts the line midway (y from 20000 to -20000), 1 puts
    // the whole wall on the +y side and 3 on the -y side.
    const Cas cas[] = {
        {1000, 2, {{0, 20000, 0}, {100000, 20000, 0}, {100000, -20000, 0}, {0, -20000, 0}}},
        {1001, 2, {{0, 20000, 0}, {100000, 20000, 0}, {100000, -20000, 0}, {0, -20000, 0}}},
        {1000, 1, {{0, 40000, 0}, {100000, 40000, 0}, {100000, 0, 0}, {0, 0, 0}}},
        {1000, 3, {{0, 0, 0}, {100000, 0, 0}, {100000, -40000, 0}, {0, -40000, 0}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.alignement);
        // 99 is neither of the codes expected here, 0 or -1, so a history that never writes its
        // code fails the test.
        int16_t code = 99;
        const uint32_t id =
            Mur(c.fonction, {0, 0, 0}, {100000, 0, 0}, {40000, 0, 250000, c.alignement, 0, 0, 0}, &code);
        EXPECT_EQ(code, 0);
        ExpectCoins(B(id), c.bas, 250000);
        EXPECT_EQ(B(id)->GetVisibilite(), Bloc::kVisibiliteTout);
        base->Unlock();
    }
    // The base offset raises the wall along the up vector; the vertical flag
    // ignores the stored vector.
    int16_t code = 99;
    // The stored vector lies along the base line and could not raise a wall. With the sixth value
    // at 1 the wall still rises along z: bottom at 50, top at 50 + 300 = 350.
    const uint32_t id = Histo<Bloc>(1000, {Pnt::Libre({0, 0, 0}), Pnt::Libre({1000, 0, 0}), Pnt::Vecteur({1000, 0, 0})},
                                    {200, 50, 300, 2, 0, 1, 0}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(B(id), {{0, 100, 50}, {1000, 100, 50}, {1000, -100, 50}, {0, -100, 50}}, 300);
}

TEST_F(BlocConstruction, AShortBaseLineFailsAndKeepsTheCorners) {
    int16_t code = 99;
    // Together with the next wall this brackets the shortest accepted line: 3.9 is refused and 4
    // is built. The refused block still exists in the base, with its corners at the origin.
    const uint32_t court = Mur(1000, {0, 0, 0}, {3.9, 0, 0}, {200, 0, 300, 2, 0, 0, 0}, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(B(court)->GetPtBasStocke(1), XPoint3(0, 0, 0));
    const uint32_t quatre = Mur(1000, {0, 0, 0}, {4, 0, 0}, {200, 0, 300, 2, 0, 0, 0}, &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(B(quatre)->GetPtBasStocke(1), 4, 100, 0);
    // A missing value reads as a failure.
    Mur(1000, {0, 0, 0}, {1000, 0, 0}, {200, 0, 300}, &code);
    EXPECT_EQ(code, -1);
    // An unknown function number.
    Mur(1002, {0, 0, 0}, {1000, 0, 0}, {200, 0, 300, 2, 0, 0, 0}, &code);
    EXPECT_EQ(code, -1);
}

TEST_F(BlocConstruction, InclinationTiltsTheWidthTruncatedFor1000ButNotFor1004) {
    int16_t code = 99;
    const uint32_t id = Mur(1000, {0, 0, 0}, {100000, 0, 0}, {40000, 0, 250000, 2, 0, 0, 4500}, &code);
    EXPECT_EQ(code, 0);
    // The inclination is in hundredths of a degree, so 4500 is 45 degrees. The half width 20000
    // turns about the base line and gives 20000 * 0.7071 = 14142.1 in both y and z, positive for
    // corner 0 and negative for corner 3.
    const double d = 20000 * std::sqrt(0.5);
    ExpectPoint(B(id)->GetPtBasStocke(0), 0, d, d, 1e-6);
    ExpectPoint(B(id)->GetPtBasStocke(3), 0, -d, -d, 1e-6);
    // 0.5 hundredths truncate to nothing for 1000 ...
    const uint32_t droit = Mur(1000, {0, 0, 0}, {100000, 0, 0}, {40000, 0, 250000, 2, 0, 0, 0.5}, &code);
    // Without the truncation z would be about 1.745 here, far beyond the tolerance.
    ExpectPoint(B(droit)->GetPtBasStocke(0), 0, 20000, 0, 1e-6);
    // ... and incline a 1004 wall by 0.005 degree.
    const uint32_t penche = Mur(1004, {0, 0, 0}, {10, 0, 0}, {40000, 0, 250000, 2, 100000, 0, 0.5}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(B(penche)->GetPtBasStocke(0).z, 20000 * std::sin(0.005 * M_PI / 180), 1e-6);
}

TEST_F(BlocConstruction, WallOfAGivenLengthIsCentredOrStartsAtTheFirstPoint) {
    int16_t code = 99;
    // The two points are only 10 apart and give the direction; the length is 100000. Centred on
    // their midpoint x = 5, the wall runs from 5 - 50000 = -49995 to 50005.
    const uint32_t centre = Mur(1004, {0, 0, 0}, {10, 0, 0}, {200, 0, 300, 2, 100000, 0, 0}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(B(centre)->GetPtBasStocke(0).x, -49995, 1e-6);
    EXPECT_NEAR(B(centre)->GetPtBasStocke(1).x, 50005, 1e-6);
    const uint32_t depart = Mur(1012, {0, 0, 0}, {10, 0, 0}, {200, 0, 300, 2, 100000, 0, 0}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(B(depart)->GetPtBasStocke(0).x, 0, 1e-6);
    EXPECT_NEAR(B(depart)->GetPtBasStocke(1).x, 100000, 1e-6);
    // A zero length is refused even though the two points are distinct; the distance between them
    // is not used instead.
    const uint32_t nul = Mur(1012, {0, 0, 0}, {10, 0, 0}, {200, 0, 300, 2, 0, 0, 0}, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(B(nul)->GetPtBasStocke(1), XPoint3(0, 0, 0));
}

// The type says which spot of the 1000 by 200 base lands on P. Type 3 is corner 0, type 0 is
// corner 3 (so corner 0 is 200 further in y), type 20 is the centre and type 9 the middle of the
// far end. The 9000 rotation is 90 degrees about P, and type 5 is refused.
TEST_F(BlocConstruction, InsertionPointTypePlacesTheWall) {
    struct Cas {
        double type;
        double rotation;
        int16_t code;
        XPoint3 b0;
        XPoint3 b1;
    };
    // Width 200, length 1000, P = (5000, 5000, 0).
    const Cas cas[] = {
        {3, 0, 0, {5000, 5000, 0}, {6000, 5000, 0}},
        {0, 0, 0, {5000, 5200, 0}, {6000, 5200, 0}},
        {20, 0, 0, {4500, 5100, 0}, {5500, 5100, 0}},
        {9, 0, 0, {4000, 5100, 0}, {5000, 5100, 0}},
        {3, 9000, 0, {5000, 5000, 0}, {5000, 6000, 0}},
        {5, 0, -1, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.type);
        int16_t code = 99;
        const uint32_t id = Histo<Bloc>(1005, {Pnt::Libre({5000, 5000, 0}), Pnt::Vecteur(kHaut)},
                                        {200, 0, 300, c.type, 1000, c.rotation, 0, 0}, &code);
        EXPECT_EQ(code, c.code);
        ExpectPoint(B(id)->GetPtBasStocke(0), c.b0.x, c.b0.y, c.b0.z, 1e-6);
        ExpectPoint(B(id)->GetPtBasStocke(1), c.b1.x, c.b1.y, c.b1.z, 1e-6);
        base->Unlock();
    }
}

TEST_F(BlocConstruction, QuadrilateralIsFlattenedOntoThePlaneOfItsFirstPoints) {
    int16_t code = 99;
    // The first three points fix the plane z = 0. The fourth, 70 above it, is brought down to it,
    // then the base offset lifts all four corners to z = 10.
    const uint32_t id = Histo<Bloc>(
        1003, {Pnt::Libre({0, 0, 0}), Pnt::Libre({1000, 0, 0}), Pnt::Libre({1000, 500, 0}),
               Pnt::Libre({0, 500, 70}), Pnt::Vecteur(kHaut)},
        {10, 300, 0}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(B(id), {{0, 0, 10}, {1000, 0, 10}, {1000, 500, 10}, {0, 500, 10}}, 300);
    // Aligned points: refused, nothing built.
    const uint32_t aligne = Histo<Bloc>(
        1003, {Pnt::Libre({0, 0, 0}), Pnt::Libre({1000, 0, 0}), Pnt::Libre({2000, 0, 0}),
               Pnt::Libre({0, 500, 0}), Pnt::Vecteur(kHaut)},
        {10, 300, 0}, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(B(aligne)->GetPtBasStocke(3), XPoint3(0, 0, 0));
    // Between a bottom plane and the sloped plane of the points.
    const uint32_t entre = Histo<Bloc>(
        1024, {Pnt::Libre({0, 0, 100}), Pnt::Libre({1000, 0, 200}), Pnt::Libre({1000, 500, 200}),
               Pnt::Libre({0, 500, 100}), Pnt::Libre({7, 7, -50}), Pnt::Vecteur(kHaut)},
        {0}, &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(B(entre)->GetPtBasStocke(2), 1000, 500, -50, 1e-6);
    ExpectPoint(B(entre)->GetPtHautStocke(2), 1000, 500, 200, 1e-6);
    ExpectPoint(B(entre)->GetPtHautStocke(3), 0, 500, 100, 1e-6);
}

TEST_F(BlocConstruction, TriangleThirdAroundTheFirstVertex) {
    int16_t code = 99;
    const uint32_t id = Histo<Bloc>(
        1020, {Pnt::Libre({0, 0, 0}), Pnt::Libre({300, 0, 0}), Pnt::Libre({0, 300, 0}), Pnt::Vecteur(kHaut)},
        {20, 100, 0}, &code);
    EXPECT_EQ(code, 0);
    // The corners are the first vertex, the middle of the first side (150, 0), the centroid (300 /
    // 3, 300 / 3) and the middle of the side back from the third vertex (0, 150).
    ExpectCoins(B(id), {{0, 0, 20}, {150, 0, 20}, {100, 100, 20}, {0, 150, 20}}, 100);
    // Here the fourth point gives the bottom plane z = 0 and the triangle itself the top, so the
    // height of 500 comes from the points and not from a parameter.
    const uint32_t plans = Histo<Bloc>(1023,
                                       {Pnt::Libre({0, 0, 500}), Pnt::Libre({300, 0, 500}), Pnt::Libre({0, 300, 500}),
                                        Pnt::Libre({1, 1, 0}), Pnt::Vecteur(kHaut)},
                                       {1}, &code);
    EXPECT_EQ(code, 0);
    ExpectCoins(B(plans), {{0, 0, 0}, {150, 0, 0}, {100, 100, 0}, {0, 150, 0}}, 500);
    Histo<Bloc>(1022, {Pnt::Libre({0, 0, 0}), Pnt::Libre({3, 3, 3}), Pnt::Libre({6, 6, 6}), Pnt::Vecteur(kHaut)},
                {20, 100, 0}, &code);
    EXPECT_EQ(code, -1);
}

TEST_F(BlocConstruction, RotatedCopyLiftsTurnsAndTakesTheSourcesOwnColour) {
    int16_t code = 99;
    const uint32_t source = Mur(1000, {0, 0, 0}, {1000, 0, 0}, {200, 0, 300, 2, 0, 0, 0}, &code);
    ASSERT_EQ(code, 0);
    // The qualified call runs Element3D's own version even if Bloc overrides it; the copy must
    // then carry this stored colour.
    B(source)->Element3D::SetCouleur(0x123456);
    B(source)->SetComposition(42);
    B(source)->FlagON(ElemFlag::kSelection);
    base->Unlock();
    // The first point carries the source's id and the second is the centre of rotation. Values are
    // the angle in hundredths of a degree, the lift and the extra height. The lambda writes the
    // shared code, so check it before the next copy.
    auto copie = [&](double angle, double leve, double plus) {
        return Histo<Bloc>(11014, {Pnt::VecteurDe(source, kHaut), Pnt::Libre({0, 0, 0})}, {angle, leve, plus}, &code);
    };
    const uint32_t meme = copie(0, 0, 0);
    EXPECT_EQ(code, 0);
    for (uint32_t k = 0; k < 4; ++k) {
        // With no turn, lift or extra height, the corners must match exactly, without tolerance.
        EXPECT_EQ(B(meme)->GetPtBasStocke(k), B(source)->GetPtBasStocke(k));
        EXPECT_EQ(B(meme)->GetPtHautStocke(k), B(source)->GetPtHautStocke(k));
    }
    EXPECT_EQ(B(meme)->GetCouleurStockee(), 0x123456u);
    EXPECT_EQ(B(meme)->GetComposition(), 42u);
    const uint32_t haut = copie(0, 100, 500);
    EXPECT_EQ(code, 0);
    // The lift moves the whole block and the extra height only its top: 0 + 100 = 100 below, 300 +
    // 100 + 500 = 900 above.
    ExpectPoint(B(haut)->GetPtBasStocke(0), 0, 100, 100);
    ExpectPoint(B(haut)->GetPtHautStocke(0), 0, 100, 900);
    const uint32_t tourne = copie(9000, 0, 0);
    EXPECT_EQ(code, 0);
    // A quarter turn about the origin takes (x, y) to (-y, x), so the source's corner (1000, 100)
    // lands on (-100, 1000).
    ExpectPoint(B(tourne)->GetPtBasStocke(1), -100, 1000, 0, 1e-6);
    base->Unlock();
}

TEST_F(BlocConstruction, RotatedCopyRefusesASourceThatIsNoBlock) {
    const uint32_t seg = Segment({0, 0, 0}, {100, 0, 0});
    int16_t code = 99;
    // Three failing sources follow: a segment, an id that names no element of this small base, and
    // a history without points. Each must return -1, and the block made from the segment keeps its
    // corners at the origin.
    const uint32_t pasBloc =
        Histo<Bloc>(11014, {Pnt::VecteurDe(seg, kHaut), Pnt::Libre({0, 0, 0})}, {0, 0, 0}, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(B(pasBloc)->GetPtHautStocke(2), XPoint3(0, 0, 0));
    Histo<Bloc>(11014, {Pnt::VecteurDe(999, kHaut), Pnt::Libre({0, 0, 0})}, {0, 0, 0}, &code);
    EXPECT_EQ(code, -1);
    Histo<Bloc>(11014, {}, {0, 0, 0}, &code);
    EXPECT_EQ(code, -1);
}

TEST_F(BlocConstruction, ReplayShowsEveryEdgeAgain) {
    int16_t code = 99;
    const uint32_t id = Mur(1000, {0, 0, 0}, {1000, 0, 0}, {200, 0, 300, 2, 0, 0, 0}, &code);
    // Clears every visibility bit first, so the full mask found afterwards can only come from the
    // replay. Edges hidden by hand therefore do not survive ExecuteHistos on a wall history.
    B(id)->VisibiliteOFF(0xFFFFFFFF);
    EXPECT_EQ(B(id)->ExecuteHistos(), 0);
    EXPECT_EQ(B(id)->GetVisibilite(), Bloc::kVisibiliteTout);
    base->Unlock();
}

}  // namespace
