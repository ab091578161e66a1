// The wall tool through the document: the wall's place by its reference
// side, chains of walls joined at their corners and ended on another block
// or by a double click, T junctions at the start, histories on and off, the
// reference key and a history that cannot execute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/MurHarness.h"

namespace {

class OutilMur : public MurHarness {};

// The wall lies left of the clicked line (seen from above) for reference 1,
// centred on it for 2 and right of it for 3, from the base to the height.
TEST_F(OutilMur, TheReferenceSetsTheSideOfTheWall) {
    XPoint3 o;
    XVecteur3 n;
    doc->GetDessin()->GetPlanTravail(o, n);
    ASSERT_GT(n.z, 0.0);
    ASSERT_NEAR(n.x, 0.0, 1e-9);
    ASSERT_NEAR(n.y, 0.0, 1e-9);
    const struct {
        int32_t reference;
        double yMin, yMax;
    } cas[] = {{1, 0, 40000}, {2, -20000, 20000}, {3, -40000, 0}};
    for (const auto& c : cas) {
        Params().fAlignement = c.reference;
        const uint32_t id = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
        ASSERT_NE(id, 0u) << c.reference;
        double yMin = 1e20, yMax = -1e20, xMin = 1e20, xMax = -1e20;
        for (uint32_t i = 0; i < 4; ++i) {
            const XPoint3 b = B(id)->GetPtBas(i), h = B(id)->GetPtHaut(i);
            yMin = std::min(yMin, b.y);
            yMax = std::max(yMax, b.y);
            xMin = std::min(xMin, b.x);
            xMax = std::max(xMax, b.x);
            EXPECT_NEAR(b.z, 0, 1e-6);
            EXPECT_NEAR(h.z, 250000, 1e-6);
        }
        EXPECT_NEAR(yMin, c.yMin, 1e-6) << c.reference;
        EXPECT_NEAR(yMax, c.yMax, 1e-6) << c.reference;
        EXPECT_NEAR(xMin, 0, 1e-6);
        EXPECT_NEAR(xMax, 100000, 1e-6);
        // Corners 0 and 3 at the first click.
        EXPECT_NEAR(B(id)->GetPtBas(0).x, 0, 1e-6);
        EXPECT_NEAR(B(id)->GetPtBas(3).x, 0, 1e-6);
    }
}

// The history holds the clicks, the work-plane normal and the seven block
// settings; without histories the registered wall is a plain block.
TEST_F(OutilMur, TheWallKeepsItsHistoryOnlyWhenHistoriesAreOn) {
    Params().fAlignement = 3;
    Params().fBase = ELBDD(1000);
    Params().fAngle2 = EAngle(0.0);
    const uint32_t avec = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    ASSERT_NE(avec, 0u);
    Historique* h = nullptr;
    ASSERT_EQ(B(avec)->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), 1000u);
    EXPECT_EQ(h->GetNbPntC(), 3u);
    double v[8] = {};
    for (uint32_t i = 1; i <= 7; ++i)
        h->GetParam(&v[i], i);
    EXPECT_EQ(v[1], 40000);
    EXPECT_EQ(v[2], 1000);
    EXPECT_EQ(v[3], 250000);
    EXPECT_EQ(v[4], 3);
    EXPECT_EQ(v[5], 100000);
    EXPECT_EQ(v[6], 0);
    EXPECT_EQ(v[7], 0);
    XVecteur3 normale;
    h->GetVec(&normale, 3);
    EXPECT_NEAR(normale.Norme(), 1000, 1e-6);
    EXPECT_NEAR(B(avec)->GetPtBas(0).z, 1000, 1e-6);

    Historiques(false);
    const uint32_t sans = Mur(XPoint3(0, 200000, 0), XPoint3(100000, 200000, 0));
    ASSERT_NE(sans, 0u);
    EXPECT_FALSE(B(sans)->HasHistorique());
    EXPECT_EQ(B(sans)->GetTaille(), uint32_t(sizeof(Bloc)));
    EXPECT_NEAR(B(sans)->GetPtBas(2).y, 160000, 1e-6);
}

// A chain of three walls ending on a wall: three L junctions (two between
// the chain's walls, one with the wall it ends on), a face mesh on every
// joined face, mitred corners, and the chain over.
TEST_F(OutilMur, AChainEndingOnABlockJoinsEveryCorner) {
    const uint32_t fin = Mur(XPoint3(200000, 100000, 0), XPoint3(200000, 300000, 0));
    ASSERT_NE(fin, 0u);
    Params().fJonctionFin = 1;
    auto* outil = Outil<FoncCrBloc>(1001);
    Clic(XPoint3(0, 0, 0));
    EXPECT_EQ(Clic(XPoint3(100000, 0, 0)), 0);
    EXPECT_EQ(outil->GetNbClics(), 1);
    EXPECT_EQ(Clic(XPoint3(100000, 100000, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(200000, 100000, 0)), 0);
    EXPECT_EQ(outil->GetNbClics(), 0);
    EXPECT_EQ(outil->GetMurPrecedent(), 0u);

    const auto murs = Blocs();
    ASSERT_EQ(murs.size(), 4u);
    const uint32_t m1 = murs[1], m2 = murs[2], m3 = murs[3];
    const auto L = JonctionsL();
    ASSERT_EQ(L.size(), 3u);
    EXPECT_TRUE(JonctionsT().empty());
    // The junctions: each wall's end to the next wall's start, the last
    // wall's end to the first end of the wall it reached (made before the
    // last wall is joined to the previous one).
    const uint32_t paires[3][2] = {{m1, m2}, {m3, fin}, {m2, m3}};
    for (int i = 0; i < 3; ++i) {
        ElemRelation* r = R(L[size_t(i)]);
        EXPECT_EQ(r->GetIDPere(), paires[i][0]) << i;
        EXPECT_EQ(r->GetIDMere(), paires[i][1]) << i;
        EXPECT_EQ(FaceDe(r->GetFace1()), 1) << i;
        EXPECT_EQ(FaceDe(r->GetFace2()), 3) << i;
        EXPECT_FALSE(r->Is(ElemRelation::kFacesVisibles));
    }
    using M = std::vector<std::pair<int16_t, uint32_t>>;
    EXPECT_EQ(MaillesDe(m1), (M{{1, 1899u}}));
    EXPECT_EQ(MaillesDe(m2), (M{{1, 1899u}, {3, 1899u}}));
    EXPECT_EQ(MaillesDe(m3), (M{{1, 1899u}, {3, 1899u}}));
    EXPECT_EQ(MaillesDe(fin), (M{{3, 1899u}}));
    // Mitred corners: the outer and inner corner lines shared by both walls
    // of each turn (left, right, then left into the wall reached).
    const struct {
        uint32_t a, b;
        XPoint3 dehors, dedans;
    } coins[] = {{m1, m2, XPoint3(120000, -20000, 0), XPoint3(80000, 20000, 0)},
                 {m2, m3, XPoint3(80000, 120000, 0), XPoint3(120000, 80000, 0)},
                 {m3, fin, XPoint3(220000, 80000, 0), XPoint3(180000, 120000, 0)}};
    for (const auto& c : coins) {
        for (uint32_t m : {c.a, c.b}) {
            EXPECT_TRUE(ACoin(m, c.dehors)) << m;
            EXPECT_TRUE(ACoin(m, c.dedans)) << m;
        }
    }
    // The joined faces are hidden.
    EXPECT_EQ(B(m1)->GetVisibilite() & Bloc::BitsFace(1), 0u);
    EXPECT_EQ(B(fin)->GetVisibilite() & Bloc::BitsFace(3), 0u);

    // The next click starts a new chain.
    Clic(XPoint3(0, 500000, 0));
    EXPECT_EQ(outil->GetNbClics(), 1);
    EXPECT_EQ(Blocs().size(), 4u);
}

// A chain brought back to its first click closes: its last wall is joined
// to its first by an L junction, whatever the end junction chosen, and the
// chain ends there.
TEST_F(OutilMur, AClosedChainJoinsItsLastWallToItsFirst) {
    for (int32_t fin : {1, 2, 3}) {
        SCOPED_TRACE(fin);
        const size_t avant = Blocs().size();
        const XVecteur3 d(1000000.0 * fin, 0, 0);
        Params().fJonctionDebut = 2;
        Params().fJonctionFin = fin;
        auto* outil = Outil<FoncCrBloc>(1001);
        const XPoint3 sommets[] = {{0, 0, 0}, {400000, 0, 0}, {400000, 300000, 0}, {0, 300000, 0}, {0, 0, 0}};
        for (const XPoint3& p : sommets) EXPECT_EQ(Clic(p + d), 0);
        EXPECT_EQ(outil->GetNbClics(), 0);
        EXPECT_EQ(outil->GetMurPrecedent(), 0u);
        const auto tous = Blocs();
        ASSERT_EQ(tous.size(), avant + 4);
        const std::vector<uint32_t> murs(tous.begin() + long(avant), tous.end());
        std::set<std::pair<uint32_t, uint32_t>> paires;
        for (uint32_t j : JonctionsL()) {
            ElemRelation* r = R(j);
            if (std::find(murs.begin(), murs.end(), r->GetIDPere()) == murs.end()) continue;
            paires.insert({r->GetIDPere(), r->GetIDMere()});
            EXPECT_EQ(FaceDe(r->GetFace1()), 1);
            EXPECT_EQ(FaceDe(r->GetFace2()), 3);
        }
        const std::set<std::pair<uint32_t, uint32_t>> voulues = {
            {murs[0], murs[1]}, {murs[1], murs[2]}, {murs[2], murs[3]}, {murs[3], murs[0]}};
        EXPECT_EQ(paires, voulues);
        EXPECT_TRUE(JonctionsT().empty());
        // Every corner is mitred, the first one as well.
        EXPECT_TRUE(ACoin(murs[0], XPoint3(-20000, -20000, 0) + d));
        EXPECT_TRUE(ACoin(murs[3], XPoint3(-20000, -20000, 0) + d));
        for (uint32_t m : murs) EXPECT_TRUE(B(m)->IsCoherent());
        // The next click starts a new chain.
        Clic(XPoint3(0, 500000, 0) + d);
        EXPECT_EQ(outil->GetNbClics(), 1);
        EXPECT_EQ(Blocs().size(), avant + 4);
    }
}

// Without histories and with the junction option off, a chain ending on a
// block without history trims the walls and adds no junction nor mesh.
TEST_F(OutilMur, WithoutHistoriesTheWallsAreOnlyTrimmed) {
    Historiques(false);
    const uint32_t fin = Mur(XPoint3(200000, 100000, 0), XPoint3(200000, 300000, 0));
    ASSERT_NE(fin, 0u);
    ASSERT_FALSE(B(fin)->HasHistorique());
    Params().fJonctionFin = 1;
    Outil<FoncCrBloc>(1001);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(100000, 0, 0));
    Clic(XPoint3(100000, 100000, 0));
    Clic(XPoint3(200000, 100000, 0));
    const auto murs = Blocs();
    ASSERT_EQ(murs.size(), 4u);
    EXPECT_TRUE(JonctionsL().empty());
    EXPECT_TRUE(JonctionsT().empty());
    EXPECT_TRUE(Mailles().empty());
    EXPECT_TRUE(ACoin(murs[1], XPoint3(120000, -20000, 0)));
    EXPECT_TRUE(ACoin(murs[2], XPoint3(80000, 20000, 0)));
    EXPECT_TRUE(ACoin(murs[2], XPoint3(80000, 120000, 0)));
    EXPECT_TRUE(ACoin(murs[3], XPoint3(120000, 80000, 0)));
    EXPECT_TRUE(ACoin(murs[3], XPoint3(220000, 80000, 0)));
    EXPECT_TRUE(ACoin(fin, XPoint3(180000, 120000, 0)));
    // No edge is hidden by a one-shot junction.
    EXPECT_EQ(B(murs[1])->GetVisibilite() & Bloc::BitsFace(1), Bloc::BitsFace(1));
}

// With the junction option on, the same chain keeps its junctions even
// without histories.
TEST_F(OutilMur, TheJunctionOptionKeepsJunctionsWithoutHistories) {
    Historiques(false);
    Params().fActa = 1;
    Outil<FoncCrBloc>(1001);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(100000, 0, 0));
    Clic(XPoint3(100000, 100000, 0));
    Clic(XPoint3(100000, 100000, 0), true);
    EXPECT_EQ(Blocs().size(), 2u);
    EXPECT_EQ(JonctionsL().size(), 1u);
    EXPECT_EQ(Mailles().size(), 2u);
}

// A double click on the last point ends a chain without a further wall.
TEST_F(OutilMur, ADoubleClickEndsTheChain) {
    auto* outil = Outil<FoncCrBloc>(1001);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(100000, 0, 0));
    Clic(XPoint3(100000, 100000, 0));
    EXPECT_EQ(outil->GetNbClics(), 1);
    EXPECT_NE(outil->GetMurPrecedent(), 0u);
    EXPECT_EQ(Clic(XPoint3(100000, 100000, 0), true), 0);
    EXPECT_EQ(outil->GetNbClics(), 0);
    EXPECT_EQ(outil->GetMurPrecedent(), 0u);
    EXPECT_EQ(Blocs().size(), 2u);
    EXPECT_EQ(JonctionsL().size(), 1u);
}

// A start click on an existing wall's end with start junction L: the
// neighbour is joined by its far end (face 1) or its first end (face 3).
TEST_F(OutilMur, TheStartNeighbourIsJoinedByTheEndItWasClickedAt) {
    const struct {
        double x;
        int16_t face;
    } cas[] = {{100000, 1}, {0, 3}};
    for (const auto& c : cas) {
        const double y = c.face == 1 ? 0 : 500000;
        const uint32_t voisin = Mur(XPoint3(0, y, 0), XPoint3(100000, y, 0));
        ASSERT_NE(voisin, 0u);
        Params().fJonctionDebut = 1;
        const uint32_t mur = Mur(XPoint3(c.x, y, 0), XPoint3(c.x, y + 100000, 0));
        Params().fJonctionDebut = 2;
        ASSERT_NE(mur, 0u);
        const auto L = JonctionsL();
        ASSERT_FALSE(L.empty());
        ElemRelation* r = R(L.back());
        EXPECT_EQ(r->GetIDPere(), voisin);
        EXPECT_EQ(r->GetIDMere(), mur);
        EXPECT_EQ(FaceDe(r->GetFace1()), c.face);
        EXPECT_EQ(FaceDe(r->GetFace2()), 3);
        // The outer corner of the turn lies beyond the neighbour's end.
        const double dehors = c.face == 1 ? 120000 : -20000;
        EXPECT_TRUE(ACoin(voisin, XPoint3(dehors, y - 20000, 0))) << c.face;
        EXPECT_TRUE(ACoin(mur, XPoint3(dehors, y - 20000, 0))) << c.face;
    }
}

// At a mitred corner both joined end faces lie against each other: their
// meshes fill nothing and keep only the outer and inner corner lines, also
// when the neighbour's side code names face 2 as the bounding face (joined
// at its first end by the new wall's start, or at its second end by the new
// wall's end).
TEST_F(OutilMur, TheMeshesOfAMitredCornerKeepOnlyTheCornerLines) {
    const struct {
        XPoint3 debut, fin;  // of the new wall; the neighbour runs (0,0)-(100000,0)
        int32_t jonctionDebut, jonctionFin;
        int16_t codeVoisin;
        XPoint3 dehors, dedans;
    } cas[] = {
        {XPoint3(0, 0, 0), XPoint3(0, 100000, 0), 1, 2, 0x203, XPoint3(-20000, -20000, 0),
         XPoint3(20000, 20000, 0)},
        {XPoint3(100000, 100000, 0), XPoint3(100000, 0, 0), 2, 1, 0x201, XPoint3(120000, -20000, 0),
         XPoint3(80000, 20000, 0)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.codeVoisin);
        for (uint32_t id : Blocs())
            base->GetElem(id)->TuerFamille(base->GetNOFonc());
        base->Unlock();
        const uint32_t voisin = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
        Params().fJonctionDebut = c.jonctionDebut;
        Params().fJonctionFin = c.jonctionFin;
        const uint32_t mur = Mur(c.debut, c.fin);
        Params().fJonctionDebut = Params().fJonctionFin = 2;
        ASSERT_NE(mur, 0u);
        ASSERT_EQ(JonctionsL().size(), 1u);
        ElemRelation* r = R(JonctionsL()[0]);
        EXPECT_EQ(r->GetIDPere() == voisin ? r->GetFace1() : r->GetFace2(), c.codeVoisin);

        const auto mailles = Mailles();
        ASSERT_EQ(mailles.size(), 2u);
        for (uint32_t id : mailles) {
            auto* m = static_cast<MultiFace*>(base->GetElem(id));
            base->Unlock();
            EXPECT_EQ(m->GetNbFacette3() + m->GetNbFacette4(), 0u)
                << "mesh of wall " << m->GetIDPere();
            ASSERT_EQ(m->GetNbSegment(), 2u) << "mesh of wall " << m->GetIDPere();
            for (uint32_t s = 0; s < 2; ++s) {
                XPoint3 a, b;
                m->GetSegment(s, a, b);
                EXPECT_NEAR(a.x, b.x, 1e-6);
                EXPECT_NEAR(a.y, b.y, 1e-6);
                const XPoint3 pied(a.x, a.y, 0);
                EXPECT_TRUE((pied - c.dehors).Norme() < 1e-3 || (pied - c.dedans).Norme() < 1e-3)
                    << a.x << " " << a.y;
            }
        }
    }
}

// A start or end click on the side of a wall with junction T there: the new
// wall's end is cut by the face that looks at it, whose edges are hidden.
TEST_F(OutilMur, AnEndOnTheSideOfAWallMakesATJunction) {
    const uint32_t voisin = Mur(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
    ASSERT_NE(voisin, 0u);
    Params().fJonctionDebut = 3;
    const uint32_t mur = Mur(XPoint3(100000, 0, 0), XPoint3(100000, 100000, 0));
    ASSERT_NE(mur, 0u);
    const auto T = JonctionsT();
    ASSERT_EQ(T.size(), 1u);
    ElemRelation* r = R(T[0]);
    EXPECT_EQ(r->GetIDPere(), mur);
    EXPECT_EQ(r->GetIDMere(), voisin);
    EXPECT_EQ(r->GetFace1(), 3);
    // Face 0 of the neighbour lies at y = 20000, facing the new wall.
    EXPECT_EQ(r->GetFace2(), 0);
    EXPECT_NEAR(B(mur)->GetPtBas(0).y, 20000, 1e-6);
    EXPECT_NEAR(B(mur)->GetPtBas(3).y, 20000, 1e-6);
    EXPECT_NEAR(B(voisin)->GetPtBas(0).y, 20000, 1e-6);
    EXPECT_EQ(B(voisin)->GetVisibilite() & AretesDeFace(0), 0u);
    using M = std::vector<std::pair<int16_t, uint32_t>>;
    EXPECT_EQ(MaillesDe(voisin), (M{{0, 1899u}}));
    EXPECT_EQ(MaillesDe(mur), (M{{3, 1899u}}));

    // From the other side the far face is the one that looks at the wall.
    const uint32_t dessous = Mur(XPoint3(50000, 0, 0), XPoint3(50000, -100000, 0));
    ASSERT_NE(dessous, 0u);
    ASSERT_EQ(JonctionsT().size(), 2u);
    EXPECT_EQ(R(JonctionsT()[1])->GetFace2(), 2);
    EXPECT_NEAR(B(dessous)->GetPtBas(0).y, -20000, 1e-6);

    // An end on the side of a wall with end junction T: the wall's end face
    // 1 is cut there, and a chain ends with it.
    Params().fJonctionDebut = 2;
    Params().fJonctionFin = 3;
    auto* outil = Outil<FoncCrBloc>(1001);
    Clic(XPoint3(150000, 100000, 0));
    Clic(XPoint3(150000, 0, 0));
    EXPECT_EQ(outil->GetNbClics(), 0);
    ASSERT_EQ(JonctionsT().size(), 3u);
    const uint32_t arrivee = Blocs().back();
    ElemRelation* t = R(JonctionsT()[2]);
    EXPECT_EQ(t->GetIDPere(), arrivee);
    EXPECT_EQ(t->GetFace1(), 1);
    EXPECT_EQ(t->GetFace2(), 0);
    EXPECT_NEAR(B(arrivee)->GetPtBas(1).y, 20000, 1e-6);
    EXPECT_NEAR(B(arrivee)->GetPtBas(2).y, 20000, 1e-6);
}

// A wall whose clicks are less than 4 units apart is not made: in a chain
// the error is reported and the chain goes on from the second click,
// looking for a start neighbour again.
TEST_F(OutilMur, AWallTooShortIsRefusedAndTheChainGoesOn) {
    auto* outil = Outil<FoncCrBloc>(1001);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(100000, 0, 0));
    EXPECT_NE(Clic(XPoint3(100002, 0, 0)), 0);
    EXPECT_EQ(Blocs().size(), 1u);
    EXPECT_EQ(outil->GetMurPrecedent(), 0u);
    EXPECT_EQ(outil->GetNbClics(), 1);
    EXPECT_EQ(Clic(XPoint3(100002, 100000, 0)), 0);
    EXPECT_EQ(Blocs().size(), 2u);
    EXPECT_TRUE(JonctionsL().empty());

    // With one wall per pair of clicks nothing is reported.
    Outil<FoncCrBloc>(1000);
    Clic(XPoint3(0, 900000, 0));
    EXPECT_EQ(Clic(XPoint3(1, 900000, 0)), 0);
    EXPECT_EQ(Blocs().size(), 2u);
}

// "A" cycles the reference 1, 2, 3; a value outside stays.
TEST_F(OutilMur, TheKeyACyclesTheReference) {
    auto* outil = Outil<FoncCrBloc>(1000);
    const struct { int32_t avant, apres; } cas[] = {{1, 2}, {2, 3}, {3, 1}, {0, 0}, {7, 7}};
    for (const auto& c : cas) {
        Params().fAlignement = c.avant;
        outil->SwapParam1();
        EXPECT_EQ(Params().fAlignement, c.apres) << c.avant;
    }
}

// One undo takes back a wall with the junctions and meshes it brought.
TEST_F(OutilMur, OneUndoTakesBackTheWallAndItsJunctions) {
    auto* outil = Outil<FoncCrBloc>(1001);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(100000, 0, 0));
    Clic(XPoint3(100000, 100000, 0));
    Clic(XPoint3(100000, 100000, 0), true);
    (void)outil;
    ASSERT_EQ(Blocs().size(), 2u);
    ASSERT_EQ(JonctionsL().size(), 1u);
    Annuler();
    EXPECT_EQ(Blocs().size(), 1u);
    EXPECT_TRUE(JonctionsL().empty());
    EXPECT_TRUE(Mailles().empty());
}

// The rubber band previews the wall without registering it.
TEST_F(OutilMur, ThePreviewRegistersNothing) {
    Outil<FoncCrBloc>(1000);
    Clic(XPoint3(0, 0, 0));
    const uint32_t avant = base->GetNbElem();
    XPoint3 curseur(50000, 50000, 0);
    doc->FonctionActive()->Reticule(curseur);
    EXPECT_EQ(base->GetNbElem(), avant);
    Clic(XPoint3(100000, 0, 0));
    EXPECT_EQ(Blocs().size(), 1u);
}

}  // namespace
