// Surfaces, facets and faces of a perspective run: the parametric square,
// the sub-facet and outline walks, areas, cuts by plane masks merged through
// the facet cut records, group building, drawing passes and conversion.
#include "perspective/PersSur.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "MoteurPers.h"
#include "database/BaseDD.h"
#include "database/ProcAction.h"
#include "database/UndoBDD.h"
#include "elements/StyleHachure.h"
#include "elements/StylesAnnexes.h"
#include "elements/Texte.h"
#include "perspective/DessinPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PersFac.h"
#include "perspective/PersFace.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/ServicesBDDPers.h"

namespace {

// Full scale of the two surface parameters u and v, so F / 2 in both is the centre of a rectangle.
constexpr int32_t F = kUniteReduite;

XPoint3 P(double x, double y, double z = 0) {
    return XPoint3(x, y, z);
}

// Records the fills and hatches the surfaces draw.
class DessinSurfaces : public DessinPers {
public:
    void SelectPen(int32_t, int32_t, uint32_t) override {}
    void SelectBrush(uint32_t, uint32_t couleur) override { brosses.push_back(couleur); }
    void DrawSegSansClip(const XPoint3&, const XPoint3&) override {}
    void DrawPntB(const XPoint3&, double, const Attribut&) override {}
    XPoint2 Projette(const XPoint3& p) override { return XPoint2(p.x, p.y); }
    XPoint2 UserToDeviceCoord(const XPoint2& p) override { return p; }
    void StartPath() override {}
    void DrawSegRc(const XPoint2*, const XPoint2*, int32_t, unsigned char) override {}
    void EndPath() override {}
    // A fill of four points counts 1 and any other 100, so a wrong polygon shows up in the total
    // without a separate counter.
    void FillArea(const XPoint3*, int32_t n) override { remplis += n == 4 ? 1 : 100; }
    // ferme tells whether the outline is to be closed, and is counted apart because it differs
    // between the drawing passes and the plain drawing.
    void DrawHachure(const XPoint3*, uint32_t, BaseDD*, bool ferme) override {
        ++hachures;
        fermes += ferme ? 1 : 0;
    }
    std::vector<uint32_t> brosses;
    int remplis = 0;
    int hachures = 0;
    int fermes = 0;
};

// Reached by the converter, which is a plain function without access to the fixture. It is set in
// SetUp and cleared in TearDown.
DessinSurfaces* gDessin = nullptr;
DessinPers* Convertir(TDessin*) {
    return gDessin;
}
TDessin* const kVue = reinterpret_cast<TDessin*>(0x1000);

// Records the meshes the conversions make.
class Maillages : public ServicesBDDPers {
public:
    uint32_t TailleSeg() override { return 216; }
    uint32_t TaillePntB() override { return 144; }
    // Keeps the requested counts so that a test can check them one by one; the plain sum returned
    // could not tell points from quadrilaterals.
    uint32_t TailleMultiFace(int32_t p, int32_t s, int32_t t, int32_t q) override {
        demandes.push_back({p, s, t, q});
        return static_cast<uint32_t>(1000 + p + s + t + q);
    }
    bool AjouteSeg(BaseDD*, const XPoint3&, const XPoint3&, const Attribut&) override { return true; }
    bool AjoutePntB(BaseDD*, const XPoint3&, double, const Attribut&) override { return true; }
    // Returns this recorder's own address as an opaque handle, or null when a test wants the
    // conversion to fail. The handle is not used as a real mesh by the methods here.
    MultiFace* GetMultiFace(BaseDD*, uint32_t, const Attribut& a) override {
        couleur = a.GetCouleurFac();
        return refuse ? nullptr : reinterpret_cast<MultiFace*>(this);
    }
    int32_t SetNbPSFMini(MultiFace*) override { return 0; }
    void AjouterSegment(MultiFace*, const XPoint3&, const XPoint3&) override {}
    bool AjouterFacette4(MultiFace*, const XPoint3*) override {
        ++quads;
        return true;
    }
    // Records the colour given when the mesh is added, which the lit and unlit conversions are
    // told apart by.
    void AjouterMultiFace(BaseDD*, MultiFace*, const Attribut& a) override {
        ++ajoutes;
        couleurAjoutee = a.GetCouleurFac();
    }
    struct Demande {
        int32_t p, s, t, q;
    };
    std::vector<Demande> demandes;
    bool refuse = false;
    int quads = 0;
    int ajoutes = 0;
    uint32_t couleur = 0;
    uint32_t couleurAjoutee = 0;
};

// Sums the sub-facets handed over.
class CompteFac : public ProcAction {
public:
    // Counts the calls and ignores the corners; 0 is returned so as not to interrupt the walk.
    int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
        ++n;
        return 0;
    }
    int n = 0;
};

// Corners in order round the outline. GetCoin numbers them by parameter instead: its corner 2 is
// (0, 100) and its corner 3 the opposite one (100, 100).
const XPoint3 kCarre[4] = {P(0, 0), P(100, 0), P(100, 100), P(0, 100)};

// Fixture for surfaces: an overflow pool for facet cuts, the two recorders installed in the global
// hooks, and an empty group in a raw buffer. As the hooks refer to members of the fixture,
// TearDown resets them first and lets the base class finish last.
class SurfaceTest : public MoteurPersTest {
protected:
    void SetUp() override {
        MoteurPersTest::SetUp();
        CoupFac::InitSurplu(surplu.Debut(), 1 << 20);
        gDessin = &dessin;
        SetConvertisseurDessinPers(Convertir);
        SetServicesBDDPers(&maillages);
        groupe = new (tampon.Debut()) PersGroupe();
        groupe->Init(kTaille);
    }
    void TearDown() override {
        SetConvertisseurDessinPers(nullptr);
        SetServicesBDDPers(nullptr);
        gDessin = nullptr;
        CoupFac::RAZSurplu();
        CoupFac::fSurplu = nullptr;
        MoteurPersTest::TearDown();
    }
    // A face mask hiding the slab of x between x0 and x1 (or y).
    EqListe* Bande(TamponPers& t, double a0, double a1, bool selonX) {
        EqListe* l = new (t.Debut()) EqListe();
        l->Init(4096, kCA);
        l->AjouteFixe(kPA);
        const XVecteur3 n = selonX ? XVecteur3(1000, 0, 0) : XVecteur3(0, 1000, 0);
        const XPoint3 o0 = selonX ? P(a0, 0) : P(0, a0);
        const XPoint3 o1 = selonX ? P(a1, 0) : P(0, a1);
        // The normals point away from the slab, -n at a0 and +n at a1, so the hidden side of both
        // planes is the space between them. This needs a0 below a1.
        XPlan p[2] = {Plan(o0, -n), Plan(o1, n)};
        l->AjouteFac(2, p);
        return l;
    }
    // Steps from member to member since their sizes differ; i must be less than the group's count.
    PersObj* Membre(PersGroupe& g, int32_t i) {
        PersObj* m = g.GetFirst();
        for (int32_t k = 0; k < i; ++k)
            m = g.GetNext(m);
        return m;
    }

    static constexpr uint32_t kTaille = 1 << 18;
    TamponPers surplu{1 << 20};
    TamponPers tampon{kTaille};
    PersGroupe* groupe = nullptr;
    DessinSurfaces dessin;
    Maillages maillages;
};

TEST_F(SurfaceTest, TheParametricSquareOfARectangleAndATriangle) {
    PersFac f;
    f.InitRectangle(kCarre);
    ExpectPoint(f.GetCoin(2), 0, 100, 0, 1e-6);
    ExpectPoint(f.GetCoin(3), 100, 100, 0, 1e-6);
    ExpectPoint(f.GetPoint(F / 2, F / 2), 50, 50, 0, 1e-6);
    EXPECT_TRUE(f.EstPlein());
    EXPECT_EQ(f.GetNbSousFacette(), 1);
    EXPECT_NEAR(f.GetAire(), 10000, 1e-6);
    EXPECT_NEAR(f.GetPerimetre(), 400, 1e-6);
    int32_t u = 0, v = 0;
    f.GetCoord(u, v, P(25, 75));
    // Parameters are integers, hence a tolerance of two steps: x = 25 of 100 is F / 4 and y = 75
    // is three quarters.
    EXPECT_NEAR(u, F / 4, 2);
    EXPECT_NEAR(v, 3 * (F / 4), 2);
    // Oblique axes decompose along the axes, not orthogonally.
    const XPoint3 oblique[4] = {P(0, 0), P(100, 0), P(150, 100), P(50, 100)};
    f.InitRectangle(oblique);
    f.GetCoord(u, v, P(75, 50));
    // The sides are (100, 0) and (50, 100), and half of each adds up to (75, 50). A perpendicular
    // projection on the first side would give three quarters for u.
    EXPECT_NEAR(u, F / 2, 2);
    EXPECT_NEAR(v, F / 2, 2);

    const XPoint3 trois[3] = {P(0, 0), P(100, 0), P(0, 100)};
    // The fourth corner completes the parallelogram at (100, 100), outside the triangle. The cut
    // hides that half, so the area is 5000 and not 10000.
    f.Init3(trois);
    ExpectPoint(f.GetCoin(3), 100, 100, 0, 1e-6);
    EXPECT_NEAR(f.GetAire(), 5000, 1e-3);
}

TEST_F(SurfaceTest, CoherenceOfTheFirstThreeCorners) {
    struct Cas {
        XPoint3 c[4];
        int32_t code;
    };
    // Corners 0, 1 and 3 carry the frame. The cases are a side of 0.5 from corner 0 to 1, the same
    // from 0 to 3, three corners on one line, and a sound square.
    const Cas cas[] = {
        {{P(0, 0), P(0.5, 0), P(100, 100), P(0, 100)}, 933},
        {{P(0, 0), P(100, 0), P(100, 100), P(0, 0.5)}, 934},
        {{P(0, 0), P(100, 0), P(100, 0), P(200, 0)}, 935},
        {{P(0, 0), P(100, 0), P(100, 100), P(0, 100)}, 0},
    };
    for (const Cas& c : cas) {
        // Clears the reports of the previous case, so that a code found afterwards was raised by
        // this one.
        gBilanPers.RAZGenerale();
        PersFac f;
        f.InitRectangle(c.c);
        EXPECT_EQ(f.EstCoherent(), c.code == 0) << c.code;
        if (c.code != 0) {
            EXPECT_TRUE(Signale(c.code)) << c.code;
        }
        // The group refuses an incoherent facet.
        const int32_t avant = groupe->GetNbElem();
        PersFac* s = groupe->GetSFac();
        ASSERT_NE(s, nullptr);
        s->InitRectangle(c.c);
        // GetSFac reserves the place and this call accepts it. A refused facet leaves the count as
        // it was, so the following case writes over the same place.
        groupe->AjouteSuivantFac(*s);
        EXPECT_EQ(groupe->GetNbElem(), avant + (c.code == 0 ? 1 : 0)) << c.code;
        if (c.code != 0) {
            EXPECT_TRUE(Signale(937)) << c.code;
        }
    }
}

TEST_F(SurfaceTest, AConcaveCornerIsCutAway) {
    // The corner at (20, 20) is concave: the quadrilateral has area 2000.
    const XPoint3 q[4] = {P(0, 0), P(100, 0), P(20, 20), P(0, 100)};
    PersFac f;
    f.Init(q);
    // Only a parallelogram fills the parametric square, so this shape carries a cut. The shoelace
    // sum gives (100 * 20 + 20 * 100) / 2 = 2000.
    EXPECT_FALSE(f.EstPlein());
    EXPECT_NEAR(f.GetAire(), 2000, 1);
}

TEST_F(SurfaceTest, OutlineFacetsFollowTheEvenOddRule) {
    PersFac f;
    // An L: the square of 100 less its upper right quarter.
    const XPoint3 l[6] = {P(0, 0), P(100, 0), P(100, 50), P(50, 50), P(50, 100), P(0, 100)};
    f.Init(l, 6);
    // 100 * 100 less the quarter of 50 * 50 is 7500.
    EXPECT_NEAR(f.GetAire(), 7500, 1);
    // A square traced twice round: winding number 2 is not inside.
    const XPoint3 deux[8] = {P(0, 0), P(100, 0), P(100, 100), P(0, 100),
                             P(0, 0), P(100, 0), P(100, 100), P(0, 100)};
    f.Init(deux, 8);
    // Each inner point is enclosed twice, an even number, so nothing is visible even though the
    // outline is not empty.
    EXPECT_NEAR(f.GetAire(), 0, 1);
    // A square with a square hole traced inside it.
    const XPoint3 trou[10] = {P(0, 0),   P(100, 0),  P(100, 100), P(0, 100), P(0, 0),
                              P(25, 25), P(25, 75), P(75, 75),   P(75, 25), P(25, 25)};
    f.Init(trou, 10);
    // The path from (0, 0) to (25, 25) is walked in both directions and has no width. What is left
    // is 10000 less the hole of 50 * 50.
    EXPECT_NEAR(f.GetAire(), 7500, 1);
}

TEST_F(SurfaceTest, AnOutlineOfManyPointsKeepsItsArea) {
    // Regular polygons round a circle of radius 2 m, as a room outline
    // with its curves broken into segments gives them.
    for (const int32_t n : {64, 500}) {
        std::vector<XPoint3> p;
        for (int32_t i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            p.push_back(P(200000 * std::cos(a), 200000 * std::sin(a)));
        }
        // Area of a regular polygon with n corners: n triangles of r * r * sin(2 * pi / n) / 2.
        // The tolerance is relative because the value is of the order of 1e11.
        const double attendu = 0.5 * n * 200000.0 * 200000.0 * std::sin(2 * M_PI / n);
        PersFac f;
        f.Init(p.data(), n);
        EXPECT_NEAR(f.GetAire(), attendu, 1e-4 * attendu) << n;
    }
}

TEST_F(SurfaceTest, PlaneMasksCutAndMergeTheVisibleRegion) {
    TamponPers t1(4096), t2(4096);
    EqListe* milieu = Bande(t1, 25, 75, true);
    // The band starts at -10, below the square, so that its lower plane does not fall on the side
    // y = 0.
    EqListe* bas = Bande(t2, -10, 50, false);
    groupe->AjouteFac(kCarre, Attribut());
    ASSERT_EQ(groupe->GetNbElem(), 1);
    PersFac& f = static_cast<PersFac&>(*groupe->GetFirst());
    f.PartVisible(*milieu);
    // Two strips of 25 by 100 remain, on either side of the hidden middle.
    EXPECT_NEAR(f.GetAire(), 5000, 1);
    EXPECT_EQ(f.GetNbSousFacette(), 2);
    // The outline: two squares of 50 by 100... their sides and the pieces
    // along the bottom and the top.
    EXPECT_NEAR(f.GetPerimetre(), 2 * (100 + 100 + 25 + 25), 1e-3);
    // The second mask merges with hidden winning.
    f.PartVisible(*bas);
    // The second band takes away the lower half of both strips: 2 * 25 * 50 = 2500. What the first
    // mask hid must not come back.
    EXPECT_NEAR(f.GetAire(), 2500, 1);
    // Cutting again changes nothing.
    f.PartVisible(*milieu);
    EXPECT_NEAR(f.GetAire(), 2500, 1);

    // Splitting into visible and hidden copies keeps the whole area.
    PersGroupe* vu = groupe->GetSGroupe();
    ASSERT_NE(vu, nullptr);
    TamponPers tv(1 << 16), tc(1 << 16);
    PersGroupe* visible = new (tv.Debut()) PersGroupe();
    visible->Init(1 << 16);
    PersGroupe* cache = new (tc.Debut()) PersGroupe();
    cache->Init(1 << 16);
    PersFac g;
    g.InitRectangle(kCarre);
    // Starts from a fresh, uncut square. The visible and hidden copies are written into separate
    // groups and their areas have to add up to 10000.
    g.PartieVisibleCache(*visible, *cache, *milieu);
    ASSERT_EQ(visible->GetNbElem(), 1);
    ASSERT_EQ(cache->GetNbElem(), 1);
    const double av = static_cast<PersFac&>(*visible->GetFirst()).GetAire();
    const double ac = static_cast<PersFac&>(*cache->GetFirst()).GetAire();
    EXPECT_NEAR(av, 5000, 1);
    EXPECT_NEAR(ac, 5000, 1);
    // A wholly hidden surface has no outline.
    g.CacherTout();
    // Once hidden, the surface gives the walks nothing: no outline length and no sub-facet.
    EXPECT_TRUE(g.EstVide());
    EXPECT_EQ(g.GetPerimetre(), 0);
    CompteFac c;
    g.BalayageSousFac(c);
    EXPECT_EQ(c.n, 0);
}

// Counts the outline segments handed over.
class CompteSeg : public ProcAction {
public:
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
        ++n;
        return 0;
    }
    int n = 0;
};

TEST_F(SurfaceTest, ADegenerateSubFacetKeepsOnlyItsSides) {
    // One ribbon: a visible sub-facet reduced to the line u = 0, the rest
    // hidden.
    PersFac f;
    f.InitRectangle(kCarre);
    // The visible piece ends at u = 0 on both edges of the ribbon and so has no width; the hidden
    // piece covers the rest up to F.
    const int32_t liste[] = {kVI, 0, 0, kCA, F, F, F};
    f.Coupure().InitTable(liste, 7);
    // The piece is still counted as a sub-facet although it has no area. The fill and the
    // sub-facet walk leave it out, so the count is not the number of calls a visitor receives.
    ASSERT_EQ(f.GetNbSousFacette(), 1);
    EXPECT_EQ(f.GetAire(), 0);
    CompteFac fac;
    f.BalayageSousFac(fac);
    EXPECT_EQ(fac.n, 0);
    f.TraceSur(kVue, 0);
    EXPECT_EQ(dessin.remplis, 0);
    CompteSeg seg;
    f.BalayageContour(seg);
    // The two long sides lie on top of each other and are both handed over; the ends have no
    // length and are dropped.
    EXPECT_EQ(seg.n, 2);
}

TEST_F(SurfaceTest, SectionLineByAPlane) {
    PersFac f;
    f.InitRectangle(kCarre);
    int32_t bip[4];
    // Only touching a corner (within 0.001) is no crossing.
    EXPECT_FALSE(f.GetBipoint(bip, Plan(P(100.0005, 100), XVecteur3(1, 1, 0))));
    // This plane is parallel to the surface and 5 above it, so there is no line of section.
    EXPECT_FALSE(f.GetBipoint(bip, Plan(P(0, 0, 5), XVecteur3(0, 0, 1))));
    const XPlan x40 = Plan(P(40, 0), XVecteur3(1, 0, 0));
    ASSERT_TRUE(f.GetBipoint(bip, x40));
    // Adds the section to the group as a segment. For x = 40 it runs the full height of the
    // square, hence the length of 100.
    f.Intersection(*groupe, x40);
    ASSERT_EQ(groupe->GetNbElem(), 1);
    const PersSeg& s = static_cast<const PersSeg&>(*groupe->GetFirst());
    EXPECT_NEAR(s.GetDeb().x, 40, 1e-4);
    EXPECT_NEAR((s.GetFin() - s.GetDeb()).Norme(), 100, 1e-4);
}

TEST_F(SurfaceTest, DrawingAndConvertingFacets) {
    Attribut a;
    a.SetCouleurFac(0x112233);
    groupe->AjouteFac(kCarre, a);
    PersFac& f = static_cast<PersFac&>(*groupe->GetFirst());
    TamponPers t(4096);
    f.PartVisible(*Bande(t, 25, 75, true));
    f.InitLum(0xAABBCC);
    // The second argument selects the colour: 0 takes the attribute's own, 1 the lit colour stored
    // by InitLum.
    f.TraceSur(kVue, 0);
    EXPECT_EQ(dessin.remplis, 2);
    // The brush is selected once for the two visible pieces, not once per fill.
    ASSERT_EQ(dessin.brosses.size(), 1u);
    EXPECT_EQ(dessin.brosses[0], 0x112233u);
    f.TraceSur(kVue, 1);
    EXPECT_EQ(dessin.brosses.back(), 0xAABBCCu);
    f.TraceLin(kVue);
    // Still the 4 fills of the two TraceSur calls: a plain facet belongs to the surface pass, and
    // TraceLin adds nothing.
    EXPECT_EQ(dessin.remplis, 4);

    // One mesh of 4b points and b quadrilaterals, lit or not.
    f.GetBDD(nullptr);
    ASSERT_FALSE(maillages.demandes.empty());
    // Neighbouring pieces do not share corners: 2 visible sub-facets give 2 * 4 = 8 points.
    EXPECT_EQ(maillages.demandes.back().p, 8);
    EXPECT_EQ(maillages.demandes.back().q, 2);
    EXPECT_EQ(maillages.quads, 2);
    EXPECT_EQ(maillages.couleurAjoutee, 0x112233u);
    f.GetBDDLum(nullptr, 1);
    EXPECT_EQ(maillages.couleurAjoutee, 0xAABBCCu);
    EXPECT_EQ(maillages.ajoutes, 2);
    maillages.refuse = true;
    // A null mesh ends the conversion with code 311 before anything is added.
    f.GetBDD(nullptr);
    EXPECT_TRUE(Signale(311));
}

// Faces with hatch styles of a real database.
class FaceTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        // The style lists have to be registered before the database is created, as the database
        // hands out the hatch list asked for just below.
        ASSERT_TRUE(kiv::elements::EnregistrerListesStyles());
        base = std::make_unique<BaseDD>();
        ASSERT_EQ(base->IBaseDD(nullptr, 0, 1), 0);
        auto* l = static_cast<SHachureListe*>(base->GetListeHachure());
        ASSERT_NE(l, nullptr);
        const double reels[6] = {0, 0, 0, 0, 0, 0};
        opaque = l->AddStyleHachure(0, 2, "Opaque", 0, 20000.0, 0, 0, 0, 0, 0, "A", 1, reels, 0, nullptr);
        lignes = l->AddStyleHachure(0, 1, "Lignes", 0.5, 20000.0, 0, 0, 0, 0, 0, "B", 1, reels, 0, nullptr);
        efface = l->AddStyleHachure(0, 2, "Efface", 0.7, 20000.0, 0, 0, 0, 0, 0, "C", 1, reels, 0, nullptr);
        ASSERT_NE(efface, 0u);
        // This style has the same second argument as the opaque one, but being erased it is
        // expected in the line pass with the ordinary hatches.
        l->GetStyle(efface)->Effacer();
        l->Unlock();
    }
    void TearDown() override {
        // The database goes before the registration of its style lists is withdrawn, the reverse
        // of the order in SetUp.
        base.reset();
        kiv::elements::RetirerListesStyles();
        SurfaceTest::TearDown();
    }
public:
    // Public because the test body takes member pointers such as &FaceTest::opaque. C++ does not
    // let a derived class form them through the base class name when the members are protected.
    std::unique_ptr<BaseDD> base;
    uint32_t opaque = 0, lignes = 0, efface = 0;
};

TEST_F(FaceTest, HatchedFacesDrawInThePassOfTheirStyle) {
    struct Cas {
        uint32_t FaceTest::*style;
        bool surface;
    };
    // Just the opaque style draws with the surfaces. The line style and the erased one wait for
    // the pass of the lines.
    const Cas cas[] = {{&FaceTest::opaque, true}, {&FaceTest::lignes, false}, {&FaceTest::efface, false}};
    for (const Cas& c : cas) {
        PersFace f;
        f.Init(kCarre, Attribut());
        f.SetTypeFace(kFaceHachure);
        PHachure h;
        h.Init(this->*c.style, base.get());
        f.SetHachure(h);
        EXPECT_EQ(f.IsContourBitMap(), c.surface);
        EXPECT_EQ(f.IsVraieHachure(), !c.surface);
        dessin.hachures = dessin.fermes = 0;
        f.TraceSur(kVue, 0);
        // The face draws in one of the two passes. Over both passes the total is 1 for each style,
        // so nothing is drawn twice or forgotten.
        EXPECT_EQ(dessin.hachures, c.surface ? 1 : 0);
        f.TraceLin(kVue);
        EXPECT_EQ(dessin.hachures, 1);
        EXPECT_EQ(dessin.fermes, 1);
        // The plain drawing leaves the outline open.
        f.Trace(kVue);
        // Trace draws the hatch whatever its pass, raising the count to 2, while the count of
        // closed outlines stays at 1.
        EXPECT_EQ(dessin.hachures, 2);
        EXPECT_EQ(dessin.fermes, 1);
        // Converted in the same pass as drawn, into one hatched contour per
        // visible sub-facet.
        const uint32_t avant = base->GetNbElem();
        f.GetBDDSur(base.get());
        EXPECT_EQ(base->GetNbElem() - avant, c.surface ? 1u : 0u);
        f.GetBDDLin(base.get());
        ASSERT_EQ(base->GetNbElem() - avant, 1u);
        // Element numbers follow on from the count, so the first one added is avant + 1. It has to
        // carry the number of the style it was hatched with.
        EXPECT_EQ(base->GetElem(avant + 1)->GetBrosse(), this->*c.style);
        base->Unlock();
        // Without a pass the conversion adds its contour whatever the style, the second element
        // since avant.
        f.GetBDD(base.get());
        EXPECT_EQ(base->GetNbElem() - avant, 2u);
    }
}

TEST_F(FaceTest, FaceTypesAndCopiesWithAnotherCut) {
    PersFace f;
    f.Init(kCarre, Attribut());
    // A contour face neither draws nor converts.
    f.SetContour();
    f.TraceSur(kVue, 0);
    f.TraceLin(kVue);
    f.Trace(kVue);
    f.GetBDD(nullptr);
    // The sum of both counters is zero, so neither kind of drawing took place.
    EXPECT_EQ(dessin.remplis + dessin.hachures, 0);
    EXPECT_EQ(maillages.ajoutes, 0);
    // Its origin is asked as a contour's only.
    EXPECT_EQ(f.GetTexte(), nullptr);
    EXPECT_EQ(f.GetCotation(), nullptr);
    EXPECT_TRUE(Signale(314));
    EXPECT_TRUE(Signale(315));
    EXPECT_FALSE(Signale(313));
    // A simple face converts into one mesh.
    f.SetFaceSimple();
    // A simple face is converted in the surface pass; the line pass that follows must leave the
    // count at 1, or the face would be in the database twice.
    f.GetBDDSur(nullptr);
    EXPECT_EQ(maillages.ajoutes, 1);
    f.GetBDDLin(nullptr);
    EXPECT_EQ(maillages.ajoutes, 1);

    // Copies carry every field; the mask split writes them with new cuts.
    TMatrice4 m;
    m.Identite();
    groupe->AjouteFaceC(kCarre, Attribut(), m);
    PTexte t;
    t.Init(P(1, 2, 3), XVecteur3(0, 1, 0), XVecteur3(1, 0, 0), 5);
    groupe->AjouteFaceT(kCarre, Attribut(), t);
    ASSERT_EQ(groupe->GetNbElem(), 2);
    TamponPers tm(4096);
    EqListe* milieu = Bande(tm, 25, 75, true);
    TamponPers tv(1 << 16);
    PersGroupe* visible = new (tv.Debut()) PersGroupe();
    visible->Init(1 << 16);
    // The split keeps the structure: the visible group receives one sub-group that holds the two
    // faces with their new cuts.
    groupe->PartieVisible(*visible, *milieu);
    ASSERT_EQ(visible->GetNbElem(), 1);
    PersGroupe& sous = dynamic_cast<PersGroupe&>(*visible->GetFirst());
    ASSERT_EQ(sous.GetNbElem(), 2);
    // A cast to a reference throws if the member is of another type, so a copy that lost its class
    // fails here instead of being misread.
    const auto& c0 = dynamic_cast<const PersFace&>(*Membre(sous, 0));
    const auto& c1 = dynamic_cast<const PersFace&>(*Membre(sous, 1));
    EXPECT_TRUE(c0.IsCotation());
    EXPECT_TRUE(c1.IsTexte());
    // The paragraph width given to PTexte.Init came through both the adding and the split.
    EXPECT_EQ(c1.GetPTexte().GetLargeurParagraphe(), 5);
    EXPECT_NEAR(c1.GetAire(), 5000, 1);
    // No room for a face in a nearly full group.
    TamponPers petit(512);
    PersGroupe* g = new (petit.Debut()) PersGroupe();
    g->Init(512);
    EXPECT_EQ(g->GetSFace(), nullptr);
    EXPECT_TRUE(Signale(787));
}

// A text face converted without a projection: a copy of its text at the
// face's placement, born at a new operation, whatever the string's length.
TEST(TextFace, ConvertsIntoACopyAtItsPlacementAsANewOperation) {
    const std::u16string longue(Texte::kMaxCaracteres, u'W');
    // A short string, an empty one and one of the maximum length cover the sizes for which a
    // copy's room could be miscalculated.
    for (const std::u16string& chaine : {std::u16string(u"NORTH"), std::u16string(), longue}) {
        SCOPED_TRACE(chaine.size());
        BaseDD base;
        ASSERT_EQ(base.IBaseDD(nullptr, 1, 0), 0);
        Texte* t = base.Nouveau<Texte>();
        ASSERT_NE(t, nullptr);
        t->IElemBase(&base, nullptr);
        ASSERT_EQ(t->SetTexte(chaine), 0);
        t->SetAttachPt(4);
        ASSERT_EQ(base.AjouterElement(t, 0, 0), 0);
        // The number is read while the element is still locked. After Unlock the source is reached
        // through this number and no longer through t.
        const uint32_t id = t->GetID();
        base.Unlock();
        Attribut a;
        // The face holds no text of its own: the base and the number in its attribute lead back to
        // the source element.
        a.SetBase(&base);
        a.SetId(id);
        PersFace f;
        f.Init(kCarre, a);
        PTexte placement;
        placement.Init(P(10, 20, 30), XVecteur3(0, 0, 5), XVecteur3(1, 0, 0), 0);
        // The type is set before the placement, so that the face is a text face when MAJTexte
        // fills in its position.
        f.SetTexte();
        f.MAJTexte(placement);
        // Taken before the conversion and checked to be false at the end: it shows that the
        // undoable operation comes from the conversion and not from adding the source.
        const bool undo = UndoBDD::IsUndoable(base);
        f.GetBDD(&base);
        // The conversion has to release the locks it took, or the elements could not be relied on
        // to move freely later.
        EXPECT_FALSE(base.IsLocked());
        ASSERT_EQ(base.GetNbElem(), id + 1);
        auto* copie = static_cast<Texte*>(base.GetElem(id + 1));
        ASSERT_NE(copie, nullptr);
        ASSERT_EQ(copie->GetType(), ElemType::kTexte);
        EXPECT_TRUE(copie->Is(0x80001000));
        EXPECT_EQ(copie->GetBase(), &base);
        EXPECT_EQ(copie->GetTexte(), chaine);
        EXPECT_EQ(copie->GetOrigineStockee().x, 10);
        EXPECT_EQ(copie->GetOrigineStockee().z, 30);
        // The source was given attachment point 4 and the copy has 0, so this setting is not
        // carried over with the string.
        EXPECT_EQ(copie->GetAttachPt(), 0);
        // A later birth than the source's places the copy in an operation of its own, which undo
        // can take back without touching the source.
        EXPECT_GT(copie->GetNaissance(), base.GetElem(id)->GetNaissance());
        base.Unlock();
        EXPECT_TRUE(UndoBDD::IsUndoable(base));
        EXPECT_FALSE(undo);
    }
}

}  // namespace

