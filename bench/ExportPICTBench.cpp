// The vector PICT of 100,000 and 1,000,000 segments beside the screen
// redraw of the same database by the same context onto a 2000 x 2000
// backing image. Reports the time per segment; the picture should stay
// within twice the screen's, and its time per segment should not grow with
// the drawing.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <memory>
#include <vector>

#include "database/BaseDD.h"
#include "elements/ServicesElementsKiv.h"
#include "exchange/ExportPICT.h"
#include "fakes/GrilleSegments.h"

namespace {

constexpr int kCote = 2000;

struct Systeme {
    Systeme() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        kiv::elements::InstallerElements();
        kiv::views::InstallerDessin();
    }
    int argc = 1;
    char nom[8] = "bench";
    char* argv[2] = {nom, nullptr};
    std::unique_ptr<QGuiApplication> app;
};

BaseDD& Base(int64_t n) {
    static Systeme systeme;
    static std::unique_ptr<BaseDD> petite, grande;
    std::unique_ptr<BaseDD>& b = n <= 100000 ? petite : grande;
    if (!b)
        b = GrilleSegments(n);
    return *b;
}

void Compteurs(benchmark::State& state, int64_t n) {
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["per_segment"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RedrawOnScreen(benchmark::State& state) {
    BaseDD& base = Base(state.range(0));
    VuePlan vue(base, kCote);
    for (auto _ : state) {
        vue.Redessiner(base);
        benchmark::DoNotOptimize(vue.image.constBits());
    }
    Compteurs(state, state.range(0));
}
BENCHMARK(BM_RedrawOnScreen)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_VectorPICT(benchmark::State& state) {
    BaseDD& base = Base(state.range(0));
    VuePlan vue(base, kCote);
    std::vector<uint8_t> picture;
    for (auto _ : state) {
        if (!kiv::exchange::CreatePictHandle(base, vue.dessin, picture))
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(picture.data());
    }
    Compteurs(state, state.range(0));
}
BENCHMARK(BM_VectorPICT)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
