// The segment drawing tools through the document: single segments and
// bundles of parallel lines, fixed lengths, the ladder, chains, tangents,
// perpendiculars and parallels, and the alignment key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QImage>

#include "elements/Cercle.h"
#include "application/MenusKiV.h"
#include "foundation/Alerte.h"
#include "platform/qt/TView.h"
#include "tools/FoncCrSeg.h"
#include "tools/FoncCrSegCh.h"
#include "tools/FoncCrSegPerPar.h"
#include "tools/FoncCrSegTang.h"
#include "tools/SegmentHarness.h"

namespace {

class OutilsSegment : public SegmentHarness {};

// Two clicks in the view make one segment whose history is function 1200
// with the two clicked points; without histories the segment keeps its ends
// and drops its history.
TEST_F(OutilsSegment, TwoClicksMakeOneSegmentWithItsHistory) {
    for (const bool historiques : {true, false}) {
        Historiques(historiques);
        auto* outil = Outil<FoncCrSeg>(1200);
        const size_t avant = Segments().size();
        Cliquer({40, 60});
        Cliquer({180, 90});
        const auto s = Segments();
        ASSERT_EQ(s.size(), avant + 1);
        XPoint3 p1, p2;
        outil->GetPnt3(&p1, 1);
        outil->GetPnt3(&p2, 2);
        ExpectPt(s.back().a, p1);
        ExpectPt(s.back().b, p2);
        EXPECT_EQ(outil->GetNbClics(), 0);
        ElemBase* e = base->GetElem(s.back().id);
        Historique* h = nullptr;
        if (historiques) {
            ASSERT_TRUE(e->HasHistorique());
            ASSERT_EQ(e->GetHistorique(&h), 0);
            EXPECT_EQ(h->GetNumFonction(), 1200u);
            EXPECT_EQ(h->GetNbPntC(), 2u);
            EXPECT_EQ(h->GetNbParam(), 0u);
            XPoint3 q;
            h->GetPt(&q, 2, base);
            ExpectPt(q, p2);
        } else {
            EXPECT_FALSE(e->HasHistorique());
            EXPECT_EQ(e->GetTaille(), sizeof(Segment3));
        }
        base->Unlock();
    }
}

// In an elevation the horizontal work plane is seen edge on: a click meets
// it nowhere. The View menu puts the work plane on the projection plane,
// and the clicks then land where they are seen.
TEST_F(OutilsSegment, InAnElevationTheMenuPutsTheWorkPlaneWhereTheClicksLand) {
    const std::vector<MenuKiV> menus = ChargerMenusKiV();
    const auto vue = std::find_if(menus.begin(), menus.end(), [](const MenuKiV& m) { return m.numero == 15; });
    ASSERT_NE(vue, menus.end());
    ASSERT_TRUE(std::any_of(vue->items.begin(), vue->items.end(),
                            [](const ItemMenuKiV& i) { return i.commande == 32017; }));
    ASSERT_TRUE((*driver)->Command(32206));  // from the south
    ASSERT_TRUE((*driver)->Command(32017));
    (*driver)->Drain();
    Outil<FoncCrSeg>(1200);
    const size_t avant = Segments().size();
    Cliquer({140, 300});
    Cliquer({300, 120});
    const auto s = Segments();
    ASSERT_EQ(s.size(), avant + 1);
    // The projection plane of the south elevation is y = 0; right is east
    // and up is up.
    EXPECT_NEAR(s.back().a.y, 0, 1e-6);
    EXPECT_NEAR(s.back().b.y, 0, 1e-6);
    EXPECT_GT(s.back().b.x, s.back().a.x);
    EXPECT_GT(s.back().b.z, s.back().a.z);
}

// A single line keeps the clicked constrained points: a segment drawn from
// the end of another stays attached to it.
TEST_F(OutilsSegment, SingleLineKeepsTheSnappedPoints) {
    Historiques(true);
    const uint32_t a = Segment({0, 0, 0}, {1000, 0, 0});
    Outil<FoncCrSeg>(1200);
    ClicPoint(a, 1);
    Clic(XPoint3(1000, 500, 0));
    const uint32_t b = Segments().back().id;
    Historique* h = nullptr;
    ASSERT_EQ(base->GetElem(b)->GetHistorique(&h), 0);
    PntC* c = nullptr;
    h->GetPntCPtr(&c, 1);
    EXPECT_EQ(c->GetType(), ePointNumero);
    EXPECT_EQ(c->GetId1(), a);
    base->Unlock();
}

// The offsets of the lines from a click line along +x (right is -y), by
// alignment, number of lines and command; the lines of a bundle hold free
// points and one undo removes the whole bundle.
TEST_F(OutilsSegment, BundleOffsetsByAlignment) {
    struct Cas {
        int16_t commande;
        int32_t alignement;
        uint32_t nombre;
        std::vector<double> y;  // sorted
    } cas[] = {
        {1200, 2, 3, {-100, 0, 100}},
        {1200, 2, 2, {-50, 50}},
        {1200, 3, 3, {-200, -100, 0}},
        {1200, 1, 2, {0, 100}},
        {1207, 3, 1, {-100}},
        {1207, 1, 5, {100}},
        // An alignment outside 1 to 3 lays the lines to the right.
        {1200, 7, 2, {-100, 0}},
    };
    Historiques(true);
    for (const Cas& c : cas) {
        Params().fTypeConstruction = c.alignement;
        Params().fNombre.Set(c.nombre);
        Params().fPas.Set(100.0);
        Outil<FoncCrSeg>(c.commande);
        EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
        EXPECT_EQ(Clic(XPoint3(1000, 0, 0)), 0);
        auto s = Segments();
        ASSERT_EQ(s.size(), c.y.size()) << c.commande << " " << c.alignement << " " << c.nombre;
        std::vector<double> y;
        for (const auto& g : s) {
            EXPECT_NEAR(g.a.x, 0, 1e-9);
            EXPECT_NEAR(g.b.x, 1000, 1e-9);
            EXPECT_NEAR(g.a.y, g.b.y, 1e-9);
            y.push_back(g.a.y);
            EXPECT_EQ(g.fonction, 1200u);
            if (c.nombre != 1 || c.commande == 1207) {
                Historique* h = nullptr;
                base->GetElem(g.id)->GetHistorique(&h);
                PntC* p = nullptr;
                h->GetPntCPtr(&p, 1);
                EXPECT_TRUE(p->ALaVole());
                base->Unlock();
            }
        }
        std::sort(y.begin(), y.end());
        for (size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], c.y[i], 1e-9) << c.alignement;
        Annuler();
        EXPECT_TRUE(Segments().empty()) << "one undo removes the bundle";
    }
}

// No line to draw: nothing is built and the tool shows message 5.
TEST_F(OutilsSegment, NoLineRefused) {
    Params().fNombre.Set(0u);
    Outil<FoncCrSeg>(1200);
    Clic(XPoint3(0, 0, 0));
    EXPECT_EQ(Clic(XPoint3(1000, 0, 0)), -1);
    EXPECT_TRUE(Segments().empty());
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(5));
}

// Clicks 3 m apart with a length of 1 m: 1205 from click 1 towards click 2,
// 1206 centred on their midpoint; the length is the history's value.
TEST_F(OutilsSegment, FixedLength) {
    Historiques(true);
    Params().fLongueur.Set(100000.0);
    for (const int16_t commande : {1205, 1206}) {
        Outil<FoncCrSeg>(commande);
        Clic(XPoint3(0, 0, 0));
        Clic(XPoint3(0, 300000, 0));
        const auto s = Segments().back();
        EXPECT_EQ(s.fonction, uint32_t(commande));
        const double debut = commande == 1205 ? 0.0 : 100000.0;
        ExpectPt(s.a, XPoint3(0, debut, 0));
        ExpectPt(s.b, XPoint3(0, debut + 100000, 0));
        Historique* h = nullptr;
        base->GetElem(s.id)->GetHistorique(&h);
        double v = 0;
        ASSERT_EQ(h->GetParam(&v, 1), 0);
        EXPECT_EQ(v, 100000.0);
        base->Unlock();
    }
}

// The ladder: 3 lines to the right, two start joins and two end joins; the
// first line's own join would have no length and is not made.
TEST_F(OutilsSegment, LadderJoinsTheLinesAtBothEnds) {
    Params().fTypeConstruction = 3;
    Params().fNombre.Set(3u);
    Params().fPas.Set(100.0);
    Outil<FoncCrSeg>(1208);
    Clic(XPoint3(0, 0, 0));
    EXPECT_EQ(Clic(XPoint3(1000, 0, 0)), 0);
    const auto s = Segments();
    ASSERT_EQ(s.size(), 7u);
    int traverses = 0;
    for (const auto& g : s)
        if (g.a.x == g.b.x) {
            ++traverses;
            EXPECT_NEAR(std::fabs(g.a.y - g.b.y), 100, 1e-9);
        }
    EXPECT_EQ(traverses, 4);
    Annuler();
    EXPECT_TRUE(Segments().empty());
}

// A chain of three vertices ended by a double click on the last one: two
// segments meeting exactly at the middle vertex.
TEST_F(OutilsSegment, ChainClosedByADoubleClick) {
    auto* outil = Outil<FoncCrSegCh>(1201);
    Cliquer({40, 120});
    Cliquer({150, 120});
    Cliquer({150, 40});
    EXPECT_EQ(outil->GetNbSommets(), 3u);
    EXPECT_TRUE(Segments().empty());
    Cliquer({150, 40});
    const auto s = Segments();
    ASSERT_EQ(s.size(), 2u);
    ExpectPt(s[0].b, s[1].a);
    EXPECT_NE(s[0].a, s[1].b);
    EXPECT_EQ(outil->GetNbSommets(), 0u);
    EXPECT_EQ(outil->GetNbClics(), 0);
    // The next chain starts afresh.
    Cliquer({10, 10});
    EXPECT_EQ(outil->GetNbSommets(), 1u);
}

// With one line at the first offset the corner lies where the two offset
// lines cross; the legs are joined by a corner junction when 'srac' is set.
TEST_F(OutilsSegment, ChainOffsetCornerAndJunction) {
    Historiques(true);
    prefs->fRaccordParam->fSRac = 1;
    Params().fNombre.Set(0u);
    Params().fTypeConstruction = 3;
    Params().fPas.Set(100.0);
    Outil<FoncCrSegCh>(1201);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(1000, 0, 0));
    Clic(XPoint3(1000, 1000, 0));
    Clic(XPoint3(1000, 1000, 0), true);
    const auto s = Segments();
    ASSERT_EQ(s.size(), 2u);
    ExpectPt(s[0].a, XPoint3(0, -100, 0));
    ExpectPt(s[0].b, XPoint3(1100, -100, 0));
    ExpectPt(s[1].a, XPoint3(1100, -100, 0));
    ExpectPt(s[1].b, XPoint3(1100, 1000, 0));
    EXPECT_EQ(Actions().size(), 1u);
    // One undo removes the chain and its junction.
    Annuler();
    EXPECT_TRUE(Segments().empty());
    EXPECT_TRUE(Actions().empty());
}

// The chain's corners show at once: with one line at the first offset, the
// first leg is redrawn up to the corner where it meets the second, not left
// on screen as it was first drawn.
TEST_F(OutilsSegment, ChainCornerIsDrawnAtOnce) {
    const QImage& image = *static_cast<kiv::qt::TView*>(Vue())->BackingImage();
    const QRgb fond = image.pixel(600, 600);
    // The view's scale: a segment 100 pixels long.
    Outil<FoncCrSeg>(1200);
    Cliquer({200, 500});
    Cliquer({300, 500});
    ASSERT_EQ(Segments().size(), 1u);
    const double parPixel = (Segments()[0].b - Segments()[0].a).Norme() / 100.0;
    Params().fNombre.Set(0u);
    Params().fTypeConstruction = 3;
    Params().fPas.Set(20 * parPixel);
    Outil<FoncCrSegCh>(1201);
    Cliquer({200, 300});
    Cliquer({400, 300});
    Cliquer({400, 100});
    Cliquer({400, 100});
    ASSERT_EQ(Segments().size(), 3u);
    // The legs lie 20 pixels to their right and meet at (420, 320): a line
    // crosses the pixels (x, y) to (x + dx, y + dy) of a short run across it.
    auto trace = [&](int x, int y, int dx, int dy) {
        for (int k = -2; k <= 2; ++k)
            if (image.pixel(x + k * dx, y + k * dy) != fond) return true;
        return false;
    };
    EXPECT_TRUE(trace(300, 320, 0, 1));
    EXPECT_TRUE(trace(410, 320, 0, 1)) << "the first leg stops short of its corner";
    EXPECT_TRUE(trace(420, 200, 1, 0));
}

// Choosing another command while a chain is open builds it first.
TEST_F(OutilsSegment, ChangingToolBuildsTheOpenChain) {
    Outil<FoncCrSegCh>(1201);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(1000, 0, 0));
    Clic(XPoint3(1000, 1000, 0));
    EXPECT_TRUE(Segments().empty());
    Outil<FoncCrSeg>(1200);
    const auto s = Segments();
    ASSERT_EQ(s.size(), 2u);
    ExpectPt(s[0].b, XPoint3(1000, 0, 0));
    ExpectPt(s[1].b, XPoint3(1000, 1000, 0));
    // A single vertex builds nothing.
    Outil<FoncCrSegCh>(1201);
    Clic(XPoint3(5000, 0, 0));
    Outil<FoncCrSeg>(1200);
    EXPECT_EQ(Segments().size(), 2u);
}

// A circle of radius 1000 about the origin, built from its history.
uint32_t Cercle1000(BaseDD* base) { return CercleCentreRayon(base, 1000); }

// The tangent: the first click picks the circle, the second places the far
// end; the segment touches the circle at the tangent point nearer to the
// first click. A first click on nothing is refused and the tool waits.
TEST_F(OutilsSegment, TangentToAPickedCircle) {
    Historiques(true);
    Cercle1000(base);
    auto* outil = Outil<FoncCrSegTang>(1204);
    EXPECT_EQ(Clic(XPoint3(5e6, 5e6, 0)), -1);
    EXPECT_EQ(outil->GetNbClics(), 0);
    EXPECT_EQ(outil->fNbClicsVoulus, 1);
    EXPECT_EQ(Clic(XPoint3(0, 1000, 0)), 0);
    EXPECT_EQ(outil->fNbClicsVoulus, 2);
    EXPECT_EQ(Clic(XPoint3(3000, 0, 0)), 0);
    const auto s = Segments();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].fonction, 1204u);
    const XPoint3 T = s[0].a;
    EXPECT_NEAR((T - XPoint3(0, 0, 0)).Norme(), 1000, 1e-6);
    EXPECT_NEAR((T - XPoint3(0, 0, 0)) * (XPoint3(3000, 0, 0) - T), 0, 1e-3);
    EXPECT_GT(T.y, 0);  // the tangent point on the side of the first click
    ExpectPt(s[0].b, XPoint3(3000, 0, 0));
    EXPECT_EQ(outil->fNbClicsVoulus, 1);
}

// Perpendicular and parallel to a picked segment along x: each pair of
// clicks after the pick builds one segment from the first of them.
TEST_F(OutilsSegment, PerpendicularAndParallelToAPickedSegment) {
    Historiques(true);
    for (const int16_t commande : {1202, 1203}) {
        Segment({0, 0, 0}, {1000, 0, 0});
        auto* outil = Outil<FoncCrSegPerPar>(commande);
        EXPECT_EQ(Clic(XPoint3(0, 4e6, 0)), -1);
        EXPECT_EQ(Clic(XPoint3(500, 0, 0)), 0);
        for (const double x : {200.0, 400.0}) {
            Clic(XPoint3(x, 300, 0));
            EXPECT_EQ(Clic(XPoint3(x + 500, 900, 0)), 0);
            const auto s = Segments().back();
            EXPECT_EQ(s.fonction, uint32_t(commande));
            ExpectPt(s.a, XPoint3(x, 300, 0));
            ExpectPt(s.b, commande == 1202 ? XPoint3(x, 900, 0) : XPoint3(x + 500, 300, 0));
            EXPECT_EQ(outil->GetNbClics(), 1);
        }
        // The reference and the two built segments.
        EXPECT_EQ(Segments().size(), 3u);
        Annuler();
        Annuler();
        Annuler();
    }
}

// "A" cycles the alignment 1, 2, 3 and back; three presses restore it.
TEST_F(OutilsSegment, KeyACyclesTheAlignment) {
    Outil<FoncCrSeg>(1200);
    Params().fTypeConstruction = 3;
    std::vector<int32_t> vus;
    for (int i = 0; i < 3; ++i) {
        Touche(Qt::Key_A, "A");
        vus.push_back(Params().fTypeConstruction);
    }
    EXPECT_EQ(vus, (std::vector<int32_t>{1, 2, 3}));
}

// Every command of the segment handler is available, makes its own tool
// and shows its prompt; 1209 is not one.
TEST_F(OutilsSegment, EveryCommandMakesItsTool) {
    for (int16_t c = 1200; c <= 1215; ++c) {
        if (c == 1209) continue;
        EXPECT_TRUE(doc->CommandeDisponible(c)) << c;
        EXPECT_TRUE((*driver)->Command(c)) << c;
        (*driver)->Drain();
        EXPECT_EQ(doc->ActiveToolCommand(), c);
        EXPECT_TRUE(doc->FonctionActive()->EstRepetitive()) << c;
        const std::string ligne = (*driver)->MessageLine(doc);
        EXPECT_EQ(ligne.find('?'), std::string::npos) << ligne;
        EXPECT_NE(ligne.find(std::to_string(c)), std::string::npos) << ligne;
    }
    EXPECT_FALSE(doc->CommandeDisponible(1209));
    (*driver)->Command(1209);
    (*driver)->Drain();
    EXPECT_EQ(doc->ActiveToolCommand(), 1215);
}

// The rubber bands of every drawing and editing tool, once its first clicks
// are taken, preview without adding anything and leave the database
// unlocked.
TEST_F(OutilsSegment, RubberBandsAddNothing) {
    Historiques(true);
    Cercle1000(base);
    const uint32_t s = Segment({0, -2000, 0}, {3000, -2000, 0});
    Params().fNombre.Set(3u);
    struct Cas {
        int16_t commande;
        std::vector<XPoint3> clics;
    } cas[] = {
        {1200, {{0, 0, 0}}},
        {1205, {{0, 0, 0}}},
        {1206, {{0, 0, 0}}},
        {1201, {{0, 0, 0}, {500, 500, 0}}},
        {1204, {{1000, 0, 0}}},
        {1202, {{1000, -2000, 0}, {100, 100, 0}}},
        {1212, {{2900, -2000, 0}}},
        {1213, {{2900, -2000, 0}}},
    };
    for (const Cas& c : cas) {
        Outil<FonctionT>(c.commande);
        for (const XPoint3& p : c.clics) EXPECT_EQ(Clic(p), 0) << c.commande;
        const uint32_t avant = base->GetNbElem();
        Bouger({120, 80});
        Bouger({60, 30});
        EXPECT_EQ(base->GetNbElem(), avant) << c.commande;
        EXPECT_FALSE(base->IsLocked()) << c.commande;
    }
    // The deformed segment is whole again once the tool is replaced.
    Outil<FonctionT>(1200);
    EXPECT_EQ(Segments().front().id, s);
}

// A document closed while a chain is open: the tool hears of it while the
// document is still whole.
TEST_F(OutilsSegment, ClosingWithAnOpenChain) {
    Outil<FoncCrSegCh>(1201);
    Cliquer({40, 120});
    Cliquer({150, 120});
    Cliquer({150, 40});
    Bouger({100, 100});
}

}  // namespace
