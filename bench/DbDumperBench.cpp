// The import of a DXF drawing into a database through the import's own
// handlers and converters (lines, arcs, circles, texts and polylines become
// their elements, references their groups): 200,000 entities on 1,000
// layers with 5,000 block references nested three deep, against the same
// on 10 layers (an entity's layer is found without comparing names, so the
// two stay close), and 1,000,000 entities, whose time per entity must stay
// close to 200,000's. The counter "news/entity" counts heap allocations per
// entity walked.
//
//   bench_DbDumperBench                        the benchmarks
//   bench_DbDumperBench --import-dxf=FILE      reads FILE and imports it once
#include <benchmark/benchmark.h>

#include "CompteAllocations.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "ConversionSansDocument.h"
#include "DxfBenchDrawing.h"
#include "database/BaseDD.h"
#include "elements/BddListeGenre.h"
#include "elements/ServicesElementsKiv.h"
#include "exchange/ConversionACAD.h"
#include "exchange/DbDumper.h"
#include "foundation/Table.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdRxSystemServices.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdStreamBuf.h"

namespace {

void BM_ImportDxf(benchmark::State& state) {
    Installer();
    const std::string& bytes = dxfbench::Drawing(state.range(0), state.range(1));
    OdFlatMemStream in({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    auto db = OdDbDatabase::readFile(in);
    const auto* ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    const double entities = double(ms->entities().size());
    long news = 0;
    uint32_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto conversion = std::make_unique<Conversion>(*db);
        state.ResumeTiming();
        const long avant = gAllocations.load();
        conversion->Importer(*db);
        news += gAllocations.load() - avant;
        state.PauseTiming();
        elements = conversion->base->GetNbElem();
        conversion.reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = elements;
    state.counters["news/entity"] = double(news) / double(state.iterations()) / entities;
    state.counters["ns/entity"] = benchmark::Counter(double(state.iterations()) * entities,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportDxf)
    ->Args({200000, 1000})
    ->Args({200000, 10})
    ->Args({1000000, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--import-dxf=", 0) != 0)
            continue;
        Installer();
        // As the program opens a drawing: the kit reads the file through
        // the system's services, then the import converts it.
        MyServices services;
        odInitialize(&services);
        int r = 0;
        try {
            const auto start = std::chrono::steady_clock::now();
            auto db = services.readFile(a.substr(13), true, false, Oda::kShareDenyNo);
            Conversion conversion(*db);
            conversion.Importer(*db);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%u elements imported in %.3f s\n", conversion.base->GetNbElem(), s);
        } catch (const OdError& e) {
            std::fprintf(stderr, "%s\n", e.description().c_str());
            r = 1;
        }
        odUninitialize();
        return r;
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
