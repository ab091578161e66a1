// Contours and circles of a database in a run: their primitives by fill
// kind, the facet of an outline, masks, sizes, the nearest point of an
// outline and hatching clipped by the outline.
#include <cmath>

#include "ElementsPlatsFixture.h"
#include "elements/Cercle.h"
#include "perspective/CerclePers.h"
#include "perspective/ContourPers.h"
#include "perspective/EqConcave.h"
#include "perspective/Faclip.h"
#include "perspective/InstallerPersGenres.h"
#include "perspective/PersGenre.h"

using kiv::perspective::CerclePers;
using kiv::perspective::ContourPers;
using elemtest::Carre;

namespace {

constexpr int32_t F = CoupSeg::kPleineEchelle;

std::vector<XPoint3> EnL() {
    return {{0, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {1000, 1000, 0}, {1000, 2000, 0}, {0, 2000, 0}};
}

}  // namespace

class ContourPersTest : public ElementsPlatsTest {};

TEST_F(ContourPersTest, TheNearestPointOfAnOutline) {
    const uint32_t id = Libre({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, Contour::kTrace);
    XPoint3 p(12, 5, 0);
    ASSERT_TRUE(kiv::elements::GetServicesContour().Proche(*Cont(id), &p));
    ExpectPoint(p, 10, 5, 0, 1e-9);
    // Through the contour's own query as well.
    XPoint3 q(5, -3, 0);
    ASSERT_TRUE(ContourPers::GetProche(*Cont(id), q));
    ExpectPoint(q, 5, 0, 0, 1e-9);
}

TEST_F(ContourPersTest, TheFacetOfAnOutlineIsVisibleInsideIt) {
    const uint32_t motif = StyleHachure(StyleHachure::kMotif, 0, 100);
    const uint32_t id = Rempli(EnL(), motif);
    PersFac f;
    ASSERT_TRUE(ContourPers::Converti(*Cont(id), f));
    // Three squares of a thousand.
    EXPECT_NEAR(f.GetAire(), 3e6, 3e6 * 1e-3);
    // The fill attribute: the style's pattern and colour.
    EXPECT_EQ(f.GetAttribut().GetBrosse(), 5u);

    // And through the contours' surface, in square metres.
    EXPECT_NEAR(Cont(id)->GetSurface(nullptr), 3e6 / 1e10, 1e-6);

    // A contour that is not planar has no facet.
    const uint32_t gauche = Rempli({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 500}, {0, 1000, 0}}, motif);
    PersFac g;
    EXPECT_FALSE(ContourPers::Converti(*Cont(gauche), g));
    EXPECT_TRUE(Signale(201));
}

TEST_F(ContourPersTest, PrimitivesByKindOfFill) {
    const uint32_t hachure = StyleHachure(StyleHachure::kHachure, 0.5, 100);
    const uint32_t motif = StyleHachure(StyleHachure::kMotif, 0, 100);
    struct Cas {
        const char* nom;
        uint32_t id;
        bool faces;
        int32_t segments;  // -1: more than the outline
        int32_t facettes;
    };
    const uint32_t trait = Libre(Carre(0, 0, 1000));
    const uint32_t hache = Rempli(Carre(0, 0, 1000), hachure);
    const uint32_t plein = Rempli(Carre(0, 0, 1000), motif);
    const Cas cas[] = {
        {"outline only", trait, true, 4, 0},
        {"line hatching", hache, true, -1, 0},
        {"pattern, faces asked", plein, true, 4, 1},
        {"pattern, no faces", plein, false, 4, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Vider();
        prm.SetAll(1, c.faces ? 1 : 0, 0, 0);
        ContourPers::CreeObj(*Cont(c.id), prm);
        if (c.segments < 0)
            EXPECT_GT(Compte(kPersSeg), 4 + 4);
        else
            EXPECT_EQ(Compte(kPersSeg), c.segments);
        EXPECT_EQ(Compte(kPersFac), c.facettes);
        // The estimate covers what was made.
        EXPECT_LE(uint32_t(Compte(kPersSeg)) * PersSeg::EvalueTaille(), ContourPers::GetTailleSeg(*Cont(c.id)));
    }
    // Without a result group: reported, nothing made.
    prm.SetObjet();
    ContourPers::CreeSeg(*Cont(trait), prm);
    EXPECT_TRUE(Signale(681));
}

TEST_F(ContourPersTest, OnlyAPatternFilledContourFacingTheEyeMasks) {
    const uint32_t motif = StyleHachure(StyleHachure::kMotif, 0, 100);
    const uint32_t plein = Rempli(Carre(0, 0, 1000), motif);
    const uint32_t trait = Libre(Carre(0, 0, 1000));
    struct Cas {
        const char* nom;
        uint32_t id;
        XPoint3 oeil;
        bool masque;
    };
    const Cas cas[] = {
        {"pattern, from above", plein, {500, 500, 5000}, true},
        {"pattern, edge-on", plein, {500, -5000, 0}, false},
        {"outline only", trait, {500, 500, 5000}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Vider();
        prm.SetObs(c.oeil);
        const int32_t avant = prm.GetMasque()->GetNbElem();
        ContourPers::CreeMasque(*Cont(c.id), prm);
        EXPECT_EQ(prm.GetMasque()->GetNbElem() > avant, c.masque);
    }
    // From above, the mask hides what lies under the square (its shadow
    // from the eye reaches x = 1010 at z = -100) and nothing above it.
    Vider();
    prm.SetObs(XPoint3(500, 500, 5000));
    ContourPers::CreeMasque(*Cont(plein), prm);
    auto visible = [&](double z) {
        PersSeg s;
        s.Init(XPoint3(100, 500, z), XPoint3(3000, 500, z));
        prm.GetMasque()->PartVisible(s);
        double l = 0;
        for (int32_t i = 0; i < s.GetNbSousElement(); ++i)
            l += (s.GetFinSousElement(i) - s.GetDebutSousElement(i)).Norme();
        return l;
    };
    EXPECT_NEAR(visible(-100), 3000 - 1010, 5);
    EXPECT_NEAR(visible(100), 2900, 1e-6);
}

TEST_F(ContourPersTest, TheMaskSizeCountsOnePiecePerPoint) {
    const uint32_t id = Libre({{0, 0, 0}, {1000, 0, 0}, {1500, 500, 0}, {1000, 1000, 0}, {0, 1000, 0}});
    EXPECT_EQ(ContourPers::GetTailleMasque(*Cont(id)),
              EqListe::EvalueTaille() + Faclip::EvalueTaille(1) + EqConcave::EvalueTaille() +
                  5 * EqFaceC::EvalueTaille(3));
}

// Hatch lines are anchored on the world origin: the pieces of two
// rectangles side by side meet on their common edge.
TEST_F(ContourPersTest, TheHatchLinesOfAdjacentRectanglesLineUp) {
    const uint32_t style = StyleHachure(StyleHachure::kHachure, 0.5, 100);
    const uint32_t gauche = Rempli({{0, 0, 0}, {1000, 0, 0}, {1000, 700, 0}, {0, 700, 0}}, style);
    const uint32_t droite = Rempli({{1000, 0, 0}, {2300, 0, 0}, {2300, 700, 0}, {1000, 700, 0}}, style);
    elemtest::Enregistreur a, b;
    Cont(gauche)->DoExplosionHachure(a);
    Cont(droite)->DoExplosionHachure(b);
    ASSERT_GT(a.segments.size(), 5u);
    ASSERT_GT(b.segments.size(), 5u);
    // Every piece lies inside its rectangle.
    for (const auto& s : a.segments)
        for (const XPoint3& p : {s.first, s.second}) {
            EXPECT_GE(p.x, -1e-6);
            EXPECT_LE(p.x, 1000 + 1e-6);
            EXPECT_GE(p.y, -1e-6);
            EXPECT_LE(p.y, 700 + 1e-6);
        }
    // Each end on the common edge is the end of a piece on the other side,
    // along the same direction.
    int32_t raccords = 0;
    for (const auto& s : a.segments) {
        for (const XPoint3& p : {s.first, s.second}) {
            if (std::fabs(p.x - 1000) > 1e-6 || p.y < 1e-3 || p.y > 700 - 1e-3)
                continue;
            bool trouve = false;
            for (const auto& t : b.segments)
                for (const XPoint3& q : {t.first, t.second})
                    if ((q - p).Norme() < 1e-3) {
                        const XVecteur3 u = s.second - s.first, v = t.second - t.first;
                        EXPECT_NEAR((u ^ v).Norme() / (u.Norme() * v.Norme()), 0.0, 1e-9);
                        trouve = true;
                    }
            EXPECT_TRUE(trouve) << p.y;
            ++raccords;
        }
    }
    EXPECT_GE(raccords, 5);
}

TEST_F(ContourPersTest, AnOutlineOfTwoArcsGivesItsChordsAndTheirSize) {
    Contour* c = Nouveau<Contour>(4);
    c->FlagON(Contour::kTrace);
    ASSERT_EQ(c->AddNewType(Contour::kArcs, 2), 0);
    for (const XPoint3& p : {XPoint3(0, 0, 0), XPoint3(500, 500, 0), XPoint3(1000, 0, 0), XPoint3(1500, -500, 0)})
        ASSERT_EQ(c->AddPt(p), 0);
    c->CalculEncombrement();
    const uint32_t id = Ajoute(c);
    ContourPers::CreeCer(*Cont(id), prm);
    // Two segments per arc: the run's four points each joined to the one
    // before, the first to itself.
    EXPECT_EQ(Compte(kPersSeg), 4);
    EXPECT_EQ(ContourPers::GetTailleCer(*Cont(id)), 4 * PersSeg::EvalueTaille());
}

class CerclePersTest : public ElementsPlatsTest {};

TEST_F(CerclePersTest, TheArcRecordOfACircleElement) {
    const uint32_t plein = Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, true);
    const uint32_t haut = Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0});
    const uint32_t bas = Arc({1000, 0, 0}, {0, -1000, 0}, {-1000, 0, 0});
    struct Cas {
        const char* nom;
        uint32_t id;
        int32_t etat;
        XPoint3 visible;
    };
    const Cas cas[] = {
        {"whole", plein, kVI, {-1000, 0, 0}},
        {"upper arc", haut, kPA, {0, 1000, 0}},
        {"lower arc: inverted record", bas, kPA, {0, -1000, 0}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        auto* c = static_cast<Cercle*>(base->GetElem(k.id));
        base->Unlock();
        PersCer r;
        CerclePers::GetCercleSeul(*c, r);
        EXPECT_EQ(r.GetCoupe() == k.etat, true);
        bool vu = false;
        for (int32_t i = 0; i < r.GetNbSousElement(); ++i)
            vu = vu || (r.GetMillieuSousElement(i) - k.visible).Norme() < 1.0 ||
                 (r.GetDebutSousElement(i) - k.visible).Norme() < 1.0;
        EXPECT_TRUE(vu);
    }
}

TEST_F(CerclePersTest, ACircleEmitsOneResultCircleWhenCirclesAreAsked) {
    const uint32_t id = Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, true);
    auto* c = static_cast<Cercle*>(base->GetElem(id));
    base->Unlock();
    prm.SetAll(1, 0, 0, 0);
    CerclePers::CreeObj(*c, prm);
    EXPECT_EQ(Compte(kPersCer), 0);
    prm.SetAll(0, 0, 1, 0);
    CerclePers::CreeObj(*c, prm);
    ASSERT_EQ(Compte(kPersCer), 1);
    EXPECT_TRUE(prm.GetObjet()->GetFirst()->EstPlein());
    EXPECT_EQ(CerclePers::GetTailleCer(*c), PersCer::EvalueTaille());
    prm.SetObjet();
    CerclePers::CreeCer(*c, prm);
    EXPECT_TRUE(Signale(745));
}

// The kinds are reached through the engine's services, by element type.
TEST_F(ContourPersTest, TheKindsAnswerThroughTheEnginesServices) {
    kiv::perspective::InstallerPersGenres();
    auto& services = kiv::perspective::GetServicesPersKiv();
    using kiv::database::OpPers;
    const uint32_t trait = Libre(Carre(0, 0, 1000));
    const uint32_t cercle = Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, true);
    prm.SetAll(1, 0, 1, 0);
    services.Defaut(OpPers::kCreeObj, *Cont(trait), &prm, nullptr, 0);
    services.Defaut(OpPers::kCreeObj, *base->GetElem(cercle), &prm, nullptr, 0);
    base->Unlock();
    EXPECT_EQ(Compte(kPersSeg), 4);
    EXPECT_EQ(Compte(kPersCer), 1);
    EXPECT_EQ(services.Defaut(OpPers::kGetTailleMasque, *Cont(trait), nullptr, nullptr, 0),
              int32_t(ContourPers::GetTailleMasque(*Cont(trait))));
    // A room is a contour for the run.
    EXPECT_EQ(kiv::perspective::GetPersGenre(ElemType::kContourPiece),
              kiv::perspective::GetPersGenre(ElemType::kContour));
    kiv::perspective::RetirerPersGenres();
}

// A many-sided outline is clipped by all its edges; one too long for the
// fill's mask zone is not hatched at all rather than hatched wrongly.
TEST_F(ContourPersTest, HatchingAManySidedOutline) {
    const uint32_t style = StyleHachure(StyleHachure::kHachure, 0.3, 500);
    auto polygone = [&](int32_t n) {
        std::vector<XPoint3> pts;
        for (int32_t i = 0; i < n; ++i) {
            const double a = 2 * 3.141592653589793 * i / n;
            pts.push_back({10000 * std::cos(a), 10000 * std::sin(a), 0});
        }
        return Rempli(pts, style);
    };
    const uint32_t rond = polygone(300);
    elemtest::Enregistreur v;
    Cont(rond)->DoExplosionHachure(v);
    ASSERT_GT(v.segments.size(), 30u);
    for (const auto& s : v.segments)
        for (const XPoint3& p : {s.first, s.second})
            EXPECT_LE(std::hypot(p.x, p.y), 10000 + 1e-3);

    const uint32_t trop = polygone(2000);
    elemtest::Enregistreur w;
    Cont(trop)->DoExplosionHachure(w);
    EXPECT_TRUE(w.segments.empty());
}

// In a section, circles and contours are planar elements: lying on the
// section plane, they are shown whole.
TEST_F(ContourPersTest, OnTheSectionPlaneCirclesAndContoursAreShownWhole) {
    kiv::perspective::InstallerPersGenres();
    kiv::database::SetServicesPers(&kiv::perspective::GetServicesPersKiv());
    const uint32_t trait = Libre(Carre(0, 0, 1000));
    const uint32_t cercle = Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, true);
    prm.SetAll(1, 0, 1, 0);
    XPlan plan;
    plan.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    prm.GetCoupe().InitCoupe(plan);
    using Op = void (*)(ElemBase&, PrmPers&);
    const std::pair<const char*, Op> ops[] = {
        {"CreeObjCoupe", [](ElemBase& e, PrmPers& p) { e.CreeObjCoupe(p); }},
        {"CreeFaceCoupeSeule", [](ElemBase& e, PrmPers& p) { e.CreeFaceCoupeSeule(p, 0); }},
        {"CreeObjMasqueCoupe", [](ElemBase& e, PrmPers& p) { e.CreeObjMasqueCoupe(p); }},
    };
    for (const auto& [nom, op] : ops) {
        SCOPED_TRACE(nom);
        Vider();
        op(*Cont(trait), prm);
        op(*base->GetElem(cercle), prm);
        base->Unlock();
        EXPECT_EQ(Compte(kPersSeg), 4);
        EXPECT_EQ(Compte(kPersCer), 1);
    }
    kiv::database::SetServicesPers(nullptr);
    kiv::perspective::RetirerPersGenres();
}

// A pattern-filled wall standing across a horizontal section at z = 0, of
// which only what lies above is shown. Seen from below the cut, a segment
// behind it is hidden only where the sight line meets the wall's remaining
// upper half: through the part the section took away it stays visible.
TEST_F(ContourPersTest, InASectionAnOpaqueContourHidesOnlyThroughWhatTheCutLeaves) {
    kiv::perspective::InstallerPersGenres();
    auto& services = kiv::perspective::GetServicesPersKiv();
    using kiv::database::OpPers;
    const uint32_t motif = StyleHachure(StyleHachure::kMotif, 0, 100);
    auto mur = [&](double bas, double haut) {
        return Rempli({{0, 0, bas}, {1000, 0, bas}, {1000, 0, haut}, {0, 0, haut}}, motif);
    };
    const uint32_t travers = mur(-1000, 1000);
    const uint32_t dessus = mur(200, 1000);
    const uint32_t dessous = mur(-1000, -200);
    XPlan plan;
    plan.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    prm.GetCoupe().InitCoupe(plan);
    prm.SetObs(XPoint3(500, -5000, -3000));

    // Visible length of a vertical segment at x = 500 in the plane y.
    auto visible = [&](double y, double z0, double z1) {
        PersSeg s;
        s.Init(XPoint3(500, y, z0), XPoint3(500, y, z1));
        prm.GetMasque()->PartVisible(s);
        double l = 0;
        for (int32_t i = 0; i < s.GetNbSousElement(); ++i)
            l += (s.GetFinSousElement(i) - s.GetDebutSousElement(i)).Norme();
        return l;
    };
    // From the eye, (500, 1000, z) is seen through the wall's plane at
    // height (z + 3000) * 5 / 6 - 3000: z = 600 meets the cut, z = 1800 the
    // top of the walls, z = -600 the bottom of the first, z = 840 the bottom
    // of the one above the cut.
    struct Cas {
        const char* nom;
        uint32_t id;
        bool coupe;
        bool masque;
        double derriere;  // visible length of z in [0, 2000] behind
    };
    const Cas cas[] = {
        {"across the cut", travers, true, true, 600 + 200},
        {"across the cut, no section", travers, false, true, 200},
        {"wholly above the cut", dessus, true, true, 2000 - (1800 - 840)},
        {"wholly below the cut", dessous, true, false, 2000},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Vider();
        const int32_t avant = prm.GetMasque()->GetNbElem();
        if (k.coupe)
            ContourPers::CreeMasqueCoupe(*Cont(k.id), prm);
        else
            ContourPers::CreeMasque(*Cont(k.id), prm);
        EXPECT_EQ(prm.GetMasque()->GetNbElem() > avant, k.masque);
        EXPECT_NEAR(visible(1000, 0, 2000), k.derriere, 5);
        // Nothing in front of the wall is hidden.
        EXPECT_NEAR(visible(-1000, 0, 2000), 2000, 1e-6);
    }

    // Through the engine, a section run's objects-and-mask operation emits
    // the outline and this mask together.
    Vider();
    prm.SetAll(1, 0, 0, 0);
    services.Defaut(OpPers::kCreeObjMasqueCoupe, *Cont(travers), &prm, nullptr, 0);
    EXPECT_EQ(Compte(kPersSeg), 4);
    EXPECT_NEAR(visible(1000, 0, 2000), 800, 5);
    Vider();
    services.Defaut(OpPers::kCreeMasqueCoupe, *Cont(travers), &prm, nullptr, 0);
    EXPECT_EQ(Compte(kPersSeg), 0);
    EXPECT_NEAR(visible(1000, 0, 2000), 800, 5);

    // Seen edge-on, or only outlined, a contour builds no section mask.
    struct Sans {
        const char* nom;
        uint32_t id;
        XPoint3 oeil;
    };
    const uint32_t trait = Libre({{0, 0, -1000}, {1000, 0, -1000}, {1000, 0, 1000}, {0, 0, 1000}});
    const Sans sans[] = {
        {"edge-on", travers, {-5000, 0, 500}},
        {"outline only", trait, {500, -5000, -3000}},
    };
    for (const Sans& k : sans) {
        SCOPED_TRACE(k.nom);
        Vider();
        prm.SetObs(k.oeil);
        const int32_t avant = prm.GetMasque()->GetNbElem();
        ContourPers::CreeMasqueCoupe(*Cont(k.id), prm);
        EXPECT_EQ(prm.GetMasque()->GetNbElem(), avant);
    }
    kiv::perspective::RetirerPersGenres();
}
