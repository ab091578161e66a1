// Reading a DXF drawing into the kit's database: 200,000 entities (85 % lines,
// 5 % arcs, 4 % circles, 3 % texts, 3 % lightweight polylines) on 1,000
// layers, with 5,000 block references whose blocks nest three deep; and the
// same at 1,000,000 entities, whose time per entity must stay close. The
// counter "news/entity" counts the heap allocations of a read per entity: the
// reader allocates per chunk of its arena, never per entity or pair.
//
// Also a small command line for bench/dxf-vs-librecad.sh:
//   bench_OdDbDatabaseBench --write-dxf=FILE [--entities=N]   writes the drawing
//   bench_OdDbDatabaseBench --read-dxf=FILE                   reads it once
#include <benchmark/benchmark.h>

#include "CompteAllocations.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <string>

#include "DxfBenchDrawing.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdStreamBuf.h"

namespace {


size_t Read(const std::string& bytes) {
    OdFlatMemStream in({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    auto db = OdDbDatabase::readFile(in);
    auto* ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    return ms->entities().size();
}

void BM_ReadDxf(benchmark::State& state) {
    const std::string& bytes = dxfbench::Drawing(state.range(0));
    size_t entities = 0;
    long news = 0;
    for (auto _ : state) {
        long before = gAllocations.load();
        entities = Read(bytes);
        news += gAllocations.load() - before;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(entities));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["news/entity"] = double(news) / double(state.iterations()) / double(entities);
    state.counters["ns/entity"] = benchmark::Counter(
        double(state.iterations()) * double(entities),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadDxf)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace


int main(int argc, char** argv) {
    std::string write, read;
    long entities = 200000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--write-dxf=", 0) == 0)
            write = a.substr(12);
        else if (a.rfind("--read-dxf=", 0) == 0)
            read = a.substr(11);
        else if (a.rfind("--entities=", 0) == 0)
            entities = std::atol(a.c_str() + 11);
    }
    if (!write.empty()) {
        std::ofstream(write, std::ios::binary) << dxfbench::MakeDrawing(entities);
        return 0;
    }
    if (!read.empty()) {
        std::ifstream in(read, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            auto start = std::chrono::steady_clock::now();
            size_t n = Read(bytes);
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%zu model space entities read in %.3f s\n", n, s);
        } catch (const OdError& e) {
            std::fprintf(stderr, "%s\n", e.description().c_str());
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
