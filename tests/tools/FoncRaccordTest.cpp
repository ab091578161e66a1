// The junction tools through their menu commands: the side codes the
// clicks give, the through wall kept while Shift is held, the face of the
// through wall that faces the joined wall, the question on a top face, the
// same wall clicked twice, and one undo per junction.
#include <gtest/gtest.h>

#include "foundation/Alerte.h"
#include "platform/UserInteraction.h"
#include "platform/qt/InputState.h"
#include "tools/FoncRaccord0.h"
#include "tools/FoncRaccordL.h"
#include "tools/FoncRaccordT.h"
#include "tools/MurHarness.h"

namespace {

class OutilsRaccord : public MurHarness {
protected:
    // Corner c (0 to 7) of block id, pulled `retrait` toward its centre.
    XPoint3 PresDuCoin(uint32_t id, uint32_t c, double retrait = 1000) {
        Bloc* b = B(id);
        XPoint3 coins[8];
        XPoint3 centre(0, 0, 0);
        for (uint32_t i = 0; i < 8; ++i) {
            b->GetPt8(&coins[i], i);
            centre = centre + (coins[i] - XPoint3(0, 0, 0)) * 0.125;
        }
        base->Unlock();
        XVecteur3 v = centre - coins[c];
        v.Normer(retrait);
        return coins[c] + v;
    }
    // The junctions of a type as (block 1, side 1, block 2, side 2).
    struct Jonction {
        uint32_t id1;
        int16_t cote1;
        uint32_t id2;
        int16_t cote2;
        bool operator==(const Jonction&) const = default;
    };
    std::vector<Jonction> Jonctions(int32_t type) {
        std::vector<Jonction> out;
        for (uint32_t id : Vivants(type)) {
            ElemRelation* r = R(id);
            out.push_back({r->GetIDPere(), r->GetFace1(), r->GetIDMere(), r->GetFace2()});
        }
        return out;
    }
    // The face of block id whose outward normal is nearest n.
    int16_t FaceVers(uint32_t id, const XVecteur3& n) {
        Bloc* b = B(id);
        int16_t meilleure = -1;
        double m = -2;
        for (uint32_t f = 0; f < 6; ++f) {
            XVecteur3 v = b->GetNormal(f);
            v.Normer(1.0);
            const double d = v * n;
            if (d > m) {
                m = d;
                meilleure = int16_t(f);
            }
        }
        return meilleure;
    }
    double YMin(uint32_t id) {
        double y = 1e30;
        for (const XPoint3& p : Bas(id)) y = std::min(y, p.y);
        return y;
    }
    // How many undo snapshots were taken since `avant` was the newest.
    int Instantanes(const Liste* avant) {
        for (int k = 0; k < BaseDD::kNbUndo; ++k)
            if (base->GetUndo(k) == avant) return k;
        return BaseDD::kNbUndo;
    }
    void Shift(bool oui) { kiv::qt::InputState::Get().SetModifiers(kiv::qt::Modifiers{.shift = oui}); }
    std::string Message() { return (*driver)->MessageLine(doc); }
    auto& User() { return (*driver)->User(); }
};

// 330: block 1 near its corner 5 (end face 1) and block 2 near its corner 0
// (end face 3) join with side codes 1 and 3, both ends mitred; one undo
// takes the junction back, and the tool starts again from block 1.
TEST_F(OutilsRaccord, CornerJunctionBySidesOfTheNearestCorners) {
    const uint32_t m1 = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    // Wall 2 leaves the corner on the side away from block 1's corner 5,
    // so that a click near that corner falls in block 1 only.
    const double s = B(m1)->GetPtHaut(1).y > 0 ? -1 : 1;
    const uint32_t m2 = Mur(XPoint3(100000, 0, 0), XPoint3(100000, s * 100000, 0));
    ASSERT_NE(m2, 0u);
    const auto avant = Bas(m1);
    auto* t = Outil<FoncRaccordL>(330);
    ASSERT_EQ(Clic(PresDuCoin(m1, 5)), 0);
    EXPECT_EQ(t->GetID1(), m1);
    EXPECT_TRUE(JonctionsL().empty());
    const Liste* undo = base->GetUndo(0);
    ASSERT_EQ(Clic(PresDuCoin(m2, 0)), 0);
    EXPECT_EQ(Jonctions(ElemType::kRaccordL), (std::vector<Jonction>{{m1, 1, m2, 3}}));
    EXPECT_EQ(Instantanes(undo), 1);
    EXPECT_EQ(t->GetID1(), 0u);
    EXPECT_EQ(t->GetID2(), 0u);
    EXPECT_NE(Bas(m1), avant);

    Annuler();
    EXPECT_TRUE(JonctionsL().empty());
    EXPECT_EQ(Bas(m1), avant);
}

// 330 near corners of the other ends: 515 for block 1, 513 for block 2.
TEST_F(OutilsRaccord, CornerJunctionAtTheOtherEnds) {
    const uint32_t m1 = Mur(XPoint3(100000, 0, 0), XPoint3(0, 0, 0));
    const double s = B(m1)->GetPtBas(0).y > 0 ? -1 : 1;
    const uint32_t m2 = Mur(XPoint3(100000, s * 100000, 0), XPoint3(100000, 0, 0));
    ASSERT_NE(m2, 0u);
    Outil<FoncRaccordL>(330);
    ASSERT_EQ(Clic(PresDuCoin(m1, 0)), 0);
    ASSERT_EQ(Clic(PresDuCoin(m2, 6)), 0);
    EXPECT_EQ(Jonctions(ElemType::kRaccordL), (std::vector<Jonction>{{m1, 515, m2, 513}}));
}

// 23008 takes the clicked face and, in the high byte, the adjacent face
// nearest the click.
TEST_F(OutilsRaccord, CornerJunctionByTheClickedFaces) {
    const uint32_t m1 = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    const uint32_t m2 = Mur(XPoint3(100000, -100000, 0), XPoint3(100000, -20000, 0));
    ASSERT_NE(m2, 0u);
    auto* t = Outil<FoncRaccordL>(23008);
    ASSERT_EQ(Clic(XPoint3(98000, 15000, 1000)), 0);
    EXPECT_EQ(t->GetCote1(), FaceVers(m1, XVecteur3(1, 0, 0)) + 256 * FaceVers(m1, XVecteur3(0, 1, 0)));
    ASSERT_EQ(Clic(XPoint3(85000, -22000, 1000)), 0);
    EXPECT_EQ(t->GetCote2(), FaceVers(m2, XVecteur3(0, 1, 0)) + 256 * FaceVers(m2, XVecteur3(-1, 0, 0)));
    EXPECT_EQ(JonctionsL().size(), 1u);
}

// A click beside every wall: message 5, what was picked stays. The same
// wall twice: the L tool refuses with message 5, the T and straight tools
// say nothing; all forget both picks and add nothing.
TEST_F(OutilsRaccord, EmptySpaceAndTheSameWallTwice) {
    const uint32_t m1 = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    ASSERT_NE(m1, 0u);
    auto* l = Outil<FoncRaccordL>(330);
    ASSERT_EQ(Clic(PresDuCoin(m1, 1)), 0);
    EXPECT_EQ(Clic(XPoint3(500000, 500000, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(l->GetID1(), m1);
    const uint32_t elements = base->GetNbElem();
    const Liste* undo = base->GetUndo(0);
    EXPECT_EQ(Clic(PresDuCoin(m1, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(l->GetID1(), 0u);

    for (int16_t c : {331, 332}) {
        auto* t = Outil<FoncRaccord>(c);
        ASSERT_EQ(Clic(PresDuCoin(m1, 1)), 0) << c;
        EXPECT_EQ(Clic(PresDuCoin(m1, 3)), 0) << c;
        EXPECT_EQ(t->GetID1(), 0u) << c;
        EXPECT_EQ(t->GetID2(), 0u) << c;
    }
    EXPECT_EQ(base->GetNbElem(), elements);
    EXPECT_EQ(Instantanes(undo), 0);
}

// 331 clicked on the far side of the through wall joins the near face;
// with Shift held, one click on the end of each further wall joins it to
// the same through wall; without Shift the next click starts a new pair.
TEST_F(OutilsRaccord, SideJunctionsToTheNearFaceAndInARowWithShift) {
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(300000, 0, 0));
    const uint32_t a = Mur(XPoint3(100000, 150000, 0), XPoint3(100000, 60000, 0));
    const uint32_t b = Mur(XPoint3(200000, 150000, 0), XPoint3(200000, 60000, 0));
    ASSERT_NE(b, 0u);
    const int16_t proche = FaceVers(mur, XVecteur3(0, 1, 0));
    auto* t = Outil<FoncRaccordT>(331);
    ASSERT_EQ(Clic(XPoint3(100000, 62000, 1000)), 0);
    ASSERT_EQ(Clic(XPoint3(150000, -18000, 1000)), 0);
    EXPECT_EQ(Jonctions(ElemType::kRaccordT), (std::vector<Jonction>{{a, 1, mur, proche}}));
    EXPECT_NEAR(YMin(a), 20000, 1e-3);
    EXPECT_EQ(t->GetID1(), 0u);
    EXPECT_EQ(t->GetID2(), mur);

    const Liste* undo = base->GetUndo(0);
    Shift(true);
    ASSERT_EQ(Clic(XPoint3(200000, 62000, 1000)), 0);
    Shift(false);
    EXPECT_EQ(Jonctions(ElemType::kRaccordT),
              (std::vector<Jonction>{{a, 1, mur, proche}, {b, 1, mur, proche}}));
    EXPECT_NEAR(YMin(b), 20000, 1e-3);
    EXPECT_EQ(Instantanes(undo), 1);
    Annuler();
    EXPECT_EQ(JonctionsT().size(), 1u);
    EXPECT_NEAR(YMin(b), 60000, 1e-3);

    // Without Shift the through wall is forgotten: the click only picks.
    ASSERT_EQ(Clic(XPoint3(200000, 62000, 1000)), 0);
    EXPECT_EQ(t->GetID1(), b);
    EXPECT_EQ(t->GetID2(), 0u);
    EXPECT_EQ(JonctionsT().size(), 1u);
}

// 332 joins the clicked end of block 1 to the face of block 2 that faces
// it, even when block 2 is clicked at its far end.
TEST_F(OutilsRaccord, StraightJunctionToTheFacingEnd) {
    const uint32_t m1 = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    const uint32_t m2 = Mur(XPoint3(100000, 0, 0), XPoint3(200000, 0, 0));
    ASSERT_NE(m2, 0u);
    Outil<FoncRaccord0>(332);
    ASSERT_EQ(Clic(XPoint3(99000, 0, 1000)), 0);
    ASSERT_EQ(Clic(XPoint3(199000, 0, 1000)), 0);
    const auto j = Jonctions(ElemType::kRaccordT);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0], (Jonction{m1, FaceVers(m1, XVecteur3(1, 0, 0)), m2, FaceVers(m2, XVecteur3(-1, 0, 0))}));
}

// 331 on the top face of the through wall asks question 179 inside the
// click, then goes on with face 5: the distance test cannot turn it, since
// the joined wall runs along the end faces. No wall joins a top face: the
// junction is refused with message 5 and the joined wall keeps its length.
TEST_F(OutilsRaccord, SideJunctionOnATopFaceAsksFirst) {
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(300000, 0, 0));
    const uint32_t a = Mur(XPoint3(100000, 150000, 0), XPoint3(100000, 60000, 0));
    ASSERT_NE(a, 0u);
    const double h = B(mur)->GetPtHaut(0).z;
    // Seen across the wall, the top face is one side of its section.
    doc->GetDessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 1000, 0));
    auto* t = Outil<FoncRaccordT>(331);
    ASSERT_EQ(Clic(XPoint3(100000, 62000, 1000)), 0);
    User().questions.clear();
    User().ScriptQuestion(kiv::platform::kCommandOK);
    Clic(XPoint3(150000, 0, h - 500));
    ASSERT_EQ(User().questions.size(), 1u);
    EXPECT_EQ(User().questions[0].text, GetKivMessage(179));
    EXPECT_EQ(t->GetCote2(), 5);
    EXPECT_FALSE(t->EnQuestion());
    EXPECT_TRUE(JonctionsT().empty());
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_NEAR(YMin(a), 60000, 1e-3);
}

}  // namespace
