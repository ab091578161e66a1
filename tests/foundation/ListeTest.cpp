/*
 * Checks tables of fixed-size elements, lists of variable-size records, sorted lists and the
 * stored form of a list. Records are built in place in a list's data block, join the list through
 * AjouterNouveau or Poser, and are then reached by identifiers counted from 1. Reaching a record
 * takes a lock on its list, so tests release it before they expect the list to be unlocked. The
 * chunk tests pass lists through a scratch file, and memory budgets make allocations fail on
 * demand.
 */
#include "foundation/Liste.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FakeRecord.h"
#include "fakes/FichierOctets.h"
#include "fakes/ScratchFile.h"
#include "foundation/ListeTrier.h"
#include "foundation/TKivFile.h"
#include "platform/ListDialogs.h"
#include "platform/PagesGardees.h"

namespace fs = std::filesystem;
namespace pf = kiv::platform;

// ---------------------------------------------------------------- Table

namespace {
// Copies the value out before unlocking, so no pointer into the table outlives its lock. A
// position outside the table reads as 0.
uint32_t At(Table& t, uint32_t n) {
    uint32_t v = 0;
    void* p = t.GetElement(n);
    if (p != nullptr)
        std::memcpy(&v, p, 4);
    t.Unlock();
    return v;
}
// Follows the memcmp convention despite its name: 0 means equal and 1 means different.
// AjouterNewElement relies on that to recognise a duplicate.
int SameValue(const void* a, const void* b) {
    return std::memcmp(a, b, 4) != 0;
}
}  // namespace

TEST(Table, GrowsByTenAndRemovesWithAMove) {
    Table t;
    ASSERT_EQ(t.ITable(4), 0);
    EXPECT_EQ(t.GetCapacite(), 10u);
    // Ajouter returns the position of the new element, counted from 1. The first ten fill the
    // initial capacity, and the eleventh makes it grow from 10 to 20.
    for (uint32_t v = 1; v <= 11; ++v)
        EXPECT_EQ(t.Ajouter(&v), v);
    EXPECT_EQ(t.GetCapacite(), 20u);
    EXPECT_EQ(t.GetCurseur(), 11u);
    EXPECT_EQ(t.GetElement(0), nullptr);
    EXPECT_EQ(t.GetElement(12), nullptr);

    Table five;
    five.ITable(4);
    for (uint32_t v = 1; v <= 5; ++v)
        five.Ajouter(&v);
    // Removing position 3 from 1, 2, 3, 4, 5 leaves 1, 2, 4, 5: the later elements each move down
    // one place. Position 5 is then out of range, which the last check uses.
    EXPECT_EQ(five.SupprimeElement(3), 0);
    EXPECT_EQ(five.GetNbElem(), 4u);
    EXPECT_EQ(At(five, 3), 4u);
    EXPECT_EQ(At(five, 4), 5u);
    EXPECT_EQ(five.SupprimeElement(0), -1);
    EXPECT_EQ(five.SupprimeElement(5), -1);
}

TEST(Table, SetNbElemIsClampedToTheCapacity) {
    Table t;
    t.ITable(8);
    // The request for 500 stops at the capacity of 10, and the cursor follows to the same value.
    // Position 10 is then reachable although nothing was added through Ajouter.
    t.SetNbElem(500);
    EXPECT_EQ(t.GetNbElem(), 10u);
    EXPECT_EQ(t.GetCurseur(), 10u);
    EXPECT_NE(t.GetElement(10), nullptr);
    EXPECT_EQ(t.GetElement(11), nullptr);
    t.UnlockAll();
}

TEST(Table, AjouterNewElementRefusesDuplicates) {
    Table t;
    t.ITable(4);
    uint32_t a = 7, b = 8;
    // Without a comparison function the element is refused with -1, while a duplicate gives -2.
    // Neither adds anything, so the count ends at 2.
    EXPECT_EQ(t.AjouterNewElement(&a, nullptr), -1);
    EXPECT_EQ(t.AjouterNewElement(&a, &SameValue), 0);
    EXPECT_EQ(t.AjouterNewElement(&b, &SameValue), 0);
    EXPECT_EQ(t.AjouterNewElement(&a, &SameValue), -2);
    EXPECT_EQ(t.GetNbElem(), 2u);
}

TEST(Table, LockedBlockRefusesGrowthAndRestoresCapacity) {
    Table t;
    t.ITable(4);
    uint32_t v = 1;
    // Fills the table to its capacity of 10, so that the next Ajouter has to grow the block.
    for (int i = 0; i < 10; ++i)
        t.Ajouter(&v);
    ASSERT_NE(t.GetElement(1), nullptr);  // holds a lock
    EXPECT_EQ(t.AgrandirTable(10), kMemoLocked);
    EXPECT_EQ(t.GetCapacite(), 10u);
    // A full table whose block is locked cannot grow, so Ajouter reports 0, which is no valid
    // position.
    EXPECT_EQ(t.Ajouter(&v), 0u);
    EXPECT_EQ(t.GetNbElem(), 10u);
    t.UnlockAll();
    // Once unlocked, room for 25 more than the 10 elements held gives a capacity of 35. Compacte
    // then brings it back to the 10 in use.
    EXPECT_EQ(t.AjouterPossible(25), 0);
    EXPECT_EQ(t.GetCapacite(), 35u);
    EXPECT_EQ(t.Compacte(), 0);
    EXPECT_EQ(t.GetCapacite(), 10u);
}

TEST(Table, IterationCloneAndEmpty) {
    Table t;
    t.ITable(4);
    for (uint32_t v = 10; v <= 12; ++v)
        t.Ajouter(&v);
    std::vector<uint32_t> seen;
    // The walk leaves its locks in place, so the pointers stay usable during the loop and one
    // UnlockAll afterwards releases them together.
    for (void* p = t.GetPremier(); p != nullptr; p = t.GetSuivant()) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        seen.push_back(v);
    }
    t.UnlockAll();
    EXPECT_EQ(seen, (std::vector<uint32_t>{10, 11, 12}));
    Table copy;
    copy.ITable(4);
    EXPECT_EQ(t.TClone(&copy), 0);
    EXPECT_EQ(copy.GetNbElem(), 3u);
    EXPECT_EQ(At(copy, 2), 11u);
    EXPECT_EQ(t.Vider(), 0);
    EXPECT_EQ(t.GetNbElem(), 0u);
    EXPECT_EQ(t.GetCapacite(), 0u);
    EXPECT_EQ(t.GetPremier(), nullptr);
    // Emptying took the capacity to 0, yet the table needs no new ITable: the next Ajouter makes
    // room again and numbering restarts at 1.
    uint32_t v = 5;
    EXPECT_EQ(t.Ajouter(&v), 1u);
}

// ---------------------------------------------------------------- Liste

namespace {

class ListeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(liste.IListe(FourCC("TEST"), nullptr, 0), 0); }

    // Construire places the record in the list's block, and AjouterNouveau makes it part of the
    // list and gives its identifier. 0 means there was no room. Without a list argument the record
    // goes to the fixture's own list.
    uint32_t Add(const char* name, int32_t value = 0, uint32_t link = 0, Liste* l = nullptr) {
        Liste& target = l != nullptr ? *l : liste;
        FakeRecord* r = target.Construire<FakeRecord>(name, value, link);
        if (r == nullptr)
            return 0;
        return target.AjouterNouveau();
    }
    // Leaves the list locked so the returned pointer can be used; the caller must unlock the same
    // list. The cast holds because the lists read through it contain FakeRecord objects.
    FakeRecord* Rec(uint32_t id, Liste* l = nullptr) {
        return static_cast<FakeRecord*>((l != nullptr ? *l : liste).GetElement(id));
    }
    // Copies the name before unlocking. Since one Unlock drops every lock of the list, a caller
    // must not rely on pointers it obtained earlier from that list.
    std::string NameOf(uint32_t id, Liste* l = nullptr) {
        FakeRecord* r = Rec(id, l);
        std::string n = r != nullptr ? r->nom : "<none>";
        (l != nullptr ? *l : liste).Unlock();
        return n;
    }

    Liste liste;
};

}  // namespace

TEST_F(ListeTest, OneUnlockReleasesEveryRecordLock) {
    Add("a");
    Add("b");
    EXPECT_FALSE(liste.IsLocked());
    ASSERT_NE(liste.GetElement(1), nullptr);
    ASSERT_NE(liste.GetElement(2), nullptr);
    // Two records reached make a count of 2. The failed requests for 3 and 0 that follow leave
    // nothing extra to release.
    EXPECT_EQ(liste.GetLockCount(), 2);
    EXPECT_EQ(liste.GetElement(3), nullptr);
    EXPECT_EQ(liste.GetElement(0), nullptr);
    liste.Unlock();
    EXPECT_FALSE(liste.IsLocked());
}

TEST_F(ListeTest, DoToAllKeepsTheCallersLocks) {
    for (const char* n : {"a", "b", "c"})
        Add(n);
    int visited = 0;
    auto count = [](ElemListe*, void* c) { ++*static_cast<int*>(c); };
    EXPECT_EQ(liste.DoToAll(count, &visited), 3u);
    EXPECT_EQ(visited, 3);
    EXPECT_FALSE(liste.IsLocked());

    // With one lock already held, the visit may not unlock at its end, as that would also drop the
    // caller's lock. The count is therefore 1 held plus 3 visited, which makes 4.
    FakeRecord* held = Rec(1);
    EXPECT_EQ(liste.DoToAll(count, &visited), 3u);
    EXPECT_EQ(liste.GetLockCount(), 4);
    EXPECT_STREQ(held->nom, "a");
    liste.Unlock();
}

TEST_F(ListeTest, IndexGrowsWhileRecordsAreHeldAndPointersStayValid) {
    for (int i = 0; i < 10; ++i)
        Add("r", i);
    EXPECT_EQ(liste.GetCapaciteIndex(), 10u);
    FakeRecord* held = Rec(3);
    EXPECT_EQ(Add("eleventh", 11), 11u);
    EXPECT_EQ(liste.GetCapaciteIndex(), 20u);
    // The held record neither moved nor lost its lock.
    EXPECT_EQ(held, Rec(3));
    // Values were numbered from 0 while identifiers start at 1, so record 3 holds 2.
    EXPECT_EQ(held->valeur, 2);
    EXPECT_TRUE(liste.IsLocked());
    // Many more additions, with the data block growing under the held lock.
    for (int i = 0; i < 5000; ++i)
        ASSERT_NE(Add("more", i), 0u);
    EXPECT_EQ(held, liste.GetElement(3));
    EXPECT_EQ(held->valeur, 2);
    liste.Unlock();
}

TEST_F(ListeTest, DataBlockGrowsWithSlack) {
    EXPECT_EQ(liste.GetTailleBloc(), 0);
    void* place = liste.GetNouveau(5000);
    ASSERT_NE(place, nullptr);
    // The block is 10000 bytes larger than the 5000 asked for, so small records added next need no
    // new growth.
    EXPECT_EQ(liste.GetTailleBloc(), 15000);
    // GetNouveau gives raw room, so the caller constructs the record there and sets its size words
    // before AjouterNouveau, which counts the list's data from them.
    ElemListe* r = ::new (place) ElemListe();
    r->SetTaille(5000);
    r->SetTailleMax(5000);
    EXPECT_EQ(liste.GetNbElem(), 0u);  // not part of the list before AjouterNouveau
    EXPECT_EQ(liste.AjouterNouveau(), 1u);
    EXPECT_EQ(liste.GetTailleData(), 5000u);
    EXPECT_FALSE(liste.IsLocked());
    EXPECT_TRUE(liste.IsModified());
}

TEST_F(ListeTest, RecordSizesKeepRecordsAligned) {
    const char bytes[5] = {1, 2, 3, 4, 5};
    uint32_t id = liste.StoreData(bytes, 5);
    ASSERT_EQ(id, 1u);
    ElemListe* r = liste.GetElement(id);
    // Five bytes after the header would end off an 8-byte boundary. The size is rounded up, and so
    // the record stored next starts aligned, as the check on record 2 shows.
    EXPECT_EQ(r->GetTaille() % 8, 0u);
    EXPECT_GE(r->GetTaille(), sizeof(ElemListe) + 5);
    EXPECT_EQ(std::memcmp(r->GetDataPtr(), bytes, 5), 0);
    EXPECT_EQ(r->GetID(), 1u);
    liste.Unlock();
    EXPECT_EQ(Add("next"), 2u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Rec(2)) % 8, 0u);
    liste.Unlock();
}

TEST_F(ListeTest, GetNouveauFailsCleanlyWhenMemoryIsShort) {
    Add("a");
    uint32_t used = liste.GetTailleData();
    {
        // With the budget in force the block cannot grow for 20000 bytes. The failure must leave
        // the count, the used size and the lock state as they were before the call.
        pf::ScopedMemoryBudget budget(100);
        EXPECT_EQ(liste.GetNouveau(20000), nullptr);
    }
    EXPECT_EQ(liste.GetNbElem(), 1u);
    EXPECT_EQ(liste.GetTailleData(), used);
    EXPECT_FALSE(liste.IsLocked());
}

TEST_F(ListeTest, CompacterRenumbersAndTranslatesLinks) {
    // The links form the case: one points to three, and three points to two, the record about to
    // be removed.
    Add("one", 1, 3);
    Add("two", 2, 0);
    Add("three", 3, 2);
    // The size is noted before the removal because Compacter returns the bytes it gained, which
    // here are those of this single record.
    uint32_t sizeTwo = Rec(2)->GetTaille();
    Rec(2)->Effacer();
    liste.Unlock();
    EXPECT_EQ(liste.Compacter(), static_cast<int32_t>(sizeTwo));
    EXPECT_FALSE(liste.IsLocked());
    ASSERT_EQ(liste.GetNbElem(), 2u);
    FakeRecord* first = Rec(1);
    FakeRecord* second = Rec(2);
    EXPECT_STREQ(first->nom, "one");
    EXPECT_EQ(first->lien, 2u);  // pointed at old 3, now 2
    EXPECT_STREQ(second->nom, "three");
    EXPECT_EQ(second->GetID(), 2u);
    EXPECT_EQ(second->lien, 0u);  // pointed at the removed record
    liste.Unlock();
    EXPECT_EQ(liste.GetTailleData(), 2 * Liste::Arrondi(sizeof(FakeRecord)));
    // Compacting also gives back the slack: the block ends up exactly as large as the two records
    // left.
    EXPECT_EQ(static_cast<uint32_t>(liste.GetTailleBloc()), liste.GetTailleData());
    EXPECT_EQ(Add("four"), 3u);
}

TEST_F(ListeTest, AgrandirElementMovesTheTailAndTheFollowingRecords) {
    char data[40];
    for (int i = 0; i < 40; ++i)
        data[i] = static_cast<char>(i);
    // Forty bytes are a multiple of 8, so the record has no padding and its last 8 bytes are data
    // 32 to 39. The size check below confirms this.
    ASSERT_EQ(liste.StoreData(data, 40), 1u);
    Add("after", 9);
    uint32_t before = liste.GetTailleData();
    ElemListe* r = liste.GetElement(1);
    uint32_t size = r->GetTaille();
    liste.Unlock();

    // Opens 16 bytes inside the record while its last 8 bytes move to the new end. The record
    // after it has to shift by 16 as well, and its identifier must still find it.
    EXPECT_EQ(liste.AgrandirElement(1, 16, 8), 0);
    EXPECT_FALSE(liste.IsLocked());
    r = liste.GetElement(1);
    EXPECT_EQ(r->GetTaille(), size + 16);
    const char* bytes = reinterpret_cast<const char*>(r);
    // The last 8 bytes of the record followed it to its new end.
    ASSERT_EQ(size, sizeof(ElemListe) + 40);
    EXPECT_EQ(std::memcmp(bytes + size + 16 - 8, data + 32, 8), 0);
    EXPECT_EQ(std::memcmp(static_cast<char*>(r->GetDataPtr()), data, 24), 0);
    liste.Unlock();
    EXPECT_EQ(liste.GetTailleData(), before + 16);
    EXPECT_EQ(NameOf(2), "after");

    // A negative amount closes the gap again with the same 8-byte tail, so the used size returns
    // to its starting value.
    EXPECT_EQ(liste.AgrandirElement(1, -16, 8), 0);
    EXPECT_EQ(NameOf(2), "after");
    EXPECT_EQ(liste.GetTailleData(), before);
    // Identifier 3 does not exist in a list of two records, so the call reports -1.
    EXPECT_EQ(liste.AgrandirElement(3, 8, 0), -1);
    EXPECT_EQ(liste.AgrandirElement(1, -4000, 0), -1);  // would eat the header
}

TEST_F(ListeTest, LastRecordCopiesAndNames) {
    Add("alpha", 1);
    Add("beta", 2);
    Add("gamma", 3);
    // The copy lives in a block of its own that the caller locks, unlocks and deletes. The list
    // itself is not left locked.
    TMemo* copy = liste.GetCopyElement(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(liste.IsLocked());
    FakeRecord* c = nullptr;
    copy->Lock(&c);
    EXPECT_STREQ(c->nom, "beta");
    copy->Unlock();
    delete copy;
    EXPECT_EQ(liste.GetCopyElement(9), nullptr);

    // The probe shares its name with record 3 but has value 0 instead of 3. It is still found, so
    // the match does not need all fields to be equal.
    FakeRecord probe("gamma", 0);
    EXPECT_EQ(liste.ExisteElem(&probe), 3u);
    liste.Unlock();
    EXPECT_EQ(liste.GetNamedElementIndex("beta", 1), 2u);
    // The second argument is where the search starts: beta is record 2, so a search from 3 misses
    // it. The next check shows that case counts.
    EXPECT_EQ(liste.GetNamedElementIndex("beta", 3), 0u);
    EXPECT_EQ(liste.GetNamedElementIndex("Beta", 1), 0u);
    // A record marked deleted keeps its place and identifier, but searches by name and the count
    // of sortable records pass over it.
    Rec(2)->Effacer();
    liste.Unlock();
    EXPECT_EQ(liste.GetNamedElementIndex("beta", 1), 0u);
    EXPECT_EQ(liste.GetNbElemTrier(), 2u);
    EXPECT_FALSE(liste.IsLocked());

    uint32_t used = liste.GetTailleData();
    liste.SupprimeLastElement(2);  // not the last: nothing
    EXPECT_EQ(liste.GetNbElem(), 3u);
    // Removing the last record gives its rounded size back to the used data, unlike marking it
    // deleted, which leaves the data in place.
    liste.SupprimeLastElement(3);
    EXPECT_EQ(liste.GetNbElem(), 2u);
    EXPECT_EQ(liste.GetTailleData(), used - Liste::Arrondi(sizeof(FakeRecord)));
    liste.Unlock();

    EXPECT_EQ(liste.NumeroDansListe(1), 1u);
    // Identifier 5 is beyond the two records left, and the answer falls back to 1. An empty list
    // has no such fallback and gives 0.
    EXPECT_EQ(liste.NumeroDansListe(5), 1u);
    Liste empty;
    EXPECT_EQ(empty.NumeroDansListe(5), 0u);
}

TEST_F(ListeTest, CopiesAndEmptying) {
    Add("a", 1);
    Add("b", 2);
    // The copy takes the records into memory of its own but not the type, which stays 0 instead of
    // the source's code.
    Liste copy(&liste);
    EXPECT_EQ(copy.GetType(), 0u);
    ASSERT_EQ(copy.GetNbElem(), 2u);
    EXPECT_EQ(NameOf(2, &copy), "b");
    EXPECT_NE(Rec(1, &copy), Rec(1));
    liste.Unlock();
    copy.Unlock();

    ListeTrier target;
    target.IListe(FourCC("TARG"), nullptr, 0);
    // This record must disappear: LClone replaces the content of its target instead of appending
    // to it, so the count afterwards is 2 and not 3.
    Add("old", 0, 0, &target);
    EXPECT_EQ(liste.LClone(&target), 0);
    ASSERT_EQ(target.GetNbElem(), 2u);
    EXPECT_EQ(NameOf(1, &target), "a");
    EXPECT_EQ(target.GetTailleData(), liste.GetTailleData());

    liste.Vider();
    EXPECT_EQ(liste.GetNbElem(), 0u);
    EXPECT_EQ(liste.GetTailleData(), 0u);
    // Vider frees the data block too, and the next record added starts again at identifier 1.
    EXPECT_EQ(liste.GetTailleBloc(), 0);
    EXPECT_EQ(Add("fresh"), 1u);
}

namespace {
// Plays the user's part in the rename dialog. It notes the proposed name and length limit before
// deciding, so a test can inspect them for a cancelled dialog too; name changes only when confirm
// is set.
struct FakeDialogs : pf::ListDialogs {
    bool RenameRecord(TKivDoc*, std::string& name, int maxLength) override {
        shown = name;
        max = maxLength;
        if (!confirm)
            return false;
        name = answer;
        return true;
    }
    bool confirm = true;
    std::string answer;
    std::string shown;
    int max = 0;
};
}  // namespace

TEST(ElemListe, EditRenamesThroughTheDialog) {
    FakeRecord r("Layer 1", 0);
    // With no dialogs installed there is nobody to answer, so the edit counts as cancelled and the
    // name stays.
    EXPECT_FALSE(r.Edit(nullptr));  // headless: cancelled
    EXPECT_STREQ(r.nom, "Layer 1");
    FakeDialogs dialogs;
    pf::SetListDialogs(&dialogs);
    dialogs.answer = "Walls";
    EXPECT_TRUE(r.EditPlus(nullptr, nullptr));
    EXPECT_EQ(dialogs.shown, "Layer 1");
    // The limit of 31 characters leaves one of the 32 bytes of nom for the terminator.
    EXPECT_EQ(dialogs.max, 31);
    EXPECT_STREQ(r.nom, "Walls");
    dialogs.confirm = false;
    dialogs.answer = "Other";
    EXPECT_FALSE(r.Edit(nullptr));
    EXPECT_STREQ(r.nom, "Walls");
    // The dialogs object is local to this test, so it must be uninstalled before it goes out of
    // scope; later edits would otherwise reach a dead object.
    pf::SetListDialogs(nullptr);
}

TEST(ElemListe, CounterSortKeyIsNumeric) {
    FakeRecord r("x", 0);
    r.SetCompteur(42);
    char key[kTailleNomElem];
    r.GetNameForTri(key, 4);
    // Leading spaces align the digits on the right, which makes text order agree with number
    // order: 5 sorts before 20, and 20 before 100. Any counter sort built on these keys needs that
    // padding.
    EXPECT_STREQ(key, "          42");
    r.GetNameForTri(key, 1);
    EXPECT_STREQ(key, "x");
}

// ---------------------------------------------------------------- ListeTrier

namespace {
// Replaces the inherited SetUp, so trier is the list made ready here and liste is not. Tests
// therefore pass the address of trier to Add and Rec.
class ListeTrierTest : public ListeTest {
protected:
    void SetUp() override { ASSERT_EQ(trier.IListe(FourCC("TRIE"), nullptr, 0), 0); }
    // Reads the names through the current sort order. The loop runs to GetNbElemTrier, which
    // leaves out deleted records, and one Unlock at the end releases what the loop locked.
    std::vector<std::string> Sorted() {
        std::vector<std::string> names;
        uint32_t n = trier.GetNbElemTrier();
        for (uint32_t i = 1; i <= n; ++i) {
            auto* r = static_cast<FakeRecord*>(trier.GetElementTrier(i));
            names.push_back(r != nullptr ? r->nom : "<none>");
        }
        trier.Unlock();
        return names;
    }
    ListeTrier trier;
};
}  // namespace

TEST_F(ListeTrierTest, SortsByNameWithoutCaseAndSkipsDeleted) {
    Add("b", 0, 0, &trier);
    Add("A", 0, 0, &trier);
    Add("c", 0, 0, &trier);
    Add("gone", 0, 0, &trier);
    Rec(4, &trier)->Effacer();
    trier.Unlock();
    EXPECT_EQ(Sorted(), (std::vector<std::string>{"b", "A", "c"}));  // identifier order before sorting
    trier.Trier(1);
    EXPECT_EQ(trier.GetOrdre(), 1);
    EXPECT_EQ(Sorted(), (std::vector<std::string>{"A", "b", "c"}));
    // Rank 1 is now A, which was added second, so its identifier is 2. A rank past the sorted
    // records, such as 9, comes back unchanged.
    EXPECT_EQ(trier.GetIDRef(1), 2u);
    EXPECT_EQ(trier.GetIDRef(9), 9u);
    trier.Trier(2);
    EXPECT_EQ(Sorted(), (std::vector<std::string>{"c", "b", "A"}));
    Add("a0", 0, 0, &trier);
    // Order 3 sorts again by the order already stored, here 2, and does not replace it. That
    // brings in a0, which in descending order without case falls between b and A.
    trier.Trier(3);  // again in the stored order
    EXPECT_EQ(trier.GetOrdre(), 2);
    EXPECT_EQ(Sorted(), (std::vector<std::string>{"c", "b", "a0", "A"}));
    EXPECT_FALSE(trier.IsLocked());
}

TEST_F(ListeTrierTest, SortsByUseCounter) {
    // The values are chosen so that plain text order would be wrong: unpadded, 100 would come
    // before 20 and 5.
    const int32_t counts[] = {5, 100, 20};
    const char* names[] = {"five", "hundred", "twenty"};
    for (int i = 0; i < 3; ++i) {
        Add(names[i], 0, 0, &trier);
        Rec(i + 1, &trier)->SetCompteur(counts[i]);
        trier.Unlock();
    }
    trier.Trier(4);
    EXPECT_EQ(Sorted(), (std::vector<std::string>{"five", "twenty", "hundred"}));
    trier.Trier(5);
    EXPECT_EQ(Sorted(), (std::vector<std::string>{"hundred", "twenty", "five"}));
}

TEST_F(ListeTrierTest, CompacterOnlyDropsDeletedRecordsAtTheEnd) {
    Add("one", 0, 0, &trier);
    Add("two", 0, 0, &trier);
    Add("three", 0, 0, &trier);
    // One deleted record sits at the start and one at the end. The first must stay, since dropping
    // it would change the identifiers of the records after it.
    Rec(1, &trier)->Effacer();
    Rec(3, &trier)->Effacer();
    trier.Unlock();
    uint32_t used = trier.GetTailleData();
    // The result is 0 bytes gained although the count falls from 3 to 2: the data of the dropped
    // record stays in the block.
    EXPECT_EQ(trier.Compacter(), 0);
    EXPECT_EQ(trier.GetNbElem(), 2u);
    EXPECT_EQ(trier.GetTailleData(), used);
    EXPECT_EQ(Add("four", 0, 0, &trier), 3u);
    auto* four = Rec(3, &trier);
    auto* two = Rec(2, &trier);
    // The new record takes identifier 3 again but lies after the bytes of the dropped one, so it
    // starts two record sizes past record 2 instead of one.
    EXPECT_EQ(reinterpret_cast<char*>(four) - reinterpret_cast<char*>(two),
              2 * static_cast<std::ptrdiff_t>(Liste::Arrondi(sizeof(FakeRecord))));
    EXPECT_STREQ(four->nom, "four");
    trier.Unlock();

    // With no deleted record at the end nothing changes, the cursor included.
    ASSERT_NE(trier.GetPremier(), nullptr);
    trier.Unlock();
    EXPECT_EQ(trier.Compacter(), 0);
    EXPECT_EQ(trier.GetNbElem(), 3u);
    // The cursor was set on record 1 before compacting and still answers with it, even though that
    // record is marked deleted.
    auto* current = static_cast<FakeRecord*>(trier.GetCourant());
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(current->nom, "one");
    trier.Unlock();
}

// ---------------------------------------------------------------- list chunk

namespace {

// A record that stores a chosen number of bytes.
struct SizedRecord : ElemListe {
    int32_t stored = 0;
    // The size words describe the object in memory. The bytes it stores are counted apart, in
    // stored, so the two sizes can differ.
    SizedRecord() { taille = tailleMax = sizeof(SizedRecord); }
    // Writes a, b, c and so on, which lets a test tell from a byte's value where in the record it
    // belongs. DoNeedDiskSpace must report the same number of bytes.
    int16_t Write(TKivFile* f) override {
        int16_t err = 0;
        for (int32_t i = 0; i < stored; ++i)
            err |= f->Write(static_cast<char>('a' + i));
        return err;
    }
    void DoNeedDiskSpace(int32_t& size) override { size += stored; }
};

class ChunkTest : public ListeTest, protected ScratchFile {
protected:
    ChunkTest() : ScratchFile("kivliste", "liste.bin") {}

    // Starts from a new file each time, so no bytes of a longer earlier list remain after the
    // chunk. Errors from writing and closing are merged, so nonzero means that one of them failed.
    int16_t WriteList(Liste& l) {
        fs::remove(path);
        TKivFile f;
        f.Specify(path);
        f.CreateFile();
        f.OpenDataFork(pf::fsRdWrPerm);
        int16_t err = l.WriteListe(&f, FourCC("UNIT"));
        err |= f.CloseDataFork();
        return err;
    }
    // Reads the chunk back: the tag, then the records.
    int16_t ReadList(Liste& l, uint32_t* tag = nullptr) {
        TKivFile f;
        f.Specify(path);
        if (f.OpenDataFork(pf::fsRdPerm) != 0)
            return -43;
        uint32_t t = 0;
        int16_t err = f.Read(&t);
        if (tag)
            *tag = t;
        // The tag has been consumed here, so ReadRecords begins at the size word. It is skipped
        // when the tag could not be read.
        if (err == 0)
            err = l.ReadRecords<FakeRecord>(&f, FakeRecord::kStored);
        f.CloseDataFork();
        return err;
    }
    static int32_t Le32(const std::vector<unsigned char>& b, std::size_t at) { return int32_t(Lit32LE(b, at)); }
};

}  // namespace

TEST_F(ChunkTest, ChunkSizeCountsTheStoredRecords) {
    Liste sized;
    sized.IListe(FourCC("SIZE"), nullptr, 0);
    sized.Construire<SizedRecord>()->stored = 10;
    sized.AjouterNouveau();
    sized.Construire<SizedRecord>()->stored = 20;
    sized.AjouterNouveau();
    int32_t need = 0;
    sized.DoNeedDiskSpace(need);
    // Tag, size word and record count take 4 bytes each, which makes 12, and the records add 10
    // and 20: 42 in all.
    EXPECT_EQ(need, 42);
    ASSERT_EQ(WriteList(sized), 0);
    EXPECT_FALSE(sized.IsLocked());
    std::vector<unsigned char> b = Bytes();
    ASSERT_EQ(b.size(), 42u);
    // The tag is stored as a little-endian number, so its letters appear in reverse.
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "TINU");
    // The size word covers what follows it: 4 bytes of count and 30 of records. The tag and the
    // word itself are left out.
    EXPECT_EQ(Le32(b, 4), 34);
    EXPECT_EQ(Le32(b, 8), 2);
    EXPECT_EQ(b[12], 'a');
    // The first record starts at byte 12 and is 10 bytes long, so the second starts at 22, and its
    // twentieth letter is the file's last byte, 41.
    EXPECT_EQ(b[22], 'a');
    EXPECT_EQ(b[41], 'a' + 19);
}

TEST_F(ChunkTest, WrittenAndReadBackGivesTheSameRecords) {
    Add("first", 10, 2);
    Add("second", -20, 1);
    Add("third", 30);
    Rec(3)->Effacer();
    Rec(2)->SetCompteur(7);
    liste.Unlock();
    ASSERT_EQ(WriteList(liste), 0);

    Liste back;
    back.IListe(FourCC("UNIT"), nullptr, 0);
    uint32_t tag = 0;
    ASSERT_EQ(ReadList(back, &tag), 0);
    EXPECT_EQ(tag, FourCC("UNIT"));
    ASSERT_EQ(back.GetNbElem(), 3u);
    for (uint32_t id = 1; id <= 3; ++id) {
        FakeRecord* a = Rec(id);
        FakeRecord* b = Rec(id, &back);
        EXPECT_STREQ(a->nom, b->nom);
        EXPECT_EQ(a->valeur, b->valeur);
        EXPECT_EQ(a->lien, b->lien);
        EXPECT_EQ(a->GetCompteur(), b->GetCompteur());
        EXPECT_EQ(a->efface, b->efface);
        // Identifiers are not among the fields a record writes; they come from the order in which
        // the records are read back.
        EXPECT_EQ(b->GetID(), id);
    }
    liste.Unlock();
    back.Unlock();
}

TEST_F(ChunkTest, CorruptChunksAreRefusedAndTheListKeepsItsRecords) {
    Add("first", 1);
    Add("second", 2);
    ASSERT_EQ(WriteList(liste), 0);
    const std::vector<unsigned char> good = Bytes();

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    // Overwrites one little-endian word in a copy of the good file. Offset 4 is the chunk size and
    // offset 8 the record count.
    auto with32 = [&](std::size_t at, uint32_t v) {
        std::vector<unsigned char> b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
        return b;
    };
    cases.push_back({"size beyond the file", with32(4, 1000000)});
    cases.push_back({"negative size", with32(4, 0xFFFFFFF0u)});
    cases.push_back({"size below the count", with32(4, 2)});
    cases.push_back({"count beyond the chunk", with32(8, 0x7FFFFFFF)});
    cases.push_back({"negative count", with32(8, 0xFFFFFFFFu)});
    // The size leaves room for the count and one record, 4 + 45 = 49 bytes, while the count still
    // says 2. The file holds both records, so the chunk's own limit has to stop the reading.
    cases.push_back({"records beyond the chunk size", with32(4, 4 + FakeRecord::kStored)});
    std::vector<unsigned char> cut = good;
    // The cut takes the counter and the deletion flag of the second record, so the first one reads
    // whole before the error. It must not remain in the list.
    cut.resize(good.size() - 5);
    cases.push_back({"truncated record", cut});
    // Six bytes hold the tag and half of the size word.
    std::vector<unsigned char> headOnly(good.begin(), good.begin() + 6);
    cases.push_back({"truncated size", headOnly});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBytes(c.bytes);
        Liste held;
        held.IListe(FourCC("UNIT"), nullptr, 0);
        // A record present before the reading shows that a refused chunk neither replaces nor
        // extends what the list held.
        Add("kept", 99, 0, &held);
        EXPECT_NE(ReadList(held), 0);
        ASSERT_EQ(held.GetNbElem(), 1u);
        EXPECT_EQ(NameOf(1, &held), "kept");
        EXPECT_FALSE(held.IsLocked());
    }
}

TEST_F(ListeTest, IterationWithTheIndexCursor) {
    for (const char* n : {"a", "b", "c"})
        Add(n);
    std::string walked;
    for (ElemListe* r = liste.GetPremier(); r != nullptr; r = liste.GetSuivant())
        walked += static_cast<FakeRecord*>(r)->nom;
    EXPECT_EQ(walked, "abc");
    // Each of the three steps that returned a record left a lock; the final step that returned
    // null added none.
    EXPECT_EQ(liste.GetLockCount(), 3);
    liste.Unlock();
    liste.GetPremier();
    liste.GetSuivant();
    EXPECT_STREQ(static_cast<FakeRecord*>(liste.GetCourant())->nom, "b");
    // Offsets count from the start of the data, so one rounded record size leads to the second
    // record. An offset far past the data gives null.
    auto* atOffset = static_cast<FakeRecord*>(liste.OffsetToElemListePtr(Liste::Arrondi(sizeof(FakeRecord))));
    ASSERT_NE(atOffset, nullptr);
    EXPECT_STREQ(atOffset->nom, "b");
    EXPECT_EQ(liste.OffsetToElemListePtr(1u << 30), nullptr);
    liste.Unlock();
    EXPECT_EQ(liste.DialAdd(nullptr), 3u);
    // An unsorted list answers a rank with the record of the same identifier, so code written for
    // sorted lists can use it as well.
    EXPECT_EQ(liste.GetElementTrier(2), liste.GetElement(2));
    liste.Unlock();

    // This list did not go through IListe and holds no record, yet walking, reaching, compacting
    // and emptying it must all be harmless.
    Liste empty;
    EXPECT_EQ(empty.GetPremier(), nullptr);
    EXPECT_EQ(empty.GetElement(1), nullptr);
    EXPECT_EQ(empty.Compacter(), 0);
    empty.Vider();
}

TEST_F(ListeTest, FailedCopiesLeaveAnEmptyTarget) {
    for (int i = 0; i < 50; ++i)
        Add("record", i);
    Liste target;
    target.IListe(FourCC("TARG"), nullptr, 0);
    // The old record must go even when the copy fails: the target ends up empty, not with its
    // former content or half of the new one.
    Add("old", 0, 0, &target);
    {
        pf::ScopedMemoryBudget budget(64);
        EXPECT_NE(liste.LClone(&target), 0);
    }
    {
        pf::ScopedMemoryBudget budget(0);
        EXPECT_EQ(liste.GetCopyElement(1), nullptr);
        // A constructor has no result to report, so a failed copy shows itself as a list without
        // records.
        Liste copy(&liste);
        EXPECT_EQ(copy.GetNbElem(), 0u);
        EXPECT_EQ(copy.GetElement(1), nullptr);
    }
    EXPECT_EQ(target.GetNbElem(), 0u);
    EXPECT_EQ(target.GetTailleData(), 0u);
    EXPECT_EQ(target.GetElement(1), nullptr);
    EXPECT_FALSE(liste.IsLocked());
    // The source is untouched and the target usable again.
    EXPECT_EQ(NameOf(50), "record");
    EXPECT_EQ(liste.LClone(&target), 0);
    EXPECT_EQ(target.GetNbElem(), 50u);
}

// Room made ahead covers the records added afterwards: the index and the
// data block do not grow again for them. A request beyond what the list
// can ever hold is refused and leaves the records as they were.
TEST_F(ListeTest, RoomMadeAheadCoversTheRecordsAddedAfter) {
    for (int i = 0; i < 10; ++i)
        Add("r", i);
    ASSERT_EQ(liste.GetCapaciteIndex(), 10u);
    // The 25 records asked for come on top of the 10 present, so the index must reach at least 35.
    // The second argument is their total size in bytes, not the size of one.
    ASSERT_TRUE(liste.PrevoirPlace(25, 25 * sizeof(FakeRecord)));
    EXPECT_GE(liste.GetCapaciteIndex(), 35u);
    const uint32_t capacite = liste.GetCapaciteIndex();
    const int32_t bloc = liste.GetTailleBloc();
    for (int i = 0; i < 25; ++i)
        ASSERT_NE(Add("ahead", i), 0u);
    EXPECT_EQ(liste.GetCapaciteIndex(), capacite);
    EXPECT_EQ(liste.GetTailleBloc(), bloc);

    // Neither request fits 32-bit sizes: the first asks for 4 GB of data, the second for a number
    // of records that overflows when added to the 35 held.
    EXPECT_FALSE(liste.PrevoirPlace(1, uint64_t(1) << 32));
    EXPECT_FALSE(liste.PrevoirPlace(UINT32_MAX, 8));
    EXPECT_EQ(liste.GetNbElem(), 35u);
    EXPECT_EQ(NameOf(35), "ahead");
}

// A list filled record by record with the list held gets the same records,
// bytes, identifiers and sizes as one filled through GetNouveau and
// AjouterNouveau, across growth of its index and its data block (the
// filling starts on an empty list, with neither room told nor block).
TEST_F(ListeTest, FillingHeldGivesTheRecordsOfOneByOne) {
    Liste une;
    ASSERT_EQ(une.IListe(FourCC("TEST"), nullptr, 0), 0);
    Liste serie;
    ASSERT_EQ(serie.IListe(FourCC("TEST"), nullptr, 0), 0);
    constexpr int kNb = 5000;
    // Sizes that need padding, and that are already whole.
    auto taille = [](int i) { return uint32_t(sizeof(FakeRecord)) + uint32_t(i % 5) * 13u; };
    for (int i = 0; i < kNb; ++i) {
        // Asks for 64 bytes more than the record will use. The size word set afterwards decides
        // what the list keeps, so the surplus must not show in the data size.
        void* p = une.GetNouveau(taille(i) + 64);
        ASSERT_NE(p, nullptr);
        auto* r = ::new (p) FakeRecord(("r" + std::to_string(i)).c_str(), i, uint32_t(i / 2));
        r->SetTaille(taille(i));
        r->SetTailleMax(taille(i));
        std::memset(reinterpret_cast<char*>(r) + sizeof(FakeRecord), 0x5A, taille(i) - sizeof(FakeRecord));
        ASSERT_EQ(une.AjouterNouveau(), uint32_t(i + 1));
    }
    {
        RemplissageListe remplir(serie);
        for (int i = 0; i < kNb; ++i) {
            void* p = remplir.Place(taille(i) + 64);
            ASSERT_NE(p, nullptr) << i;
            auto* r = ::new (p) FakeRecord(("r" + std::to_string(i)).c_str(), i, uint32_t(i / 2));
            r->SetTaille(taille(i));
            r->SetTailleMax(taille(i));
            std::memset(reinterpret_cast<char*>(r) + sizeof(FakeRecord), 0x5A, taille(i) - sizeof(FakeRecord));
            // Dirty bytes where the padding will be: they are cleared.
            std::memset(static_cast<char*>(p) + taille(i), 0xEE, 7);
            ASSERT_EQ(remplir.Poser(), uint32_t(i + 1)) << i;
        }
        // The filling holds the list for as long as it lives; leaving the scope releases it, which
        // the next check needs.
        EXPECT_TRUE(serie.IsLocked());
    }
    EXPECT_FALSE(serie.IsLocked());
    EXPECT_TRUE(serie.IsModified());
    ASSERT_EQ(serie.GetNbElem(), une.GetNbElem());
    ASSERT_EQ(serie.GetTailleData(), une.GetTailleData());
    for (uint32_t id = 1; id <= une.GetNbElem(); ++id) {
        ElemListe* a = une.GetElement(id);
        ElemListe* b = serie.GetElement(id);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->GetTaille(), a->GetTaille()) << id;
        EXPECT_EQ(b->GetTailleMax(), a->GetTailleMax()) << id;
        EXPECT_EQ(b->GetID(), id);
        // Past the vtable pointer, the bytes are the same, padding included.
        EXPECT_EQ(std::memcmp(reinterpret_cast<char*>(a) + sizeof(void*), reinterpret_cast<char*>(b) + sizeof(void*),
                              a->GetTaille() - sizeof(void*)),
                  0)
            << id;
    }
    une.Unlock();
    serie.Unlock();
}

TEST_F(ListeTest, FillingRefusesARecordItCannotHold) {
    RemplissageListe remplir(liste);
    void* p = remplir.Place(sizeof(FakeRecord));
    ASSERT_NE(p, nullptr);
    // A size word smaller than a record is refused, and nothing is added.
    auto* r = ::new (p) FakeRecord("x", 1);
    r->SetTaille(4);
    EXPECT_EQ(remplir.Poser(), 0u);
    EXPECT_EQ(liste.GetNbElem(), 0u);
    // Past the room asked for and the block: refused too.
    r->SetTaille(uint32_t(liste.GetTailleBloc()) + 8);
    EXPECT_EQ(remplir.Poser(), 0u);
    // The refusals left the place in use, so the same record is accepted once its size word is
    // right, and it gets identifier 1.
    r->SetTaille(sizeof(FakeRecord));
    EXPECT_EQ(remplir.Poser(), 1u);
    {
        pf::ScopedMemoryBudget budget(100);
        // Failing to get room must not disturb the record already added, which is read again at
        // the end.
        EXPECT_EQ(remplir.Place(uint32_t(liste.GetTailleBloc()) + 100000), nullptr);
    }
    // Ends the filling while the object still exists; otherwise the lock would last until the end
    // of the test and the next check would fail.
    remplir.Finir();
    EXPECT_FALSE(liste.IsLocked());
    EXPECT_EQ(liste.GetNbElem(), 1u);
    EXPECT_EQ(NameOf(1), "x");
}

// A list told ahead that it will hold much takes the pages a large list
// closed before held: its records read as written, and the room past them
// is zero, as in fresh pages.
TEST_F(ListeTest, AListToldItWillHoldMuchServesFromPagesReleasedAndCleared) {
    // Drops pages kept from earlier tests, so that what Garde reports below comes from this test's
    // own list.
    pf::PagesGardees::Instance().Vider();
    constexpr int kNb = 40000;  // about 10 MB of records
    constexpr uint64_t kOctets = uint64_t(kNb) * 256;
    // Address of the first list's first record. It is compared after that list is gone but not
    // read through.
    const char* avant = nullptr;
    {
        Liste grande;
        ASSERT_EQ(grande.IListe(FourCC("TEST"), nullptr, 0), 0);
        ASSERT_TRUE(grande.PrevoirPlace(kNb, kOctets));
        RemplissageListe remplir(grande);
        for (int i = 0; i < kNb; ++i) {
            void* p = remplir.Place(256);
            ASSERT_NE(p, nullptr);
            // Dirties the full 256 bytes before construction. Without clearing, these values would
            // show up in the room the second list receives.
            std::memset(p, 0xC3, 256);
            auto* r = ::new (p) FakeRecord("a", i);
            r->SetTaille(256);
            r->SetTailleMax(256);
            ASSERT_NE(remplir.Poser(), 0u);
            if (i == 0) {
                avant = reinterpret_cast<const char*>(r);
            }
        }
    }
    ASSERT_TRUE(pf::PagesGardees::Instance().Garde());

    Liste suivante;
    ASSERT_EQ(suivante.IListe(FourCC("TEST"), nullptr, 0), 0);
    ASSERT_TRUE(suivante.PrevoirPlace(kNb, kOctets));
    // The pages have been handed to the new list, so none are kept any more. The address
    // comparison on its first record confirms that they are the same ones.
    EXPECT_FALSE(pf::PagesGardees::Instance().Garde());
    RemplissageListe remplir(suivante);
    for (int i = 0; i < 1000; ++i) {
        void* p = remplir.Place(sizeof(FakeRecord));
        ASSERT_NE(p, nullptr);
        if (i == 0) {
            EXPECT_EQ(p, avant);
        }
        auto* r = ::new (p) FakeRecord(("b" + std::to_string(i)).c_str(), i);
        r->SetTaille(sizeof(FakeRecord));
        ASSERT_EQ(remplir.Poser(), uint32_t(i + 1));
    }
    const auto* reste = static_cast<const unsigned char*>(remplir.Place(sizeof(FakeRecord)));
    ASSERT_NE(reste, nullptr);
    // The place just obtained begins where the 1000 records end, so the block size less the used
    // data is the room left to scan.
    const std::size_t libre = std::size_t(suivante.GetTailleBloc()) - suivante.GetTailleData();
    // Makes sure the scan covers a large part of the reused pages: about 10 MB were asked for and
    // the 1000 small records use little of it.
    ASSERT_GT(libre, std::size_t(8) << 20);
    bool zero = true;
    for (std::size_t i = 0; i < libre && zero; ++i)
        zero = reste[i] == 0;
    EXPECT_TRUE(zero);
    remplir.Finir();
    EXPECT_EQ(suivante.GetNbElem(), 1000u);
    EXPECT_EQ(NameOf(1, &suivante), "b0");
    EXPECT_EQ(NameOf(1000, &suivante), "b999");
}
