// Runs over real blocks, openings and face meshes: the element kinds and
// the block, opening and mesh run operations installed, the engine's scratch zone
// taken, and run parameters asking for segments of every element seen from
// nowhere yet. The element base's shared mask behaviour is stood in by
// ServicesPersMasque.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MoteurPers.h"
#include "RunPersFixture.h"
#include "ServicesPersMasque.h"
#include "database/BaseDD.h"
#include "database/KbArret.h"
#include "database/ServicesPers.h"
#include "elements/Bloc.h"
#include "elements/MultiFace.h"
#include "elements/Ouv.h"
#include "elements/ServicesElementsKiv.h"
#include "perspective/BlocPers.h"
#include "perspective/EqListe.h"
#include "perspective/GenresPers.h"
#include "perspective/InitPers.h"
#include "perspective/MultiFacePers.h"
#include "perspective/PersFac.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"
#include "perspective/VolGroupe.h"

class RunBlocTest : public MoteurPersTest {
protected:
    static uint64_t Memoire() { return 4000000; }

    void SetUp() override {
        kiv::elements::InstallerElements();
        SetSourceFreeMem(&Memoire);
        ASSERT_EQ(InitPers(), 0);
        gBilanPers.RAZGenerale();
        kiv::perspective::SetPersGenre(ElemType::kBloc, &kiv::perspective::GetBlocPers());
        kiv::perspective::SetPersGenre(ElemType::kMultiFace, &kiv::perspective::GetMultiFacePers());
        // An opening builds nothing of its own: its block cuts it out.
        kiv::perspective::SetPersGenre(ElemType::kOuv, kiv::perspective::GetOuvPers());
        kiv::database::SetServicesPers(&services);
        base = std::make_unique<BaseDD>();
        ASSERT_EQ(base->IBaseDD(nullptr, 0, 1), 0);
        gKbArretStop = 0;
        prm.SetOnlySelect(0);
        prm.SetAll(1, 0, 0, 0);
        ModifAttribut::GrisailleStandard();
        prm.SetGrisaille();
    }
    void TearDown() override {
        memoire.reset();
        base.reset();
        kiv::database::SetServicesPers(nullptr);
        kiv::perspective::SetPersGenre(ElemType::kBloc, nullptr);
        kiv::perspective::SetPersGenre(ElemType::kMultiFace, nullptr);
        kiv::perspective::SetPersGenre(ElemType::kOuv, nullptr);
        DeleteBufPers();
        SetSourceFreeMem(nullptr);
        kiv::elements::RetirerElements();
        gBilanPers.RAZGenerale();
    }

    // An axis-parallel block between two corners; its identifier.
    uint32_t Boite(const XPoint3& lo, const XPoint3& hi) {
        const XPoint3 bas[4] = {
            {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}};
        const XPoint3 haut[4] = {
            {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        return Bloc8(bas, haut);
    }
    uint32_t Bloc8(const XPoint3* bas, const XPoint3* haut) {
        Bloc* b = base->Nouveau<Bloc>();
        EXPECT_NE(b, nullptr);
        b->IBloc(bas, haut, base.get(), nullptr, 0);
        b->CalculEncombrement();
        EXPECT_EQ(base->AjouterElement(b, 0, 0), 0);
        const uint32_t id = b->GetID();
        base->Unlock();
        return id;
    }
    // An opening of the block through a wall along x (faces y = y0 and
    // y = y1): x from x0 to x1, z from z0 to z1.
    uint32_t Fenetre(uint32_t pere, double x0, double x1, double z0, double z1, double y0,
                     double y1) {
        const XPoint3 bas[4] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}};
        const XPoint3 haut[4] = {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
        Ouv* o = base->Nouveau<Ouv>();
        EXPECT_NE(o, nullptr);
        o->IOuv(bas, haut, base.get(), nullptr, 0, pere);
        o->CalculEncombrement();
        EXPECT_EQ(base->AjouterElement(o, 0, 0), 0);
        const uint32_t id = o->GetID();
        base->Unlock();
        if (ElemBase* p = base->GetElem(pere))
            p->MiseAJourFamille(0);
        base->Unlock();
        return id;
    }
    Bloc* B(uint32_t id) {
        auto* b = static_cast<Bloc*>(base->GetElem(id));
        base->Unlock();
        return b;
    }
    ElemBase* E(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        base->Unlock();
        return e;
    }

    // A hidden-line run from the eye; its result code.
    int16_t Run(const XPoint3& oeil) {
        prm.SetObs(oeil);
        memoire = std::make_unique<TMemo>();
        int32_t nb = 0;
        return base->CalculPers(&prm, memoire.get(), &nb, 1);
    }

    // The segments and facets of a result group, nested groups included.
    static void Membres(const PersGroupe* g, std::vector<const PersSeg*>& segs,
                        std::vector<const PersFac*>& facs) {
        if (g == nullptr)
            return;
        const PersObj* m = g->GetFirst();
        for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m)) {
            if (const auto* s = dynamic_cast<const PersGroupe*>(m))
                Membres(s, segs, facs);
            else if (const auto* sg = dynamic_cast<const PersSeg*>(m))
                segs.push_back(sg);
            else if (const auto* f = dynamic_cast<const PersFac*>(m))
                facs.push_back(f);
        }
    }
    std::vector<const PersSeg*> Segments(const PersGroupe* g) const {
        std::vector<const PersSeg*> s;
        std::vector<const PersFac*> f;
        Membres(g, s, f);
        return s;
    }
    std::vector<const PersFac*> Facettes(const PersGroupe* g) const {
        std::vector<const PersSeg*> s;
        std::vector<const PersFac*> f;
        Membres(g, s, f);
        return f;
    }
    // Segments with something visible.
    static int32_t NbVisibles(const std::vector<const PersSeg*>& segs) {
        int32_t n = 0;
        for (const PersSeg* s : segs)
            if (!s->EstVide())
                ++n;
        return n;
    }

    // Run parameters on a buffer of the tests: a result group, a mask list
    // and a volume group of generous room.
    void Buffer(PrmPers& p, uint32_t taille = 4000000) {
        tampon = std::make_unique<TamponPers>(taille);
        p.SetPlace(tampon->Debut(), taille / 2, taille / 4, taille / 4);
    }

    ServicesPersMasque services;
    std::unique_ptr<BaseDD> base;
    std::unique_ptr<TamponPers> tampon;
    std::unique_ptr<TMemo> memoire;
    PrmPers prm;
};
