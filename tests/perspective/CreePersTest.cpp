// The family walk of a run: a family head works in the sub-records its
// visitors open, eligible children receive the family operation, transparent
// ones build their primitives only.
#include <gtest/gtest.h>

#include "RunPersFixture.h"
#include "MoteurPers.h"
#include "foundation/TMemo.h"
#include "perspective/CreePers.h"
#include "perspective/EqListe.h"
#include "perspective/PrmPers.h"

namespace {

class FamillePersTest : public RunPersTest {
protected:
    // A head with three children: shown, transparent, and one not in the
    // clip (so not shown).
    void SetUp() override {
        RunPersTest::SetUp();
        chef = Elem(0);
        vu = Elem(2000);
        transparent = Elem(4000, ElemFlag::kTransparent);
        cache = Elem(6000);
        E(cache)->SetFlag(ElemFlag::kDansClip, false);
        E(chef)->SetIDFils(vu);
        E(vu)->SetIDPere(chef);
        E(vu)->SetIDFrereP(transparent);
        E(transparent)->SetIDPere(chef);
        E(transparent)->SetIDFrereP(cache);
        E(cache)->SetIDPere(chef);
    }

    // Depth of each segment below the run's result group.
    static void Profondeurs(const PersGroupe* g, int32_t p, std::vector<int32_t>& out) {
        const PersObj* m = g->GetFirst();
        for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m)) {
            if (const auto* s = dynamic_cast<const PersGroupe*>(m))
                Profondeurs(s, p + 1, out);
            else
                out.push_back(p);
        }
    }

    uint32_t chef = 0, vu = 0, transparent = 0, cache = 0;
};

TEST_F(FamillePersTest, AHeadAndItsEligibleChildrenBuildInOneSubGroup) {
    TMemo memoire;
    int32_t nb = 0;
    ASSERT_EQ(base->CalculPers(&prm, &memoire, &nb, 1), 0);
    EXPECT_EQ(nb, 1);  // children are reached through their head only
    struct Cas {
        uint32_t id;
        int32_t volumes, masques, objets;
    };
    for (const Cas& c :
         {Cas{chef, 1, 1, 1}, Cas{vu, 1, 1, 1}, Cas{transparent, 0, 0, 1}, Cas{cache, 0, 0, 0}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(E(c.id)->nbVolume, c.volumes);
        EXPECT_EQ(E(c.id)->nbMasque, c.masques);
        EXPECT_EQ(E(c.id)->nbObj, c.objets);
    }
    // The element's own sub-group, then the family's.
    std::vector<int32_t> profondeurs;
    Profondeurs(prm.GetObjet(), 0, profondeurs);
    EXPECT_EQ(profondeurs, (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(FamillePersTest, AnObserverFoundInsideAChildsMaskGreysOutTheRun) {
    E(vu)->pierre = true;
    TMemo memoire;
    int32_t nb = 0;
    ASSERT_EQ(base->CalculPers(&prm, &memoire, &nb, 0), 0);
    const std::vector<int32_t> epais = Segments();
    ASSERT_EQ(epais.size(), 3u);
    for (int32_t e : epais)
        EXPECT_EQ(e, ModifAttribut::fGrisailleEpais);
}

TEST_F(FamillePersTest, AFamilyWhoseMaskListCannotBeOpenedBuildsNoMasksButItsVolumes) {
    TamponPers tampon(200000);
    PrmPers p;
    p.SetOnlySelect(0);
    p.MAJTailles(20000, 20000, 20000);
    ASSERT_TRUE(p.SetPlace(tampon.Debut(), 200000));
    p.SetMasque();  // no mask list to open a sub-list in
    ElemBase* tete = base->GetElem(chef);
    tete->FCreeMasque(p);
    tete->FCreeVolume(p);
    base->Unlock();
    EXPECT_EQ(NbAnomalies(827), 1);
    EXPECT_EQ(E(chef)->nbMasque + E(vu)->nbMasque, 0);
    EXPECT_EQ(E(chef)->nbVolume, 1);
    EXPECT_EQ(E(vu)->nbVolume, 1);
}

// Each visitor reports its own code, under its own class name, when its
// family's sub-record cannot be opened (here: parameters without any
// container to open one in), and the walk then skips the family.
TEST_F(FamillePersTest, EachVisitorReportsItsOwnCodeWhenItsSubRecordCannotBeOpened) {
    CreePersObj obj;
    CreePersObjOrient orient;
    CreePersVolume volume;
    CreePersMasque masque;
    CreePersObjCoupe objCoupe;
    CreePersMasqueCoupe masqueCoupe;
    CreePersObjSansCoupe objSansCoupe;
    CreePersMasqueSansCoupe masqueSansCoupe;
    CreePersObjInterCoupe objInter;
    CreePersMasqueInterCoupe masqueInter;
    CreePersFaceCoupe face;
    CreePersObjMasque objMasque;
    CreePersObjMasqueCoupe objMasqueCoupe;
    struct Cas {
        CreePers* visiteur;
        int32_t code;
        const char* classe;
    };
    const Cas cas[] = {
        {&obj, 830, "CreePersObj"},
        {&orient, 829, "CreePersObjOrient"},
        {&volume, 828, "CreePersVolume"},
        {&masque, 827, "CreePersMasque"},
        {&objCoupe, 823, "CreePersObjCoupe"},
        {&masqueCoupe, 820, "CreePersMasqueCoupe"},
        {&objSansCoupe, 824, "CreePersObjSansCoupe"},
        {&masqueSansCoupe, 821, "CreePersMasqueSansCoupe"},
        {&objInter, 826, "CreePersObjInterCoupe"},
        {&masqueInter, 822, "CreePersMasqueInterCoupe"},
        {&face, 825, "CreePersFaceCoupe"},
        {&objMasque, 676, "CreePersObjMasque"},
        {&objMasqueCoupe, 819, "CreePersObjMasqueCoupe"},
    };
    ElemBase* tete = base->GetElem(chef);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.classe);
        gBilanPers.RAZGenerale();
        PrmPers vide;
        PrmPers sous;
        EXPECT_FALSE(c.visiteur->NewPrm(sous, vide, tete));
        int32_t trouve = 0;
        for (int32_t i = 0; i < gBilanPers.GetNbEntree(); ++i) {
            const BilanPers::Entree* e = gBilanPers.GetEntree(i);
            if (e->reference != c.code)
                continue;
            ++trouve;
            EXPECT_STREQ(e->classe, c.classe);
            EXPECT_STREQ(e->fichier, kFichierPersProc);
        }
        EXPECT_EQ(trouve, 1);
    }
    base->Unlock();
}

}  // namespace
