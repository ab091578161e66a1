// The VRML and HPGL/2 exports of 100,000 and 1,000,000 segments beside the
// explosion walk of the same database alone (a visitor that does nothing),
// into a file in memory written over from its start at each run. Reports the time per
// segment; an export should stay within three times the walk.
#include <benchmark/benchmark.h>

#include "fakes/LancementElements.h"

#include <memory>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ProcAction.h"
#include "database/ProcExplose.h"
#include "elements/Segment3.h"
#include "elements/ServicesElementsKiv.h"
#include "exchange/ProcExport.h"
#include "exchange/ProcExportHPGL2.h"
#include "foundation/TKivFile.h"

namespace {

// A database of n segments on a grid, each with its own length.
std::unique_ptr<BaseDD> Segments(int64_t n) {
    auto base = std::make_unique<BaseDD>();
    base->IBaseDD(nullptr, 0, 1);
    for (int64_t i = 0; i < n; ++i) {
        Segment3* s = base->Nouveau<Segment3>();
        s->IElemBase(base.get(), nullptr);
        const double x = double(i % 1000) * 1000.0, y = double(i / 1000) * 1000.0;
        s->SetPt1(XPoint3(x, y, 0.0));
        s->SetPt2(XPoint3(x + 700.0 + double(i % 7), y + 300.0, 0.0));
        base->AjouterElement(s, 0, 0);
    }
    base->Unlock();
    base->CalculEncombrement(true);
    return base;
}

class Rien : public ProcAction {
public:
    Rien() { SetMode(kExploseFaces); }
};

template <class Ecrire>
void Mesure(benchmark::State& state, Ecrire ecrire) {
    Lancement lancement;
    const int64_t n = state.range(0);
    auto base = Segments(n);
    if (base->GetNbElem() != uint32_t(n)) {
        state.SkipWithError("database not filled");
        return;
    }
    TKivFile file;
    if (file.OpenMemoire() != 0) {
        state.SkipWithError("no file in memory");
        return;
    }
    int16_t code = 0;
    for (auto _ : state) {
        // Written over from the start: the pages of the file stay, so the
        // run measures the writer rather than the system's page allocation.
        state.PauseTiming();
        file.SetDataMark(0, 1);
        state.ResumeTiming();
        code |= ecrire(*base, &file);
        code |= file.Flush();
        benchmark::ClobberMemory();
    }
    if (code != 0)
        state.SkipWithError("the export failed");
    file.CloseDataFork();
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["per_segment"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ExplosionWalk(benchmark::State& state) {
    Mesure(state, [](BaseDD& base, TKivFile*) {
        Rien rien;
        return kiv::database::Do(&base, rien);
    });
}
BENCHMARK(BM_ExplosionWalk)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ExportVRML(benchmark::State& state) {
    Mesure(state, [](BaseDD& base, TKivFile* file) { return kiv::exchange::WriteVarnelFile(base, file); });
}
BENCHMARK(BM_ExportVRML)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ExportHPGL2(benchmark::State& state) {
    Mesure(state, [](BaseDD& base, TKivFile* file) {
        return kiv::exchange::WriteHPGL2File(base, file, kiv::exchange::ReglagesHPGL2{});
    });
}
BENCHMARK(BM_ExportHPGL2)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
