// Element kinds drawn through the 3D context: what the device receives for
// face meshes by draw pass, segments, and contours by fill kind.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "elements/BaseElements.h"
#include "elements/BaseOuvertures.h"
#include "elements/Contour.h"
#include "elements/MultiFace.h"
#include "elements/StyleHachure.h"
#include "elements/StylesAnnexes.h"
#include "fakes/SurfaceEnregistreur.h"
#include "perspective/DessinPers.h"
#include "views/TDessin.h"

using Op = SurfaceEnregistreur::Op;
using namespace elemtest;

namespace {

// Owner handed to the drawing context; it answers null when asked for preferences, so the tests
// run without a preference document.
struct VueFake : ProprietaireDessin {
    PreferenceDoc* GetPreference() override { return nullptr; }
};

// Opens one drawing in SetUp and closes it in TearDown, so a test can call the drawing methods
// directly and then count what the recording surface received. Nothing is rendered: the checks are
// on operations, not on pixels.
class DessinElements : public BaseElements {
protected:
    void SetUp() override {
        // The style lists are registered before the base fixture is set up and withdrawn after it
        // is torn down, so the registration spans the whole life of that fixture.
        ASSERT_TRUE(kiv::elements::EnregistrerListesStyles());
        BaseElements::SetUp();
        kiv::views::InstallerDessin();
        dessin = std::make_unique<TDessin>();
        ASSERT_EQ(dessin->ITDessinDevice(&vue, 0, 0), 0);
        dessin->SetDrawArea(1000, 800);
        dessin->GetDrawPort(&surface, 0);
        Photo p = dessin->GetPhoto(0);
        p.SetCible(XPoint3(0, 0, 0));
        p.SetEchelle(1, 100);
        p.SetOrigine(XPoint2(0, 0));
        dessin->SelectPhoto(0, p);
        dessin->BeginDrawing(0);
        // Drops what the set-up itself sent to the surface. Tests that draw without calling
        // Oublier first, such as the segment one, rely on this for exact counts.
        surface.Oublier();
    }
    void TearDown() override {
        // The drawing is ended while the context still exists, and the context goes before the
        // drawing layer is withdrawn: the reverse of the order in SetUp.
        dessin->EndDrawing(nullptr);
        dessin.reset();
        kiv::views::RetirerDessin();
        BaseElements::TearDown();
        kiv::elements::RetirerListesStyles();
    }
    // Pairs the Unlock with GetElem at once so that callers have no lock to give back. The tests
    // call it again for each use instead of keeping the pointer.
    ElemBase* E(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        base->Unlock();
        return e;
    }
    // A square mesh: four points, one quad, its two diagonals as segments.
    uint32_t Maillage() {
        // The size is worked out from the same four counts that IMultiFace receives next, so the
        // two calls must change together: 4 points, 2 segments, 0, and 1 quad.
        MultiFace* m = MultiFace::Nouveau(*base, MultiFace::EvalueTaille(4, 2, 0, 1));
        EXPECT_EQ(m->IMultiFace(base.get(), nullptr, 4, 2, 0, 1), 0);
        const XPoint3 p[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
        for (uint32_t i = 0; i < 4; ++i)
            m->SetPoint(i, p[i]);
        // Indices start at 0. The diagonals are not edges of the quad, and there are two of them
        // against four edges, so a count of 2 lines cannot be mistaken for the quad's outline.
        m->SetSegment(0, 0, 2);
        m->SetSegment(1, 1, 3);
        const uint32_t q[4] = {0, 1, 2, 3};
        m->SetFacette4(0, q);
        EXPECT_EQ(base->AjouterElement(m, 0, 0), 0);
        const uint32_t id = m->GetID();
        base->Unlock();
        return id;
    }
    // A contour of one run of points (or of arcs), with its flags and style.
    uint32_t Contour4(uint32_t flags, uint32_t brosse, int16_t genre = Contour::kPoints) {
        // Room for 100 bytes beyond the object itself: 4, plus 24 for each of the four points
        // added below. Adding more points needs a larger figure here.
        const uint32_t taille = uint32_t(sizeof(Contour)) + 4 + 4 * 24;
        // Built in place in memory obtained from the database, so there is no delete. The sizes
        // are then set by hand, since sizeof(Contour) does not include the trailing room.
        auto* c = ::new (base->GetNouveau(taille)) Contour();
        c->SetTaille(taille);
        c->SetTailleMax(taille);
        c->IElemBase(base.get(), nullptr);
        c->FlagON(flags);
        // The same four points are added for either kind, but the run is declared with a count of
        // 4 for points and 2 for arcs.
        c->AddNewType(genre, genre == Contour::kPoints ? 4 : 2);
        for (const XPoint3& p :
             {XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XPoint3(1000, 1000, 0), XPoint3(0, 1000, 0)})
            c->AddPt(p);
        c->SetBrosse(brosse);
        c->SetCouleurInt(0x00FF00);
        // Comes after the points, since the normal is worked out from them.
        c->CalculNormal();
        EXPECT_EQ(base->AjouterElement(c, 0, 0), 0);
        const uint32_t id = c->GetID();
        base->Unlock();
        return id;
    }
    // Returns the id by which SetBrosse and DrawHachure refer to the style. The tests pass 2 to
    // get a bitmap style.
    uint32_t Style(unsigned char genre) {
        auto* liste = static_cast<SHachureListe*>(base->GetListeHachure());
        const double reels[6] = {100, 100, 0, 0, 100, 100};
        const uint32_t id = liste->AddStyleHachure(0, genre, "T", 0.5, 100, 0, 0, 0, 0x0000FF, 3,
                                                   "A", 1, reels, 0, nullptr);
        liste->Unlock();
        return id;
    }

    VueFake vue;
    SurfaceEnregistreur surface;
    std::unique_ptr<TDessin> dessin;
};

TEST_F(DessinElements, AFaceMeshDrawsItsFacesOrItsSegmentsByThePass) {
    const uint32_t id = Maillage();
    struct Cas {
        int16_t passe;
        int faces;
        int segments;
    };
    // Pass 2 gives the face alone, pass 1 the two segments alone, and pass 0 both.
    for (const Cas& c : {Cas{2, 1, 0}, Cas{1, 0, 2}, Cas{0, 1, 2}}) {
        SCOPED_TRACE(c.passe);
        surface.Oublier();
        dessin->SetPasse(c.passe);
        dessin->GetDessinBDD().DrawMultiFace(E(id));
        EXPECT_EQ(surface.Compte(Op::Polygone), c.faces);
        EXPECT_EQ(surface.Compte(Op::Ligne), c.segments);
    }
    // Its own drawing keeps to its segments unless it is a face mesh proper.
    surface.Oublier();
    // Under pass 2 DrawMultiFace gave no lines, yet Trace gives both segments here. The later
    // check on GetPasse shows that the caller's pass is still 2 afterwards.
    dessin->SetPasse(2);
    E(id)->Trace(dessin.get());
    EXPECT_EQ(surface.Compte(Op::Polygone), 0);
    EXPECT_EQ(surface.Compte(Op::Ligne), 2);
    EXPECT_EQ(dessin->GetPasse(), 2);
    // With this flag Trace follows the pass still in force, 2, and so fills the face.
    E(id)->FlagON(ElemFlag::kPleinCercle);
    surface.Oublier();
    E(id)->Trace(dessin.get());
    EXPECT_EQ(surface.Compte(Op::Polygone), 1);
}

TEST_F(DessinElements, ASegmentIsDrawnFromItsSmallerEnd) {
    // Given from the larger x to the smaller, so drawing the ends in the order given would fail
    // the comparison of v[0] and v[2], the x of the line's start and end.
    const uint32_t id = Segment({5000, 0, 0}, {1000, 0, 0});
    E(id)->Trace(dessin.get());
    const auto lignes = surface.De(Op::Ligne);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_LT(lignes[0].v[0], lignes[0].v[2]);
}

TEST_F(DessinElements, ContoursFillByTheirStyleAndAlwaysShowTheirOutlineWhenSimplified) {
    const uint32_t bitmap = Style(2);
    struct Cas {
        const char* nom;
        uint32_t flags;
        uint32_t brosse;
        int16_t genre;
        int fills;
        int outline;
    };
    // An outline of 4 is three lines between successive points plus the one closing the contour.
    // The simplified case carries the fill flags and no kTrace, yet must give those 4 lines and no
    // fill.
    const Cas cas[] = {
        {"solid colour", Contour::kFerme | Contour::kRempli | Contour::kCouleurPleine, 0,
         Contour::kPoints, 1, 0},
        {"bitmap style", Contour::kFerme | Contour::kRempli, bitmap, Contour::kPoints, 1, 0},
        {"bitmap style over arcs", Contour::kFerme | Contour::kRempli, bitmap, Contour::kArcs, 0,
         0},
        {"outline", Contour::kFerme | Contour::kTrace, 0, Contour::kPoints, 0, 4},
        {"simplified",
         Contour::kFerme | Contour::kRempli | Contour::kCouleurPleine | ElemFlag::kSimplifie, 0,
         Contour::kPoints, 0, 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const uint32_t id = Contour4(c.flags, c.brosse, c.genre);
        surface.Oublier();
        dessin->GetDessinBDD().DrawContour(*E(id), dessin.get());
        EXPECT_EQ(surface.Compte(Op::Polygone), c.fills);
        // Lines are compared for runs of points only; for the arcs case just the absence of a
        // polygon is checked.
        if (c.genre == Contour::kPoints) {
            EXPECT_EQ(surface.Compte(Op::Ligne), c.outline);
        }
    }
    // A solid fill is in the contour's interior colour.
    const uint32_t plein =
        Contour4(Contour::kFerme | Contour::kRempli | Contour::kCouleurPleine, 0);
    surface.Oublier();
    dessin->GetDessinBDD().DrawContour(*E(plein), dessin.get());
    const auto couleurs = surface.De(Op::Couleur);
    ASSERT_FALSE(couleurs.empty());
    // Several colours may be set while drawing; the last one recorded is the one compared.
    EXPECT_EQ(couleurs.back().couleur, 0x00FF00u);
}

TEST_F(DessinElements, APerspectiveFaceDrawsItsSubFacetsWithItsHatchStyle) {
    // The result faces of a perspective draw through the context's side for
    // the engine: each sub-facet a temporary contour filled with the style.
    const uint32_t bitmap = Style(2);
    DessinPers* d = ContextePers(dessin.get());
    ASSERT_NE(d, nullptr);
    const XPoint3 q[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    surface.Oublier();
    d->DrawHachure(q, bitmap, base.get(), true);
    EXPECT_EQ(surface.Compte(Op::Polygone), 1);
    // Without this the polygon from DrawHachure would be counted again and FillArea would seem to
    // give 2.
    surface.Oublier();
    d->FillArea(q, 4);
    EXPECT_EQ(surface.Compte(Op::Polygone), 1);
}

// A redraw of the database replaces a hidden-line result the view showed.
TEST_F(DessinElements, TheDrawingWalkClearsThePerspectiveResultMark) {
    Segment({0, 0, 0}, {1000, 0, 0});
    // Sets the mark that the walk must clear. The single line counted afterwards shows that the
    // walk also drew the segment.
    dessin->SetPers(1);
    base->Trace(dessin.get(), nullptr, 1);
    EXPECT_FALSE(dessin->IsPers());
    EXPECT_EQ(surface.Compte(Op::Ligne), 1);
}

// Openings are drawn by their wall, as blocks of their own, in a view's
// redraw.
class DessinOuvertures : public BaseOuvertures {
protected:
    void SetUp() override {
        BaseOuvertures::SetUp();
        kiv::views::InstallerDessin();
        dessin = std::make_unique<TDessin>();
        ASSERT_EQ(dessin->ITDessinDevice(&vue, 0, 0), 0);
        dessin->SetDrawArea(1000, 800);
        dessin->GetDrawPort(&surface, 0);
        Photo p = dessin->GetPhoto(0);
        p.SetCible(XPoint3(0, 0, 0));
        p.SetEchelle(1, 100);
        p.SetOrigine(XPoint2(0, 0));
        dessin->SelectPhoto(0, p);
        // The surface is not emptied after this, unlike in DessinElements: Trait looks for a given
        // line and does not depend on counts.
        dessin->BeginDrawing(0);
    }
    void TearDown() override {
        dessin->EndDrawing(nullptr);
        dessin.reset();
        kiv::views::RetirerDessin();
        BaseOuvertures::TearDown();
    }
    // Whether a device line joins the device points of a and b.
    bool Trait(const XPoint3& a, const XPoint3& b) {
        DevPointReel da;
        DevPointReel db;
        dessin->User3ToDeviceCoord(&a, &da, 1);
        dessin->User3ToDeviceCoord(&b, &db, 1);
        // One device unit of tolerance on each coordinate absorbs rounding between the projected
        // points and the recorded lines.
        auto pres = [](double u, double v) { return std::fabs(u - v) <= 1.0; };
        for (const auto& e : surface.De(Op::Ligne)) {
            // Either direction is accepted, because a segment may be drawn from its other end, as
            // ASegmentIsDrawnFromItsSmallerEnd shows.
            if ((pres(e.v[0], da.x) && pres(e.v[1], da.y) && pres(e.v[2], db.x) &&
                 pres(e.v[3], db.y)) ||
                (pres(e.v[0], db.x) && pres(e.v[1], db.y) && pres(e.v[2], da.x) &&
                 pres(e.v[3], da.y)))
                return true;
        }
        return false;
    }

    VueFake vue;
    SurfaceEnregistreur surface;
    std::unique_ptr<TDessin> dessin;
};

TEST_F(DessinOuvertures, AWallShowsTheJambsOfItsOpeningInPlan) {
    const uint32_t mur = Mur({-5000, 0, 0}, {5000, 0, 0});
    base->Trace(dessin.get(), nullptr, 1);
    EXPECT_TRUE(Trait({-5000, 100, 0}, {-5000, -100, 0}));
    // Checked before the door exists, so that finding the same line later can only be due to the
    // opening.
    EXPECT_FALSE(Trait({-450, 100, 0}, {-450, -100, 0}));
    // A door 900 wide centred at x = 0.
    int16_t code = 99;
    // The point lies on the wall's face at y = 100. The code starts at 99, so a call that never
    // wrote it would fail the next check.
    Ouverture(1100, mur, {Pnt::Libre({0, 100, 1000})}, {900, 2150, 0, 0, 2}, &code);
    ASSERT_EQ(code, 0);
    surface.Oublier();
    // Both walks run inside the one drawing begun in SetUp, so the clip is made anew between them.
    dessin->MakeNewClip();
    base->Trace(dessin.get(), nullptr, 1);
    // The jambs stand at 0 - 900 / 2 = -450 and 0 + 900 / 2 = 450, each crossing the wall from y =
    // 100 to y = -100.
    EXPECT_TRUE(Trait({-450, 100, 0}, {-450, -100, 0}));
    EXPECT_TRUE(Trait({450, 100, 0}, {450, -100, 0}));
}

}  // namespace
