// The zoom commands and tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "application/TKivDoc.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "tools/FoncZoom.h"
#include "tools/VueHarness.h"

namespace {

class FoncZoomTest : public VueHarness {
protected:
    void Echelle(int32_t n, int32_t den, XPoint2 c = XPoint2(0, 0)) {
        ASSERT_EQ(d->SetScale(c, n, den, 1), 0) << n << "/" << den;
    }
    using VueHarness::Echelle;
};

TEST_F(FoncZoomTest, FixedFactors) {
    struct Cas {
        int32_t n, den;
        int16_t commande;
        int32_t n2, den2;
    } cas[] = {
        {1, 5000, 31009, 1, 2500},  {1, 5000, 31010, 1, 10000}, {2, 5000, 31010, 1, 5000},
        {1, 2501, 31009, 2, 2501},  {5, 1, 31019, 1, 1},        {1, 1, 31019, 1, 5},
        {1, 5000, 31018, 1, 10000}, {3, 5000, 31018, 3, 10000},
    };
    for (const Cas& c : cas) {
        Echelle(c.n, c.den);
        Commande(c.commande);
        EXPECT_EQ(Echelle(), std::make_pair(c.n2, c.den2))
            << c.commande << " from " << c.n << "/" << c.den;
        // The slot keeps the new scale.
        const Photo p = d->GetPhoto(uint32_t(d->GetIndexPhoto()));
        EXPECT_EQ(p.GetNumerateur(), c.n2);
        EXPECT_EQ(p.GetDenominateur(), c.den2);
    }
}

TEST_F(FoncZoomTest, PreviousScaleTwiceRestores) {
    Echelle(1, 5000);
    Commande(31009);
    ASSERT_EQ(Echelle(), std::make_pair(1, 2500));
    Commande(31007);
    EXPECT_EQ(Echelle(), std::make_pair(1, 5000));
    Commande(31007);
    EXPECT_EQ(Echelle(), std::make_pair(1, 2500));
}

// Redrawing at the same scale makes it the previous one, also when nothing
// changes, so that going back afterwards stays where it is.
TEST_F(FoncZoomTest, RedrawAtTheSameScaleBecomesThePreviousScale) {
    Echelle(1, 5000);
    Commande(31009);
    ASSERT_EQ(Echelle(), std::make_pair(1, 2500));
    Commande(31013);
    EXPECT_EQ(Echelle(), std::make_pair(1, 2500));
    Commande(31007);
    EXPECT_EQ(Echelle(), std::make_pair(1, 2500));
    EXPECT_EQ((*driver)->MessageLine().find("?"), std::string::npos) << (*driver)->MessageLine();
}

TEST_F(FoncZoomTest, HomeAndCentring) {
    Echelle(1, 200, XPoint2(12345, 678));
    Commande(31011);
    EXPECT_EQ(Echelle(), std::make_pair(prefs->fEchelleNum, prefs->fEchelleDen));
    EXPECT_EQ(Centre().x, 0);
    EXPECT_EQ(Centre().y, 0);
    // With only Control the centre stays.
    Echelle(1, 200, XPoint2(5000, 7000));
    kiv::qt::InputState::Get().SetModifiers({.control = true});
    Commande(31008);
    kiv::qt::InputState::Get().Reset();
    EXPECT_EQ(Centre().x, 5000);
    EXPECT_EQ(Centre().y, 7000);
    EXPECT_EQ(doc->DoMenuChoice(31021), TKivDoc::kPasPourMoi);
}

// Fitting the world shows the whole drawing, wherever the view was, and the
// viewpoint slot keeps the new scale.
TEST_F(FoncZoomTest, FitTheWorldShowsTheWholeDrawing) {
    Segment(XPoint3(5000000, 2000000, 0), XPoint3(9000000, 3000000, 0));
    Segment(XPoint3(6000000, 2500000, 0), XPoint3(7000000, 4000000, 0));
    Echelle(1, 20, XPoint2(-800000, 100000));
    Commande(31020);
    const Rect2 v = d->GetVisible();
    for (const XPoint2& p : {XPoint2(5000000, 2000000), XPoint2(9000000, 4000000)}) {
        EXPECT_TRUE(v.xMin <= p.x && p.x <= v.xMax && v.yMin <= p.y && p.y <= v.yMax)
            << p.x << "," << p.y << " outside " << v.xMin << "," << v.yMin << " " << v.xMax << ","
            << v.yMax;
    }
    // Not lost in a far larger world: the drawing fills most of one axis.
    EXPECT_GT(std::max(4000000 / (v.xMax - v.xMin), 2000000 / (v.yMax - v.yMin)), 0.5);
    const Photo p = d->GetPhoto(uint32_t(d->GetIndexPhoto()));
    EXPECT_EQ(std::make_pair(p.GetNumerateur(), p.GetDenominateur()), Echelle());
}

TEST_F(FoncZoomTest, RectangleFollowsTheViewsProportions) {
    auto* z = dynamic_cast<FoncZoom*>(Commande(31012));
    ASSERT_NE(z, nullptr);
    const Rect2 v = d->GetVisible();
    const double w = v.xMax - v.xMin, h = v.yMax - v.yMin;
    Rect2 r;
    const XPoint2 a(0, 0), b(100, 10), c(10, 100);
    ASSERT_TRUE(z->GetRectZoom(&r, &a, &b));
    EXPECT_NEAR(r.xMax - r.xMin, 100, 1e-9);
    EXPECT_NEAR(r.yMax - r.yMin, 100 * h / w, 1e-9);
    EXPECT_NEAR((r.xMin + r.xMax) / 2, 50, 1e-9);
    EXPECT_NEAR((r.yMin + r.yMax) / 2, 5, 1e-9);
    ASSERT_TRUE(z->GetRectZoom(&r, &a, &c));
    EXPECT_NEAR(r.yMax - r.yMin, 100, 1e-9);
    EXPECT_NEAR(r.xMax - r.xMin, 100 * w / h, 1e-9);
    EXPECT_FALSE(z->GetRectZoom(&r, &a, &a));

    // The drag zooms onto its rectangle.
    Echelle(1, 5000);
    const XPoint2 coin1(-1000, -1000), coin2(30000, 2000);
    Appui(XPoint3(0, 0, 0), coin1);
    Appui(XPoint3(1, 0, 0), coin2, true);
    const Rect2 apres = d->GetVisible();
    EXPECT_GT(Echelle().first * 5000.0 / Echelle().second, 1.0);
    EXPECT_NEAR((apres.xMin + apres.xMax) / 2, 14500, 1);
    // The scale is a quotient of integers: the width shown is the dragged
    // one within the rounding of the quotient.
    EXPECT_NEAR(apres.xMax - apres.xMin, 31000, 31000 * 0.02);
}

TEST_F(FoncZoomTest, FactorAroundAClick) {
    Echelle(1, 5000);
    Commande(31017);  // factor 1: only recentres
    Appui(XPoint3(0, 0, 0), XPoint2(4000, -2000));
    EXPECT_EQ(Echelle(), std::make_pair(1, 5000));
    EXPECT_EQ(Centre().x, 4000);
    EXPECT_EQ(Centre().y, -2000);
    Commande(31015);  // factor 5
    Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
    EXPECT_EQ(Echelle(), std::make_pair(1, 1000));
    Commande(31014);  // 1:1
    Appui(XPoint3(0, 0, 0), XPoint2(10, 10));
    EXPECT_EQ(Echelle(), std::make_pair(1, 1));
}

TEST_F(FoncZoomTest, LiveZoomLevelWithTheFirstClickKeepsTheScale) {
    Echelle(1, 5000);
    ASSERT_NE(dynamic_cast<FoncZoomD*>(Commande(31044)), nullptr);
    Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
    // A move up shows a closer view and puts the scale back afterwards.
    const XPoint2 haut(0, 100);
    XPoint3 c(0, 0, 0);
    doc->FonctionActive()->SetLastPntS(nullptr, nullptr, nullptr, &haut);
    doc->FonctionActive()->Reticule2(c);
    EXPECT_EQ(Echelle(), std::make_pair(1, 5000));
    Appui(XPoint3(5, 0, 0), XPoint2(50, 0));
    EXPECT_EQ(Echelle(), std::make_pair(1, 5000));

    // Released above the first click: closer.
    Commande(31044);
    Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
    Appui(XPoint3(5, 0, 0), XPoint2(0, 20000));
    EXPECT_GT(double(Echelle().first) / Echelle().second, 1.0 / 5000);
}

// The read-out palette's scale follows every zoom at once, by key, by menu
// command or by a zoom tool, without waiting for the cursor to move.
TEST_F(FoncZoomTest, ReadOutShowsTheNewScaleAtOnce) {
    kiv::qt::TWindow* palette = doc->GetPal(kPalCoordonnees);
    ASSERT_NE(palette, nullptr);
    kiv::qt::TView* zoom = palette->FindSubView(kiv::qt::kCoordZoom);
    ASSERT_NE(zoom, nullptr);
    Echelle(1, 5000);
    DocumentFixture::Vue(doc)->BecomeTarget();
    Touche(Qt::Key_Less, "<");
    EXPECT_EQ(zoom->Text(), "1 / 10000");
    Touche(Qt::Key_Greater, ">");
    EXPECT_EQ(zoom->Text(), "1 / 5000");
    struct Cas {
        int16_t commande;
        const char* texte;
    } cas[] = {{31019, "1 / 25000"}, {31007, "1 / 5000"}, {31011, nullptr}};
    for (const Cas& c : cas) {
        Commande(c.commande);
        const auto [n, den] = Echelle();
        EXPECT_EQ(zoom->Text(), std::to_string(n) + " / " + std::to_string(den)) << c.commande;
        if (c.texte != nullptr) {
            EXPECT_EQ(zoom->Text(), c.texte) << c.commande;
        }
    }
    // A tool's zoom, ended by its click.
    Commande(31015);
    Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
    const auto [n, den] = Echelle();
    EXPECT_EQ(zoom->Text(), std::to_string(n) + " / " + std::to_string(den));
    // Fitting the drawing.
    Segment(XPoint3(5000000, 2000000, 0), XPoint3(9000000, 3000000, 0));
    Echelle(1, 1);
    Commande(31022);
    const auto [n2, den2] = Echelle();
    ASSERT_NE(std::make_pair(n2, den2), std::make_pair(1, 1));
    EXPECT_EQ(zoom->Text(), std::to_string(n2) + " / " + std::to_string(den2));
}

// The read-out follows every move of the mouse, and the wheel's zoom shows
// its scale at once.
TEST_F(FoncZoomTest, ReadOutFollowsTheMouseAndTheWheel) {
    kiv::qt::TWindow* palette = doc->GetPal(kPalCoordonnees);
    ASSERT_NE(palette, nullptr);
    kiv::qt::TView* zoom = palette->FindSubView(kiv::qt::kCoordZoom);
    kiv::qt::TView* x = palette->FindSubView(kiv::qt::kCoordX3);
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(x, nullptr);
    Echelle(1, 100);
    OutilHarness::Cliquer(QPoint(400, 300));
    Bouger(QPoint(400, 300));
    const std::string avant = x->Text();
    Bouger(QPoint(460, 300));
    const std::string apres = x->Text();
    EXPECT_NE(apres, avant);
    for (int delta : {120, 120, -120, 60, 60}) {
        const auto echelle = Echelle();
        (*driver)->Wheel(DocumentFixture::Vue(doc), QPoint(460, 300), delta);
        (*driver)->Drain();
        const auto [n, den] = Echelle();
        EXPECT_EQ(zoom->Text(), std::to_string(n) + " / " + std::to_string(den)) << delta;
        if (delta == 60) continue;
        EXPECT_NE(Echelle(), echelle) << delta;
    }
    Bouger(QPoint(400, 300));
    EXPECT_NE(x->Text(), apres);
}

}  // namespace
