// The DXF export of 200,000 and 1,000,000 segments into memory beside the
// import of the file it wrote: the export should take no longer than the
// import of the same drawing, and its time per element should stay within
// 1.2 times from 200,000 to 1,000,000 elements.
#include <benchmark/benchmark.h>

#include "ProgrammeLance.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "database/BaseDD.h"
#include "elements/Segment3.h"
#include "exchange/ConversionACAD.h"
#include "exchange/EchangeAtLaunch.h"
#include "exchange/ExportACAD.h"
#include "platform/dxf/OdStreamBuf.h"

namespace {

// A stream that only takes bytes in: writes append to the string, so the position is always its
// length, and reads give nothing.
class Memoire : public OdStreamBuf {
public:
    uint64_t length() override { return octets.size(); }
    uint64_t tell() override { return octets.size(); }
    bool isEof() override { return true; }
    size_t readSome(void*, size_t) override { return 0; }
    void putBytes(const void* b, size_t n) override { octets.append(static_cast<const char*>(b), n); }
    std::string octets;
};

// Starts the program on the first call and keeps it until the process ends; it is never deleted,
// so the cached documents can go on using its driver.
ProgrammeLance& Programme() {
    static ProgrammeLance* p = [] {
        auto* prog = new ProgrammeLance();
        TEchange_AtLaunch();
        return prog;
    }();
    return *p;
}

// Builds the drawing of n segments once and hands the same document to the later calls, so both
// benchmarks work on identical elements and building it stays out of their timed loops.
TKivDoc* Document(int64_t n) {
    static std::map<int64_t, TKivDoc*> documents;
    TKivDoc*& doc = documents[n];
    if (doc != nullptr)
        return doc;
    doc = dynamic_cast<TKivDoc*>(Programme().driver->NewDocument(kCmdNouveau));
    BaseDD* base = doc->GetBase();
    for (int64_t i = 0; i < n; ++i) {
        Segment3* s = base->Nouveau<Segment3>();
        s->IElemBase(base, nullptr);
        // Segments lie on a grid of 1,000 per row, 1000 apart. Number 2346 starts at (346000,
        // 2000) and, as 2346 % 7 is 1, ends at (346701, 2300).
        const double x = double(i % 1000) * 1000.0, y = double(i / 1000) * 1000.0;
        s->SetPt1(XPoint3(x, y, 0.0));
        s->SetPt2(XPoint3(x + 700.0 + double(i % 7), y + 300.0, 0.0));
        base->AjouterElement(s, 0, 0);
    }
    base->Unlock();
    return doc;
}

void BM_ExportDxf(benchmark::State& state) {
    TKivDoc* doc = Document(state.range(0));
    const auto cible = std::filesystem::temp_directory_path() / "kiv-bench-export.dxf";
    // The size of the file, so that the memory it goes into is taken once
    // and the runs measure the export.
    size_t octets = 0;
    {
        // An untimed export, done only to learn how many bytes to reserve.
        Memoire m;
        kiv::exchange::ODWriteStream(*doc, m, cible, kiv::exchange::kOdFormatDXF);
        octets = m.octets.size();
    }
    for (auto _ : state) {
        state.PauseTiming();
        Memoire m;
        m.octets.reserve(octets);
        state.ResumeTiming();
        if (kiv::exchange::ODWriteStream(*doc, m, cible, kiv::exchange::kOdFormatDXF) != 0) {
            state.SkipWithError("export failed");
            return;
        }
        octets = m.octets.size();
    }
    // Elements divided by time, then inverted, give seconds per element: 10 runs of 200,000 in 2 s
    // make 0.000001 s, which the library prints with a unit prefix.
    state.counters["ns/element"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = double(octets);
}
BENCHMARK(BM_ExportDxf)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ImportDxfWritten(benchmark::State& state) {
    TKivDoc* doc = Document(state.range(0));
    const auto fichier = std::filesystem::temp_directory_path() / "kiv-bench-export.dxf";
    {
        Memoire m;
        if (kiv::exchange::ODWriteStream(*doc, m, fichier, kiv::exchange::kOdFormatDXF) != 0) {
            state.SkipWithError("export failed");
            return;
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the first read.
        std::ofstream(fichier, std::ios::binary) << m.octets;
    }
    TKivDoc* relu = dynamic_cast<TKivDoc*>(Programme().driver->NewDocument(kCmdNouveau));
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the timing, so that each run imports into an empty document instead of
        // adding to the previous result.
        relu->GetBase()->Vider();
        state.ResumeTiming();
        kiv::exchange::ODRead(*relu, fichier);
    }
    std::filesystem::remove(fichier);
    state.counters["ns/element"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportDxfWritten)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
