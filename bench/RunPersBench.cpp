// The two passes of a hidden-line run (the sizing pass and the placing
// pass) over a database of 100,000 of the tests' stand-in elements, each
// placing one segment in its own result sub-group through the family walk:
// what the run's own walk costs per element, no real element's geometry
// inside. The run buffer is taken once; the passes allocate nothing per
// element. Reports the time per element.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "database/BaseDD.h"
#include "perspective/ElemPersFaux.h"  // the tests' element of a run
#include "perspective/PrmPers.h"

namespace {

constexpr uint32_t kNbElements = 100000;

std::unique_ptr<BaseDD> Base() {
    auto base = std::make_unique<BaseDD>();
    base->IBaseDD(nullptr, 0, 1);
    for (uint32_t i = 0; i < kNbElements; ++i) {
        ElemPersFaux* e = base->Nouveau<ElemPersFaux>();
        e->IElemBase(base.get(), nullptr);
        const XPoint3 lo(double(i % 1000) * 2000.0, double(i / 1000) * 2000.0, 0.0);
        const XPoint3 hi(lo.x + 1000.0, lo.y + 1000.0, 1000.0);
        e->SetEncombrement(&lo, &hi);
        e->tailleSeg = 200;
        base->AjouterElement(e, 0, 0);
        base->Unlock();
    }
    return base;
}

PrmPers Parametres() {
    PrmPers p;
    p.SetOnlySelect(0);
    p.SetAll(1, 0, 0, 0);
    return p;
}

void BM_PassesSurElementsFactices(benchmark::State& state) {
    auto base = Base();
    PrmPers dimension = Parametres();
    base->GetTaillePers(dimension);
    std::vector<uint64_t> tampon((dimension.GetTaillePlace() + 7) / 8);
    for (auto _ : state) {
        PrmPers p = Parametres();
        const int32_t nb = base->GetTaillePers(p);
        if (!p.SetPlace(tampon.data(), p.GetTaillePlace())) {
            state.SkipWithError("run buffer");
            break;
        }
        base->GetEltPers(&p);
        benchmark::DoNotOptimize(nb);
        benchmark::DoNotOptimize(p.GetObjet());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbElements);
}
BENCHMARK(BM_PassesSurElementsFactices)->Unit(benchmark::kMillisecond);

}  // namespace
