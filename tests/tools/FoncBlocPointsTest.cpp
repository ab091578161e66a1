// The block tools without junctions through the document: blocks of a
// given length between two clicks, at an insertion point, over four clicks
// and as triangular slabs, single or chained; their stored sizes with and
// without histories, and one undo step per command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fakes/SurfaceEnregistreur.h"
#include "platform/Memory.h"
#include "tools/FoncBloc2Pt.h"
#include "tools/MurHarness.h"

namespace {

class OutilsBloc : public MurHarness {
protected:
    void SetUp() override {
        MurHarness::SetUp();
        Params().fLongueur = EULBDD(100000);
        Params().fLargeur = EULBDD(20000);
        Params().fBase = ELBDD(0);
        Params().fHauteur = EULBDD(250000);
        Params().fVert = 1;
    }
    XPoint3 Pt(uint32_t id, uint32_t n) {
        XPoint3 p;
        B(id)->GetPt(&p, n);
        return p;
    }
    double XMin(uint32_t id) {
        double x = 1e20;
        for (const XPoint3& p : Bas(id)) x = std::min(x, p.x);
        return x;
    }
    double XMax(uint32_t id) {
        double x = -1e20;
        for (const XPoint3& p : Bas(id)) x = std::max(x, p.x);
        return x;
    }
};

// 1004 centres a block of the settings' length between the clicks, 1012
// starts it at the first; each is one record of its stored size, and one
// undo takes it away.
TEST_F(OutilsBloc, TwoPointBlocksTakeTheSettingsLength) {
    const struct {
        int16_t commande;
        double x0, x1;
    } cas[] = {{1004, 150000, 250000}, {1012, 0, 100000}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande);
        Outil<FoncBloc2Pt>(c.commande);
        EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
        EXPECT_EQ(Clic(XPoint3(400000, 0, 0)), 0);
        const auto b = Blocs();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_NEAR(XMin(b[0]), c.x0, 1e-6);
        EXPECT_NEAR(XMax(b[0]), c.x1, 1e-6);
        EXPECT_EQ(TailleFichier(b[0]), 624u);
        Annuler();
        EXPECT_TRUE(Blocs().empty());
    }
}

// 1005 puts the chosen base point on the click: the bottom centre (20),
// then after "A" point 8, which the block places with the middle of its
// long side from corner 2 to corner 3 on the click; nine presses go round
// the nine points back to 20.
TEST_F(OutilsBloc, TheInsertionPointGoesRoundWithA) {
    Outil<FoncBlocCentre>(1005);
    ASSERT_EQ(Params().fCourt20.Get(), 20);
    const XPoint3 clic(50000, 70000, 0);
    EXPECT_EQ(Clic(clic), 0);
    auto b = Blocs();
    ASSERT_EQ(b.size(), 1u);
    ExpectPt(Pt(b[0], 20), clic, 1e-6);
    EXPECT_EQ(TailleFichier(b[0]), 564u);

    Touche(Qt::Key_A, "A");
    EXPECT_EQ(Params().fCourt20.Get(), 8);
    EXPECT_EQ(Clic(XPoint3(300000, 0, 0)), 0);
    b = Blocs();
    ASSERT_EQ(b.size(), 2u);
    Historique* h = nullptr;
    ASSERT_EQ(B(b[1])->GetHistorique(&h), 0);
    double type = 0;
    h->GetParam(&type, 4);
    EXPECT_EQ(type, 8);
    ExpectPt(Pt(b[1], 10), XPoint3(300000, 0, 0), 1e-6);
    for (int i = 0; i < 8; ++i) Touche(Qt::Key_A, "A");
    EXPECT_EQ(Params().fCourt20.Get(), 20);
    // A value outside the nine points stays.
    EXPECT_EQ(FoncBlocCentre::PointSuivant(26), 26);
}

// Four clicks: the fourth, off the plane of the first three, is projected
// onto it; a fourth click in line with the others makes nothing.
TEST_F(OutilsBloc, TheFourthCornerIsProjectedOntoThePlaneOfTheFirstThree) {
    Outil<FoncBloc4Pt>(1003);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(100000, 0, 0));
    Clic(XPoint3(100000, 100000, 0));
    EXPECT_EQ(Clic(XPoint3(0, 100000, 50000)), 0);
    auto b = Blocs();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_TRUE(ACoin(b[0], XPoint3(0, 100000, 0)));
    EXPECT_TRUE(ACoin(b[0], XPoint3(100000, 100000, 0)));
    EXPECT_EQ(TailleFichier(b[0]), 728u);

    Clic(XPoint3(0, 300000, 0));
    Clic(XPoint3(100000, 300000, 0));
    EXPECT_EQ(Clic(XPoint3(200000, 300000, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(300000, 300000, 0)), -1);
    EXPECT_EQ(Blocs().size(), 1u);

    // 1024: the bottom on the work plane, the top on the clicks' plane.
    Outil<FoncBloc4Pt>(1024);
    Clic(XPoint3(0, 500000, 300000));
    Clic(XPoint3(100000, 500000, 300000));
    Clic(XPoint3(100000, 600000, 300000));
    EXPECT_EQ(Clic(XPoint3(0, 600000, 300000)), 0);
    b = Blocs();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_TRUE(ACoin(b[1], XPoint3(100000, 600000, 0)));
    EXPECT_NEAR(B(b[1])->GetPtHaut(2).z, 300000, 1e-6);
    EXPECT_EQ(TailleFichier(b[1]), 780u);
}

// A triangle is three blocks meeting at its centre, one at each vertex;
// they go as one undo step.
TEST_F(OutilsBloc, ATriangleIsThreeBlocksMeetingAtItsCentre) {
    const struct {
        int16_t commande;
        uint32_t taille;
    } cas[] = {{1020, 660}, {1021, 712}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande);
        Outil<FoncBloc3Pt>(c.commande);
        Clic(XPoint3(0, 0, 0));
        Clic(XPoint3(300000, 0, 0));
        EXPECT_EQ(Clic(XPoint3(0, 300000, 0)), 0);
        const auto b = Blocs();
        ASSERT_EQ(b.size(), 3u);
        const XPoint3 sommets[3] = {{0, 0, 0}, {300000, 0, 0}, {0, 300000, 0}};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(ACoin(b[i], XPoint3(100000, 100000, 0))) << i;
            EXPECT_TRUE(ACoin(b[i], sommets[i])) << i;
            EXPECT_EQ(TailleFichier(b[i]), c.taille);
        }
        Annuler();
        EXPECT_TRUE(Blocs().empty());
    }
}

// A database without room for the three blocks of a triangle builds none
// of them and keeps no undo step; with room again the same clicks build all
// three.
TEST_F(OutilsBloc, ATriangleWithoutRoomForAllThreeBuildsNone) {
    ASSERT_NE(Mur(XPoint3(0, -500000, 0), XPoint3(100000, -500000, 0)), 0u);
    const auto avant = Blocs();
    Outil<FoncBloc3Pt>(1020);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(300000, 0, 0));
    const Liste* undo = base->GetUndo(0);
    base->Compacter();
    const uint32_t nb = base->GetNbElem();
    {
        kiv::platform::ScopedMemoryBudget budget(0);
        EXPECT_EQ(Clic(XPoint3(0, 300000, 0)), -1);
    }
    EXPECT_EQ(base->GetNbElem(), nb);
    EXPECT_EQ(Blocs(), avant);
    EXPECT_EQ(base->GetUndo(0), undo);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(300000, 0, 0));
    EXPECT_EQ(Clic(XPoint3(0, 300000, 0)), 0);
    EXPECT_EQ(Blocs().size(), avant.size() + 3);
}

// 1022 on A, B, C, D and D again: triangles A B C and B C D, six blocks;
// the repeated click ends the chain and the next click starts afresh.
TEST_F(OutilsBloc, AStripGoesOnUntilAClickOnThePreviousPoint) {
    auto* t = Outil<FoncBloc3Pt>(1022);
    const XPoint3 A(0, 0, 0), B(300000, 0, 0), C(0, 300000, 0), D(300000, 300000, 0);
    Clic(A);
    Clic(B);
    EXPECT_EQ(Clic(C), 0);
    EXPECT_EQ(Blocs().size(), 3u);
    EXPECT_EQ(t->GetNbClics(), 2);
    EXPECT_EQ(Clic(D), 0);
    auto b = Blocs();
    ASSERT_EQ(b.size(), 6u);
    // The second triangle is B C D: its blocks meet at its centre.
    const XPoint3 centre(200000, 200000, 0);
    for (size_t i = 3; i < 6; ++i) EXPECT_TRUE(ACoin(b[i], centre)) << i;
    EXPECT_EQ(Clic(D, true), 0);
    EXPECT_EQ(Blocs().size(), 6u);
    EXPECT_EQ(t->GetNbClics(), 0);
    // The last triangle is one undo step.
    Annuler();
    EXPECT_EQ(Blocs().size(), 3u);
}

// "A" between the clicks of a strip trades the first kept point for the
// one the previous triangle left behind: after A B C it is B for A, so the
// rubber band runs A, C, cursor and D makes A C D. Before any triangle of
// a strip, and after a strip has ended, there is nothing to trade and the
// clicks stay as given.
TEST_F(OutilsBloc, AStripTurnsOnlyAboutAPointItHasLeft) {
    Outil<FoncBloc3Pt>(1022);
    const XPoint3 A(100000, 100000, 0), B(400000, 100000, 0), C(100000, 400000, 0), D(400000, 400000, 0);
    auto centre = [](const XPoint3& p, const XPoint3& q, const XPoint3& r) {
        return XPoint3((p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3, 0);
    };
    Clic(A);
    Clic(B);
    EXPECT_EQ(Clic(C), 0);
    auto b = Blocs();
    ASSERT_EQ(b.size(), 3u);

    Touche(Qt::Key_A, "A");
    {
        TDessin* d = doc->GetDessin();
        SurfaceEnregistreur surface;
        d->SetReticuleContext(&surface);
        XPoint3 curseur = D;
        doc->FonctionActive()->Reticule(curseur);
        d->SetReticuleContext(nullptr);
        auto ecran = [&](const XPoint3& p) {
            const XPoint2 u = d->Projette(p);
            XPoint2 e;
            d->UserToDeviceCoord(u.x, u.y, &e.x, &e.y);
            return e;
        };
        auto trait = [&](const XPoint3& p, const XPoint3& q) {
            const XPoint2 a = ecran(p), c = ecran(q);
            for (const auto& l : surface.De(SurfaceEnregistreur::Op::Ligne))
                if (std::hypot(l.v[0] - a.x, l.v[1] - a.y) < 1.5 && std::hypot(l.v[2] - c.x, l.v[3] - c.y) < 1.5)
                    return true;
            return false;
        };
        EXPECT_TRUE(trait(A, C));
        EXPECT_FALSE(trait(B, C));
    }
    EXPECT_EQ(Clic(D), 0);
    b = Blocs();
    ASSERT_EQ(b.size(), 6u);
    for (size_t i = 3; i < 6; ++i) EXPECT_TRUE(ACoin(b[i], centre(A, C, D))) << i;
    EXPECT_EQ(Clic(D, true), 0);

    // A new strip after the double click, "A" pressed before its first
    // triangle.
    const XVecteur3 v(0, 600000, 0);
    Clic(A + v);
    Clic(B + v);
    Touche(Qt::Key_A, "A");
    EXPECT_EQ(Clic(C + v), 0);
    b = Blocs();
    ASSERT_EQ(b.size(), 9u);
    for (size_t i = 6; i < 9; ++i) EXPECT_TRUE(ACoin(b[i], centre(A + v, B + v, C + v))) << i;
}

// With histories off the blocks are plain 352-byte records.
TEST_F(OutilsBloc, WithoutHistoriesTheBlocksArePlainRecords) {
    Historiques(false);
    Outil<FoncBloc2Pt>(1004);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(400000, 0, 0));
    Outil<FoncBloc3Pt>(1021);
    Clic(XPoint3(0, 100000, 0));
    Clic(XPoint3(300000, 100000, 0));
    Clic(XPoint3(0, 400000, 0));
    const auto b = Blocs();
    ASSERT_EQ(b.size(), 4u);
    for (uint32_t id : b) {
        EXPECT_FALSE(B(id)->HasHistorique());
        EXPECT_EQ(TailleFichier(id), 352u);
    }
}

}  // namespace
