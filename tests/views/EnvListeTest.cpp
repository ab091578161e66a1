#include "views/EnvListe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fakes/FichierChunk.h"
#include "fakes/ContexteVueFake.h"
#include "fakes/ScriptedUser.h"
#include "foundation/Alerte.h"
#include "platform/ListDialogs.h"

#include <deque>
#include <optional>

namespace {

// The tag's high byte is 'E' and its low byte '1'; as the low byte is stored first, the round trip
// test finds them at offsets 3 and 0.
constexpr uint32_t kEnv1 = 0x454E5631;

// Spreads k over different coordinates, so that a swapped or skipped field shows after a read: k =
// 3 gives the window origin (3, -3), the scale 1/103, the target (0, 3, 0) and the eye (0, 0, 3).
// The projection and clip types are the same for every k.
EnvironnementTrv Etat(const char* name, double k) {
    EnvironnementTrv e;
    e.IEnvironnementTrv(name);
    e.SetOrigineFenetre(XPoint2(k, -k));
    e.SetEchelle(1, 100 + static_cast<int32_t>(k));
    e.SetPlanTravail(XPoint3(k, 0, 0), XVecteur3(0, 0, 1000));
    e.SetCible(XPoint3(0, k, 0));
    e.SetObs(XPoint3(0, 0, k));
    e.SetTypeProj(6);
    e.SetTypeClip(2);
    return e;
}

// The name is copied out before the unlock, since the pointer belongs to the list. A number
// without a state gives an empty string, and the list is unlocked in that case too.
std::string Nom(EnvListe& l, uint32_t id) {
    char buf[kTailleNomElem] = {};
    EnvironnementTrv* e = l.GetEnv(id);
    if (e != nullptr)
        e->GetName(buf);
    l.Unlock();
    return buf;
}

class EnvListeTest : public FichierChunk {
protected:
    // The tests count on these numbers: Plan is 1, Facade 2 and Coupe 3. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    void Remplir(EnvListe& l) {
        ASSERT_EQ(l.AjouterEnv(Etat("Plan", 1)), 1u);
        ASSERT_EQ(l.AjouterEnv(Etat("Facade", 2)), 2u);
        ASSERT_EQ(l.AjouterEnv(Etat("Coupe", 3)), 3u);
    }
    int16_t LireListe(EnvListe& l) { return LireChunk(l, kEnv1); }
};

TEST_F(EnvListeTest, ChunkRoundTripKeepsValuesAndDeletedStates) {
    EnvListe l;
    Remplir(l);
    // The deleted state lies between two live ones, so that a writer dropping it would shift Coupe
    // to number 2.
    l.GetEnv(2)->Effacer();
    l.Unlock();
    EcrireListe(l);

    auto b = Octets();
    // The header is three words of four bytes: tag, length and count. The length counts what
    // follows it, so three records give 4 + 594 = 598 in a file of 606 bytes.
    ASSERT_EQ(b.size(), 12u + 3 * 198);
    EXPECT_EQ(b[0], '1');  // the code lies reversed on disk
    EXPECT_EQ(b[3], 'E');
    EXPECT_EQ(Mot(b, 0), kEnv1);
    EXPECT_EQ(Mot(b, 4), 4u + 3 * 198);
    EXPECT_EQ(Mot(b, 8), 3u);
    // Record 1: clip type at 120, projection type at 122, name at 134.
    EXPECT_EQ(b[12 + 120], 2);
    EXPECT_EQ(Mot(b, 12 + 122), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[12 + 134])), "Plan");
    // The name field is the last 64 bytes of the record; all of it behind the text must be zero,
    // so that no leftover memory reaches the file.
    for (size_t i = 12 + 134 + 4; i < 12 + 198; ++i)
        EXPECT_EQ(b[i], 0);

    EnvListe r;
    ASSERT_EQ(LireListe(r), 0);
    ASSERT_EQ(r.GetNbElem(), 3u);
    EXPECT_EQ(Nom(r, 1), "Plan");
    // A deleted state is known in the file by this name, which the reader turns back into the
    // deleted mark.
    EXPECT_EQ(Nom(r, 2), "zzzzzzzzzzzz");
    EXPECT_EQ(Nom(r, 3), "Coupe");
    EnvironnementTrv* e2 = r.GetEnv(2);
    // EstEffacable turns true through Effacer, so here it tells deleted states from live ones.
    EXPECT_TRUE(e2->EstEffacable());
    EnvironnementTrv* e3 = r.GetEnv(3);
    EXPECT_FALSE(e3->EstEffacable());
    EXPECT_EQ(e3->GetOrigineFenetre().x, 3);
    EXPECT_EQ(e3->GetOrigineFenetre().y, -3);
    EXPECT_EQ(e3->GetDenominateur(), 103);
    EXPECT_EQ(e3->GetOriginePlan().x, 3);
    EXPECT_EQ(e3->GetNormalePlan().z, 1000);
    EXPECT_EQ(e3->GetCible().y, 3);
    EXPECT_EQ(e3->GetObs().z, 3);
    EXPECT_EQ(e3->GetTypeProj(), 6);
    EXPECT_EQ(e3->GetTypeClip(), 2);
    EXPECT_EQ(e3->GetID(), 3u);
    r.Unlock();
}

// The name alone carries the deletion in the file. In memory the state counts as live until it has
// been written and read.
TEST_F(EnvListeTest, UserNamedLikeADeletedStateReadsBackDeleted) {
    EnvListe l;
    l.AjouterEnv(Etat("zzzzzzzzzzzz", 1));
    EXPECT_FALSE(l.GetEnv(1)->EstEffacable());
    l.Unlock();
    EcrireListe(l);
    EnvListe r;
    ASSERT_EQ(LireListe(r), 0);
    EXPECT_TRUE(r.GetEnv(1)->EstEffacable());
    r.Unlock();
}

TEST_F(EnvListeTest, LongNameIsCutTo63) {
    EnvironnementTrv e;
    std::string longName(80, 'a');
    e.SetName(longName.c_str());
    char buf[kTailleNomElem];
    // Filling the buffer beforehand makes a missing terminator visible: the string would run on
    // into the x's.
    std::memset(buf, 'x', sizeof buf);
    e.GetName(buf);
    EXPECT_EQ(std::string(buf), std::string(63, 'a'));
}

// Projection 6 is the one tried with several clip types: 0, 2 and 3 lead to slots 1, 3 and 4.
// Projection types without a slot, negative ones included, give 0.
TEST(EnvironnementTrvSlot, ProjectionAndClipChooseTheSlot) {
    struct Cas {
        int32_t proj;
        int16_t clip;
        int16_t slot;
    } cas[] = {{3, 0, 2}, {5, 2, 2}, {6, 0, 1}, {6, 2, 3}, {6, 3, 4}, {8, 0, 5},
               {9, 3, 6}, {4, 0, 0}, {7, 2, 0}, {10, 0, 0}, {-1, 0, 0}};
    for (const Cas& c : cas)
        EXPECT_EQ(EnvironnementTrv::SlotPourProjection(c.proj, c.clip), c.slot) << c.proj << "/" << c.clip;
}

TEST_F(EnvListeTest, AddAfterDeletionTakesTheDeletedPlace) {
    EnvListe l;
    Remplir(l);
    l.GetEnv(2)->Effacer();
    l.Unlock();
    // The freed place is taken before the list grows, so the count stays 3 and the new state
    // receives number 2. With no deleted place left, the next one goes to the end as number 4.
    EXPECT_EQ(l.AjouterEnv(Etat("Nouveau", 9)), 2u);
    EXPECT_EQ(l.GetNbElem(), 3u);
    EXPECT_EQ(Nom(l, 2), "Nouveau");
    EnvironnementTrv* e = l.GetEnv(2);
    EXPECT_EQ(e->GetID(), 2u);
    EXPECT_FALSE(e->EstEffacable());
    l.Unlock();
    EXPECT_TRUE(l.IsModified());
    EXPECT_EQ(l.AjouterEnv(Etat("Quatre", 4)), 4u);
    EXPECT_FALSE(l.IsLocked());
}

TEST_F(EnvListeTest, CopyOfTheListHoldsTheSameStates) {
    EnvListe l;
    Remplir(l);
    EnvListe c(&l);
    ASSERT_EQ(c.GetNbElem(), 3u);
    EXPECT_EQ(Nom(c, 2), "Facade");
    EXPECT_FALSE(l.IsLocked());
}

// An empty list still writes its 12 header bytes with a count of 0. Reading that replaces the
// list's content, so the three states held before are gone.
TEST_F(EnvListeTest, EmptyChunkEmptiesTheList) {
    EnvListe vide;
    EcrireListe(vide);
    EXPECT_EQ(Octets().size(), 12u);
    EnvListe l;
    Remplir(l);
    ASSERT_EQ(LireListe(l), 0);
    EXPECT_EQ(l.GetNbElem(), 0u);
}

TEST_F(EnvListeTest, RecordCutShortKeepsTheRecordsBeforeIt) {
    EnvListe l;
    Remplir(l);
    EcrireListe(l);
    // The file ends 50 bytes into the third record. The read reports the error yet keeps the two
    // whole records, and must release the list on this way out as well.
    Tronque(12 + 2 * 198 + 50);
    EnvListe r;
    EXPECT_NE(LireListe(r), 0);
    EXPECT_EQ(r.GetNbElem(), 2u);
    EXPECT_EQ(Nom(r, 2), "Facade");
    EXPECT_FALSE(r.IsLocked());
}

TEST_F(EnvListeTest, BadHeadersAreRefusedAndTheListKept) {
    EnvListe l;
    Remplir(l);
    EcrireListe(l);
    auto good = Octets();
    struct Cas {
        uint32_t length;
        uint32_t count;
    } cas[] = {{4 + 3 * 198, 0xFFFFFFFFu},  // negative count
               {4 + 3 * 198, 4},            // more records than the length holds
               {2, 0},                      // length too short for the count
               {0x80000000u, 3}};           // negative length
    // A bad header has to be refused before the old content is dropped, hence the one state that
    // must survive. Four records, for instance, need 4 + 792 = 796 bytes where the length gives
    // 598.
    for (const Cas& c : cas) {
        auto b = good;
        SetMot(b, 4, c.length);
        SetMot(b, 8, c.count);
        Ecrit(b);
        EnvListe r;
        r.AjouterEnv(Etat("Garde", 5));
        EXPECT_NE(LireListe(r), 0) << c.length << " " << c.count;
        EXPECT_EQ(r.GetNbElem(), 1u);
        EXPECT_EQ(Nom(r, 1), "Garde");
    }
}

TEST_F(EnvListeTest, ChunkLongerThanItsRecordsIsLeftAtItsEnd) {
    EnvListe l;
    Remplir(l);
    EcrireListe(l);
    auto b = Octets();
    b.resize(b.size() + 300, 0);  // room behind the chunk
    // The length is 4 + 396 + 100 = 500, so the chunk ends at 8 + 500 = 508. The two records end
    // at 408, and the reader must skip the other 100 bytes, or the next tag would be read from the
    // middle of this chunk.
    SetMot(b, 4, 4 + 2 * 198 + 100);
    SetMot(b, 8, 2);
    Ecrit(b);
    EnvListe r;
    TKivFile f;
    Ouvre(f);
    uint32_t tag = 0;
    // ReadListe starts at the length, so the tag has to be consumed first.
    f.Read(&tag);
    EXPECT_EQ(r.ReadListe(&f), 0);
    EXPECT_EQ(r.GetNbElem(), 2u);
    int32_t mark = 0;
    f.GetDataMark(&mark);
    EXPECT_EQ(mark, 12 + 2 * 198 + 100);
}

// Plays the document that DialAdd asks for the current view. It counts the requests and lends its
// own context, which a test can change between two calls.
struct Capture : EnvListeDocument {
    ContexteVue* GetContexte(TKivDoc*) override {
        ++appels;
        return &contexte;
    }
    int appels = 0;
    ContexteVueFake contexte;
};

// The rename dialog answering from a script (nullopt: cancelled).
struct Renommer : kiv::platform::ListDialogs {
    // A call the test did not foresee fails it and answers as cancelled. On cancel the name is
    // left as it came.
    bool RenameRecord(TKivDoc*, std::string& name, int) override {
        if (script.empty()) {
            ADD_FAILURE() << "unscripted rename";
            return false;
        }
        std::optional<std::string> a = script.front();
        script.pop_front();
        if (!a)
            return false;
        name = *a;
        return true;
    }
    std::deque<std::optional<std::string>> script;
};

class EnvListeDialAdd : public ::testing::Test {
protected:
    void SetUp() override {
        kiv::platform::SetListDialogs(&renommer);
        SetEnvListeDocument(&capture);
        l.AjouterEnv(Etat("Plan", 1));
        l.AjouterEnv(Etat("Facade", 2));
    }
    // Both hooks point at members of this fixture and are cleared before those are destroyed. An
    // answer left in the script means a dialog that never came up.
    void TearDown() override {
        SetEnvListeDocument(nullptr);
        kiv::platform::SetListDialogs(nullptr);
        EXPECT_TRUE(renommer.script.empty());
    }
    Renommer renommer;
    Capture capture;
    EnvListe l;
    ScriptedUser user;
};

TEST_F(EnvListeDialAdd, ANewNameAddsTheCapturedState) {
    renommer.script.push_back("Coupe");
    EXPECT_EQ(l.DialAdd(nullptr), 3u);
    EXPECT_EQ(capture.appels, 1);
    EXPECT_EQ(Nom(l, 3), "Coupe");
    EXPECT_EQ(l.GetEnv(3)->GetTypeProj(), 6);
    EXPECT_EQ(l.GetEnv(3)->GetTypeClip(), 3);
    l.Unlock();
    renommer.script.push_back(std::nullopt);  // cancelled
    // Cancelling gives 0, which is no state's number, and adds nothing.
    EXPECT_EQ(l.DialAdd(nullptr), 0u);
    EXPECT_EQ(l.GetNbElem(), 3u);
    EXPECT_FALSE(l.IsLocked());
}

TEST_F(EnvListeDialAdd, ATakenNameAnswersItsStateAndIsReplacedOnlyOnOK) {
    renommer.script.push_back("Facade");
    user->ScriptQuestion(kiv::platform::kCommandCancel);
    // Differs from the 6 of the stored state, so that a replacement can be told from a refusal.
    capture.contexte.typeProj = 3;
    EXPECT_EQ(l.DialAdd(nullptr), 2u);
    EXPECT_EQ(l.GetEnv(2)->GetTypeProj(), 6);
    l.Unlock();
    EXPECT_TRUE(l.IsModified());
    renommer.script.push_back("Facade");
    user->ScriptQuestion(kiv::platform::kCommandOK);
    // Replacing keeps the place: the projection becomes 3, while the number stays 2 and the list
    // does not grow.
    EXPECT_EQ(l.DialAdd(nullptr), 2u);
    EnvironnementTrv* e = l.GetEnv(2);
    EXPECT_EQ(e->GetTypeProj(), 3);
    EXPECT_EQ(e->GetID(), 2u);
    l.Unlock();
    EXPECT_EQ(l.GetNbElem(), 2u);
}

TEST_F(EnvListeDialAdd, ADeletedStatesPlaceIsReused) {
    l.GetEnv(1)->Effacer();
    l.Unlock();
    renommer.script.push_back("Nouveau");
    EXPECT_EQ(l.DialAdd(nullptr), 1u);
    EXPECT_EQ(Nom(l, 1), "Nouveau");
}

TEST(EnvironnementTrvContexte, CaptureTakesTheViewsState) {
    ContexteVueFake c;
    EnvironnementTrv e;
    e.IEnvironnementTrv(&c, "Vue");
    EXPECT_EQ(e.GetOrigineFenetre().y, 20);
    EXPECT_EQ(e.GetDenominateur(), 200);
    EXPECT_EQ(e.GetOriginePlan().z, 300);
    EXPECT_EQ(e.GetCible().z, 7);
    EXPECT_EQ(e.GetObs().x, 50);
    EXPECT_EQ(e.GetTypeProj(), 6);
    EXPECT_EQ(e.GetTypeClip(), 3);
    // Projection 6 with clip type 3 leads to slot 4, as in the table of the slot test.
    EXPECT_EQ(e.GetSlotPhoto(), 4);
    EnvironnementTrv vide;
    // Without a view there is nothing to capture, and the projection type stays 0.
    vide.IEnvironnementTrv(nullptr, "Rien");
    EXPECT_EQ(vide.GetTypeProj(), 0);
}

TEST(EnvironnementTrvContexte, ApplyingChoosesWhatChanges) {
    EnvironnementTrv e;
    e.IEnvironnementTrv("Etat");
    e.SetOrigineFenetre(XPoint2(1, 2));
    e.SetEchelle(1, 50);
    e.SetPlanTravail(XPoint3(0, 0, 900), XVecteur3(1000, 0, 0));
    e.SetCible(XPoint3(3, 3, 3));
    e.SetObs(XPoint3(9, 9, 9));
    e.SetTypeProj(6);
    e.SetTypeClip(2);

    ContexteVueFake window;
    // The last flag alone applies the origin and scale to the view directly, with no photo
    // selected.
    e.Reset(&window, 0, 0, 1);
    EXPECT_EQ(window.appels, (std::vector<std::string>{"SetScale1", "MiseAJourClipVol"}));
    EXPECT_EQ(window.denominateur, 50);
    EXPECT_EQ(window.origine.x, 1);

    ContexteVueFake vue;
    // The first flag alone selects a photo with the state's target and eye, but with the origin
    // and scale the view already has.
    e.Reset(&vue, 1, 0, 0);
    EXPECT_EQ(vue.appels, (std::vector<std::string>{"SelectPhoto", "MiseAJourClipVol"}));
    EXPECT_EQ(vue.slot, 3);  // axonometric with a cut
    EXPECT_EQ(vue.photo.GetCible().x, 3);
    EXPECT_EQ(vue.photo.GetObs().x, 9);
    EXPECT_EQ(vue.photo.GetDenominateur(), 200);  // the view's own scale
    EXPECT_EQ(vue.photo.GetOrigine().x, 10);

    ContexteVueFake tout;
    // Projection 7 has no slot of its own, so the photo goes to slot 0 although the clip type is
    // still 2.
    e.SetTypeProj(7);
    // With all flags set the photo takes the state's scale, 50, instead of the view's 200, and the
    // middle flag brings the work plane along.
    e.Reset(&tout, 1, 1, 1);
    EXPECT_EQ(tout.slot, 0);
    EXPECT_EQ(tout.photo.GetDenominateur(), 50);
    EXPECT_EQ(tout.planOrigine.z, 900);
    EXPECT_EQ(tout.planNormale.x, 1000);
    e.Reset(nullptr, 1, 1, 1);  // no view: nothing
}

}  // namespace
