// The wall tool and the block junctions as the program has them: the real
// tool factory over a new document, clicks given as snapped points, and the
// blocks, junctions and face meshes of the database read back.
#pragma once

#include <algorithm>
#include <vector>

#include "database/ElemRelation.h"
#include "elements/Bloc.h"
#include "elements/MultiFace.h"
#include "tools/FoncCrBloc.h"
#include "tools/SegmentHarness.h"
#include "views/TDessin.h"

class MurHarness : public SegmentHarness {
protected:
    void SetUp() override {
        SegmentHarness::SetUp();
        Historiques(true);
        Params().fAlignement = 2;
        Params().fJonctionDebut = 2;
        Params().fJonctionFin = 2;
        Params().fActa = 0;
    }

    BlocParam& Params() { return *prefs->fBlocParam; }
    RaccordParam* Raccords() { return prefs->fRaccordParam; }

    // A wall from a to b drawn with command 1000 as the settings stand; its
    // identifier, 0 when none was made.
    uint32_t Mur(const XPoint3& a, const XPoint3& b) {
        Outil<FoncCrBloc>(1000);
        const size_t avant = Blocs().size();
        Clic(a);
        Clic(b);
        const std::vector<uint32_t> m = Blocs();
        return m.size() > avant ? m.back() : 0;
    }

    // The live elements of a type, in identifier order.
    std::vector<uint32_t> Vivants(int32_t type) {
        std::vector<uint32_t> out;
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
            ElemBase* e = base->GetElem(id);
            if (e != nullptr && !e->Is(ElemFlag::kMort) && e->GetType() == type)
                out.push_back(id);
        }
        base->Unlock();
        return out;
    }
    std::vector<uint32_t> Blocs() { return Vivants(ElemType::kBloc); }
    std::vector<uint32_t> JonctionsL() { return Vivants(ElemType::kRaccordL); }
    std::vector<uint32_t> JonctionsT() { return Vivants(ElemType::kRaccordT); }
    std::vector<uint32_t> Mailles() { return Vivants(ElemType::kMultiFace); }

    Bloc* B(uint32_t id) {
        auto* b = static_cast<Bloc*>(base->GetElem(id));
        base->Unlock();
        return b;
    }
    ElemRelation* R(uint32_t id) {
        auto* r = static_cast<ElemRelation*>(base->GetElem(id));
        base->Unlock();
        return r;
    }
    // The bottom corners of a block.
    std::vector<XPoint3> Bas(uint32_t id) {
        std::vector<XPoint3> out;
        for (uint32_t i = 0; i < 4; ++i)
            out.push_back(B(id)->GetPtBas(i));
        return out;
    }
    // The block has a bottom corner at p.
    bool ACoin(uint32_t id, const XPoint3& p) {
        const auto c = Bas(id);
        return std::any_of(c.begin(), c.end(),
                           [&](const XPoint3& q) { return (q - p).Norme() < 1e-3; });
    }
    // The face meshes of a block, as (face, history function) pairs.
    std::vector<std::pair<int16_t, uint32_t>> MaillesDe(uint32_t bloc) {
        std::vector<std::pair<int16_t, uint32_t>> out;
        for (uint32_t id : Mailles()) {
            auto* m = static_cast<MultiFace*>(base->GetElem(id));
            if (m->GetIDPere() == bloc) {
                Historique* h = nullptr;
                const uint32_t f =
                    m->GetHistorique(&h) == 0 && h != nullptr ? h->GetNumFonction() : 0;
                EXPECT_TRUE(m->Is(ElemFlag::kPartieGeneree));
                EXPECT_FALSE(m->Is(ElemFlag::kIndependant));
                out.emplace_back(m->GetTypeMF(), f);
            }
        }
        base->Unlock();
        std::sort(out.begin(), out.end());
        return out;
    }
};
