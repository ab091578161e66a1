/*
 * Runs CleanUp on small databases that are damaged on purpose, then checks the report it writes
 * and the state of the elements afterwards. Each test adds elements, upsets a count, a link or a
 * layer directly, and calls Rapport, which performs the cleaning and returns the text of the
 * report file. Since the cleaning repairs what it finds, element numbers and flags read after that
 * call describe the repaired database. The test for coincident segment ends is supplied by an
 * object that the fixture installs.
 */
#include "database/CleanUp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "FakeSnap.h"
#include "database/ECalque.h"
#include "platform/Folders.h"

using namespace snaptest;

namespace {

// Segments with equal ends are not coherent.
class SegmentsVerifies : public kiv::database::VerificationsCleanUp {
public:
    // The cast is unchecked, so segments added by these tests have to be FakeSeg objects.
    bool SegmentCoherent(ElemBase* e) override {
        auto* s = static_cast<FakeSeg*>(e);
        return !(s->a == s->b);
    }
};

class CleanUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = NouvelleBase();
        kiv::database::SetVerificationsCleanUp(&verif);
        // Removes the report of an earlier run, so that a CleanUp that writes nothing gives an
        // empty string and not old text.
        std::filesystem::remove(Chemin());
    }
    void TearDown() override {
        kiv::database::SetVerificationsCleanUp(nullptr);
        delete base;
    }
    static std::filesystem::path Chemin() { return kiv::platform::DiagnosticFile("CleanUp.txt"); }
    std::string Rapport() {
        CleanUp(base);
        // Binary mode keeps line ends and bytes above 127 exactly as written, which the exact
        // comparisons depend on.
        std::ifstream in(Chemin(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A segment whose history names numbered point 0 of `cible`.
    uint32_t SegNommant(uint32_t cible) {
        FakeSeg* s = base->Nouveau<FakeSeg>(1, 0);
        s->IElemBase(base, nullptr);
        s->Pose({0, 0, 0}, {10, 10, 0});
        // The history holds a single point, stored at index 1, and `cible` is the number that the
        // recount finds there.
        Historique* h = nullptr;
        s->GetNewHistorique(&h, 3, 1, 0);
        PntC p;
        const XPoint3 o(0, 0, 0);
        p.Init(ePointNumero, &o, cible, 0, 0, 0, nullptr, 0, 0);
        h->SetPntC(p, 1);
        EXPECT_EQ(base->AjouterElement(s, 0, 0), 0);
        base->Unlock();
        // The element is appended, so the number of elements is also its own number.
        return base->GetNbElem();
    }

    BaseDD* base = nullptr;
    SegmentsVerifies verif;
};

TEST_F(CleanUpTest, EmptyDatabaseReportEndsWithFin) {
    EXPECT_EQ(Rapport(), "\nFIN\n");
}

TEST_F(CleanUpTest, UseCountsAreRecountedFromLaterHistories) {
    ASSERT_EQ(AjouterSeg(base, {0, 0, 0}, {100, 0, 0}), 1u);
    ASSERT_EQ(AjouterSeg(base, {0, 0, 0}, {100, 0, 0}), 2u);
    SegNommant(1);
    SegNommant(1);
    SegNommant(2);
    ASSERT_EQ(E(base, 1)->GetNbUtilisation(), 2);
    for (int i = 0; i < 3; ++i) E(base, 1)->IncNbUtilisation();  // 5
    // Segment 5 names element 2, which gives it a count of 1; this brings it down to 0.
    E(base, 2)->DecNbUtilisation();                                // 0 though named
    const std::string r = Rapport();
    // Only element 1 is corrected, from 5 to 2. Element 2 keeps its 0 and gets no line, although a
    // recount would find 1.
    EXPECT_EQ(r, "Segment  id(1) Nb Use old(5) new(2) \n\nFIN\n");
    EXPECT_EQ(E(base, 1)->GetNbUtilisation(), 2);
    EXPECT_EQ(E(base, 2)->GetNbUtilisation(), 0);
}

TEST_F(CleanUpTest, DegenerateSegmentIsKilledOnlyWithoutHistory) {
    ASSERT_EQ(AjouterSeg(base, {5, 5, 0}, {5, 5, 0}), 1u);
    // The last argument gives this segment a history. It is just as degenerate as the first one,
    // but it is only reported and stays alive.
    ASSERT_EQ(AjouterSeg(base, {7, 7, 0}, {7, 7, 0}, true), 2u);
    ASSERT_EQ(AjouterSeg(base, {0, 0, 0}, {1, 0, 0}), 3u);
    const std::string r = Rapport();
    EXPECT_EQ(r,
              "Segment (1) with 2 equal points -> Distroyed\n"
              "Segment (2) with 2 equal points and with dependancy-> for info\n"
              "\nFIN\n");
    EXPECT_TRUE(E(base, 1)->Is(ElemFlag::kMort));
    EXPECT_FALSE(E(base, 2)->Is(ElemFlag::kMort));
    EXPECT_FALSE(E(base, 3)->Is(ElemFlag::kMort));
}

TEST_F(CleanUpTest, ErasedLayerStillUsedIsRestoredVisible) {
    LCalque* calques = base->GetListeCalque();
    ASSERT_NE(calques, nullptr);
    const uint32_t n = calques->AddECalque("Ancien");
    ASSERT_NE(n, 0u);
    // The flag is set directly while the layer is still unused; the segment is put on it
    // afterwards, which creates the contradiction to repair.
    calques->GetCalque(n)->SetEfface(true);
    calques->Unlock();
    ASSERT_EQ(AjouterSeg(base, {0, 0, 0}, {1, 0, 0}), 1u);
    E(base, 1)->SetCalque(static_cast<uint16_t>(n));
    const std::string r = Rapport();
    // The literal is split after \x8E because a hexadecimal escape takes in every hex digit that
    // follows, and the next letter, e, is one.
    EXPECT_EQ(r, "Calque (" + std::to_string(n) + ") eff\x8E" "e mais utilis\x8E\n\nFIN\n");
    ECalque* c = calques->GetCalque(n);
    EXPECT_FALSE(c->IsEfface());
    EXPECT_EQ(c->GetState(), ECalque::kVisible);
    calques->Unlock();
}

TEST_F(CleanUpTest, BrokenFamiliesAreReportedAndRepaired) {
    ASSERT_EQ((AjouterBoite<FakeBloc>(base, {0, 0, 0}, {500, 20, 250})), 1u);
    ASSERT_EQ((AjouterBoite<FakeHuisserie>(base, {0, 0, 0}, {90, 20, 210})), 2u);  // frame under a wall
    ASSERT_EQ((AjouterBoite<FakeRaccordL>(base, {0, 0, 0}, {20, 20, 250})), 3u);   // junction, one parent
    ASSERT_EQ((AjouterBoite<FakeAction>(base, {0, 0, 0}, {1, 1, 1})), 4u);         // replay, no father
    ASSERT_EQ(AjouterSeg(base, {0, 0, 0}, {1, 0, 0}), 5u);                        // lost brother link
    ASSERT_EQ(AjouterSeg(base, {0, 0, 0}, {1, 0, 0}), 6u);                        // father missing
    // Lier takes the child first and the parent second, so elements 2 and 3 both become children
    // of the wall.
    Lier(base, 2, 1);
    Lier(base, 3, 1);
    E(base, 5)->SetIDFrereP(6);
    E(base, 6)->SetIDPere(99);
    const std::string r = Rapport();
    // Searches for single lines, so the order of the messages is left open; only the closing FIN
    // is tied to its place.
    EXPECT_NE(r.find("Huisserie (2) enfant d'un bloc(1)\n"), std::string::npos) << r;
    EXPECT_NE(r.find("Bad Link (3)(not 2 parent)\n"), std::string::npos) << r;
    EXPECT_NE(r.find("Action modif (ouv, seg) (4) idpere(0) \n"), std::string::npos) << r;
    // After compaction the segments are 2 and 3; the renumbering drops the
    // link to the missing father.
    EXPECT_NE(r.find("Objet (2) with brother but without parent\n"), std::string::npos) << r;
    EXPECT_EQ(r.substr(r.size() - 5), "\nFIN\n");
    // Elements 2, 3 and 4 are gone. The wall keeps number 1 and segments 5 and 6 move down to 2
    // and 3.
    ASSERT_EQ(base->GetNbElem(), 3u);
    EXPECT_EQ(E(base, 1)->GetIDFils(), 0u);
    EXPECT_EQ(E(base, 2)->GetIDFrereP(), 0u);
    EXPECT_FALSE(E(base, 3)->Is(ElemFlag::kMort));  // reported only
    // The operation number advanced once.
    EXPECT_EQ(base->GetNOFoncReserve() + 1, base->GetNOFonc());
}

TEST_F(CleanUpTest, ChildThatItsFatherDoesNotListIsKilled) {
    ASSERT_EQ((AjouterBoite<FakeBloc>(base, {0, 0, 0}, {500, 20, 250})), 1u);
    ASSERT_EQ((AjouterBoite<FakeOuv>(base, {0, 0, 0}, {90, 20, 210})), 2u);
    // Sets one direction only: the child names the wall, but the wall's chain of children does not
    // contain it.
    E(base, 2)->SetIDPere(1);  // not in the wall's chain
    const std::string r = Rapport();
    EXPECT_EQ(r, "Enfant Boite (2) abandonner par pere (1) \n\nFIN\n");
    // The killed child can still be reached under its number, flagged as dead.
    EXPECT_TRUE(E(base, 2)->Is(ElemFlag::kMort));
}

TEST_F(CleanUpTest, LinksToParentsThatDoNotExistAreDroppedByTheRenumbering) {
    ASSERT_EQ(AjouterSeg(base, {0, 0, 0}, {1, 0, 0}), 1u);
    E(base, 1)->SetIDPere(99);
    E(base, 1)->SetIDMere(98);
    // Neither link produces a line, because both are already 0 when the families are examined.
    EXPECT_EQ(Rapport(), "\nFIN\n");
    EXPECT_FALSE(E(base, 1)->Is(ElemFlag::kMort));
    EXPECT_EQ(E(base, 1)->GetIDPere(), 0u);
    EXPECT_EQ(E(base, 1)->GetIDMere(), 0u);
}

TEST_F(CleanUpTest, ChecksRunWithoutAReport) {
    ASSERT_EQ(AjouterSeg(base, {5, 5, 0}, {5, 5, 0}), 1u);
    // The folder does not exist, so no report can be opened, yet the segment must still be killed.
    CleanUp(base, "/nonexistent-folder/CleanUp.txt");
    EXPECT_TRUE(E(base, 1)->Is(ElemFlag::kMort));
}

}  // namespace
