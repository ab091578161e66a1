// The import's walk of model space into a database, with a line handler
// that makes segments: 200,000 entities on 1,000 layers with 5,000 block
// references nested three deep, against the same on 10 layers (an entity's
// layer is found without comparing names, so the two stay close), and
// 1,000,000 entities, whose time per entity must stay close to 200,000's.
// The counter "news/entity" counts heap allocations per entity walked.
#include <benchmark/benchmark.h>

#include "CompteAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "DxfBenchDrawing.h"
#include "database/BaseDD.h"
#include "elements/BddListeGenre.h"
#include "elements/ServicesElementsKiv.h"
#include "exchange/ConversionACAD.h"
#include "exchange/DbDumper.h"
#include "fakes/LigneDumper.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdStreamBuf.h"

namespace {


void BM_WalkDxf(benchmark::State& state) {
    static const bool installe = [] {
        EnregistrerBddListes();
        kiv::elements::InstallerElements();
        return true;
    }();
    (void)installe;
    const std::string& bytes = dxfbench::Drawing(state.range(0), state.range(1));
    OdFlatMemStream in({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    auto db = OdDbDatabase::readFile(in);
    const auto* ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    const double entities = double(ms->entities().size());

    static LigneDumper lignes;
    OdDbEntity_Dumper::rxInit();
    ExProtocolExtension extension;
    extension.initialize();
    auto* ligne = const_cast<OdRxClass*>(OdDbLine::desc());
    ligne->addX(OdDbEntity_Dumper::desc(), &lignes);
    long news = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto base = std::make_unique<BaseDD>();
        base->IBaseDD(nullptr, 0, 1);
        gNewKivBDD = base.get();
        gInitCalques = 0;
        kiv::exchange::ODFixeUnites(*db, 1.0);
        state.ResumeTiming();
        const long avant = gAllocations.load();
        kiv::exchange::ODReadLayers(*db);
        DbDumper::dumpBlocks(*db, kiv::exchange::ContexteEspaceObjet(), 0);
        news += gAllocations.load() - avant;
        state.PauseTiming();
        gNewKivBDD = nullptr;
        base.reset();
        state.ResumeTiming();
    }
    ligne->delX(OdDbEntity_Dumper::desc());
    extension.uninitialize();
    state.counters["news/entity"] = double(news) / double(state.iterations()) / entities;
    state.counters["ns/entity"] = benchmark::Counter(double(state.iterations()) * entities,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkDxf)
    ->Args({200000, 1000})
    ->Args({200000, 10})
    ->Args({1000000, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

