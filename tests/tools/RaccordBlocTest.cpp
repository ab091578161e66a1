// The junction workers on walls drawn by the wall tool: L junctions made,
// replaced and refused, the side flip of a corner taken on the wrong faces,
// T and straight junctions, the face meshes of the joined faces, and what
// killing a junction and replaying the histories do.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/Regeneration.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "tools/FoncRaccord0.h"
#include "tools/FoncRaccordL.h"
#include "tools/FoncRaccordT.h"
#include "tools/MurHarness.h"
#include "tools/RaccordBloc.h"

namespace {

class RaccordBloc : public MurHarness {
protected:
    // Two walls meeting at (100000, 0): along +x, then along +y.
    void Coin() {
        m1 = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
        m2 = Mur(XPoint3(100000, 0, 0), XPoint3(100000, 100000, 0));
        ASSERT_NE(m1, 0u);
        ASSERT_NE(m2, 0u);
    }
    void ExpectOnglet() {
        for (uint32_t m : {m1, m2}) {
            EXPECT_TRUE(ACoin(m, XPoint3(120000, -20000, 0))) << m;
            EXPECT_TRUE(ACoin(m, XPoint3(80000, 20000, 0))) << m;
        }
    }
    int16_t L(int16_t c1, int16_t c2, unsigned char* compacter, unsigned char garder = 0) {
        return FoncRaccordL::FaireRaccordL(base, Raccords(), m1, c1, m2, c2, garder, compacter, 1);
    }
    uint32_t m1 = 0, m2 = 0;
};

// Joining the same faces again kills the first junction (the database then
// wants compacting) and leaves one live junction and one mesh per face.
TEST_F(RaccordBloc, JoiningTheSameFacesAgainLeavesOneJunction) {
    Coin();
    unsigned char compacter = 9;
    ASSERT_EQ(L(1, 3, &compacter), 0);
    EXPECT_EQ(compacter, 0);
    ExpectOnglet();
    const auto premier = JonctionsL();
    ASSERT_EQ(premier.size(), 1u);
    EXPECT_EQ(Mailles().size(), 2u);

    ASSERT_EQ(L(1, 3, &compacter), 0);
    EXPECT_EQ(compacter, 1);
    const auto second = JonctionsL();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], premier[0]);
    using M = std::vector<std::pair<int16_t, uint32_t>>;
    EXPECT_EQ(MaillesDe(m1), (M{{1, 1899u}}));
    EXPECT_EQ(MaillesDe(m2), (M{{3, 1899u}}));
    ExpectOnglet();
    // Faces stay hidden by the live junction.
    EXPECT_EQ(B(m1)->GetVisibilite() & Bloc::BitsFace(1), 0u);

    // Compacting drops the dead junction and the meshes it took along.
    base->Compacter();
    EXPECT_EQ(base->GetNbElem(), 5u);
    EXPECT_EQ(JonctionsL().size(), 1u);
    EXPECT_EQ(Mailles().size(), 2u);
}

// Two walls in line have parallel faces: no mitre, nothing added, both
// walls as they were.
TEST_F(RaccordBloc, ParallelFacesAddNothing) {
    m1 = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    m2 = Mur(XPoint3(100000, 0, 0), XPoint3(200000, 0, 0));
    const auto avant1 = Bas(m1), avant2 = Bas(m2);
    const uint32_t elements = base->GetNbElem();
    unsigned char compacter = 9;
    EXPECT_NE(L(1, 3, &compacter, 1), 0);
    EXPECT_EQ(compacter, 0);
    EXPECT_EQ(base->GetNbElem(), elements);
    EXPECT_TRUE(JonctionsL().empty());
    EXPECT_TRUE(Mailles().empty());
    for (uint32_t i = 0; i < 4; ++i) {
        ExpectPt(Bas(m1)[i], avant1[i]);
        ExpectPt(Bas(m2)[i], avant2[i]);
    }
}

// Bounding the corner by the first wall's face 2 puts both far ends on one
// side of the mitre: the first wall's bounding face is swapped for face 0,
// which the stored side code then names.
TEST_F(RaccordBloc, ACornerTakenOnTheWrongSideIsFlipped) {
    Coin();
    unsigned char compacter = 0;
    ASSERT_EQ(L(0x201, 3, &compacter), 0);
    const auto j = JonctionsL();
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(R(j[0])->GetFace1(), 1);
    EXPECT_EQ(R(j[0])->GetFace2(), 3);
    ExpectOnglet();
}

// Killing a junction shows the joined faces again and kills its meshes;
// replaying every history keeps the walls of a live junction mitred.
TEST_F(RaccordBloc, KillingAndReplayingFollowTheJunction) {
    Coin();
    unsigned char compacter = 0;
    ASSERT_EQ(L(1, 3, &compacter), 0);
    EXPECT_EQ(Regeneration::ExecuteAllHistorique(*base, 1), 0);
    ExpectOnglet();
    EXPECT_EQ(B(m2)->GetVisibilite() & Bloc::BitsFace(3), 0u);
    for (uint32_t id : Mailles()) {
        auto* m = static_cast<MultiFace*>(base->GetElem(id));
        EXPECT_GT(m->GetNbPoint(), 0u) << id;
        base->Unlock();
    }

    ElemBase* j = base->GetElem(JonctionsL()[0]);
    j->Tuer(base->GetNOFonc());
    base->Unlock();
    EXPECT_EQ(B(m1)->GetVisibilite() & Bloc::BitsFace(1), Bloc::BitsFace(1));
    EXPECT_EQ(B(m2)->GetVisibilite() & Bloc::BitsFace(3), Bloc::BitsFace(3));
    EXPECT_TRUE(Mailles().empty());
}

// A T junction replaces the one already on the first block's face; a face
// that already has its mesh gets no second one.
TEST_F(RaccordBloc, ATJunctionReplacesTheOneOnItsFace) {
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
    const uint32_t bras = Mur(XPoint3(100000, 50000, 0), XPoint3(100000, 150000, 0));
    ASSERT_EQ(FoncRaccordT::FaireRaccordT(base, Raccords(), bras, 3, mur, 0, 0), 0);
    ASSERT_EQ(FoncRaccordT::FaireRaccordT(base, Raccords(), bras, 3, mur, 0, 0), 0);
    EXPECT_EQ(JonctionsT().size(), 1u);
    EXPECT_NEAR(B(bras)->GetPtBas(0).y, 20000, 1e-6);
    EXPECT_NEAR(B(bras)->GetPtBas(3).y, 20000, 1e-6);
    EXPECT_EQ(Mailles().size(), 2u);
    EXPECT_EQ(AjoutMultiface(base, 0, mur, 0), 0);
    EXPECT_EQ(Mailles().size(), 2u);
    // A face the other block cannot reach is refused.
    EXPECT_NE(FoncRaccordT::FaireRaccordT(base, Raccords(), bras, 3, mur, 1, 0), 0);
}

// A straight junction is stored as a T junction that keeps the walls'
// edges shown, and the same faces cannot be joined that way twice.
TEST_F(RaccordBloc, TheSameStraightJunctionIsRefusedTheSecondTime) {
    m1 = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    m2 = Mur(XPoint3(100000, 0, 0), XPoint3(200000, 0, 0));
    const auto avant = Bas(m1);
    ASSERT_EQ(FoncRaccord0::FaireRaccord0(base, Raccords(), m1, 1, m2, 3, 0), 0);
    const auto j = JonctionsT();
    ASSERT_EQ(j.size(), 1u);
    EXPECT_TRUE(R(j[0])->Is(ElemRelation::kFacesVisibles));
    EXPECT_EQ(Mailles().size(), 2u);
    for (uint32_t i = 0; i < 4; ++i)
        ExpectPt(Bas(m1)[i], avant[i]);

    EXPECT_EQ(FoncRaccord0::FaireRaccord0(base, Raccords(), m1, 1, m2, 3, 0), -1);
    EXPECT_EQ(JonctionsT().size(), 1u);
    // Other faces, or a T junction on the same faces, are not the same.
    EXPECT_FALSE(B(m1)->ExisteEnfantRaccord0(1, B(m2), 1));
    EXPECT_EQ(FoncRaccordT::FaireRaccordT(base, Raccords(), m1, 1, m2, 3, 0), 0);
}

// Written and read back, a straight junction comes back as a relation of
// the T junction's type that still keeps the walls' edges shown, so the
// same faces are still known to be joined end to end.
TEST_F(RaccordBloc, AStraightJunctionIsStillKnownAfterReading) {
    m1 = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    m2 = Mur(XPoint3(100000, 0, 0), XPoint3(200000, 0, 0));
    ASSERT_EQ(FoncRaccord0::FaireRaccord0(base, Raccords(), m1, 1, m2, 3, 0), 0);
    const std::filesystem::path chemin = dir / "raccord0.kiv";
    {
        TKivFile f;
        f.Specify(chemin);
        ASSERT_EQ(f.CreateFile(), 0);
        ASSERT_EQ(f.OpenDataFork(kiv::platform::fsRdWrPerm), 0);
        ASSERT_EQ(base->WriteListe(&f, FourCC("DATA")), 0);
        f.CloseDataFork();
    }
    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    {
        TKivFile f;
        f.Specify(chemin);
        ASSERT_EQ(f.OpenDataFork(kiv::platform::fsRdPerm), 0);
        uint32_t tag = 0;
        f.Read(&tag);
        ASSERT_EQ(retour.ReadListe(&f), 0);
    }
    auto* b1 = static_cast<Bloc*>(retour.GetElem(m1));
    ElemBase* b2 = retour.GetElem(m2);
    ASSERT_NE(b1, nullptr);
    ASSERT_NE(b2, nullptr);
    EXPECT_TRUE(b1->ExisteEnfantRaccord0(1, b2, 3));
    retour.Unlock();
}

// Workers given a missing block or one block twice do nothing.
TEST_F(RaccordBloc, MissingBlocksAreRefused) {
    Coin();
    const uint32_t n = base->GetNbElem();
    unsigned char compacter = 0;
    EXPECT_EQ(FoncRaccordL::FaireRaccordL(base, Raccords(), m1, 1, n + 5, 3, 1, &compacter, 0), -1);
    EXPECT_EQ(FoncRaccordL::FaireRaccordL(base, Raccords(), m1, 1, m1, 3, 1, &compacter, 0), -1);
    EXPECT_EQ(FoncRaccordT::FaireRaccordT(base, Raccords(), 0, 1, m2, 3, 1), -1);
    EXPECT_EQ(FoncRaccord0::FaireRaccord0(base, Raccords(), m1, 1, n + 1, 3, 1), -1);
    EXPECT_EQ(base->GetNbElem(), n);
}

}  // namespace
