// The drawing view, the document's redraw entry, the document window and
// its scroll bars, driven headless.
#include <gtest/gtest.h>

#include <QScrollBar>

#include <climits>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "application/TKiVScrollBar.h"
#include "application/TKiVWin.h"
#include "database/BaseDD.h"
#include "database/KbArret.h"
#include "elements/Segment3.h"
#include "platform/Keyboard.h"
#include "perspective/PrmPers.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"
#include "fakes/FichierOctets.h"
#include "platform/qt/WindowIds.h"
#include "application/DocumentFixture.h"

using kiv::platform::FourCharCode;

namespace {

using DrawingView = DocumentFixture;

// An update of the window that nobody asked for copies the backing image:
// no database redraw. Asking for one redraws once.
TEST_F(DrawingView, AnUpdateNobodyAskedForOnlyCopiesTheImage) {
    TKivDoc* doc = New();
    TKiVView* view = Vue(doc);
    ASSERT_NE(view, nullptr);
    view->repaint();
    const int32_t apres = view->NbTraces();
    EXPECT_GE(apres, 1);  // the first draw draws the database
    EXPECT_FALSE(view->RedrawRequested());
    for (int i = 0; i < 3; ++i) {
        view->update();  // an overlapping window moved away
        view->repaint();
    }
    EXPECT_EQ(view->NbTraces(), apres);
    view->InvalidateAll(true, false);
    view->repaint();
    EXPECT_EQ(view->NbTraces(), apres + 1);
    view->InvalidateAll(false, true);
    view->repaint();
    EXPECT_EQ(view->NbTraces(), apres + 2);
}

// Tracer(level): the active view (the main window's) redraws down to level
// 4, any other down to level 2; level 5 and above redraw nothing.
TEST_F(DrawingView, TracerRedrawsTheViewsItsLevelAsksFor) {
    TKivDoc* doc = New();
    TKiVView* premiere = Vue(doc);
    ASSERT_NE(doc->NewKiVWin(), nullptr);
    (*driver)->Drain();
    dynamic_cast<TKiVWin*>(premiere->GetWindow())->Activate(true, nullptr);  // the main window again
    TKiVView* active = Vue(doc);
    ASSERT_EQ(active, premiere);
    TKiVView* secondaire = nullptr;
    for (TKiVView* v : doc->DrawingViews())
        if (v != active)
            secondaire = v;
    ASSERT_NE(secondaire, nullptr);
    active->repaint();
    secondaire->repaint();
    const struct {
        int32_t level;
        int actif, autre;
    } cas[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 0}, {4, 1, 0}, {5, 0, 0}, {40, 0, 0}};
    for (const auto& c : cas) {
        const int32_t a = active->NbTraces(), b = secondaire->NbTraces();
        doc->Tracer(c.level);
        EXPECT_EQ(active->NbTraces() - a, c.actif) << "level " << c.level;
        EXPECT_EQ(secondaire->NbTraces() - b, c.autre) << "level " << c.level;
    }
}

// Views showing a hidden-line result redraw at level 4 only when their run
// hides by section and the perspective page names no working environment;
// at level 3 only the active one redraws.
TEST_F(DrawingView, HiddenLineViewsRedrawAtLevelFourOnlyWhenTheSectionHides) {
    TKivDoc* doc = New();
    ASSERT_NE(doc->NewKiVWin(), nullptr);
    (*driver)->Drain();
    const std::vector<TKiVView*> vues = doc->DrawingViews();
    ASSERT_EQ(vues.size(), 2u);
    for (TKiVView* v : vues) {
        v->Contexte()->InitPrmPers();
        ASSERT_NE(v->Contexte()->GetPrmPers(), nullptr);
        v->repaint();
    }
    PersParam& reglages = *doc->GetPreferences()->fPersParam;
    const auto traces = [&](int32_t level) {
        int n = 0;
        std::vector<int32_t> avant;
        for (TKiVView* v : vues) {
            v->Contexte()->SetPers(1);  // without a run to show, a redraw drew the database
            avant.push_back(v->NbTraces());
        }
        doc->Tracer(level);
        for (size_t i = 0; i < vues.size(); ++i) n += vues[i]->NbTraces() - avant[i];
        return n;
    };
    EXPECT_EQ(traces(4), 0);
    EXPECT_EQ(traces(3), 1);
    for (TKiVView* v : vues) v->Contexte()->GetPrmPers()->MakeCacheCoupe();
    EXPECT_EQ(traces(4), 2);
    reglages.fPlan.Set(uint16_t(1));  // a working environment is chosen
    EXPECT_EQ(traces(4), 0);
    reglages.fPlan.Set(uint16_t(0));
    EXPECT_EQ(traces(5), 0);
}

// Closing one of two main windows keeps the document with the other, which
// becomes the main window; its drawing view is then the active one.
TEST_F(DrawingView, ClosingOneOfTwoMainWindowsKeepsTheDocument) {
    TKivDoc* doc = New();
    kiv::qt::TWindow* premiere = doc->GetKiVWin();
    kiv::qt::TWindow* seconde = doc->NewKiVWin();
    ASSERT_NE(seconde, nullptr);
    EXPECT_EQ(doc->GetNbKiVWin(), 2);
    EXPECT_EQ(doc->DrawingViews().size(), 2u);
    const size_t documents = app->Documents().size();
    premiere->close();
    (*driver)->Drain();
    EXPECT_EQ(app->Documents().size(), documents);
    EXPECT_EQ(doc->GetNbKiVWin(), 1);
    EXPECT_EQ(doc->GetKiVWin(), seconde);
    TKiVView* view = Vue(doc);
    ASSERT_NE(view, nullptr);
    view->repaint();
    const int32_t n = view->NbTraces();
    doc->Tracer(3);
    EXPECT_EQ(view->NbTraces(), n + 1);
}

// A document's palettes show with its windows' activation and hide when a
// window of another document comes in front; a palette of its own does not
// hide them.
TEST_F(DrawingView, ActivationShowsAndHidesTheDocumentsPalettes) {
    TKivDoc* a = New();
    TKivDoc* b = New();
    auto* wa = dynamic_cast<TKiVWin*>(a->GetKiVWin());
    auto* wb = dynamic_cast<TKiVWin*>(b->GetKiVWin());
    ASSERT_NE(wa, nullptr);
    ASSERT_NE(wb, nullptr);
    kiv::qt::TWindow* palette = a->GetPal(kPalOutils);
    ASSERT_NE(palette, nullptr);
    wa->Activate(false, palette);
    EXPECT_FALSE(palette->isHidden());
    wa->Activate(false, wb);
    EXPECT_TRUE(palette->isHidden());
    wa->Activate(true, nullptr);
    EXPECT_FALSE(palette->isHidden());
    EXPECT_EQ(a->GetKiVWin(), wa);
}

// Ten forward wheel steps from 1/5000: the scale is kept as an integer
// quotient after each, so it drifts from powers of 1.1.
TEST_F(DrawingView, WheelStepsFrom1To5000) {
    int32_t num = 1, den = 5000;
    std::vector<int32_t> dens;
    for (int i = 0; i < 10; ++i) {
        TKiVWin::PasMolette(num, den, true, num, den);
        EXPECT_EQ(num, 1);
        dens.push_back(den);
    }
    EXPECT_EQ(dens[0], 4545);
    EXPECT_EQ(dens[1], 4131);
    EXPECT_EQ(dens[2], 3755);
    EXPECT_EQ(dens[9], 1925);
}

TEST_F(DrawingView, WheelStepsInEachRangeOfTheRatioAndAtTheLimits) {
    const struct {
        int32_t num, den;
        bool avant;
        int32_t n, d;
    } cas[] = {
        {1, 10, false, 1, 11},           // 0.09 and below: numerator 1, truncated denominator
        {1, 3, true, 10, 27},            // 0.366...: (10, trunc(27.27))
        {2, 1, true, 22, 10},            // 2.2: tenths
        {20, 1, false, 18, 1},           // 18: whole
        // Beyond 32 bits the terms stay within a positive long.
        {1, INT32_MAX, false, 1, INT32_MAX},
        {INT32_MAX, 1, true, INT32_MAX, 1},
    };
    for (const auto& c : cas) {
        int32_t n = 0, d = 0;
        TKiVWin::PasMolette(c.num, c.den, c.avant, n, d);
        EXPECT_EQ(std::tie(n, d), std::tie(c.n, c.d)) << c.num << "/" << c.den;
    }
}

// Through the window: a forward notch at a point zooms in about it, the
// scroll bars follow and the view redraws once.
TEST_F(DrawingView, TheWheelZoomsAboutTheCursor) {
    TKivDoc* doc = New();
    TKiVView* view = Vue(doc);
    const XPoint2 zero(0, 0);
    view->Contexte()->SetScale(&zero, 1, 5000, 1);
    view->repaint();
    const int32_t traces = view->NbTraces();
    XPoint2 vise;
    const QPoint ou(view->width() / 2 + 100, view->height() / 2);
    view->ViewToUserCoord(ou, vise);
    (*driver)->Wheel(view, ou, 120);
    EXPECT_EQ((*driver)->Scale(doc), std::make_pair(int32_t(1), int32_t(4545)));
    XPoint2 o;
    int32_t n, d;
    view->Contexte()->GetEchelle(&o, &n, &d);
    EXPECT_NEAR(o.x, vise.x / 10, 1e-6);  // a tenth of the way towards the cursor
    EXPECT_EQ(view->NbTraces(), traces + 1);
    (*driver)->Wheel(view, ou, -120);
    EXPECT_EQ((*driver)->Scale(doc), std::make_pair(int32_t(1), int32_t(5050)));

    // A touchpad's small deltas make one step once they add up to a notch;
    // turning back starts the count again.
    const auto echelle = (*driver)->Scale(doc);
    for (int i = 0; i < 7; ++i)
        (*driver)->Wheel(view, ou, 15);
    EXPECT_EQ((*driver)->Scale(doc), echelle);
    (*driver)->Wheel(view, ou, -15);
    for (int i = 0; i < 7; ++i)
        (*driver)->Wheel(view, ou, 15);
    EXPECT_EQ((*driver)->Scale(doc), echelle);
    (*driver)->Wheel(view, ou, 15);
    EXPECT_EQ((*driver)->Scale(doc), std::make_pair(int32_t(1), int32_t(4590)));
}

// The bars' values: origin in view units within 16 bits, page step 90 % of
// the extent (half the maximum when that is smaller).
TEST_F(DrawingView, ScrollValuesFromTheOriginAndScale) {
    const struct {
        double o;
        int32_t num, den;
        int size;
        TKiVScrollBar::Valeurs v;
    } cas[] = {
        {0, 1, 100, 500, {0, -32767, 32767, 450}},
        {0, 1, 100, 7, {0, -32767, 32767, 6}},
        {12345, 1, 10, 500, {1234, -32767, 32767, 450}},  // rint: a tie to even
        {-1e12, 1, 100, 500, {-32767, -32767, 32767, 450}},
        // Even the smallest scale leaves the world wider than the bar.
        {0, 1, INT32_MAX, 400, {0, -32767, 32767, 360}},
    };
    for (const auto& c : cas) {
        const TKiVScrollBar::Valeurs v = TKiVScrollBar::Calculer(c.o, c.num, c.den, c.size);
        EXPECT_EQ(std::tie(v.value, v.min, v.max, v.step), std::tie(c.v.value, c.v.min, c.v.max, c.v.step))
            << c.o << " " << c.num << "/" << c.den << " " << c.size;
    }
    // Value x denominator in 64 bits: no wrap at 32.
    EXPECT_EQ(TKiVScrollBar::Origine(32767, 1, INT32_MAX), 32767.0 * INT32_MAX);
    EXPECT_EQ(TKiVScrollBar::Origine(-7, 2, 5), -17.0);  // truncated toward zero
}

// Arrows move an eighth of a page (a page of 7 does not move), the page
// area a page; each move redraws at once. Moving the vertical bar down
// moves the origin towards smaller y.
TEST_F(DrawingView, ScrollBarsMoveTheWindowOriginAndRedraw) {
    TKivDoc* doc = New();
    TKiVView* view = Vue(doc);
    auto* w = doc->GetKiVWin();
    auto* h = dynamic_cast<TKiVScrollBar*>(w->FindSubView(kiv::qt::kHorizontalScroll));
    auto* v = dynamic_cast<TKiVScrollBar*>(w->FindSubView(kiv::qt::kVerticalScroll));
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);
    const XPoint2 zero(0, 0);
    view->Contexte()->SetScale(&zero, 1, 10, 1);
    view->UpdateScrolls();
    view->repaint();
    EXPECT_EQ(h->Value(), 0);
    EXPECT_EQ(h->PageStep(), static_cast<int32_t>(std::rint(view->width() * 0.9)));
    auto origine = [&] {
        XPoint2 o;
        int32_t n, d;
        view->Contexte()->GetEchelle(&o, &n, &d);
        return o;
    };
    int32_t traces = view->NbTraces();
    h->TrackScrollBar(TKiVScrollBar::kPageBas);
    EXPECT_EQ(h->Value(), h->PageStep());
    EXPECT_DOUBLE_EQ(origine().x, h->PageStep() * 10.0);
    EXPECT_EQ(view->NbTraces(), traces + 1);
    h->TrackScrollBar(TKiVScrollBar::kFlecheHaut);
    EXPECT_EQ(h->Value(), h->PageStep() - h->PageStep() / 8);

    // The user's thumb: through the control itself.
    traces = view->NbTraces();
    v->Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_LT(origine().y, 0.0);
    EXPECT_DOUBLE_EQ(origine().y, -v->Value() * 10.0);
    EXPECT_EQ(view->NbTraces(), traces + 1);

    v->SetPageStep(7);
    const int avant = v->Value();
    v->TrackScrollBar(TKiVScrollBar::kFlecheBas);
    EXPECT_EQ(v->Value(), avant);
    v->TrackScrollBar(99);  // no part: no change
    EXPECT_EQ(v->Value(), avant);
}

// Resizing by 100 x 50: the drawing grows both ways, the message line in
// width, the bars follow their edges, the bottom bar's buttons move down
// by the height change only.
TEST_F(DrawingView, ResizingTheWindowLaysOutItsViews) {
    TKivDoc* doc = New();
    auto* w = dynamic_cast<TKiVWin*>(doc->GetKiVWin());
    ASSERT_NE(w, nullptr);
    auto cadre = [&](uint32_t id) { return w->FindSubView(id)->geometry(); };
    const QRect vkiv = cadre(kiv::qt::kDrawingView), mess = cadre(kiv::qt::kMessageLine),
                hsrl = cadre(kiv::qt::kHorizontalScroll), vsrl = cadre(kiv::qt::kVerticalScroll),
                coor = cadre(kiv::qt::kCoordinates), snap = cadre(FourCharCode("SNAP")),
                pipe = cadre(FourCharCode("PIPE"));
    w->resize(w->width() + 100, w->height() + 50);
    EXPECT_EQ(cadre(kiv::qt::kDrawingView), vkiv.adjusted(0, 0, 100, 50));
    EXPECT_EQ(cadre(kiv::qt::kMessageLine), mess.adjusted(0, 0, 100, 0));
    EXPECT_EQ(cadre(kiv::qt::kHorizontalScroll), hsrl.adjusted(0, 50, 100, 50));
    EXPECT_EQ(cadre(kiv::qt::kVerticalScroll), vsrl.adjusted(100, 0, 100, 50));
    EXPECT_EQ(cadre(kiv::qt::kCoordinates), coor.adjusted(0, 50, 100, 50));
    EXPECT_EQ(cadre(FourCharCode("SNAP")), snap.translated(0, 50));
    EXPECT_EQ(cadre(FourCharCode("PIPE")), pipe.translated(0, 50));
    // The drawing area follows: its image and the context's visible window.
    TKiVView* view = Vue(doc);
    EXPECT_EQ(view->BackingImage()->deviceIndependentSize().toSize(), view->size());
    EXPECT_EQ(view->Contexte()->GetDrawArea().right, view->width());
}

// On the reference screen a window that fits stays; on a larger screen it
// grows by the difference, within its limits, and never past the screen.
TEST_F(DrawingView, AdaptToScreenGrowsWindowsButKeepsThemOnScreen) {
    TKivDoc* doc = New();
    auto* w = dynamic_cast<TKiVWin*>(doc->GetKiVWin());
    ASSERT_NE(w, nullptr);
    w->setGeometry(10, 10, 300, 200);
    w->AdaptToScreen(QRect(0, 0, 512, 342));
    EXPECT_EQ(w->geometry(), QRect(10, 10, 300, 200));
    w->AdaptToScreen(QRect(0, 0, 1024, 768));
    EXPECT_EQ(w->geometry(), QRect(10, 10, 812, 626));

    // Grown by 1408 x 738 it would pass the screen's edges: it ends at them.
    w->setGeometry(72, 43, 561, 430);
    w->AdaptToScreen(QRect(0, 0, 1920, 1080));
    EXPECT_EQ(w->pos(), QPoint(72, 43) - (w->geometry().topLeft() - w->frameGeometry().topLeft()));
    EXPECT_EQ(w->frameGeometry().right(), 1919);
    EXPECT_EQ(w->frameGeometry().bottom(), 1079);

    w->setGeometry(2000, 900, 300, 200);  // beyond the screen
    w->AdaptToScreen(QRect(0, 0, 1024, 768));
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(w->frameGeometry()));

    w->setGeometry(10, 10, 300, 200);
    w->setMaximumSize(600, 500);
    w->AdaptToScreen(QRect(0, 0, 1024, 768));
    EXPECT_EQ(w->size(), QSize(600, 500));
}

// Page outlines: each edge of the nx x ny grid exactly once.
TEST_F(DrawingView, PageFramesDrawEachEdgeOnce) {
    for (auto [nx, ny] : {std::pair{1, 1}, std::pair{3, 2}}) {
        const auto p = CadresPages(0, 0, 100, 60, nx, ny, 1.0, 1.0);
        ASSERT_EQ(p.size(), size_t(nx * ny + 1));
        std::multiset<std::tuple<double, double, double, double>> aretes;
        for (const PolyligneCadre& l : p)
            for (int k = 0; k < 2; ++k) {
                double x0 = l.x[k], y0 = l.y[k], x1 = l.x[k + 1], y1 = l.y[k + 1];
                if (std::tie(x1, y1) < std::tie(x0, y0))
                    std::swap(x0, x1), std::swap(y0, y1);
                aretes.insert({x0, y0, x1, y1});
            }
        EXPECT_EQ(aretes.size(), size_t(2 * nx * ny + 2));
        for (const auto& a : aretes)
            EXPECT_EQ(aretes.count(a), 1u);
        // The outer rectangle's corners.
        EXPECT_EQ(p[0].x[0], -50.0 * nx);
        EXPECT_EQ(p[0].y[2], 30.0 * ny);
    }
    // An odd page width and two pages across: centres at +-trunc(W / 2).
    const auto p = CadresPages(0, 0, 101, 60, 2, 1, 2.0, 1.0);
    EXPECT_EQ((p[1].x[0] + p[1].x[1]) / 2, -50 * 2.0);
    EXPECT_EQ((p[2].x[0] + p[2].x[1]) / 2, 50 * 2.0);
}

// A settings file may ask for the largest grid a short holds: its frames
// come as one line per column and row, inside the outer rectangle, never
// one outline per page (a thousand million of them).
TEST_F(DrawingView, AHugePageGridDrawsItsLinesNotEveryPage) {
    const auto p = CadresPages(0, 0, 100, 60, 32767, 32767, 1.0, 1.0);
    ASSERT_EQ(p.size(), size_t(32767 + 32767 + 1));
    const double xmax = 50.0 * 32767, ymax = 30.0 * 32767;
    EXPECT_EQ(p[0].x[0], -xmax);
    EXPECT_EQ(p[0].y[2], ymax);
    for (const PolyligneCadre& l : p)
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(std::abs(l.x[k]), xmax);
            EXPECT_LE(std::abs(l.y[k]), ymax);
        }
    // The first column line is the outer rectangle's left edge, the last
    // row line its top edge.
    EXPECT_EQ(p[1].x[0], -xmax);
    EXPECT_EQ(p.back().y[0], ymax);
    // Just above the limit, the lines again.
    EXPECT_EQ(CadresPages(0, 0, 100, 60, 65, 64, 1.0, 1.0).size(), size_t(65 + 64 + 1));
}

// The window resized while the view draws (the trace polls the keyboard,
// and the events it lets through include a resize): the image the trace
// draws into stays whole until the trace ends, then the view takes the new
// size and draws again.
TEST_F(DrawingView, AResizeDuringADrawWaitsForTheDrawToEnd) {
    TKivDoc* doc = New();
    auto* w = dynamic_cast<TKiVWin*>(doc->GetKiVWin());
    ASSERT_NE(w, nullptr);
    BaseDD* base = doc->GetBase();
    for (int i = 0; i < 20; ++i) {
        Segment3* s = base->Nouveau<Segment3>();
        ASSERT_NE(s, nullptr);
        s->ISegment3(XPoint3(-3000 + 300 * i, -2000, 0), XPoint3(3000 - 300 * i, 2000, 0), base, nullptr);
        base->AjouterElement(s, i == 0 ? 1 : 0, 0);
        base->Unlock();
    }
    TKiVView* view = Vue(doc);
    view->repaint();
    // Every element polls the keyboard; the first poll resizes the window.
    struct Redimension : kiv::platform::Keyboard {
        TKiVWin* fenetre = nullptr;
        int lectures = 0;
        kiv::platform::KeyMap GetKeys() override {
            if (lectures++ == 0)
                fenetre->resize(fenetre->width() + 120, fenetre->height() + 80);
            return {};
        }
    } clavier;
    clavier.fenetre = w;
    kiv::platform::SetKeyboard(&clavier);
    SetKbArretIntervalleSource([] { return 0.0; });
    const int32_t avant = view->NbTraces();
    view->InvalidateAll(true, false);
    view->repaint();
    SetKbArretIntervalleSource(nullptr);
    kiv::platform::SetKeyboard(nullptr);
    EXPECT_GT(clavier.lectures, 1);
    // The draw asked for again at the new size.
    EXPECT_TRUE(view->RedrawRequested());
    view->repaint();
    EXPECT_EQ(view->NbTraces(), avant + 2);
    EXPECT_EQ(view->BackingImage()->deviceIndependentSize().toSize(), view->size());
    EXPECT_EQ(view->Contexte()->GetDrawArea().right, view->width());
}

}  // namespace
