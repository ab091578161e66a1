// Opening a 3D or a 2D drawing of the earlier Mac generation the way the
// user does (File > Open of the file): the load into canonical records, the
// import of every record into the database, the layers and the
// regeneration. 100,000 and 1,000,000 records: the time per record should
// not grow with the drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "ApplicationHorsEcran.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "application/AtLaunch.h"
#include "application/TApplicationKiV.h"
#include "application/TKivDoc.h"
#include "common/AnciensFichiers.h"
#include "exchange/EchangeAtLaunch.h"
#include "platform/qt/TCommand.h"

namespace {

// The file's block count is a 16-bit field: 32,000 walls, the other records
// their openings (about thirty a wall), all linked into their wall's family.
std::filesystem::path Ecrire(int64_t blocs) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("kiv-bench-3d-" + std::to_string(::getpid()) + "-" + std::to_string(blocs));
    anciens::Octets o;
    const int32_t tetes = 32000;
    o.BE16(1).BE16(tetes);
    // Each head block carries its share of the records as openings.
    const int64_t parTete = blocs / tetes;
    for (int32_t t = 0; t < tetes; ++t) {
        const int64_t n = parTete + (t < blocs % tetes ? 1 : 0);
        for (int64_t k = 0; k < n; ++k) {
            anciens::Element3D e;
            const int16_t x = int16_t((t % 100) * 300), y = int16_t((t / 100) * 300 % 30000);
            for (int c = 0; c < 4; ++c) {
                e.coins[c].x = int16_t(x + (c == 1 || c == 2 ? 200 : 0));
                e.coins[c].y = int16_t(y + (c >= 2 ? 20 : 0));
            }
            e.ouverture = k + 1 < n ? 1 : 0;
            e.Ecrire(o);
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(o.b.data()), std::streamsize(o.b.size()));
    return path;
}

// Segments on 16 layers, a change of colour every hundred.
std::filesystem::path Ecrire2D(int64_t n) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("kiv-bench-2d-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    anciens::Octets corps;
    for (int64_t i = 0; i < n; ++i) {
        if (i % 100 == 0)
            corps.Ajoute(anciens::Attributs2D(int(i / 100 % 4), 1, uint16_t(i * 37), 0x8000, 0x4000));
        const int16_t x = int16_t(i % 300 * 100), y = int16_t(i / 300 % 300 * 100);
        corps.Ajoute(anciens::Segment2D(int(i % 16), x, y, int16_t(x + 80), int16_t(y + 40)));
    }
    anciens::Octets o;
    o.BE32(4).BE32(uint32_t(corps.b.size())).Ajoute(corps.b);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(o.b.data()), std::streamsize(o.b.size()));
    return path;
}

// Opens the drawing of n records the writer makes, as often as asked.
void Ouvrir(benchmark::State& state, std::filesystem::path (*ecrire)(int64_t n)) {
    Application();
    InitUClassesKiV();
    if (TKivDoc_AtLaunch() != 0 || TEchange_AtLaunch() != 0) {
        state.SkipWithError("launch failed");
        return;
    }
    const int64_t n = state.range(0);
    const auto path = ecrire(n);
    {
        TApplicationKiV app;
        for (auto _ : state) {
            auto* doc = dynamic_cast<TKivDoc*>(app.OpenDocument(path));
            if (doc == nullptr || int64_t(doc->ElementCount()) != n) {
                state.SkipWithError("open failed");
                break;
            }
            state.PauseTiming();
            app.CloseDocument(doc);
            kiv::qt::CommandQueue::Get().Clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    std::filesystem::remove(path);
    TEchange_AtExit();
    TKivDoc_AtExit();
}

void BM_Open2DDrawing(benchmark::State& state) { Ouvrir(state, &Ecrire2D); }
BENCHMARK(BM_Open2DDrawing)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Open3DDrawing(benchmark::State& state) { Ouvrir(state, &Ecrire); }
BENCHMARK(BM_Open3DDrawing)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
