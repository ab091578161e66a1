// The selection tool: picking, the lasso, Shift, dragging and copying the
// selection, the rotate mode, double clicks, and which tools keep the
// selection.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>

#include <chrono>
#include <cmath>
#include <thread>

#include "database/SelectionBDD.h"
#include "database/UndoBDD.h"
#include "foundation/Alerte.h"
#include "tools/SelectionHarness.h"
#include "values/Trame.h"

namespace {

class OutilSelection : public SelectionHarness {};

const XPoint3 kVide(-500000, -500000, 0);

// A click picks one element alone; a click on empty space clears; Shift
// toggles one element and does nothing on empty space.
TEST_F(OutilSelection, ClicksPickShiftTogglesAndEmptySpaceClears) {
    const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    const uint32_t b = Segment(XPoint3(0, 50000, 0), XPoint3(100000, 50000, 0));
    Outil<FoncSelect>(9997);
    Pointer(XPoint3(50000, 0, 0));
    EXPECT_EQ(Selection(), std::vector<uint32_t>{a});
    Pointer(XPoint3(50000, 50000, 0));
    EXPECT_EQ(Selection(), std::vector<uint32_t>{b});
    const kiv::qt::Modifiers shift{true, false, false, false};
    Pointer(XPoint3(50000, 0, 0), shift);
    EXPECT_EQ(Selection(), (std::vector<uint32_t>{a, b}));
    Pointer(kVide, shift);
    EXPECT_EQ(Selection(), (std::vector<uint32_t>{a, b}));
    Pointer(XPoint3(50000, 50000, 0), shift);
    EXPECT_EQ(Selection(), std::vector<uint32_t>{a});
    Pointer(kVide);
    EXPECT_TRUE(Selection().empty());
}

// A click on a grouped segment, even snapped onto its end, picks its group.
TEST_F(OutilSelection, AClickOnAGroupedElementPicksTheGroup) {
    const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    const uint32_t b = Segment(XPoint3(0, 50000, 0), XPoint3(100000, 50000, 0));
    Selectionner({a, b});
    const uint32_t groupe = kiv::database::Grouper(base, prefs->fElemParam, true, 1, 1, false);
    ASSERT_NE(groupe, 0u);
    kiv::database::DeselectAll(base, nullptr, false);
    Outil<FoncSelect>(9997);
    Pointer(XPoint3(100000, 0, 0), {}, a);
    EXPECT_EQ(Selection(), std::vector<uint32_t>{groupe});
    // Dragged, the group previews as its box and moves with its members.
    Glisser(XPoint3(50000, 0, 0), XPoint3(50000, -20000, 0));
    ExpectPt(Bouts(a).first, XPoint3(0, -20000, 0));
    ExpectPt(Bouts(b).second, XPoint3(100000, 30000, 0));
}

// A lasso drawn rightward takes a block with four of its eight corners
// inside; drawn leftward it needs the whole box. A segment wholly inside
// is taken either way; a lasso over nothing clears the selection.
TEST_F(OutilSelection, TheLassoDependsOnItsDirection) {
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    const uint32_t seg = Segment(XPoint3(20000, 100000, 0), XPoint3(40000, 100000, 0));
    ASSERT_NE(mur, 0u);
    Outil<FoncSelect>(9997);
    // Half the wall (x up to 50000) and the whole segment.
    const XPoint3 g(-10000, -100000, 0), d(50000, 150000, 0);
    struct Cas {
        XPoint3 de, a;
        std::vector<uint32_t> voulu;
    };
    for (const Cas& k : {Cas{g, d, {mur, seg}}, Cas{d, g, {seg}}}) {
        kiv::database::DeselectAll(base, nullptr, false);
        Glisser(k.de, k.a);
        EXPECT_EQ(Selection(), k.voulu) << k.de.x;
    }
    Glisser(XPoint3(300000, 300000, 0), XPoint3(400000, 400000, 0));
    EXPECT_TRUE(Selection().empty());
}

// Shift-dragging adds what the lasso holds; over nothing but selected
// elements it removes them.
TEST_F(OutilSelection, AShiftLassoAddsOrRemoves) {
    const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(10000, 0, 0));
    const uint32_t b = Segment(XPoint3(0, 50000, 0), XPoint3(10000, 50000, 0));
    Outil<FoncSelect>(9997);
    Pointer(XPoint3(5000, 0, 0));
    // The lasso starts beyond the pick radius of every element.
    ASSERT_LT(Sel().GetRayonCalage(doc->GetDessin()), 300000);
    const kiv::qt::Modifiers shift{true, false, false, false};
    Glisser(XPoint3(-300000, 40000, 0), XPoint3(300000, 60000, 0), shift);
    EXPECT_EQ(Selection(), (std::vector<uint32_t>{a, b}));
    Glisser(XPoint3(-300000, 40000, 0), XPoint3(300000, 60000, 0), shift);
    EXPECT_EQ(Selection(), std::vector<uint32_t>{a});
}

// Dragging a selected element moves the selection; with Option the
// elements dragged stay and their moved copies are the selection. One undo takes
// either back.
TEST_F(OutilSelection, DraggingMovesOrCopiesTheSelection) {
    const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    Outil<FoncSelect>(9997);
    Pointer(XPoint3(50000, 0, 0));
    Glisser(XPoint3(50000, 0, 0), XPoint3(50000, 30000, 0));
    ExpectPt(Bouts(a).first, XPoint3(0, 30000, 0));
    Annuler();
    ExpectPt(Bouts(a).first, XPoint3(0, 0, 0));

    Outil<FoncSelect>(9997);
    Pointer(XPoint3(50000, 0, 0));
    Glisser(XPoint3(50000, 0, 0), XPoint3(50000, 30000, 0), {false, false, true, false});
    const auto s = Segments();
    ASSERT_EQ(s.size(), 2u);
    ExpectPt(Bouts(a).first, XPoint3(0, 0, 0));
    EXPECT_FALSE(Selectionne(a));
    EXPECT_EQ(Selection(), std::vector<uint32_t>{s.back().id});
    ExpectPt(s.back().a, XPoint3(0, 30000, 0));
    Annuler();
    EXPECT_EQ(Segments().size(), 1u);
}

// With six selected, a drag previews the first five and the box; a single
// selected element has no box drawn.
TEST_F(OutilSelection, ADragPreviewsTheFirstFive) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(Segment(XPoint3(0, i * 10000, 0), XPoint3(50000, i * 10000, 0)));
    auto* t = Outil<FoncSelect>(9997);
    Glisser(XPoint3(-1000, -1000, 0), XPoint3(60000, 60000, 0));
    ASSERT_EQ(Selection(), ids);
    fPixel += 30;
    Presse(XPoint3(25000, 0, 0), {fPixel, fPixel});
    Bouge(XPoint3(25000, 5000, 0), {fPixel + 30, fPixel});
    EXPECT_TRUE(t->EnGlisse());
    EXPECT_EQ(t->GetApercu(), std::vector<uint32_t>(ids.begin(), ids.begin() + 5));
    ExpectPt(t->GetBoiteMax(), XPoint3(50000, 50000, 0));
    Relache(XPoint3(25000, 5000, 0), {fPixel + 30, fPixel});
    ExpectPt(Bouts(ids[5]).first, XPoint3(0, 55000, 0));
}

// A rotate-mode drag of 7 degrees about the box centre turns by 5 degrees
// (the step) with grid snapping off and by 7 with it on.
TEST_F(OutilSelection, TheRotateModeSnapsTheAngleUnlessTheGridSnaps) {
    for (const auto& [grille, degres] : {std::pair{0, 5.0}, std::pair{1, 7.0}}) {
        const uint32_t a = Segment(XPoint3(-100000, 0, 0), XPoint3(100000, 0, 0));
        prefs->fTrame->fCalage = uint8_t(grille);
        Outil<FoncSelect>(9996);
        Pointer(XPoint3(100000, 0, 0));
        const double r = 7.0 * TAngle::kPi / 180.0;
        Glisser(XPoint3(100000, 0, 0), XPoint3(100000 * std::cos(r), 100000 * std::sin(r), 0));
        const double t = degres * TAngle::kPi / 180.0;
        ExpectPt(Bouts(a).second, XPoint3(100000 * std::cos(t), 100000 * std::sin(t), 0), 1e-3);
        base->GetElem(a)->Tuer(base->GetNOFonc());
        base->Unlock();
    }
    prefs->fTrame->fCalage = 0;
}

// The manipulation tools and the selection's own modes keep the selection;
// any other tool clears it.
TEST_F(OutilSelection, SwitchingToolsKeepsOrClearsTheSelection) {
    const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    Outil<FoncSelect>(9997);
    Pointer(XPoint3(50000, 0, 0));
    for (int16_t c : {9996, 11003, 11013, 9997}) {
        EXPECT_TRUE((*driver)->Command(c));
        (*driver)->Drain();
        EXPECT_EQ(Selection(), std::vector<uint32_t>{a}) << c;
    }
    Outil<FonctionT>(1200);
    EXPECT_TRUE(Selection().empty());
}

// Two Escapes in a segment tool bring the selection tool; one Escape in it
// clears the selection.
TEST_F(OutilSelection, EscapesBringTheToolAndClearTheSelection) {
    const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    Touche(Qt::Key_Escape, "\x1b");
    Touche(Qt::Key_Escape, "\x1b");
    ASSERT_EQ(doc->ActiveToolCommand(), 9997);
    ASSERT_NE(dynamic_cast<FoncSelect*>(doc->FonctionActive()), nullptr);
    Pointer(XPoint3(50000, 0, 0));
    ASSERT_EQ(Selection(), std::vector<uint32_t>{a});
    kiv::qt::InputState::Get().Reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50));
    Touche(Qt::Key_Escape, "\x1b");
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(doc->ActiveToolCommand(), 9997);
}

// A double click on a selected element runs its dialog, or the dialog of
// several (of reference points when only those are selected); the click
// takes one undo snapshot and the dialog none of its own. A single click on
// a selected element changes nothing.
TEST_F(OutilSelection, ADoubleClickEditsTheSelection) {
    static int appels = 0;
    static bool points = false;
    BaseDD::SetEditeurSelection([](BaseDD& b, TKivDoc*, bool pntB) {
        ++appels;
        points = pntB;
        b.ReserveData();
        return false;
    });
    const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    const uint32_t b = Segment(XPoint3(0, 50000, 0), XPoint3(100000, 50000, 0));
    Outil<FoncSelect>(9997);
    Pointer(XPoint3(50000, 0, 0));
    const int32_t undo = base->GetNbUndo();
    Pointer(XPoint3(50000, 0, 0));
    EXPECT_EQ(base->GetNbUndo(), undo);
    kiv::qt::InputState::Get().SetDoubleClick(true);
    Pointer(XPoint3(50000, 0, 0));
    EXPECT_EQ(appels, 0);
    EXPECT_EQ(base->GetNbUndo(), std::min(undo + 1, 4));
    EXPECT_EQ(Selection(), std::vector<uint32_t>{a});

    Selectionner({b});
    kiv::qt::InputState::Get().SetDoubleClick(true);
    Pointer(XPoint3(50000, 0, 0));
    EXPECT_EQ(appels, 1);
    EXPECT_FALSE(points);
    EXPECT_EQ(base->GetNbUndo(), std::min(undo + 2, 4));
    BaseDD::SetEditeurSelection(nullptr);
}

}  // namespace

namespace {

// Through the drawing view: a press and release that stay within 10 pixels
// of each other select the element under the press alone; a drag further
// away draws a lasso.
TEST_F(OutilSelection, TenPixelsMakeAClickFartherALasso) {
    TKiVView* vue = DocumentFixture::Vue(doc);
    XPoint2 o, d;
    vue->ViewToUserCoord(QPoint(400, 300), o);
    vue->ViewToUserCoord(QPoint(500, 300), d);
    const uint32_t a = Segment(XPoint3(o.x, o.y, 0), XPoint3(d.x, d.y, 0));
    XPoint2 h;
    vue->ViewToUserCoord(QPoint(400, 200), h);
    const uint32_t b = Segment(XPoint3(h.x, h.y, 0), XPoint3(h.x + (d.x - o.x), h.y, 0));
    Outil<FoncSelect>(9997);
    // The cursor comes to the press point before the press, as a hand moves it.
    (*driver)->Move(vue, QPoint(450, 300), {}, false);
    (*driver)->Drag(vue, QPoint(450, 300), QPoint(457, 306), 4);
    (*driver)->Drain();
    EXPECT_EQ(Selection(), std::vector<uint32_t>{a});
    (*driver)->Move(vue, QPoint(380, 150), {}, false);
    (*driver)->Drag(vue, QPoint(380, 150), QPoint(560, 250), 6);
    (*driver)->Drain();
    EXPECT_EQ(Selection(), std::vector<uint32_t>{b});
}

}  // namespace

namespace {

// Select All selects every element and brings the selection tool in the
// turning mode when that was the tool, else in the moving mode, whatever
// tool was active; 316 is the moving mode.
TEST_F(OutilSelection, SelectAllBringsTheToolInItsMode) {
    const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    const uint32_t b = Segment(XPoint3(0, 50000, 0), XPoint3(100000, 50000, 0));
    struct Cas {
        int16_t avant, apres;
    };
    for (const Cas& k : {Cas{1200, 9997}, Cas{11003, 9997}, Cas{9996, 9996}, Cas{316, 9997}}) {
        SCOPED_TRACE(k.avant);
        kiv::database::DeselectAll(base, nullptr, false);
        EXPECT_TRUE((*driver)->Command(k.avant));
        (*driver)->Drain();
        EXPECT_TRUE((*driver)->Command(110));
        (*driver)->Drain();
        EXPECT_EQ(doc->ActiveToolCommand(), k.apres);
        EXPECT_NE(dynamic_cast<FoncSelect*>(doc->FonctionActive()), nullptr);
        EXPECT_EQ(Selection(), (std::vector<uint32_t>{a, b}));
    }
}

}  // namespace
