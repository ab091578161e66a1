// Face, clip and cone volumes: what a face hides from the observer, window
// clips that keep only what is inside the pyramid through a polygon, and the
// faceted cones of light beams.
#include "perspective/VolFac3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <numbers>

#include "MoteurPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PrmPers.h"
#include "perspective/VolClip.h"
#include "perspective/VolCone.h"
#include "perspective/VolGroupe.h"

namespace {

// Builds an observer from a point. The tests pass a default-constructed PVec3 instead when they
// want no observer at all.
PVec3 Oeil(const XPoint3& p) {
    PVec3 o;
    o.Init(p);
    return o;
}

void ExpectP(const XPoint3& p, const XPoint3& q) {
    ExpectPoint(p, q.x, q.y, q.z, 1e-6);
}

class VolFacTest : public MoteurPersTest {
protected:
    TamponPers fTampon{65536};
    // A list whose global mask always answers '__PA', so its masks decide.
    EqListe* Liste(uint32_t taille = 32768u) {
        // Placement new at the start of the fixture's single buffer: a second call rebuilds the
        // list over the first. A test must therefore finish its checks on one list before it asks
        // for another, as the ones comparing CalculEqV with CalculAntiEq do.
        EqListe* l = new (fTampon.Debut()) EqListe();
        l->Init(taille, kCA);
        // The fixed mask counts as one element, so a list to which nothing was added answers 1 to
        // GetNbElem().
        l->AjouteFixe(kPA);
        return l;
    }
    static int32_t NbPlans(const EqListe& l) {
        const EqPers* m = l.GetFirst();
        // The cast is unchecked: the first mask has to be a Faclip. Later masks are not counted.
        return m == nullptr ? 0 : static_cast<const Faclip*>(m)->GetNbEq();
    }
    // A horizontal triangle and square at z = 0, seen from an eye above.
    const XPoint3 kTri[3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    const XPoint3 kCarre[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    // The eye stands above (20, 20), inside both polygons, so points (20, 20, z) lie on its line
    // of sight through the face.
    const PVec3 kOeil = Oeil(XPoint3(20, 20, 1000));
};

TEST_F(VolFacTest, TriangleHidesOnlyWhatLiesBeyondItInsideItsPyramid) {
    VolFac3 t;
    t.Init(kTri);
    EqListe* l = Liste();
    t.CalculEqV(*l, kOeil);
    // The face's own plane plus one side plane per edge, each passing through the eye.
    EXPECT_EQ(NbPlans(*l), 4);
    struct Cas {
        XPoint3 p;
        int32_t attendu;
    } cas[] = {
        {{20, 20, 0}, kVI},      // on the face
        {{20, 20, -0.05}, kVI},  // within the tolerance behind it
        {{20, 20, -50}, kCA},    // further behind, inside the pyramid
        {{200, 200, -50}, kVI},  // behind, outside the pyramid
        {{20, 20, 50}, kVI},     // in front of the face
    };
    // Worked case (200, 200, -50): the ray from the eye meets z = 0 after 1000/1050 of its length,
    // near (191, 191). There x + y exceeds 100, so the ray misses the triangle and the point stays
    // visible.
    for (const Cas& c : cas)
        EXPECT_EQ(l->ExactVoirP(c.p), c.attendu) << c.p.x << " " << c.p.z;

    // The complement shows only that region.
    EqListe* a = Liste();
    t.CalculAntiEq(*a, kOeil);
    EXPECT_EQ(a->ExactVoirP(XPoint3(20, 20, -50)), kVI);
    EXPECT_EQ(a->ExactVoirP(XPoint3(200, 200, -50)), kCA);
}

TEST_F(VolFacTest, NullObserverKeepsOnlyTheFacePlaneAndBuildsNoRunMask) {
    VolFac3 t;
    t.Init(kTri);
    EqListe* l = Liste();
    // Without an eye no side plane can be built through the edges, which leaves the face plane
    // alone.
    t.CalculEqV(*l, PVec3());
    EXPECT_EQ(NbPlans(*l), 1);

    TamponPers tampon(8192);
    EqListe* masque = new (tampon.Debut()) EqListe();
    // No fixed mask is added to this list, so its count starts at 0 and the check below proves
    // that CalculMasque added nothing, where CalculEqV still gave one plane.
    masque->Init(8192u, kCA);
    PrmPers prm;
    prm.SetMasque(masque);
    prm.SetObs();
    t.CalculMasque(prm);
    EXPECT_EQ(masque->GetNbElem(), 0);
}

TEST_F(VolFacTest, RunMaskOfASquareSeenFromAnEyeHasFivePlanes) {
    VolFac4 q;
    q.Init(kCarre);
    EqListe* masque = Liste();
    PrmPers prm;
    prm.SetMasque(masque);
    prm.SetObs(XPoint3(20, 20, 1000));
    q.CalculMasque(prm);
    // The global mask and a single Faclip, which holds the face plane and four sides.
    ASSERT_EQ(masque->GetNbElem(), 2);
    EXPECT_EQ(NbPlans(*masque), 5);
    // Hide-interior: the region beyond the face is hidden.
    EXPECT_EQ(masque->ExactVoirP(XPoint3(50, 50, -100)), kCA);
    EXPECT_EQ(masque->ExactVoirP(XPoint3(50, 50, 100)), kVI);
}

TEST_F(VolFacTest, CollapsedAndWarpedQuadrilaterals) {
    // Corners 1 and 2 coincide. IsFac3 returns corners 1, 3, 0, a rotation of 0, 1, 3, so the
    // winding of the outline is kept.
    const XPoint3 c[4] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    VolFac4 q;
    q.Init(c);
    VolFac3 t;
    ASSERT_TRUE(q.IsFac3(t));
    ExpectP(t.GetCoin(0), c[1]);
    ExpectP(t.GetCoin(1), c[3]);
    ExpectP(t.GetCoin(2), c[0]);

    // Corner 2 is lifted 30 above the plane of the other three, so no single plane fits. The
    // second triangle holds both corners 2 and 0, which puts the cut on that diagonal.
    const XPoint3 g[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 30}, {0, 100, 0}};
    VolFac4 w;
    w.Init(g);
    VolFac3 t1, t2;
    ASSERT_TRUE(w.IsGauche(t1, t2));
    ExpectP(t2.GetCoin(0), g[2]);
    ExpectP(t2.GetCoin(2), g[0]);
    EqListe* l = Liste();
    w.CalculEqV(*l, kOeil);
    EXPECT_EQ(l->GetNbElem(), 3);  // the global mask and one per triangle

    VolFac4 plat;
    plat.Init(kCarre);
    EXPECT_FALSE(plat.IsGauche(t1, t2));
}

TEST_F(VolFacTest, EmptyFacesReportAndAddNothing) {
    const XPoint3 d[3] = {{0, 0, 0}, {0, 0, 0}, {0, 100, 0}};
    VolFac3 t;
    t.Init(d);
    EXPECT_TRUE(t.EstVide());
    EXPECT_TRUE(Signale(337));
    EqListe* l = Liste();
    t.CalculEqV(*l, kOeil);
    EXPECT_EQ(l->GetNbElem(), 1);

    // Collinear corners pass EstVide but give no plane.
    const XPoint3 a[3] = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
    // The edge vectors (50, 0, 0) and (100, 0, 0) are parallel, so their cross product is null and
    // gives no normal. The corners are distinct, unlike the coinciding pair above.
    t.Init(a);
    EXPECT_FALSE(t.EstVide());
    t.CalculEqV(*l, kOeil);
    EXPECT_TRUE(Signale(338));
    EXPECT_EQ(l->GetNbElem(), 1);
}

TEST_F(VolFacTest, OutlineCrossingsOfAPlane) {
    VolFac3 t;
    t.Init(kTri);
    XPoint3 p[2];
    // x = 0 holds corners 0 and 2.
    EXPECT_EQ(t.GetBip(p, Plan(XPoint3(0, 0, 0), XVecteur3(1, 0, 0))), 2);
    ExpectP(p[0], kTri[0]);
    ExpectP(p[1], kTri[2]);
    // x = 50 crosses edges 0 and 1.
    EXPECT_EQ(t.GetBip(p, Plan(XPoint3(50, 0, 0), XVecteur3(1, 0, 0))), 2);
    ExpectP(p[0], XPoint3(50, 0, 0));
    // Edge 1 runs from (100, 0, 0) to (0, 100, 0), hence y = 50 where x = 50. Points come out in
    // edge order.
    ExpectP(p[1], XPoint3(50, 50, 0));
    EXPECT_EQ(t.GetBip(p, Plan(XPoint3(500, 0, 0), XVecteur3(1, 0, 0))), 0);
}

TEST_F(VolFacTest, EdgeFlagsFollowTheOutlineOfTheVolume) {
    // Two faces of a roof ridge along y seen from above: the ridge is not on
    // the outline, the three other edges of a are.
    TamponPers tampon(4096);
    VolGroupe* g = new (tampon.Debut()) VolGroupe();
    g->Init(4096u);
    const XPoint3 a[4] = {{0, 0, 0}, {0, 100, 0}, {50, 100, 50}, {50, 0, 50}};
    const XPoint3 b[4] = {{50, 0, 50}, {50, 100, 50}, {100, 100, 0}, {100, 0, 0}};
    g->AjouteFac4(a);
    g->AjouteFac4(b);
    ASSERT_EQ(g->GetNbElem(), 2);
    // A separate face with the corners of the group's first one. Edge i starts at corner i, so
    // edge 2, from (50, 100, 50) to (50, 0, 50), is the ridge shared with b.
    VolFac4 f;
    f.Init(a);
    f.SetBord(*g, Oeil(XPoint3(50, 50, 1000)));
    EXPECT_TRUE(f.IsBord(0));
    EXPECT_TRUE(f.IsBord(1));
    EXPECT_FALSE(f.IsBord(2));
    EXPECT_TRUE(f.IsBord(3));
    // Flags 0, 1 and 3 are still set from the previous call, so this also checks that SetBord
    // clears old flags when there is no observer.
    f.SetBord(*g, PVec3());
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FALSE(f.IsBord(i));
}

TEST_F(VolFacTest, GroupRefusesAFaceWithoutRoom) {
    TamponPers tampon(4096);
    VolGroupe* g = new (tampon.Debut()) VolGroupe();
    // One byte short of a single triangle: the face is refused whole and the count stays at 0. The
    // second Init below gives exactly the needed size, which is enough.
    g->Init(VolGroupe::EvalueTaille() + VolFac3::EvalueTaille() - 1);
    g->AjouteFac3(kTri);
    EXPECT_TRUE(Signale(330));
    EXPECT_EQ(g->GetNbElem(), 0);
    g->Init(VolGroupe::EvalueTaille() + VolFac3::EvalueTaille());
    g->AjouteFac3(kTri);
    EXPECT_EQ(g->GetNbElem(), 1);
    EXPECT_FALSE(g->GetVolume().EstVide());
}

// --- clip volumes ----------------------------------------------------------------

TEST_F(VolFacTest, WindowClipKeepsTheInsideOfItsPyramid) {
    VolClip c;
    c.Init(kCarre, 4);
    EqListe* l = Liste();
    c.CalculEqV(*l, kOeil);
    // One plane fewer than a VolFac4 with these corners: a clip has sides but no plane of its own,
    // so depth along the ray does not matter.
    EXPECT_EQ(NbPlans(*l), 4);
    EXPECT_EQ(l->ExactVoirP(XPoint3(50, 50, -100)), kVI);
    // The ray crosses z = 0 near x = 456, outside the square. The answers are the reverse of a
    // face's, which hides the inside.
    EXPECT_EQ(l->ExactVoirP(XPoint3(500, 50, -100)), kCA);

    VolClip t;
    t.Init(kTri, 3);
    EqListe* l3 = Liste();
    t.CalculEqV(*l3, kOeil);
    EXPECT_EQ(NbPlans(*l3), 3);
}

TEST_F(VolFacTest, WindowClipWithANullObserverAddsNoPlane) {
    VolClip c;
    c.Init(kCarre, 4);
    EqListe* l = Liste();
    c.CalculEqV(*l, PVec3());
    EXPECT_EQ(l->GetNbElem(), 1);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    // With no pyramid nothing is clipped, so even a far point stays visible.
    EXPECT_EQ(l->ExactVoirP(XPoint3(5000, 0, 0)), kVI);
}

TEST_F(VolFacTest, DegenerateClipHidesEverything) {
    // The points alternate between two positions and enclose no area. The result is the opposite
    // of the null observer's: everything is hidden, and the anomaly is reported.
    const XPoint3 d[4] = {{0, 0, 0}, {100, 0, 0}, {0, 0, 0}, {100, 0, 0}};
    VolClip c;
    c.Init(d, 4);
    EqListe* l = Liste();
    c.CalculEqV(*l, kOeil);
    EXPECT_TRUE(Signale(535));
    EXPECT_TRUE(Signale(363));
    EXPECT_EQ(l->ExactVoirP(XPoint3(50, 50, 0)), kCA);
}

TEST_F(VolFacTest, ClipKeepsAtMostFourPointsAndChecksBorderIndices) {
    const XPoint3 six[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    VolClip c;
    c.Init(six, 6);
    EXPECT_EQ(c.GetNbPoint(), 4);
    ExpectP(c.GetPoint(3), six[3]);
    // Valid indices are 0 to 3, so 4 is the first one refused. The bad calls that follow must
    // leave flag 0 unset.
    EXPECT_FALSE(c.IsBord(4));
    EXPECT_TRUE(Signale(360));
    c.SetBord(7);
    EXPECT_TRUE(Signale(361));
    c.UnSetBord(-1);
    EXPECT_FALSE(c.IsBord(0));
    EXPECT_EQ(c.GetTaille(), VolClip::EvalueTaille());
}

TEST_F(VolFacTest, ClipMaskSeenEdgeOnHidesEverythingWithoutAnomaly) {
    VolClip c;
    c.Init(kCarre, 4);
    EqListe* masque = Liste();
    PrmPers prm;
    prm.SetMasque(masque);
    // The eye lies in the plane of the square, so the side planes all fall on z = 0 and the
    // pyramid has no inside. This is an ordinary view, not a faulty polygon, hence no anomaly.
    prm.SetObs(XPoint3(500, 50, 0));
    c.CalculMasque(prm);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    EXPECT_EQ(masque->ExactVoirP(XPoint3(50, 50, 200)), kCA);
}

// --- cones -----------------------------------------------------------------------

TEST_F(VolFacTest, UnboundedConeIsClippedByAtMostNineSidePlanes) {
    for (auto [faces, plans] : {std::pair{16, 9}, std::pair{3, 3}}) {
        VolCone c;
        c.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 100), std::numbers::pi / 6, 4);
        c.SetInfini();
        c.SetNbFace(faces);
        EqListe* l = Liste();
        c.CalculAntiEq(*l, PVec3());
        EXPECT_EQ(NbPlans(*l), plans) << faces;
        // Five times the length of the axis vector: an unbounded cone does not stop there.
        EXPECT_EQ(l->ExactVoirP(XPoint3(0, 0, 500)), kVI);
        EXPECT_EQ(l->ExactVoirP(XPoint3(400, 0, 50)), kCA);
        EXPECT_EQ(l->ExactVoirP(XPoint3(0, 0, -50)), kCA);
    }
}

TEST_F(VolFacTest, BoundedConeHidesOrShowsExactlyItsInside) {
    VolCone c;
    c.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 100), std::numbers::pi / 4, 8);
    c.SetFini();
    EqListe* l = Liste();
    c.CalculEqV(*l, PVec3());
    // Eight side planes and the base, which excludes (0, 0, 150), beyond the axis length of 100.
    EXPECT_EQ(NbPlans(*l), 9);
    struct Cas {
        XPoint3 p;
        bool dedans;
    } cas[] = {{{0, 0, 50}, true}, {{10, 10, 80}, true}, {{0, 0, 150}, false},
               {{80, 0, 50}, false}, {{0, 0, -10}, false}};
    for (const Cas& k : cas)
        EXPECT_EQ(l->ExactVoirP(k.p), k.dedans ? kCA : kVI) << k.p.x << " " << k.p.z;
    EqListe* a = Liste();
    c.CalculAntiEq(*a, PVec3());
    for (const Cas& k : cas)
        EXPECT_EQ(a->ExactVoirP(k.p), k.dedans ? kVI : kCA) << k.p.x << " " << k.p.z;
}

TEST_F(VolFacTest, UnboundedConeSideOfAPlane) {
    VolCone c;
    c.Init(XPoint3(0, 0, 10), XVecteur3(0, 0, 100), std::numbers::pi / 6, 8);
    // Axis pointing straight away from z = 0: the apex's side.
    EXPECT_EQ(c.Voir(Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1))), kVI);
    // Axis nearly along the plane: the cone crosses it.
    c.SetDirection(XVecteur3(100, 0, 10));
    // The axis rises only about 5.7 degrees, well under the pi / 6 given to Init, so the lower
    // side of the cone goes down through z = 0.
    EXPECT_EQ(c.Voir(Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1))), kPA);
    VolCone vide;
    vide.Init();
    EXPECT_EQ(vide.Voir(Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1))), kCA);
    EXPECT_TRUE(Signale(853));
}

TEST_F(VolFacTest, ConeSeenFromAnEyeHidesBehindItsFacetedSurface) {
    VolCone c;
    c.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 100), std::numbers::pi / 4, 16);
    c.SetFini();
    EqListe* l = Liste();
    c.CalculEqV(*l, Oeil(XPoint3(0, 0, 1000)));
    // Seen from an eye, each facet adds its own mask to the list, instead of the one shared plane
    // set used without an observer. Sixteen faces were requested, so the limit applies.
    EXPECT_EQ(l->GetNbElem(), 1 + 10);  // ten triangles at most
}

}  // namespace

// --- the conical clip of a perspective ---------------------------------------------

namespace {

class ClipConiqueTest : public MoteurPersTest {};

TEST_F(ClipConiqueTest, AViewStraightDownUsesTheYAndXAxes) {
    XPoint3 c[4];
    // The view direction is parallel to z, so z x d is null and cannot give the first axis.
    PrmPers::GetCarreConique(XPoint3(0, 0, 1000), XPoint3(0, 0, 0), std::numbers::pi / 2, c);
    ExpectP(c[0], XPoint3(1000, 1000, 0));
    ExpectP(c[1], XPoint3(-1000, 1000, 0));
    ExpectP(c[2], XPoint3(-1000, -1000, 0));
    ExpectP(c[3], XPoint3(1000, -1000, 0));
}

TEST_F(ClipConiqueTest, ANinetyDegreeConeAtADistanceOfAThousandHasHalfSideAThousand) {
    const XPoint3 cible(0, 0, 0);
    XPoint3 c[4];
    PrmPers::GetCarreConique(XPoint3(-1000, 0, 0), cible, std::numbers::pi / 2, c);
    // u = z x d = (0, 1000, 0) direction, w = u x d = (0, 0, -1) direction.
    ExpectP(c[0], XPoint3(0, 1000, -1000));
    ExpectP(c[2], XPoint3(0, -1000, 1000));
    // The angle is the full opening between opposite sides: the half side is 1000 * tan(45
    // degrees) = 1000, and the corners lie farther out, on the diagonal.
    EXPECT_NEAR((c[0] - cible).Norme(), 1000 * std::sqrt(2.0), 1e-6);
}

TEST_F(ClipConiqueTest, TheClipHidesWhatLiesOutsideThePyramid) {
    PrmPers prm;
    prm.InitClipConique(XPoint3(-1000, 0, 0), XPoint3(0, 0, 0), std::numbers::pi / 2);
    EqListe* l = prm.GetClipConique();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetNbElem(), 2);
    EXPECT_EQ(static_cast<const Faclip*>(l->GetFirst())->GetNbEq(), 4);
    EXPECT_EQ(l->ExactVoirP(XPoint3(500, 100, 100)), kVI);
    // At the target, 1000 from the eye, the half side is 1000, so 1500 is outside. The visible
    // point above is 1500 from the eye along the axis, where offsets of 100 are well inside.
    EXPECT_EQ(l->ExactVoirP(XPoint3(0, 1500, 0)), kCA);
    EXPECT_EQ(l->ExactVoirP(XPoint3(0, 0, 1500)), kCA);

    // A parallel view: only the fixed global mask, which clips nothing.
    prm.InitClipConique();
    // The list is fetched again after the second InitClipConique, and the four-plane mask of the
    // first view is gone.
    EXPECT_EQ(prm.GetClipConique()->GetNbElem(), 1);
    EXPECT_EQ(prm.GetClipConique()->GetGlobal()->VoirP(XPoint3(1e6, 0, 0)), kPA);
}

}  // namespace
