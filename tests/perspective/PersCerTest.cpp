// Result circles: their arcs drawn, converted into database circles or
// chords, cut by masks and copied into groups.
#include "perspective/PersCer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "MoteurPers.h"
#include "geometry/Projection.h"
#include "perspective/CoupSegM.h"
#include "perspective/DessinPers.h"
#include "perspective/EqPers.h"
#include "perspective/Faclip.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/ServicesBDDPers.h"

namespace {

void ExpectProche(const XPoint3& p, const XPoint3& q, double tol) { ExpectPoint(p, q.x, q.y, q.z, tol); }

// Positions on a circle are integers, with F for the full turn, so F / 8 stands for 45 degrees.
constexpr int32_t F = CoupSeg::kPleineEchelle;

// The ends are a and b; m is a point between them that settles which way round the arc goes.
struct Arc {
    XPoint3 a, b, m;
    bool plein;
};

// Keeps the arcs it is asked to draw. Its projections change no coordinates in the plane, so tests
// can compare arcs with model points directly.
class DessinArcs : public DessinPers {
public:
    void SelectPen(int32_t, int32_t, uint32_t) override { ++plumes; }
    void SelectBrush(uint32_t, uint32_t) override {}
    void DrawSegSansClip(const XPoint3&, const XPoint3&) override {}
    void DrawPntB(const XPoint3&, double, const Attribut&) override {}
    void DrawArc(const XPoint3& a, const XPoint3& b, const XPoint3& m, bool plein) override {
        arcs.push_back({a, b, m, plein});
    }
    XPoint2 Projette(const XPoint3& p) override { return XPoint2(p.x, p.y); }
    XPoint2 UserToDeviceCoord(const XPoint2& p) override { return p; }
    void StartPath() override {}
    void DrawSegRc(const XPoint2*, const XPoint2*, int32_t, unsigned char) override {}
    void EndPath() override {}

    int plumes = 0;
    std::vector<Arc> arcs;
};

DessinArcs* gDessin = nullptr;
// The converter is a plain function with no state of its own, so the recording drawing reaches it
// through gDessin, which SetUp fills and TearDown clears.
DessinPers* Convertir(TDessin*) { return gDessin; }
// A handle with no object behind it: Convertir ignores its argument, and this value must not be
// dereferenced.
TDessin* const kVue = reinterpret_cast<TDessin*>(0x1000);

class BatisseurCercles : public ServicesBDDPers {
public:
    uint32_t TailleSeg() override { return 200; }
    uint32_t TaillePntB() override { return 100; }
    // Linear in points and segments, so that a test can work out the expected reserve: 98 points
    // and 49 segments give 100 + 980 + 980 = 2060.
    uint32_t TailleMultiFace(int32_t p, int32_t s, int32_t, int32_t) override {
        return static_cast<uint32_t>(100 + 10 * p + 20 * s);
    }
    uint32_t TailleCercle() override { return 236; }
    // accepte is a budget: each stored circle uses one up, and at zero the call is refused. The
    // three points come as start, middle and end, while Arc keeps start, end and middle, hence the
    // order 0, 2, 1.
    bool AjouteCercle(BaseDD*, const XPoint3* trois, unsigned char plein, const Attribut&) override {
        if (accepte == 0)
            return false;
        --accepte;
        cercles.push_back({trois[0], trois[2], trois[1], plein == 1});
        return true;
    }
    bool AjouteSeg(BaseDD*, const XPoint3&, const XPoint3&, const Attribut&) override { return true; }
    bool AjoutePntB(BaseDD*, const XPoint3&, double, const Attribut&) override { return true; }
    MultiFace* GetMultiFace(BaseDD*, uint32_t taille, const Attribut&) override {
        tailleMaillage = taille;
        // Serves as an opaque non-null handle; AjouterSegment ignores it and writes to cordes
        // directly.
        return reinterpret_cast<MultiFace*>(&cordes);
    }
    int32_t SetNbPSFMini(MultiFace*) override { return 0; }
    void AjouterSegment(MultiFace*, const XPoint3& a, const XPoint3& b) override { cordes.push_back({a, b}); }
    void AjouterMultiFace(BaseDD*, MultiFace*, const Attribut&) override { ++maillages; }

    int accepte = 1000;
    std::vector<Arc> cercles;
    std::vector<std::pair<XPoint3, XPoint3>> cordes;
    uint32_t tailleMaillage = 0;
    int maillages = 0;
};

// Projects by dropping the height, which leaves circles already in the plane z = 0 unchanged.
class ProjPlan : public Projection {
public:
    XPoint3 BDDToProj2Z0(const XPoint3& p) override { return XPoint3(p.x, p.y, 0); }
    void NProj(const XPoint3&, const XPoint3&) override {}
    XPoint3 GetObsClic() override { return XPoint3(0, 0, 1); }
    XPoint3 DeplaceProj(const XPoint3& p) override { return p; }
    XPoint3 DeplaceTravail(const XPoint3& p) override { return p; }
    int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t) override { return 2; }
    int32_t GetNombrePoint(const XPoint3*, int32_t) override { return 2; }
    bool EstACouper(const XPoint3*) override { return false; }
    XDroite GetAxeVisee(const XPoint3&) override { return XDroite(); }
};

// A constant mask that counts the circles it is asked to cut.
class MasqueCompteur : public EqFixe {
public:
    // The counter is mutable because Couper is const; the cut itself stays that of the constant
    // mask.
    void Couper(const PCercle& c, CoupSeg& coup) const override {
        ++questions;
        EqFixe::Couper(c, coup);
    }
    mutable int questions = 0;
};

class PersCerTest : public MoteurPersTest {
protected:
    // CoupSeg receives its surplus storage before a test makes any cut. The group is built in
    // place at the start of its buffer, and Init then tells it how many bytes it has.
    void SetUp() override {
        MoteurPersTest::SetUp();
        gDessin = &dessin;
        SetConvertisseurDessinPers(Convertir);
        SetServicesBDDPers(&batisseur);
        CoupSeg::InitSurplu(surplu.Debut(), 1 << 16);
        groupe = new (tampon.Debut()) PersGroupe();
        groupe->Init(kTaille);
    }
    // The globals point to members of this fixture, so they are cleared here, before those members
    // are destroyed.
    void TearDown() override {
        SetConvertisseurDessinPers(nullptr);
        SetServicesBDDPers(nullptr);
        gDessin = nullptr;
        CoupSeg::RAZSurplu();
        CoupSeg::fSurplu = nullptr;
        MoteurPersTest::TearDown();
    }
    // The circle of centre (0,0,0) and radius 100 in the plane z = 0.
    static void Cercle(PersCer& c) { c.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000), 100.0); }
    // The same, visible on the toggles of the list.
    static void CercleCoupe(PersCer& c, std::initializer_list<int32_t> liste) {
        Cercle(c);
        CoupSegE k;
        // Visibility flips at each value, starting from hidden: {F / 8, 3 * (F / 8), F} shows 45
        // to 135 degrees only. A first value of 0 makes the circle visible from its start.
        k.InitTable(liste.begin(), static_cast<int32_t>(liste.size()));
        c.SetCoupe(k);
    }

    static constexpr uint32_t kTaille = 1 << 16;
    TamponPers tampon{kTaille};
    TamponPers surplu{1 << 16};
    PersGroupe* groupe = nullptr;
    DessinArcs dessin;
    BatisseurCercles batisseur;
};

TEST_F(PersCerTest, AnUntouchedWholeCircleDrawsAndConvertsAsOneWholeCircle) {
    PersCer c;
    Cercle(c);
    c.SetCoupe(kVI);
    ASSERT_TRUE(c.EstPlein());
    c.Trace(kVue);
    ASSERT_EQ(dessin.arcs.size(), 1u);
    EXPECT_TRUE(dessin.arcs[0].plein);
    // Start, end (half a turn) and a point between (a quarter).
    ExpectProche(dessin.arcs[0].a, XPoint3(100, 0, 0), 1e-6);
    ExpectProche(dessin.arcs[0].b, XPoint3(-100, 0, 0), 1e-6);
    EXPECT_NEAR((dessin.arcs[0].m - XPoint3(0, 0, 0)).Norme(), 100.0, 1e-6);
    EXPECT_NEAR(dessin.arcs[0].m.x, 0.0, 1e-6);

    // The database pointer can be null because the recording services ignore it.
    c.GetBDD(nullptr);
    ASSERT_EQ(batisseur.cercles.size(), 1u);
    EXPECT_TRUE(batisseur.cercles[0].plein);
    // The reserve must cover the larger of the two forms, a circle of 236 or a chord mesh of 98
    // points and 49 segments, so 2060 here.
    EXPECT_EQ(c.GetTailleBDD(), std::max<uint32_t>(236, batisseur.TailleMultiFace(2 + 96, 1 + 48, 0, 0)));
}

TEST_F(PersCerTest, TwoVisibleArcsGiveTwoOfEverything) {
    PersCer c;
    // Hidden up to 45 degrees, visible to 135, hidden to 225, visible to 315, then hidden to the
    // end.
    CercleCoupe(c, {F / 8, 3 * (F / 8), 5 * (F / 8), 7 * (F / 8), F});
    ASSERT_EQ(c.GetNbSousElement(), 2);
    c.Trace(kVue);
    ASSERT_EQ(dessin.arcs.size(), 2u);
    EXPECT_FALSE(dessin.arcs[0].plein);
    // The first arc runs from 45 to 135 degrees through 90.
    ExpectProche(dessin.arcs[0].m, c.GetPoint(F / 4), 1e-6);
    EXPECT_NEAR(dessin.arcs[0].m.x, 0.0, 1e-4);

    c.GetBDD(nullptr);
    ASSERT_EQ(batisseur.cercles.size(), 2u);
    EXPECT_FALSE(batisseur.cercles[1].plein);

    // A database that refuses the second arc keeps the first only.
    batisseur.cercles.clear();
    // One circle is left in the budget: the first arc takes it and the second is refused.
    batisseur.accepte = 1;
    c.GetBDD(nullptr);
    EXPECT_EQ(batisseur.cercles.size(), 1u);

    // As segments: one chain of chords per arc; the step is a 48th of a
    // turn rounded down, so a quarter turn takes 12 steps and a last short
    // chord to its end.
    c.SetAttribut(Attribut());
    c.GetSeg(groupe);
    // The group receives a single element, itself a group that holds the chords: 2 arcs of 12 full
    // steps and 1 short chord make 26.
    ASSERT_EQ(groupe->GetNbElem(), 1);
    EXPECT_EQ(groupe->GetFirst()->GetNbElem(), 26);
}

TEST_F(PersCerTest, OneChordStepGivesExactlyOneChord) {
    PersCer c;
    Cercle(c);
    CoupSegE k;
    // The arc ends exactly on a step, so no closing chord of zero length may follow the first one.
    k.Init(0, PersCer::kPasCorde, F);
    c.SetCoupe(k);
    ASSERT_EQ(c.GetNbSousElement(), 1);

    c.GetSeg(groupe);
    ASSERT_EQ(groupe->GetNbElem(), 1);
    const auto* sous = static_cast<const PersGroupe*>(groupe->GetFirst());
    ASSERT_EQ(sous->GetNbElem(), 1);
    const auto* s = static_cast<const PersSeg*>(sous->GetFirst());
    ExpectProche(s->GetDeb(), c.GetPoint(0), 1e-6);
    ExpectProche(s->GetFin(), c.GetPoint(PersCer::kPasCorde), 1e-6);

    ProjPlan plan;
    // With a projection, GetBDD writes chords into one mesh instead of adding circles.
    c.GetBDD(nullptr, &plan);
    EXPECT_EQ(batisseur.cordes.size(), 1u);
    EXPECT_EQ(batisseur.maillages, 1);
}

TEST_F(PersCerTest, TheFlatDrawingKeepsEveryChordOfSeveralArcs) {
    // Two half turns less a sliver: 48 chords in all, more than n + 48
    // segments minus the arcs would leave room for if sized per turn.
    PersCer c;
    CercleCoupe(c, {0, F / 2 - 10, F / 2 + 10, F});
    ASSERT_EQ(c.GetNbSousElement(), 2);
    ProjPlan plan;
    c.GetBDD(nullptr, &plan);
    // Each arc takes 24 chords, half of the 48 steps of a turn.
    EXPECT_EQ(batisseur.cordes.size(), 48u);
    // For 96 points and 48 segments the formula of the test services gives 2020, the least that
    // holds two separate ends for each of the 48 chords.
    EXPECT_GE(batisseur.tailleMaillage, batisseur.TailleMultiFace(96, 48, 0, 0));
}

TEST_F(PersCerTest, ACircleWithoutACutIsEmpty) {
    PersCer c;
    // Init sets the geometry only. Until SetCoupe is called no part is visible, so drawing and
    // conversion give nothing and the size is 0.
    c.Init(XPoint3(100, 0, 0), XPoint3(0, 100, 0), XPoint3(-100, 0, 0));
    EXPECT_TRUE(c.EstVide());
    EXPECT_EQ(c.VisibleGlobal(), kCA);
    c.Trace(kVue);
    c.GetBDD(nullptr);
    EXPECT_TRUE(dessin.arcs.empty());
    EXPECT_TRUE(batisseur.cercles.empty());
    EXPECT_EQ(c.GetTailleBDD(), 0u);
}

TEST_F(PersCerTest, AnArcThroughThreePointsIsVisibleOnThatArcOnly) {
    PersCer c;
    const XPoint3 a(100, 0, 0), m(0, 100, 0), b(-100, 0, 0);
    c.Init(a, m, b);
    c.SetCoupe(a, m, b);
    ASSERT_EQ(c.GetNbSousElement(), 1);
    // The point m is halfway from a to b, so the middle of the single visible part must be m
    // itself.
    ExpectProche(c.GetMillieuSousElement(0), m, 1e-4);
    // Through the lower half instead: the other arc.
    PersCer d;
    d.Init(a, XPoint3(0, -100, 0), b);
    d.SetCoupe(a, XPoint3(0, -100, 0), b);
    // The lower arc may come back in several pieces, so the test does not fix their number but
    // asks that the middle of each lies at or below y = 0.
    ASSERT_GE(d.GetNbSousElement(), 1);
    for (int32_t i = 0; i < d.GetNbSousElement(); ++i)
        EXPECT_LE(d.GetMillieuSousElement(i).y, 1e-6);
}

TEST_F(PersCerTest, MasksCutTheCircleOrAreNotAsked) {
    MasqueCompteur cache;
    cache.Init(kCA);
    PersCer c;
    Cercle(c);
    c.SetCoupe(kCA);
    // A circle that is already hidden has nothing left to cut, so the mask must not be consulted.
    c.PartVisible(cache);
    EXPECT_EQ(cache.questions, 0);

    // A plane hiding y < 0 leaves the upper half.
    FaclipE<1> demi;
    // The plane goes through the centre with its normal towards positive y, the visible side. The
    // half turn that remains has its middle at (0, 100, 0), hence the bound of 99 below.
    XPlan p[1] = {Plan(XPoint3(0, 0, 0), XVecteur3(0, 1000, 0))};
    demi.InitFac(1, p);
    // Starts again from a whole circle, since c was last set to hidden.
    Cercle(c);
    c.SetCoupe(kVI);
    c.PartVisible(demi);
    ASSERT_EQ(c.GetNbSousElement(), 1);
    EXPECT_GT(c.GetMillieuSousElement(0).y, 99.0);
}

TEST_F(PersCerTest, HiddenPartsGoToTheGroupOnlyWhenSomethingIsHidden) {
    PersCer c;
    Cercle(c);
    c.SetCoupe(kVI);
    EqFixe voit;
    voit.InitVI();
    // This mask hides nothing, and the call must not add an empty circle to the group.
    c.PartieCache(*groupe, voit);
    EXPECT_EQ(groupe->GetNbElem(), 0);

    EqFixe cache;
    cache.Init(kCA);
    // c is used again without a new SetCoupe, so the previous call must have left its cut whole
    // for the hidden copy to be a full circle.
    c.PartieCache(*groupe, cache);
    ASSERT_EQ(groupe->GetNbElem(), 1);
    EXPECT_TRUE(groupe->GetFirst()->EstPlein());

    // Both at once: the visible group gets nothing, the hidden one all.
    TamponPers t2(8192);
    auto* cachees = new (t2.Debut()) PersGroupe();
    cachees->Init(8192);
    // Initialises the group again to empty it of the circle added above.
    groupe->Init(kTaille);
    c.PartieVisibleCache(*groupe, *cachees, cache);
    EXPECT_EQ(groupe->GetNbElem(), 0);
    EXPECT_EQ(cachees->GetNbElem(), 1);

    // No room: reported, nothing added.
    TamponPers petit(PersGroupe::EvalueTaille() + 16);
    auto* g = new (petit.Debut()) PersGroupe();
    // Only 16 bytes are left beyond the group's own size, too few for a circle.
    g->Init(PersGroupe::EvalueTaille() + 16);
    c.PartieVisible(*g, voit);
    EXPECT_EQ(g->GetNbElem(), 0);
    EXPECT_TRUE(Signale(268));
}

TEST_F(PersCerTest, SizesEmptinessAndLight) {
    PersCer c;
    c.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000), 0.0);
    c.SetCoupe(kVI);
    // The cut says fully visible, but a radius of 0 leaves nothing to show, and TestVide has to
    // mark the circle as empty.
    c.TestVide();
    EXPECT_TRUE(c.EstVide());

    Cercle(c);
    c.SetCoupe(kVI);
    Attribut a;
    a.SetCouleurSeg(0x123456);
    c.SetAttribut(a);
    c.LumiereSimple();
    // The simple light is the segment colour, unchanged.
    EXPECT_EQ(c.GetLumiere(), 0x123456u);
    EXPECT_EQ(c.GetType(), kPersCer);
    EXPECT_EQ(c.GetTailleMini(), PersCer::EvalueTaille());
    const Envelope e = c.GetVolume();
    EXPECT_TRUE(e.Contient(XPoint3(100, 0, 0)));

    // A copy in a group keeps the circle and its cut.
    groupe->Ajoute(c);
    ASSERT_EQ(groupe->GetNbElem(), 1);
    EXPECT_EQ(groupe->GetFirst()->GetType(), kPersCer);
    EXPECT_TRUE(groupe->GetFirst()->EstPlein());

    // An empty attribute draws nothing and is reported.
    Attribut vide;
    // The texture of -1 is what makes this attribute count as empty, even though the circle itself
    // is still whole and visible.
    vide.SetTexture(-1);
    c.SetAttribut(vide);
    c.Trace(kVue);
    EXPECT_TRUE(dessin.arcs.empty());
    EXPECT_TRUE(Signale(590));
}

}  // namespace
