// A database with the element kinds installed, straight walls to cut into,
// and openings built the way the opening tool builds them: room, the
// initialiser naming the father block, the history and its replay, adding,
// then the block's child chain brought up to date. The frame library list is
// a small stand-in whose entry 1 is a database the test fills.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BaseElements.h"
#include "database/ListeAnnexe.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "foundation/ListeTrier.h"

namespace elemtest {

class BaseOuvertures : public BaseElements {
protected:
    void SetUp() override {
        GenreAnnexe g;
        g.tag = 0x48554933;  // 'HUI3'
        g.chunk = 0x48554931;
        g.complet = true;
        g.creer = [](BaseDD*, TKivDoc* owner, int16_t* err) -> ListeTrier* {
            auto* l = new ListeTrier;
            *err = l->IListe(0x48554933, owner, 4);
            return l;
        };
        g.copier = [](ListeTrier* source) -> ListeTrier* { return new ListeTrier(source); };
        g.baseBibliotheque = [](ListeTrier*, uint32_t n) -> BaseDD* {
            return n == 1 ? Bibliotheque() : nullptr;
        };
        ListeAnnexe::Enregistrer(Annexe::kHui, g);
        BaseElements::SetUp();
    }
    void TearDown() override {
        BaseElements::TearDown();
        Bibliotheque() = nullptr;
        ListeAnnexe::Retirer(Annexe::kHui);
    }

    // The database of frame library entry 1 (none while null).
    static BaseDD*& Bibliotheque() {
        static BaseDD* b = nullptr;
        return b;
    }

    // A vertical wall along a-b, centred on it: width, height.
    uint32_t Mur(XPoint3 a, XPoint3 b, double largeur = 200, double hauteur = 3000) {
        int16_t code = 99;
        const uint32_t id =
            Histo<Bloc>(1000, {Pnt::Libre(a), Pnt::Libre(b), Pnt::Vecteur({0, 0, 1000})},
                        {largeur, 0, hauteur, 2, 0, 1, 0}, &code);
        EXPECT_EQ(code, 0);
        return id;
    }
    // A block of eight given corners.
    uint32_t Bloc8(const std::vector<XPoint3>& bas, const std::vector<XPoint3>& haut) {
        Bloc* b = base->Nouveau<Bloc>();
        b->IBloc(bas.data(), haut.data(), base.get(), nullptr, 0);
        EXPECT_EQ(base->AjouterElement(b, 0, 0), 0);
        const uint32_t id = b->GetID();
        base->Unlock();
        return id;
    }

    // An opening of the father block from a history, replayed; the code of
    // the replay in *code. Added whatever the code.
    uint32_t Ouverture(uint32_t fonction, uint32_t pere, const std::vector<Pnt>& points,
                       const std::vector<double>& params, int16_t* code) {
        Ouv* o = base->Nouveau<Ouv>(uint32_t(points.size()), uint32_t(params.size()));
        EXPECT_NE(o, nullptr);
        o->IOuv(base.get(), nullptr, 0, pere);
        Historique* h = nullptr;
        EXPECT_EQ(
            o->GetNewHistorique(&h, fonction, uint32_t(points.size()), uint32_t(params.size())), 0);
        for (size_t i = 0; i < points.size(); ++i)
            h->SetPntC(points[i].Construire(), uint32_t(i + 1));
        for (size_t i = 0; i < params.size(); ++i)
            h->SetParam(params[i], uint32_t(i + 1));
        *code = o->ExecuteHistos();
        EXPECT_EQ(base->AjouterElement(o, 0, 0), 0);
        const uint32_t id = o->GetID();
        base->Unlock();
        if (ElemBase* p = base->GetElem(pere))
            p->MiseAJourFamille(0);
        base->Unlock();
        return id;
    }
    // A point that names the block and keeps a face and an edge in its
    // first modifier, as the tools store a click on a wall.
    static Pnt SurBloc(uint32_t bloc, XPoint3 p, int32_t modificateur) {
        return {eSurElement, p, bloc, 0, modificateur, {0, 0, 0}};
    }

    // Read at once: records move when the database grows.
    Ouv* O(uint32_t id) {
        auto* o = static_cast<Ouv*>(base->GetElem(id));
        base->Unlock();
        return o;
    }
    Bloc* B(uint32_t id) {
        auto* b = static_cast<Bloc*>(base->GetElem(id));
        base->Unlock();
        return b;
    }
    // The eight corners, bottom then top, as stored.
    std::vector<XPoint3> Coins(uint32_t id) {
        std::vector<XPoint3> c;
        for (uint32_t k = 0; k < 4; ++k)
            c.push_back(O(id)->GetPtBasStocke(k));
        for (uint32_t k = 0; k < 4; ++k)
            c.push_back(O(id)->GetPtHautStocke(k));
        return c;
    }
    void ExpectCoins(uint32_t id, const std::vector<XPoint3>& attendus, double tol = 1e-6) {
        const std::vector<XPoint3> c = Coins(id);
        for (size_t k = 0; k < 8; ++k) {
            SCOPED_TRACE(k);
            ExpectPoint(c[k], attendus[k].x, attendus[k].y, attendus[k].z, tol);
        }
    }
};

}  // namespace elemtest
