// The world-draw trace of 100,000 ellipses written into the session log
// "KIV.OUT" through the kit's console, against writing the same bytes to a
// file directly. The trace must keep at least a quarter of the direct
// speed. "news/entity" counts heap allocations per traced entity.
// BM_TraceAgainstDirectWrite times both in turn, in the same iterations and
// the same folder, so that the load of a shared machine weighs on both
// alike: its counters give the trace's time as a multiple of the direct
// write's, in processor and in elapsed time (at most 4 to keep the quarter).
#include <benchmark/benchmark.h>

#include "CompteAllocations.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "application/ServicesKitKiv.h"
#include "foundation/KivLog.h"
#include "platform/Folders.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdGiWorldDrawDumper.h"
#include "platform/dxf/OdStreamBuf.h"
#include "platform/dxf/OdTrace.h"

namespace {

constexpr int kEntities = 100000;

std::unique_ptr<OdDbDatabase> Drawing() {
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < kEntities; ++i) {
        char b[256];
        std::snprintf(b, sizeof b,
                      "0\nELLIPSE\n5\n%X\n8\n0\n10\n%d.5\n20\n%d.25\n30\n0\n11\n%d\n21\n3\n31\n0\n"
                      "40\n0.5\n41\n0\n42\n%f\n",
                      0x100 + i, i, i % 977, 10 + i % 50, 1.0 + (i % 5));
        dxf += b;
    }
    dxf += "0\nENDSEC\n0\nEOF\n";
    OdFlatMemStream in({reinterpret_cast<const uint8_t*>(dxf.data()), dxf.size()});
    return OdDbDatabase::readFile(in);
}

// Catches the lines with their CR LF, in one string.
std::string gCaught;
class Catcher final : public OdConsoleSink {
public:
    char* lineRoom(size_t n) override {
        at_ = gCaught.size();
        gCaught.resize(at_ + n + 2);
        return gCaught.data() + at_;
    }
    void lineWritten(size_t n) override {
        gCaught.resize(at_ + n);
        gCaught.append("\r\n");
    }

private:
    size_t at_ = 0;
};
Catcher gCatch;

void BM_TraceIntoTheLog(benchmark::State& state) {
    const auto db = Drawing();
    std::vector<const OdDbEllipse*> ellipses;
    for (OdDbObject* o : db->objects())
        if (auto* e = OdDbEllipse::cast(o))
            ellipses.push_back(e);
    long news = 0;
    for (auto _ : state) {
        KivLogClose();
        odSetConsoleSink(&ConsoleKitKiv());
        const long before = gAllocations.load();
        for (const OdDbEllipse* e : ellipses)
            dumpWorldDraw(e, 2);
        news += gAllocations.load() - before;
        KivLogClose();
    }
    odSetConsoleSink(nullptr);
    state.counters["news/entity"] = double(news) / double(state.iterations()) / kEntities;
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(std::filesystem::file_size(kiv::platform::DiagnosticFile("KIV.OUT"))));
}

// The same bytes, caught once, written straight to a file.
void BM_SameBytesDirectly(benchmark::State& state) {
    const auto db = Drawing();
    gCaught.clear();
    odSetConsoleSink(&gCatch);
    for (OdDbObject* o : db->objects())
        if (auto* e = OdDbEllipse::cast(o))
            dumpWorldDraw(e, 2);
    odSetConsoleSink(nullptr);
    const auto path = std::filesystem::temp_directory_path() / "kiv-bench-trace.txt";
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(gCaught.data(), 1, gCaught.size(), f);
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gCaught.size()));
}

double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ElapsedSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_TraceAgainstDirectWrite(benchmark::State& state) {
    const auto db = Drawing();
    std::vector<const OdDbEllipse*> ellipses;
    for (OdDbObject* o : db->objects())
        if (auto* e = OdDbEllipse::cast(o))
            ellipses.push_back(e);
    gCaught.clear();
    odSetConsoleSink(&gCatch);
    for (const OdDbEllipse* e : ellipses)
        dumpWorldDraw(e, 2);
    const auto direct = kiv::platform::DiagnosticFile("KIV-direct.OUT");
    double traceCpu = 0, traceWall = 0, directCpu = 0, directWall = 0;
    for (auto _ : state) {
        KivLogClose();
        odSetConsoleSink(&ConsoleKitKiv());
        double cpu = ProcessorSeconds(), wall = ElapsedSeconds();
        for (const OdDbEllipse* e : ellipses)
            dumpWorldDraw(e, 2);
        KivLogClose();
        traceCpu += ProcessorSeconds() - cpu;
        traceWall += ElapsedSeconds() - wall;
        cpu = ProcessorSeconds();
        wall = ElapsedSeconds();
        std::FILE* f = std::fopen(direct.c_str(), "wb");
        std::fwrite(gCaught.data(), 1, gCaught.size(), f);
        std::fclose(f);
        directCpu += ProcessorSeconds() - cpu;
        directWall += ElapsedSeconds() - wall;
    }
    odSetConsoleSink(nullptr);
    std::filesystem::remove(direct);
    state.counters["cpu x direct"] = traceCpu / directCpu;
    state.counters["wall x direct"] = traceWall / directWall;
}

BENCHMARK(BM_TraceIntoTheLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceAgainstDirectWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SameBytesDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

