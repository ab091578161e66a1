#include "database/UndoBDD.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fakes/ScriptedUser.h"
#include "foundation/Liste.h"

namespace {

// A record carrying one number, enough to tell the states apart.
class Marque : public ElemListe {
public:
    int32_t valeur = 0;
    int32_t GetType() override { return 77; }
};

int32_t Rattachements = 0;
void CompteRattachement(Liste&) { ++Rattachements; }

class UndoBDDTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(live.IListe(0x42444420, nullptr, 1000), 0);
        ASSERT_EQ(ring.Init(true), 0);
        Rattachements = 0;
        ring.SetRattacher(&CompteRattachement);
    }

    // One change: a snapshot, then a record with that value.
    void Changer(int32_t v) {
        ASSERT_EQ(ring.ReserveData(live), 0);
        Marque* m = live.Construire<Marque>();
        ASSERT_NE(m, nullptr);
        m->valeur = v;
        ASSERT_NE(live.AjouterNouveau(), 0u);
        live.Unlock();
    }

    // The values of the live records, in identifier order.
    std::vector<int32_t> Etat() {
        std::vector<int32_t> out;
        for (uint32_t id = 1; id <= live.GetNbElem(); ++id)
            out.push_back(static_cast<Marque*>(live.GetElement(id))->valeur);
        live.Unlock();
        return out;
    }

    Liste live;
    UndoBDD ring;
};

TEST_F(UndoBDDTest, FourUndosAfterFiveChangesRestoreTheStateAfterTheFirst) {
    for (int32_t v = 1; v <= 5; ++v)
        Changer(v);
    EXPECT_EQ(ring.GetNbUndo(), 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ring.IsUndoable());
        ring.Undo(live);
    }
    EXPECT_EQ(Etat(), (std::vector<int32_t>{1}));
    EXPECT_FALSE(ring.IsUndoable());
    EXPECT_EQ(ring.GetNbRedo(), 4);
    EXPECT_EQ(Rattachements, 4);
    // Four redos come back to the last state.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ring.IsRedoable());
        ring.Redo(live);
    }
    EXPECT_EQ(Etat(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(ring.IsRedoable());
    EXPECT_EQ(ring.GetNbUndo(), 4);
}

TEST_F(UndoBDDTest, UndoThenRedoReturnsToTheSameRecordsAndIdentifiers) {
    Changer(10);
    Changer(20);
    ring.Undo(live);
    EXPECT_EQ(Etat(), (std::vector<int32_t>{10}));
    ring.Redo(live);
    EXPECT_EQ(Etat(), (std::vector<int32_t>{10, 20}));
    for (uint32_t id = 1; id <= live.GetNbElem(); ++id)
        EXPECT_EQ(live.GetElement(id)->GetID(), id);
    live.Unlock();
    // Undo is available again for both changes.
    EXPECT_EQ(ring.GetNbUndo(), 2);
    ring.Undo(live);
    ring.Undo(live);
    EXPECT_TRUE(Etat().empty());
}

TEST_F(UndoBDDTest, ANewChangeAfterUndoDiscardsRedo) {
    Changer(1);
    Changer(2);
    ring.Undo(live);
    ASSERT_TRUE(ring.IsRedoable());
    Changer(3);
    EXPECT_FALSE(ring.IsRedoable());
    EXPECT_EQ(Etat(), (std::vector<int32_t>{1, 3}));
    // The stale redo slots are never counted as undo states: walking back
    // reaches the empty start, not the discarded state.
    ring.Undo(live);
    EXPECT_EQ(Etat(), (std::vector<int32_t>{1}));
    ring.Undo(live);
    EXPECT_TRUE(Etat().empty());
    EXPECT_FALSE(ring.IsUndoable());
}

TEST_F(UndoBDDTest, BlockedReserveTakesNoSnapshot) {
    ring.SetReserveBloquee(true);
    EXPECT_EQ(ring.ReserveData(live), 0);
    EXPECT_EQ(ring.GetNbUndo(), 0);
    EXPECT_FALSE(ring.IsUndoable());
}

TEST_F(UndoBDDTest, UndoOffAnswersMinusOneAndKeepsNothing) {
    UndoBDD off;
    ASSERT_EQ(off.Init(false), 0);
    for (int i = 0; i < UndoBDD::kNbEtats; ++i)
        EXPECT_EQ(off.GetEtat(i), nullptr);
    EXPECT_EQ(off.ReserveData(live), -1);
    EXPECT_FALSE(off.IsUndoable());
    EXPECT_FALSE(off.IsRedoable());
    // Refused calls change nothing.
    off.Undo(live);
    off.Redo(live);
    EXPECT_EQ(live.GetNbElem(), 0u);
}

TEST_F(UndoBDDTest, SnapshotsAreIndependentCopies) {
    Changer(1);
    Changer(2);
    // Changing a live record does not touch the snapshot.
    static_cast<Marque*>(live.GetElement(1))->valeur = 99;
    live.Unlock();
    ring.Undo(live);
    EXPECT_EQ(Etat(), (std::vector<int32_t>{1}));
}

TEST_F(UndoBDDTest, CopyOfARingHoldsItsOwnSnapshots) {
    Changer(1);
    Changer(2);
    UndoBDD copie;
    ASSERT_EQ(copie.Copier(ring), 0);
    EXPECT_EQ(copie.GetNbUndo(), 2);
    Liste other;
    ASSERT_EQ(other.I_Liste(&live), 0);
    copie.Undo(other);
    EXPECT_EQ(other.GetNbElem(), 1u);
    EXPECT_EQ(live.GetNbElem(), 2u);
}

}  // namespace
