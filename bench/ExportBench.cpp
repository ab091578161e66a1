// The VRML and HPGL/2 exports of 100,000 and 1,000,000 segments beside the
// explosion walk of the same database alone (a visitor that does nothing),
// into a file in memory written over from its start at each run. Reports the time per
// segment; an export should stay within three times the walk. The VRML
// scene's bytes alone, written the same way without being made, show the
// part of its time the file itself takes.
#include <benchmark/benchmark.h>

#include "fakes/GrilleSegments.h"
#include "fakes/LancementElements.h"

#include <algorithm>
#include <memory>
#include <string>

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

class Rien : public ProcAction {
public:
    Rien() { SetMode(kExploseFaces); }
};

// `preparer` sees the database once before the runs; false skips them.
template <class Ecrire, class Preparer>
void Mesure(benchmark::State& state, Ecrire ecrire, Preparer preparer) {
    Lancement lancement;
    const int64_t n = state.range(0);
    auto base = GrilleSegments(n);
    if (base->GetNbElem() != uint32_t(n)) {
        state.SkipWithError("database not filled");
        return;
    }
    if (!preparer(*base)) {
        state.SkipWithError("not prepared");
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

template <class Ecrire>
void Mesure(benchmark::State& state, Ecrire ecrire) {
    Mesure(state, ecrire, [](BaseDD&) { return true; });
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

// The bytes of the VRML scene of the same database, made once, then only
// written at each run in the export's own write size.
void BM_VRMLBytesAlone(benchmark::State& state) {
    std::string scene;
    const auto preparer = [&scene](BaseDD& base) {
        TKivFile source;
        int32_t n = 0;
        if (source.OpenMemoire() != 0 || kiv::exchange::WriteVarnelFile(base, &source) != 0 || source.Flush() != 0 ||
            source.GetDataLength(&n) != 0 || source.SetDataMark(0, 1) != 0)
            return false;
        scene.resize(size_t(n));
        const bool lu = n == 0 || source.Read(scene.data(), n) == 0;
        source.CloseDataFork();
        return lu;
    };
    Mesure(
        state,
        [&scene](BaseDD&, TKivFile* file) {
            constexpr size_t kEcriture = 256 * 1024;
            int16_t err = 0;
            for (size_t i = 0; i < scene.size(); i += kEcriture)
                err |= file->Write(scene.data() + i, int32_t(std::min(kEcriture, scene.size() - i)));
            return err;
        },
        preparer);
}
BENCHMARK(BM_VRMLBytesAlone)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ExportHPGL2(benchmark::State& state) {
    Mesure(state, [](BaseDD& base, TKivFile* file) {
        return kiv::exchange::WriteHPGL2File(base, file, kiv::exchange::ReglagesHPGL2{});
    });
}
BENCHMARK(BM_ExportHPGL2)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same with colours taking turns from one segment to the next, as a
// wall's outline and its hatching do: a pen change at every segment.
void BM_ExportHPGL2Colours(benchmark::State& state) {
    const auto colorer = [](BaseDD& base) {
        constexpr uint32_t kCouleurs[] = {0x000000, 0xFF0000, 0x00AA55, 0x3366CC};
        for (uint32_t id = 1; id <= base.GetNbElem(); ++id)
            if (ElemBase* e = base.GetElem(id))
                e->SetCouleur(kCouleurs[id % 4]);
        return true;
    };
    Mesure(
        state,
        [](BaseDD& base, TKivFile* file) {
            return kiv::exchange::WriteHPGL2File(base, file, kiv::exchange::ReglagesHPGL2{});
        },
        colorer);
}
BENCHMARK(BM_ExportHPGL2Colours)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
