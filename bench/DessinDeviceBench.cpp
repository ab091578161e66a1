// A redraw of 1,000,000 segments into a 2000 x 2000 backing image through
// the drawing layer (one path per segment, as elements draw), against
// QPainter::drawLines of the same device lines in one call. The ratio
// counter of the device run is its speed over the direct one's, both timed
// in the same run.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <random>
#include <vector>

#include "views/SurfaceQImage.h"
#include "views/TDessin2D.h"

namespace {

constexpr int kCote = 2000;
constexpr int kNbSegments = 1000000;

// Short segments of up to 24 units anywhere in the image, in device and in
// user coordinates (1:1, the user origin at the centre).
struct Segments {
    std::vector<QLineF> device;
    std::vector<XPoint2> user;
    Segments() {
        std::mt19937 alea(22);
        std::uniform_real_distribution<double> position(0, kCote), pas(-12, 12);
        device.reserve(kNbSegments);
        user.reserve(2 * kNbSegments);
        for (int i = 0; i < kNbSegments; ++i) {
            double x0 = position(alea), y0 = position(alea);
            double x1 = std::clamp(x0 + pas(alea), 0.0, double(kCote)), y1 = std::clamp(y0 + pas(alea), 0.0, double(kCote));
            device.emplace_back(x0, y0, x1, y1);
            user.emplace_back(x0 - kCote / 2, kCote / 2 - y0);
            user.emplace_back(x1 - kCote / 2, kCote / 2 - y1);
        }
    }
};

const Segments& Donnees() {
    static Segments s;
    return s;
}

void Direct(QImage& image, const Segments& s) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawLines(s.device.data(), static_cast<int>(s.device.size()));
    p.end();
}

void ParLeDessin(TDessin2D& dessin, const Segments& s) {
    dessin.BeginDrawing(1);
    dessin.SelectPen(0, 0, 0);
    for (int i = 0; i < kNbSegments; ++i) {
        dessin.StartPath();
        dessin.DrawSeg(s.user[2 * i], s.user[2 * i + 1]);
        dessin.EndPath();
    }
    dessin.EndDrawing(nullptr);
}

double Secondes(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_DrawLinesDirect(benchmark::State& state) {
    const Segments& s = Donnees();
    QImage image(kCote, kCote, QImage::Format_RGB32);
    for (auto _ : state) {
        Direct(image, s);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kNbSegments);
}
BENCHMARK(BM_DrawLinesDirect)->Unit(benchmark::kMillisecond);

void BM_DrawSegDessin(benchmark::State& state) {
    const Segments& s = Donnees();
    QImage image = CreerImageDessin(kCote, kCote, 1.0);
    SurfaceQImage surface(&image);
    TDessin2D dessin;
    dessin.ITDessinDevice(nullptr, 0, 0);
    dessin.SetDrawArea(kCote, kCote);
    XPoint2 o(0, 0);
    dessin.SetScale(&o, 1, 1, 0);
    dessin.GetDrawPort(&surface, 0);
    QImage reference(kCote, kCote, QImage::Format_RGB32);
    double dessinTotal = 0, directTotal = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ParLeDessin(dessin, s);
        auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        Direct(reference, s);
        auto t2 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        dessinTotal += Secondes(t1 - t0);
        directTotal += Secondes(t2 - t1);
    }
    state.SetItemsProcessed(state.iterations() * kNbSegments);
    state.counters["direct_ms"] = 1000 * directTotal / state.iterations();
    state.counters["dessin_ms"] = 1000 * dessinTotal / state.iterations();
    state.counters["ratio"] = directTotal / dessinTotal;
    // Both pictures are the same.
    state.counters["meme_image"] = image == reference ? 1 : 0;
}
BENCHMARK(BM_DrawSegDessin)->Unit(benchmark::kMillisecond);

}  // namespace
