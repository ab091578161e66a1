// The block chain rotation tool: blocks turned about a centre, raised and
// grown, kept on the previous block by their history, joined by L junctions
// with 11018; the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "database/ElemRelation.h"
#include "foundation/Alerte.h"
#include "tools/FoncCrOuv.h"
#include "tools/FoncRotationChaine.h"
#include "tools/SelectionHarness.h"

namespace {

class RotationChaine : public SelectionHarness {
protected:
    RotParam& Rot() { return *prefs->fRotParam; }
    void Reglages(double degres, uint32_t nombre, double bas = 0, double haut = 0) {
        Rot().fAngle.Set(degres * TAngle::kPi / 180.0);
        Rot().fNombre.Set(nombre);
        Rot().fBas.Set(bas);
        Rot().fHaut.Set(haut);
    }
    // The side codes (low bytes) of the L junctions, in identifier order.
    std::vector<std::pair<int, int>> Cotes() {
        std::vector<std::pair<int, int>> out;
        for (uint32_t id : JonctionsL()) out.emplace_back(R(id)->GetFace1() & 0xFF, R(id)->GetFace2() & 0xFF);
        return out;
    }
    static XPoint3 Tourne(const XPoint3& p, const XPoint3& c, double degres) {
        const double r = degres * TAngle::kPi / 180.0;
        const double x = p.x - c.x, y = p.y - c.y;
        return XPoint3(c.x + x * std::cos(r) - y * std::sin(r), c.y + x * std::sin(r) + y * std::cos(r), p.z);
    }
};

const XPoint3 kCentre(50000, 50000, 0);

// A quarter turn four times: three walls, each the previous one turned,
// each with its history on the previous one (524 bytes; 352 without
// histories). One undo removes them all; the centre stays for the next wall.
TEST_F(RotationChaine, FourWallsAQuarterTurnApart) {
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    ASSERT_NE(mur, 0u);
    Reglages(90, 4);
    auto* t = Outil<FoncRotationChaine>(11014);
    Clic(kCentre);
    EXPECT_EQ(Clic(XPoint3(50000, 0, 0)), 0);
    const auto b = Blocs();
    ASSERT_EQ(b.size(), 4u);
    for (size_t k = 1; k < 4; ++k) {
        for (uint32_t i = 0; i < 4; ++i)
            ExpectPt(B(b[k])->GetPtBas(i), Tourne(B(b[k - 1])->GetPtBas(i), kCentre, 90), 1e-3);
        ::Historique* h = nullptr;
        ASSERT_EQ(B(b[k])->GetHistorique(&h), 0);
        EXPECT_EQ(h->GetNumFonction(), 11014u);
        EXPECT_EQ(h->GetNbPntC(), 2u);
        EXPECT_EQ(h->GetNbParam(), 3u);
        EXPECT_EQ(TailleFichier(b[k]), 524u);
    }
    EXPECT_TRUE(JonctionsL().empty());
    EXPECT_EQ(t->GetNbClics(), 1);
    Annuler();
    EXPECT_EQ(Blocs(), std::vector<uint32_t>{mur});

    Historiques(false);
    Clic(XPoint3(50000, 0, 0));
    ASSERT_EQ(Blocs().size(), 4u);
    EXPECT_EQ(TailleFichier(Blocs().back()), 352u);
}

// A rise of 175 mm and thirteen blocks: a stair of twelve steps, each
// block's bottom 175 mm above the previous one; 1 block builds nothing.
TEST_F(RotationChaine, AStairOfRaisedWalls) {
    ASSERT_NE(Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0)), 0u);
    Reglages(15, 13, 17500);
    Outil<FoncRotationChaine>(11014);
    Clic(XPoint3(50000, 300000, 0));
    Clic(XPoint3(50000, 0, 0));
    const auto b = Blocs();
    ASSERT_EQ(b.size(), 13u);
    for (size_t k = 0; k < b.size(); ++k) EXPECT_NEAR(B(b[k])->GetPtBas(0).z, 17500.0 * double(k), 1e-3) << k;

    Reglages(15, 1);
    Clic(XPoint3(50000, 0, 0));
    EXPECT_EQ(Blocs().size(), 13u);
}

// 11018 joins each wall to the previous one by an L junction; a negative
// angle exchanges the sides that the same centre gives. One undo takes the
// walls with their junctions.
TEST_F(RotationChaine, JoinedChainsAndTheSideOfTheTurn) {
    std::vector<std::pair<int, int>> cotes[2];
    for (int signe : {0, 1}) {
        const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
        ASSERT_NE(mur, 0u);
        Reglages(signe == 0 ? 90 : -90, 4);
        Outil<FoncRotationChaine>(11018);
        Clic(kCentre);
        ASSERT_EQ(Clic(XPoint3(50000, 0, 0)), 0);
        EXPECT_EQ(Blocs().size(), 4u);
        cotes[signe] = Cotes();
        ASSERT_EQ(cotes[signe].size(), 3u);
        Annuler();
        EXPECT_EQ(Blocs(), std::vector<uint32_t>{mur});
        EXPECT_TRUE(JonctionsL().empty());
        base->GetElem(mur)->Tuer(base->GetNOFonc());
        base->Unlock();
    }
    EXPECT_EQ(cotes[0][0], (std::pair<int, int>{1, 3}));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(cotes[1][i], (std::pair<int, int>{cotes[0][i].second, cotes[0][i].first})) << i;
}

// No wall at the second click, or a wall holding an opening: message 5,
// nothing built, the clicks start again.
TEST_F(RotationChaine, RefusesEmptySpaceAndWallsWithChildren) {
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    ASSERT_NE(mur, 0u);
    Reglages(90, 4);
    auto* t = Outil<FoncRotationChaine>(11018);
    Clic(kCentre);
    EXPECT_EQ(Clic(XPoint3(500000, 500000, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(t->GetNbClics(), 0);
    EXPECT_EQ(Blocs().size(), 1u);

    // A centre on the line of a long side leaves the side of the junction
    // undecided: refused in the same way.
    const auto coins = Bas(mur);
    Clic(XPoint3(50000, coins[0].y, 0));
    EXPECT_EQ(Clic(XPoint3(50000, 0, 0)), -1);
    EXPECT_EQ(t->GetNbClics(), 0);
    EXPECT_EQ(Blocs().size(), 1u);
    EXPECT_TRUE(JonctionsL().empty());

    Outil<FoncCrOuv>(1100);
    Clic(XPoint3(50000, 0, 0));
    ASSERT_FALSE(Vivants(ElemType::kOuv).empty());
    t = Outil<FoncRotationChaine>(11014);
    Clic(kCentre);
    EXPECT_EQ(Clic(XPoint3(20000, 0, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(t->GetNbClics(), 0);
    EXPECT_EQ(Blocs().size(), 1u);
}

}  // namespace
