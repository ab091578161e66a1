// Picking: one click's sight volume asked about 100,000 candidate segments,
// as the database's pick asks each element of a plan view and of a conic
// view; and the building of the volume itself, once per click. Reports
// segments per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "perspective/EqListe.h"
#include "views/PConique.h"
#include "views/ProjAxo.h"
#include "views/ProjectionVisee.h"
#include "views/Viseur.h"

namespace {

constexpr int32_t kNbSegments = 100000;

// Segments of a 30 m square plan, 0 to 3 m high, 0.5 to 5 m long.
std::vector<XPoint3> Segments() {
    std::mt19937 g(23);
    std::uniform_real_distribution<double> xy(0, 30000), z(0, 3000), d(-5000, 5000);
    std::vector<XPoint3> pts;
    pts.reserve(2 * kNbSegments);
    for (int32_t i = 0; i < kNbSegments; ++i) {
        const XPoint3 a(xy(g), xy(g), z(g));
        pts.push_back(a);
        pts.push_back(XPoint3(a.x + d(g), a.y + d(g), a.z));
    }
    return pts;
}

void Interroger(benchmark::State& state, const Viseur& viseur) {
    const std::vector<XPoint3> pts = Segments();
    const EqListe* masque = viseur.GetMasque();
    int64_t vus = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < kNbSegments; ++i)
            vus += masque->ExactVoirB(&pts[2 * static_cast<size_t>(i)]) != kVI;
        benchmark::DoNotOptimize(vus);
    }
    state.SetItemsProcessed(state.iterations() * kNbSegments);
}

void BM_ViseurPlan(benchmark::State& state) {
    ProjZ plan;
    Interroger(state, kiv::views::GetViseurProj(plan, XPoint3(15000, 15000, 0), 50,
                                                XPoint3(0, 0, 0), XPoint3(30000, 30000, 3000)));
}
BENCHMARK(BM_ViseurPlan);

void BM_ViseurConique(benchmark::State& state) {
    ProjectionConique c;
    c.Init(XPoint3(-10000, -10000, 1700), XPoint3(15000, 15000, 1000));
    Interroger(state, kiv::views::GetViseurProj(c, XPoint3(15000, 15000, 1000), 50));
}
BENCHMARK(BM_ViseurConique);

void BM_ConstruireViseur(benchmark::State& state) {
    ProjectionAxo axo;
    axo.Init(XPoint3(40000, -10000, 30000), XPoint3(15000, 15000, 0));
    double x = 0;
    for (auto _ : state) {
        const Viseur v = kiv::views::GetViseurProj(axo, XPoint3(x, 15000, 0), 50, XPoint3(0, 0, 0),
                                                   XPoint3(30000, 30000, 3000));
        benchmark::DoNotOptimize(v.GetMasque());
        x += 1.0;
    }
}
BENCHMARK(BM_ConstruireViseur);

}  // namespace
