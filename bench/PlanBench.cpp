// Throughput of the plane operations the hidden-line engine runs most:
// side tests, line-plane intersections and polygon clipping.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/Droite.h"
#include "geometry/Plan.h"
#include "geometry/PlanLX.h"

namespace {

constexpr int kPoints = 1024;

// The three coordinates follow sines and cosines of different steps, so the cloud is the same on
// every run and stays within 5000 of zero on each axis. PlanIncline passes near the origin, so
// points fall on both sides of it.
std::vector<XPoint3> NuageX()
{
    std::vector<XPoint3> pts;
    pts.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i)
        pts.emplace_back(std::sin(i * 0.37) * 5000.0, std::cos(i * 0.11) * 5000.0,
                         std::sin(i * 0.73) * 5000.0);
    return pts;
}

XPlan PlanIncline()
{
    XPlan q;
    q.Init(XPoint3(10, -20, 30), XVecteur3(1, 2, 3));
    return q;
}

void BM_XPlanVoir(benchmark::State& state)
{
    const std::vector<XPoint3> pts = NuageX();
    const XPlan q = PlanIncline();
    for (auto _ : state) {
        int32_t somme = 0;
        // Adding up the results gives one value that depends on every call, so a single
        // DoNotOptimize per pass keeps all 1024 tests.
        for (const XPoint3& p : pts) somme += q.Voir(p);
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_XPlanVoir);

void BM_LPlanVoir(benchmark::State& state)
{
    std::vector<Point3> pts;
    for (const XPoint3& p : NuageX()) {
        Point3 l;
        l.Init(p);
        pts.push_back(l);
    }
    LPlan q;
    q.Init(Point3(10, -20, 30), Vecteur3(1, 2, 3));
    for (auto _ : state) {
        int32_t somme = 0;
        for (const Point3& p : pts) somme += q.Voir(p);
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_LPlanVoir);

void BM_XPlanIntersecS(benchmark::State& state)
{
    const std::vector<XPoint3> pts = NuageX();
    const XPlan q = PlanIncline();
    for (auto _ : state) {
        int32_t trouves = 0;
        XPoint3 out;
        // Neighbouring points form the segments, hence 1023 tests for 1024 points and the matching
        // item count.
        for (int i = 0; i + 1 < kPoints; ++i) trouves += q.IntersecS(pts[i], pts[i + 1], out);
        benchmark::DoNotOptimize(trouves);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * (kPoints - 1));
}
BENCHMARK(BM_XPlanIntersecS);

void BM_XDroiteIntersection(benchmark::State& state)
{
    const std::vector<XPoint3> pts = NuageX();
    const XPlan q = PlanIncline();
    std::vector<XDroite> segments(kPoints - 1);
    // The segments are built once, outside the timing, so the cost of InitFini is not in the
    // figure. BM_XPlanIntersecS tests the same 1023 pairs from their bare end points.
    for (int i = 0; i + 1 < kPoints; ++i) segments[i].InitFini(pts[i], pts[i + 1]);
    for (auto _ : state) {
        int32_t trouves = 0;
        XPoint3 out;
        for (const XDroite& s : segments) trouves += s.Intersection(q, out);
        benchmark::DoNotOptimize(trouves);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * (kPoints - 1));
}
BENCHMARK(BM_XDroiteIntersection);

// Polygons of n points alternating sides: the clipped result has 1.5 n points.
void BM_XPlanCacher(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<XPoint3> poly(n);
    // z alternates between 10 and -10, so each edge crosses the plane z = 0. With n = 4, two
    // points lie on one side and the four edges add four crossings, giving 6. n must be even: with
    // an odd n the first and last points would share a side and the closing edge would not cross.
    for (int i = 0; i < n; ++i)
        poly[i] = XPoint3(std::cos(i * 6.283 / n) * 1000.0, std::sin(i * 6.283 / n) * 1000.0,
                          (i % 2 == 0) ? 10.0 : -10.0);
    XPlan q;
    q.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    std::vector<XPoint3> out(XPlan::CapaciteCacher(n));
    for (auto _ : state) {
        const int32_t k = q.Cacher(poly.data(), n, out.data(), static_cast<int32_t>(out.size()));
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
    // An item is one polygon here, so this counter gives input points per second, which lets the
    // sizes be compared.
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_XPlanCacher)->Arg(4)->Arg(10)->Arg(64);

void BM_LPlanCacher(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<Point3> poly(n);
    // The casts drop the fraction towards zero: with n = 4, point 1 becomes (0, 999, -10), since
    // 6.283 falls just short of a full turn.
    for (int i = 0; i < n; ++i)
        poly[i] = Point3(static_cast<int32_t>(std::cos(i * 6.283 / n) * 1000.0),
                         static_cast<int32_t>(std::sin(i * 6.283 / n) * 1000.0),
                         (i % 2 == 0) ? 10 : -10);
    LPlan q;
    q.Init(Point3(0, 0, 0), Vecteur3(0, 0, 1));
    std::vector<Point3> out(LPlan::CapaciteCacher(n));
    for (auto _ : state) {
        const int32_t k = q.Cacher(poly.data(), n, out.data(), static_cast<int32_t>(out.size()));
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LPlanCacher)->Arg(4)->Arg(64);

}  // namespace
