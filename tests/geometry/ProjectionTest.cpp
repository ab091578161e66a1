#include "geometry/Projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ExpectPoint.h"
#include "fakes/ProjectionFake.h"

namespace {

// Projects along z onto the projection plane (a plan view of the plane's
// own frame), and answers a chosen count of points for every segment.
class ProjectionComptee final : public ProjectionFake {
public:
    XPoint3 DeplaceProj(const XPoint3& P) override { return fProj.Projette(P, XVecteur3(0, 0, 1)); }
    XPoint3 DeplaceTravail(const XPoint3& P) override { return fTravail.Projette(P, XVecteur3(0, 0, 1)); }
    int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t) override { return nombre; }
    void SetType(int32_t t) { fType = t; }
    int32_t nombre = 2;
};

TEST(ProjectionBase, NewProjectionHasBothPlanesHorizontalThroughTheOrigin)
{
    ProjectionComptee p;
    EXPECT_EQ(p.GetType(), Projection::kRien);
    EXPECT_FALSE(p.EstDeTypeAxo());
    EXPECT_FALSE(p.EstDeTypeConique());
    EXPECT_FALSE(p.EstCurviligne());
    EXPECT_FALSE(p.IsDepRot());
    EXPECT_TRUE(p.TravProjParallele());
    EXPECT_TRUE(p.TravProjEgal());
    EXPECT_FALSE(p.TravProjOrtho());
    EXPECT_TRUE(p.GetObs().IsNul());
    XPoint3 o;
    XVecteur3 n;
    p.GetPlanTravail(o, n);
    ExpectPoint(o, 0, 0, 0);
    EXPECT_TRUE(n.EstParallele(XVecteur3(0, 0, 1)));
    EXPECT_TRUE(p.GetMatrice().IsIdentite());

    // A work plane standing up is orthogonal to the picture; a raised
    // horizontal one is parallel but not the same plane.
    p.InitTravail(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
    EXPECT_TRUE(p.TravProjOrtho());
    EXPECT_FALSE(p.TravProjParallele());
    p.InitTravail(XPoint3(0, 0, 5), XVecteur3(0, 0, 1));
    EXPECT_TRUE(p.TravProjParallele());
    EXPECT_FALSE(p.TravProjEgal());
}

TEST(ProjectionBase, IsVerticaleOnlyForThePlanViewCode)
{
    ProjectionComptee p;
    for (int32_t t = 0; t <= 11; ++t) {
        p.SetType(t);
        EXPECT_EQ(p.IsVerticale(), t == Projection::kProjZ) << t;
    }
}

TEST(ProjectionBase, DisplacementAndRotationApplyOnlyInProjette)
{
    ProjectionComptee p;
    const XPoint3 P(1, 0, 7);
    EXPECT_EQ(p.Projette(P).x, p.BDDToProj2(P).x);
    EXPECT_EQ(p.Projette(P).y, p.BDDToProj2(P).y);

    p.SetDepRot(XVecteur2(10, 0), M_PI / 2);
    const XPoint2 q = p.Projette(P);
    EXPECT_NEAR(q.x, 10, 1e-12);
    EXPECT_NEAR(q.y, 1, 1e-12);
    // The conversions ignore it.
    EXPECT_EQ(p.BDDToProj2(P).x, 1);
    ExpectPoint(p.BDDToProj2Z0(P), 1, 0, 0);
    p.SetNoDepRot();
    EXPECT_EQ(p.Projette(P).x, 1);
}

TEST(ProjectionBase, ConversionsGoThroughThePlanesFrames)
{
    ProjectionComptee p;
    // Picture through (100, 0, 0) facing up; work plane a slope through
    // (0, 0, 50).
    p.InitProj(XPoint3(100, 0, 0), XVecteur3(0, 0, 1));
    p.InitTravail(XPoint3(0, 0, 50), XVecteur3(0, -1, 1));
    const XPoint3 P(130, 20, 999);
    EXPECT_EQ(p.BDDToProj2(P).x, 30);
    EXPECT_EQ(p.BDDToProj2(P).y, 20);
    ExpectPoint(p.BDDToProj3(P), 130, 20, 0);
    // On the work plane along the sight (z): z - 50 = y there.
    ExpectPoint(p.BDDToTrav3(P), 130, 20, 70);
    // A clicked view point lands on the work plane, under the point it shows.
    ExpectPoint(p.Saisie(XPoint2(30, 20)), 130, 20, 70);
    ExpectPoint(p.Proj2ToTrav3(XPoint2(30, 20)), 130, 20, 70);
    // Work-plane round trip.
    const XPoint2 w = p.BDDToTrav2(P);
    ExpectPoint(p.Trav2ToTrav3(w), 130, 20, 70);
    const XPoint2 back = p.Trav2ToProj2(w);
    EXPECT_NEAR(back.x, 30, 1e-9);
    EXPECT_NEAR(back.y, 20, 1e-9);
    const XPoint2 w2 = p.Proj2ToTrav2(XPoint2(30, 20));
    EXPECT_NEAR(w2.x, w.x, 1e-9);
    EXPECT_NEAR(w2.y, w.y, 1e-9);
}

TEST(ProjectionBase, ProjetterCutsAtEqualStepsWithinTheCallersRoom)
{
    ProjectionComptee p;
    const XPoint3 a(0, 0, 0), b(30, 60, 9);
    struct Cas {
        int32_t nombre, max, attendu;
    };
    // The kind's count, the room, the count written.
    const Cas cas[] = {{2, 8, 2}, {4, 8, 4}, {12, 8, 8}, {1, 8, 2}, {2, 1, 0}, {5, 0, 0}};
    for (const Cas& c : cas) {
        p.nombre = c.nombre;
        std::vector<XPoint2> out(9, XPoint2(-1, -1));
        EXPECT_EQ(p.Projetter(a, b, out.data(), c.max), c.attendu) << c.nombre << " " << c.max;
        for (int32_t k = 0; k < c.attendu; ++k) {
            const double t = static_cast<double>(k) / (c.attendu - 1);
            EXPECT_NEAR(out[k].x, 30 * t, 1e-9);
            EXPECT_NEAR(out[k].y, 60 * t, 1e-9);
        }
        // Nothing beyond what it answered.
        for (size_t k = static_cast<size_t>(c.attendu); k < out.size(); ++k) EXPECT_EQ(out[k].x, -1) << k;
    }
}

}  // namespace
