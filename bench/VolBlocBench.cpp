// Masks of a row of walls seen in perspective: 10,000 walls with one window
// each are placed as block volumes with their hole in the volumes region,
// then every wall adds its shadow volume and see-through groups to the run's
// mask list. Reports walls per second; nothing is allocated per wall.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <new>
#include <vector>

#include "geometry/BipO.h"
#include "geometry/Plan.h"
#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"
#include "perspective/VolGroupe.h"

namespace {

constexpr int32_t kNbMurs = 10000;

struct Rangee {
    PrmPers prm;
    std::vector<uint64_t> tampon;
    VolGroupe* volumes = nullptr;

    Rangee() {
        XPlan::InitEcart(0.1);
        PVX::InitEpsilon(2.0);
        prm.MAJTaiMasque(uint32_t{kNbMurs} * 4096u);
        prm.MAJTaiVol(uint32_t{kNbMurs} * (VolBloc::EvalueTaille() + 512u));
        tampon.resize(prm.GetTaillePlace() / 8 + 1);
        prm.SetPlace(tampon.data(), prm.GetTaillePlace());
        prm.SetObs(XPoint3(kNbMurs * 60.0, -3000, 150));
        volumes = prm.GetVolume();
        for (int32_t i = 0; i < kNbMurs; ++i) {
            // Walls 100 long and 10 thick, 120 apart along x, 250 high.
            const double x = i * 120.0;
            const XPoint3 bas[4] = {{x, 0, 0}, {x + 100, 0, 0}, {x + 100, 10, 0}, {x, 10, 0}};
            const XPoint3 haut[4] = {{x, 0, 250}, {x + 100, 0, 250}, {x + 100, 10, 250}, {x, 10, 250}};
            VolBloc* b = new (volumes->GetSuivant()) VolBloc();
            b->SetTaille(volumes->GetTailleDispo());
            b->Init(bas, haut);
            b->SetProprio(i + 1);
            BipO fenetre[4];
            fenetre[0].Init(XPoint3(x + 30, 0, 90), XPoint3(x + 30, 10, 90));
            fenetre[1].Init(XPoint3(x + 70, 0, 90), XPoint3(x + 70, 10, 90));
            fenetre[2].Init(XPoint3(x + 70, 0, 210), XPoint3(x + 70, 10, 210));
            fenetre[3].Init(XPoint3(x + 30, 0, 210), XPoint3(x + 30, 10, 210));
            b->Ajoute(fenetre, 4);
            volumes->AjouteLeSuivant();
        }
    }
};

void BM_MasquesDeMursAvecFenetre(benchmark::State& state) {
    Rangee r;
    EqListe* l = r.prm.GetMasque();
    for (auto _ : state) {
        // The run's mask list emptied again: the walls' masks are rebuilt.
        while (l->GetNbElem() > 1)
            l->EnleveLeDernier();
        const VolPers* m = r.volumes->GetFirst();
        for (int32_t i = 0; i < r.volumes->GetNbElem(); ++i) {
            m->CalculMasque(r.prm);
            m = r.volumes->GetNext(m);
        }
        benchmark::DoNotOptimize(l->GetNbElem());
        if (l->GetNbElem() != kNbMurs + 1 || gBilanPers.GetNbBug() != 0) {
            state.SkipWithError("a wall's masks were not placed");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNbMurs);
}
BENCHMARK(BM_MasquesDeMursAvecFenetre)->Unit(benchmark::kMillisecond);

}  // namespace
