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

#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdStreamBuf.h"

namespace {

std::atomic<long> gNews{0};

// The drawing, as AutoCAD 2000 ASCII DXF.
class Writer {
public:
    std::string out;
    long handle = 0x100;

    void pair(int code, const char* value) {
        char b[32];
        std::snprintf(b, sizeof b, "%3d\n", code);
        out += b;
        out += value;
        out += '\n';
    }
    void pair(int code, const std::string& value) { pair(code, value.c_str()); }
    void real(int code, double v) {
        char b[40];
        std::snprintf(b, sizeof b, "%.6f", v);
        pair(code, b);
    }
    void integer(int code, long v) { pair(code, std::to_string(v)); }
    void newHandle() {
        char b[20];
        std::snprintf(b, sizeof b, "%lX", handle++);
        pair(5, b);
    }
    void head(const char* type, const std::string& layer, const char* subclass) {
        pair(0, type);
        newHandle();
        pair(100, "AcDbEntity");
        pair(8, layer);
        pair(100, subclass);
    }
    void point(int code, double x, double y) {
        real(code, x);
        real(code + 10, y);
        real(code + 20, 0);
    }
    void line(const std::string& layer, double x, double y) {
        head("LINE", layer, "AcDbLine");
        point(10, x, y);
        point(11, x + 1000, y + 500);
    }
    void circle(const std::string& layer, double x, double y, bool arc) {
        head(arc ? "ARC" : "CIRCLE", layer, "AcDbCircle");
        point(10, x, y);
        real(40, 250);
        if (arc) {
            pair(100, "AcDbArc");
            real(50, 30);
            real(51, 120);
        }
    }
    void text(const std::string& layer, double x, double y, long i) {
        head("TEXT", layer, "AcDbText");
        point(10, x, y);
        real(40, 2.5);
        pair(1, "Room " + std::to_string(i));
        pair(100, "AcDbText");
    }
    void lwpolyline(const std::string& layer, double x, double y) {
        head("LWPOLYLINE", layer, "AcDbPolyline");
        integer(90, 5);
        integer(70, 1);
        const double dx[5] = {0, 400, 400, 0, -100}, dy[5] = {0, 0, 300, 300, 150};
        for (int k = 0; k < 5; ++k) {
            real(10, x + dx[k]);
            real(20, y + dy[k]);
        }
    }
    void insert(const std::string& layer, const std::string& block, double x, double y) {
        head("INSERT", layer, "AcDbBlockReference");
        pair(2, block);
        point(10, x, y);
        real(50, 90);
    }
};

std::string Layer(long i) {
    return "LAYER-" + std::to_string(i % 1000);
}

std::string MakeDrawing(long entities) {
    Writer w;
    w.out.reserve(size_t(entities) * 190);
    w.pair(0, "SECTION");
    w.pair(2, "HEADER");
    w.pair(9, "$ACADVER");
    w.pair(1, "AC1015");
    w.pair(9, "$MEASUREMENT");
    w.integer(70, 1);
    w.pair(0, "ENDSEC");
    w.pair(0, "SECTION");
    w.pair(2, "TABLES");
    w.pair(0, "TABLE");
    w.pair(2, "LTYPE");
    w.pair(0, "LTYPE");
    w.pair(2, "CONTINUOUS");
    w.integer(70, 0);
    w.pair(0, "ENDTAB");
    w.pair(0, "TABLE");
    w.pair(2, "LAYER");
    for (long i = 0; i < 1000; ++i) {
        w.pair(0, "LAYER");
        w.newHandle();
        w.pair(2, i == 0 ? "0" : Layer(i));
        w.integer(70, 0);
        w.integer(62, 1 + i % 250);
        w.pair(6, "CONTINUOUS");
    }
    w.pair(0, "ENDTAB");
    w.pair(0, "TABLE");
    w.pair(2, "STYLE");
    w.pair(0, "STYLE");
    w.pair(2, "STANDARD");
    w.integer(70, 0);
    w.real(40, 0);
    w.pair(3, "txt");
    w.pair(0, "ENDTAB");
    w.pair(0, "ENDSEC");
    // Blocks three deep: 10 tops of 2 middles of 2 leaves of 10 lines.
    w.pair(0, "SECTION");
    w.pair(2, "BLOCKS");
    auto block = [&](const std::string& name, auto&& body) {
        w.pair(0, "BLOCK");
        w.newHandle();
        w.pair(8, "0");
        w.pair(2, name);
        w.integer(70, 0);
        w.point(10, 0, 0);
        body();
        w.pair(0, "ENDBLK");
        w.newHandle();
        w.pair(8, "0");
    };
    for (int b = 0; b < 10; ++b) {
        block("LEAF" + std::to_string(b), [&] {
            for (int k = 0; k < 10; ++k)
                w.line("0", k * 10.0, b);
        });
        block("MID" + std::to_string(b), [&] {
            w.insert("0", "LEAF" + std::to_string(b), 0, 0);
            w.insert("0", "LEAF" + std::to_string((b + 1) % 10), 100, 0);
        });
        block("TOP" + std::to_string(b), [&] {
            w.insert("0", "MID" + std::to_string(b), 0, 0);
            w.insert("0", "MID" + std::to_string((b + 3) % 10), 0, 100);
        });
    }
    w.pair(0, "ENDSEC");
    w.pair(0, "SECTION");
    w.pair(2, "ENTITIES");
    for (long i = 0; i < entities; ++i) {
        double x = double(i % 1000) * 1200, y = double(i / 1000) * 700;
        long r = i % 100;
        std::string layer = Layer(i * 7);
        if (r < 85)
            w.line(layer, x, y);
        else if (r < 90)
            w.circle(layer, x, y, true);
        else if (r < 94)
            w.circle(layer, x, y, false);
        else if (r < 97)
            w.text(layer, x, y, i);
        else
            w.lwpolyline(layer, x, y);
    }
    for (long i = 0; i < 5000; ++i)
        w.insert(Layer(i), "TOP" + std::to_string(i % 10), double(i) * 50, -5000);
    w.pair(0, "ENDSEC");
    w.pair(0, "EOF");
    return w.out;
}

const std::string& Drawing(long entities) {
    static std::map<long, std::string> cache;
    auto it = cache.find(entities);
    if (it == cache.end())
        it = cache.emplace(entities, MakeDrawing(entities)).first;
    return it->second;
}

size_t Read(const std::string& bytes) {
    OdFlatMemStream in({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    auto db = OdDbDatabase::readFile(in);
    auto* ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    return ms->entities().size();
}

void BM_ReadDxf(benchmark::State& state) {
    const std::string& bytes = Drawing(state.range(0));
    size_t entities = 0;
    long news = 0;
    for (auto _ : state) {
        long before = gNews.load();
        entities = Read(bytes);
        news += gNews.load() - before;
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

void* operator new(size_t n) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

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
        std::ofstream(write, std::ios::binary) << MakeDrawing(entities);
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
