// The click cycle of the tools: clicks taken and refused, the steps and the
// action, drag tools, the 15-degree constraint through the document's point
// input, the key "N", the rubber band and the prompt look-up.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "application/TKiVView.h"
#include "database/BaseDD.h"
#include "elements/Segment3.h"
#include "foundation/Alerte.h"
#include "geometry/Projection.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FonctionT.h"
#include "tools/OutilHarness.h"
#include "values/PreferenceDoc.h"
#include "values/PrefSnap.h"
#include "values/ProjParam.h"
#include "values/Trame.h"
#include "views/TDessin.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// A tool that builds a segment from its first two clicks.
class OutilSegment : public FonctionT {
public:
    explicit OutilSegment(int32_t voulus = 2) {
        fCommande = 1600;
        fNbClicsVoulus = voulus;
    }
    int16_t Do0() override {
        ++fDo0;
        return FonctionT::Do0();
    }
    int16_t Do() override {
        ++fDo;
        if (fRemet) fNbClics = 0;
        if (fResultat != 0) return fResultat;
        XPoint3 a, b;
        GetPnt3(&a, 1);
        GetPnt3(&b, 2);
        Segment3* s = fBase->Nouveau<Segment3>();
        s->ISegment3(a, b, fBase, nullptr);
        fBase->AjouterElement(s, 1, 0);
        fBase->Unlock();
        return 0;
    }
    void Reticule(XPoint3& curseur) override {
        ++fReticules;
        Fonction::Reticule(curseur);
    }
    int fDo0 = 0, fDo = 0, fReticules = 0;
    bool fRemet = true;
    int16_t fResultat = 0;
};

class Outils : public OutilHarness {
protected:
    // Nothing snaps: the clicks are the bare cursor on the work plane.
    void SansSnap() {
        PrefSnap& s = *doc->GetPreferences()->fPrefSnap;
        for (uint8_t& b : s.fSwitch) b = 0;
    }
    XPoint2 Trav(const XPoint3& p) { return doc->GetDessin()->GetProj()->Trav3ToTrav2(p); }
};

// A press on the previous click's raw point is dropped; one pixel away is a
// click; the second click runs the action, which builds a segment.
TEST_F(Outils, SamePointDroppedOnePixelAwayTaken) {
    auto* outil = Choisir(new OutilSegment);
    SansSnap();
    const int32_t avant = Elements();
    Cliquer({100, 100});
    Cliquer({100, 100});
    EXPECT_EQ(outil->fDo0, 1);
    EXPECT_EQ(outil->GetNbClics(), 1);
    Cliquer({101, 100});
    EXPECT_EQ(outil->fDo0, 2);
    EXPECT_EQ(outil->fDo, 1);
    EXPECT_EQ(outil->GetNbClics(), 0);
    EXPECT_EQ(Elements(), avant + 1);
    XPoint2 a, b;
    outil->GetPntP(&a, 1);
    outil->GetPntP(&b, 2);
    EXPECT_NE(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    // The slots hold the clicks' snapped points, the reference the last one.
    XPoint3 p2;
    outil->GetPnt3(&p2, 2);
    EXPECT_EQ(outil->LastClickPt(), p2);
}

// With the same-point flag a press on the same pixel is a click of its own.
TEST_F(Outils, SamePointFlagAcceptsTheSamePoint) {
    auto* outil = Choisir(new OutilSegment);
    SansSnap();
    outil->fMemePoint = 1;
    outil->fResultat = 0;
    outil->fRemet = true;
    Cliquer({120, 80});
    Cliquer({120, 80});
    EXPECT_EQ(outil->fDo, 1);
}

// An action that does not reset the count: the third click overwrites
// click 2 and runs the action again. A refusal shows message 5.
TEST_F(Outils, ActionWithoutResetAndARefusal) {
    auto* outil = Choisir(new OutilSegment);
    SansSnap();
    outil->fRemet = false;
    outil->fResultat = -1;
    Cliquer({50, 50});
    Cliquer({60, 50});
    Cliquer({70, 50});
    EXPECT_EQ(outil->fDo0, 3);
    EXPECT_EQ(outil->fDo, 2);
    EXPECT_EQ(outil->GetNbEntrees(), 2u);
    XPoint2 p;
    outil->GetPntP(&p, 2);
    XPoint2 attendu;
    outil->GetPntP(&attendu, 1);
    EXPECT_GT(p.x, attendu.x);
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(5));
}

// A drag tool takes the press as click 1 and the release as click 2; a
// release on the press point is a click only with the same-point flag.
TEST_F(Outils, DragToolTakesThePressAndTheRelease) {
    struct Cas {
        QPoint lache;
        uint8_t memePoint;
        int actions;
    };
    for (const Cas& c : {Cas{{90, 40}, 0, 1}, Cas{{40, 40}, 0, 0}, Cas{{40, 40}, 1, 1}}) {
        auto* outil = Choisir(new OutilSegment);
        SansSnap();
        outil->fSurRelache = 1;
        outil->fMemePoint = c.memePoint;
        (*driver)->Move(Vue(), {40, 40}, {}, false);
        (*driver)->Drag(Vue(), {40, 40}, c.lache, 2);
        (*driver)->Drain();
        EXPECT_EQ(outil->fDo, c.actions) << c.lache.x() << " " << int(c.memePoint);
        EXPECT_EQ(outil->fDo0, 1 + c.actions);
        EXPECT_EQ(outil->fRelache, 1);
    }
}

// Shift pulls the cursor onto the directions grid angle + k 15 degrees from
// the last click: 40 degrees goes to 45 with a grid angle of 0 and stays on
// 40 with 10; the constrained point is a free point.
TEST_F(Outils, ShiftConstraintFollowsTheGridAngle) {
    for (const double grille : {0.0, 10.0}) {
        auto* outil = Choisir(new OutilSegment);
        SansSnap();
        doc->GetPreferences()->fTrame->fAngle.Set(grille * kDeg);
        // Clear of the floating palettes over the left of the view.
        const QPoint a{300, 300};
        Cliquer(a);
        const QPoint b{a.x() + static_cast<int>(std::lround(300 * std::cos(40 * kDeg))),
                       a.y() - static_cast<int>(std::lround(300 * std::sin(40 * kDeg)))};
        Cliquer(b, {.shift = true});
        ASSERT_EQ(outil->fDo, 1);
        XPoint3 p1, p2;
        outil->GetPnt3(&p1, 1);
        outil->GetPnt3(&p2, 2);
        const XVecteur2 d = Trav(p2) - Trav(p1);
        EXPECT_NEAR(std::fabs(std::atan2(d.y, d.x)) / kDeg, grille == 0.0 ? 45.0 : 40.0, 1e-6);
        EXPECT_TRUE(outil->GetPntC(2).ALaVole());
    }
}

// "N" makes the cursor's snapped point the reference without a click.
TEST_F(Outils, KeyNMovesTheReferenceWithoutAClick) {
    auto* outil = Choisir(new OutilSegment(3));
    SansSnap();
    Cliquer({30, 30});
    Bouger({150, 90});
    const XPoint3 curseur = outil->GetLastPnt3();
    ASSERT_NE(outil->LastClickPt(), curseur);
    Touche(Qt::Key_N, "N");
    EXPECT_EQ(outil->LastClickPt(), curseur);
    EXPECT_EQ(outil->GetNbClics(), 1);
    EXPECT_EQ(outil->fDo0, 1);
}

// A mouse move draws the tool's cross on the overlay of the view it is over;
// clearing the rubber band removes the overlay.
TEST_F(Outils, RubberBandDrawsOnTheOverlay) {
    auto* outil = Choisir(new OutilSegment);
    Bouger({60, 70});
    EXPECT_GT(outil->fReticules, 0);
    EXPECT_EQ(outil->fVue, Vue());
    EXPECT_NE(TKiVView::OverlayWindow(), nullptr);
    EXPECT_EQ(TKiVView::OverlayView(), Vue());
    outil->RAZReticule();
    EXPECT_EQ(TKiVView::OverlayWindow(), nullptr);
}

// The per-click steps fill slots 1 to 5; a sixth click is kept in the click
// table only. Slot access outside 1 to 5 and the shift of the slots.
TEST_F(Outils, ClickSlots) {
    auto* outil = Choisir(new OutilSegment(6));
    outil->fRemet = false;
    outil->fResultat = -1;
    for (int i = 1; i <= 6; ++i) {
        const XPoint3 p(i * 100.0, 0, 0);
        outil->SetLastPntS(XPoint2(i, 0), p, doc->GetBase(), nullptr);
        outil->DoMouseDown();
    }
    EXPECT_EQ(outil->GetNbEntrees(), 6u);
    XPoint3 p6;
    outil->GetPnt3(&p6, 6);
    EXPECT_EQ(p6, XPoint3(600, 0, 0));
    XPoint3 absent(-1, -1, -1);
    outil->GetPnt3(&absent, 7);
    EXPECT_EQ(absent, XPoint3(-1, -1, -1));
    XPoint3 q;
    for (int16_t n : {int16_t(0), int16_t(1), int16_t(-3), int16_t(6)}) {
        outil->GetPntC(n).GetPt(&q, doc->GetBase());
        EXPECT_EQ(q, XPoint3(100, 0, 0)) << n;
    }
    outil->GetPntC(3).GetPt(&q, doc->GetBase());
    EXPECT_EQ(q, XPoint3(300, 0, 0));
    // The sixth click changed no slot: the reference is click 5.
    EXPECT_EQ(outil->LastClickPt(), XPoint3(500, 0, 0));
    PntC c;
    const XPoint3 z(9, 9, 9);
    c.Init(&z);
    outil->SetPntC(c, 6);
    outil->SetPntC(c, 0);
    outil->DecalePntC();
    outil->GetPntC(1).GetPt(&q, doc->GetBase());
    EXPECT_EQ(q, XPoint3(200, 0, 0));
    outil->GetPntC(4).GetPt(&q, doc->GetBase());
    EXPECT_EQ(q, XPoint3(500, 0, 0));
    outil->GetPntC(5).GetPt(&q, doc->GetBase());
    EXPECT_EQ(q, XPoint3(500, 0, 0));
}

// A temporary tool hands back to the repetitive tool once finished.
TEST_F(Outils, TemporaryToolHandsBack) {
    struct Etat : FonctionEtat {
        Etat() { fCommande = 31029; fNbClicsVoulus = 1; }
        int16_t Do() override { fNbClics = 0; return 0; }
    };
    auto* rep = Choisir(new OutilSegment);
    auto* etat = new Etat;
    fabrique.fCommande = 31029;
    fabrique.faire = [etat] { return etat; };
    EXPECT_TRUE((*driver)->Command(31029));
    (*driver)->Drain();
    ASSERT_EQ(doc->FonctionActive(), etat);
    Cliquer({80, 80});
    EXPECT_EQ(doc->FonctionActive(), rep);
}

// A new drawing starts with the idle tool: it takes its two clicks, marks
// them and starts again, so clicking about in the drawing (on an element or
// not) builds nothing and never says the tool could not do it.
TEST_F(Outils, TheIdleToolOfANewDrawingTakesClicksWithoutComplaint) {
    SetFabriqueFonctions(&GetFabriqueFonctionsKiv());
    doc = New();
    ASSERT_NE(doc, nullptr);
    (*driver)->Drain();
    auto* repos = dynamic_cast<Fonction*>(doc->FonctionActive());
    ASSERT_NE(repos, nullptr);
    EXPECT_EQ(repos->fCommande, 9998);
    const int32_t avant = Elements();
    for (QPoint q : {QPoint(100, 100), QPoint(140, 100), QPoint(180, 120), QPoint(60, 90), QPoint(90, 150)}) {
        Cliquer(q);
        EXPECT_NE((*driver)->MessageLine(doc), GetKivMessage(5)) << q.x() << "," << q.y();
        EXPECT_LT(repos->GetNbClics(), 2);
    }
    EXPECT_EQ(doc->FonctionActive(), repos);
    EXPECT_EQ(Elements(), avant);
}

// The lasso box follows the grid's directions: corners along one axis give
// a flat box; the box reaches from the low setting to its height.
TEST_F(Outils, LassoBox) {
    auto* outil = Choisir(new OutilSegment);
    TDessin* d = doc->GetDessin();
    Projection* P = d->GetProj();
    SelectParam& sel = *doc->GetPreferences()->fSelectParam;
    const double s = sel.fSlsb.Get(), h = sel.fSlsh.Get();
    const XPoint3 a = P->Trav2ToTrav3(XPoint2(0, 0));
    struct Cas {
        XPoint2 b;
        int egalA, egalB;  // the corners that fall on a and on b
    };
    for (const Cas& c : {Cas{XPoint2(500, 0), 1, 3}, Cas{XPoint2(0, 500), 3, 1}}) {
        const XPoint3 b = P->Trav2ToTrav3(c.b);
        XPoint3 bas[4], haut[4];
        outil->InitLasso(a, b, bas, haut);
        const XVecteur3 n = (haut[0] - bas[0]) * (1.0 / h);
        const XVecteur3 decale = n * s;
        EXPECT_NEAR(((bas[c.egalA] - decale) - a).Norme(), 0, 1e-6);
        EXPECT_NEAR(((bas[c.egalB] - decale) - b).Norme(), 0, 1e-6);
        EXPECT_NEAR(((bas[0] - decale) - a).Norme(), 0, 1e-6);
        EXPECT_NEAR(((bas[2] - decale) - b).Norme(), 0, 1e-6);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR((haut[i] - bas[i]).Norme(), std::fabs(h), 1e-6);
    }
    // A general rectangle: the other two corners lie off the diagonal.
    XPoint3 bas[4], haut[4];
    outil->InitLasso(a, P->Trav2ToTrav3(XPoint2(300, 400)), bas, haut);
    const XPoint2 c1 = P->Trav3ToTrav2(bas[1]), c3 = P->Trav3ToTrav2(bas[3]);
    EXPECT_NEAR(c1.x, 0, 1e-6);
    EXPECT_NEAR(c1.y, 400, 1e-6);
    EXPECT_NEAR(c3.x, 300, 1e-6);
    EXPECT_NEAR(c3.y, 0, 1e-6);
}

// The height direction of a move: towards the viewer for dx + dy >= 0; a
// normal in the projection plane is kept, or reversed for the other way.
TEST_F(Outils, HeightDirectionFromAMove) {
    Choisir(new OutilSegment);
    TDessin* d = doc->GetDessin();
    XPoint3 o;
    XVecteur3 V, N0;
    d->GetPlanProj(o, V);
    d->GetPlanTravail(o, N0);
    EXPECT_GE(FonctionT::CalculNewVecNormal(d, XPoint2(0, 0), XPoint2(5, -5)) * V, 0);
    EXPECT_LE(FonctionT::CalculNewVecNormal(d, XPoint2(0, 0), XPoint2(-5, 1)) * V, 0);
    // A normal across the view direction.
    XVecteur3 travers(V.y, -V.x, 0);
    if (travers.Norme() == 0) travers = XVecteur3(1, 0, 0);
    d->SetPlanTravail(o, travers);
    XPoint3 o2;
    XVecteur3 N;
    d->GetPlanTravail(o2, N);
    ASSERT_EQ(N * V, 0);
    EXPECT_EQ(FonctionT::CalculNewVecNormal(d, XPoint2(0, 0), XPoint2(1, 0)), N);
    EXPECT_EQ(FonctionT::CalculNewVecNormal(d, XPoint2(0, 0), XPoint2(-1, 0)), N * -1.0);
    d->SetPlanTravail(o, N0);
}

// The prompt of a command step from the tool-name catalogue.
class Catalogue : public KivStringList {
public:
    explicit Catalogue(std::vector<const char*> l) : fLignes(std::move(l)) {}
    int16_t GetNbMax() const override { return static_cast<int16_t>(fLignes.size()); }
    void Line(uint16_t n, char* out) override { std::snprintf(out, 256, "%s", fLignes[n - 1]); }
    std::vector<const char*> fLignes;
};

TEST(GetTexte, LooksUpCommandAndStep) {
    Catalogue noms({"", "garbage", "1600:0: Segment", "1600 : 1 :  first end", " 1600:3:leading blank", "1600:2:", "1600:4:   ", "01601:1:y", "1601:1:x"});
    SetKivStringLists(nullptr, &noms);
    struct Cas {
        uint32_t commande;
        int32_t etape;
        const char* texte;
    };
    for (const Cas& c : {Cas{0, 0, "?"}, Cas{0, 5, "?"}, Cas{1600, 0, " Segment"}, Cas{1600, 1, "  first end"},
                         Cas{1600, 2, "?"}, Cas{1600, 3, "?"}, Cas{1600, 4, "?"}, Cas{9999, 0, "?"}, Cas{1601, 1, "x"}})
        EXPECT_STREQ(Fonction::GetTexte(c.commande, c.etape), c.texte) << c.commande << ":" << c.etape;
    SetKivStringLists(nullptr, nullptr);
    EXPECT_STREQ(Fonction::GetTexte(1600, 0), "?");
}

}  // namespace
