// A redraw of 100,000 3D segments through a view's drawing context (each
// clipped by the current mask, projected and drawn into a 2000 x 2000
// backing image) in a plan view, an axonometric view and a cut view; and the
// picking questions a click asks of 100,000 candidate segments (nearest
// point, lateral and eye distances, in sight). Reports segments per second.
#include <benchmark/benchmark.h>

#include <QImage>
#include <random>
#include <vector>

#include "views/ProjAxo.h"
#include "views/ProjectionVisee.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin.h"
#include "views/Viseur.h"

namespace {

constexpr int kCote = 2000;
constexpr int32_t kNbSegments = 100000;

// Segments of a 30 m square plan, 0 to 6 m high, 0.5 to 5 m long, about
// the origin.
const std::vector<XPoint3>& Segments() {
    static const std::vector<XPoint3> pts = [] {
        std::mt19937 g(24);
        std::uniform_real_distribution<double> xy(-15000, 15000), z(0, 6000), d(-5000, 5000);
        std::vector<XPoint3> v;
        v.reserve(2 * kNbSegments);
        for (int32_t i = 0; i < kNbSegments; ++i) {
            const XPoint3 a(xy(g), xy(g), z(g));
            v.push_back(a);
            v.push_back(XPoint3(a.x + d(g), a.y + d(g), z(g)));
        }
        return v;
    }();
    return pts;
}

void Redessin(benchmark::State& state, uint32_t slot) {
    const std::vector<XPoint3>& pts = Segments();
    QImage image = CreerImageDessin(kCote, kCote, 1.0);
    SurfaceQImage surface(&image);
    TDessin dessin;
    dessin.ITDessinDevice(nullptr, 0, 0);
    dessin.SetDrawArea(kCote, kCote);
    dessin.GetDrawPort(&surface, 0);
    Photo p = dessin.GetPhoto(slot);
    p.SetCible(XPoint3(0, 0, 0));
    p.SetEchelle(1, 20);
    dessin.SelectPhoto(static_cast<int16_t>(slot), p);
    // Cut at 3 m.
    dessin.SetPlanTravail(XPoint3(0, 0, 3000), XVecteur3(0, 0, 1));
    dessin.MiseAJourClipVol();
    for (auto _ : state) {
        dessin.BeginDrawing(1);
        dessin.SelectPen(0, 0, 0);
        for (int32_t i = 0; i < kNbSegments; ++i) {
            dessin.StartPath();
            dessin.DrawSeg(pts[2 * static_cast<size_t>(i)], pts[2 * static_cast<size_t>(i) + 1], 1);
            dessin.EndPath();
        }
        dessin.EndDrawing(nullptr);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kNbSegments);
}

void BM_RedessinPlan(benchmark::State& state) {
    Redessin(state, 0);
}
BENCHMARK(BM_RedessinPlan)->Unit(benchmark::kMillisecond);

void BM_RedessinAxo(benchmark::State& state) {
    Redessin(state, 1);
}
BENCHMARK(BM_RedessinAxo)->Unit(benchmark::kMillisecond);

void BM_RedessinCoupe(benchmark::State& state) {
    Redessin(state, 3);
}
BENCHMARK(BM_RedessinCoupe)->Unit(benchmark::kMillisecond);

void BM_PickSegments(benchmark::State& state) {
    const std::vector<XPoint3>& pts = Segments();
    ProjectionAxo axo;
    axo.Init(XPoint3(1000000, -1000000, 1100000), XPoint3(0, 0, 0));
    const Viseur viseur = kiv::views::GetViseurProj(axo, XPoint3(0, 0, 0), 50, XPoint3(-20000, -20000, 0),
                                                    XPoint3(20000, 20000, 6000));
    double somme = 0;
    int64_t vus = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < kNbSegments; ++i) {
            const XPoint3& a = pts[2 * static_cast<size_t>(i)];
            const XPoint3& b = pts[2 * static_cast<size_t>(i) + 1];
            vus += viseur.IsInSight(a, b);
            somme += viseur.DistanceLat(a, b) + viseur.DistanceOeil(a, b);
        }
        benchmark::DoNotOptimize(somme);
        benchmark::DoNotOptimize(vus);
    }
    state.SetItemsProcessed(state.iterations() * kNbSegments);
}
BENCHMARK(BM_PickSegments)->Unit(benchmark::kMillisecond);

}  // namespace
