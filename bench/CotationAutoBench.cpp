// The automatic dimension chain: its probe line asks every element of the
// drawing where it crosses it. 10,000 elements, half segments standing
// across the probe, half walls beside it; the chain is replayed again and
// again from its history. Reports the time per element asked.
#include <benchmark/benchmark.h>

#include <memory>

#include "database/BaseDD.h"
#include "database/PntC.h"
#include "elements/Bloc.h"
#include "elements/CotationL.h"
#include "elements/Segment3.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"
#include "fakes/MiseEnPageFake.h"

namespace {

constexpr uint32_t kNbSegments = 5000;
constexpr uint32_t kNbMurs = 5000;

struct Monde {
    Monde() {
        kiv::elements::EnregistrerListesStyles();
        kiv::elements::InstallerElements();
        base = std::make_unique<BaseDD>();
        base->IBaseDD(nullptr, 0, 1);
        // Segments about 10 mm apart standing across the probe along y = 0.
        for (uint32_t i = 0; i < kNbSegments; ++i) {
            Segment3* s = base->Nouveau<Segment3>();
            const double x = 1000.0 * i + 100.0 * (i % 7);
            s->ISegment3(XPoint3(x, -5000, 0), XPoint3(x, 5000, 0), base.get(), nullptr);
            Ajouter(s);
        }
        for (uint32_t i = 0; i < kNbMurs; ++i) {
            const double x = 6000.0 * i;
            const XPoint3 bas[4] = {{x, 10000, 0}, {x + 5000, 10000, 0}, {x + 5000, 10200, 0}, {x, 10200, 0}};
            const XPoint3 haut[4] = {{x, 10000, 2500}, {x + 5000, 10000, 2500}, {x + 5000, 10200, 2500},
                                     {x, 10200, 2500}};
            Bloc* b = base->Nouveau<Bloc>();
            b->IBloc(bas, haut, base.get(), nullptr, 0);
            Ajouter(b);
        }
    }
    // A new chain at the end of the database, as the tool builds it, replayed
    // from its history and left unadded: the next one takes its place.
    int16_t Chaine() {
        CotationL* c = CotationL::Nouveau(*base, CotationL::kMaxAuto, 4, 0);
        if (c == nullptr)
            return -99;
        c->ICotationL(base.get(), nullptr, 1);
        c->SetTexte(0, "^0");
        Historique* h = nullptr;
        c->GetNewHistorique(&h, CotationL::kAuto, 4, 0);
        const XVecteur3 normale(0, 0, 1);
        const XPoint3 points[3] = {{-1000, 0, 0}, {1000.0 * kNbSegments, 0, 0}, {0, -20000, 0}};
        PntC p;
        p.Init(&normale);
        h->SetPntC(p, 1);
        for (uint32_t k = 0; k < 3; ++k) {
            p.Init(&points[k]);
            h->SetPntC(p, k + 2);
        }
        const int16_t code = c->ExecuteHistos();
        sousCotations = c->GetNbSousCotL();
        base->Unlock();
        return code;
    }
    void Ajouter(ElemBase* e) {
        base->AjouterElement(e, 0, 0);
        base->Unlock();
    }
    MiseEnPageFake mise;
    std::unique_ptr<BaseDD> base;
    uint32_t sousCotations = 0;
};

Monde& LeMonde() {
    static Monde monde;
    return monde;
}

void BM_ChaineAutomatique(benchmark::State& state) {
    Monde& m = LeMonde();
    int16_t code = 0;
    for (auto _ : state) {
        code = m.Chaine();
        benchmark::DoNotOptimize(code);
    }
    state.counters["sub-dimensions"] = double(m.sousCotations);
    state.counters["code"] = code;
    state.SetItemsProcessed(int64_t(state.iterations()) * (kNbSegments + kNbMurs));
}
BENCHMARK(BM_ChaineAutomatique)->Unit(benchmark::kMillisecond);

}  // namespace
