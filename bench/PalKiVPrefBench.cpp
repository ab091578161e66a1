// The counts of the display page ('calc'): the twelve kinds shown in full,
// simplified and hidden over 1,000,000 elements, against one plain walk of
// the same database in the same run. "calc/walk" is the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>

#include "database/BaseDD.h"
#include "database/Element3D.h"
#include "interface/PalKiVPref.h"

namespace {

constexpr uint32_t kNbElements = 1000000;

class ElemGenre : public ElementTE {
public:
    ElemGenre() { taille = tailleMax = sizeof(ElemGenre); }
    int32_t GetType() override { return type; }
    int32_t type = 0;
};

BaseDD& Base() {
    static BaseDD* base = [] {
        auto* b = new BaseDD();
        b->IBaseDD(nullptr, 0, 1);
        for (uint32_t i = 0; i < kNbElements; ++i) {
            ElemGenre* e = b->Nouveau<ElemGenre>();
            e->IElemBase(b, nullptr);
            // Mostly the twelve kinds, some other kinds between them.
            e->type = i % 13 == 12 ? 0x7E20 : 0x7E00 | kGenresAffichage[i % 13];
            e->SetFlag(ElemFlag::kGenreAffiche, i % 3 != 0);
            e->SetFlag(ElemFlag::kSimplifie, i % 5 == 0);
            b->AjouterElement(e, 0, 0);
            b->Unlock();
        }
        return b;
    }();
    return *base;
}

uint64_t Parcours(BaseDD& base) {
    uint64_t total = 0;
    const uint32_t n = base.GetNbElem();
    for (uint32_t id = 1; id <= n; ++id)
        if (ElemBase* e = base.GetElem(id)) total += static_cast<uint32_t>(e->GetType()) & 0xFF;
    base.Unlock();
    return total;
}

void BM_ParcoursSimple(benchmark::State& state) {
    BaseDD& base = Base();
    for (auto _ : state) benchmark::DoNotOptimize(Parcours(base));
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbElements);
}
BENCHMARK(BM_ParcoursSimple)->Unit(benchmark::kMillisecond);

void BM_CompterGenres(benchmark::State& state) {
    BaseDD& base = Base();
    ComptesGenre comptes[12];
    for (auto _ : state) {
        CompterGenres(base, comptes);
        benchmark::DoNotOptimize(comptes);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbElements);
}
BENCHMARK(BM_CompterGenres)->Unit(benchmark::kMillisecond);

// Both, alternately, in the same run: the counter is the count's time over
// the walk's (at most 2).
void BM_CompterContreParcours(benchmark::State& state) {
    BaseDD& base = Base();
    ComptesGenre comptes[12];
    double calc = 0, walk = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Parcours(base));
        const auto t1 = std::chrono::steady_clock::now();
        CompterGenres(base, comptes);
        benchmark::DoNotOptimize(comptes);
        const auto t2 = std::chrono::steady_clock::now();
        walk += std::chrono::duration<double>(t1 - t0).count();
        calc += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["calc/walk"] = walk > 0 ? calc / walk : 0;
}
BENCHMARK(BM_CompterContreParcours)->Unit(benchmark::kMillisecond);

}  // namespace
