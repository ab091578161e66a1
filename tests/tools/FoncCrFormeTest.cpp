// The rectangle, polygon and ellipse tools through the document: the
// rectangle follows the grid's turn, a flat and a too small rounded
// rectangle, the polygon's first vertex and record, the ellipse's refusal
// and turn, and point counts the contour cannot hold.
#include <gtest/gtest.h>

#include <cmath>

#include "application/TKiVView.h"
#include "tools/ContourHarness.h"
#include "tools/FoncCrContourRect.h"
#include "values/Trame.h"

namespace {

class OutilsForme : public ContourHarness {
protected:
    void TearDown() override {
        prefs->fTrame->fAngle.Set(0.0);
        ContourHarness::TearDown();
    }
    // The one contour made since `avant` contours; none gives an empty list.
    std::vector<XPoint3> Nouveau(size_t avant) {
        const auto c = Contours();
        return c.size() == avant + 1 ? Sommets(c.back()) : std::vector<XPoint3>{};
    }
};

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// With the grid turned 30 degrees the rectangle's sides follow it; its first
// vertex is the first corner and its third the second. On one horizontal
// line with the grid at 0 it is flat, still built. One undo each.
TEST_F(OutilsForme, TheRectangleFollowsTheGrid) {
    const XPoint3 A(0, 0, 0), B(300000, 100000, 0), C(300000, 0, 0);
    struct Cas {
        double grille;
        XPoint3 b;
    };
    for (const Cas& k : {Cas{30.0, B}, Cas{0.0, C}}) {
        prefs->fTrame->fAngle.Set(k.grille * kDeg);
        Outil<FoncCrContourRect>(1601);
        Clic(A);
        Clic(k.b);
        const auto s = Nouveau(0);
        ASSERT_EQ(s.size(), 4u) << k.grille;
        ExpectPt(s[0], A);
        ExpectPt(s[2], k.b);
        const XVecteur3 cote = s[1] - s[0], d(std::cos(k.grille * kDeg), std::sin(k.grille * kDeg), 0);
        EXPECT_NEAR((cote ^ d).Norme(), 0.0, 1e-6);
        EXPECT_NEAR((s[3] - s[0]) * d, 0.0, 1e-6);
        if (k.grille == 0.0) {
            ExpectPt(s[3], A);
            ExpectPt(s[1], k.b);
        }
        EXPECT_NE(Flags(Contours()[0]) & Contour::kRempli, 0u);
        Annuler();
        EXPECT_TRUE(Contours().empty());
    }
}

// Dragged in the drawing view from its menu command: the press is the first
// corner and the release the second, the sides turned with the grid.
TEST_F(OutilsForme, ARectangleDraggedOutInTheView) {
    prefs->fTrame->fAngle.Set(30.0 * kDeg);
    TKiVView* vue = DocumentFixture::Vue(doc);
    const QPoint p(400, 300), q(560, 380);
    XPoint2 a, b;
    vue->ViewToUserCoord(p, a);
    vue->ViewToUserCoord(q, b);
    auto* outil = Outil<FoncCrContourRect>(1601);
    (*driver)->Move(vue, p, {}, false);
    (*driver)->Drag(vue, p, q, 4);
    (*driver)->Drain();
    const auto s = Nouveau(0);
    ASSERT_EQ(s.size(), 4u);
    ExpectPt(s[0], XPoint3(a.x, a.y, 0), 1.0);
    ExpectPt(s[2], XPoint3(b.x, b.y, 0), 1.0);
    const XVecteur3 d(std::cos(30 * kDeg), std::sin(30 * kDeg), 0);
    EXPECT_NEAR(((s[1] - s[0]) ^ d).Norme(), 0.0, 1e-3);
    EXPECT_EQ(outil->GetNbClics(), 0);
    Annuler();
    EXPECT_TRUE(Contours().empty());
}

// Sides shorter than twice the radius: a 28-point circle of the radius
// round the midpoint, wider than the clicks. The outline commands fill
// nothing.
TEST_F(OutilsForme, ASmallRoundedRectangleIsACircle) {
    prefs->fContourParam->fRayon.Set(40000);
    Outil<FoncCrContourRect>(1604);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(20000, 10000, 0));
    const auto s = Nouveau(0);
    ASSERT_EQ(s.size(), 28u);
    for (const XPoint3& p : s) EXPECT_NEAR((p - XPoint3(10000, 5000, 0)).Norme(), 40000.0, 1e-6);
    EXPECT_EQ(Flags(Contours()[0]) & Contour::kRempli, 0u);
}

// Corners of radius R: the outline starts on the corner centred at
// M + A' + B', runs counter-clockwise in 28 points, 1180 bytes with its
// history (four points, the radius) and 888 without.
TEST_F(OutilsForme, RoundedCornersKeepTheirRadius) {
    prefs->fContourParam->fRayon.Set(40000);
    for (const bool h : {true, false}) {
        Historiques(h);
        Outil<FoncCrContourRect>(1602);
        Clic(XPoint3(0, 0, 0));
        Clic(XPoint3(300000, 200000, 0));
        const auto s = Nouveau(0);
        ASSERT_EQ(s.size(), 28u);
        ExpectPt(s[0], XPoint3(300000, 160000, 0));
        ExpectPt(s[3], XPoint3(260000 + 40000 * std::cos(45 * kDeg), 160000 + 40000 * std::sin(45 * kDeg), 0));
        ExpectPt(s[6], XPoint3(260000, 200000, 0));
        ExpectPt(s[7], XPoint3(40000, 200000, 0));
        ExpectPt(s[14], XPoint3(0, 40000, 0));
        ExpectPt(s[21], XPoint3(260000, 0, 0));
        const uint32_t id = Contours()[0];
        EXPECT_EQ(TailleFichier(id), h ? 1180u : 888u);
        if (h) {
            EXPECT_EQ(Hist(id).valeurs, 1u);
        }
        Annuler();
    }
}

// 'plgn' 6: a hexagon from the second click, counter-clockwise, 584 bytes
// with its history (three points, value 6) and 360 without.
TEST_F(OutilsForme, AHexagonAndItsRecord) {
    prefs->fContourParam->fNbCotes.Set(6u);
    for (const bool h : {true, false}) {
        Historiques(h);
        Outil<FoncCrPolygone>(1613);
        Clic(XPoint3(0, 0, 0));
        Clic(XPoint3(100000, 0, 0));
        const auto s = Nouveau(0);
        ASSERT_EQ(s.size(), 6u);
        ExpectPt(s[0], XPoint3(100000, 0, 0));
        ExpectPt(s[1], XPoint3(50000, 100000 * std::sin(60 * kDeg), 0));
        const uint32_t id = Contours()[0];
        EXPECT_EQ(TailleFichier(id), h ? 584u : 360u);
        if (h) {
            EXPECT_EQ(Hist(id).fonction, 1613u);
            EXPECT_EQ(Hist(id).points, 3u);
        }
        Annuler();
    }
}

// A count the contour cannot hold builds nothing and says so; 3 and the
// 16-bit limit are taken.
TEST_F(OutilsForme, PointCountsOutsideTheirBoundsAreRefused) {
    struct Cas {
        uint32_t n;
        bool fait;
    };
    for (const Cas& k : {Cas{0, false}, Cas{2, false}, Cas{32768, false}, Cas{4000000000u, false}, Cas{3, true},
                         Cas{32767, true}}) {
        prefs->fContourParam->fNbCotes.SetHorsBornes(k.n);
        for (int16_t commande : {int16_t(1614), int16_t(1616)}) {
            Outil<FonctionT>(commande);
            Clic(XPoint3(0, 0, 0));
            Clic(XPoint3(100000, 0, 0));
            if (commande == 1616) Clic(XPoint3(0, 50000, 0));
            const auto c = Contours();
            EXPECT_EQ(c.size(), k.fait ? 1u : 0u) << k.n << " " << commande;
            if (k.fait) {
                EXPECT_EQ(Sommets(c[0]).size(), k.n);
                Annuler();
            } else {
                EXPECT_EQ(Message(), GetKivMessage(5));
            }
        }
    }
}

// The third click on the first axis makes no ellipse; on the other side
// the same ellipse runs the other way round.
TEST_F(OutilsForme, TheEllipseTurnsTowardsItsThirdPoint) {
    prefs->fContourParam->fNbCotes.Set(8u);
    Outil<FoncCrEllipse>(1615);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(200000, 0, 0));
    Clic(XPoint3(-50000, 0, 0));
    EXPECT_TRUE(Contours().empty());
    EXPECT_EQ(Message(), GetKivMessage(5));

    std::vector<XPoint3> s[2];
    int i = 0;
    for (const double y : {100000.0, -100000.0}) {
        Outil<FoncCrEllipse>(1616);
        Clic(XPoint3(0, 0, 0));
        Clic(XPoint3(200000, 0, 0));
        Clic(XPoint3(30000, y, 0));
        s[i] = Nouveau(size_t(i));
        ASSERT_EQ(s[i].size(), 8u);
        ++i;
    }
    ExpectPt(s[0][0], XPoint3(200000, 0, 0));
    ExpectPt(s[0][2], XPoint3(0, 100000, 0));
    for (size_t k = 0; k < 8; ++k) ExpectPt(s[1][k], s[0][(8 - k) % 8]);
}

}  // namespace

namespace {

// The rubber band of each shape, circle and point tool builds its preview
// at the cursor and adds nothing to the drawing.
TEST_F(OutilsForme, PreviewsAddNothing) {
    struct Cas {
        int16_t commande;
        int clics;
    };
    const Cas cas[] = {{1601, 1}, {1602, 1}, {1613, 1}, {1615, 1}, {1615, 2}, {1300, 0}, {1303, 1}, {1302, 1},
                       {1302, 2}, {1312, 2}, {1901, 1}, {1904, 1}, {1905, 1}};
    const XPoint3 clics[2] = {XPoint3(0, 0, 0), XPoint3(-200000, 50000, 0)};
    for (const Cas& k : cas) {
        Outil<FonctionT>(k.commande);
        const int32_t avant = Elements();
        for (int i = 0; i < k.clics; ++i) Clic(clics[i]);
        Bouger(QPoint(400, 300));
        Bouger(QPoint(420, 330));
        EXPECT_EQ(Elements(), avant) << k.commande;
        EXPECT_EQ(doc->FonctionActive()->GetEtape(), k.clics) << k.commande;
    }
}

}  // namespace
