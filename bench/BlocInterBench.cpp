// The crossing of a sight line with the blocks of a database, as snapping
// onto openings asks it of every opening's block: 100,000 walls on a grid,
// one line through the middle row.
#include <benchmark/benchmark.h>

#include <memory>

#include "database/BaseDD.h"
#include "elements/Bloc.h"
#include "elements/ServicesElementsKiv.h"
#include "geometry/Plan.h"
#include "perspective/BlocInter.h"

namespace {

std::unique_ptr<BaseDD> Murs(uint32_t n, uint32_t& cote) {
    kiv::elements::InstallerElements();
    // The engine's tolerances, as the launch sets them.
    PVX::InitEpsilon(2.0);
    XPlan::InitEcart(0.1);
    std::unique_ptr<BaseDD> base = std::make_unique<BaseDD>();
    if (base->IBaseDD(nullptr, 0, 1) != 0)
        return nullptr;
    cote = 1;
    while (cote * cote < n)
        ++cote;
    for (uint32_t i = 0; i < n; ++i) {
        const double x = (i % cote) * 500000.0, y = (i / cote) * 500000.0;
        const XPoint3 bas[4] = {{x, y, 0}, {x + 400000, y, 0}, {x + 400000, y + 20000, 0}, {x, y + 20000, 0}};
        const XPoint3 haut[4] = {
            {x, y, 250000}, {x + 400000, y, 250000}, {x + 400000, y + 20000, 250000}, {x, y + 20000, 250000}};
        Bloc* b = base->Nouveau<Bloc>();
        if (b == nullptr)
            return nullptr;
        b->IBloc(bas, haut, base.get(), nullptr, 0);
        base->AjouterElement(b, 0, 0);
        base->Unlock();
    }
    return base;
}

void BM_InterDroiteMurs(benchmark::State& state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    uint32_t cote = 1;
    std::unique_ptr<BaseDD> base = Murs(n, cote);
    if (base == nullptr) {
        state.SkipWithError("no database");
        return;
    }
    // A horizontal sight line across the walls of one column.
    const double x = (cote / 2) * 500000.0 + 200000.0;
    const XPoint3 p(x, -100000, 100000), q(x, 1000, 100000);
    double t[16];
    int64_t croisements = 0;
    for (auto _ : state) {
        for (uint32_t id = 1; id <= n; ++id) {
            const auto* b = static_cast<const Bloc*>(base->GetElem(id));
            croisements += kiv::perspective::InterDroite(*b, p, q, t, 16);
        }
        base->Unlock();
        benchmark::DoNotOptimize(t);
    }
    state.counters["crossings"] = static_cast<double>(croisements) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
    base.reset();
    kiv::elements::RetirerElements();
}

}  // namespace

BENCHMARK(BM_InterDroiteMurs)->Arg(100000)->Unit(benchmark::kMillisecond);
