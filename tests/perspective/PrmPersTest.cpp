// Run parameters: the size estimates of a run, the division of its buffer,
// the nested containers, copies and the grey-out of a run.
#include "perspective/PrmPers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "MoteurPers.h"
#include "perspective/EqListe.h"
#include "perspective/PersGroupe.h"
#include "perspective/VolGroupe.h"

namespace {

// Checks how run parameters size, divide and use the buffer of a run. Estimates are gathered
// first, GetTaillePlace turns them into one buffer size, and SetPlace then lays objects, masks and
// volumes out in a buffer the test owns. Sub-containers open in the free space behind their parent
// and count only once the parent accepts them. Errors are not thrown: they go to the global
// gBilanPers, so a test clears it where an earlier report would blur a later check.
class PrmPersTest : public MoteurPersTest {};

// What RAZTailles starts a run with: two result-group headers, one volume
// group header, one mask list with its fixed global mask.
uint32_t ObjDepart() { return 2 * PersGroupe::EvalueTaille(); }
uint32_t VolDepart() { return VolGroupe::EvalueTaille(); }
// The fixed mask is counted because SetPlace already puts one into the list. A list given exactly
// this size is therefore full from the start.
uint32_t MasqueDepart() { return EqListe::EvalueTaille() + EqFixe::EvalueTaille(); }

TEST_F(PrmPersTest, EstimatesStartAtTheThreeRootContainersAndTheReserve) {
    PrmPers p;
    EXPECT_EQ(p.GetTailleObj(), ObjDepart());
    EXPECT_EQ(p.GetTailleVol(), VolDepart());
    EXPECT_EQ(p.GetTailleMasque(), MasqueDepart());
    // The reserve enters only the total, so the three separate estimates stay comparable with what
    // the regions receive.
    EXPECT_EQ(p.GetTaillePlace(), ObjDepart() + VolDepart() + MasqueDepart() + PrmPers::kReserve);
    EXPECT_EQ(PrmPers::kReserve, 100000u);
    EXPECT_FALSE(p.IsTaillePlaceTropGrande());
}

TEST_F(PrmPersTest, AjusteTaillesAddsAFifthThenKeepsAtLeastTheMinimum) {
    struct Cas {
        // The fifth is rounded down and added before the minimum is applied: 50000 gives 60000,
        // raised to 100000, while 99999 gives 99999 + 19999 = 119998. Raising to the minimum first
        // would give 120000 for both.
        uint32_t avant, apres;
    } cas[] = {{50000, 100000}, {200000, 240000}, {99999, 119998}, {100000, 120000}};
    for (const Cas& c : cas) {
        PrmPers p;
        p.AjusterTaiObj(c.avant);
        // AjusterTaiObj sets the estimate to the given value; the two starting headers are not
        // added on top.
        ASSERT_EQ(p.GetTailleObj(), c.avant);
        p.AjusteTailles();
        EXPECT_EQ(p.GetTailleObj(), c.apres) << c.avant;
    }
}

TEST_F(PrmPersTest, VolumesAddUpOnlyWithTheVolumeSumFlag) {
    PrmPers max;
    max.UnSetCalculVolume();
    PrmPers somme;
    somme.SetCalculVolume();
    for (uint32_t v : {500u, 300u, 800u}) {
        // The arguments are volumes, masks, objects, in that order. Three passes give 30 for masks
        // and 60 for objects whatever the flag says.
        max.MAJTailles(v, 10, 20);
        somme.MAJTailles(v, 10, 20);
    }
    // Without the flag the largest single request counts, and it is compared with the starting
    // header instead of being added to it. With the flag the same calls add 500 + 300 + 800 =
    // 1600.
    EXPECT_EQ(max.GetTailleVol(), std::max(VolDepart(), 800u));
    EXPECT_EQ(somme.GetTailleVol(), VolDepart() + 1600);
    // Masks and objects always add up.
    EXPECT_EQ(max.GetTailleMasque(), MasqueDepart() + 30);
    EXPECT_EQ(max.GetTailleObj(), ObjDepart() + 60);

    // Masks and section share one estimate, 11 + 13 = 24. Segments, facets, circles and points go
    // to the objects, 1 + 2 + 3 + 4 = 10, and IncTailleGroupe adds one group header.
    SizeBufPers s;
    s.SetTailleVol(7);
    s.SetTailleMasque(11);
    s.SetTailleCoupe(13);
    s.SetTailleSeg(1);
    s.SetTailleFac(2);
    s.SetTailleCer(3);
    s.SetTaillePnt(4);
    s.IncTailleGroupe();
    PrmPers q;
    q.MAJTailles(s);
    // The flag was not touched on q, so this sum also shows that volumes add up by default.
    EXPECT_EQ(q.GetTailleVol(), VolDepart() + 7);
    EXPECT_EQ(q.GetTailleMasque(), MasqueDepart() + 24);
    EXPECT_EQ(q.GetTailleObj(), ObjDepart() + 10 + PersGroupe::EvalueTaille());
}

// A sum past 2^32 once wrapped into a small buffer and the run then answered
// "done" with most of its objects dropped.
TEST_F(PrmPersTest, EstimatesSaturateAndARunBeyondTheCapIsRefused) {
    PrmPers p;
    p.MAJTaiObj(UINT32_MAX - 1000);
    // Wrapping would leave 3999 plus the headers here, since UINT32_MAX - 1000 + 5000 is 2^32 +
    // 3999. The estimate must stick at the maximum instead.
    p.MAJTaiObj(5000);
    EXPECT_EQ(p.GetTailleObj(), UINT32_MAX);
    // Adding a fifth to a saturated estimate must not wrap either.
    p.AjusteTailles();
    EXPECT_EQ(p.GetTailleObj(), UINT32_MAX);
    EXPECT_EQ(p.GetTaillePlace(), UINT32_MAX);
    EXPECT_TRUE(p.IsTaillePlaceTropGrande());

    // Each estimate alone below the cap, their sum with the reserve not.
    PrmPers q;
    // The three requests add up to exactly 2^32, so a wrapped total would show only the headers
    // and the reserve.
    q.MAJTaiVol(0x60000000);
    q.MAJTaiMasque(0x60000000);
    q.MAJTaiObj(0x40000000);
    EXPECT_EQ(q.GetTaillePlace(), UINT32_MAX);

    TamponPers t(4096);
    // A total beyond the cap is refused before any container is placed. This differs from a buffer
    // that is merely too short, which is divided in thirds and accepted, although both cases
    // report 100.
    EXPECT_FALSE(q.SetPlace(t.Debut(), 4096));
    EXPECT_TRUE(Signale(100));
    EXPECT_FALSE(q.IsObjet());
    EXPECT_FALSE(q.IsMasque());
    EXPECT_FALSE(q.IsVolume());

    SizeBufPers s;
    s.SetTailleSeg(UINT32_MAX);
    s.SetTailleFac(10);
    EXPECT_EQ(s.GetTailleObj(), UINT32_MAX);
    s.Multiplie(3);
    EXPECT_EQ(s.GetTailleObj(), UINT32_MAX);
}

TEST_F(PrmPersTest, SetPlaceGivesEachRegionItsEstimateInOrder) {
    PrmPers p;
    p.SetCalculVolume();
    // Estimates that are not multiples of 8 are cut down.
    p.MAJTailles(205, 77, 1001);
    // Clearing the low three bits rounds down to a multiple of 8, as 1001 becomes 1000. Each
    // region loses at most 7 bytes, so the three still fit in the buffer.
    const uint32_t obj = (ObjDepart() + 1001) & ~7u;
    const uint32_t vol = (VolDepart() + 205) & ~7u;
    const uint32_t masque = (MasqueDepart() + 77) & ~7u;
    TamponPers t(p.GetTaillePlace());
    ASSERT_TRUE(p.SetPlace(t.Debut(), p.GetTaillePlace()));
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    const char* base = t.Debut();
    ASSERT_TRUE(p.IsObjet() && p.IsMasque() && p.IsVolume());
    // Objects come first, then masks, then volumes. Each region starts where the previous one
    // ends, so the offsets below are running sums of the rounded sizes.
    EXPECT_EQ(reinterpret_cast<const char*>(p.GetObjet()) - base, 0);
    EXPECT_EQ(p.GetObjet()->GetTailleMax(), obj);
    EXPECT_EQ(reinterpret_cast<const char*>(p.GetMasque()) - base, obj);
    EXPECT_EQ(p.GetMasque()->GetTailleMax(), masque);
    EXPECT_EQ(reinterpret_cast<const char*>(p.GetVolume()) - base, obj + masque);
    EXPECT_EQ(p.GetVolume()->GetTailleMax(), vol);

    // The same division by hand: each size cut down to a multiple of 8.
    PrmPers q;
    TamponPers u(4096);
    // The sizes are passed as objects, volumes, masks, but the regions lie in memory as objects,
    // masks, volumes. The expected sizes of the last two also rely on the header sizes being
    // multiples of 8.
    q.SetPlace(u.Debut(), 1001, VolDepart() + 5, MasqueDepart() + 7);
    ASSERT_TRUE(q.IsObjet() && q.IsMasque() && q.IsVolume());
    EXPECT_EQ(q.GetObjet()->GetTailleMax(), 1000u);
    EXPECT_EQ(reinterpret_cast<const char*>(q.GetMasque()) - u.Debut(), 1000);
    EXPECT_EQ(q.GetMasque()->GetTailleMax(), MasqueDepart());
    EXPECT_EQ(reinterpret_cast<const char*>(q.GetVolume()) - u.Debut(), 1000 + MasqueDepart());
    EXPECT_EQ(q.GetVolume()->GetTailleMax(), VolDepart());

    // The mask list hides with '__CA' and holds its '__PA' global mask.
    EXPECT_EQ(p.GetMasque()->GetVue(), kCA);
    EXPECT_EQ(p.GetMasque()->GetNbElem(), 1);
    // A list holding only its global mask counts as empty even though it has one element.
    EXPECT_TRUE(p.GetMasque()->EstVide());
    EXPECT_EQ(p.GetMasque()->GetTaille(), MasqueDepart());
    // Only one group header is in use after placing, although the estimate starts with two.
    EXPECT_EQ(p.GetTailleActuelleO(), PersGroupe::EvalueTaille());
    EXPECT_EQ(p.GetTailleActuelleV(), VolGroupe::EvalueTaille());
    EXPECT_EQ(p.GetTailleActuelle(), PersGroupe::EvalueTaille() + VolGroupe::EvalueTaille() + MasqueDepart());
}

TEST_F(PrmPersTest, AShortBufferIsSplitInThirds) {
    PrmPers p;
    TamponPers t(90000);
    // The reserve alone is 100000, so 90000 bytes are too few for any estimate. The division then
    // ignores the estimates and gives 90000 / 3 = 30000 to each region.
    ASSERT_LT(90000u, p.GetTaillePlace());
    EXPECT_TRUE(p.SetPlace(t.Debut(), 90000));
    EXPECT_TRUE(Signale(100));
    const char* base = t.Debut();
    EXPECT_EQ(p.GetObjet()->GetTailleMax(), 30000u);
    EXPECT_EQ(reinterpret_cast<const char*>(p.GetMasque()) - base, 30000);
    EXPECT_EQ(p.GetMasque()->GetTailleMax(), 30000u);
    EXPECT_EQ(reinterpret_cast<const char*>(p.GetVolume()) - base, 60000);
    EXPECT_EQ(p.GetVolume()->GetTailleMax(), 30000u);

    // Thirds too small for a container's header place nothing there.
    PrmPers q;
    TamponPers petit(48);
    // Each third is 16 bytes. The call still returns true, so a caller must ask IsObjet, IsMasque
    // or IsVolume before using a container.
    EXPECT_TRUE(q.SetPlace(petit.Debut(), 48));
    EXPECT_FALSE(q.IsObjet());
    EXPECT_FALSE(q.IsVolume());
}

// The copy keeps hiding by the section, so that the masks a block builds
// on a copy of the run's parameters see the section.
TEST_F(PrmPersTest, ACopyHasNoConicalClipAndStillHidesBySection) {
    PrmPers p;
    p.SetCoupe(Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000)));
    p.MakeCacheCoupe();
    // The list is never filled; only its address matters to the checks below.
    EqListe conique;
    p.SetClipConique(&conique);
    p.SetObs(XPoint3(1, 2, 3));
    p.SetObsInStone();
    p.SetCouleurSegFixe(0x123456);
    p.GetPrmMasque().MakeSBordExt();
    p.UnSetCalculVolume();
    p.MAJTaiObj(77);
    ASSERT_TRUE(p.IsCacheCoupe());

    // The copy constructor drops the conical clip list and takes the rest, while assignment,
    // further down, leaves the target's own list in place.
    const PrmPers c(p);
    EXPECT_EQ(c.GetClipConique(), nullptr);
    EXPECT_TRUE(c.IsCacheCoupe());
    EXPECT_TRUE(c.ExistePlanCoupe());
    EXPECT_EQ(c.GetCoupe().GetNbPlan(), 3);
    EXPECT_TRUE(c.IsObsInStone());
    EXPECT_TRUE(c.GetObs().IsPoint());
    EXPECT_TRUE(c.IsCouleurSegFixe());
    EXPECT_EQ(c.GetCouleurSegFixe(), 0x123456u);
    EXPECT_TRUE(c.IsSBordExt());
    EXPECT_FALSE(c.IsCalculVolume());
    EXPECT_EQ(c.GetTailleObj(), p.GetTailleObj());

    // Assigning keeps the target's own list; hiding by the section comes
    // with the rest.
    PrmPers d;
    EqListe autre;
    d.SetClipConique(&autre);
    d = p;
    EXPECT_EQ(d.GetClipConique(), &autre);
    EXPECT_TRUE(d.IsCacheCoupe());
}

TEST_F(PrmPersTest, DefaultsAndFilter) {
    PrmPers p;
    EXPECT_TRUE(p.IsSeg());
    EXPECT_FALSE(p.IsFac());
    EXPECT_TRUE(p.IsCer());
    EXPECT_TRUE(p.IsPnt());
    EXPECT_FALSE(p.IsOnlySelect());
    EXPECT_TRUE(p.IsCacheInt());
    EXPECT_TRUE(p.IsFaceLimite());
    EXPECT_TRUE(p.IsBordLimite());
    EXPECT_FALSE(p.ExistePlanCoupe());
    EXPECT_TRUE(p.GetObs().IsNul());
    // A kind is on only when its byte is exactly 1.
    struct Cas {
        unsigned char s, f, c, n;
        // True when no kind is on. The row 2, 3, 255, 0 gives true because none of its bytes is
        // exactly 1, although three of them are not zero; the row 1, 2, 2, 2 gives false through
        // its first byte alone.
        bool rien;
    } cas[] = {{0, 0, 0, 0, true}, {2, 3, 255, 0, true}, {0, 0, 0, 1, false}, {1, 2, 2, 2, false}};
    for (const Cas& c : cas) {
        p.SetAll(c.s, c.f, c.c, c.n);
        EXPECT_EQ(p.IsRien(), c.rien);
    }
    EXPECT_EQ(p.GetCacheInt(), kCA);
    EXPECT_EQ(p.GetCacheExt(), kVI);
}

TEST_F(PrmPersTest, NestedContainersOpenBehindTheParentAndAreAcceptedWhenFilled) {
    PrmPers p;
    p.MAJTailles(4096, 4096, 4096);
    TamponPers t(p.GetTaillePlace());
    ASSERT_TRUE(p.SetPlace(t.Debut(), p.GetTaillePlace()));

    // An empty sub-list is dropped without a word.
    {
        PrmPers s;
        // The sub-list takes no memory of its own: it is laid at the parent's next free position.
        // The parent does not count it until AjouteSousMasque, so it has to be filled in between.
        ASSERT_EQ(s.InitSousMasque(p, kCA, 42), 1);
        EXPECT_EQ(reinterpret_cast<char*>(s.GetMasque()), p.GetMasque()->GetSuivant());
        EXPECT_EQ(s.GetMasque()->GetProprio(), 42);
        p.AjouteSousMasque();
        // Still only the global mask: the dropped sub-list leaves its space free, and the next
        // block opens another one there.
        EXPECT_EQ(p.GetMasque()->GetNbElem(), 1);
    }
    {
        PrmPers s;
        ASSERT_EQ(s.InitSousMasque(p, kCA), 1);
        s.GetMasque()->AjouteFixe(kPA);
        s.GetMasque()->AjouteFixe(kCA);
        p.AjouteSousMasque();
        EXPECT_EQ(p.GetMasque()->GetNbElem(), 2);
        // An accepted sub-list counts as one element of the parent but takes its full size, its
        // own header and both fixed masks.
        EXPECT_EQ(p.GetMasque()->GetTaille(), MasqueDepart() + EqListe::EvalueTaille() + 2 * EqFixe::EvalueTaille());
    }
    {
        PrmPers s, o;
        ASSERT_EQ(s.InitSousVolume(p), 1);
        ASSERT_EQ(o.InitSousObjet(p), 1);
        // A sub-container may use all the room its parent has left, so two opened on the same
        // parent region would overlap.
        EXPECT_EQ(s.GetVolume()->GetTailleMax(), p.GetVolume()->GetTailleDispo());
        EXPECT_EQ(reinterpret_cast<char*>(o.GetObjet()), p.GetObjet()->GetSuivant());
        p.AjouteSousVolume();
        p.AjouteSousObjet();
        EXPECT_EQ(p.GetVolume()->GetNbElem(), 0);
        EXPECT_EQ(p.GetObjet()->GetNbElem(), 0);
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // Without containers nothing is opened.
    PrmPers vide;
    PrmPers s;
    struct Cas {
        int32_t ouvert;
        // Reference number of the report expected from the call. Opening a mask list with an owner
        // reports 103, without one 101.
        int32_t reference;
    } cas[] = {{s.InitSousMasque(vide, kCA), 101},
               {s.InitSousMasque(vide, kCA, 3), 103},
               {s.InitSousVolume(vide), 110},
               {s.InitSousObjet(vide), 114},
               {s.InitSousObjMasque(vide, kCA), 106}};
    // The five calls already ran while the table was being built, so the loop only checks their
    // zero results and the reports they left together.
    for (const Cas& c : cas) {
        EXPECT_EQ(c.ouvert, 0);
        EXPECT_TRUE(Signale(c.reference)) << c.reference;
    }
}

TEST_F(PrmPersTest, SubContainersWithoutRoomFail) {
    PrmPers p;
    p.RAZTailles();
    TamponPers t(4096);
    // Each region gets just what its container occupies when new, so all three are full at once.
    p.SetPlace(t.Debut(), PersGroupe::EvalueTaille(), VolGroupe::EvalueTaille(), MasqueDepart());
    PrmPers s;
    EXPECT_EQ(s.InitSousMasque(p, kCA), 0);
    EXPECT_TRUE(Signale(102));
    EXPECT_EQ(s.InitSousVolume(p), 0);
    EXPECT_TRUE(Signale(111));
    EXPECT_EQ(s.InitSousObjet(p), 0);
    EXPECT_TRUE(Signale(115));
    // Accepting behind full containers reads nothing and reports nothing.
    gBilanPers.RAZGenerale();
    // The place behind the full object group is where the mask list begins. Reading it as a
    // waiting sub-group would take a foreign container for a result.
    p.AjouteSousMasque();
    p.AjouteSousVolume();
    p.AjouteSousObjet();
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(PrmPersTest, GreyOutAppliesOnlyWhenTheObserverStandsInAWall) {
    PrmPers p;
    // The observer is not in a wall yet, so the call returns without missing the object group.
    // Once the flag is set, the same missing group is reported as 113.
    p.AppliqueGrisaille();
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    p.SetObsInStone();
    p.AppliqueGrisaille();
    EXPECT_TRUE(Signale(113));

    gBilanPers.RAZGenerale();
    p.MAJTaiObj(4096);
    TamponPers t(p.GetTaillePlace());
    ASSERT_TRUE(p.SetPlace(t.Debut(), p.GetTaillePlace()));
    Attribut a;
    a.SetLayer(9);
    a.SetCouleur(0xABCDEF);
    p.GetObjet()->AjoutePnt(XPoint3(1, 2, 3), a);
    p.GetObjet()->AjoutePnt(XPoint3(4, 5, 6), a);
    ASSERT_EQ(p.GetObjet()->GetNbElem(), 2);
    p.AppliqueGrisaille();
    const PersObj* m = p.GetObjet()->GetFirst();
    // The last step moves m past the second point, but the count ends the loop before m is read
    // again.
    for (int i = 0; i < 2; ++i, m = p.GetObjet()->GetNext(m)) {
        EXPECT_EQ(m->GetAttribut().GetTexture(), ModifAttribut::fGrisailleTexture);
        EXPECT_EQ(m->GetAttribut().GetEpais(), ModifAttribut::fGrisailleEpais);
        EXPECT_EQ(m->GetAttribut().GetCouleurSeg(), ModifAttribut::fGrisailleCouleur);
        EXPECT_EQ(m->GetAttribut().GetCouleurFac(), ModifAttribut::fGrisailleCouleur);
        // The layer set before the call survives; only texture, thickness and the two colours are
        // replaced.
        EXPECT_EQ(m->GetAttribut().GetLayer(), 9u);
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(PrmPersTest, VisibilityOnACopyLeavesTheRunsResultAsItWas) {
    PrmPers p;
    p.MAJTaiObj(8192);
    TamponPers t(p.GetTaillePlace());
    ASSERT_TRUE(p.SetPlace(t.Debut(), p.GetTaillePlace()));
    // Both ends are equal, so this segment has no length and is the one the visibility pass must
    // drop.
    const XPoint3 nul[2] = {XPoint3(1, 1, 1), XPoint3(1, 1, 1)};
    const XPoint3 long_[2] = {XPoint3(0, 0, 0), XPoint3(5000, 0, 0)};
    p.GetObjet()->AjouteSeg(long_, Attribut());
    p.GetObjet()->AjouteSeg(nul, Attribut());
    ASSERT_EQ(p.GetObjet()->GetNbElem(), 2);

    TamponPers u(8192);
    // The group is built inside the buffer and must not be deleted; Init tells it how much room it
    // has.
    PersGroupe* sortie = new (u.Debut()) PersGroupe();
    sortie->Init(8192);
    // The mask list is empty: tiny segments are dropped all the same.
    p.CalculVisible(sortie);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    ASSERT_EQ(sortie->GetNbElem(), 1);
    // The cast holds because the run's objects arrive in the output as a single nested group, not
    // as loose segments.
    const PersGroupe* copie = static_cast<const PersGroupe*>(sortie->GetFirst());
    // The copy keeps only the long segment.
    ASSERT_EQ(copie->GetNbElem(), 1);
    EXPECT_FALSE(copie->GetFirst()->EstVide());
    ASSERT_EQ(p.GetObjet()->GetNbElem(), 2);
    const PersObj* propre = p.GetObjet()->GetFirst();
    // The second member is the segment without length. It is still intact here, so the pass worked
    // on the copy alone.
    EXPECT_FALSE(p.GetObjet()->GetNext(propre)->EstVide());

    PrmPers sans;
    // No SetPlace was made, so there are no objects to work on. The form with an output group
    // reports 120 and the form in place 122.
    sans.CalculVisible(sortie);
    EXPECT_TRUE(Signale(120));
    sans.CalculVisible();
    EXPECT_TRUE(Signale(122));
}

TEST_F(PrmPersTest, PresetsSetTheMaskSwitches) {
    PrmPers p;
    // A real observer point is set on the parent so that the check for a null observer shows the
    // presets do not take it over.
    p.SetObs(XPoint3(1, 1, 1));
    p.GetPrmMasque().SetStandard();
    TamponPers t(1024);
    EqListe* l = new (t.Debut()) EqListe();
    l->Init(1024, kVI);
    struct Cas {
        void (PrmPers::*preset)(PrmPers&, EqListe*);
        bool cacheInt, faceExt, sFaceInt, sFaceExt;
    } cas[] = {{&PrmPers::InitSp2, false, true, true, false},
               {&PrmPers::InitSp3, false, true, false, true},
               {&PrmPers::InitSp4, true, true, false, true},
               {&PrmPers::InitSp5, false, true, true, false}};
    for (const Cas& c : cas) {
        PrmPers s;
        (s.*c.preset)(p, l);
        EXPECT_EQ(s.GetMasque(), l);
        EXPECT_EQ(l->GetVue(), kCA);
        EXPECT_TRUE(s.GetObs().IsNul());
        EXPECT_EQ(s.IsCacheInt(), c.cacheInt);
        EXPECT_EQ(s.IsFaceExt(), c.faceExt);
        EXPECT_EQ(s.IsSFaceInt(), c.sFaceInt);
        EXPECT_EQ(s.IsSFaceExt(), c.sFaceExt);
        EXPECT_TRUE(s.IsBordExt());  // kept from the parent
    }
    PrmPers s;
    s.InitSp1(p, l);
    EXPECT_EQ(l->GetNbElem(), 1);  // its global mask
    PVec3 obs;
    obs.Init(XVecteur3(0, 0, 1000));
    // This preset takes no parent parameters: the observer is passed in directly, and as a vector
    // it stays a direction instead of a point.
    s.InitSp7(nullptr, l, obs);
    EXPECT_TRUE(s.IsCacheInt() && s.IsFaceInt() && s.IsBordExt() && s.IsSFaceInt() && s.IsSBordExt());
    EXPECT_TRUE(s.GetObs().IsVecteur());
    EXPECT_EQ(s.GetClip(), nullptr);
}

}  // namespace
