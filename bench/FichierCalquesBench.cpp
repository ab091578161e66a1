// The layer session file of 10,000 layers, written and read back in replace
// mode; each fails above 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "database/ECalque.h"
#include "interface/FichierCalques.h"

namespace {

constexpr uint32_t kNbCalques = 10000;
constexpr double kLimite = 0.050;

// The states cycle through 2, 3, 1 as i runs 1, 2, 3, so the layers do not all share one state.
// The longest name, for i = 10000, takes 24 characters and fits the 32-byte buffer.
void Remplir(LCalque& calques) {
    calques.IListe(LCalque::kTag, nullptr, 10);
    char nom[32];
    for (uint32_t i = 1; i <= kNbCalques; ++i) {
        std::snprintf(nom, sizeof nom, "Layer \x8E%u of the plan", i);
        const uint32_t id = calques.AddECalque(nom);
        calques.GetCalque(id)->SetState(static_cast<int16_t>(i % 3 + 1));
    }
    calques.Unlock();
}

// Returns the slowest single pass in seconds, not the mean, so one slow pass is enough to exceed
// the limit.
template <class F>
double Pire(benchmark::State& state, F&& f) {
    double pire = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        f();
        pire = std::max(pire, std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    return pire;
}

void BM_EcrireSession(benchmark::State& state) {
    LCalque calques;
    Remplir(calques);
    size_t taille = 0;
    const double pire = Pire(state, [&] {
        const std::string t = EcrireSessionCalques(calques, "bench");
        taille = t.size();
        benchmark::DoNotOptimize(t.data());
    });
    // A fast but truncated text must not pass: 30 bytes for each of 10,000 layers set a floor of
    // 300,000 bytes, checked on the last pass.
    if (taille < kNbCalques * 30)
        state.SkipWithError("the layers were not all written");
    if (pire > kLimite)
        state.SkipWithError("writing 10,000 layers takes more than 50 ms");
}
BENCHMARK(BM_EcrireSession)->Unit(benchmark::kMillisecond);

void BM_LireSession(benchmark::State& state) {
    LCalque calques;
    Remplir(calques);
    const std::string t = EcrireSessionCalques(calques, "bench");
    uint32_t lus = 0;
    // The text is built once, outside the timed lambda, and read into the list that already holds
    // the same layers; lus keeps the last pass's count.
    const double pire = Pire(state, [&] { lus = LireSessionCalques(calques, t.data(), t.size(), false).lus; });
    if (lus != kNbCalques)
        state.SkipWithError("the layers were not all read");
    if (pire > kLimite)
        state.SkipWithError("reading 10,000 layers takes more than 50 ms");
}
BENCHMARK(BM_LireSession)->Unit(benchmark::kMillisecond);

}  // namespace
