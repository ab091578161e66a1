// Facet cut merges of a hidden-line pass: 100,000 facet cut records packed in
// a run buffer, each cut by a plane and then merged with a mask's facet cut,
// hidden winning. Reports merges and list words per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <new>
#include <random>
#include <vector>

#include "geometry/Plan.h"
#include "geometry/PtVecX3.h"
#include "perspective/CoupFac.h"
#include "perspective/TabFacM.h"

namespace {

constexpr int32_t kNbFacettes = 100'000;
constexpr int32_t kNbMasques = 1024;

// A plane through the unit square of z = 0 with a random direction in it.
XPlan PlanAuHasard(std::mt19937& g) {
    std::uniform_real_distribution<double> pos(0.05, 0.95);
    std::uniform_real_distribution<double> dir(-1.0, 1.0);
    return XPlan(XPoint3(pos(g), pos(g), 0), XVecteur3(dir(g), dir(g), 0));
}

void BM_CoupFacAjouterCA(benchmark::State& state) {
    std::mt19937 g(20);
    const XPoint3 coins[4] = {XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(0, 1, 0), XPoint3(1, 1, 0)};

    // The masks' cuts: two planes each, merged.
    std::vector<CoupFacE1> masques(kNbMasques);
    for (CoupFacE1& m : masques) {
        CoupFac a, b;
        do {
            a.InitCoup(coins, PlanAuHasard(g));
            b.InitCoup(coins, PlanAuHasard(g));
            m.Init(kVI);
            m.AjouterCA(a);
            m.AjouterCA(b);
        } while (m.VisibleGlobal() != kPA);
    }
    std::vector<XPlan> plans;
    plans.reserve(kNbFacettes);
    for (int32_t i = 0; i < kNbFacettes; ++i)
        plans.push_back(PlanAuHasard(g));

    // The run buffer and the facet pools, taken once.
    const uint32_t taille = CoupFac::EvalueTaille(48);
    std::vector<uint64_t> tampon(static_cast<size_t>(taille) * kNbFacettes / 8);
    char* base = reinterpret_cast<char*>(tampon.data());
    std::vector<uint64_t> zone(4 << 20);  // 32 MiB
    CoupFac::InitSurplu(reinterpret_cast<char*>(zone.data()), 32u << 20);

    int64_t mots = 0;
    for (auto _ : state) {
        CoupFac::RAZSurplu();
        for (int32_t i = 0; i < kNbFacettes; ++i) {
            CoupFac* c = new (base + static_cast<size_t>(i) * taille) CoupFac(48);
            c->InitCoup(coins, plans[static_cast<size_t>(i)]);
            const CoupFacE1& m = masques[static_cast<size_t>(i) % kNbMasques];
            mots += c->GetNbCoupure() + m.GetNbCoupure();
            c->AjouterCA(m);
        }
        benchmark::DoNotOptimize(tampon.data());
        benchmark::ClobberMemory();
    }
    state.counters["words"] = benchmark::Counter(static_cast<double>(mots), benchmark::Counter::kIsRate);
    state.counters["merges"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kNbFacettes, benchmark::Counter::kIsRate);
    CoupFac::fSurplu = nullptr;
}
BENCHMARK(BM_CoupFacAjouterCA)->Unit(benchmark::kMillisecond);

}  // namespace
