// Arcs, polylines, box outlines, texts and blocks of the 3D context, as the
// device receives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/ProcDessin.h"
#include "elements/Bloc.h"
#include "fakes/SurfaceEnregistreur.h"
#include "perspective/EqListe.h"
#include "views/TDessin.h"

using Op = SurfaceEnregistreur::Op;

namespace {

constexpr double kPi = 3.141592653589793;

struct VueFake : ProprietaireDessin {
    PreferenceDoc* GetPreference() override { return nullptr; }
};

class TDessinTrace : public ::testing::Test {
protected:
    void SetUp() override {
        kiv::views::InstallerDessin();
        dessin = std::make_unique<TDessin>();
        ASSERT_EQ(dessin->ITDessinDevice(&vue, 0, 0), 0);
        dessin->SetDrawArea(1000, 800);
        dessin->GetDrawPort(&surface, 0);
    }
    void TearDown() override {
        if (dessin->EnCours())
            dessin->EndDrawing(nullptr);
        dessin.reset();
        kiv::views::RetirerDessin();
    }
    // Slot at 1/den about the origin, seen from (observer).
    void Vue(uint32_t slot, int32_t den = 100, XPoint3 obs = XPoint3(30000, -50000, 40000)) {
        Photo p = dessin->GetPhoto(slot);
        p.SetCible(XPoint3(0, 0, 0));
        p.SetObs(obs);
        p.SetEchelle(1, den);
        p.SetOrigine(XPoint2(0, 0));
        dessin->SelectPhoto(static_cast<int16_t>(slot), p);
        if (dessin->EnCours())
            dessin->EndDrawing(nullptr);
        dessin->BeginDrawing(0);
        surface.Oublier();
    }
    DevPointReel D(const XPoint3& p) {
        DevPointReel d;
        dessin->User3ToDeviceCoord(&p, &d, 1);
        return d;
    }
    // Distance from a device point to everything stroked: segments, and
    // device arcs sampled finely.
    double Distance(const DevPointReel& q) const {
        double best = std::numeric_limits<double>::infinity();
        for (const auto& e : surface.De(Op::Ligne)) {
            const double ax = e.v[0], ay = e.v[1], bx = e.v[2], by = e.v[3];
            const double dx = bx - ax, dy = by - ay;
            const double l2 = dx * dx + dy * dy;
            double t = l2 > 0 ? ((q.x - ax) * dx + (q.y - ay) * dy) / l2 : 0.0;
            t = std::fmax(0.0, std::fmin(1.0, t));
            best = std::fmin(best, std::hypot(ax + t * dx - q.x, ay + t * dy - q.y));
        }
        for (const auto& e : surface.De(Op::Arc)) {
            double debut = e.v[3], fin = e.v[4];
            while (fin < debut)
                fin += 2 * kPi;
            for (int k = 0; k <= 2000; ++k) {
                const double a = debut + (fin - debut) * k / 2000.0;
                best = std::fmin(best, std::hypot(e.v[0] + e.v[2] * std::cos(a) - q.x,
                                                  e.v[1] - e.v[2] * std::sin(a) - q.y));
            }
        }
        return best;
    }

    VueFake vue;
    SurfaceEnregistreur surface;
    std::unique_ptr<TDessin> dessin;
};

TEST_F(TDessinTrace, ArcsRunThroughTheirThreePointsAndNotTheOtherSideInEveryView) {
    struct Arc {
        const char* nom;
        XPoint3 p1, p2, p3;
        bool plein;
    };
    // Ends p1, p2 and a middle point p3.
    const Arc arcs[] = {
        {"horizontal, counter-clockwise", {1000, 0, 0}, {-1000, 0, 0}, {0, 1000, 0}, false},
        {"horizontal, clockwise", {-1000, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, false},
        {"vertical", {0, 1000, 0}, {0, -1000, 0}, {0, 0, 1000}, false},
        {"small sweep",
         {1000, 0, 0},
         {0, 1000, 0},
         {707.1067811865476, 707.1067811865476, 0},
         false},
        {"full circle", {1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, true},
    };
    for (uint32_t slot : {0u, 1u, 2u}) {
        for (const Arc& a : arcs) {
            SCOPED_TRACE(std::string(a.nom) + " in slot " + std::to_string(slot));
            // Seen from the side the vertical arc is not edge-on in plan.
            if (slot == 0 && a.p3.z != 0)
                continue;
            Vue(slot);
            dessin->DrawArc(a.p1, a.p2, a.p3, a.plein);
            EXPECT_LT(Distance(D(a.p1)), 1.5);
            EXPECT_LT(Distance(D(a.p2)), 1.5);
            EXPECT_LT(Distance(D(a.p3)), 1.5);
            if (!a.plein) {
                // The point opposite the middle point, about the centre (the
                // origin), lies on the other arc.
                const XPoint3 oppose(-a.p3.x, -a.p3.y, -a.p3.z);
                EXPECT_GT(Distance(D(oppose)), 5.0);
            }
        }
    }
}

TEST_F(TDessinTrace, ArcsParallelToTheScreenAreDeviceArcsOthersChords) {
    Vue(0);
    dessin->DrawArc({1000, 0, 0}, {-1000, 0, 0}, {0, 1000, 0}, false);
    ASSERT_EQ(surface.Compte(Op::Arc), 1);
    const auto arc = surface.De(Op::Arc)[0];
    EXPECT_NEAR(arc.v[2], 10.0, 1e-9);  // 1000 units at 1/100
    EXPECT_NEAR(arc.v[3], 0.0, 1e-9);
    EXPECT_NEAR(arc.v[4], kPi, 1e-9);
    Vue(1);
    dessin->DrawArc({1000, 0, 0}, {-1000, 0, 0}, {0, 1000, 0}, false);
    EXPECT_EQ(surface.Compte(Op::Arc), 0);
    EXPECT_GT(surface.Compte(Op::Ligne), 4);
}

TEST_F(TDessinTrace, DegenerateArcsBecomeMarkers) {
    Vue(0);
    // Collinear points: a marker at the first point.
    dessin->DrawArc({0, 0, 0}, {2000, 0, 0}, {1000, 0, 0}, false);
    EXPECT_EQ(surface.Compte(Op::Arc), 0);
    EXPECT_GT(surface.Compte(Op::Ligne), 0);
    EXPECT_LT(Distance(D({0, 0, 0})), 4.0);
    EXPECT_GT(Distance(D({2000, 0, 0})), 10.0);
    // A circle under a tenth of a device unit: a marker at the centre.
    surface.Oublier();
    dessin->DrawArc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, true);
    EXPECT_EQ(surface.Compte(Op::Arc), 0);
    EXPECT_GT(surface.Compte(Op::Ligne), 0);
    EXPECT_LT(Distance(D({0, 0, 0})), 4.0);
}

TEST_F(TDessinTrace, AClosedPolylineStartsFromItsLastPoint) {
    Vue(0);
    const XPoint3 p[3] = {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}};
    dessin->StartPath();
    dessin->DrawPLine(p, 3, true);
    dessin->EndPath();
    const auto lignes = surface.De(Op::Ligne);
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_NEAR(lignes[0].v[0], D(p[2]).x, 1e-9);
    EXPECT_NEAR(lignes[0].v[1], D(p[2]).y, 1e-9);
    surface.Oublier();
    dessin->StartPath();
    dessin->DrawPLine(p, 3, false);
    dessin->EndPath();
    EXPECT_EQ(surface.Compte(Op::Ligne), 2);
}

TEST_F(TDessinTrace, ABoxOutlineDrawsEachVisibleEdgeOnce) {
    const XPoint3 boite[8] = {{0, 0, 0},   {1000, 0, 0},   {1000, 500, 0},   {0, 500, 0},
                              {0, 0, 300}, {1000, 0, 300}, {1000, 500, 300}, {0, 500, 300}};
    // In plan both rings fall on each other (the top ring is left out) and
    // the verticals on points.
    Vue(0);
    dessin->DrawOptBlocTrav(boite);
    int longues = 0;
    for (const auto& l : surface.De(Op::Ligne))
        longues += l.v[0] != l.v[2] || l.v[1] != l.v[3];
    EXPECT_EQ(longues, 4);
    Vue(1);
    dessin->DrawOptBlocTrav(boite);
    EXPECT_EQ(surface.Compte(Op::Ligne), 12);
}

TEST_F(TDessinTrace, TextLinesAreJustifiedToTheParagraphUnlessTheyEndAParagraph) {
    Vue(0, 10);
    StyleTexte style;
    dessin->SetStyleTexte(&style);
    const std::u16string t = u"un deux\rtrois quatre";
    // No paragraph width: never justified, one line per return.
    dessin->DrawText({0, 0, 0}, {0, 200, 0}, {200, 0, 0}, 300, 0, t.data(), int32_t(t.size()));
    auto lignes = surface.De(Op::Texte);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(surface.textes, (std::vector<std::u16string>{u"un deux", u"trois quatre"}));
    for (const auto& l : lignes)
        EXPECT_EQ(l.v[6], 0.0);
    // Upright, 20 device units high at 1/10, the second line one spacing
    // (30 device units) lower.
    EXPECT_NEAR(lignes[0].v[2], 20.0, 1e-9);
    EXPECT_NEAR(lignes[0].v[4], 0.0, 1e-9);
    EXPECT_NEAR(lignes[0].v[5], kPi / 2, 1e-9);
    EXPECT_NEAR(lignes[0].v[3], 1.0, 1e-9);
    EXPECT_NEAR(lignes[1].v[1] - lignes[0].v[1], 30.0, 1e-9);
    // With a paragraph width of 5000 units (500 device units): the line
    // ended by the return is left as it is, the last line is spread too.
    surface.Oublier();
    dessin->DrawText({0, 0, 0}, {0, 200, 0}, {200, 0, 0}, 300, 5000, t.data(), int32_t(t.size()));
    lignes = surface.De(Op::Texte);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].v[6], 0.0);
    EXPECT_NEAR(lignes[1].v[6], 500.0, 1e-9);
}

// The longest text drawn (2047 characters) may hold a line for every other
// character: every one is drawn.
TEST_F(TDessinTrace, EveryLineOfALongTextIsDrawn) {
    Vue(0, 10);
    StyleTexte style;
    dessin->SetStyleTexte(&style);
    std::u16string t;
    for (int i = 0; i < 1023; ++i)
        t += u"a\r";
    t += u"b";
    dessin->DrawText({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0, 0, t.data(), int32_t(t.size()));
    ASSERT_EQ(surface.textes.size(), 1024u);
    EXPECT_EQ(surface.textes.back(), u"b");
}

TEST_F(TDessinTrace, MirroredAndSlantedTextKeepsItsUprightSide) {
    Vue(0, 10);
    StyleTexte style;
    dessin->SetStyleTexte(&style);
    const std::u16string t = u"abc";
    // Height to the left of the baseline's right: mirrored.
    dessin->DrawText({0, 0, 0}, {0, -200, 0}, {200, 0, 0}, 0, 0, t.data(), 3);
    // Slanted by 45 degrees: the size is the height across the baseline.
    dessin->DrawText({0, 0, 0}, {200, 200, 0}, {200, 0, 0}, 0, 0, t.data(), 3);
    const auto lignes = surface.De(Op::Texte);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_NEAR(lignes[0].v[5], 3 * kPi / 2, 1e-9);
    EXPECT_NEAR(lignes[1].v[5], kPi / 4, 1e-9);
    EXPECT_NEAR(lignes[1].v[2], 20.0, 1e-9);
}

// Counts the segments a visitor gets.
struct Segments : ProcDessin {
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        recus.emplace_back(a, b);
        return 0;
    }
    std::vector<std::pair<XPoint3, XPoint3>> recus;
};

TEST_F(TDessinTrace, ArrowsAreThirtyDenominatorsLongWithBarbsAndACone) {
    struct Cas {
        int32_t den;
        XVecteur3 v;
        double longueur;
        size_t segments;
    };
    const Cas cas[] = {
        {50, {1, 0, 0}, 1500, 3},
        {3, {0, 5, 0}, 90, 3},
        // Pointing away from the viewer of the plan: a cone of 8 rims.
        {50, {0, 0, -1}, 1500, 19},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.den);
        Vue(0, c.den);
        Segments v;
        dessin->DoExplosionVecteur(v, {100, 200, 0}, c.v);
        ASSERT_EQ(v.recus.size(), c.segments);
        EXPECT_NEAR((v.recus[0].second - v.recus[0].first).Norme(), c.longueur, 1e-9);
        // The barbs end at the tip.
        EXPECT_NEAR((v.recus[1].second - v.recus[0].second).Norme(), 0.0, 1e-9);
        dessin->DrawVecteur({100, 200, 0}, c.v);
        EXPECT_EQ(surface.Compte(Op::Ligne), static_cast<int>(c.segments));
    }
}

TEST_F(TDessinTrace, TheCursorCrossSpansTheWindowOrIsAMarkerEdgeOn) {
    // In plan: one vertical and one horizontal line through the point,
    // from side to side of the clip rectangle.
    Vue(0);
    dessin->LineVH({0, 0, 0}, 0, "");
    auto lignes = surface.De(Op::Ligne);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_NEAR(std::fabs(lignes[0].v[3] - lignes[0].v[1]), 800, 1e-6);
    EXPECT_NEAR(std::fabs(lignes[1].v[2] - lignes[1].v[0]), 1000, 1e-6);
    // In an axonometric view the two axes of the work plane, each across
    // the window through the point.
    Vue(1);
    dessin->LineVH({0, 0, 0}, 0.3, "");
    lignes = surface.De(Op::Ligne);
    ASSERT_EQ(lignes.size(), 2u);
    const DevPointReel o = D({0, 0, 0});
    for (const auto& l : lignes) {
        const double dx = l.v[2] - l.v[0], dy = l.v[3] - l.v[1];
        EXPECT_NEAR((o.x - l.v[0]) * dy - (o.y - l.v[1]) * dx, 0.0, 1e-6 * std::hypot(dx, dy));
        EXPECT_GT(std::hypot(dx, dy), 800);
    }
    // Looking horizontally, the horizontal work plane is seen edge-on.
    Vue(5, 100, XPoint3(-1000, 0, 0));
    dessin->LineVH({0, 0, 0}, 0, "");
    EXPECT_EQ(surface.Compte(Op::Ligne), 4);  // the marker's strokes
    EXPECT_LT(Distance(D({0, 0, 0})), 4.0);
}

// Walks nest (a library drawn inside the walk that draws its accessory):
// each appends its caller's mask to the current list and takes it away
// again, the inner one first.
TEST_F(TDessinTrace, NestedWalksEachAddTheirCallersMaskAndTakeItAway) {
    Vue(0);
    EqListe* courant = dessin->GetMasque();
    ASSERT_NE(courant, nullptr);
    const int32_t avant = courant->GetNbElem();
    kiv::database::DessinBDD& c = dessin->GetDessinBDD();
    EXPECT_TRUE(c.AjouteMasque(dessin->GetListeCoupe()));
    EXPECT_TRUE(c.AjouteMasque(dessin->GetListeSection()));
    EXPECT_EQ(courant->GetNbElem(), avant + 2);
    c.EnleveMasque();
    EXPECT_EQ(courant->GetNbElem(), avant + 1);
    c.EnleveMasque();
    EXPECT_EQ(courant->GetNbElem(), avant);
    // Nothing more was added: the view's own masks stay.
    c.EnleveMasque();
    EXPECT_EQ(courant->GetNbElem(), avant);
}

// The database draws a construction point through the context: a square
// around it when its force spans more than a pixel, a dot otherwise, never
// the generic marker.
TEST_F(TDessinTrace, AConstructionPointIsASquareOrADot) {
    Vue(0);
    kiv::database::DessinBDD& c = dessin->GetDessinBDD();
    c.DrawPntB(XPoint3(0, 0, 0), 20000.0);
    const auto carre = surface.De(Op::Ligne);
    ASSERT_EQ(carre.size(), 6u);
    const DevPointReel o = D({0, 0, 0});
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (const auto& l : carre)
        for (int k = 0; k < 4; k += 2) {
            xmin = std::min(xmin, l.v[k]);
            xmax = std::max(xmax, l.v[k]);
            ymin = std::min(ymin, l.v[k + 1]);
            ymax = std::max(ymax, l.v[k + 1]);
        }
    // Centred on the point, as wide as high.
    EXPECT_NEAR((xmin + xmax) / 2, o.x, 1e-6);
    EXPECT_NEAR((ymin + ymax) / 2, o.y, 1e-6);
    EXPECT_GT(xmax - xmin, 4.0);
    EXPECT_NEAR(xmax - xmin, ymax - ymin, 1e-6);

    surface.Oublier();
    c.DrawPntB(XPoint3(0, 0, 0), 0.0);
    const auto point = surface.De(Op::Ligne);
    ASSERT_EQ(point.size(), 1u);
    EXPECT_NEAR(point[0].v[0], point[0].v[2], 1e-9);
    EXPECT_NEAR(point[0].v[1], point[0].v[3], 1e-9);
}

// The window's volume hides, in a perspective, what lies behind the eye and
// what lies beside the window, even where the device could still show it.
TEST_F(TDessinTrace, AConicViewDrawsNothingBehindTheEyeOrOutsideTheWindow) {
    const XPoint3 oeil(30000, -50000, 40000);
    Vue(2, 100, oeil);
    auto cube = [](const XPoint3& c) {
        return Bloc{XPoint3(c.x - 500, c.y - 500, c.z - 500), XPoint3(c.x + 500, c.y + 500, c.z + 500)};
    };
    auto lignes = [&](const XPoint3& c) {
        surface.Oublier();
        Bloc b = cube(c);
        dessin->DrawBloc(b);
        return surface.Compte(Op::Ligne);
    };
    // In front, about the target: drawn.
    EXPECT_EQ(lignes(XPoint3(0, 0, 0)), 16);  // twelve edges and the section
    // As far behind the eye as the target is in front of it.
    EXPECT_EQ(lignes(XPoint3(2 * oeil.x, 2 * oeil.y, 2 * oeil.z)), 0);
    // Level with the target, beside the window but well inside the device range.
    const XVecteur3 cote(50000, 30000, 0);  // horizontal, square to the sight line
    const double x0 = D(XPoint3(0, 0, 0)).x;
    const double pas = D(XPoint3(cote.x, cote.y, 0)).x - x0;
    ASSERT_GT(std::fabs(pas), 1.0);
    const double k = (x0 + 3000.0 * (pas > 0 ? 1 : -1) - x0) / pas;  // three windows away
    const XPoint3 dehors(k * cote.x, k * cote.y, 0);
    const DevPointReel d = D(dehors);
    ASSERT_GT(std::fabs(d.x), 2000.0);
    ASSERT_LT(std::fabs(d.x), 10000.0);
    EXPECT_EQ(lignes(dehors), 0);
}

class BlocTrace : public TDessinTrace {
protected:
    // A block the work plane z = 0 cuts through.
    Bloc bloc{XPoint3(0, 0, -100), XPoint3(1000, 500, 300)};
};

TEST_F(BlocTrace, ASectionViewShowsOnlyTheSectionOtherViewsTheEdgesToo) {
    // Slot 4 is the section view, slot 1 an axonometric view without clip.
    Vue(4);
    dessin->TDessinDevice::SelectPen(0, 0, 0x123456);
    dessin->DrawBloc(bloc);
    EXPECT_EQ(surface.Compte(Op::Ligne), 4);
    // The pen found is the pen left.
    EXPECT_EQ(dessin->GetCouleur(), 0x123456u);
    Vue(1);
    dessin->TDessinDevice::SelectPen(0, 0, 0x123456);
    dessin->DrawBloc(bloc);
    EXPECT_EQ(surface.Compte(Op::Ligne), 16);
}

TEST_F(BlocTrace, EdgesFallingOnEachOtherAreDrawnOnce) {
    // In plan the rings and the section coincide: one rectangle.
    Vue(0);
    dessin->DrawBloc(bloc);
    EXPECT_EQ(surface.Compte(Op::Ligne), 4);
}

// Zoomed in, a block's long lines reach beyond the device range: their part
// inside the window is kept, up to the window's edge, each stroked in a path
// of its own in the colour of its kind.
TEST_F(TDessinTrace, ABlockLineReachingBeyondTheDeviceIsStrokedInItsColour) {
    // At an angle, so that the rings and the section do not fall on each other.
    Vue(1, 1);
    Bloc bloc{XPoint3(-100, -100, -100), XPoint3(100000, 100, 300)};
    const uint32_t section = kiv::database::GetServicesTrace().CouleurPlanTravail();
    const uint32_t aretes = 0x123456;
    ASSERT_NE(section, aretes);
    dessin->TDessinDevice::SelectPen(0, 0, aretes);
    dessin->DrawBloc(bloc);
    dessin->EndDrawing(nullptr);
    // Long lines by the colour in force when their path was stroked; none
    // left unstroked.
    int longues = 0;
    std::map<uint32_t, int> parCouleur;
    uint32_t couleur = 0;
    for (const auto& e : surface.entrees) {
        if (e.op == Op::Couleur) {
            couleur = e.couleur;
        } else if (e.op == Op::Ligne && std::fabs(e.v[2] - e.v[0]) > 400) {
            ++longues;
            // Cut at the window's right edge, the device width.
            EXPECT_TRUE(e.v[0] == 1000 || e.v[2] == 1000) << e.v[0] << " " << e.v[2];
        } else if (e.op == Op::Tracer) {
            parCouleur[couleur] += longues;
            longues = 0;
        }
    }
    EXPECT_EQ(longues, 0);
    // The section at the work plane, and the bottom and top rings.
    EXPECT_EQ(parCouleur[section], 2);
    EXPECT_EQ(parCouleur[aretes], 4);
}

}  // namespace
