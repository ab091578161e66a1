/*
 * Exercises the undo ring of a database: snapshots taken before changes, steps back and forward,
 * and the cases where no snapshot is made. Changer requests a snapshot and adds an element
 * carrying a number, and Etat reads the numbers back, so a whole state compares as a short list. A
 * refused undo or a failed snapshot must leave the live elements as they are.
 */
#include "database/UndoBDD.h"

#include <gtest/gtest.h>

#include <memory>

#include "ElemsDeTest.h"
#include "fakes/ScriptedUser.h"
#include "platform/Memory.h"

using namespace elemtest;

namespace {

class UndoBDDTest : public ::testing::Test {
protected:
    // The element kinds and side lists are registered before the database is created, and TearDown
    // withdraws them only after it is destroyed.
    void SetUp() override {
        EnregistrerTout();
        EnregistrerListes();
        base.reset(new BaseDD());
        // The second argument turns undo on; WithUndoOffNothingIsKept passes 0 there.
        ASSERT_EQ(base->IBaseDD(nullptr, 1, 1), 0);
    }
    void TearDown() override {
        base.reset();
        RetirerListes();
        RetirerTout();
    }

    // One change: a snapshot, then a new element with that value.
    void Changer(int32_t v) { ASSERT_NE(Ajouter<ElemA>(*base, v, true, 1), 0u); }

    // Besides collecting the values, checks that each element's id matches its position and that
    // it points to the live database, which a restored snapshot must also satisfy.
    std::vector<int32_t> Etat() {
        std::vector<int32_t> out;
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
            ElemBase* e = base->GetElem(id);
            EXPECT_EQ(e->GetID(), id);
            EXPECT_EQ(e->GetBase(), base.get());
            // The cast holds because these tests add nothing but ElemA to the database.
            out.push_back(static_cast<ElemA*>(e)->valeur);
        }
        base->Unlock();
        return out;
    }

    std::unique_ptr<BaseDD> base;
};

TEST_F(UndoBDDTest, FourUndosAfterFiveChangesRestoreTheStateAfterTheFirst) {
    for (int32_t v = 1; v <= 5; ++v)
        Changer(v);
    // Five snapshots were requested but four are kept: the empty state before the first change is
    // gone, leaving {1} as the oldest one.
    EXPECT_EQ(base->GetNbUndo(), 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(UndoBDD::IsUndoable(*base));
        UndoBDD::Undo(*base);
    }
    EXPECT_EQ(Etat(), (std::vector<int32_t>{1}));
    EXPECT_FALSE(UndoBDD::IsUndoable(*base));
    UndoBDD::Undo(*base);  // refused: nothing changes
    EXPECT_EQ(Etat(), (std::vector<int32_t>{1}));
    EXPECT_EQ(base->GetNbRedo(), 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(UndoBDD::IsRedoable(*base));
        UndoBDD::Redo(*base);
    }
    EXPECT_EQ(Etat(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(UndoBDD::IsRedoable(*base));
    EXPECT_EQ(base->GetNbUndo(), 4);
}

TEST_F(UndoBDDTest, UndoThenRedoReturnsToTheSameState) {
    Changer(10);
    Changer(20);
    const uint32_t op = base->GetNOFonc();
    UndoBDD::Undo(*base);
    EXPECT_EQ(Etat(), (std::vector<int32_t>{10}));
    // The operation number is not restored.
    EXPECT_EQ(base->GetNOFonc(), op);
    UndoBDD::Redo(*base);
    EXPECT_EQ(Etat(), (std::vector<int32_t>{10, 20}));
    // The redone element keeps its birth number, one below the operation number read after its
    // change.
    EXPECT_EQ(base->GetElem(2)->GetNaissance(), op - 1);
    base->Unlock();
    // Only two snapshots were taken, so the empty state is still in the ring and can be reached.
    UndoBDD::Undo(*base);
    UndoBDD::Undo(*base);
    EXPECT_TRUE(Etat().empty());
}

TEST_F(UndoBDDTest, ANewChangeAfterUndoDiscardsRedo) {
    Changer(1);
    Changer(2);
    UndoBDD::Undo(*base);
    ASSERT_TRUE(UndoBDD::IsRedoable(*base));
    Changer(3);
    // The state {1, 2} is given up: the new change started from {1} and now ends in {1, 3}.
    EXPECT_FALSE(UndoBDD::IsRedoable(*base));
    EXPECT_EQ(Etat(), (std::vector<int32_t>{1, 3}));
    // The stale slots are never counted as undo states.
    UndoBDD::Undo(*base);
    EXPECT_EQ(Etat(), (std::vector<int32_t>{1}));
    UndoBDD::Undo(*base);
    EXPECT_TRUE(Etat().empty());
    EXPECT_FALSE(UndoBDD::IsUndoable(*base));
}

// The record is added between two snapshots, yet undoing both leaves it in its list.
TEST_F(UndoBDDTest, SideListsAreNotPartOfASnapshot) {
    Changer(1);
    AjouterRecord(base->GetAnnexe(Annexe::kStyleTxt), "nouveau", 42);
    Changer(2);
    UndoBDD::Undo(*base);
    UndoBDD::Undo(*base);
    EXPECT_TRUE(Etat().empty());
    EXPECT_EQ(Valeurs(base->GetAnnexe(Annexe::kStyleTxt)).back(), 42);
}

TEST_F(UndoBDDTest, ABlockedReserveTakesNoSnapshot) {
    ElemA* e = base->Nouveau<ElemA>();
    ASSERT_NE(e, nullptr);
    e->IElemBase(base.get(), nullptr);
    // Called directly with 1, 1, this takes one snapshot and leaves the reserve blocked.
    ASSERT_EQ(base->AjouterElement(e, 1, 1), 0);
    base->Unlock();
    EXPECT_EQ(base->GetNbUndo(), 1);
    Changer(2);  // asks for a snapshot, the reserve is blocked
    EXPECT_EQ(base->GetNbUndo(), 1);
}

TEST_F(UndoBDDTest, WithUndoOffNothingIsKept) {
    std::unique_ptr<BaseDD> sans(new BaseDD());
    ASSERT_EQ(sans->IBaseDD(nullptr, 0, 1), 0);
    EXPECT_EQ(sans->ReserveData(), -1);
    ASSERT_NE(Ajouter<ElemA>(*sans, 1, true, 1), 0u);
    EXPECT_FALSE(UndoBDD::IsUndoable(*sans));
    EXPECT_FALSE(UndoBDD::IsRedoable(*sans));
    // Both calls must do nothing when there is no ring, rather than empty the database.
    UndoBDD::Undo(*sans);
    UndoBDD::Redo(*sans);
    EXPECT_EQ(sans->GetNbElem(), 1u);
}

TEST_F(UndoBDDTest, ASnapshotShortOfMemoryAsksAndTheChangeGoesOn) {
    Changer(1);
    // Far more records than the oldest snapshot, whose room is given back
    // first, holds.
    for (int i = 0; i < 2000; ++i)
        ASSERT_NE(Ajouter<ElemA>(*base, 100 + i), 0u);
    ScriptedUser user;
    // Queues the answer to the question that the failing snapshot puts to the user.
    user->ScriptQuestion(1);
    {
        kiv::platform::ScopedMemoryBudget budget(64);
        EXPECT_NE(base->ReserveData(), 0);
    }
    // The older snapshot was released to make room and the new one failed, so no state is left to
    // return to.
    EXPECT_FALSE(UndoBDD::IsUndoable(*base));
    UndoBDD::Undo(*base);
    // One element from Changer and 2000 from the loop, untouched by the refused undo.
    EXPECT_EQ(base->GetNbElem(), 2001u);
    // The next snapshot works again.
    Changer(7);
    EXPECT_TRUE(UndoBDD::IsUndoable(*base));
    UndoBDD::Undo(*base);
    EXPECT_EQ(base->GetNbElem(), 2001u);
}

TEST_F(UndoBDDTest, AFailedSnapshotAfterUndoLeavesNothingToRedo) {
    for (int32_t v = 1; v <= 4; ++v)
        Changer(v);
    UndoBDD::Undo(*base);
    ASSERT_TRUE(UndoBDD::IsRedoable(*base));
    ScriptedUser user;
    user->ScriptQuestion(1);
    {
        // The budget ends with this block, so the checks after it run with normal memory.
        kiv::platform::ScopedMemoryBudget budget(0);
        EXPECT_NE(base->ReserveData(), 0);
    }
    // The ring has moved: the slot a redo would return to is no longer the
    // state that was undone, so nothing may be redone over the live elements.
    EXPECT_FALSE(UndoBDD::IsRedoable(*base));
    UndoBDD::Redo(*base);
    // Still the state reached by the undo: 4 has not come back.
    EXPECT_EQ(Etat(), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
