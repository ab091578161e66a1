// The point input of the document (snap, grid, the 15-degree constraint),
// the press and release, the typed-point entry, the cursor cross of the
// drawing view and the drag of the selection between documents.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <chrono>
#include <thread>
#include <QMouseEvent>

#include <cmath>
#include <numbers>

#include "application/DocumentFixture.h"
#include "application/InterfaceFonction.h"
#include "application/SaisiePoint.h"
#include "application/TKiVView.h"
#include "application/TTrackerKiV.h"
#include "database/BaseDD.h"
#include "database/UndoBDD.h"
#include "elements/Segment3.h"
#include "fakes/FonctionFake.h"
#include "geometry/Projection.h"
#include "platform/FourCharCode.h"
#include "platform/qt/InputState.h"
#include "values/PreferenceDoc.h"
#include "values/PrefSnap.h"
#include "values/Trame.h"
#include "views/TDessin.h"

using kiv::platform::FourCharCode;
using kiv::qt::InputState;

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

class Saisie : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        fabrique.fRepetitif = {{1600, true}, {9997, true}, {31029, false}};
        SetFabriqueFonctions(&fabrique);
    }
    void TearDown() override {
        InputState::Get().Reset();
        SetEditeurClic(nullptr);
        SetCalageTrame(nullptr);
        DocumentFixture::TearDown();
        SetFabriqueFonctions(nullptr);
    }
    FonctionFake* Outil(TKivDoc* doc, int16_t c = 1600) {
        EXPECT_EQ(doc->DoMenuChoice(c), 0);
        return static_cast<FonctionFake*>(doc->FonctionActive());
    }
    static void Snaps(TKivDoc* doc, bool flye) {
        PrefSnap& s = *doc->GetPreferences()->fPrefSnap;
        for (uint8_t& b : s.fSwitch) b = 0;
        s.fSwitch[PrefSnap::kSnap] = 1;
        s.fSwitch[PrefSnap::kSnapExtremite] = 1;
        s.fSwitch[PrefSnap::kFlye] = flye ? 1 : 0;
    }
    static void Segment(BaseDD* base, XPoint3 a, XPoint3 b, bool choisi) {
        Segment3* s = base->Nouveau<Segment3>();
        s->ISegment3(a, b, base, nullptr);
        if (choisi) s->FlagON(ElemFlag::kSelection);
        base->AjouterElement(s, 0, 0);
        base->Unlock();
    }
    // The work-plane coordinates of a database point in the document's view.
    static XPoint2 Trav(TKivDoc* doc, const XPoint3& p) { return doc->GetDessin()->GetProj()->Trav3ToTrav2(p); }

    FabriqueFake fabrique;
};

// With a grid angle of 0 a cursor 40 degrees from the last click goes to the
// foot of the perpendicular on the 45-degree line; with a grid angle of 10
// degrees the allowed directions are 10 + k 15 and the cursor stays; a
// cursor on the last click (no slope) is left as it is.
TEST_F(Saisie, ConstraintPullsOntoMultiplesOf15Degrees) {
    TKivDoc* doc = New();
    TDessin* d = doc->GetDessin();
    Projection* P = d->GetProj();
    const XPoint3 ref = P->Trav2ToTrav3(XPoint2(0, 0));
    const XPoint3 p40 = P->Trav2ToTrav3(XPoint2(1000 * std::cos(40 * kDeg), 1000 * std::sin(40 * kDeg)));
    struct Cas {
        double grille;
        XPoint2 attendu;
    };
    const double pied = 1000 * std::cos(5 * kDeg);
    for (const Cas& c : {Cas{0.0, XPoint2(pied * std::cos(45 * kDeg), pied * std::sin(45 * kDeg))},
                         Cas{10 * kDeg, XPoint2(1000 * std::cos(40 * kDeg), 1000 * std::sin(40 * kDeg))}}) {
        const XPoint2 r = Trav(doc, ContraindrePoint(d, ref, p40, c.grille));
        EXPECT_NEAR(r.x, c.attendu.x, 1e-6) << c.grille;
        EXPECT_NEAR(r.y, c.attendu.y, 1e-6) << c.grille;
    }
    EXPECT_EQ(ContraindrePoint(d, ref, ref, 0.0), ref);
}

// Shift turns the constraint on, or off for a tool that forces it; a
// constrained capture is a free point.
TEST_F(Saisie, ShiftAgainstTheToolsForcedConstraint) {
    TKivDoc* doc = New();
    FonctionFake* outil = Outil(doc);
    Snaps(doc, true);
    TDessin* d = doc->GetDessin();
    Projection* P = d->GetProj();
    outil->fDernierClic = P->Trav2ToTrav3(XPoint2(0, 0));
    // The projection-plane point whose work-plane point lies at 40 degrees.
    const XPoint3 cible = P->Trav2ToTrav3(XPoint2(1000 * std::cos(40 * kDeg), 1000 * std::sin(40 * kDeg)));
    const XPoint2 u = P->BDDToProj2(cible);
    struct Cas {
        bool shift, force, contraint;
    };
    for (const Cas& c : {Cas{false, false, false}, Cas{true, false, true}, Cas{false, true, true},
                         Cas{true, true, false}}) {
        outil->fForceContrainte = c.force;
        const XPoint3 s = SaisiePoint(*outil, doc->GetBase(), d, *doc->GetPreferences(), u, false,
                                      ToucheSaisie{c.shift, false});
        const XPoint2 t = Trav(doc, s);
        const double angle = std::atan2(t.y, t.x) / kDeg;
        EXPECT_NEAR(angle, c.contraint ? 45.0 : 40.0, 1e-6) << c.shift << c.force;
        EXPECT_EQ(outil->fPointCourant, s);
        if (c.contraint) {
            EXPECT_TRUE(outil->fPntC.ALaVole());
        }
    }
}

// With snap while moving off the cross follows the bare cursor, the click
// still snaps; the grid snaps only when no element was found and the tool
// takes grid snapping.
TEST_F(Saisie, SnapWhileMovingAndTheGrid) {
    TKivDoc* doc = New();
    FonctionFake* outil = Outil(doc);
    Segment(doc->GetBase(), {0, 0, 0}, {100000, 0, 0}, false);
    TDessin* d = doc->GetDessin();
    Projection* P = d->GetProj();
    const XPoint3 pres = P->Trav2ToTrav3(Trav(doc, XPoint3(100000, 0, 0)) + XVecteur2(0.5, 0.5));
    const XPoint2 u = P->BDDToProj2(pres);
    static int calages = 0;
    SetCalageTrame([](Trame&, XPoint3& p, TDessin*, double) {
        ++calages;
        p = XPoint3(7, 7, 0);
    });
    Snaps(doc, false);
    const XPoint3 bouge = SaisiePoint(*outil, doc->GetBase(), d, *doc->GetPreferences(), u, true, {});
    EXPECT_EQ(bouge, XPoint3(7, 7, 0));  // nothing snapped while moving: the grid
    EXPECT_EQ(calages, 1);
    const XPoint3 clic = SaisiePoint(*outil, doc->GetBase(), d, *doc->GetPreferences(), u, false, {});
    EXPECT_NEAR(clic.x, 100000, 1e-6);
    EXPECT_NEAR(clic.y, 0, 1e-6);
    EXPECT_EQ(calages, 1);  // an element was found: no grid
    Snaps(doc, true);
    const XPoint3 bouge2 = SaisiePoint(*outil, doc->GetBase(), d, *doc->GetPreferences(), u, true, {});
    EXPECT_NEAR(bouge2.x, 100000, 1e-6);
    // A tool that takes no grid snapping keeps the bare cursor though
    // nothing was snapped.
    Snaps(doc, false);
    outil->fAvecCalage = false;
    const XPoint3 libre = SaisiePoint(*outil, doc->GetBase(), d, *doc->GetPreferences(), u, true, {});
    EXPECT_EQ(calages, 1);
    EXPECT_NE(libre, XPoint3(7, 7, 0));
    EXPECT_NEAR(libre.x, pres.x, 1e-6);
    EXPECT_NEAR(libre.y, pres.y, 1e-6);
}

// Control at a press opens the typed-point entry: 'ignr' drops the press,
// 'okok' places it at the typed point, any other answer at the mouse.
TEST_F(Saisie, TypedPointEntryAtAPress) {
    TKivDoc* doc = New();
    FonctionFake* outil = Outil(doc);
    InputState::Get().SetModifiers(kiv::qt::Modifiers{.control = true});
    static uint32_t reponse = 0;
    SetEditeurClic([](TKivDoc&, XPoint3& p, const XPoint3&) {
        if (reponse == FourCharCode("okok")) p = XPoint3(5, 6, 7);
        return reponse;
    });
    const XPoint3 souris(1, 2, 3);
    reponse = FourCharCode("ignr");
    doc->DoTrackMouseBegin(souris);
    EXPECT_EQ(outil->fPresses, 0);
    reponse = FourCharCode("okok");
    doc->DoTrackMouseBegin(souris);
    EXPECT_EQ(outil->fPresses, 1);
    EXPECT_EQ(outil->fDernierClic, XPoint3(5, 6, 7));
    reponse = FourCharCode("cncl");
    doc->DoTrackMouseBegin(souris);
    EXPECT_EQ(outil->fDernierClic, souris);
    EXPECT_EQ(outil->fClicPrecedent, XPoint3(5, 6, 7));
}

// A release at the press point records no second click; a one-shot tool
// finished at the release hands back to the repetitive tool.
TEST_F(Saisie, ReleaseAndTheEndOfAOneShotTool) {
    TKivDoc* doc = New();
    FonctionFake* rep = Outil(doc);
    FonctionFake* outil = Outil(doc, 31029);
    outil->fSurRelache = true;
    const XPoint3 a(1, 0, 0), b(2, 0, 0);
    doc->DoTrackMouseBegin(a);
    doc->DoTrackMouseEnd(a);
    EXPECT_EQ(outil->fDernierClic, a);
    EXPECT_EQ(outil->fClicPrecedent, XPoint3());
    EXPECT_EQ(doc->FonctionActive(), rep);  // two clicks taken: finished
    EXPECT_EQ(doc->FonctionUnique(), outil);
    EXPECT_EQ(outil->fRelaches, 1);
}

// The cross stays on the press point while the tool counts the movement as
// the same click, and leaves it at the first real movement.
TEST_F(Saisie, CrossStaysOnThePressPoint) {
    TKivDoc* doc = New();
    TKiVView* vue = Vue(doc);
    vue->BecomeTarget();
    FonctionFake* outil = Outil(doc);
    outil->fTolerance = 3;
    vue->DoReticule(QPoint(50, 50), false);
    InputState::Get().SetButtonDown(true);
    QMouseEvent presse(QEvent::MouseButtonPress, QPointF(50, 50), vue->mapToGlobal(QPointF(50, 50)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vue, &presse);
    EXPECT_TRUE(vue->Tracking());
    EXPECT_EQ(outil->fPresses, 1);
    vue->DoReticule(QPoint(52, 51), false);
    EXPECT_EQ(vue->fDernierPointReticule, QPoint(50, 50));
    vue->DoReticule(QPoint(60, 50), false);
    EXPECT_EQ(vue->fDernierPointReticule, QPoint(60, 50));
    EXPECT_FALSE(vue->fPresseEnAttente);
}

// A click whose button is up before the view handles it: a press and a
// release at the point under the cross, not at a new snap of the click.
TEST_F(Saisie, QuickClickUsesThePointUnderTheCross) {
    TKivDoc* doc = New();
    TKiVView* vue = Vue(doc);
    vue->BecomeTarget();
    FonctionFake* outil = Outil(doc);
    outil->fSurRelache = true;
    vue->DoReticule(QPoint(50, 50), false);
    const XPoint3 croix = vue->fPointSaisi;
    InputState::Get().SetButtonDown(false);
    vue->DoMouseCommand(QPoint(51, 50), Qt::LeftButton, {});
    EXPECT_EQ(outil->fPresses, 1);
    EXPECT_EQ(outil->fRelaches, 1);
    EXPECT_EQ(outil->fDernierClic, croix);
}

// The feedback is drawn on the overlay: the drawing's picture is not
// touched and not redrawn. A snap beyond 2e20 leaves the cross where it was.
TEST_F(Saisie, FeedbackNeverTouchesTheDrawing) {
    TKivDoc* doc = New();
    TKiVView* vue = Vue(doc);
    vue->BecomeTarget();
    vue->repaint();
    FonctionFake* outil = Outil(doc);
    const QImage avant = vue->BackingImage()->copy();
    const int32_t traces = vue->NbTraces();
    vue->DoReticule(QPoint(40, 30), false);
    EXPECT_EQ(outil->fReticules, 1);
    EXPECT_EQ(TKiVView::OverlayView(), vue);
    EXPECT_EQ(*vue->BackingImage(), avant);
    EXPECT_EQ(vue->NbTraces(), traces);
    const XPoint3 garde = vue->fPointSaisi;
    SetCalageTrame([](Trame&, XPoint3& p, TDessin*, double) { p = XPoint3(3e20, 0, 0); });
    Snaps(doc, true);
    vue->DoReticule(QPoint(45, 30), false);
    EXPECT_EQ(vue->fPointSaisi, garde);
    EXPECT_FALSE(vue->fPointSaisiValide);
    EXPECT_EQ(vue->fDernierPointReticule, QPoint(40, 30));
    vue->KillOverlayWindow();
    EXPECT_EQ(TKiVView::OverlayWindow(), nullptr);
}

// 'N' makes the cursor the reference without a click; one Escape restarts
// the tool with no click taken, two quick ones bring the selection tool,
// whose Escape clears the selection.
TEST_F(Saisie, KeysOfTheTools) {
    TKivDoc* doc = New();
    Vue(doc)->BecomeTarget();
    FonctionFake* outil = Outil(doc);
    outil->fPointCourant = XPoint3(4, 5, 6);
    EXPECT_EQ(doc->BDoKeyDown('N'), 0);
    EXPECT_EQ(outil->fDernierClic, XPoint3(4, 5, 6));
    EXPECT_EQ(outil->fPresses, 0);
    outil->fClics = 1;
    fabrique.fJournal.clear();
    EXPECT_EQ(doc->BDoKeyDown(27), 0);
    ASSERT_NE(doc->FonctionActive(), outil);
    EXPECT_EQ(doc->ActiveToolCommand(), 1600);
    EXPECT_EQ(doc->FonctionActive()->GetEtape(), 0);
    EXPECT_EQ(fabrique.fJournal, std::vector<int16_t>{1600});
    EXPECT_EQ(doc->BDoKeyDown(27), 0);  // at once: a double Escape
    EXPECT_EQ(doc->ActiveToolCommand(), 9997);
    Segment(doc->GetBase(), {0, 0, 0}, {10, 0, 0}, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50));
    EXPECT_EQ(doc->BDoKeyDown(27), 0);
    EXPECT_EQ(doc->GetBase()->GetNbSelection(1), 0u);
    EXPECT_EQ(doc->BDoKeyDown('A'), TKivDoc::kPasPourMoi);  // the framework sees it too
}

// Dragging the selection onto another document's view: copied without
// Option, moved with it (and the source can undo the move), offset by the
// vector from the grab point to the drop point; within one view, no drop.
TEST_F(Saisie, DragOfTheSelectionBetweenDocuments) {
    for (bool option : {false, true}) {
        TKivDoc* a = New();
        TKivDoc* b = New();
        Outil(a, 9997);
        Segment(a->GetBase(), {0, 0, 0}, {1000, 0, 0}, true);
        TKiVView* va = Vue(a);
        TKiVView* vb = Vue(b);
        TDragTrackerKiV meme(a, va, va);
        EXPECT_EQ(meme.DoMakeDragDropCommand(), 0);
        a->fDragOrigine = vb->Saisie(QPoint(10, 10), false);
        TDragTrackerKiV drag(b, va, vb);
        drag.DoDragWithin(QPoint(30, 10));
        InputState::Get().SetModifiers(kiv::qt::Modifiers{.option = option});
        EXPECT_EQ(drag.DoMakeDragDropCommand(), 9997);
        InputState::Get().Reset();
        const XVecteur3 v = vb->Saisie(QPoint(30, 10), false) - a->fDragOrigine;
        BaseDD* bb = b->GetBase();
        ASSERT_EQ(bb->GetNbElem(), 1u);
        auto* s = dynamic_cast<Segment3*>(bb->GetElem(1));
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->GetPt1().x, v.x, 1e-6);
        bb->Unlock();
        BaseDD* ba = a->GetBase();
        ElemBase* source = ba->GetElem(1);
        const bool vivant = source != nullptr && (source->GetFlags() & ElemFlag::kMort) == 0;
        ba->Unlock();
        EXPECT_EQ(vivant, !option);
        EXPECT_EQ(UndoBDD::IsUndoable(*ba), option);
        app->CloseDocument(a);
        app->CloseDocument(b);
        (*driver)->Drain();
    }
}

}  // namespace
