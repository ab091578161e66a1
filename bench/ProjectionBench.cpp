// Throughput of the view projections: every redraw projects every point of
// the database through the view's projection. Each iteration carries
// 10,000,000 points (100 passes over a 100,000-point model) through one kind,
// called through the base class as the drawing context calls it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Projection.h"
#include "views/PConique.h"
#include "views/PCurviligne.h"
#include "views/ProjAxo.h"
#include "views/ProjPara.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kPasses = 100;

// A building-sized cloud, all of it in front of the conic views' eye.
const std::vector<XPoint3>& Modele()
{
    // The cloud is built on the first call and shared by the benchmarks below; they fetch it
    // before their timed loop, so the building is not counted.
    static const std::vector<XPoint3> pts = [] {
        std::vector<XPoint3> v;
        v.reserve(kPoints);
        // x and y stay within 2,000,000 of zero; adding 1 to the sine keeps z between 0 and
        // 1,000,000.
        for (int i = 0; i < kPoints; ++i)
            v.emplace_back(std::sin(i * 0.37) * 2000000.0, std::cos(i * 0.11) * 2000000.0,
                           (std::sin(i * 0.73) + 1.0) * 500000.0);
        return v;
    }();
    return pts;
}

// With this eye and target, the corner of the cloud's bounds nearest the eye in depth, (2000000,
// -2000000, 1000000), still lies about 7,470,000 along the line of sight, so no depth comes near
// zero.
const XPoint3 kObservateur(6000000, -8000000, 3000000);
const XPoint3 kCible(0, 0, 300000);

// proj must be ready before the call: this function only projects, and the kinds that depend on a
// viewpoint have had Init called by their benchmark. Both coordinates go into the sum so that
// neither can be dropped as unused.
void Projeter(benchmark::State& state, Projection& proj)
{
    const std::vector<XPoint3>& pts = Modele();
    for (auto _ : state) {
        double somme = 0.0;
        for (int passe = 0; passe < kPasses; ++passe)
            for (const XPoint3& p : pts) {
                const XPoint2 q = proj.Projette(p);
                somme += q.x + q.y;
            }
        benchmark::DoNotOptimize(somme);
    }
    // 215 iterations of 10,000,000 points already exceed a signed 32-bit count, so the product is
    // kept in 64 bits.
    state.SetItemsProcessed(state.iterations() * int64_t{kPoints} * kPasses);
}

void BM_ProjZ(benchmark::State& state)
{
    ProjZ p;
    Projeter(state, p);
}

void BM_ProjX(benchmark::State& state)
{
    ProjX p;
    Projeter(state, p);
}

void BM_ProjY(benchmark::State& state)
{
    ProjY p;
    Projeter(state, p);
}

void BM_ProjectionAxo(benchmark::State& state)
{
    ProjectionAxo p;
    p.Init(kObservateur, kCible);
    Projeter(state, p);
}

void BM_ProjXY(benchmark::State& state)
{
    ProjXY p;
    p.Init(kObservateur, kCible);
    Projeter(state, p);
}

void BM_ProjPara(benchmark::State& state)
{
    ProjPara p;
    p.Init(kObservateur, kCible);
    Projeter(state, p);
}

void BM_ProjRien(benchmark::State& state)
{
    ProjRien p;
    Projeter(state, p);
}

void BM_ProjectionConique(benchmark::State& state)
{
    ProjectionConique p;
    p.Init(kObservateur, kCible);
    Projeter(state, p);
}

void BM_ProjPhoto(benchmark::State& state)
{
    ProjPhoto p;
    p.Init(kObservateur, kCible, 100000.0);
    Projeter(state, p);
}

void BM_PCurviligne(benchmark::State& state)
{
    PCurviligne p;
    p.Init(kObservateur, kCible);
    Projeter(state, p);
}

// The kernel's service, a batch of 100,000 points per call.
void BM_ServiceProjetteAxo(benchmark::State& state)
{
    const std::vector<XPoint3>& pts = Modele();
    std::vector<XPoint2> out(pts.size());
    ServiceProjection& service = kiv::views::ServiceProjectionAxo();
    for (auto _ : state) {
        // The first argument is the vector from target to eye, here (6000000, -8000000, 2700000),
        // where the Init calls above take the eye itself. Each pass writes over the same output,
        // which has room for exactly the kPoints points asked for.
        for (int passe = 0; passe < kPasses; ++passe)
            service.ProjetteAxo(kObservateur - kCible, kCible, pts.data(), out.data(), kPoints);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kPoints} * kPasses);
}

}  // namespace

// One iteration is a whole batch of 10,000,000 points, hence the milliseconds.
BENCHMARK(BM_ProjZ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectionAxo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjXY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjPara)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjRien)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectionConique)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PCurviligne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServiceProjetteAxo)->Unit(benchmark::kMillisecond);
