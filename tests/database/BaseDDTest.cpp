/*
 * Checks the document database through small test segments: its side lists, births and deaths of
 * elements, families, histories, undo snapshots, copies, transforms and the stored element chunk.
 * Ajoute adds a segment and gives its identifier, Seg looks one up, and Unlock follows once the
 * pointers are done with. Compaction renumbers the elements, so after an Effacer the tests use new
 * numbers and recognise a segment by the x of its second end. The chunk tests write to a scratch
 * file, sometimes alter its bytes, and read it into a second database after taking the tag off.
 */
#include "database/BaseDD.h"

#include <gtest/gtest.h>

#include "FakeElements.h"
#include "database/DocumentBDD.h"
#include "fakes/ProjectionFake.h"
#include "fakes/ScriptedUser.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/UniteListe.h"

using namespace dbtest;

namespace {

// An absent list counts as 0, the same as an empty one, so tests that care about the difference
// check the pointer as well.
uint32_t NbElem(ListeTrier* l) {
    return l == nullptr ? 0 : l->GetNbElem();
}

}  // namespace

TEST_F(BaseTest, NewDocumentHoldsItsDefaultLayersAndRegisteredLists) {
    ASSERT_NE(base->GetListeCalque(), nullptr);
    EXPECT_EQ(base->GetListeCalque()->GetNbElem(), 2u);
    char name[kTailleNomElem] = {};
    // Layers are numbered from 1. The name is copied out before the list is unlocked.
    base->GetListeCalque()->GetCalque(2)->GetName(name);
    base->GetListeCalque()->Unlock();
    EXPECT_STREQ(name, "Layer 2");
    EXPECT_EQ(NbElem(base->GetListeStyleTxt()), 8u);
    EXPECT_EQ(NbElem(base->GetListeStyleCot()), 9u);
    EXPECT_EQ(NbElem(base->GetListeHachure()), 3u);
    ASSERT_EQ(NbElem(base->GetCoupeListe()), 1u);
    EXPECT_EQ(static_cast<ListeTest*>(base->GetCoupeListe())->Nom(1), "Standard");
    EXPECT_NE(base->GetReglageCalque(), nullptr);
    EXPECT_NE(base->GetAcc3Liste(), nullptr);
    EXPECT_NE(base->GetListeEnvTrv(), nullptr);
    EXPECT_EQ(base->GetNOFonc(), 1u);
    EXPECT_TRUE(base->UndoActif());
    for (int i = 0; i < BaseDD::kNbUndo; ++i)
        EXPECT_NE(base->GetUndo(i), nullptr);
    EXPECT_NE(base->GetUniteLongeur(), nullptr);
    EXPECT_TRUE(base->dessinsChoisis.IsOn(128));
    EXPECT_DOUBLE_EQ(base->echelleImpression.Get(), 100.0);
    EXPECT_FALSE(base->IsModified());

    // The first named drawing comes after creation.
    EXPECT_EQ(NbElem(base->GetDrawingListe()), 0u);
    // Creation has two stages: the list of drawings exists but stays empty until this call puts
    // the first one in.
    EXPECT_EQ(base->DoPostCreate(), 0);
    EXPECT_EQ(NbElem(base->GetDrawingListe()), 1u);
}

TEST_F(BaseTest, LibraryDatabaseHasNoLibraryDrawingCutOrLayerSettingList) {
    BaseDD library;
    // Set up with a last argument of 0, the base has layers and text styles but no lists tied to a
    // drawing and no undo snapshots.
    ASSERT_EQ(library.IBaseDD(nullptr, 0, 0), 0);
    EXPECT_EQ(library.GetAcc3Liste(), nullptr);
    EXPECT_EQ(library.GetHuiListe(), nullptr);
    EXPECT_EQ(library.GetAcc2Liste(), nullptr);
    EXPECT_EQ(library.GetDrawingListe(), nullptr);
    EXPECT_EQ(library.GetCoupeListe(), nullptr);
    EXPECT_EQ(library.GetReglageCalque(), nullptr);
    EXPECT_EQ(library.GetUndo(0), nullptr);
    EXPECT_EQ(NbElem(library.GetListeStyleTxt()), 8u);
    EXPECT_EQ(library.GetListeCalque()->GetNbElem(), 2u);
}

// A plain TEST without the fixture, so no list kinds are registered. Missing kinds are not an
// error: set-up and DoPostCreate both answer 0, and the layer list is there because it does not
// depend on them.
TEST(BaseDDSansGenre, DatabaseBuiltBeforeAnyKindIsRegisteredHoldsNoSideList) {
    BaseDD b;
    EXPECT_EQ(b.IBaseDD(nullptr, 0, 1), 0);
    EXPECT_EQ(b.GetListeStyleTxt(), nullptr);
    EXPECT_EQ(b.GetCoupeListe(), nullptr);
    EXPECT_NE(b.GetListeCalque(), nullptr);
    EXPECT_EQ(b.DoPostCreate(), 0);
}

TEST_F(BaseTest, BirthNumbersFollowTheReserveSwitch) {
    // The last argument 1 opens an operation: the number goes from 1 to 2 and a snapshot is kept.
    // The three adds with 0 join that same operation.
    uint32_t a = Ajoute({0, 0, 0}, {100, 0, 0}, {}, 1);
    uint32_t b = Ajoute({0, 0, 0}, {0, 100, 0}, {}, 0);
    uint32_t c = Ajoute({0, 0, 0}, {0, 0, 100}, {}, 0);
    uint32_t d = Ajoute({0, 0, 0}, {50, 50, 0}, {}, 0);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(d, 4u);
    EXPECT_EQ(base->GetNOFonc(), 2u);
    EXPECT_EQ(base->GetNOFoncReserve(), 1u);
    // Births carry the reserved number 1, not the current number 2, so the four elements count as
    // born together.
    for (uint32_t id : {a, b, c, d})
        EXPECT_EQ(Seg(id)->GetNaissance(), 1u) << id;
    base->Unlock();
    // One snapshot for the operation, not one for each element.
    EXPECT_EQ(base->GetNbUndo(), 1);
}

TEST_F(BaseTest, AddingAnElementNotBuiltAtTheEndIsRefused) {
    // Built on the stack rather than by Nouveau at the end of the base. Like the null pointer, it
    // is refused with -1 and the count stays 0.
    SegTest loose;
    EXPECT_EQ(base->AjouterElement(&loose, 0, 0), -1);
    EXPECT_EQ(base->AjouterElement(nullptr, 0, 0), -1);
    EXPECT_EQ(base->GetNbElem(), 0u);
}

TEST_F(BaseTest, HistoriesCountTheUsesOfTheElementsTheyName) {
    uint32_t a = Ajoute({0, 0, 0}, {100, 0, 0});
    // Each pair is an element and the number of one of its points: 2 is the second end of a, 1 its
    // first. So b runs along a in the opposite direction, whatever ends it was given.
    uint32_t b = Ajoute({0, 0, 0}, {0, 0, 0}, {{a, 2}, {a, 1}});
    SegTest* eb = Seg(b);
    EXPECT_TRUE(eb->HasHistorique());
    // The replay resolved both ends on element a.
    EXPECT_EQ(eb->fP1, XPoint3(100, 0, 0));
    EXPECT_EQ(eb->fP2, XPoint3(0, 0, 0));
    // Uses are counted by point, not by history: one history naming a twice makes 2.
    EXPECT_EQ(Seg(a)->GetNbUtilisation(), 2);
    base->Unlock();
}

TEST_F(BaseTest, KillingAndCompactingRenumbersEveryStoredIdentifier) {
    // 1 and 2 free; 3 a family head with child 4; 5 built on 4; 6 free.
    uint32_t a = Ajoute({0, 0, 0}, {1, 0, 0});
    uint32_t b = Ajoute({0, 0, 0}, {2, 0, 0});
    uint32_t head = Ajoute({0, 0, 0}, {3, 0, 0});
    uint32_t child = Ajoute({0, 0, 0}, {4, 0, 0});
    uint32_t user = Ajoute({0, 0, 0}, {0, 0, 0}, {{child, 2}});
    uint32_t last = Ajoute({0, 0, 0}, {6, 0, 0});
    // The links are set by hand in both directions, so that renumbering has a downward and an
    // upward one to correct.
    Seg(head)->SetIDFils(child);
    Seg(child)->SetIDPere(head);
    Seg(a)->FlagON(ElemFlag::kSelection);
    Seg(b)->FlagON(ElemFlag::kSelection);
    base->Unlock();

    // With argument 0 the deletion must leave the operation number alone.
    uint32_t op = base->GetNOFonc();
    base->Effacer(0);
    EXPECT_EQ(base->GetNOFonc(), op);
    EXPECT_EQ(base->GetNbElem(), 4u);
    // Old 3..6 are now 1..4, and every link and history point follows.
    SegTest* h = Seg(1);
    // The x of the second end was chosen as a serial number, so 3.0 proves that the old element 3
    // is now the first.
    EXPECT_EQ(h->fP2.x, 3.0);
    EXPECT_EQ(h->GetIDFils(), 2u);
    EXPECT_EQ(Seg(2)->GetIDPere(), 1u);
    // The history point named the child as 4; with two elements gone before it, it must now name
    // 2. A stale 4 would still be a valid number here, but that of another element.
    Historique* hist = nullptr;
    ASSERT_EQ(Seg(3)->GetHistorique(&hist), 0);
    PntC* p = nullptr;
    hist->GetPntCPtr(&p, 1);
    EXPECT_EQ(p->GetId1(), 2u);
    EXPECT_EQ(Seg(4)->fP2.x, 6.0);
    // An element's own identifier must equal its place in the list after the move.
    for (uint32_t id = 1; id <= 4; ++id)
        EXPECT_EQ(base->GetElem(id)->GetID(), id);
    base->Unlock();
    (void)user;
    (void)last;
}

TEST_F(BaseTest, KillingWithTheAdvanceFlagMovesTheOperationNumber) {
    uint32_t a = Ajoute({0, 0, 0}, {1, 0, 0});
    Seg(a)->FlagON(ElemFlag::kSelection);
    base->Unlock();
    uint32_t op = base->GetNOFonc();
    base->Effacer(1);
    // With argument 1 the deletion is an operation of its own: the number advances by one and the
    // old number becomes the reserved one.
    EXPECT_EQ(base->GetNOFonc(), op + 1);
    EXPECT_EQ(base->GetNOFoncReserve(), op);
    EXPECT_EQ(base->GetNbElem(), 0u);
}

TEST_F(BaseTest, DeadElementStillNamedByAHistoryIsKeptUntilReleased) {
    uint32_t a = Ajoute({0, 0, 0}, {10, 0, 0});
    // b takes its first end from the second point of a, which gives a one use.
    uint32_t b = Ajoute({0, 0, 0}, {0, 0, 0}, {{a, 2}});
    Seg(a)->FlagON(ElemFlag::kSelection);
    base->Unlock();
    base->Effacer(1);
    // Nothing is dropped while the use remains, so the old identifiers still hold. The element is
    // only marked dead, with the number of the operation that killed it.
    ASSERT_EQ(base->GetNbElem(), 2u);
    EXPECT_TRUE(Seg(a)->Is(ElemFlag::kMort));
    EXPECT_EQ(Seg(a)->GetDeces(), 1u);
    base->Unlock();
    // Once the user drops its history, the dead one goes.
    Seg(b)->FlagON(ElemFlag::kSelection);
    base->Unlock();
    // Dropping the history of the selected b takes away the last use of a, which can then be
    // compacted out. The survivor is b, now number 1.
    base->EffaceHist();
    EXPECT_EQ(base->GetNbElem(), 1u);
    EXPECT_FALSE(Seg(1)->HasHistorique());
    base->Unlock();
}

TEST_F(BaseTest, DeletingAFamilyHeadRebuildsTheOtherParentsChain) {
    // Child 3 has father 1 and mother 2; child 4 is 2's only other child.
    uint32_t f = Ajoute({0, 0, 0}, {1, 0, 0});
    uint32_t m = Ajoute({0, 0, 0}, {2, 0, 0});
    uint32_t c = Ajoute({0, 0, 0}, {3, 0, 0});
    uint32_t d = Ajoute({0, 0, 0}, {4, 0, 0});
    Seg(c)->SetIDPere(f);
    Seg(c)->SetIDMere(m);
    Seg(d)->SetIDPere(m);
    Seg(f)->SetIDFils(c);
    // Only the mother's chain is built by the program; the father's link was set by hand just
    // above.
    Seg(m)->MiseAJourFamille(0);
    EXPECT_EQ(Seg(m)->GetIDFils(), c);
    // The next brother is kept separately for each parent. The mother of c is element 2, so d is
    // reached through the mother's side, though d itself has element 2 as its father.
    EXPECT_EQ(Seg(c)->GetIDFrereM(), d);
    Seg(f)->FlagON(ElemFlag::kSelection);
    base->Unlock();
    base->Effacer(1);
    // Father and child are gone; the mother keeps only d, renumbered.
    ASSERT_EQ(base->GetNbElem(), 2u);
    // The mother moves from 2 to 1 and d from 4 to 2. Her first child was the deleted c, so the
    // link must pass to d and not merely be renumbered.
    EXPECT_EQ(Seg(1)->fP2.x, 2.0);
    EXPECT_EQ(Seg(1)->GetIDFils(), 2u);
    EXPECT_EQ(Seg(2)->GetIDPere(), 1u);
    EXPECT_EQ(Seg(2)->GetIDFrereP(), 0u);
    base->Unlock();
}

TEST_F(BaseTest, AutomaticHistoryReplaysAfterDeletion) {
    // Static so that the callback can count without capturing anything, and set to 0 again in case
    // the test runs twice in one process.
    static int replays = 0;
    replays = 0;
    // Counts the call and answers 0, whatever the count.
    BaseDD::SetRegeneration([](BaseDD*) -> int16_t { return int16_t(++replays * 0); });
    PreferenceDoc prefs;
    ASSERT_EQ(prefs.InitPreference(nullptr), 0);
    prefs.fPrefSnap->fSwitch[PrefSnap::kAutoHist] = 0;
    services.prefs = &prefs;
    uint32_t a = Ajoute({0, 0, 0}, {1, 0, 0});
    Seg(a)->FlagON(ElemFlag::kSelection);
    base->Unlock();
    base->Effacer(0);
    EXPECT_EQ(replays, 0);
    prefs.fPrefSnap->fSwitch[PrefSnap::kAutoHist] = 1;
    // The first call already emptied the base, so this one finds nothing to kill; the replay runs
    // all the same.
    base->Effacer(0);
    EXPECT_EQ(replays, 1);
    // The callback is held by the class and prefs is local to this test, so both must be taken
    // away before it ends.
    BaseDD::SetRegeneration(nullptr);
    services.prefs = nullptr;
}

TEST_F(BaseTest, DocumentParameterIndicesAreForcedIntoTheLists) {
    PreferenceDoc prefs;
    ASSERT_EQ(prefs.InitPreference(nullptr), 0);
    services.prefs = &prefs;
    // The values are chosen around the lists' sizes. With 2 layers, 7 is out of range and becomes
    // 1 while 2 stays; with 8 text styles, 40 becomes 1; with 9 dimension styles, 9 is the last
    // valid one and stays.
    prefs.fSegParam->fCalque.Set(uint16_t(7));
    prefs.fElemParam->fCalque.Set(uint16_t(2));
    prefs.fTexteParam->fStyle.Set(40u);
    prefs.fCotaParam->fStyle.Set(9u);
    prefs.fPersParam->fStig.Set(uint16_t(3));
    prefs.fPersParam->fPlan.Set(uint16_t(2));
    base->ForceInListe();
    EXPECT_EQ(prefs.fSegParam->fCalque.Get(), 1);
    EXPECT_EQ(prefs.fElemParam->fCalque.Get(), 2);
    EXPECT_EQ(prefs.fTexteParam->fStyle.Get(), 1u);
    EXPECT_EQ(prefs.fCotaParam->fStyle.Get(), 9u);
    // One cut setting ("Standard") and no saved view state.
    EXPECT_EQ(prefs.fPersParam->fStig.Get(), 1);
    EXPECT_EQ(prefs.fPersParam->fPlan.Get(), 0);
    // The libraries are empty: no entry to name.
    EXPECT_EQ(prefs.fAcc3Param->fAccessoire.Get(), 0u);
    services.prefs = nullptr;
    base->ForceInListe();  // no preferences: nothing happens
}

TEST_F(BaseTest, LibraryUsesCountThroughTheKindsEntryNumber) {
    struct Acc : ElemBase {
        Acc() { taille = tailleMax = sizeof(Acc); }
        int32_t GetType() override { return ElemType::kAccessoire3D; }
        uint32_t bib = 0;
    };
    // The kind's callback gives the base the library entry of an element, so the base can count
    // uses without knowing the class Acc.
    GenreElem g{ElemType::kAccessoire3D, sizeof(Acc), 300, &ElemFabrique::Construire<Acc>};
    g.bibliotheque = [](ElemBase* e) { return static_cast<Acc*>(e)->bib; };
    ElemFabrique::Enregistrer(g);
    // Entry 1 is used by the first, third and fourth elements, entry 2 by the second. The fourth
    // is flagged as a frame and counted apart, hence 2 and 1 for entry 1.
    for (uint32_t bib : {1u, 2u, 1u, 1u}) {
        Acc* a = base->Nouveau<Acc>();
        a->IElemBase(base, nullptr);
        a->bib = bib;
        // The new element is not counted until it is added, so 3 is met on the fourth turn.
        if (bib == 1 && base->GetNbElem() == 3)
            a->FlagON(ElemFlag::kPleinCercle);  // a frame
        base->AjouterElement(a, 0, 0);
        base->Unlock();
    }
    EXPECT_EQ(base->GetNbUseAcc(1), 2u);
    EXPECT_EQ(base->GetNbUseHui(1), 1u);
    EXPECT_EQ(base->GetNbUseAcc(2), 1u);
    EXPECT_EQ(base->GetNbUseAcc2D(1), 0u);
    // Registered kinds outlast the test, while Acc is local to it, so the kind is withdrawn.
    ElemFabrique::Retirer(ElemType::kAccessoire3D);
}

TEST_F(BaseTest, EffaceLiaisonKillsOnlyTheJunctionChildrenOfTheSelection) {
    ElemFabrique::Enregistrer({ElemType::kRaccordT, sizeof(ActionTest), 96, &ElemFabrique::Construire<ActionTest>});
    uint32_t wall = Ajoute({0, 0, 0}, {1, 0, 0});
    uint32_t other = Ajoute({0, 0, 0}, {2, 0, 0});
    struct Jonction : ElemBase {
        Jonction() { taille = tailleMax = sizeof(Jonction); }
        int32_t GetType() override { return ElemType::kRaccordT; }
    };
    Jonction* j = base->Nouveau<Jonction>();
    j->IElemBase(base, nullptr);
    j->SetIDPere(wall);
    ASSERT_EQ(base->AjouterElement(j, 0, 0), 0);
    uint32_t jid = j->GetID();
    // Both children have the wall as father; they differ in kind only, and that is what must
    // decide which one dies.
    Seg(other)->SetIDPere(wall);
    Seg(wall)->MiseAJourFamille(0);
    Seg(wall)->FlagON(ElemFlag::kSelection);
    base->Unlock();
    base->EffaceLiaison();
    // Only the junction is gone. The wall was selected but is not killed itself, and its child
    // link now leads to the plain segment.
    EXPECT_EQ(base->GetNbElem(), 2u);
    EXPECT_EQ(Seg(1)->GetIDFils(), 2u);
    base->Unlock();
    (void)jid;
    ElemFabrique::Retirer(ElemType::kRaccordT);
}

TEST_F(BaseTest, BoundingBoxIsCachedAgainstTheModificationCount) {
    Ajoute({0, 0, 0}, {100, 50, 0});
    Ajoute({-10, 0, 0}, {0, 0, 30});
    XPoint3 lo;
    XPoint3 hi;
    // The count is compared with its starting value, so computations made earlier do not matter.
    int before = base->GetNbCalculEncombrement();
    EXPECT_TRUE(base->GetEncombrement(&lo, &hi));
    EXPECT_TRUE(base->GetEncombrement(&lo, &hi));
    // Two requests, one computation: the second is answered from the cached box.
    EXPECT_EQ(base->GetNbCalculEncombrement(), before + 1);
    EXPECT_EQ(lo, XPoint3(-10, 0, 0));
    EXPECT_EQ(hi, XPoint3(100, 50, 30));
    Ajoute({0, 0, 0}, {0, 0, 500});
    base->GetEncombrement(&lo, &hi);
    // The added element changed the modification count, so the box is computed once more and takes
    // in z = 500.
    EXPECT_EQ(base->GetNbCalculEncombrement(), before + 2);
    EXPECT_EQ(hi.z, 500.0);
}

TEST_F(BaseTest, CompactionReleasesTheDroppedDisplayListsAndTheCachedBox) {
    Ajoute({0, 0, 0}, {10, 0, 0});
    uint32_t big = Ajoute({0, 0, 0}, {0, 0, 900});
    XPoint3 lo;
    XPoint3 hi;
    // Puts the tall box in the cache, so that a stale one would show up after the deletion.
    base->GetEncombrement(&lo, &hi);
    EXPECT_EQ(hi.z, 900.0);
    Seg(big)->SetIndexGL(21);
    Seg(big)->FlagON(ElemFlag::kSelection);
    base->Unlock();
    base->Effacer(1);
    // Exactly one release: the list of the dropped element, and nothing for the one that stays.
    EXPECT_EQ(services.releasedGL, std::vector<uint32_t>{21});
    base->GetEncombrement(&lo, &hi);
    // The box must shrink. A height of 900 here would mean the cached box survived the compaction.
    EXPECT_EQ(hi, XPoint3(10, 0, 0));
}

TEST_F(BaseTest, TransformsThroughThePlacementMatrix) {
    TMatrice4 m;
    m.InitScale(2, 2, 2);
    base->SetMatrice(&m, nullptr);
    double len = -250;
    base->TransformeLongueur(&len);
    EXPECT_DOUBLE_EQ(len, -250);  // matrix not in use yet
    base->SetUseMatrice(1);
    base->TransformeLongueur(&len);
    // The sign of a length is kept through the scale: -250 times 2 is -500.
    EXPECT_DOUBLE_EQ(len, -500);
    len = 0;
    base->TransformeLongueur(&len);
    // A length of zero stays zero. The comparison takes 0.0 and -0.0 as equal, so the sign is not
    // tested.
    EXPECT_DOUBLE_EQ(len, -0.0);
    m.InitTranslate(10, 0, 0);
    base->SetMatrice(&m, nullptr);
    XVecteur3 v(1, 2, 3);
    // A translation leaves a vector alone and shifts only points. The point's y stays 2, which
    // also shows that the new matrix replaces the scale instead of adding to it.
    base->TransformeVec(&v);
    EXPECT_EQ(v.x, 1.0);
    XPoint3 p(1, 2, 3);
    base->TransformePt(&p);
    EXPECT_EQ(p, XPoint3(11, 2, 3));
}

// Seen from the front: a point shows at (x, z) of the picture, its depth
// dropped.
class ProjectionDeFace final : public ProjectionFake {
public:
    XPoint3 DeplaceProj(const XPoint3& P) override { return XPoint3(P.x, P.z, 0.0); }
};

TEST_F(BaseTest, PointsAreFlattenedThroughTheProjectionBeforeTheMatrix) {
    ProjectionDeFace face;
    // A shifted view: the flattening keeps picture coordinates, unturned.
    face.SetDepRot(XVecteur2(100, 100), 1.0);
    XPoint3 p(1, 2, 3);
    base->SetProjection(&face, 0);
    base->TransformePt(&p);
    EXPECT_EQ(p, XPoint3(1, 2, 3));  // switched off
    base->SetProjection(&face, 1);
    base->TransformePt(&p);
    EXPECT_EQ(p, XPoint3(1, 3, 0));
    TMatrice4 m;
    m.InitTranslate(10, 0, 5);
    base->SetMatrice(&m, nullptr);
    base->SetUseMatrice(1);
    p = XPoint3(1, 2, 3);
    base->TransformePt(&p);
    // The order matters: flattening (1, 2, 3) gives (1, 3, 0), and the shift by (10, 0, 5) then
    // gives (11, 3, 5). The matrix first would give (11, 2, 8), flattened to (11, 8, 0).
    EXPECT_EQ(p, XPoint3(11, 3, 5));
    // A null projection counts as none even with the switch on, so only the matrix is applied.
    base->SetProjection(nullptr, 1);
    p = XPoint3(1, 2, 3);
    base->TransformePt(&p);
    EXPECT_EQ(p, XPoint3(11, 2, 8));
}

TEST_F(BaseTest, LengthUnitChangesOnlyForAnotherIndex) {
    PreferenceApp prefs;
    ASSERT_EQ(prefs.InitPreference(), 0);
    prefs.fUniteCourante.Set(3u);
    prefs.fCouleurFond.Set(0x102030u);
    gPref = &prefs;
    BaseDD b;  // takes the application's unit index and background
    ASSERT_EQ(b.IBaseDD(nullptr, 0, 0), 0);
    EXPECT_EQ(b.GetUniteLongeurIndex(), 3u);
    EXPECT_EQ(b.GetCouleurFond(), 0x102030u);
    // Copied, because the base's own unit may change in the call being tested.
    Unite before(*b.GetUniteLongeur());
    b.SetUniteLongeur(3);
    EXPECT_STREQ(b.GetUniteLongeur()->GetNamePtr(), before.GetNamePtr());
    b.SetUniteLongeur(5);
    EXPECT_EQ(b.GetUniteLongeurIndex(), 5u);
    // The choice also goes back to the application's preferences and, below, to the unit shared by
    // the elements.
    EXPECT_EQ(prefs.fUniteCourante.Get(), 5u);
    char expected[kTailleNomElem] = {};
    prefs.fUnites->GetElement(5)->GetName(expected);
    prefs.fUnites->Unlock();
    EXPECT_STREQ(b.GetUniteLongeur()->GetNamePtr(), expected);
    EXPECT_STREQ(ELBDD::GetUnit()->GetNamePtr(), expected);
    b.SetUniteLongeur(999);  // no such unit: nothing changes
    EXPECT_EQ(b.GetUniteLongeurIndex(), 5u);
    // gPref outlives this test and prefs does not.
    gPref = nullptr;
}

TEST_F(BaseTest, ElementTakesAndGivesTheCommonParameters) {
    ElemParam params;
    params.fCalque.Set(uint16_t(2));
    params.fReference.Set(int32_t(42));
    params.fDrawingFlags.SetON(7);
    params.fNumPlan.Set(3u);
    params.fOptions[1] = 9;
    // The parameters are taken in by IElemBase, so they can be checked before the element is added
    // to the base.
    SegTest* e = base->Nouveau<SegTest>();
    e->IElemBase(base, &params);
    EXPECT_EQ(e->GetCalquePropre(), 2);
    EXPECT_EQ(e->GetReference(), 42);
    EXPECT_TRUE(e->GetDrawingFlagPtr()->IsOn(7));
    EXPECT_EQ(e->GetNumPlan(), 3u);
    EXPECT_EQ(e->GetOption(1), 9);
    ElemParam back;
    // Changed on the element before reading back, so that the value returned must come from the
    // element and not from the first set of parameters.
    e->SetReference(-1);
    e->GetVElemParam(&back);
    EXPECT_EQ(back.fReference.Get(), -1);
    EXPECT_EQ(back.fCalque.Get(), 2);
    EXPECT_TRUE(back.fDrawingFlags.IsOn(7));
    base->AjouterElement(e, 0, 0);
    base->Unlock();
}

TEST_F(BaseTest, SnapshotRingKeepsFourStates) {
    for (int i = 0; i < 6; ++i)
        Ajoute({0, 0, 0}, {double(i), 0, 0}, {}, 1);
    // Each add first keeps the state before it, so the six snapshots held 0 to 5 elements. The
    // ring has four places and keeps those with 2, 3, 4 and 5, the newest at index 0.
    EXPECT_EQ(base->GetNbUndo(), 4);
    // The most recent snapshot holds the five elements before the sixth.
    EXPECT_EQ(base->GetUndo(0)->GetNbElem(), 5u);
    EXPECT_EQ(base->GetUndo(3)->GetNbElem(), 2u);
    // While blocked, an add that asks for a snapshot gets none: the newest one still holds 5
    // elements, not 6.
    base->SetReserveBloquee(1);
    Ajoute({0, 0, 0}, {9, 0, 0}, {}, 1);
    EXPECT_EQ(base->GetUndo(0)->GetNbElem(), 5u);
}

TEST_F(BaseTest, UndoOffKeepsNoSnapshotButAddsTheElement) {
    BaseDD clip;
    ASSERT_EQ(clip.IBaseDD(nullptr, 0, 1), 0);
    SegTest* e = clip.Nouveau<SegTest>();
    e->IElemBase(&clip, nullptr);
    // This base keeps no snapshots, so a direct request answers -1. The add below asks for one too
    // and must succeed regardless, still advancing the operation number.
    EXPECT_EQ(clip.ReserveData(), -1);
    EXPECT_EQ(clip.AjouterElement(e, 1, 0), 0);
    clip.Unlock();
    EXPECT_EQ(clip.GetNbElem(), 1u);
    EXPECT_EQ(clip.GetNOFonc(), 2u);
}

TEST_F(BaseTest, CopyHoldsTheElementsAndCopiesOfTheSideLists) {
    Ajoute({0, 0, 0}, {1, 0, 0});
    // Its first end comes from the second point of element 1, so the copy can be checked on a
    // resolved point, (1, 0, 0).
    Ajoute({0, 0, 0}, {2, 0, 0}, {{1, 2}});
    BaseDD copy(base);
    ASSERT_EQ(copy.GetNbElem(), 2u);
    ElemBase* e = copy.GetElem(2);
    // A copied element must point to its new base, not to the one it came from.
    EXPECT_EQ(e->GetBase(), &copy);
    EXPECT_EQ(static_cast<SegTest*>(e)->fP1, XPoint3(1, 0, 0));
    copy.Unlock();
    ASSERT_NE(copy.GetListeStyleTxt(), nullptr);
    // The side lists are copies, not shared pointers: a change to the styles of one base must not
    // reach the other.
    EXPECT_NE(copy.GetListeStyleTxt(), base->GetListeStyleTxt());
    EXPECT_EQ(copy.GetListeStyleTxt()->GetNbElem(), 8u);
    EXPECT_EQ(copy.GetListeCalque()->GetNbElem(), 2u);
    EXPECT_NE(copy.GetListeCalque(), base->GetListeCalque());
    EXPECT_EQ(copy.GetNOFonc(), 1u);
}

TEST_F(BaseTest, StylesCopyFromAnotherDatabaseReusingEqualOnes) {
    BaseDD other;
    ASSERT_EQ(other.IBaseDD(nullptr, 0, 0), 0);
    // The other base now has the 8 usual styles and "Mine" as its ninth.
    static_cast<ListeTest*>(other.GetListeStyleTxt())->Ajouter("Mine");
    // Style 9 has no equal here and is appended, as number 9. Style 2 has one, so its number comes
    // back and nothing is added. Style 10 does not exist in the other base and gives 0.
    EXPECT_EQ(base->CopyStyleTexteFromBase(&other, 9), 9u);
    EXPECT_EQ(base->CopyStyleTexteFromBase(&other, 2), 2u);
    EXPECT_EQ(base->CopyStyleTexteFromBase(&other, 10), 0u);
    EXPECT_EQ(base->GetListeStyleTxt()->GetNbElem(), 9u);
}

TEST_F(BaseTest, SideListsAreMarkedUnmodifiedTogether) {
    EXPECT_FALSE(base->IsModified());
    static_cast<ListeTest*>(base->GetListeHachure())->Ajouter("New");
    EXPECT_TRUE(base->IsModified());
    // Clears the mark of the side lists too; otherwise the new hatch would keep the base modified.
    base->Modified(0);
    EXPECT_FALSE(base->IsModified());
    std::vector<Liste*> seen;
    base->DoToAllListe([](Liste* l, void* d) { static_cast<std::vector<Liste*>*>(d)->push_back(l); }, &seen);
    // An ASSERT, because the checks below read up to index 10. They fix the order of the visit as
    // well as the number of lists.
    ASSERT_EQ(seen.size(), 11u);
    EXPECT_EQ(seen[0], base->GetListeEnvTrv());
    EXPECT_EQ(seen[5], base->GetListeCalque());
    EXPECT_EQ(seen[8], base->GetReglageCalque());
    EXPECT_EQ(seen[10], base->GetListeHachure());
}

TEST_F(BaseTest, LayerUsedSizesAreTheElementsSizes) {
    uint32_t a = Ajoute({0, 0, 0}, {1, 0, 0});
    uint32_t b = Ajoute({0, 0, 0}, {2, 0, 0});
    Seg(b)->SetCalque(2);
    uint32_t sa = Seg(a)->GetTaille();
    uint32_t sb = Seg(b)->GetTaille();
    base->Unlock();
    // Each layer holds a single element, so its used size must equal that element's own size.
    base->MAJListeCalque();
    LCalque* layers = base->GetListeCalque();
    EXPECT_EQ(layers->GetCalque(1)->GetTailleUtilise(), sa);
    EXPECT_EQ(layers->GetCalque(2)->GetTailleUtilise(), sb);
    EXPECT_EQ(layers->GetCalque(2)->Effacer(), 0);
    layers->Unlock();
    // A killed element still lies on its layer until a compaction drops it.
    Seg(b)->Tuer(5);
    base->Unlock();
    base->MAJListeCalque();
    EXPECT_EQ(layers->GetCalque(2)->GetTailleUtilise(), sb);
    layers->Unlock();
}

TEST_F(BaseTest, SelectionCountsAndSizes) {
    uint32_t a = Ajoute({0, 0, 0}, {1, 0, 0});
    uint32_t b = Ajoute({0, 0, 0}, {2, 0, 0});
    uint32_t c = Ajoute({0, 0, 0}, {3, 0, 0});
    Seg(b)->SetIDPere(a);
    Seg(a)->SetIDFils(b);
    Seg(a)->FlagON(ElemFlag::kSelection);
    Seg(c)->FlagON(ElemFlag::kSelection);
    uint32_t size = Seg(a)->GetTaille();
    base->Unlock();
    EXPECT_EQ(base->GetNbSelection(1), 2u);
    EXPECT_EQ(base->GetNbSelection(3), 1u);
    // b was not selected, but it is the child of the selected a and counts with its family: a, b
    // and c make 3.
    EXPECT_EQ(base->GetNbSelectionFamille(), 3u);
    // The size follows the family count, not the plain selection: three segments of the same size.
    EXPECT_EQ(base->GetTailleSelection(), 3 * size);
    // The counting must leave no lock behind.
    EXPECT_FALSE(base->IsLocked());
}

// --- the element chunk ---

class ChunkTest : public BaseTest {
protected:
    // The scratch file of the test, written by the base and, in some tests, rewritten with altered
    // bytes.
    Fichier fichier;
};

TEST_F(ChunkTest, ElementsStoreAndReadBackWithTheirHistories) {
    uint32_t a = Ajoute({0, 0, 0}, {100, 0, 0}, {}, 1);
    Ajoute({5, 5, 5}, {0, 0, 0}, {{a, 2}, {0, 0}}, 1);
    Seg(2)->SetReference(77);
    base->Unlock();
    int32_t size = 0;
    // The size is announced before writing and must match the bytes written exactly.
    base->DoNeedDataDiskSpace(size);
    {
        // The block ends this handle's life before the bytes are read back from the disk.
        TKivFile f;
        fichier.Nouveau(f);
        EXPECT_EQ(base->WriteListe(&f, FourCC("DATA")), 0);
        f.CloseDataFork();
    }
    std::vector<unsigned char> bytes = fichier.Octets();
    ASSERT_EQ(int32_t(bytes.size()), size);
    EXPECT_EQ(LitU32(bytes, 0), FourCC("DATA"));
    // The length leaves out the 8 bytes of the tag and of the length itself. The record count
    // follows at 8 and the first record starts at 12.
    EXPECT_EQ(int32_t(LitU32(bytes, 4)), size - 8);
    EXPECT_EQ(LitU32(bytes, 8), 2u);
    // First record: type, length, the stored size word.
    EXPECT_EQ(LitU32(bytes, 12), uint32_t(kTypeSeg));
    // A record's length also leaves out its own first 8 bytes, type and length: 88 + 48 - 8 = 128.
    EXPECT_EQ(LitU32(bytes, 16), uint32_t(88 + 48 - 8));
    EXPECT_EQ(LitU32(bytes, 20), SegTest::kTailleOrigine);
    // Second record: its size word counts the stored history.
    size_t second = 12 + 88 + 48;
    // The first record takes 136 bytes from 12, so the second starts at 148. Its history adds 12
    // bytes, two points of 68 and one value of 8, 156 in all.
    EXPECT_EQ(LitU32(bytes, second + 4), uint32_t(88 + 48 + 12 + 2 * 68 + 8 - 8));
    EXPECT_EQ(LitU32(bytes, second + 8), SegTest::kTailleOrigine + 12 + 2 * 68 + 8);

    BaseDD back;
    ASSERT_EQ(back.IBaseDD(nullptr, 0, 0), 0);
    {
        TKivFile f;
        fichier.Ouvre(f);
        uint32_t tag = 0;
        // ReadListe starts after the tag, so the caller must take it off first.
        f.Read(&tag);
        EXPECT_EQ(back.ReadListe(&f), 0);
    }
    ASSERT_EQ(back.GetNbElem(), 2u);
    auto* e = static_cast<SegTest*>(back.GetElem(2));
    EXPECT_EQ(e->GetReference(), 77);
    EXPECT_EQ(e->fP1, XPoint3(100, 0, 0));
    EXPECT_EQ(e->GetBase(), &back);
    EXPECT_TRUE(e->Is(ElemFlag::kDansClip | ElemFlag::kDansDessin));
    Historique* h = nullptr;
    ASSERT_EQ(e->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), 100u);
    double x = 0;
    EXPECT_EQ(h->GetParam(&x, 1), 0);
    EXPECT_EQ(x, 1.5);
    // In memory the size is that of the class plus the history, not the size word found in the
    // file.
    EXPECT_EQ(e->GetTaille(), sizeof(SegTest) + h->GetTaille());
    // Uses are counted again on reading. The history has two points, but the one with identifier 0
    // names no element, so a has one use.
    EXPECT_EQ(static_cast<SegTest*>(back.GetElem(1))->GetNbUtilisation(), 1);
    back.Unlock();
    // Operation numbers continue after the largest birth read.
    EXPECT_EQ(back.GetNOFonc(), 2u);
    // Both adds opened an operation, so the births read are 1 and 2, and the numbers go on from 2.
    EXPECT_EQ(back.GetNOFoncReserve(), 3u);
}

TEST_F(ChunkTest, ListWriterIsTheDocumentsElementWriterUnderTheTagAsked) {
    uint32_t a = Ajoute({0, 0, 0}, {100, 0, 0}, {}, 1);
    Ajoute({5, 5, 5}, {0, 0, 0}, {{a, 2}, {0, 0}}, 1);
    base->Unlock();
    // Writes with the given function to a new file and returns its bytes. The old file is removed
    // first so that the second run cannot pick up bytes of the first.
    auto ecrit = [&](auto&& write) {
        std::filesystem::remove(fichier.path);
        TKivFile f;
        fichier.Nouveau(f);
        EXPECT_EQ(write(&f), 0);
        f.CloseDataFork();
        return fichier.Octets();
    };
    std::vector<unsigned char> doc = ecrit([&](TKivFile* f) { return DocumentBDD::WriteElements(*base, f); });
    std::vector<unsigned char> list = ecrit([&](TKivFile* f) { return base->WriteListe(f, FourCC("UNRE")); });
    // The sizes must agree before the comparison below, which reads the second buffer over the
    // length of the first. It skips 4 bytes because the tags differ.
    ASSERT_EQ(doc.size(), list.size());
    EXPECT_EQ(LitU32(list, 0), FourCC("UNRE"));
    EXPECT_TRUE(std::equal(doc.begin() + 4, doc.end(), list.begin() + 4));
    int32_t a1 = 0;
    int32_t a2 = 0;
    base->DoNeedDiskSpace(a1);
    DocumentBDD::DoNeedDataDiskSpace(*base, a2);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(a1, int32_t(list.size()));

    // Read back through the list reader, the list counts as modified.
    BaseDD back;
    ASSERT_EQ(back.IBaseDD(nullptr, 0, 0), 0);
    EXPECT_FALSE(back.IsModified());
    TKivFile f;
    fichier.Ouvre(f);
    uint32_t tag = 0;
    f.Read(&tag);
    EXPECT_EQ(back.ReadListe(&f), 0);
    EXPECT_EQ(back.GetNbElem(), 2u);
    EXPECT_TRUE(back.IsModified());
    // Without a file both the reader and the writer answer an error code instead of using the
    // pointer.
    EXPECT_EQ(back.ReadListe(nullptr), kMemoNoBlock);
    EXPECT_EQ(back.WriteListe(nullptr, FourCC("DATA")), kMemoNoBlock);
}

TEST_F(ChunkTest, UnknownKindsAndBadRecordsBecomeDeadRecords) {
    Ajoute({0, 0, 0}, {1, 0, 0});
    Ajoute({0, 0, 0}, {2, 0, 0});
    {
        TKivFile f;
        fichier.Nouveau(f);
        base->WriteListe(&f, FourCC("DATA"));
        f.CloseDataFork();
    }
    std::vector<unsigned char> bytes = fichier.Octets();
    // The first record's type becomes one nobody registered.
    bytes[12] = 0x55;
    fichier.Ecrit(bytes);
    BaseDD back;
    back.IBaseDD(nullptr, 0, 0);
    TKivFile f;
    fichier.Ouvre(f);
    uint32_t tag = 0;
    f.Read(&tag);
    EXPECT_EQ(back.ReadListe(&f), 0);
    // The unknown record keeps its place as a dead element. Dropping it would shift the second one
    // to number 1 and upset every identifier stored in the file.
    ASSERT_EQ(back.GetNbElem(), 2u);
    EXPECT_TRUE(back.GetElem(1)->Is(ElemFlag::kMort));
    EXPECT_FALSE(back.GetElem(2)->Is(ElemFlag::kMort));
    // Reading the second record correctly shows that the reader passed over the unknown one by its
    // stored length.
    EXPECT_EQ(static_cast<SegTest*>(back.GetElem(2))->fP2.x, 2.0);
    back.Unlock();
}

TEST_F(ChunkTest, CorruptChunksLeaveTheListAsItWas) {
    Ajoute({0, 0, 0}, {1, 0, 0});
    Ajoute({0, 0, 0}, {0, 0, 0}, {{1, 1}, {1, 2}});
    {
        TKivFile f;
        fichier.Nouveau(f);
        base->WriteListe(&f, FourCC("DATA"));
        f.CloseDataFork();
    }
    const std::vector<unsigned char> good = fichier.Octets();
    // The first record ends at 148, where the second starts. Its own 88 + 48 = 136 bytes put the
    // start of its history at 284.
    size_t second = 12 + 88 + 48;
    size_t history = second + 12 + 88 - 12 + 48;
    struct Cas {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Cas> cases;
    // Each case starts from the good bytes and changes a single 32-bit word, written low byte
    // first like the rest of the file.
    auto patch = [&](const char* what, size_t at, uint32_t v) {
        std::vector<unsigned char> b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
        cases.push_back({what, b});
    };
    patch("chunk length beyond the file", 4, 0x7FFFFFF0);
    patch("record count beyond the chunk", 8, 0x10000000);
    patch("record length beyond the chunk", second + 4, 0x7FFFFFF0);
    patch("record length below its header", second + 4, 2);
    patch("history point count beyond the file", history, 0x0FFFFFFF);
    cases.push_back({"truncated", std::vector<unsigned char>(good.begin(), good.end() - 30)});

    for (const Cas& c : cases) {
        fichier.Ecrit(c.bytes);
        BaseDD back;
        back.IBaseDD(nullptr, 0, 0);
        // An element put in before reading, so that a failed read can be seen to leave the list
        // alone: the count must still be 1.
        SegTest* keep = back.Nouveau<SegTest>();
        keep->IElemBase(&back, nullptr);
        back.AjouterElement(keep, 0, 0);
        back.Unlock();
        TKivFile f;
        fichier.Ouvre(f);
        uint32_t tag = 0;
        f.Read(&tag);
        int16_t err = back.ReadListe(&f);
        // The one case that succeeds. The count is 2 and not 3, so a successful read replaces the
        // element put in beforehand instead of adding to it.
        if (std::string(c.what) == "history point count beyond the file") {
            // A bad record alone is kept dead; the rest reads.
            EXPECT_EQ(err, 0) << c.what;
            ASSERT_EQ(back.GetNbElem(), 2u) << c.what;
            EXPECT_TRUE(back.GetElem(2)->Is(ElemFlag::kMort)) << c.what;
            EXPECT_FALSE(back.GetElem(2)->HasHistorique()) << c.what;
            back.Unlock();
            continue;
        }
        // Any error code will do; what counts is that nothing of the bad chunk stays in the list.
        EXPECT_NE(err, 0) << c.what;
        EXPECT_EQ(back.GetNbElem(), 1u) << c.what;
    }
}
