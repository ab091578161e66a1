// 3D accessories in a run: their library elements built copy by copy into
// one sub-record, on the accessory's layer; the sizes they estimate; their
// combined global visibility; and what they do without a library.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MoteurPers.h"
#include "RunPersFixture.h"
#include "database/ListeAnnexe.h"
#include "elements/Accessoire3D.h"
#include "foundation/ListeTrier.h"
#include "perspective/AccessoirePers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/InstallerPersGenres.h"
#include "perspective/PersGenre.h"
#include "perspective/VolGroupe.h"

namespace {

// A library element placing one segment from its origin, as its library's
// placement moves it, on layer 7.
class ElemAccFaux : public ElemPersFaux {
public:
    // Both ends pass through the library's current placement, so the start of the segment tells
    // which copy it belongs to: with a shift of (1000, 100, 0) it lies there instead of at the
    // origin. Without an object record nothing is placed.
    void Segment(PrmPers& prm) {
        if (prm.GetObjet() == nullptr)
            return;
        XPoint3 a(0, 0, 0);
        XPoint3 b(0, 0, 10);
        GetBase()->TransformePt(&a);
        GetBase()->TransformePt(&b);
        Attribut at;
        at.Init();
        // Layer 7 differs from the accessory's layer 4, so a test can see that the layer was
        // replaced.
        at.SetLayer(7);
        at.SetEpais(1);
        prm.GetObjet()->AjouteSeg(a, b, at);
    }
    int16_t CreeObj(PrmPers& prm) override {
        ++nbObj;
        Segment(prm);
        return 0;
    }
    int16_t CreeSeg(PrmPers& prm) override {
        Segment(prm);
        return 0;
    }
    int16_t FCreeObjMasqueCoupe(PrmPers& prm, EqListe*, unsigned char) override {
        Segment(prm);
        return 0;
    }
    int32_t ExactVisibleGlobal(EqListe&) override { return reponse; }
    int16_t CreeFaceCoupeSeule(PrmPers& prm, int32_t plan) override {
        // Each call leaves its plane here, so both the number of calls and the value passed can be
        // checked.
        plans.push_back(plan);
        Segment(prm);
        return 0;
    }

    int32_t reponse = kVI;
    std::vector<int32_t> plans;
};

// Joins a run to a small accessory library: the registered list kind answers entry 1 with bib,
// which ElemBib fills, while Acc places accessories in the run's own database. The object, mask
// and volume records are written into three buffers that belong to the fixture.
class AccessoirePersTest : public RunPersTest {
protected:
    void SetUp() override {
        GenreAnnexe g;
        g.tag = 0x41434333;  // 'ACC3'
        g.chunk = 0x41434331;
        g.complet = true;
        // The list is returned even when IListe fails; the error travels separately through err.
        g.creer = [](BaseDD*, TKivDoc* owner, int16_t* err) -> ListeTrier* {
            auto* l = new ListeTrier;
            *err = l->IListe(0x41434333, owner, 4);
            return l;
        };
        g.copier = [](ListeTrier* source) -> ListeTrier* { return new ListeTrier(source); };
        // Only entry 1 has a library, and it is looked up at each call, so a test may replace bib
        // halfway. Any other entry gives null, which Acc(2) relies on.
        g.baseBibliotheque = [](ListeTrier*, uint32_t n) -> BaseDD* { return n == 1 ? Bibliotheque() : nullptr; };
        // Registered before the base fixture's SetUp and removed after its TearDown, so the kind
        // is known throughout both.
        ListeAnnexe::Enregistrer(Annexe::kAcc3, g);
        RunPersTest::SetUp();
        bib = std::make_unique<BaseDD>();
        ASSERT_EQ(bib->IBaseDD(nullptr, 0, 1), 0);
        Bibliotheque() = bib.get();
        kiv::database::SetServicesPers(&kiv::perspective::GetServicesPersKiv());
        kiv::perspective::InstallerPersGenres();

        prm.SetObjet(objets.Debut(), kTaille);
        prm.SetMasque(masques.Debut(), kTaille);
        prm.SetVolume(volumes.Debut(), kTaille);
    }
    void TearDown() override {
        kiv::perspective::RetirerPersGenres();
        kiv::database::SetServicesPers(nullptr);
        RunPersTest::TearDown();
        // The shared pointer is cleared before bib is destroyed, so it does not point to a dead
        // database.
        Bibliotheque() = nullptr;
        bib.reset();
        ListeAnnexe::Retirer(Annexe::kAcc3);
    }

    // Returns a reference so that it can be assigned to. It is static because the registered
    // functions are lambdas without captures and cannot reach the fixture.
    static BaseDD*& Bibliotheque() {
        static BaseDD* b = nullptr;
        return b;
    }

    // A library element; `flagsEnMoins` cleared.
    ElemAccFaux* ElemBib(int32_t reponse = kVI, uint32_t flagsEnMoins = 0) {
        auto* e = bib->Nouveau<ElemAccFaux>();
        e->IElemBase(bib.get(), nullptr);
        const XPoint3 lo(0, 0, 0);
        const XPoint3 hi(10, 10, 10);
        e->SetEncombrement(&lo, &hi);
        e->reponse = reponse;
        if (flagsEnMoins != 0)
            e->SetFlag(flagsEnMoins, false);
        EXPECT_EQ(bib->AjouterElement(e, 0, 0), 0);
        // The id is read before Unlock, and the caller gets a pointer fetched anew by that id, not
        // the one used for building.
        const uint32_t id = e->GetID();
        bib->Unlock();
        return static_cast<ElemAccFaux*>(bib->GetElem(id));
    }

    // An accessory of library entry `entree`, 3 by 2 copies 1000 apart along
    // x and 100 apart along y, on layer 4.
    Accessoire3D* Acc(uint32_t entree = 1) {
        auto* a = base->Nouveau<Accessoire3D>();
        a->IAccessoire(base.get(), nullptr, entree);
        a->SetInsertPtType(-1);
        a->SetNbRep(3, 2);
        a->SetPasX(XVecteur3(1000, 0, 0));
        a->SetPasY(XVecteur3(0, 100, 0));
        a->SetCalque(4);
        const XPoint3 lo(0, 0, 0);
        // The box covers all the copies of an element 10 wide: 2 steps of 1000 plus 10 along x, 1
        // step of 100 plus 10 along y.
        const XPoint3 hi(2010, 110, 10);
        a->SetEncombrement(&lo, &hi);
        EXPECT_EQ(base->AjouterElement(a, 0, 0), 0);
        const uint32_t id = a->GetID();
        base->Unlock();
        auto* r = static_cast<Accessoire3D*>(base->GetElem(id));
        // Balances the GetElem above, so the database is handed back unlocked; the family test at
        // the end asserts that state.
        base->Unlock();
        return r;
    }

    // Every segment of the result: its start and its layer, in order.
    struct Seg {
        XPoint3 debut;
        uint32_t layer;
    };
    // Goes down into each sub-group where it meets it, so the segments come out in the order they
    // were built, whatever the nesting.
    static void Segs(const PersGroupe& g, std::vector<Seg>& out) {
        const PersObj* m = g.GetFirst();
        for (int32_t i = 0; i < g.GetNbElem(); ++i, m = g.GetNext(m)) {
            if (const auto* s = dynamic_cast<const PersGroupe*>(m))
                Segs(*s, out);
            else if (const auto* s = dynamic_cast<const PersSeg*>(m))
                out.push_back({s->GetDebutSousElement(0), s->GetAttribut().GetLayer()});
        }
    }
    std::vector<Seg> Segs() const {
        std::vector<Seg> out;
        Segs(*prm.GetObjet(), out);
        return out;
    }

    // 1 << 18 is 262144, ample for six copies; the test of a failed sub-record passes a much
    // smaller size on purpose.
    static constexpr uint32_t kTaille = 1 << 18;
    TamponPers objets{kTaille};
    TamponPers masques{kTaille};
    TamponPers volumes{kTaille};
    std::unique_ptr<BaseDD> bib;
};

TEST_F(AccessoirePersTest, EveryCopyBuildsIntoOneSubGroupOnTheAccessorysLayer) {
    ElemBib();
    Accessoire3D* a = Acc();
    a->CreeObj(prm);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    // The six copies share one sub-record, so the run's record has a single direct member.
    ASSERT_EQ(prm.GetObjet()->GetNbElem(), 1);
    const auto segs = Segs();
    ASSERT_EQ(segs.size(), 6u);
    // The y repetition runs fastest: the second copy is at (0, 100) and x moves on only at the
    // third, (1000, 0).
    const XPoint3 copies[6] = {{0, 0, 0}, {0, 100, 0}, {1000, 0, 0}, {1000, 100, 0}, {2000, 0, 0}, {2000, 100, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(segs[i].debut.x, copies[i].x, 1e-6) << i;
        EXPECT_NEAR(segs[i].debut.y, copies[i].y, 1e-6) << i;
        EXPECT_EQ(segs[i].layer, 4u) << i;
    }
    // The library's placement is restored afterwards.
    EXPECT_FALSE(bib->UseMatrice());
}

TEST_F(AccessoirePersTest, PrimitivesFollowTheRunsFilterWithoutReport) {
    ElemBib();
    Accessoire3D* a = Acc();
    // With these settings CreeSeg must not even open a sub-record, and its silence is not an
    // anomaly. With (1, 0, 0, 0) the same call builds all six segments.
    prm.SetAll(0, 1, 0, 0);
    a->CreeSeg(prm);
    EXPECT_EQ(prm.GetObjet()->GetNbElem(), 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    prm.SetAll(1, 0, 0, 0);
    a->CreeSeg(prm);
    EXPECT_EQ(prm.GetObjet()->GetNbElem(), 1);
    EXPECT_EQ(Segs().size(), 6u);
}

TEST_F(AccessoirePersTest, IneligibleLibraryElementsAreSkippedButCounted) {
    ElemBib();
    // This second element lacks the screen flag, so the build gives 6 segments and not 12.
    ElemBib(kVI, ElemFlag::kAffichageEcran);
    Accessoire3D* a = Acc();
    a->CreeObj(prm);
    EXPECT_EQ(Segs().size(), 6u);
    const int32_t n = 6;
    // The factor 2 counts both library elements, the skipped one included, for each of the 6
    // copies. The volume and mask sizes below hold only the fixed part of each copy.
    EXPECT_EQ(a->GetTailleSeg(), int32_t((PersGroupe::EvalueTaille() + 2 * 1000) * n));
    EXPECT_EQ(a->GetTailleVolume(), int32_t(VolGroupe::EvalueTaille() * n));
    const int32_t tete = int32_t(EqListe::EvalueTaille() + Faclip::EvalueTaille(11));
    EXPECT_EQ(a->GetTailleMasque(), tete * n);
    // The section estimate visits the eligible elements of every copy.
    EXPECT_EQ(a->GetTailleMasqueCoupe(prm), tete);
}

TEST_F(AccessoirePersTest, TheSectionVariantOpensOneSubRecordPerCopy) {
    ElemBib();
    Accessoire3D* a = Acc();
    a->CreeObjMasqueCoupe(prm);
    // Six direct members here, one for each copy, where CreeObj gives one for them all.
    EXPECT_EQ(prm.GetObjet()->GetNbElem(), 6);
    EXPECT_EQ(Segs().size(), 6u);
    EXPECT_FALSE(bib->UseMatrice());
}

TEST_F(AccessoirePersTest, TheSectionFaceOfAPlaneReachesEveryCopyWithThatPlane) {
    ElemAccFaux* e = ElemBib();
    Accessoire3D* a = Acc();
    a->CreeFaceCoupeSeule(prm, 3);
    EXPECT_EQ(prm.GetObjet()->GetNbElem(), 1);
    EXPECT_EQ(Segs().size(), 6u);
    // Six calls, each with plane 3, although the accessory is asked only once.
    EXPECT_EQ(e->plans, std::vector<int32_t>(6, 3));
}

TEST_F(AccessoirePersTest, MasksReachEveryCopyAndPassTheObserverInsideAWallUp) {
    ElemAccFaux* e = ElemBib();
    e->pierre = true;
    Accessoire3D* a = Acc();
    EXPECT_FALSE(prm.IsObsInStone());
    a->CreeMasque(prm);
    EXPECT_EQ(e->nbMasque, 6);
    // The run starts with this state false; the one library element marked pierre is enough to
    // raise it through the accessory.
    EXPECT_TRUE(prm.IsObsInStone());
    a->CreeVolume(prm);
    EXPECT_EQ(e->nbVolume, 6);
}

TEST_F(AccessoirePersTest, GlobalVisibilityIsDecisiveOnlyWhenAllLibraryElementsAgree) {
    struct Cas {
        std::vector<int32_t> reponses;
        int32_t attendu;
    };
    // A shared answer is passed on; differing ones become kPA, as one kCA after two kVI does; an
    // empty library gives kVI.
    const Cas cas[] = {
        {{kVI, kVI, kCA}, kPA},
        {{kCA, kCA}, kCA},
        {{kVI}, kVI},
        {{kVI, kPA, kVI}, kPA},
        {{}, kVI},
    };
    EqListe liste;
    for (const Cas& c : cas) {
        bib = std::make_unique<BaseDD>();
        ASSERT_EQ(bib->IBaseDD(nullptr, 0, 1), 0);
        // Has to follow each renewal of bib, since the accessory finds its library through this
        // pointer.
        Bibliotheque() = bib.get();
        for (int32_t r : c.reponses)
            ElemBib(r);
        Accessoire3D* a = Acc();
        EXPECT_EQ(a->ExactVisibleGlobal(liste), c.attendu) << c.reponses.size();
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // An accessory without a box is reported and seen.
    ElemBib(kCA);
    Accessoire3D* a = Acc();
    const XPoint3 o(0, 0, 0);
    // The last case left the library empty, so its only element now answers kCA. The result kVI
    // therefore comes from the missing box and not from the library.
    a->SetEncombrement(&o, &o);
    EXPECT_EQ(a->ExactVisibleGlobal(liste), kVI);
    EXPECT_EQ(NbAnomalies(183), 1);
}

TEST_F(AccessoirePersTest, WithoutALibraryNothingIsBuiltAndTheLoopReports) {
    ElemBib();
    // Entry 2 has no library, although entry 1 holds an element.
    Accessoire3D* a = Acc(2);
    a->CreeObj(prm);
    EXPECT_EQ(Segs().size(), 0u);
    EXPECT_EQ(NbAnomalies(874), 1);
    // The oriented variant reports under its own number, 873, against 874 for CreeObj; neither
    // leaves an empty sub-record behind.
    a->CreeObjOrient(prm);
    EXPECT_EQ(NbAnomalies(873), 1);
    EXPECT_EQ(prm.GetObjet()->GetNbElem(), 0);
}

TEST_F(AccessoirePersTest, AFailedSubRecordBuildsNothing) {
    ElemBib();
    Accessoire3D* a = Acc();
    // The buffer has room for the outer record alone, so opening the sub-record fails; this is
    // reported once and no copy is built.
    prm.SetObjet(objets.Debut(), PersGroupe::EvalueTaille());
    a->CreeObj(prm);
    EXPECT_EQ(NbAnomalies(799), 1);
    EXPECT_EQ(prm.GetObjet()->GetNbElem(), 0);
}

}  // namespace

namespace {

TEST_F(AccessoirePersTest, AnAccessoryWithAChildHeadsAFamilyWhateverItsFather) {
    Accessoire3D* a = Acc();
    const uint32_t enfant = Elem(0);
    // A father alone does not make the accessory a head; setting the child below does, with the
    // father still in place.
    a->SetIDPere(enfant);
    EXPECT_FALSE(a->IsChefDeFamille());
    a->SetIDFils(enfant);
    // Checked beforehand, so that the later check speaks for IsChefDeFamille alone.
    ASSERT_FALSE(base->IsLocked());
    EXPECT_TRUE(a->IsChefDeFamille());
    // The database's records are left unlocked as they were.
    EXPECT_FALSE(base->IsLocked());
    // The same element served as father and child; both links are undone before the fixture is
    // torn down.
    a->SetIDFils(0);
    a->SetIDPere(0);
}

}  // namespace
