/*
 * Exercises the layer list and the list of layer settings, both in memory and through the chunks
 * they write to a file. The fixture installs a message table and a services object before each
 * test, because some list calls ask questions or open dialogs through them. Most tests add layers,
 * which are numbered from 1, change them through the pointer that GetCalque returns, release it
 * with Unlock and then check by number. The storage tests write a chunk, inspect or alter its
 * bytes, and have the caller read the tag before ReadListe takes over. A setting records the
 * states of one layer list and can later impose them on another.
 */
#include "database/ECalque.h"

#include <gtest/gtest.h>

#include "FakeElements.h"
#include "database/EReglageCalque.h"
#include "fakes/ScriptedUser.h"

using namespace dbtest;

namespace {

class CalqueTest : public ::testing::Test {
protected:
    // Both globals receive the addresses of fixture members, so they are set before each test body
    // runs and must not outlive the fixture.
    void SetUp() override {
        SetKivStringLists(&messages, nullptr);
        kiv::database::SetServicesBDD(&services);
        layers.IListe(LCalque::kTag, nullptr, 10);
    }
    // Clears the two globals while the members they were given still exist; GoogleTest destroys
    // the fixture only after this returns.
    void TearDown() override {
        kiv::database::SetServicesBDD(nullptr);
        SetKivStringLists(nullptr, nullptr);
    }
    // Copies the name into a local buffer and unlocks before returning, so the caller holds no
    // pointer into the list and owes no Unlock.
    std::string Nom(uint32_t n) {
        char out[kTailleNomElem] = {};
        layers.GetCalque(n)->GetName(out);
        layers.Unlock();
        return out;
    }

    MessagesTest messages;
    ServicesTest services;
    LCalque layers;
    Fichier fichier;
};

}  // namespace

TEST_F(CalqueTest, LongNamesKeepTheirFirst31Characters) {
    // Forty characters go in and 31 come back. With a terminator that makes 32 bytes, the offset
    // at which a stored layer record keeps its state word.
    uint32_t n = layers.AddECalque("0123456789012345678901234567890123456789");
    EXPECT_EQ(Nom(n), "0123456789012345678901234567890");
}

TEST_F(CalqueTest, StoredStateWords) {
    layers.AddECalque("Active");
    layers.AddECalque("Hidden");
    layers.AddECalque("Deleted");
    layers.AddECalque("Faint");
    layers.GetCalque(2)->SetState(ECalque::kCache);
    layers.GetCalque(3)->Effacer();
    layers.GetCalque(4)->SetState(ECalque::kVisible);
    // Layer 4 stays kVisible but loses its displayable flag. That pair has its own stored word,
    // 10, next to 1 for active, 3 for hidden and 4 for deleted.
    layers.GetCalque(4)->Affichable(0);
    layers.Unlock();
    {
        TKivFile f;
        fichier.Nouveau(f);
        EXPECT_EQ(layers.WriteListe(&f, LCalque::kChunk), 0);
        f.CloseDataFork();
    }
    std::vector<unsigned char> b = fichier.Octets();
    // The header takes 12 bytes, with the layer count at offset 8, and each record takes 34: 12 +
    // 4 * 34 = 148. Record k, counted from 0, has its state word at 12 + 34 * k + 32.
    ASSERT_EQ(b.size(), 12u + 4 * 34);
    EXPECT_EQ(LitU32(b, 8), 4u);
    EXPECT_EQ(LitU16(b, 12 + 32), 1);
    EXPECT_EQ(LitU16(b, 12 + 34 + 32), 3);
    EXPECT_EQ(LitU16(b, 12 + 68 + 32), 4);
    EXPECT_EQ(LitU16(b, 12 + 102 + 32), 10);

    LCalque back;
    back.IListe(LCalque::kTag, nullptr, 10);
    TKivFile f;
    fichier.Ouvre(f);
    uint32_t tag = 0;
    // ReadListe expects the tag to be consumed already, so the caller must read these four bytes
    // first.
    f.Read(&tag);
    EXPECT_EQ(back.ReadListe(&f), 0);
    ASSERT_EQ(back.GetNbElem(), 4u);
    EXPECT_TRUE(back.GetCalque(3)->IsEfface());
    EXPECT_FALSE(back.GetCalque(3)->EstAffichable());
    // The single word 10 has to come back as two separate facts, the kVisible state and a cleared
    // displayable flag.
    EXPECT_EQ(back.GetCalque(4)->GetState(), ECalque::kVisible);
    EXPECT_FALSE(back.GetCalque(4)->IsAffichable());
    EXPECT_EQ(back.GetCalque(2)->GetState(), ECalque::kCache);
    back.Unlock();
}

TEST_F(CalqueTest, CorruptLayerChunkKeepsTheList) {
    layers.AddECalque("A");
    layers.AddECalque("B");
    {
        TKivFile f;
        fichier.Nouveau(f);
        layers.WriteListe(&f, LCalque::kChunk);
        f.CloseDataFork();
    }
    std::vector<unsigned char> b = fichier.Octets();
    // Offset 8 is the low byte of the count, which goes from 2 to 200. That many records would
    // need 12 + 200 * 34 = 6812 bytes, while the chunk has 80.
    b[8] = 200;  // more records than the chunk holds
    fichier.Ecrit(b);
    LCalque back;
    back.IListe(LCalque::kTag, nullptr, 10);
    back.AddECalque("Kept");
    TKivFile f;
    fichier.Ouvre(f);
    uint32_t tag = 0;
    f.Read(&tag);
    // The count must be rejected before the existing content is given up: the list still has its
    // one layer afterwards.
    EXPECT_NE(back.ReadListe(&f), 0);
    ASSERT_EQ(back.GetNbElem(), 1u);
}

TEST_F(CalqueTest, UsedLayerRefusesDeletion) {
    layers.AddECalque("A");
    ECalque* a = layers.GetCalque(1);
    // A nonzero used size blocks Effacer, which then returns 0 and leaves the layer as it was.
    // Once the size is back to 0 the same call succeeds and returns 1.
    a->SetTailleUtilise(100);
    EXPECT_EQ(a->Effacer(), 0);
    EXPECT_FALSE(a->IsEfface());
    a->SetTailleUtilise(0);
    EXPECT_EQ(a->Effacer(), 1);
    EXPECT_TRUE(a->IsEfface());
    layers.Unlock();
}

TEST_F(CalqueTest, CompactionDropsDeletedLayersAtTheEndOnly) {
    layers.AddECalque("A");
    layers.AddECalque("B");
    layers.AddECalque("C");
    layers.GetCalque(3)->Effacer();
    layers.Unlock();
    layers.Compacter();
    EXPECT_EQ(layers.GetNbElem(), 2u);
    layers.AddECalque("C");
    layers.GetCalque(2)->Effacer();
    layers.Unlock();
    // Layer 2 is deleted but has a live layer after it. Dropping it would turn number 3 into
    // number 2, so the slot stays and the count remains 3.
    layers.Compacter();
    EXPECT_EQ(layers.GetNbElem(), 3u);
    EXPECT_TRUE(layers.GetCalque(2)->IsEfface());
    layers.Unlock();

    // The next new layer reuses number 2.
    services.layerDialogOK = true;
    // With the dialog accepted, DialAdd takes the first deleted slot before it lengthens the list.
    // The count stays at 3, and the name follows the number obtained.
    EXPECT_EQ(layers.DialAdd(nullptr), 2u);
    EXPECT_EQ(Nom(2), "Layer 2");
    EXPECT_FALSE(layers.GetCalque(2)->IsEfface());
    layers.Unlock();
    EXPECT_EQ(layers.GetNbElem(), 3u);
    // Then a new one at the end.
    EXPECT_EQ(layers.DialAdd(nullptr), 4u);
    EXPECT_EQ(Nom(4), "Layer 4");
}

TEST_F(CalqueTest, NewLayerCancelledOrDuplicate) {
    ScriptedUser user;
    layers.AddECalque("Walls");
    // Layer numbers start at 1, so 0 can stand for no layer added.
    EXPECT_EQ(layers.DialAdd(nullptr), 0u);  // cancelled
    services.layerDialogOK = true;
    services.layerName = "Walls";
    // The answer is queued beforehand because the question comes up inside DialAdd. Even when it
    // is answered with OK, the duplicate is refused and 0 is returned.
    user->ScriptQuestion(kiv::platform::kCommandOK);
    EXPECT_EQ(layers.DialAdd(nullptr), 0u);
    ASSERT_EQ(user->questions.size(), 1u);
    EXPECT_EQ(user->questions[0].text, "Duplicate layer");
    EXPECT_EQ(layers.GetNbElem(), 1u);
}

TEST_F(CalqueTest, AddElemReusesTheLayerOfTheSameName) {
    layers.AddECalque("A");
    ECalque other;
    other.IECalque("A", ECalque::kVisible);
    EXPECT_EQ(layers.AddElem(&other), 1u);
    other.IECalque("B", ECalque::kVisible);
    // The used size belongs to the source layer and is not carried over: the new layer 2 takes the
    // name and the state but starts at 0.
    other.SetTailleUtilise(5);
    EXPECT_EQ(layers.AddElem(&other), 2u);
    EXPECT_EQ(layers.GetCalque(2)->GetState(), ECalque::kVisible);
    EXPECT_EQ(layers.GetCalque(2)->GetTailleUtilise(), 0u);
    layers.Unlock();
    EXPECT_EQ(layers.AddElem(nullptr), 0u);
}

TEST_F(CalqueTest, LayersSortByNameAndByUsedSize) {
    layers.AddECalque("b");
    layers.AddECalque("a");
    layers.AddECalque("c");
    layers.GetCalque(1)->SetTailleUtilise(30);
    layers.GetCalque(2)->SetTailleUtilise(200);
    layers.GetCalque(3)->SetTailleUtilise(1);
    layers.Unlock();
    // GetIDRef turns a sorted rank into a layer number. By name the order is a, b, c, which gives
    // numbers 2, 1, 3.
    layers.Trier(1);
    EXPECT_EQ(layers.GetIDRef(1), 2u);
    EXPECT_EQ(layers.GetIDRef(3), 3u);
    // By used size the order is 1, 30, 200, so numbers 3, 1, 2. Compared as text, 200 would come
    // before 30 and the last rank would be layer 1.
    layers.Trier(4);
    EXPECT_EQ(layers.GetIDRef(1), 3u);
    EXPECT_EQ(layers.GetIDRef(3), 2u);
}

// --- layer settings ---

TEST_F(CalqueTest, SettingOfTwoStatesHidesTheLayersBeyond) {
    for (const char* n : {"A", "B", "C", "D"})
        layers.AddECalque(n);
    layers.GetCalque(2)->SetState(ECalque::kVisible);
    layers.GetCalque(2)->Affichable(0);
    layers.Unlock();
    LCalque two;
    two.IListe(LCalque::kTag, nullptr, 10);
    two.AddECalque("A");
    two.AddECalque("B");
    two.GetCalque(2)->SetState(ECalque::kVisible);
    two.GetCalque(2)->Affichable(0);
    two.Unlock();

    LReglageCalque settings;
    settings.IListe(LReglageCalque::kTag, nullptr, 10);
    services.settingDialogOK = true;
    EXPECT_EQ(settings.AddNewLCalque(nullptr, &two), 1);
    ASSERT_EQ(settings.GetNbElem(), 1u);
    auto* s = static_cast<EReglageCalque*>(settings.GetElement(1));
    EXPECT_EQ(s->GetNbCalque(), 2u);
    EXPECT_EQ(*s->GetCalquePos(2), 10);
    EXPECT_EQ(s->GetCalquePos(0), nullptr);
    char name[kTailleNomElem] = {};
    s->GetName(name);
    EXPECT_STREQ(name, "UnNamed Layer Setting");

    // Turned back on so that the check below can only pass if applying the setting clears the flag
    // again.
    layers.GetCalque(2)->Affichable(1);
    layers.Unlock();
    // GetState goes from the setting to the layers, and SetState records in the other direction.
    s->GetState(&layers);
    EXPECT_EQ(layers.GetCalque(1)->GetState(), ECalque::kActif);
    EXPECT_EQ(layers.GetCalque(2)->GetState(), ECalque::kVisible);
    EXPECT_FALSE(layers.GetCalque(2)->IsAffichable());
    // The setting holds two states, so layers 3 and 4 have none to take and become hidden. Their
    // displayable flag is a separate matter, and layer 4 still has it.
    EXPECT_EQ(layers.GetCalque(3)->GetState(), ECalque::kCache);
    EXPECT_EQ(layers.GetCalque(4)->GetState(), ECalque::kCache);
    EXPECT_TRUE(layers.GetCalque(4)->IsAffichable());
    layers.Unlock();
    settings.Unlock();

    // Cancelled: nothing appended, still 1.
    services.settingDialogOK = false;
    EXPECT_EQ(settings.AddNewLCalque(nullptr, &two), 1);
    EXPECT_EQ(settings.GetNbElem(), 1u);
}

TEST_F(CalqueTest, RecordingWithTheOptionKeyTakesOnlyMarkedLayers) {
    ScriptedUser user;
    layers.AddECalque("A");
    layers.AddECalque("B");
    LReglageCalque settings;
    settings.IListe(LReglageCalque::kTag, nullptr, 10);
    services.settingDialogOK = true;
    settings.AddNewLCalque(nullptr, &layers);
    auto* s = static_cast<EReglageCalque*>(settings.GetElement(1));
    layers.GetCalque(1)->SetState(ECalque::kCache);
    layers.GetCalque(2)->SetState(ECalque::kCache);
    layers.GetCalque(2)->SetMarque(true);
    layers.Unlock();
    // With the option key down, recording skips unmarked layers. Layer 1 is hidden by now, yet its
    // recorded state stays kActif until the key is released and SetState runs again.
    user->optionKey = true;
    s->SetState(&layers);
    EXPECT_EQ(*s->GetCalquePos(1), ECalque::kActif);
    EXPECT_EQ(*s->GetCalquePos(2), ECalque::kCache);
    user->optionKey = false;
    s->SetState(&layers);
    EXPECT_EQ(*s->GetCalquePos(1), ECalque::kCache);
    settings.Unlock();
}

TEST_F(CalqueTest, SettingsStoreAndRefuseOversizedCounts) {
    for (const char* n : {"A", "B", "C"})
        layers.AddECalque(n);
    LReglageCalque settings;
    settings.IListe(LReglageCalque::kTag, nullptr, 10);
    services.settingDialogOK = true;
    settings.AddNewLCalque(nullptr, &layers);
    static_cast<EReglageCalque*>(settings.GetElement(1))->SetName("Plan");
    settings.Unlock();
    {
        TKivFile f;
        fichier.Nouveau(f);
        EXPECT_EQ(settings.WriteListe(&f, LReglageCalque::kTag), 0);
        f.CloseDataFork();
    }
    std::vector<unsigned char> b = fichier.Octets();
    // After the 12 byte header comes a fixed part of 36 bytes, whose count sits at offset 32, then
    // two bytes per state: 12 + 36 + 3 * 2 = 54.
    ASSERT_EQ(b.size(), 12u + 36 + 6);
    EXPECT_EQ(LitU32(b, 12 + 32), 3u);
    {
        LReglageCalque back;
        back.IListe(LReglageCalque::kTag, nullptr, 10);
        TKivFile f;
        fichier.Ouvre(f);
        uint32_t tag = 0;
        f.Read(&tag);
        EXPECT_EQ(back.ReadListe(&f), 0);
        ASSERT_EQ(back.GetNbElem(), 1u);
        auto* s = static_cast<EReglageCalque*>(back.GetElement(1));
        EXPECT_EQ(s->GetNbCalque(), 3u);
        // The size in memory is worked out from the count that was read and rounded by
        // Liste::Arrondi; it differs in meaning from the 42 bytes stored.
        EXPECT_EQ(s->GetTaille(), Liste::Arrondi(EReglageCalque::TailleMemoire(3)));
        char name[kTailleNomElem] = {};
        s->GetName(name);
        EXPECT_STREQ(name, "Plan");
        back.Unlock();
    }
    // More than 32000 states: refused, the list keeps what it held.
    b[12 + 32] = 0x01;
    // The count is stored low byte first, so 0x01 followed by 0x7D makes 0x7D01, one above the
    // limit.
    b[12 + 33] = 0x7D;  // 32001
    fichier.Ecrit(b);
    LReglageCalque back;
    back.IListe(LReglageCalque::kTag, nullptr, 10);
    TKivFile f;
    fichier.Ouvre(f);
    uint32_t tag = 0;
    f.Read(&tag);
    EXPECT_NE(back.ReadListe(&f), 0);
    EXPECT_EQ(back.GetNbElem(), 0u);
}
