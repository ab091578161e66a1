/*
 * Replays the recorded histories of stored elements, singly, over the whole database, after a
 * deletion and along a chain of children, and checks what each replay leaves behind. A test fills
 * a fresh database, calls Regeneration and reads back the order of the replays and the state of
 * the records. The test elements report and take orders through globals: gRejeux logs the replays,
 * gCroissance asks for extra bytes and gEchec for a failure, so the fixture resets them. Records
 * may move during a replay, which is why elements are fetched again by identifier.
 */
#include "database/Regeneration.h"

#include <gtest/gtest.h>

#include <memory>

#include "ElemsDeTest.h"
#include "database/ServicesBDD.h"
#include "values/PreferenceDoc.h"

using namespace elemtest;

namespace {

class RegenerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnregistrerTout();
        base.reset(new BaseDD());
        ASSERT_EQ(base->IBaseDD(nullptr, 0, 0), 0);
        gRejeux.clear();
        gCroissance = 0;
        gEchec = false;
    }
    void TearDown() override {
        // The database is destroyed while the kinds of its elements are still registered;
        // RetirerTout comes second for that reason.
        base.reset();
        RetirerTout();
        gCroissance = 0;
        gEchec = false;
        // The hook is set on the class, not on one database, so without this a replay installed by
        // one test would still be there in the next.
        BaseDD::SetRegeneration(nullptr);
    }

    std::vector<uint32_t> Ordre() {
        std::vector<uint32_t> out;
        for (auto& r : gRejeux)
            out.push_back(r.first);
        return out;
    }

    template <class K>
    K* Elem(uint32_t id) {
        // The cast is unchecked, so K must be the kind the element was added with. The pointer
        // outlives the lock and goes stale once a replay or a deletion moves the records.
        K* e = static_cast<K*>(base->GetElem(id));
        base->Unlock();
        return e;
    }

    std::unique_ptr<BaseDD> base;
};

TEST_F(RegenerationTest, TheWholeDatabaseReplaysInFourPasses) {
    ASSERT_EQ(Ajouter<ElemCote>(*base, 1, true, 1), 1u);   // dimension
    ASSERT_EQ(Ajouter<ElemSalle>(*base, 2, true, 1), 2u);  // room
    ASSERT_EQ(Ajouter<ElemA>(*base, 3, true, 1), 3u);      // wall
    ASSERT_EQ(Ajouter<ElemAcc>(*base, 4, true, 1), 4u);    // 3D accessory
    ASSERT_EQ(Ajouter<ElemA>(*base, 5, true, 1), 5u);      // generated part
    ASSERT_EQ(Ajouter<ElemCote>(*base, 6, true, 1), 6u);   // generated dimension
    base->GetElem(5)->FlagON(ElemFlag::kPartieGeneree);
    base->GetElem(6)->FlagON(ElemFlag::kPartieGeneree);
    base->Unlock();

    // With 0 as last argument the walk replays nothing and still answers 0; the call below passes
    // 1.
    EXPECT_EQ(Regeneration::ExecuteAllHistorique(*base, 0), 0);
    EXPECT_TRUE(gRejeux.empty());

    EXPECT_EQ(Regeneration::ExecuteAllHistorique(*base, 1), 0);
    // Walls; accessories; generated parts; dimensions and rooms (the
    // generated dimension twice).
    EXPECT_EQ(Ordre(), (std::vector<uint32_t>{3, 4, 5, 6, 1, 2, 6}));
    EXPECT_EQ(Elem<ElemA>(3)->mesure, 3.0);
    EXPECT_FALSE(base->IsLocked());
}

TEST_F(RegenerationTest, DeadUnbornAndKilledElementsAreNotReplayed) {
    ASSERT_EQ(Ajouter<ElemA>(*base, 1, true, 1), 1u);
    ASSERT_EQ(Ajouter<ElemA>(*base, 2, true, 1), 2u);
    ASSERT_EQ(Ajouter<ElemA>(*base, 3, true, 1), 3u);
    ASSERT_EQ(Ajouter<ElemA>(*base, 4, true, 1), 4u);
    base->GetElem(1)->FlagON(ElemFlag::kMort);
    // Born one operation after the current one, element 2 does not exist yet as far as the replay
    // is concerned.
    base->GetElem(2)->SetNaissance(base->GetNOFonc() + 1);
    base->GetElem(3)->SetDeces(1);
    base->Unlock();
    for (uint32_t id = 1; id <= 3; ++id)
        EXPECT_EQ(Regeneration::ExecuteHistorique(*base, id), 0);
    EXPECT_TRUE(gRejeux.empty());
    // An unknown identifier answers 0, just like a skipped element, so 0 alone does not prove that
    // a replay took place; gRejeux does.
    EXPECT_EQ(Regeneration::ExecuteHistorique(*base, 99), 0);
    EXPECT_EQ(Regeneration::ExecuteAllHistorique(*base, 1), 0);
    EXPECT_EQ(Ordre(), (std::vector<uint32_t>{4}));
}

TEST_F(RegenerationTest, AReplayThatGrowsTheRecordMovesTheFollowingOnes) {
    for (int v = 1; v <= 3; ++v)
        ASSERT_EQ(Ajouter<ElemA>(*base, v, true, 1), uint32_t(v));
    const uint32_t avant = Elem<ElemA>(1)->GetTaille();
    const uint32_t data = base->GetTailleData();
    gCroissance = 40;
    ASSERT_EQ(Regeneration::ExecuteHistorique(*base, 1), 0);
    // Fetched again rather than kept from before, because the record has just changed size.
    ElemA* e = Elem<ElemA>(1);
    EXPECT_EQ(e->GetTaille(), avant + 40);
    EXPECT_EQ(e->GetTailleMax(), avant + 40);
    // The 40 added bytes hold five doubles of 8 bytes, so the last one has index 4.
    EXPECT_EQ(e->nbExtra, 5u);
    EXPECT_EQ(e->Extra()[4], 1.5);
    EXPECT_EQ(base->GetTailleData(), data + 40);
    // The history followed the variable part.
    Historique* h = nullptr;
    ASSERT_EQ(e->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), 101u);
    double p = 0;
    h->GetParam(&p, 1);
    EXPECT_EQ(p, 0.5);
    // Every identifier stays; the next records moved whole.
    for (uint32_t id = 1; id <= 3; ++id) {
        EXPECT_EQ(Elem<ElemA>(id)->GetID(), id);
        EXPECT_EQ(Elem<ElemA>(id)->valeur, int32_t(id));
    }
    ASSERT_EQ(Elem<ElemA>(3)->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), 103u);
}

TEST_F(RegenerationTest, AFailedReplayLeavesTheElementAndTheWalkGoesOn) {
    ASSERT_EQ(Ajouter<ElemA>(*base, 1, true, 1), 1u);
    ASSERT_EQ(Ajouter<ElemA>(*base, 2, true, 1), 2u);
    ElemA* e = Elem<ElemA>(1);
    // Copies the whole record, GetTaille() bytes and not just the fixed fields, so that a partial
    // write anywhere in it shows up in the comparison below.
    std::vector<unsigned char> before(reinterpret_cast<unsigned char*>(e),
                                      reinterpret_cast<unsigned char*>(e) + e->GetTaille());
    gEchec = true;
    EXPECT_EQ(Regeneration::ExecuteHistorique(*base, 1), 7);
    e = Elem<ElemA>(1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), reinterpret_cast<unsigned char*>(e)));
    EXPECT_TRUE(e->HasHistorique());
    // The failed attempt was logged too; without this clearing, element 1 would appear twice in
    // the order checked next.
    gRejeux.clear();
    EXPECT_EQ(Regeneration::ExecuteAllHistorique(*base, 1), 7);
    // The walk answers 7 and yet has reached element 2: an error is kept for the final answer
    // instead of ending the walk.
    EXPECT_EQ(Ordre(), (std::vector<uint32_t>{1, 2}));
}

TEST_F(RegenerationTest, RecordsLargerThanTheWorkZoneReplayInABlockOfTheirOwn) {
    ASSERT_EQ(BaseDD::AtLaunch(), 0);
    ElemA* e = base->Nouveau<ElemA>(600, 1);  // above 32000 bytes
    ASSERT_NE(e, nullptr);
    e->IElemBase(base.get(), nullptr);
    Historique* h = nullptr;
    ASSERT_EQ(e->GetNewHistorique(&h, 9, 600, 1), 0);
    h->SetParam(21.0, 1);
    ASSERT_EQ(base->AjouterElement(e, 1, 0), 0);
    base->Unlock();
    // Guards the premise of the test: a smaller record would fit the work zone and the separate
    // block would never be tried.
    ASSERT_GT(Elem<ElemA>(1)->GetTaille(), uint32_t(BaseDD::kTailleZoneHisto));
    ASSERT_EQ(Ajouter<ElemA>(*base, 2, true, 1), 2u);
    gCroissance = 16;
    EXPECT_EQ(Regeneration::ExecuteHistorique(*base, 1), 0);
    // The replay doubles the parameter stored above, 21.0 giving 42.0, and the 16 bytes of growth
    // make two extra doubles.
    EXPECT_EQ(Elem<ElemA>(1)->mesure, 42.0);
    EXPECT_EQ(Elem<ElemA>(1)->nbExtra, 2u);
    // And one that fits uses the zone.
    EXPECT_EQ(Regeneration::ExecuteHistorique(*base, 2), 0);
    EXPECT_EQ(Elem<ElemA>(2)->valeur, 2);
    BaseDD::AtExit();
}

TEST_F(RegenerationTest, TheDatabaseRunsTheInstalledReplayAfterDeleting) {
    PreferenceDoc prefs;
    ASSERT_EQ(prefs.InitPreference(nullptr), 0);
    prefs.fPrefSnap->fSwitch[PrefSnap::kAutoHist] = 1;
    // Answers with the same preferences whatever document is asked for, which is needed here
    // because the database was opened with a null one.
    struct Auto : kiv::database::HeadlessServicesBDD {
        PreferenceDoc* p = nullptr;
        PreferenceDoc* PreferencesDocument(TKivDoc*) override { return p; }
    } services;
    services.p = &prefs;
    kiv::database::SetServicesBDD(&services);
    Regeneration::Installer();
    ASSERT_EQ(Ajouter<ElemA>(*base, 1, true, 1), 1u);
    ASSERT_EQ(Ajouter<ElemA>(*base, 2, true, 1), 2u);
    base->GetElem(1)->FlagON(ElemFlag::kSelection);
    base->Unlock();
    base->Effacer(1);
    // The services object and the preferences are locals of this test, so the global pointer is
    // withdrawn before they go out of scope.
    kiv::database::SetServicesBDD(nullptr);
    // The survivor, renumbered, was replayed.
    EXPECT_EQ(base->GetNbElem(), 1u);
    EXPECT_EQ(Ordre(), (std::vector<uint32_t>{1}));
    // The value 2.0 shows that this is the former element 2, now numbered 1.
    EXPECT_EQ(Elem<ElemA>(1)->mesure, 2.0);
}

TEST_F(RegenerationTest, FaceMeshChildrenReplayInChildOrder) {
    using Face = elemtest::Elem<ElemType::kMultiFace>;
    Enregistrer<Face>();
    ASSERT_EQ(Ajouter<ElemA>(*base, 1, true, 1), 1u);  // the head
    ASSERT_EQ(Ajouter<Face>(*base, 2, true, 1), 2u);
    ASSERT_EQ(Ajouter<ElemA>(*base, 3, true, 1), 3u);  // a child of another kind
    ASSERT_EQ(Ajouter<Face>(*base, 4, true, 1), 4u);
    // Chain: 4, 3, 2.
    base->GetElem(1)->SetIDFils(4);
    for (uint32_t id : {2u, 3u, 4u})
        base->GetElem(id)->SetIDPere(1);
    base->GetElem(4)->SetIDFrereP(3);
    base->GetElem(3)->SetIDFrereP(2);
    base->Unlock();
    EXPECT_EQ(Regeneration::ExecuteAllEnfantMultiFaceHistorique(*base, 1), 0);
    // Element 3 is of another kind and is not replayed, but the walk still passes through it to
    // reach 2. The head itself is not replayed either.
    EXPECT_EQ(Ordre(), (std::vector<uint32_t>{4, 2}));
    EXPECT_EQ(Regeneration::ExecuteAllEnfantMultiFaceHistorique(*base, 99), 0);
    // A chain that loops back ends.
    base->GetElem(2)->SetIDFrereP(4);
    base->Unlock();
    gRejeux.clear();
    Regeneration::ExecuteAllEnfantMultiFaceHistorique(*base, 1);
    EXPECT_LE(gRejeux.size(), 5u);
    ElemFabrique::Retirer(Face::kType);
}

}  // namespace
