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
#include "elements/Segment3.h"
#include "elements/ServicesElementsKiv.h"
#include "exchange/ExportPICT.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin.h"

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

// n segments on a grid, each with its own length.
std::unique_ptr<BaseDD> Segments(int64_t n) {
    static Systeme systeme;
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

BaseDD& Base(int64_t n) {
    static std::unique_ptr<BaseDD> petite, grande;
    std::unique_ptr<BaseDD>& b = n <= 100000 ? petite : grande;
    if (!b)
        b = Segments(n);
    return *b;
}

// A plan view of the whole database.
struct Vue {
    explicit Vue(BaseDD& base) : image(CreerImageDessin(kCote, kCote, 1.0)), surface(&image) {
        dessin.ITDessinDevice(nullptr, 0, 0);
        dessin.SetDrawArea(kCote, kCote);
        dessin.GetDrawPort(&surface, 0);
        Photo p = dessin.GetPhoto(0);
        p.SetCible(XPoint3(0, 0, 0));
        p.SetEchelle(1, 100);
        dessin.SelectPhoto(0, p);
        dessin.SetAutoScale(&base);
    }
    QImage image;
    SurfaceQImage surface;
    TDessin dessin;
};

void Compteurs(benchmark::State& state, int64_t n) {
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["per_segment"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RedrawOnScreen(benchmark::State& state) {
    BaseDD& base = Base(state.range(0));
    Vue vue(base);
    for (auto _ : state) {
        vue.dessin.GetDessinBDD().BeginDrawing(1);
        base.Trace(&vue.dessin, nullptr, 1);
        vue.dessin.GetDessinBDD().EndDrawing(&base);
        benchmark::DoNotOptimize(vue.image.constBits());
    }
    Compteurs(state, state.range(0));
}
BENCHMARK(BM_RedrawOnScreen)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_VectorPICT(benchmark::State& state) {
    BaseDD& base = Base(state.range(0));
    Vue vue(base);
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
