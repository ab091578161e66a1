// The circle tools through the document: records with and without their
// history, concentric circles and the click that ends them, arcs by angles
// and by directions, the choice point of the tangent circles and the
// refused picks.
#include <gtest/gtest.h>

#include <cmath>

#include "elements/Cercle.h"
#include "tools/ContourHarness.h"
#include "tools/FoncCrCercle.h"

namespace {

class OutilsCercle : public ContourHarness {
protected:
    CercleParam& Cp() { return *prefs->fCercleParam; }
    std::vector<uint32_t> Cercles() { return Vivants(ElemType::kCercle); }
    struct Rond {
        XPoint3 centre, dep, inter, fin;
        double rayon;
        bool plein;
    };
    Rond Lire(uint32_t id) {
        auto* c = static_cast<Cercle*>(base->GetElem(id));
        Rond r;
        c->GetCentre(r.centre);
        c->GetPDep(r.dep);
        c->GetPInter(r.inter);
        c->GetPFin(r.fin);
        r.rayon = c->GetRayon();
        r.plein = c->IsPlein();
        base->Unlock();
        return r;
    }
};

const XPoint3 O(0, 0, 0);

// The record of each kind with its history, and the plain circle without.
TEST_F(OutilsCercle, RecordsWithAndWithoutHistory) {
    struct Cas {
        int16_t commande;
        std::vector<XPoint3> clics;
        bool histoire;
        uint32_t taille;
    };
    const Cas cas[] = {
        {1300, {O}, true, 392},
        {1308, {O}, true, 408},
        {1303, {O, XPoint3(100000, 0, 0)}, true, 452},
        {1311, {O, XPoint3(100000, 0, 0)}, true, 468},
        {1302, {O, XPoint3(100000, 0, 0), XPoint3(0, 100000, 0)}, true, 460},
        {1312, {O, XPoint3(300000, 0, 0), XPoint3(0, 300000, 0)}, true, 528},
        {1312, {O, XPoint3(300000, 0, 0), XPoint3(0, 300000, 0)}, false, 236},
    };
    for (const Cas& k : cas) {
        Historiques(k.histoire);
        Outil<FonctionT>(k.commande);
        for (const XPoint3& p : k.clics) Clic(p);
        const auto c = Cercles();
        ASSERT_EQ(c.size(), 1u) << k.commande;
        EXPECT_EQ(TailleFichier(c[0]), k.taille) << k.commande;
        EXPECT_EQ(Hist(c[0]).fonction, k.histoire ? uint32_t(k.commande) : 0u);
        Annuler();
        EXPECT_TRUE(Cercles().empty());
    }
}

// C, A, B, D: three circles round C; a click snapping onto D again ends the
// series without a circle, and the next click is a new centre.
TEST_F(OutilsCercle, ConcentricCirclesEndOnTheSamePointTwice) {
    const XPoint3 C(0, 0, 0), A(100000, 0, 0), B(0, 200000, 0), D(-300000, 0, 0), E(500000, 0, 0);
    auto* outil = Outil<FoncCrCercle2Pt>(1306);
    for (const XPoint3& p : {C, A, B, D}) Clic(p);
    auto c = Cercles();
    ASSERT_EQ(c.size(), 3u);
    const double rayons[3] = {100000, 200000, 300000};
    for (size_t i = 0; i < 3; ++i) {
        ExpectPt(Lire(c[i]).centre, C);
        EXPECT_NEAR(Lire(c[i]).rayon, rayons[i], 1e-6);
        EXPECT_TRUE(Lire(c[i]).plein);
    }
    Clic(D);
    EXPECT_EQ(Cercles().size(), 3u);
    EXPECT_EQ(outil->GetNbClics(), 0);
    Clic(E);
    Clic(XPoint3(600000, 0, 0));
    c = Cercles();
    ASSERT_EQ(c.size(), 4u);
    ExpectPt(Lire(c[3]).centre, E);
}

// 1301: a second click on the last circle's second point makes nothing and
// starts again from click 1; the diameter joins the clicks otherwise.
TEST_F(OutilsCercle, TheSameSecondPointTwiceStartsAgain) {
    const XPoint3 A(0, 0, 0), B(200000, 0, 0), A2(0, 400000, 0), C(500000, 0, 0);
    auto* outil = Outil<FoncCrCercle2Pt>(1301);
    Clic(A);
    Clic(B);
    ASSERT_EQ(Cercles().size(), 1u);
    ExpectPt(Lire(Cercles()[0]).centre, XPoint3(100000, 0, 0));
    EXPECT_NEAR(Lire(Cercles()[0]).rayon, 100000, 1e-6);
    Clic(A2);
    Clic(B);
    EXPECT_EQ(Cercles().size(), 1u);
    EXPECT_EQ(outil->GetNbClics(), 0);
    Clic(A);
    Clic(C);
    ASSERT_EQ(Cercles().size(), 2u);
    ExpectPt(Lire(Cercles()[1]).centre, XPoint3(250000, 0, 0));
}

// 1308 from -90 to 270 is a full circle; from 90 to -90 the arc passes
// through 0 degrees. 1312 with click 2 at 3 m and a radius of 1 m starts
// 1 m out towards click 2.
TEST_F(OutilsCercle, ArcsByAnglesAndByDirections) {
    Cp().fRayon.Set(100000u);
    struct Cas {
        double debut, fin;
        bool plein;
    };
    for (const Cas& k : {Cas{-90, 270, true}, Cas{90, -90, false}}) {
        Cp().fAngleDebut.Set(k.debut);
        Cp().fAngleFin.Set(k.fin);
        Outil<FoncCrCercle1Pt>(1308);
        Clic(O);
        const auto c = Cercles();
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(Lire(c[0]).plein, k.plein) << k.debut;
        if (!k.plein) {
            ExpectPt(Lire(c[0]).inter, XPoint3(100000, 0, 0));
            ExpectPt(Lire(c[0]).dep, XPoint3(0, 100000, 0));
        }
        Annuler();
    }
    Outil<FoncCrCercle>(1312);
    Clic(O);
    Clic(XPoint3(300000, 0, 0));
    Clic(XPoint3(0, 300000, 0));
    const auto c = Cercles();
    ASSERT_EQ(c.size(), 1u);
    ExpectPt(Lire(c[0]).dep, XPoint3(100000, 0, 0));
    ExpectPt(Lire(c[0]).fin, XPoint3(0, 100000, 0));
    EXPECT_FALSE(Lire(c[0]).plein);
}

// Two crossing segments: the circle touches the one nearer to click 3 at
// its foot and the other at the same distance from the crossing, on
// click 3's side. The arc's fourth click on the other side of the chord
// gives the other arc of the same circle.
TEST_F(OutilsCercle, TangentCirclesFollowTheChoicePoint) {
    const uint32_t sx = Segment(XPoint3(-500000, 0, 0), XPoint3(500000, 0, 0));
    const uint32_t sy = Segment(XPoint3(0, -500000, 0), XPoint3(0, 500000, 0));
    const XPoint3 p1(300000, 0, 0), p2(0, -300000, 0), choix(200000, 10000, 0);
    Outil<FoncCrCercleTang2>(1305);
    Clic(Sur(p1, sx));
    Clic(Sur(p2, sy));
    Clic(choix);
    auto c = Cercles();
    ASSERT_EQ(c.size(), 1u);
    ExpectPt(Lire(c[0]).centre, XPoint3(200000, 200000, 0), 1e-3);
    EXPECT_NEAR(Lire(c[0]).rayon, 200000, 1e-3);
    EXPECT_TRUE(Lire(c[0]).plein);

    XPoint3 inter[2];
    int i = 0;
    for (const XPoint3& cote : {XPoint3(300000, 300000, 0), XPoint3(10000, 10000, 0)}) {
        Outil<FoncCrCercleTang2>(1310);
        Clic(Sur(p1, sx));
        Clic(Sur(p2, sy));
        Clic(choix);
        Clic(cote);
        c = Cercles();
        ASSERT_EQ(c.size(), size_t(2 + i));
        const Rond r = Lire(c.back());
        EXPECT_FALSE(r.plein);
        ExpectPt(r.centre, XPoint3(200000, 200000, 0), 1e-3);
        inter[i++] = r.inter;
    }
    // The far arc passes beyond the chord, the near one between it and
    // the crossing.
    EXPECT_GT(inter[0].x + inter[0].y, 400000);
    EXPECT_LT(inter[1].x + inter[1].y, 400000);
}

// A picking click on no segment or circle, or one element picked twice:
// message 5, nothing made, back to picking. One undo removes a tangent
// circle.
TEST_F(OutilsCercle, RefusedPicks) {
    const uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(500000, 0, 0));
    auto* t1 = Outil<FoncCrCercleTang1>(1304);
    Clic(XPoint3(0, 900000, 0));
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(t1->GetNbClics(), 0);
    Clic(Sur(XPoint3(200000, 0, 0), s));
    Clic(XPoint3(200000, 100000, 0));
    auto c = Cercles();
    ASSERT_EQ(c.size(), 1u);
    ExpectPt(Lire(c[0]).centre, XPoint3(200000, 50000, 0), 1e-3);
    Annuler();
    EXPECT_TRUE(Cercles().empty());

    auto* t2 = Outil<FoncCrCercleTang2>(1305);
    Clic(Sur(XPoint3(100000, 0, 0), s));
    Clic(Sur(XPoint3(300000, 0, 0), s));
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(t2->GetNbClics(), 0);
    EXPECT_TRUE(Cercles().empty());
}

}  // namespace
