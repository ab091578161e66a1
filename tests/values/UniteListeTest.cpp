/*
 * Checks the list of units: its 26 presets, its stored form, deletion, sorting, and the dialogs
 * that edit or add a unit. The fixture builds a fresh list for each of its tests, and a scripted
 * service stands in for the unit dialog. Record numbers start at 1 and 0 means none. An element
 * fetched from the list locks it, so whatever is needed is copied or checked before Unlock.
 */
#include "values/UniteListe.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "FichierTemp.h"
#include "fakes/ScriptedUser.h"
#include "values/ELBDD.h"
#include "values/UniteServices.h"

namespace {

// A unit dialog that applies scripted edits, and a document unit.
class FakeServices : public kiv::values::UniteServices {
public:
    // The object registers itself for its own lifetime and withdraws at the end, so a test only
    // needs a local variable and the next one finds the default services again.
    FakeServices() { kiv::values::SetUniteServices(this); }
    ~FakeServices() override { kiv::values::SetUniteServices(nullptr); }

    // Takes one scripted name per call. The first check holds the callers to a rule: while the
    // dialog is open, the global unit must be the one being edited. Only the name is changed, so
    // the rest of the result shows what the working unit started from.
    bool EditUnite(TKivDoc*, Unite& travail) override {
        EXPECT_STREQ(ELBDD::GetUnit()->GetNamePtr(), travail.GetNamePtr()) << "global unit is the working one";
        if (names.empty()) {
            ADD_FAILURE() << "unexpected unit dialog";
            // Cancelling here also ends a loop that would otherwise go on asking for names.
            return false;
        }
        const std::string name = names.front();
        names.erase(names.begin());
        ++dialogs;
        if (name.empty()) return false;  // cancelled
        travail.fNom.SetStr(name.c_str());
        return true;
    }
    const Unite* UniteDocument(TKivDoc*) override { return document ? &documentUnit : nullptr; }

    std::vector<std::string> names;  // one per dialog; "" cancels
    int dialogs = 0;
    bool document = false;
    Unite documentUnit;
};

class Liste26 : public FichierTemp {
protected:
    void SetUp() override {
        FichierTemp::SetUp();
        ASSERT_EQ(list.IListe(UniteListe::kTag, nullptr, 10), 0);
        ASSERT_EQ(list.AddSomeUnit(), 0);
    }
    // The name is copied out before the lock is released, so the caller never holds a pointer into
    // the list.
    std::string Nom(UniteListe& l, uint32_t id) {
        char name[kTailleNomElem];
        l.GetElement(id)->GetName(name);
        l.Unlock();
        return name;
    }
    // Returns a copy for the same reason: the pointer from GetUnitePtr belongs to an element of
    // the list.
    Unite UniteDe(UniteListe& l, uint32_t id) {
        Unite u = *static_cast<ElemUnite*>(l.GetElement(id))->GetUnitePtr();
        l.Unlock();
        return u;
    }

    UniteListe list;
};

TEST_F(Liste26, PresetsInTheirOrder) {
    EXPECT_EQ(list.GetNbElem(), 26u);
    EXPECT_FALSE(list.IsLocked());
    // Values are in thousandths of a centimetre, so 123400 is 123.4 cm, written with a decimal
    // comma.
    EXPECT_EQ(UniteDe(list, 1).NumToPouce(123400), "123,4");
    EXPECT_EQ(UniteDe(list, 11).NumToPouce(161290), "5' 3 1/2\"");
    const char* names[] = {"X,X cm", "X mm", "X cm", "X,XX mm", "X,XX m", "X,XXX m", "X X/2 cm", "X' X X/2\"",
                           "X' X X/4\"", "X' X X/8\"", "X' X X/16\"", "X' X X/32\"", "X' X X/64\"",
                           "X' X X/128\"", "X' X X/256\"", "X X/2\"", "X X/4\"", "X X/8\"", "X X/16\"",
                           "X X/32\"", "X X/64\"", "X X/128\"", "X X/256\"", "X' X\"", "X,XXX'", "X,XX\""};
    for (uint32_t id = 1; id <= 26; ++id) EXPECT_EQ(Nom(list, id), names[id - 1]) << id;
}

// A deleted unit stays in the file with its flag raised, so the numbers of the units after it are
// the same when the list is read again.
TEST_F(Liste26, ChunkRoundTripsWithDeletedFlags) {
    ElemListe* e = list.GetElement(5);
    e->Effacer();
    list.Unlock();
    int32_t size = 0;
    list.DoNeedDiskSpace(size);
    {
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(list.WriteListe(&f, UniteListe::kTag), 0);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    const auto b = Octets();
    ASSERT_EQ(b.size(), static_cast<size_t>(size));
    // The head holds the tag, the length and the count in 4 bytes each. Every record is one flag
    // byte and a unit of 10341 bytes, which gives 268904 in all.
    EXPECT_EQ(size, 12 + 26 * (1 + 10341));
    const unsigned char tete[12] = {'T', 'I', 'N', 'U', 0, 0, 0, 0, 26, 0, 0, 0};
    // The stored length counts what follows the tag and the length itself, hence 8 less than the
    // whole.
    const int32_t taille = size - 8;
    EXPECT_EQ(std::memcmp(b.data(), tete, 4), 0);
    EXPECT_EQ(std::memcmp(b.data() + 4, &taille, 4), 0);
    EXPECT_EQ(std::memcmp(b.data() + 8, tete + 8, 4), 0);
    EXPECT_EQ(b[12], 0);           // record 1 not deleted
    EXPECT_EQ(b[12 + 4 * 10342], 1);  // record 5 deleted

    TKivFile f;
    Ouvre(f);
    uint32_t tag = 0;
    // The tag is read by the caller; ReadListe starts at the length behind it.
    ASSERT_EQ(f.Read(&tag), 0);
    EXPECT_EQ(tag, UniteListe::kTag);
    UniteListe lu;
    ASSERT_EQ(lu.IListe(UniteListe::kTag, nullptr, 10), 0);
    EXPECT_EQ(lu.ReadListe(&f), 0);
    ASSERT_EQ(lu.GetNbElem(), 26u);
    for (uint32_t id = 1; id <= 26; ++id) {
        EXPECT_EQ(Nom(lu, id), Nom(list, id));
        Unite a = UniteDe(lu, id), c = UniteDe(list, id);
        EXPECT_EQ(a.NumToPouce(161290), c.NumToPouce(161290)) << id;
        EXPECT_EQ(std::memcmp(a.fDrapeaux, c.fDrapeaux, 7), 0);
        EXPECT_EQ(lu.GetElement(id)->EstEffacable(), id == 5);
        lu.Unlock();
    }
}

TEST_F(Liste26, DamagedChunkLeavesTheListAsItWas) {
    {
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(list.WriteListe(&f, UniteListe::kTag), 0);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    // Cuts the file 500 bytes into the fourth record, so three records can still be read whole.
    Tronque(4 + 8 + 3 * 10342 + 500);
    TKivFile f;
    Ouvre(f);
    uint32_t tag = 0;
    ASSERT_EQ(f.Read(&tag), 0);
    UniteListe lu;
    ASSERT_EQ(lu.IListe(UniteListe::kTag, nullptr, 10), 0);
    Unite m;
    m.Initmm();
    // A unit of its own makes the difference visible: after the failed read the list must hold
    // just this one, with none of the three readable records added.
    ASSERT_EQ(lu.StoreUnite(&m), 1u);
    EXPECT_NE(lu.ReadListe(&f), 0);
    ASSERT_EQ(lu.GetNbElem(), 1u);
    EXPECT_EQ(Nom(lu, 1), "X mm");
}

TEST_F(Liste26, DeletedUnitKeepsItsNumberAndLeavesTheSortedView) {
    // Deleting only marks the record. Number 4 therefore still finds the same unit at the end of
    // the test, while the sorted view has 25 entries.
    list.GetElement(3)->Effacer();
    list.Unlock();
    list.Trier(1);
    EXPECT_EQ(list.GetNbElem(), 26u);
    EXPECT_EQ(list.GetNbElemTrier(), 25u);
    for (uint32_t pos = 1; pos <= 25; ++pos) EXPECT_NE(list.GetIDRef(pos), 3u);
    // Sorted by name, ignoring case.
    char first[kTailleNomElem], second[kTailleNomElem];
    list.GetElementTrier(1)->GetName(first);
    list.GetElementTrier(2)->GetName(second);
    list.Unlock();
    // Both names are raised to capitals first, because a plain strcmp would put all capitals
    // before the small letters.
    for (char* c = first; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    for (char* c = second; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    EXPECT_LE(std::strcmp(first, second), 0);
    EXPECT_EQ(Nom(list, 4), "X,XX mm");
}

TEST_F(Liste26, CopyOfTheList) {
    UniteListe copy(&list);
    ASSERT_EQ(copy.GetNbElem(), 26u);
    // 160020 is 63 inches, so 5 feet and 3 inches; unit 24 shows no fraction.
    EXPECT_EQ(UniteDe(copy, 24).NumToPouce(160020), "5' 3\"");
}

TEST_F(Liste26, UnitInUseIsTheOneOfTheApplicationPreferences) {
    // The function is shared by all the units, not held by this list. It is taken away at the end
    // so that later tests do not see unit 24 as in use.
    ElemUnite::SetNumeroUniteApplication([]() -> uint32_t { return 24; });
    EXPECT_FALSE(list.GetElement(24)->IsNotUsed(nullptr));
    EXPECT_TRUE(list.GetElement(1)->IsNotUsed(nullptr));
    list.Unlock();
    ElemUnite::SetNumeroUniteApplication(nullptr);
}

// A number beyond the list falls back to 1, one inside it is kept, and with an empty list only 0
// is left.
TEST_F(Liste26, RecordNumbersAreForcedIntoTheList) {
    EULong n(30);
    n.SetLimits(0, 100);
    list.ForceInListe(&n);
    EXPECT_EQ(n.Get(), 1u);
    // The limit of 100 set above is replaced by the largest 32-bit number.
    EXPECT_EQ(n.Max(), 4294967295.0);
    EUShort s(26);
    list.ForceInListe(&s);
    EXPECT_EQ(s.Get(), 26u);
    UniteListe vide;
    vide.IListe(UniteListe::kTag, nullptr, 10);
    vide.ForceInListe(&s);
    EXPECT_EQ(s.Get(), 0u);
}

TEST_F(Liste26, EditingAUnitRestoresTheGlobalUnit) {
    FakeServices services;
    // Kept as a copy of the text, since a bare pointer could follow the change it is meant to
    // detect.
    const std::string avant = ELBDD::GetUnit()->GetNamePtr();
    services.names = {"Yards", ""};
    ElemUnite* e = static_cast<ElemUnite*>(list.GetElement(24));
    EXPECT_TRUE(e->Edit(nullptr));
    EXPECT_STREQ(e->GetUnitePtr()->GetNamePtr(), "Yards");
    EXPECT_EQ(ELBDD::GetUnit()->GetNamePtr(), avant);
    // The second scripted answer cancels: the name given before stays, and the global unit must be
    // put back on this path too.
    EXPECT_FALSE(e->Edit(nullptr));
    EXPECT_STREQ(e->GetUnitePtr()->GetNamePtr(), "Yards");
    EXPECT_EQ(ELBDD::GetUnit()->GetNamePtr(), avant);
    list.Unlock();
}

// The new unit starts from that of the document, and the dialog changes only its name. The feet
// and inches in the last check therefore come from documentUnit.
TEST_F(Liste26, DialAddStoresANewUnit) {
    FakeServices services;
    services.document = true;
    services.documentUnit.InitPiedPouce();
    services.names = {"Feet and inches, plain"};
    EXPECT_EQ(list.DialAdd(nullptr), 27u);
    EXPECT_EQ(list.GetNbElem(), 27u);
    EXPECT_FALSE(list.IsLocked());
    EXPECT_TRUE(list.IsModified());
    EXPECT_EQ(Nom(list, 27), "Feet and inches, plain");
    EXPECT_EQ(UniteDe(list, 27).NumToPouce(160020), "5' 3\"");
}

TEST_F(Liste26, DialAddCancelledAddsNothing) {
    FakeServices services;
    services.names = {""};
    // Cancelling must also leave the list unlocked, or later changes to it would be hindered.
    EXPECT_EQ(list.DialAdd(nullptr), 0u);
    EXPECT_EQ(list.GetNbElem(), 26u);
    EXPECT_FALSE(list.IsLocked());
    // Without a document the working unit starts as centimetres.
    services.names = {"Other"};
    EXPECT_EQ(list.DialAdd(nullptr), 27u);
    EXPECT_EQ(UniteDe(list, 27).NumToPouce(123400), "123,4");
}

TEST_F(Liste26, DialAddWithAnExistingNameKeepsTheExistingUnit) {
    FakeServices services;
    ScriptedUser user;
    // With OK the user accepts the unit that already bears the name: its number 2 is returned and
    // nothing is added.
    user->ScriptQuestion(kiv::platform::kCommandOK);
    services.names = {"X mm"};
    EXPECT_EQ(list.DialAdd(nullptr), 2u);
    EXPECT_EQ(list.GetNbElem(), 26u);
    EXPECT_FALSE(list.IsLocked());
    ASSERT_EQ(user->questions.size(), 1u);
}

TEST_F(Liste26, DialAddAsksAgainUntilTheNameIsNew) {
    FakeServices services;
    ScriptedUser user;
    // Cancel refuses the existing unit, so the dialog opens again and takes the second name.
    user->ScriptQuestion(kiv::platform::kCommandCancel);
    services.names = {"X mm", "Millimetres"};
    EXPECT_EQ(list.DialAdd(nullptr), 27u);
    EXPECT_EQ(services.dialogs, 2);
    EXPECT_EQ(Nom(list, 27), "Millimetres");

    // Cancelled after a round that found an existing unit: that unit.
    user->ScriptQuestion(kiv::platform::kCommandCancel);
    services.names = {"X cm", ""};
    // The question is refused and the second dialog is cancelled, yet the answer is 3, the number
    // of "X cm", and not 0.
    EXPECT_EQ(list.DialAdd(nullptr), 3u);
    EXPECT_EQ(list.GetNbElem(), 27u);
}

// No service is registered here, so the default answers: it shows no dialog and knows no document
// unit, and adding a unit therefore ends as cancelled.
TEST(UniteServices, HeadlessDefaultCancels) {
    Unite u;
    EXPECT_FALSE(kiv::values::GetUniteServices().EditUnite(nullptr, u));
    EXPECT_EQ(kiv::values::GetUniteServices().UniteDocument(nullptr), nullptr);
    UniteListe list;
    list.IListe(UniteListe::kTag, nullptr, 10);
    EXPECT_EQ(list.DialAdd(nullptr), 0u);
    EXPECT_EQ(list.GetNbElem(), 0u);
}

}  // namespace
