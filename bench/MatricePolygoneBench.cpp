#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/PtInOnRgn.h"
#include "geometry/TAngle.h"
#include "geometry/TMatrice4.h"

namespace {

// A star outline of n vertices around (0, 0), radii alternating between
// 100000 and 60000 database units: concave at every other vertex.
std::vector<XPoint2> Etoile(int n)
{
    std::vector<XPoint2> poly;
    poly.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / n;
        const double r = (i % 2 == 0) ? 100000.0 : 60000.0;
        poly.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return poly;
}

// Query points spread over the outline's box, some inside, some between the
// branches.
std::vector<XPoint2> Requetes()
{
    std::vector<XPoint2> pts;
    for (int i = 0; i < 64; ++i) {
        const double a = 0.7 * i;
        const double r = 1000.0 * ((i * 37) % 100);
        pts.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return pts;
}

void BM_PtInOnRgn_10000(benchmark::State& state)
{
    const std::vector<XPoint2> poly = Etoile(10000);
    const std::vector<XPoint2> pts = Requetes();
    XPoint2 lo(-100000, -100000), hi(100000, 100000);
    size_t k = 0;
    for (auto _ : state) {
        const XPoint2& P = pts[k++ % pts.size()];
        benchmark::DoNotOptimize(PtInOnRgn(&P, poly.data(), 10000, &lo, &hi));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["vertices/s"] =
        benchmark::Counter(10000.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PtInOnRgn_10000);

// A point outside the box: rejected before any vertex is read.
void BM_PtOutRgn_HorsBoite(benchmark::State& state)
{
    const std::vector<XPoint2> poly = Etoile(10000);
    XPoint2 lo(-100000, -100000), hi(100000, 100000), P(250000, 10);
    for (auto _ : state) benchmark::DoNotOptimize(PtOutRgn(&P, poly.data(), 10000, &lo, &hi));
}
BENCHMARK(BM_PtOutRgn_HorsBoite);

// Composition: translation, rotation about an axis, scale and mirror.
void BM_TMatrice4_Composition(benchmark::State& state)
{
    TAngle a;
    a.SetAngleDegres(30.0);
    const XPoint3 P(100, 200, 300);
    const XVecteur3 axe(1, 2, 3), n(0, 1, 1);
    for (auto _ : state) {
        TMatrice4 m;
        m.SetRot(&P, &axe, &a);
        m.SetTranslate(10, -20, 30);
        m.SetRotZ(&a);
        m.SetScale(2, 2, 2);
        m.SetSymetriePlan(&P, &n);
        benchmark::DoNotOptimize(m.m);
    }
}
BENCHMARK(BM_TMatrice4_Composition);

// Application to an array of points, in place.
void BM_TMatrice4_Transforme(benchmark::State& state)
{
    const auto n = static_cast<uint32_t>(state.range(0));
    TAngle a;
    a.SetAngleDegres(30.0);
    TMatrice4 m;
    m.SetTranslate(10, -20, 30);
    m.SetRotZ(&a);
    // No scale: the points, transformed again at every pass, stay finite.
    std::vector<XPoint3> pts(n);
    for (uint32_t i = 0; i < n; ++i) pts[i] = XPoint3(i, 2.0 * i, 3.0 * i);
    for (auto _ : state) {
        m.Transforme(pts.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_TMatrice4_Transforme)->Arg(1000)->Arg(100000);

}  // namespace
