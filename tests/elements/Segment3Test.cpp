#include <gtest/gtest.h>

#include <cstring>

#include "BaseElements.h"
#include "database/DessinEnregistreur.h"
#include "database/ProcEnregistreur.h"
#include "geometry/TMatrice4.h"
#include "values/ElemParam.h"

using namespace elemtest;
using kiv::database::test::ConvertisseurInstalle;
using kiv::database::test::DessinEnregistreur;
using kiv::database::test::ProcEnregistreur;

namespace {

class Segment3Test : public BaseElements {};

struct CasDeuxPoints {
    uint32_t fonction;
    XPoint3 a, b;
    std::vector<double> params;
    XPoint3 attendu1, attendu2;
};

TEST_F(Segment3Test, TwoPointHistoriesAndLengthsRebuildTheEnds) {
    const CasDeuxPoints cas[] = {
        {1200, {0, 0, 0}, {100, 0, 0}, {}, {0, 0, 0}, {100, 0, 0}},
        {1201, {1, 2, 3}, {4, 5, 6}, {}, {1, 2, 3}, {4, 5, 6}},
        {1207, {1, 2, 3}, {4, 5, 6}, {}, {1, 2, 3}, {4, 5, 6}},
        {1208, {1, 2, 3}, {4, 5, 6}, {}, {1, 2, 3}, {4, 5, 6}},
        // From the first point towards the second, at the given length.
        {1205, {0, 0, 0}, {10, 0, 0}, {250}, {0, 0, 0}, {250, 0, 0}},
        // Centred on the midpoint.
        {1206, {0, 0, 0}, {100, 0, 0}, {40}, {30, 0, 0}, {70, 0, 0}},
        // A negative length puts the first end on the B side of the middle.
        {1206, {0, 0, 0}, {100, 0, 0}, {-40}, {70, 0, 0}, {30, 0, 0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fonction);
        int16_t code = 99;
        uint32_t id = Histo<Segment3>(c.fonction, {Pnt::Libre(c.a), Pnt::Libre(c.b)}, c.params, &code);
        EXPECT_EQ(code, 0);
        Segment3* s = Seg(id);
        ExpectPoint(s->GetPt1(), c.attendu1.x, c.attendu1.y, c.attendu1.z);
        ExpectPoint(s->GetPt2(), c.attendu2.x, c.attendu2.y, c.attendu2.z);
        EXPECT_TRUE(s->HasHistorique());
        base->Unlock();
    }
}

TEST_F(Segment3Test, ZeroLengthIsStoredAndLeftToTheCleanUp) {
    int16_t code = 99;
    uint32_t id = Histo<Segment3>(1205, {Pnt::Libre({0, 0, 0}), Pnt::Libre({10, 0, 0})}, {0}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(Seg(id)->IsCoherent());
    EXPECT_FALSE(kiv::elements::GetVerificationsCleanUpKiv().SegmentCoherent(Seg(id)));
    base->Unlock();
}

TEST_F(Segment3Test, FailuresAnswerMinusOne) {
    int16_t code = 0;
    // Equal points: nothing stored.
    uint32_t id = Histo<Segment3>(1200, {Pnt::Libre({5, 5, 5}), Pnt::Libre({5, 5, 5})}, {}, &code);
    EXPECT_EQ(code, -1);
    ExpectPoint(Seg(id)->GetPt1Stocke(), 0, 0, 0);
    base->Unlock();
    // Function numbers outside the table.
    for (uint32_t f : {1199u, 1209u, 1300u}) {
        Histo<Segment3>(f, {Pnt::Libre({0, 0, 0}), Pnt::Libre({1, 0, 0})}, {}, &code);
        EXPECT_EQ(code, -1) << f;
    }
    // A missing length parameter joins the code.
    Histo<Segment3>(1205, {Pnt::Libre({0, 0, 0}), Pnt::Libre({10, 0, 0})}, {}, &code);
    EXPECT_EQ(code, -1);
    // A missing second point.
    Histo<Segment3>(1200, {Pnt::Libre({1, 0, 0})}, {}, &code);
    EXPECT_NE(code, 0);
}

TEST_F(Segment3Test, PerpendicularAndParallelToAReference) {
    uint32_t ref = Segment({0, 0, 0}, {100, 0, 0});
    int16_t code = 99;
    // Perpendicular from P to the point of the plane through P nearest Q.
    uint32_t perp = Histo<Segment3>(1202, {Pnt::Sur(ref, {50, 0, 0}), Pnt::Libre({20, 10, 0}), Pnt::Libre({70, 80, 5})},
                                    {}, &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(Seg(perp)->GetPt1(), 20, 10, 0);
    ExpectPoint(Seg(perp)->GetPt2(), 20, 80, 5);
    // Parallel from P up to the plane through Q perpendicular to the reference.
    uint32_t par = Histo<Segment3>(1203, {Pnt::Sur(ref, {50, 0, 0}), Pnt::Libre({20, 10, 0}), Pnt::Libre({70, 80, 5})},
                                   {}, &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(Seg(par)->GetPt2(), 70, 10, 0);
    base->Unlock();
    // The start point already on the plane: equal ends.
    Histo<Segment3>(1203, {Pnt::Sur(ref, {50, 0, 0}), Pnt::Libre({70, 10, 0}), Pnt::Libre({70, 80, 5})}, {}, &code);
    EXPECT_EQ(code, -1);
}

TEST_F(Segment3Test, ReferencesOfTheWrongKindOrMissingAreRefused) {
    uint32_t cercle = Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0}, true);
    uint32_t seg = Segment({0, 0, 0}, {100, 0, 0});
    int16_t code = 0;
    for (uint32_t f : {1202u, 1203u}) {
        Histo<Segment3>(f, {Pnt::Sur(cercle, {0, 0, 0}), Pnt::Libre({20, 10, 0}), Pnt::Libre({70, 80, 5})}, {}, &code);
        EXPECT_EQ(code, -1) << f;
        Histo<Segment3>(f, {Pnt::Sur(99, {0, 0, 0}), Pnt::Libre({20, 10, 0}), Pnt::Libre({70, 80, 5})}, {}, &code);
        EXPECT_EQ(code, -1) << f;
    }
    Histo<Segment3>(1204, {Pnt::Sur(seg, {0, 100, 0}), Pnt::Libre({300, 0, 0})}, {}, &code);
    EXPECT_EQ(code, -1);
}

TEST_F(Segment3Test, TangentFromAPointToACircle) {
    // Circle of radius 100 about the origin in the ground plane.
    uint32_t c = Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0}, true);
    int16_t code = 99;
    // From (200, 0, 0): touching points at 60 degrees either side; the
    // clicked point near the upper one picks it.
    const double h = 100.0 * std::sqrt(3.0) / 2.0;
    uint32_t t = Histo<Segment3>(1204, {Pnt::Sur(c, {40, 90, 0}), Pnt::Libre({200, 0, 0})}, {}, &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(Seg(t)->GetPt1(), 50, h, 0, 1e-9);
    ExpectPoint(Seg(t)->GetPt2(), 200, 0, 0);
    uint32_t b = Histo<Segment3>(1204, {Pnt::Sur(c, {40, -90, 0}), Pnt::Libre({200, 0, 0})}, {}, &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(Seg(b)->GetPt1(), 50, -h, 0, 1e-9);
    // Equally far from both: the second candidate, on the side of -w.
    uint32_t tie = Histo<Segment3>(1204, {Pnt::Sur(c, {0, 0, 0}), Pnt::Libre({200, 0, 0})}, {}, &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(Seg(tie)->GetPt1(), 50, -h, 0, 1e-9);
    base->Unlock();
    // From a point inside: no tangent, the resolved points stay stored.
    uint32_t in = Histo<Segment3>(1204, {Pnt::Sur(c, {1, 2, 3}), Pnt::Libre({10, 0, 0})}, {}, &code);
    EXPECT_EQ(code, -1);
    ExpectPoint(Seg(in)->GetPt1Stocke(), 1, 2, 3);
    ExpectPoint(Seg(in)->GetPt2Stocke(), 10, 0, 0);
    base->Unlock();
    // From a point on the circle: the point itself, equal ends.
    Histo<Segment3>(1204, {Pnt::Sur(c, {0, 0, 0}), Pnt::Libre({100, 0, 0})}, {}, &code);
    EXPECT_EQ(code, -1);
}

TEST(PointTangentCercle, CountsOfTouchingPoints) {
    const XVecteur3 N(0, 0, 1);
    XPoint3 out[2] = {{7, 7, 7}, {7, 7, 7}};
    EXPECT_EQ(PointTangentCercle({0, 0, 0}, 100, N, {10, 0, 0}, out), -1);
    ExpectPoint(out[0], 7, 7, 7);
    EXPECT_EQ(PointTangentCercle({0, 0, 0}, 0, N, {0, 0, 0}, out), 0);
    EXPECT_EQ(PointTangentCercle({0, 0, 0}, 0, N, {5, 0, 0}, out), 1);
    ExpectPoint(out[0], 0, 0, 0);
    EXPECT_EQ(PointTangentCercle({0, 0, 0}, 100, N, {0, 100, 0}, out), 1);
    ExpectPoint(out[0], 0, 100, 0);
    ASSERT_EQ(PointTangentCercle({0, 0, 0}, 100, N, {200, 0, 0}, out), 2);
    // out[0] on the side of N x (P - C) = +y.
    EXPECT_GT(out[0].y, 0);
    EXPECT_LT(out[1].y, 0);
}

TEST_F(Segment3Test, CharacteristicPointsAndPicking) {
    Segment3* s = Seg(Segment({0, 0, 0}, {100, 0, 0}));
    XPoint3 p(7, 7, 7);
    EXPECT_EQ(s->GetPt(&p, 2), 0);
    ExpectPoint(p, 50, 0, 0);
    EXPECT_EQ(s->GetPt(&p, 3), -1);
    ExpectPoint(p, 50, 0, 0);
    // Ties go to the first end, and to an end before the midpoint.
    XPoint3 q(50, 80, 0);
    EXPECT_EQ(s->CoinProche(&q), 2u);
    // So far off that the three distances round alike: the first end.
    q = XPoint3(50, 1e12, 0);
    EXPECT_EQ(s->CoinProche(&q), 0u);
    q = XPoint3(25, 0, 0);
    EXPECT_EQ(s->CoinProche(&q), 0u);
    q = XPoint3(75, 0, 0);
    EXPECT_EQ(s->CoinProche(&q), 1u);
    // Beyond the second end: the foot on the line, the distance to the end.
    q = XPoint3(130, 40, 0);
    EXPECT_DOUBLE_EQ(s->DistPtElem(&q), 50.0);
    s->PointProche(&q);
    ExpectPoint(q, 130, 0, 0);
    // The normal is the direction crossed with the given vector.
    const XVecteur3 n = s->VecteurNormal(XVecteur3(0, 0, 1), nullptr);
    EXPECT_EQ(n, XVecteur3(0, -100, 0));
    base->Unlock();
}

TEST_F(Segment3Test, AllongerMovesTheChosenEndToTheFoot) {
    Segment3* s = Seg(Segment({0, 0, 0}, {100, 0, 0}));
    EXPECT_EQ(s->Allonger({40, 30, 0}, 1), 0);
    ExpectPoint(s->GetPt2Stocke(), 40, 0, 0);
    EXPECT_EQ(s->Allonger({-20, 30, 0}, 0), 0);
    ExpectPoint(s->GetPt1Stocke(), -20, 0, 0);
    s->SetPt2({-20, 0, 0});
    EXPECT_EQ(s->Allonger({5, 5, 5}, 0), -1);
    ExpectPoint(s->GetPt1Stocke(), -20, 0, 0);
    base->Unlock();
}

TEST_F(Segment3Test, WorkPlaneCut) {
    ConvertisseurInstalle convertisseur;
    DessinEnregistreur dessin;
    Segment3* s = Seg(Segment({0, 0, 5e-7}, {0, 0, 500}));
    // One end on the plane (within the plane's dead band): cut even though the other
    // lies off it.
    EXPECT_EQ(s->CoupeGreen(dessin.AsTDessin()), 1);
    s->SetPt1({0, 0, 10});
    EXPECT_EQ(s->CoupeGreen(dessin.AsTDessin()), 0);
    s->SetPt1({0, 0, -10});
    EXPECT_EQ(s->CoupeGreen(dessin.AsTDessin()), 1);
    base->Unlock();
}

TEST_F(Segment3Test, DrawsOrderedEndsWithItsPenAndExplodes) {
    ConvertisseurInstalle convertisseur;
    DessinEnregistreur dessin;
    Segment3* s = Seg(Segment({100, 0, 0}, {0, 5, 0}));
    s->SetTexture(3);
    s->SetEpaisseur(2);
    s->SetCouleur(0x123456);
    s->Trace(dessin.AsTDessin());
    const std::vector<std::string> attendu = {"dash", "pen 3 2 123456", "start", "seg (0,5,0) (100,0,0) 1", "end"};
    EXPECT_EQ(dessin.appels, attendu);
    // Not drawable: nothing.
    dessin.appels.clear();
    s->FlagOFF(ElemFlag::kDansClip);
    s->Trace(dessin.AsTDessin());
    EXPECT_TRUE(dessin.appels.empty());

    ProcEnregistreur proc;
    EXPECT_EQ(s->DoExplosion(proc), 0);
    const std::vector<std::string> prims = {"plume 3 2 123456 0", "seg (100,0,0) (0,5,0)"};
    EXPECT_EQ(proc.appels, prims);
    EXPECT_EQ(s->CalculEncombrement(), 1);
    XPoint3 lo, hi;
    s->GetEncombrement(&lo, &hi);
    ExpectPoint(lo, 0, 0, 0);
    ExpectPoint(hi, 100, 5, 0);

    SegParam param;
    s->GetVElemParam(&param);
    EXPECT_EQ(int32_t(param.fTypeTrait.Get()), 3);
    EXPECT_EQ(param.fCouleur.Get(), 0x123456u);
    char nom[32];
    s->GetName(nom);
    EXPECT_STREQ(nom, "Segment");
    base->Unlock();
}

TEST_F(Segment3Test, TransformMovesThePointsOrOnlyTheHistory) {
    TMatrice4 m;
    m.SetTranslate(0, 0, 10);
    Segment3* libre = Seg(Segment({0, 0, 0}, {100, 0, 0}));
    EXPECT_EQ(libre->ModifierElem(&m, 0), 1);
    ExpectPoint(libre->GetPt2Stocke(), 100, 0, 10);
    base->Unlock();
    int16_t code = 0;
    uint32_t id = Histo<Segment3>(1200, {Pnt::Libre({0, 0, 0}), Pnt::Libre({100, 0, 0})}, {}, &code);
    Segment3* s = Seg(id);
    EXPECT_EQ(s->ModifierElem(&m, 0), 1);
    // The points wait for the next replay.
    ExpectPoint(s->GetPt2Stocke(), 100, 0, 0);
    EXPECT_EQ(s->ExecuteHistos(), 0);
    ExpectPoint(s->GetPt2Stocke(), 100, 0, 10);
    // Forced: the points themselves.
    EXPECT_EQ(s->ModifierElem(&m, 1), 1);
    ExpectPoint(s->GetPt2Stocke(), 100, 0, 20);
    base->Unlock();
}

TEST_F(Segment3Test, ShownPointsPassThroughTheDatabaseMatrix) {
    TMatrice4 m;
    m.SetTranslate(1000, 0, 0);
    base->SetMatrice(&m, nullptr);
    base->SetUseMatrice(1);
    Segment3* s = Seg(Segment({0, 0, 0}, {100, 0, 0}));
    ExpectPoint(s->GetPt1(), 1000, 0, 0);
    ExpectPoint(s->GetPt1Stocke(), 0, 0, 0);
    XPoint3 p;
    s->GetPt(&p, 1);
    ExpectPoint(p, 1100, 0, 0);
    base->Unlock();
}

}  // namespace
