// One snapped click on databases of 10,000, 100,000 and 1,000,000 segments
// with the usual snap modes on (intersection, point on element, end point,
// numbered point of a visible element). A click must be answered within a
// frame (16 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/database/FakeSnap.h"
#include "database/Recherche.h"
#include "values/PrefSnap.h"

using namespace snaptest;

namespace {

// Segments on a square grid of 1 m cells, alternately horizontal and
// vertical, each 80 cm long.
std::unique_ptr<BaseDD> Base(uint32_t n) {
    std::unique_ptr<BaseDD> base(NouvelleBase());
    uint32_t cote = 1;
    while (cote * cote < n) ++cote;
    for (uint32_t i = 0; i < n; ++i) {
        const double x = (i % cote) * 100000.0, y = (i / cote) * 100000.0;
        if (i % 2 == 0)
            AjouterSeg(base.get(), {x, y, 0}, {x + 80000, y, 0});
        else
            AjouterSeg(base.get(), {x, y, 0}, {x, y + 80000, 0});
    }
    return base;
}

void BM_ClicAccroche(benchmark::State& state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    // Second argument 0: every element walked, as the finders do without
    // their grid; 1: through the grid.
    SetIndexRecherche(state.range(1) != 0);
    std::unique_ptr<BaseDD> base = Base(n);
    VuePlan vue;
    kiv::database::SetConvertisseurVueSnap(&Convertir);
    PrefSnap sw;
    for (uint8_t& s : sw.fSwitch) s = 0;
    sw.fSwitch[PrefSnap::kSnap] = 1;
    sw.fSwitch[PrefSnap::kXSnap] = 1;
    sw.fSwitch[PrefSnap::kOSnap] = 1;
    sw.fSwitch[PrefSnap::kSnapExtremite] = 1;
    sw.fSwitch[PrefSnap::kPSnap] = 1;
    // A click near the middle of the drawing, close to a segment's end.
    uint32_t cote = 1;
    while (cote * cote < n) ++cote;
    const double m = (cote / 2) * 100000.0;
    XPoint3 curseur(m + 79000, m + 300, 0);
    PntC r;
    int64_t trouves = 0;
    for (auto _ : state) {
        trouves += ChercherPntC(base.get(), Dessin(&vue), &curseur, &r, &sw, 2000.0, ElemFlag::kAffichageEcran, 0,
                                nullptr);
        benchmark::DoNotOptimize(r);
    }
    kiv::database::SetConvertisseurVueSnap(nullptr);
    SetIndexRecherche(true);
    state.counters["found"] = static_cast<double>(trouves) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_ClicAccroche)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->ArgNames({"elements", "grid"})
    ->Unit(benchmark::kMillisecond);
