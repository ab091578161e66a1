// The element database: creating 100,000 elements with construction
// histories in the five moves, killing a third of them and compacting with
// every stored identifier renumbered, and walking the database.
#include <benchmark/benchmark.h>

#include <cstring>

#include "database/BaseDD.h"
#include "database/Element3D.h"

namespace {

constexpr uint32_t kNbElements = 100000;

// A segment whose history names a free point and, for most elements, the
// end of an earlier one.
class SegBench : public ElementTE {
public:
    SegBench() { taille = tailleMax = sizeof(SegBench); }
    int32_t GetType() override { return 0x7E01; }
    int32_t GetHistoriquePos() override { return int32_t(sizeof(SegBench)); }
    int16_t GetPt(XPoint3* out, uint32_t n) override {
        if (n != 1 && n != 2)
            return -1;
        *out = n == 1 ? p1 : p2;
        return 0;
    }
    int16_t ExecuteHisto(Historique* h) override {
        h->GetPt(&p1, 1, fBase);
        h->GetPt(&p2, 2, fBase);
        return 0;
    }
    XPoint3 p1;
    XPoint3 p2;
};

// Fills the database; the elements that a later one names are never those
// killed by Tue (identifiers that are multiples of 3).
void Remplit(BaseDD& base) {
    for (uint32_t i = 1; i <= kNbElements; ++i) {
        SegBench* e = base.Nouveau<SegBench>(2, 1);
        e->IElemBase(&base, nullptr);
        e->SetCalque(1);
        Historique* h = nullptr;
        e->GetNewHistorique(&h, 100, 2, 1);
        PntC p;
        XPoint3 at(double(i), 0.0, 0.0);
        p.Init(&at);
        h->SetPntC(p, 1);
        if (i > 1 && (i - 1) % 3 != 0)
            p.Init(ePointNumero, &at, i - 1, 1, 0, 0, nullptr, 0, 0);
        h->SetPntC(p, 2);
        h->SetParam(1.0, 1);
        e->ExecuteHistos();
        base.AjouterElement(e, 0, 0);
        base.Unlock();
    }
}

void Tue(BaseDD& base) {
    for (uint32_t id = 3; id <= base.GetNbElem(); id += 3)
        base.GetElem(id)->FlagON(ElemFlag::kSelection);
    base.Unlock();
    base.Effacer(1);
}

uint64_t Parcourt(BaseDD& base) {
    uint64_t total = 0;
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
        ElemBase* e = base.GetElem(id);
        Historique* h = nullptr;
        if (e->GetHistorique(&h) == 0)
            total += h->GetNbPntC();
        total += e->GetTaille() + e->GetCalque();
    }
    base.Unlock();
    return total;
}

void BM_Creer(benchmark::State& state) {
    for (auto _ : state) {
        BaseDD base;
        base.IBaseDD(nullptr, 0, 0);
        Remplit(base);
        benchmark::DoNotOptimize(base.GetNbElem());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbElements);
}
BENCHMARK(BM_Creer)->Unit(benchmark::kMillisecond);

void BM_TuerCompacter(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BaseDD base;
        base.IBaseDD(nullptr, 0, 0);
        Remplit(base);
        state.ResumeTiming();
        Tue(base);
        if (base.GetNbElem() != kNbElements - kNbElements / 3)
            state.SkipWithError("compaction kept dead records");
    }
}
BENCHMARK(BM_TuerCompacter)->Unit(benchmark::kMillisecond);

void BM_Parcourir(benchmark::State& state) {
    BaseDD base;
    base.IBaseDD(nullptr, 0, 0);
    Remplit(base);
    Tue(base);
    for (auto _ : state)
        benchmark::DoNotOptimize(Parcourt(base));
    state.SetItemsProcessed(int64_t(state.iterations()) * base.GetNbElem());
}
BENCHMARK(BM_Parcourir)->Unit(benchmark::kMillisecond);

// The whole road: create, kill a third, compact, walk.
void BM_CreerTuerCompacterParcourir(benchmark::State& state) {
    for (auto _ : state) {
        BaseDD base;
        base.IBaseDD(nullptr, 1, 0);
        Remplit(base);
        Tue(base);
        benchmark::DoNotOptimize(Parcourt(base));
    }
}
BENCHMARK(BM_CreerTuerCompacterParcourir)->Unit(benchmark::kMillisecond);

}  // namespace
