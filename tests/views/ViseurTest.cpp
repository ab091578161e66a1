#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "geometry/Envelope.h"
#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "geometry/PtVecBDD.h"
#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "views/PConique.h"
#include "views/ProjAxo.h"
#include "views/ProjectionVisee.h"
#include "views/Viseur.h"
#include "views/VueSnapViseur.h"

namespace {

void ExpectPoint(const XPoint3& p, double x, double y, double z, double tol = 1e-6) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// The entry of an anomaly recorded since the last Init, or null.
const BilanPers::Entree* Entree(int32_t reference) {
    for (int32_t i = 0; i < gBilanPers.GetNbEntree(); ++i) {
        const BilanPers::Entree* e = gBilanPers.GetEntree(i);
        if (e->reference == reference)
            return e;
    }
    return nullptr;
}

// The answer of the volume's mask for a point, a segment and a box.
int32_t Point(const Viseur& v, const XPoint3& p) {
    return v.GetMasque()->ExactVoirP(p);
}
int32_t Segment(const Viseur& v, const XPoint3& a, const XPoint3& b) {
    const XPoint3 deux[2] = {a, b};
    return v.GetMasque()->ExactVoirB(deux);
}
int32_t Boite(const Viseur& v, const XPoint3& lo, const XPoint3& hi) {
    Envelope e;
    e.InitMinMax(lo, hi);
    return v.GetMasque()->ExactVoir(e);
}

// A volume of each kind along an oblique axis, so that a plane turned the
// wrong way or an axis taken from the wrong end shows. The axis runs from
// O = (100, 200, 300) along u = (1, 2, 2) / 3 to T = O + 900 u.
const XPoint3 kO(100, 200, 300);
const XVecteur3 kU(1.0 / 3, 2.0 / 3, 2.0 / 3);
const XPoint3 kT = kO + kU * 900.0;
// A unit vector across the axis, along one side of the square around the
// target: the side planes lie at exactly the width from the axis along it.
const XVecteur3 kTravers = XVecteur3(2, -1, 0) / std::sqrt(5.0);
constexpr double kL = 10.0;

// The point at s along the axis from the observer and r across it.
XPoint3 Sur(double s, double r) {
    return kO + kU * s + kTravers * r;
}

Viseur Construit(int32_t genre) {
    Viseur v;
    v.Init();
    switch (genre) {
        case Viseur::kAxoInfinie:
            v.SetAxoInfinie(kO, kT, kL);
            break;
        case Viseur::kAxoDemi:
            v.SetAxoDemi(kO, kT, kL);
            break;
        case Viseur::kAxoFinie:
            v.SetAxoFinie(kO, kT, kL);
            break;
        case Viseur::kConique:
            v.SetConique(kO, kT, kL);
            break;
        case Viseur::kPonctuel:
            v.SetPonctuel(kT, kL);
            break;
        case Viseur::kToujour:
            v.SetToujour(kL);
            break;
        case Viseur::kJamais:
            v.SetJamais(kL);
            break;
        default:
            break;
    }
    v.CalculMasque();
    return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// State

TEST(Viseur, AMaskIsHandedOutOnlyWhenReady) {
    gBilanPers.Init();
    Viseur v;
    EXPECT_EQ(v.GetEtat(), Viseur::kPasPret);
    EXPECT_EQ(v.GetMasque(), nullptr);
    const BilanPers::Entree* e = Entree(529);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ligne, 341);
    EXPECT_EQ(std::strncmp(e->fichier, "Source/S2/Pers/S/PViseur", BilanPers::kTailleTexte), 0);
    EXPECT_EQ(std::strncmp(e->classe, "Viseur", BilanPers::kTailleTexte), 0);

    // A kind never set fails the computation, and the mask stays refused.
    gBilanPers.Init();
    v.CalculMasque();
    EXPECT_TRUE(v.IsBug());
    EXPECT_FALSE(v.IsReady());
    EXPECT_EQ(v.GetMasque(), nullptr);
    EXPECT_NE(Entree(529), nullptr);

    // Init makes a ready volume not ready again.
    v.SetAxoInfinie(kO, kT, kL);
    v.CalculMasque();
    ASSERT_TRUE(v.IsReady());
    ASSERT_NE(v.GetMasque(), nullptr);
    v.Init();
    gBilanPers.Init();
    EXPECT_EQ(v.GetMasque(), nullptr);
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);
}

TEST(Viseur, SettersFixKindPointsAndWidthButNotTheState) {
    const double eps = PVX::GetEpsilon();
    struct Cas {
        double donnee;
        double attendue;
    };
    for (const Cas c : {Cas{25.0, 25.0}, Cas{0.0, eps}, Cas{-3.0, eps}}) {
        Viseur v;
        v.SetAxoFinie(kO, kT, c.donnee);
        EXPECT_EQ(v.GetLargeur(), c.attendue);
        EXPECT_EQ(v.GetGenre(), Viseur::kAxoFinie);
        v.SetPonctuel(kT, c.donnee);
        EXPECT_EQ(v.GetLargeur(), c.attendue);
        ExpectPoint(v.GetObs(), 0, 0, 0, 0);  // the cube's axis starts at the origin
        ExpectPoint(v.GetCible(), kT.x, kT.y, kT.z, 0);
        v.SetObs(kO);
        v.SetJamais(c.donnee);
        EXPECT_EQ(v.GetLargeur(), c.attendue);
        ExpectPoint(v.GetObs(), kO.x, kO.y, kO.z, 0);  // the constant kinds keep the points
        v.SetLargeur(c.donnee);
        EXPECT_EQ(v.GetLargeur(), c.attendue);
        EXPECT_EQ(v.GetEtat(), Viseur::kPasPret);
    }
    Viseur v;
    v.SetConique(kO, kT);
    EXPECT_EQ(v.GetLargeur(), eps);
    EXPECT_TRUE(v.IsConique() && v.IsDroiteVisee() && !v.IsAxo() && !v.IsFixe());
    v.SetAxoDemi();
    EXPECT_TRUE(v.IsAxoDemi() && v.IsAxo() && v.IsDroiteVisee());
    ExpectPoint(v.GetObs(), kO.x, kO.y, kO.z, 0);
    v.SetToujour();
    EXPECT_TRUE(v.IsFixe() && !v.IsDroiteVisee());
    v.SetObs();
    v.SetCible();
    ExpectPoint(v.GetObs(), 0, 0, 0, 0);
    ExpectPoint(v.GetCible(), 0, 0, 0, 0);

    // A ready volume stays ready when changed; its mask waits for the next
    // computation.
    Viseur w = Construit(Viseur::kAxoInfinie);
    w.SetCible(kO + kTravers * 500.0);
    EXPECT_TRUE(w.IsReady());
    EXPECT_NE(Point(w, Sur(900, 0)), kVI);
    w.CalculMasque();
    EXPECT_EQ(Point(w, Sur(900, 0)), kVI);
}

// ---------------------------------------------------------------------------
// Geometry

TEST(Viseur, SquareAroundTheTargetAndSightLines) {
    Viseur v;
    v.SetAxoFinie(XPoint3(0, 0, 0), XPoint3(0, 0, 100), 5);
    // d = (0, 0, 100): a = (0, -100, 0) (no x to turn), b = d x a along +x.
    XPoint3 c[4];
    v.GetContourCible(c);
    ExpectPoint(c[0], 5, -5, 100);
    ExpectPoint(c[1], -5, -5, 100);
    ExpectPoint(c[2], -5, 5, 100);
    ExpectPoint(c[3], 5, 5, 100);
    EXPECT_EQ(v.GetDir(), XVecteur3(0, 0, 100));

    struct Cas {
        int32_t genre;
        bool vide, infiniG, infiniD;
    };
    for (const Cas cas :
         {Cas{Viseur::kAxoInfinie, false, true, true}, Cas{Viseur::kAxoDemi, false, false, true},
          Cas{Viseur::kAxoFinie, false, false, false}, Cas{Viseur::kConique, false, false, true},
          Cas{Viseur::kPonctuel, true, true, true}, Cas{Viseur::kToujour, true, true, true},
          Cas{Viseur::kJamais, true, true, true}}) {
        SCOPED_TRACE(cas.genre);
        Viseur w = Construit(cas.genre);
        XDroite d;
        w.GetDroiteVisee(d);
        EXPECT_EQ(d.EstVide(), cas.vide);
        if (cas.vide)
            continue;
        EXPECT_EQ(d.IsInfiniG(), cas.infiniG);
        EXPECT_EQ(d.IsInfiniD(), cas.infiniD);
        // Every sight line runs from the observer towards the target.
        EXPECT_GT(d.fDir * kU, 0.0);
        EXPECT_NEAR(d.Distance(kO), 0.0, 1e-6);
        EXPECT_NEAR(d.Distance(kT), 0.0, 1e-6);
        if (!cas.infiniG)
            ExpectPoint(d.GetExtremG(), kO.x, kO.y, kO.z);
        if (!cas.infiniD)
            ExpectPoint(d.GetExtremD(), kT.x, kT.y, kT.z);
    }
}

// ---------------------------------------------------------------------------
// Masks

TEST(Viseur, EveryKindBuildsItsMaskList) {
    struct Cas {
        int32_t genre;
        int32_t plans;  // 0: a constant member
    };
    for (const Cas cas :
         {Cas{Viseur::kAxoInfinie, 4}, Cas{Viseur::kAxoDemi, 5}, Cas{Viseur::kAxoFinie, 6},
          Cas{Viseur::kConique, 4}, Cas{Viseur::kPonctuel, 6}, Cas{Viseur::kToujour, 0},
          Cas{Viseur::kJamais, 0}}) {
        SCOPED_TRACE(cas.genre);
        gBilanPers.Init();
        Viseur v = Construit(cas.genre);
        ASSERT_TRUE(v.IsReady());
        const EqListe* m = v.GetMasque();
        ASSERT_NE(m, nullptr);
        // The global member answering '__PA', then the volume's own member.
        EXPECT_EQ(m->GetNbElem(), 2);
        EXPECT_EQ(m->GetVue(), kCA);
        EXPECT_EQ(m->GetVueInit(), kVI);
        EXPECT_EQ(m->GetGlobal()->GetVue(), kPA);
        const EqPers* membre = m->GetFirst();
        ASSERT_NE(membre, nullptr);
        if (cas.plans > 0) {
            const auto* f = static_cast<const Faclip*>(membre);
            EXPECT_EQ(f->GetNbEq(), cas.plans);
            EXPECT_EQ(f->GetVue(), kVI);
            EXPECT_EQ(f->GetVueInit(), kCA);
        }
        EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    }
}

TEST(Viseur, PointsInAndOutOfEachKind) {
    // Points given along the axis (s from the observer) and across it (r).
    struct Cas {
        int32_t genre;
        double s, r;
        int32_t attendu;
    };
    const Cas cas[] = {
        // Infinite prism: anywhere along the axis, both ways.
        {Viseur::kAxoInfinie, 900, 0, kCA},
        {Viseur::kAxoInfinie, -5000, 5, kCA},
        {Viseur::kAxoInfinie, 1e6, -9, kCA},
        {Viseur::kAxoInfinie, 450, 11, kVI},
        {Viseur::kAxoInfinie, 450, 10, kPA},  // on a side plane: in sight
        // Half prism: from the observer on.
        {Viseur::kAxoDemi, 5000, 0, kCA},
        {Viseur::kAxoDemi, 1, 0, kCA},
        {Viseur::kAxoDemi, -1, 0, kVI},
        {Viseur::kAxoDemi, 0, 0, kPA},
        // Finite prism: between observer and target.
        {Viseur::kAxoFinie, 450, 9, kCA},
        {Viseur::kAxoFinie, 901, 0, kVI},
        {Viseur::kAxoFinie, -1, 0, kVI},
        {Viseur::kAxoFinie, 900, 0, kPA},
        // Pyramid: the square widens away from the eye; nothing behind it.
        {Viseur::kConique, 1800, 19, kCA},
        {Viseur::kConique, 450, 6, kVI},
        {Viseur::kConique, 450, 4, kCA},
        {Viseur::kConique, -900, 0, kVI},
        {Viseur::kConique, -1800, 15, kVI},
        // Cube centred on the target (its axis from the origin to the
        // target, so probes along the observer's axis stay inside only near
        // the target).
        {Viseur::kPonctuel, 900, 0, kCA},
        {Viseur::kPonctuel, 900, 9, kCA},
        {Viseur::kPonctuel, 900, 11, kVI},
        {Viseur::kPonctuel, 0, 0, kVI},
        // Constant kinds, wherever the point lies.
        {Viseur::kToujour, 900, 0, kCA},
        {Viseur::kToujour, -1e9, 1e9, kCA},
        {Viseur::kJamais, 900, 0, kVI},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "kind " << c.genre << " s " << c.s << " r " << c.r);
        const Viseur v = Construit(c.genre);
        EXPECT_EQ(Point(v, Sur(c.s, c.r)), c.attendu);
    }
}

TEST(Viseur, PointCubeEndsAlongItsOwnAxis) {
    // The cube's axis runs from the origin to the target.
    Viseur v;
    v.SetPonctuel(XPoint3(0, 0, 1000), 10);
    v.CalculMasque();
    EXPECT_EQ(Point(v, XPoint3(9, -9, 1009)), kCA);
    EXPECT_EQ(Point(v, XPoint3(0, 0, 1011)), kVI);
    EXPECT_EQ(Point(v, XPoint3(0, 0, 989)), kVI);
    EXPECT_EQ(Point(v, XPoint3(0, 0, 1010)), kPA);

    // At the origin the axis would be null: the cube is then taken along
    // the vertical rather than left with planes that hold everything.
    Viseur o;
    o.SetPonctuel(XPoint3(0, 0, 0), 10);
    o.CalculMasque();
    EXPECT_EQ(Point(o, XPoint3(3, -4, 5)), kCA);
    EXPECT_EQ(Point(o, XPoint3(0, 0, 50)), kVI);
    EXPECT_EQ(Point(o, XPoint3(50, 0, 0)), kVI);
    EXPECT_EQ(Point(o, XPoint3(0, -50, 0)), kVI);
}

TEST(Viseur, SegmentsAndBoxesAgainstAPrism) {
    const Viseur v = Construit(Viseur::kAxoFinie);
    // A segment that crosses the prism from side to side, both ends outside.
    EXPECT_NE(Segment(v, Sur(450, -50), Sur(450, 50)), kVI);
    // One that passes beside it, and one beyond its far end.
    EXPECT_EQ(Segment(v, Sur(450, 20), Sur(800, 30)), kVI);
    EXPECT_EQ(Segment(v, Sur(950, -50), Sur(950, 50)), kVI);
    // Inside altogether.
    EXPECT_EQ(Segment(v, Sur(100, 1), Sur(800, -1)), kCA);
    // A box holding the target is in sight; a box far off is not.
    EXPECT_NE(Boite(v, kT - 50.0, kT + 50.0), kVI);
    EXPECT_EQ(Boite(v, kT + 500.0, kT + 600.0), kVI);

    const Viseur toujours = Construit(Viseur::kToujour);
    const Viseur jamais = Construit(Viseur::kJamais);
    EXPECT_EQ(Segment(toujours, XPoint3(1e7, 0, 0), XPoint3(1e7, 1, 0)), kCA);
    EXPECT_EQ(Boite(toujours, XPoint3(-1, -1, -1), XPoint3(1, 1, 1)), kCA);
    EXPECT_EQ(Segment(jamais, kO, kT), kVI);
    EXPECT_EQ(Boite(jamais, kT - 50.0, kT + 50.0), kVI);
}

// ---------------------------------------------------------------------------
// Copies

TEST(Viseur, CopiesBringTheMaskOnlyFromAReadyVolume) {
    // A ready volume copied: the copy answers alone, after the copied volume has
    // been changed and recomputed.
    Viseur a = Construit(Viseur::kAxoFinie);
    Viseur b;
    b.Init(a);
    a.SetJamais();
    a.CalculMasque();
    ASSERT_TRUE(b.IsReady());
    EXPECT_EQ(b.GetGenre(), Viseur::kAxoFinie);
    EXPECT_EQ(Point(b, Sur(450, 0)), kCA);
    EXPECT_EQ(Point(b, Sur(950, 0)), kVI);
    EXPECT_EQ(Point(a, Sur(450, 0)), kVI);

    // A volume that is not ready brings its geometry and leaves this mask as
    // it was: made ready again, b still answers for its old prism.
    Viseur pasPret;
    pasPret.SetConique(XPoint3(1, 2, 3), XPoint3(4, 5, 6), 7);
    b.Init(pasPret);
    EXPECT_FALSE(b.IsReady());
    EXPECT_TRUE(b.IsConique());
    ExpectPoint(b.GetObs(), 1, 2, 3, 0);
    ExpectPoint(b.GetCible(), 4, 5, 6, 0);
    EXPECT_EQ(b.GetLargeur(), 7);
    b.SetReady();
    EXPECT_EQ(Point(b, Sur(450, 0)), kCA);
    EXPECT_EQ(Point(b, Sur(950, 0)), kVI);

    // By value, and onto itself.
    Viseur c = b;
    const Viseur& meme = c;
    c = meme;
    EXPECT_EQ(Point(c, Sur(450, 0)), kCA);
    Viseur d;
    d = Construit(Viseur::kToujour);
    EXPECT_EQ(Point(d, XPoint3(-1e6, 0, 0)), kCA);
}

// ---------------------------------------------------------------------------
// Sights built by the projections

namespace {

// A projection from outside the view families: it has no sight side, and
// moves every point up by 100 onto its picture.
class ProjectionNue : public Projection {
public:
    void NProj(const XPoint3&, const XPoint3&) override {}
    XPoint3 GetObsClic() override { return XPoint3(0, 0, 0); }
    XPoint3 DeplaceProj(const XPoint3& P) override { return XPoint3(P.x, P.y, P.z + 100); }
    XPoint3 DeplaceTravail(const XPoint3& P) override { return P; }
    int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t) override { return 2; }
    int32_t GetNombrePoint(const XPoint3*, int32_t) override { return 2; }
    bool EstACouper(const XPoint3*) override { return false; }
    XDroite GetAxeVisee(const XPoint3& P) override {
        XDroite d;
        d.Init(P, XVecteur3(0, 0, 0));
        return d;
    }
};

}  // namespace

TEST(ProjectionVisee, ParallelFamilyAimsAPrismAlongItsDirection) {
    // The plan view: the click's sight runs vertically through the point.
    ProjZ plan;
    const Viseur v = kiv::views::GetViseur(plan, XPoint3(500, 600, 0), 10);
    ASSERT_TRUE(v.IsReady());
    EXPECT_TRUE(v.IsAxoInfinie());
    ExpectPoint(v.GetObs(), 500, 600, 1);
    ExpectPoint(v.GetCible(), 500, 600, 0);
    EXPECT_EQ(Point(v, XPoint3(505, 595, 30000)), kCA);
    EXPECT_EQ(Point(v, XPoint3(505, 595, -30000)), kCA);
    EXPECT_EQ(Point(v, XPoint3(515, 600, 0)), kVI);
    // A wall edge standing under the cursor is picked whatever its height.
    EXPECT_NE(Segment(v, XPoint3(0, 600, 2500), XPoint3(1000, 600, 2500)), kVI);

    // Through the projection plane: the observer far along d, the target the
    // point's image on the plane.
    ProjectionAxo axo;
    axo.Init(XPoint3(1000, -1000, 1000), XPoint3(0, 0, 0));
    const XPoint3 P(300, 300, 0);
    const XPoint3 q = axo.DeplaceProj(P);
    const Viseur w = kiv::views::GetViseurProj(axo, P, 10);
    EXPECT_TRUE(w.IsAxoInfinie());
    ExpectPoint(w.GetCible(), q.x, q.y, q.z);
    EXPECT_NEAR(Distance(w.GetObs(), q), 5e19, 5e19 * 1e-12);
    XVecteur3 d = axo.GetDir();
    d.Normer(1.0);
    EXPECT_NEAR((w.GetObs() - q) * d, 5e19, 5e19 * 1e-12);
    // The point itself and points beside the sight line on either side of
    // the picture are judged right, far observer or not.
    EXPECT_EQ(Point(w, P), kCA);
    EXPECT_EQ(Point(w, P + d * 1e5), kCA);
    EXPECT_EQ(Point(w, P + XVecteur3(1, 1, 0) * 20.0), kVI);
    XDroite ligne;
    w.GetDroiteVisee(ligne);
    EXPECT_NEAR(ligne.Distance(P), 0.0, 1e-6);

    // With the scene's corners: a prism from q + d' to q - d', d' long
    // enough to cover them.
    const XPoint3 a(-2000, -2000, 0), b(2000, 2000, 1000);
    const Viseur s = kiv::views::GetViseurProj(axo, P, 10, a, b);
    const double L = Distance(q, Milieu(a, b)) + Distance(a, b);
    EXPECT_TRUE(s.IsAxoInfinie());
    ExpectPoint(s.GetObs(), q.x + d.x * L, q.y + d.y * L, q.z + d.z * L, 1e-6);
    ExpectPoint(s.GetCible(), q.x - d.x * L, q.y - d.y * L, q.z - d.z * L, 1e-6);
    EXPECT_EQ(Point(s, P), kCA);

    // A scene that is only the clicked point still gives a prism along d,
    // not a volume without direction that holds everything.
    const Viseur seul = kiv::views::GetViseurProj(axo, P, 10, q, q);
    EXPECT_GT(Distance(seul.GetObs(), seul.GetCible()), 0.0);
    EXPECT_EQ(Point(seul, P), kCA);
    EXPECT_EQ(Point(seul, P + XVecteur3(1, 1, 0) * 20.0), kVI);
}

TEST(ProjectionVisee, ConicFamilyAimsAPyramidFromTheEye) {
    ProjectionConique c;
    c.Init(XPoint3(0, -1000, 0), XPoint3(0, 0, 0));
    const XPoint3 P(100, 1000, 50);
    const Viseur v = kiv::views::GetViseur(c, P, 10);
    EXPECT_TRUE(v.IsConique());
    ExpectPoint(v.GetObs(), 0, -1000, 0, 0);
    ExpectPoint(v.GetCible(), 100, 1000, 50, 0);
    EXPECT_EQ(Point(v, XPoint3(0, -1000, 0) + (P - XPoint3(0, -1000, 0)) * 2.0), kCA);
    EXPECT_EQ(Point(v, XPoint3(-100, -3000, -50)), kVI);  // behind the eye

    // Through the picture, with and without the extra corners: the same.
    const Viseur p = kiv::views::GetViseurProj(c, P, 10);
    const Viseur q =
        kiv::views::GetViseurProj(c, P, 10, XPoint3(-1e5, -1e5, -1e5), XPoint3(1e5, 1e5, 1e5));
    const XPoint3 image = c.DeplaceProj(P);
    for (const Viseur* s : {&p, &q}) {
        EXPECT_TRUE(s->IsConique());
        ExpectPoint(s->GetObs(), 0, -1000, 0, 0);
        ExpectPoint(s->GetCible(), image.x, image.y, image.z, 0);
        // The picked point lies on the sight through its own image.
        EXPECT_EQ(Point(*s, P), kCA);
    }

    // Through the sight side directly, as the family class.
    PConique& famille = c;
    EXPECT_TRUE(famille.GetViseur(P, 10).IsConique());
}

TEST(ProjectionVisee, PointSightsOfTheNullAndForeignProjections) {
    ProjRien rien;
    const XPoint3 P(10, 20, 30);
    for (const Viseur& v :
         {kiv::views::GetViseur(rien, P, 5), kiv::views::GetViseurProj(rien, P, 5),
          kiv::views::GetViseurProj(rien, P, 5, XPoint3(0, 0, 0), XPoint3(1, 1, 1))}) {
        EXPECT_TRUE(v.IsReady());
        EXPECT_TRUE(v.IsPonctuel());
        ExpectPoint(v.GetCible(), 10, 20, 30, 0);
        EXPECT_EQ(v.GetLargeur(), 5);
    }

    // Without a sight side: the base point sight, at P, or at its image on
    // the picture for GetViseurProj.
    ProjectionNue nue;
    EXPECT_EQ(kiv::views::ViseeDe(nue), nullptr);
    EXPECT_NE(kiv::views::ViseeDe(rien), nullptr);
    ExpectPoint(kiv::views::GetViseur(nue, P, 5).GetCible(), 10, 20, 30, 0);
    ExpectPoint(kiv::views::GetViseurProj(nue, P, 5).GetCible(), 10, 20, 130, 0);
    const Viseur v = kiv::views::GetViseurProj(nue, P, 5, XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    EXPECT_TRUE(v.IsPonctuel());
    ExpectPoint(v.GetCible(), 10, 20, 130, 0);

    // A volume re-made from a projection takes its mask too.
    Viseur w = Construit(Viseur::kJamais);
    ProjZ plan;
    w.Init(plan, XPoint3(0, 0, 0), 10);
    EXPECT_TRUE(w.IsReady());
    EXPECT_TRUE(w.IsAxoInfinie());
    EXPECT_EQ(Point(w, XPoint3(0, 0, 500)), kCA);
}

// ---------------------------------------------------------------------------
// The view's snap side

namespace {

class VueFausse : public VueSnapViseur {
public:
    Projection* GetProj() override { return fProj; }
    XPoint2 Projette(const XPoint3& p) override { return XPoint2(p.x, p.y); }
    void GetPlanTravail(XPoint3& o, XVecteur3& n) override {
        o = XPoint3(0, 0, 0);
        n = XVecteur3(0, 0, 1);
    }
    bool EstDeTypeConique() override { return false; }
    void GetObs(XPoint3& o, XVecteur3& d) override {
        o = XPoint3(0, 0, 0);
        d = XVecteur3(0, 0, -1);
    }

    Projection* fProj = nullptr;
};

}  // namespace

TEST(VueSnapViseur, TheCursorSightComesFromTheViewsProjection) {
    VueFausse vue;
    XPoint3 oeil(1, 1, 1), cible(2, 2, 2);
    EXPECT_EQ(
        vue.GetViseur(XPoint3(0, 0, 0), 10, XPoint3(-100, -100, -100), XPoint3(100, 100, 100)),
        nullptr);
    vue.GetDroiteViseur(nullptr, oeil, cible);
    ExpectPoint(oeil, 0, 0, 0, 0);
    ExpectPoint(cible, 0, 0, 0, 0);

    ProjectionConique c;
    c.Init(XPoint3(0, -1000, 0), XPoint3(0, 0, 0));
    vue.fProj = &c;
    Viseur* v =
        vue.GetViseur(XPoint3(30, 0, 40), 10, XPoint3(-100, -100, -100), XPoint3(100, 100, 100));
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->GetMasque(), nullptr);
    EXPECT_TRUE(v->IsConique());
    vue.GetDroiteViseur(v, oeil, cible);
    ExpectPoint(oeil, 0, -1000, 0, 0);
    ExpectPoint(cible, 30, 0, 40);
    EXPECT_EQ(v->GetMasque()->ExactVoirP(XPoint3(60, 1000, 80)), kCA);

    // The plan view: a vertical prism through the cursor's image, running
    // from above the scene to below it.
    ProjZ plan;
    vue.fProj = &plan;
    v = vue.GetViseur(XPoint3(30, 20, 0), 10, XPoint3(-100, -100, -100), XPoint3(100, 100, 100));
    ASSERT_NE(v, nullptr);
    vue.GetDroiteViseur(v, oeil, cible);
    EXPECT_GT(oeil.z, 100);
    EXPECT_LT(cible.z, -100);
    EXPECT_EQ(v->GetMasque()->ExactVoirP(XPoint3(30, 20, 99)), kCA);
}
