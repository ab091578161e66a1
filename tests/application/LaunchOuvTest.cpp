// Openings at launch: their kind is registered, the clean-up's opening check
// and the opening edits of the element services are the elements' own.
#include <gtest/gtest.h>

#include <filesystem>

#include "LaunchFixture.h"
#include "database/CleanUp.h"
#include "database/ElemFabrique.h"
#include "database/ServicesElements.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "elements/ServicesElementsKiv.h"
#include "geometry/TMatrice4.h"

namespace {

class LaunchOuv : public LaunchElements {
protected:
    // An axis-parallel wall 10000 long along x, 200 thick, 3000 high.
    uint32_t Mur() { return MurDroit(0, 100, 10000, -100, 3000); }
    // A 900 wide door cut into the wall at x, from a 1100 history.
    uint32_t Porte(uint32_t mur, double x, int16_t* code) {
        Ouv* o = base->Nouveau<Ouv>(1, 5);
        o->IOuv(base.get(), nullptr, 0, mur);
        Historique* h = nullptr;
        EXPECT_EQ(o->GetNewHistorique(&h, Ouv::kOuverture, 1, 5), 0);
        PntC p;
        const XPoint3 clic(x, 100, 1000);
        p.Init(&clic);
        h->SetPntC(p, 1);
        const double valeurs[5] = {900, 2150, 0, 0, 2};
        for (uint32_t i = 0; i < 5; ++i)
            h->SetParam(valeurs[i], i + 1);
        *code = o->ExecuteHistos();
        EXPECT_EQ(base->AjouterElement(o, 0, 0), 0);
        const uint32_t id = o->GetID();
        base->Unlock();
        base->GetElem(mur)->MiseAJourFamille(0);
        base->Unlock();
        return id;
    }
    Ouv* O(uint32_t id) {
        auto* o = static_cast<Ouv*>(base->GetElem(id));
        base->Unlock();
        return o;
    }
};

TEST_F(LaunchOuv, CleanUpKillsOpeningsOutsideTheirBlockWithTheOpeningsOwnCheck) {
    const GenreElem* g = ElemFabrique::Trouver(ElemType::kOuv);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->taille, sizeof(Ouv));
    EXPECT_EQ(g->tailleOrigine, Ouv::kTailleOrigine);
    auto& v = kiv::database::GetVerificationsCleanUp();
    ASSERT_EQ(&v, &kiv::elements::GetVerificationsCleanUpKiv());

    const uint32_t mur = Mur();
    const uint32_t autre = Mur();
    int16_t code = 99;
    const uint32_t dedans = Porte(mur, 5000, &code);
    ASSERT_EQ(code, 0);
    const uint32_t dehors = Porte(autre, 5000, &code);
    ASSERT_EQ(code, 0);
    // The second wall moves away: its door, not replayed, stays behind.
    TMatrice4 m;
    m.SetTranslate(0, 20000, 0);
    base->GetElem(autre)->ModifierElem(&m, 1);
    base->Unlock();
    EXPECT_FALSE(v.OuvertureHorsBloc(O(dedans), base->GetElem(mur)));
    base->Unlock();
    EXPECT_TRUE(v.OuvertureHorsBloc(O(dehors), base->GetElem(autre)));
    base->Unlock();
    const std::filesystem::path rapport =
        std::filesystem::temp_directory_path() / "kiv-launch-ouv-cleanup.txt";
    CleanUp(base.get(), rapport);
    std::filesystem::remove(rapport);
    uint32_t ouvertures = 0;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        ElemBase* e = base->GetElem(id);
        if (e->GetType() == ElemType::kOuv && !e->Is(ElemFlag::kMort)) {
            ++ouvertures;
            EXPECT_EQ(e->GetIDPere(), mur);
        }
    }
    base->Unlock();
    EXPECT_EQ(ouvertures, 1u);
}

TEST_F(LaunchOuv, OpeningEditsGoThroughTheElementServices) {
    auto& s = kiv::database::GetServicesElements();
    ASSERT_EQ(&s, &kiv::elements::GetServicesElementsKiv());
    const uint32_t mur = Mur();
    int16_t code = 99;
    const uint32_t o = Porte(mur, 5000, &code);
    ASSERT_EQ(code, 0);
    // The jamb on the opening's face 1 (x = 4550) moved out to x = 4000,
    // then the whole opening carried 100 along the wall.
    EXPECT_EQ(s.Elargir(O(o), XPoint3(4000, 0, 0), 0, 1, 0), 0);
    EXPECT_NEAR(O(o)->GetPtBasStocke(1).x, 4000, 1e-6);
    EXPECT_EQ(s.Dep4Faces(O(o), XPoint3(0, 0, 0), XPoint3(100, 0, 0)), 0);
    EXPECT_NEAR(O(o)->GetPtBasStocke(1).x, 4100, 1e-6);
    EXPECT_NEAR(O(o)->GetPtBasStocke(0).x, 5550, 1e-6);
}

}  // namespace
