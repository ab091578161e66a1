#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "geometry/Plan.h"
#include "perspective/BilanPers.h"
#include "views/PConique.h"
#include "views/PCurviligne.h"
#include "views/Photo.h"
#include "views/ProjAxo.h"
#include "views/ProjPara.h"

namespace {

void ExpectPoint(const XPoint3& p, double x, double y, double z, double tol = 1e-6) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

void ExpectPoint(const XPoint2& p, double x, double y, double tol = 1e-6) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// The anomalies recorded since the last Init, by reference and class.
bool Signale(int32_t reference, const char* classe) {
    for (int32_t i = 0; i < gBilanPers.GetNbEntree(); ++i) {
        const BilanPers::Entree* e = gBilanPers.GetEntree(i);
        if (e->reference == reference && std::strncmp(e->classe, classe, BilanPers::kTailleTexte) == 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Parallel family

TEST(ProjectionAxo, AimedFromAnObserverAtATarget) {
    ProjectionAxo p;
    EXPECT_EQ(p.GetType(), Projection::kProjectionAxo);
    p.Init(XPoint3(1000000, -1000000, 1100000), XPoint3(0, 0, 100000));
    EXPECT_EQ(p.GetType(), 6);
    EXPECT_TRUE(p.EstDeTypeAxo());
    EXPECT_FALSE(p.EstDeTypeConique());
    EXPECT_EQ(p.GetDir(), XVecteur3(1000000, -1000000, 1000000));
    EXPECT_EQ(p.GetCible(), XPoint3(0, 0, 100000));
    ExpectPoint(p.GetObsClic(), 1000000, -1000000, 1100000);
    EXPECT_TRUE(p.GetObs().IsVecteur());
    EXPECT_FALSE(p.IsVerticale());

    // Everything on the sight line through the target shows at the centre;
    // the picture's horizontal axis is horizontal in the world.
    ExpectPoint(p.Projette(XPoint3(3000000, -3000000, 3100000)), 0, 0);
    const XPoint2 h = p.Projette(XPoint3(1000, 1000, 100000));
    EXPECT_NEAR(h.x, std::sqrt(2.0) * 1000, 1e-6);
    EXPECT_NEAR(h.y, 0, 1e-6);
    EXPECT_GT(p.Projette(XPoint3(0, 0, 200000)).y, 0);  // up is up

    // A click comes back onto the work plane (z = 0) on the sight line of
    // the point it shows.
    const XPoint3 P(1234, -567, 0);
    ExpectPoint(p.Saisie(p.Projette(P)), 1234, -567, 0);
    ExpectPoint(p.DeplaceTravail(XPoint3(1000, -1000, 1000)), 0, 0, 0);

    // A new target keeps the observer; NProj keeps type and work plane.
    p.InitTravail(XPoint3(0, 0, 7), XVecteur3(0, 0, 1));
    p.NProj(XPoint3(0, 0, 500), XPoint3(0, 0, 0));
    EXPECT_TRUE(p.IsVerticale());
    EXPECT_EQ(p.GetPlanTravail().GetOrigine(), XPoint3(0, 0, 7));
    p.Init(XPoint3(0, 0, 100));
    ExpectPoint(p.GetObsClic(), 0, 0, 500);
}

TEST(ProjectionAxo, SightLinesAndMatrix) {
    ProjectionAxo p;
    p.Init(XPoint3(10, -10, 10), XPoint3(5, 5, 5));
    const XDroite d = p.GetAxeVisee(XPoint3(1, 2, 3));
    EXPECT_TRUE(d.IsInfini());
    EXPECT_NEAR(d.Distance(XPoint3(1, 2, 3) + XVecteur3(5, -15, 5) * 3.0), 0, 1e-9);
    EXPECT_NEAR(d.Distance(XPoint3(1, 2, 3) - XVecteur3(5, -15, 5) * 3.0), 0, 1e-9);

    // The matrix carries the world into the picture's frame: the target to
    // zero, the picture's axes onto x and y, the sight onto z.
    const TMatrice4 m = p.GetMatrice();
    auto applique = [&](const XPoint3& q) {
        return XPoint3(m.m[0][0] * q.x + m.m[0][1] * q.y + m.m[0][2] * q.z + m.m[0][3],
                       m.m[1][0] * q.x + m.m[1][1] * q.y + m.m[1][2] * q.z + m.m[1][3],
                       m.m[2][0] * q.x + m.m[2][1] * q.y + m.m[2][2] * q.z + m.m[2][3]);
    };
    ExpectPoint(applique(XPoint3(5, 5, 5)), 0, 0, 0, 1e-9);
    const XPoint3 Q(40, -7, 12);
    const XPoint3 r = applique(Q);
    const XPoint2 q = p.Projette(Q);
    EXPECT_NEAR(r.x, q.x, 1e-9);
    EXPECT_NEAR(r.y, q.y, 1e-9);
    XVecteur3 s(5, -15, 5);
    s.Normer(1.0);
    EXPECT_NEAR(r.z, (Q - XPoint3(5, 5, 5)) * s, 1e-9);
}

TEST(ProjAxoFamily, TypesDirectionsAndVerticality) {
    ProjectionAxo bas, haut;
    bas.Init(XPoint3(0, 0, 1000), XPoint3(0, 0, 0));
    haut.Init(XPoint3(0, 0, -1000), XPoint3(0, 0, 0));
    ProjX px;
    ProjY py;
    ProjZ pz;
    ProjXY pxy;
    pxy.Init(XVecteur3(3, 4, 5), XPoint3(0, 0, 0));
    ProjRien rien;
    struct Cas {
        Projection* p;
        int32_t type;
        bool axo, verticale;
    };
    const Cas cas[] = {
        {&bas, 6, true, true},  {&haut, 6, true, true}, {&px, 8, true, false}, {&py, 9, true, false},
        {&pz, 10, true, true},  {&pxy, 11, true, false}, {&rien, 0, false, false},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(c.p->GetType(), c.type);
        EXPECT_EQ(c.p->EstDeTypeAxo(), c.axo) << c.type;
        EXPECT_EQ(c.p->IsVerticale(), c.verticale) << c.type;
        EXPECT_FALSE(c.p->EstDeTypeConique()) << c.type;
    }
    EXPECT_EQ(px.GetDir(), XVecteur3(-1, 0, 0));
    EXPECT_EQ(py.GetDir(), XVecteur3(0, 1, 0));
    EXPECT_EQ(pz.GetDir(), XVecteur3(0, 0, 1));
    EXPECT_EQ(pxy.GetDir(), XVecteur3(3, 4, 0));
}

TEST(ProjAxoFamily, ElevationsAndPlanUseTheWorldAxes) {
    const XPoint3 P(10, 20, 30);
    ProjX px;
    ProjY py;
    ProjZ pz;
    // Wherever their picture lies.
    px.Init(XPoint3(7, 7, 7));
    py.Init(XPoint3(7, 7, 7));
    pz.Init(XPoint3(7, 7, 7));
    ExpectPoint(px.DeplaceProj(P), 0, 20, 30);
    ExpectPoint(px.Projette(P), 20, 30);
    ExpectPoint(px.DeProjette(XPoint2(1, 2)), 0, 1, 2);
    ExpectPoint(py.DeplaceProj(P), 10, 0, 30);
    ExpectPoint(py.Projette(P), 10, 30);
    ExpectPoint(py.DeProjette(XPoint2(1, 2)), 1, 0, 2);
    ExpectPoint(pz.DeplaceProj(P), 10, 20, 0);
    ExpectPoint(pz.Projette(P), 10, 20);
    ExpectPoint(pz.DeProjette(XPoint2(1, 2)), 1, 2, 0);

    // A plan view moved to another target still places a click under the
    // point it shows, on the work plane.
    pz.NProj(XPoint3(0, 0, 0), XPoint3(500, -300, 40));
    ExpectPoint(pz.GetCible(), 500, -300, 40);
    pz.InitTravail(XPoint3(0, 0, 12), XVecteur3(0, 0, 1));
    ExpectPoint(pz.Saisie(pz.Projette(P)), 10, 20, 12);
    // Its image turns and shifts like the base's.
    pz.SetDepRot(XVecteur2(10, 0), M_PI / 2);
    ExpectPoint(pz.Projette(XPoint3(1, 0, 9)), 10, 1, 1e-12);
}

TEST(ProjAxoFamily, HorizontalViewDropsTheHeight) {
    ProjXY p;
    p.NProj(XPoint3(10, 20, 99), XPoint3(0, 0, 0));
    EXPECT_EQ(p.GetDir(), XVecteur3(10, 20, 0));
    // Straight above the target the sight has no horizontal part.
    p.NProj(XPoint3(0, 0, 500), XPoint3(0, 0, 0));
    EXPECT_TRUE(p.GetDir().EstVide());
    EXPECT_FALSE(p.IsVerticale());
}

TEST(ProjAxoFamily, AskingAParallelViewToCutRecordsAnAnomaly) {
    gBilanPers.Init();
    ProjectionAxo p;
    const XPoint3 quad[4] = {{0, 0, 0}, {1e6, 0, 0}, {1e6, 1e6, 0}, {0, 1e6, 0}};
    EXPECT_FALSE(p.EstACouper(quad));
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);
    EXPECT_TRUE(Signale(445, "ProjAxo"));
    EXPECT_EQ(p.GetNbPoint(quad[0], quad[2], 50), 2);
    XPoint2 out[4];
    EXPECT_EQ(p.Projetter(quad[0], quad[2], out, 4), 2);
}

TEST(ProjRien, EveryPointIsItsOwnImage) {
    ProjRien p;
    const XPoint3 P(3, -4, 5);
    EXPECT_EQ(p.DeplaceProj(P), P);
    EXPECT_EQ(p.DeplaceTravail(P), P);
    EXPECT_EQ(p.BDDToProj2Z0(P), P);
    ExpectPoint(p.Projette(P), 3, -4);
    EXPECT_TRUE(p.GetObs().IsNul());
    EXPECT_TRUE(p.GetAxeVisee(P).GetDir().EstVide());
    EXPECT_FALSE(p.EstACouper(nullptr));
}

TEST(ProjPara, DefaultParametersAndTheirPlane) {
    PrmParal prm;
    const XVecteur3 X = prm.GetX(), Y = prm.GetY();
    EXPECT_NEAR(X.x, -86.60254, 1e-5);
    EXPECT_NEAR(X.y, 86.60254, 1e-5);
    EXPECT_NEAR(X.z, 86.60254, 1e-5);
    EXPECT_NEAR(Y.x, 50, 1e-9);
    EXPECT_NEAR(Y.y, 50, 1e-9);
    EXPECT_NEAR(Y.z, 50, 1e-9);
    EXPECT_EQ(prm.GetAngle(0), 120 * 0.017453292519888888);
    EXPECT_EQ(prm.GetDegre(1), 120);
    EXPECT_EQ(prm.GetCoeff(2), 100);

    const int16_t angles[3] = {90, 180, 45}, coeffs[3] = {50, 100, 10};
    prm.Init(angles, coeffs);
    PrmParal copie(prm);
    EXPECT_EQ(copie.GetDegre(2), 45);
    EXPECT_EQ(copie.GetCoeff(0), 50);

    // ProjPara and ProjectionAxo::InitPara build the same picture.
    Triedre repere;
    repere.Init(XVecteur3(0, 0, 1), XVecteur3(1, 0, 0), XVecteur3(0, 1, 0));
    ProjPara para;
    EXPECT_EQ(para.GetType(), 7);
    para.InitPara(repere, XPoint3(1, 2, 3), prm);
    ProjectionAxo axo;
    axo.InitPara(repere, XPoint3(1, 2, 3), prm);
    EXPECT_EQ(para.GetType(), 7);
    EXPECT_EQ(axo.GetType(), 6);
    EXPECT_EQ(para.GetDir(), axo.GetDir());
    EXPECT_EQ(para.GetDir(), repere.Extrait(prm.GetN()));
    const XPoint3 Q(17, -3, 40);
    ExpectPoint(para.Projette(Q), axo.Projette(Q).x, axo.Projette(Q).y, 1e-9);
    // Setting parameters alone moves nothing.
    para.SetPrm();
    EXPECT_EQ(para.GetDir(), axo.GetDir());
}

// ---------------------------------------------------------------------------
// Conic family

TEST(ProjectionConique, CentralProjectionAndItsAnomalies) {
    gBilanPers.Init();
    ProjectionConique p;
    EXPECT_EQ(p.GetType(), 3);
    p.Init(XPoint3(0, -1000, 0), XPoint3(0, 0, 0));
    EXPECT_TRUE(p.EstDeTypeConique());
    EXPECT_FALSE(p.EstCurviligne());
    EXPECT_GT(p.GetValeurOeil(), 0);
    EXPECT_EQ(p.GetCible(), XPoint3(0, 0, 0));
    EXPECT_EQ(p.GetObsClic(), XPoint3(0, -1000, 0));
    EXPECT_TRUE(p.GetObs().IsPoint());

    // k = 1/2.
    ExpectPoint(p.DeplaceProj(XPoint3(0, 1000, 0)), 0, 0, 0);
    ExpectPoint(p.DeplaceProj(XPoint3(200, 1000, 400)), 100, 0, 200);
    // On the picture: unchanged.
    EXPECT_EQ(p.DeplaceProj(XPoint3(12, 0, -7)), XPoint3(12, 0, -7));
    // Behind the eye: beyond the target, mirrored.
    ExpectPoint(p.DeplaceProj(XPoint3(100, -3000, 0)), -50, 0, 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // In the eye's plane: the target, anomaly 443.
    EXPECT_EQ(p.DeplaceProj(XPoint3(500, -1000, 20)), XPoint3(0, 0, 0));
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);
    EXPECT_TRUE(Signale(443, "ProjectionConique"));

    // Just off it: the ratio is held to 1000, one anomaly 930 per call.
    gBilanPers.Init();
    const XPoint3 pres(1, -999.9, 0);
    ExpectPoint(p.DeplaceProj(pres), 1000, -900, 0, 1e-6);
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);
    EXPECT_TRUE(Signale(930, "ProjectionConique"));
    ExpectPoint(p.DeplaceProj(XPoint3(1, -1000.1, 0)), -1000, -900, 0, 1e-6);
    EXPECT_EQ(gBilanPers.GetNbBug(), 2);

    // Never curved.
    gBilanPers.Init();
    const XPoint3 quad[4] = {{-1e6, 1e6, -1e6}, {1e6, 1e6, -1e6}, {1e6, 1e6, 1e6}, {-1e6, 1e6, 1e6}};
    EXPECT_FALSE(p.EstACouper(quad));
    EXPECT_EQ(p.GetNbPoint(quad[0], quad[2], 50), 2);
    EXPECT_EQ(p.GetNombrePoint(quad, 50), 2);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST(ProjectionConique, ClicksComeBackAlongTheRayFromTheEye) {
    ProjectionConique p;
    p.Init(XPoint3(300, -4000, 1600), XPoint3(0, 0, 100));
    // Work plane: the floor.
    for (const XPoint3& P : {XPoint3(0, 0, 0), XPoint3(250, 900, 0), XPoint3(-1200, 3000, 0)}) {
        const XPoint3 s = p.Saisie(p.Projette(P));
        ExpectPoint(s, P.x, P.y, P.z, 1e-6);
    }
    // The sight line is a half-line from the eye.
    const XDroite d = p.GetAxeVisee(XPoint3(0, 0, 0));
    EXPECT_FALSE(d.IsInfiniG());
    EXPECT_TRUE(d.IsInfiniD());
    EXPECT_EQ(d.GetExtremG(), XPoint3(300, -4000, 1600));

    // NProj aims anew, keeping type and work plane.
    p.InitTravail(XPoint3(0, 0, 9), XVecteur3(0, 0, 1));
    p.NProj(XPoint3(0, -1000, 0), XPoint3(0, 0, 0));
    EXPECT_EQ(p.GetType(), 3);
    EXPECT_EQ(p.GetPlanTravail().GetOrigine(), XPoint3(0, 0, 9));
    ExpectPoint(p.DeplaceProj(XPoint3(0, 1000, 0)), 0, 0, 0);
}

TEST(ProjPhoto, TheEyeMovesBackAlongTheSight) {
    ProjPhoto p;
    EXPECT_EQ(p.GetType(), 4);
    p.Init(XPoint3(0, -1000, 0), XPoint3(0, 0, 0), 500);
    EXPECT_EQ(p.GetPas(), 500);
    ExpectPoint(XPoint3(0, 0, 0) + p.GetDecalage(), 0, -500, 0);
    ExpectPoint(p.GetOeilRecule(), 0, -500, 0);
    // P + shift seen from the eye.
    ExpectPoint(p.DeplaceProj(XPoint3(200, 1500, 0)), 100, 0, 0);
    // Clicks come back onto the work plane, under what they show.
    p.InitTravail(XPoint3(0, 0, -100), XVecteur3(0, 0, 1));
    for (const XPoint3& P : {XPoint3(200, 1500, -100), XPoint3(-70, 30, -100)})
        ExpectPoint(p.Saisie(p.Projette(P)), P.x, P.y, P.z, 1e-6);
    // The two-point forms keep the step.
    p.Init(XPoint3(0, -2000, 0), XPoint3(0, 0, 0));
    EXPECT_EQ(p.GetPas(), 500);
    p.NProj(XPoint3(0, 0, 3000), XPoint3(0, 0, 0));
    ExpectPoint(p.GetOeilRecule(), 0, 0, 2500);
    // Without a step it is the conic perspective.
    ProjPhoto sans;
    sans.Init(XPoint3(0, -1000, 0), XPoint3(0, 0, 0), 0);
    ProjectionConique c;
    c.Init(XPoint3(0, -1000, 0), XPoint3(0, 0, 0));
    const XPoint3 Q(40, 900, -30);
    ExpectPoint(sans.DeplaceProj(Q), c.DeplaceProj(Q).x, c.DeplaceProj(Q).y, c.DeplaceProj(Q).z, 1e-9);
}

TEST(PCurviligne, PrecisionLimitsAndCutCounts) {
    PreciCurv prec;
    EXPECT_EQ(prec.GetLimAngle(), 3);
    EXPECT_EQ(prec.GetLimTaille(), 1000);
    prec.Init(0, 0);
    EXPECT_EQ(prec.GetLimAngle(), 0.02);
    EXPECT_EQ(prec.GetLimTaille(), 1);
    prec.SetLimAngle(-5);
    prec.SetLimTaille(0.5);
    EXPECT_EQ(prec.GetLimAngle(), 0.02);
    EXPECT_EQ(prec.GetLimTaille(), 1);

    const XPoint3 oeil(0, 0, 0);
    struct Cas {
        double angle, taille;
        XPoint3 a, b;
        int32_t attendu;
    };
    const Cas cas[] = {
        // Defaults: a quarter turn is seen under 1.57 rad: 2 by the angle.
        {3, 1000, {1000, 0, 0}, {0, 1000, 0}, 2},
        // Finer angle: trunc((pi/2 - 0.02) / 0.1) + 2 = 17, by size 3.
        {0.1, 1000, {1000, 0, 0}, {0, 1000, 0}, 3},
        {0.1, 10, {1000, 0, 0}, {0, 1000, 0}, 17},
        // Shorter than 1, or seen under less than 0.02: 2.
        {0.02, 1, {1000, 0, 0}, {1000, 0.5, 0}, 2},
        {0.02, 1, {1e6, 0, 0}, {1e6, 100, 0}, 2},
        // An endpoint on the eye has no angle.
        {0.02, 1, {0, 0, 0}, {1000, 0, 0}, 2},
        // Very long: the angle term decides.
        {0.1, 1, {-1e12, 1, 0}, {1e12, 1, 0}, 33},
        // Not a number: nothing to cut.
        {0.1, 1, {NAN, 0, 0}, {1000, 0, 0}, 2},
    };
    for (const Cas& c : cas) {
        prec.Init(c.angle, c.taille);
        EXPECT_EQ(prec.GetNbCoupe(c.a, c.b, oeil), c.attendu) << c.angle << " " << c.taille;
    }
    // Beyond every range the count stays a count.
    EXPECT_GE(prec.GetNbCoupe(XPoint3(-1e300, 1, 0), XPoint3(1e300, 1, 0), oeil), 2);
}

TEST(PCurviligne, CurvedImagesAreCutWithinTheCallersRoom) {
    PCurviligne p;
    EXPECT_EQ(p.GetType(), 5);
    EXPECT_TRUE(p.EstCurviligne());
    EXPECT_TRUE(p.EstDeTypeConique());
    PreciCurv prec;
    prec.Init(0.1, 10);
    p.Init(XPoint3(0, -1000, 0), XPoint3(0, 0, 0), prec);
    EXPECT_EQ(p.GetRayon(), 1000);
    EXPECT_EQ(p.GetVisee(), XVecteur3(0, -1000, 0));
    EXPECT_EQ(p.GetPrec().GetLimAngle(), 0.1);

    const XPoint3 a(-5000, 1000, 0), b(5000, 1000, 0);
    for (int32_t max : {-3, 0, 1, 2, 3, 7, 100}) {
        const int32_t n = p.GetNbPoint(a, b, max);
        EXPECT_GE(n, 2) << max;
        if (max >= 2) {
            EXPECT_LE(n, max) << max;
        }
    }
    const XPoint3 ab[2] = {a, b};
    EXPECT_EQ(p.GetNombrePoint(ab, 7), 7);
    XPoint2 out[16];
    ASSERT_EQ(p.Projetter(a, b, out, 16), 16);
    // A straight horizontal line images as a curve through the centre line.
    EXPECT_NEAR(out[0].y, 0, 1e-9);
    EXPECT_LT(std::fabs(out[0].x), 5000.0 * 1000 / 2000);

    const XPoint3 grand[4] = {{-5000, 1000, -5000}, {5000, 1000, -5000}, {5000, 1000, 5000}, {-5000, 1000, 5000}};
    const XPoint3 petit[4] = {{0, 1000, 0}, {0.5, 1000, 0}, {0.5, 1000, 0.5}, {0, 1000, 0.5}};
    EXPECT_TRUE(p.EstACouper(grand));
    EXPECT_FALSE(p.EstACouper(petit));
}

TEST(PCurviligne, PointsGoThroughTheViewSphereAndBack) {
    gBilanPers.Init();
    PCurviligne p;
    p.Init(XPoint3(0, -1000, 0), XPoint3(0, 0, 0));
    // On the sight: the target.
    ExpectPoint(p.DeplaceProj(XPoint3(0, 1000, 0)), 0, 0, 0);
    // 45 degrees off: the sphere at (707.1, -292.9, 0), then onto the picture.
    ExpectPoint(p.DeplaceProj(XPoint3(1000, 0, 0)), 1000 / std::sqrt(2.0), 0, 0);
    // Back onto a work plane across the sight, along the same ray.
    p.InitTravail(XPoint3(0, 1000, 0), XVecteur3(0, 1, 0));
    for (const XPoint3& P : {XPoint3(2000, 1000, 0), XPoint3(-300, 1000, 450), XPoint3(0, 1000, 0)})
        ExpectPoint(p.Saisie(p.Projette(P)), P.x, P.y, P.z, 1e-6);
    // A picture point outside the sphere's disc takes the sphere's nearest
    // point to the eye on its sight line.
    const XPoint3 loin = p.DeplaceTravail(XPoint3(3000, 0, 0));
    EXPECT_NEAR(loin.y, 1000, 1e-9);
    EXPECT_NEAR(loin.z, 0, 1e-9);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// ---------------------------------------------------------------------------
// Viewpoints build their projection

TEST(PhotoProjection, EachSlotBuildsItsKind) {
    Photo photo(XPoint3(0, 0, 100000), XPoint3(1000000, -1000000, 1100000), 1, 100, XPoint2(0, 0));
    XPlan travail;
    travail.Init(XPoint3(5, 6, 7), XVecteur3(0, 1, 1));
    struct Cas {
        uint32_t kind;
        int32_t type;
    };
    const Cas cas[] = {{0, 10}, {1, 6}, {2, 3}, {3, 6}, {4, 6}, {5, 6}, {6, 6}};
    for (const Cas& c : cas) {
        std::unique_ptr<Projection> p = photo.InitProjection(c.kind, travail);
        ASSERT_NE(p, nullptr) << c.kind;
        EXPECT_EQ(p->GetType(), c.type) << c.kind;
        EXPECT_EQ(p->IsVerticale(), c.kind == 0) << c.kind;
        XPoint3 o;
        XVecteur3 n;
        p->GetPlanTravail(o, n);
        EXPECT_EQ(o, XPoint3(5, 6, 7)) << c.kind;
        EXPECT_TRUE(n.EstParallele(XVecteur3(0, 1, 1))) << c.kind;
        if (c.kind != 0) {
            EXPECT_EQ(p->GetCible(), XPoint3(0, 0, 100000)) << c.kind;
            ExpectPoint(p->GetObsClic(), 1000000, -1000000, 1100000);
        } else {
            EXPECT_EQ(p->GetCible(), XPoint3(0, 0, 0));
        }
    }
    EXPECT_EQ(photo.InitProjection(7, travail), nullptr);
    EXPECT_EQ(photo.InitProjection(0xFFFFFFFF, travail), nullptr);

    // An observer on its target is not refused.
    Photo nul;
    EXPECT_NE(nul.InitProjection(2, travail), nullptr);
    EXPECT_NE(nul.InitProjection(1, travail), nullptr);
}

// ---------------------------------------------------------------------------
// The kernel's parallel projection service

TEST(ServiceProjectionAxo, ProjectsAsProjectionAxoAndComesBack) {
    ServiceProjection& service = kiv::views::ServiceProjectionAxo();
    const XPoint3 pts[3] = {{100, 200, 300}, {-50, 0, 12}, {7, 7, 7}};
    for (const XVecteur3& dir : {XVecteur3(1, 2, 3), XVecteur3(0, 0, 5), XVecteur3(0, 0, -5), XVecteur3(-1, 0, 0)}) {
        const XPoint3 cible(10, 20, 30);
        XPoint2 out[3];
        service.ProjetteAxo(dir, cible, pts, out, 3);
        ProjectionAxo p;
        p.Init(dir, cible);
        p.InitTravail(cible, dir);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(out[i].x, p.Projette(pts[i]).x);
            EXPECT_EQ(out[i].y, p.Projette(pts[i]).y);
        }
        // Back onto the plane through the target, normal dir: each point's
        // foot along dir.
        XPoint3 retour[3];
        service.SaisieAxo(dir, cible, out, retour, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR((retour[i] - cible) * dir, 0, 1e-9);
            EXPECT_NEAR(((pts[i] - retour[i]) ^ dir).Norme(), 0, 1e-9);
        }
    }
    // Seen from below (the observer under the target), the picture is the
    // plan mirrored: x reversed.
    XPoint2 q;
    service.ProjetteAxo(XVecteur3(0, 0, -1), XPoint3(0, 0, 0), &pts[0], &q, 1);
    ExpectPoint(q, -100, 200);
    // A null direction is not refused: every point shows at the target.
    gBilanPers.Init();
    service.ProjetteAxo(XVecteur3(0, 0, 0), XPoint3(0, 0, 0), &pts[0], &q, 1);
    ExpectPoint(q, 0, 0);
    // Nothing asked, nothing written.
    service.ProjetteAxo(XVecteur3(1, 0, 0), XPoint3(0, 0, 0), pts, nullptr, 3);
    service.SaisieAxo(XVecteur3(1, 0, 0), XPoint3(0, 0, 0), nullptr, nullptr, -1);
}

}  // namespace
