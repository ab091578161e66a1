// Segment cut merges of a hidden-line pass: 1,000,000 cut records packed in a
// run buffer, each cut once by a mask's cut with hidden winning. Reports the
// position words swept per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <random>
#include <vector>

#include "perspective/CoupSeg.h"
#include "perspective/CoupSegM.h"

namespace {

constexpr int32_t F = CoupSeg::kPleineEchelle;
constexpr int32_t kNbSegments = 1'000'000;
constexpr int32_t kNbMasques = 1024;
constexpr int32_t kPlace = 8;  // positions each packed record has room for

// Cuts that masks give: one to three visible pieces at random positions.
std::vector<int32_t> ListeAuHasard(std::mt19937& g) {
    std::uniform_int_distribution<int32_t> pos(1, F - 1);
    std::uniform_int_distribution<int32_t> nb(1, 6);
    std::vector<int32_t> l;
    const int32_t n = nb(g);
    for (int32_t i = 0; i < n; ++i)
        l.push_back(pos(g));
    std::sort(l.begin(), l.end());
    l.erase(std::unique(l.begin(), l.end()), l.end());
    l.push_back(F);
    return l;
}

void BM_CoupSegAjouterPA(benchmark::State& state) {
    std::mt19937 g(19);
    std::vector<CoupSegE> masques(kNbMasques);
    for (CoupSegE& m : masques) {
        const std::vector<int32_t> l = ListeAuHasard(g);
        m.InitTable(l.data(), static_cast<int32_t>(l.size()));
    }
    std::vector<std::pair<int32_t, int32_t>> debuts(kNbSegments);
    std::uniform_int_distribution<int32_t> pos(1, F / 2);
    for (auto& d : debuts)
        d = {pos(g), pos(g) + F / 2 - 1};

    // The run buffer and the pool, taken once.
    const uint32_t taille = CoupSeg::EvalueTaille(kPlace);
    std::vector<uint64_t> tampon(static_cast<size_t>(taille) * kNbSegments / 8);
    char* base = reinterpret_cast<char*>(tampon.data());
    std::vector<uint64_t> zone(1 << 20);
    CoupSeg::InitSurplu(reinterpret_cast<char*>(zone.data()), 8u << 20);

    int64_t mots = 0;
    for (auto _ : state) {
        CoupSeg::RAZSurplu();
        for (int32_t i = 0; i < kNbSegments; ++i) {
            CoupSeg* c = new (base + static_cast<size_t>(i) * taille) CoupSeg(kPlace);
            c->Init(debuts[i].first, debuts[i].second, F);
            const CoupSegE& m = masques[static_cast<size_t>(i) % kNbMasques];
            mots += c->GetNbCoupure() + m.GetNbCoupure();
            c->AjouterPA(m, kCA);
        }
        benchmark::DoNotOptimize(tampon.data());
        benchmark::ClobberMemory();
    }
    state.counters["words"] = benchmark::Counter(static_cast<double>(mots), benchmark::Counter::kIsRate);
    state.counters["merges"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kNbSegments, benchmark::Counter::kIsRate);
    CoupSeg::fSurplu = nullptr;
}
BENCHMARK(BM_CoupSegAjouterPA)->Unit(benchmark::kMillisecond);

}  // namespace
