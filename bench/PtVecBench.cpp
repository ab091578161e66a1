/*
 * Times four small vector and point operations over inputs built before the timed loop, so that
 * filling the arrays is not counted. Two of the benchmarks share the vectors made by Vecteurs; the
 * other two build their own. Results go to DoNotOptimize, without which the compiler could drop
 * the calls as unused.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/PtVecL3.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

// The per-vertex operations of drawing and of the hidden-line engine: they
// must stay plain value arithmetic.

static std::vector<XVecteur3> Vecteurs(int n)
{
    std::vector<XVecteur3> v;
    for (int i = 0; i < n; ++i) v.emplace_back(i * 0.37 + 1.0, i * -1.3 + 2.0, i * 0.11 + 3.0);
    return v;
}

static void BM_XVecteur3_Diminuer(benchmark::State& state)
{
    const std::vector<XVecteur3> v = Vecteurs(1024);
    for (auto _ : state) {
        // w is a copy, so each iteration starts from the same vectors whatever the call does to
        // it.
        for (XVecteur3 w : v) benchmark::DoNotOptimize(w.Diminuer());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_XVecteur3_Diminuer);

static void BM_XPoint3_EstProcheDe(benchmark::State& state)
{
    const std::vector<XVecteur3> v = Vecteurs(1024);
    const XPoint3 o(100, 100, 100);
    for (auto _ : state) {
        for (const XVecteur3& w : v) benchmark::DoNotOptimize(o.EstProcheDe(o + w));
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_XPoint3_EstProcheDe);

static void BM_Vecteur3_ProduitVectoriel(benchmark::State& state)
{
    std::vector<Vecteur3> v;
    for (int i = 0; i < 1024; ++i) v.emplace_back(i * 97 + 1, -i * 1013, i * 100003 + 7);
    for (auto _ : state) {
        // Each vector is paired with the one before it, which makes 1023 products from 1024
        // vectors.
        for (int i = 1; i < 1024; ++i) benchmark::DoNotOptimize(v[i] ^ v[i - 1]);
    }
    state.SetItemsProcessed(state.iterations() * 1023);
}
BENCHMARK(BM_Vecteur3_ProduitVectoriel);

static void BM_XPoint2_Milieu(benchmark::State& state)
{
    std::vector<XPoint2> p;
    for (int i = 0; i < 1024; ++i) p.emplace_back(i * 0.5, i * -0.25);
    for (auto _ : state) benchmark::DoNotOptimize(Milieu(p.data(), 1024));
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_XPoint2_Milieu);
