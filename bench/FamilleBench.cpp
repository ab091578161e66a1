// Placing openings: each opening names its wall as father, then the wall
// rebuilds its chain of children with the other parents' chains, as the
// opening tool does (the tests' stand-in walls and openings, and the
// program's walls with doors built from their histories). Building N walls
// each with an opening must cost the same per wall at 10,000, 20,000 and
// 100,000 walls; placing one opening must cost the same in a document of
// 10,000 and of 1,000,000 elements (the first placement in a document
// indexes its families once).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "../tests/database/FakeSnap.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"

using namespace snaptest;

namespace {

uint32_t Mur(BaseDD* base, uint32_t i) {
    const double x = double(i % 1000) * 8000.0, y = double(i / 1000) * 8000.0;
    return AjouterBoite<FakeBloc>(base, {x, y, 0}, {x + 5000, y + 200, 2500});
}

// An opening in wall `mur`, its chain rebuilt.
void Ouverture(BaseDD* base, uint32_t mur) {
    const uint32_t o = AjouterBoite<FakeOuv>(base, {0, 0, 0}, {900, 200, 2100});
    E(base, o)->SetIDPere(mur);
    E(base, mur)->MiseAJourFamille(1);
    base->Unlock();
}

void BM_MursAvecOuverture(benchmark::State& state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<BaseDD> base(NouvelleBase());
        for (uint32_t i = 0; i < n; ++i) Ouverture(base.get(), Mur(base.get(), i));
        benchmark::DoNotOptimize(base->GetNbElem());
    }
    // Seconds per wall with its opening.
    state.counters["per_wall"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same with the program's walls and doors: each door is built from its
// history on the wall's face, as the opening tool builds it, then the wall
// rebuilds its chain of children.
void BM_MursReelsAvecPorte(benchmark::State& state) {
    static const bool installe = [] {
        kiv::elements::EnregistrerListesStyles();
        kiv::elements::InstallerElements();
        return true;
    }();
    benchmark::DoNotOptimize(installe);
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<BaseDD> base(new BaseDD());
        base->IBaseDD(nullptr, 0, 1);
        for (uint32_t i = 0; i < n; ++i) {
            const double x = double(i % 1000) * 8000.0, y = double(i / 1000) * 8000.0;
            XPoint3 bas[4] = {{x, y, 0}, {x + 5000, y, 0}, {x + 5000, y + 200, 0}, {x, y + 200, 0}};
            XPoint3 haut[4];
            for (int k = 0; k < 4; ++k)
                haut[k] = bas[k] + XVecteur3(0, 0, 2500);
            Bloc* b = base->Nouveau<Bloc>();
            b->IBloc(bas, haut, base.get(), nullptr, 9);
            base->AjouterElement(b, 0, 0);
            const uint32_t mur = b->GetID();
            base->Unlock();
            const double params[5] = {800, 2100, 0, 0, 2};
            Ouv* o = base->Nouveau<Ouv>(1, 5);
            o->IOuv(base.get(), nullptr, 0, mur);
            Historique* h = nullptr;
            if (o->GetNewHistorique(&h, 1100, 1, 5) != 0) {
                state.SkipWithError("no history");
                return;
            }
            PntC c;
            const XPoint3 point(x + 2000, y, 1000);
            c.Init(&point);
            h->SetPntC(c, 1);
            for (uint32_t k = 0; k < 5; ++k)
                h->SetParam(params[k], k + 1);
            if (o->ExecuteHistos() != 0) {
                state.SkipWithError("the door was not built");
                return;
            }
            base->AjouterElement(o, 0, 0);
            base->Unlock();
            base->GetElem(mur)->MiseAJourFamille(0);
            base->Unlock();
        }
        benchmark::DoNotOptimize(base->GetNbElem());
    }
    // Seconds per wall with its door.
    state.counters["per_wall"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One opening placed in a document of N elements (walls and openings).
void BM_UneOuverture(benchmark::State& state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    std::unique_ptr<BaseDD> base(NouvelleBase());
    for (uint32_t i = 0; i < n / 2; ++i) {
        const uint32_t mur = Mur(base.get(), i);
        const uint32_t o = AjouterBoite<FakeOuv>(base.get(), {0, 0, 0}, {900, 200, 2100});
        E(base.get(), o)->SetIDPere(mur);
    }
    const uint32_t mur = 2 * (n / 4) + 1;
    // The first placement reads every record once to index the families:
    // reported apart, in milliseconds.
    const auto t0 = std::chrono::steady_clock::now();
    Ouverture(base.get(), mur);
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (auto _ : state) Ouverture(base.get(), mur);
    state.counters["elements"] = double(base->GetNbElem());
}

}  // namespace

BENCHMARK(BM_MursAvecOuverture)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MursReelsAvecPorte)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UneOuverture)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->Iterations(200);
