// Angular dimensions: construction from history, extension lines, the
// explosion and its text, picking and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "BaseCotations.h"
#include "geometry/TMatrice4.h"

using namespace elemtest;

namespace {

using Angulaires = BaseCotations;

// Written out to double precision, so the 1e-12 tolerances below test the dimension and not this
// constant.
constexpr double kPi = 3.141592653589793;

// The points are given as vertex, first side, second side, then the position that sets the arc's
// radius. The position at 50000 puts both arc ends 50000 from the vertex, and each extension is
// the rest of the way to its measured point: 100000 - 50000 = 50000.
TEST_F(Angulaires, RightAngleFromHistory) {
    int16_t code = 99;
    const uint32_t id = Angulaire({0, 0, 0}, {100000, 0, 0}, {0, 100000, 0}, {50000, 0, 0}, &code);
    ASSERT_EQ(code, 0);
    CotationA* c = CA(id);
    ExpectPoint(c->GetOrigine(), 50000, 0, 0);
    ExpectPoint(c->GetExtremite(), 0, 50000, 0);
    ExpectPoint(c->GetCentre(), 0, 0, 0);
    EXPECT_NEAR(c->GetAngle(), kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(c->GetRappel1(), 50000);
    EXPECT_DOUBLE_EQ(c->GetRappel2(), 50000);
    EXPECT_NEAR(c->GetAngleTexte(), 0.0, 1e-12);

    // An exploded arc is recorded as start, end and a point between them. That third point lies on
    // the bisector at radius 50000, which tells the quarter turn from the three-quarter one
    // sharing its ends.
    Releve r = Explose(c);
    ASSERT_EQ(r.arcs.size(), 1u);
    ExpectPoint(r.arcs[0][0], 50000, 0, 0);
    ExpectPoint(r.arcs[0][1], 0, 50000, 0);
    ExpectPoint(r.arcs[0][2], 50000 * std::sqrt(0.5), 50000 * std::sqrt(0.5), 0);
    ASSERT_EQ(r.textes.size(), 1u);
    EXPECT_EQ(r.textes[0].texte, "90.00");
    // The "Angle" style draws both extension lines.
    EXPECT_GE(r.segments.size(), 2u);
    ExpectPoint(r.segments[0].second, 100000, 0, 0);

    // Measured counter-clockwise.
    const uint32_t bas = Angulaire({0, 0, 0}, {100000, 0, 0}, {0, -100000, 0}, {50000, 0, 0}, &code);
    ASSERT_EQ(code, 0);
    // From +x counter-clockwise to -y is three quarters of a turn, so swapping the two sides gives
    // the complementary angle instead of the same one.
    EXPECT_NEAR(CA(bas)->GetAngle(), 3 * kPi / 2, 1e-12);
    // The first side along y: the text turns back to the work plane's axis.
    const uint32_t tourne = Angulaire({0, 0, 0}, {0, 100000, 0}, {-100000, 0, 0}, {0, 50000, 0}, &code);
    ASSERT_EQ(code, 0);
    // GetAngle is in radians, but the text angle is in degrees.
    EXPECT_NEAR(CA(tourne)->GetAngleTexte(), -90.0, 1e-9);
}

// With no usable angle to measure, the construction must report -1. The code starts at 99, so a
// call that leaves it untouched fails the test as well.
TEST_F(Angulaires, DegenerateAnglesAreRefused) {
    struct Cas {
        XPoint3 a, b, p;
    };
    const Cas cas[] = {
        {{0, 0, 0}, {100, 0, 0}, {-100, 0, 0}},  // straight angle
        {{0, 0, 0}, {100, 0, 0}, {300, 0, 0}},   // null angle
        {{0, 0, 0}, {0, 0, 0}, {0, 100, 0}},     // vertex on the first side's point
        {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}},   // both side points equal
        {{0, 0, 0}, {100, 0, 0}, {0, 0, 0}},     // vertex on the second side's point
    };
    for (const Cas& c : cas) {
        int16_t code = 99;
        Angulaire(c.a, c.b, c.p, {50, 0, 0}, &code);
        EXPECT_EQ(code, -1);
    }
}

TEST_F(Angulaires, TextsStayWithinThirtyCharacters) {
    int16_t code = 99;
    CotationA* c = CA(Angulaire({0, 0, 0}, {100000, 0, 0}, {0, 100000, 0}, {50000, 0, 0}, &code));
    StyleCotation style;
    char out[64];
    // Filling the buffer with Z means the terminating zero has to be written by TraiterTexte.
    std::memset(out, 'Z', sizeof out);
    // The two values after the template are the length and the angle in degrees. Fixed text is cut
    // at the limit: 26 letters and 4 digits make 30.
    c->TraiterTexte(&style, "abcdefghijklmnopqrstuvwxyz0123456789", 1.0, 90.0, out);
    EXPECT_STREQ(out, "abcdefghijklmnopqrstuvwxyz0123");
    // Several values: the one that would pass 30 characters is left out.
    c->TraiterTexte(&style, "^0 ^0 ^0 ^0 ^0 ^0 ^0", 1.0, 90.0, out);
    // Each "90.00 " takes 6 characters, so five of them fill the 30 exactly and a sixth value
    // would not fit.
    EXPECT_STREQ(out, "90.00 90.00 90.00 90.00 90.00 ");
    // "^1": the length in the style's unit.
    c->TraiterTexte(&style, "^1", 78539.8, 90.0, out);
    EXPECT_EQ(std::string(out), Ecrit(78539.8));
    // A caret followed by neither 0 nor 1, or by nothing, is copied as it stands.
    c->TraiterTexte(&style, "^2^", 1.0, 90.0, out);
    EXPECT_STREQ(out, "^2^");
}

// The length is taken at the radius of the first measured point, 100000, and not on the drawn arc
// at 50000: a quarter turn gives about 157080 instead of 78540.
TEST_F(Angulaires, ArcLengthThroughTheFirstMeasuredPoint) {
    int16_t code = 99;
    CotationA* c = CA(Angulaire({0, 0, 0}, {100000, 0, 0}, {0, 100000, 0}, {50000, 0, 0}, &code));
    c->SetTexte("^1");
    for (uint32_t style : {9u, 1u}) {  // with and without extension lines
        c->SetStyleIndex(style);
        Releve r = Explose(c);
        ASSERT_EQ(r.textes.size(), 1u);
        EXPECT_EQ(r.textes[0].texte, Ecrit(kPi / 2 * 100000)) << style;
    }
}

TEST_F(Angulaires, ExtensionLinesReachTheMeasuredPoints) {
    int16_t code = 99;
    CotationA* c = CA(Angulaire({0, 0, 0}, {100000, 0, 0}, {0, 100000, 0}, {50000, 0, 0}, &code));
    StyleCotation style;
    style.SetFlag(StyleCotation::kLignesAttache);
    XPoint3 A, B;
    // Index 0 is the first side and 1 the second. The line runs past the arc towards the vertex,
    // from 50000 down to 35000, and ends on the measured point.
    ASSERT_TRUE(c->GetLigneRappel(style, A, B, 0, false));
    ExpectPoint(A, 35000, 0, 0);
    ExpectPoint(B, 100000, 0, 0);
    ASSERT_TRUE(c->GetLigneRappel(style, A, B, 1, false));
    ExpectPoint(A, 0, 35000, 0);
    ExpectPoint(B, 0, 100000, 0);
    EXPECT_FALSE(c->GetLigneRappel(StyleCotation(), A, B, 0, false));
    // The last argument forces the line even when the style has no extension bit. It then starts
    // on the arc itself, without the 15000 overrun.
    ASSERT_TRUE(c->GetLigneRappel(StyleCotation(), A, B, 0, true));
    ExpectPoint(A, 50000, 0, 0);
}

TEST_F(Angulaires, PickingAndTransform) {
    int16_t code = 99;
    CotationA* c = CA(Angulaire({0, 0, 0}, {100000, 0, 0}, {0, 100000, 0}, {50000, 0, 0}, &code));
    XPoint3 p(1000, 40000, 0);
    // Corner 1 is the arc's end at (0, 50000) and corner 0 its start. They are the only two
    // points, so GetPt refuses index 2.
    EXPECT_EQ(c->CoinProche(&p), 1u);
    XPoint3 q(40000, 1000, 0);
    EXPECT_EQ(c->CoinProche(&q), 0u);
    XPoint3 out;
    EXPECT_EQ(c->GetPt(&out, 2), -1);
    XPoint3 loin(100000, 0, 0);
    EXPECT_DOUBLE_EQ(c->DistPtElem(&loin), 50000);
    XVecteur3 t;
    c->GetTangenteDep(&t);
    // At the start of a counter-clockwise arc on the +x side, the tangent points towards +y.
    EXPECT_GT(t.y, 0.0);

    TMatrice4 m;
    m.InitTranslate(10, 20, 0);
    // A translation must move the centre and both ends together, leaving the angle and the normal
    // unchanged.
    EXPECT_EQ(c->ModifierElem(&m, 1), 1);
    ExpectPoint(c->GetCentre(), 10, 20, 0);
    ExpectPoint(c->GetOrigine(), 50010, 20, 0);
    EXPECT_NEAR(c->GetAngle(), kPi / 2, 1e-12);
    const XVecteur3 n = c->GetNormal(0);
    ExpectPoint(XPoint3(n.x, n.y, n.z), 0, 0, 1);
}

}  // namespace
