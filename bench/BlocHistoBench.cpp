// Regenerating a database of 10,000 walls from their histories, as a change
// of level or an open document does: walls along base lines of every
// direction (with their face fits), walls of a given length, walls placed by
// an insertion point, and every tenth a rotated copy of the wall before it,
// replayed by the database's four-pass regeneration. Reports the time per
// wall.
#include <benchmark/benchmark.h>

#include "fakes/LancementElements.h"

#include <cmath>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/PntC.h"
#include "database/Regeneration.h"
#include "elements/Bloc.h"
#include "elements/ServicesElementsKiv.h"

namespace {

constexpr uint32_t kNbMurs = 10000;

// Reserves room for nbPntC points and nbParam values, then opens a history of the same size inside
// that room, so both counts must match in the two calls. The block comes back with its history
// still blank: the caller fills the slots through h, runs ExecuteHistos and only then adds the
// block to the base.
Bloc* Nouveau(BaseDD& base, uint32_t fonction, uint32_t nbPntC, uint32_t nbParam, Historique** h) {
    Bloc* e = base.Nouveau<Bloc>(nbPntC, nbParam);
    e->IElemBase(&base, nullptr);
    e->GetNewHistorique(h, fonction, nbPntC, nbParam);
    return e;
}

// History slots are numbered from 1, so the first value goes to slot 1. The list must hold as many
// values as the nbParam given to Nouveau.
void Params(Historique* h, std::initializer_list<double> valeurs) {
    uint32_t n = 1;
    for (double v : valeurs)
        h->SetParam(v, n++);
}

void Remplit(BaseDD& base) {
    const XVecteur3 haut(0.0, 0.0, 1000.0);
    uint32_t precedent = 0;
    for (uint32_t i = 1; i <= kNbMurs; ++i) {
        const double x = double(i % 100) * 8000.0;
        const double y = double(i / 100) * 8000.0;
        // Steps of 0.1745 radian, close to 10 degrees, so 36 successive walls sweep a full turn.
        // For i = 9 the angle is 1.5705 and p2 lies about (1.5, 5000) from p1, almost along y.
        const double a = double(i % 36) * 0.1745;
        XPoint3 p1(x, y, 0.0);
        XPoint3 p2(x + std::cos(a) * 5000.0, y + std::sin(a) * 5000.0, 0.0);
        PntC c1, c2, c3;
        c3.Init(&haut);
        Historique* h = nullptr;
        Bloc* b = nullptr;
        // Tested before the remainders by 3, so wall 30 is a copy and not an insertion wall. The
        // source of a copy is never itself a copy, since walls 9, 19, 29 and so on fall in the
        // other branches.
        if (i % 10 == 0 && precedent != 0) {
            b = Nouveau(base, Bloc::kCopieTournee, 2, 3, &h);
            c1.Init(&haut);
            // The source wall is referred to by its id, so it has to be in the base before this
            // history runs.
            c1.SetId1(precedent);
            c2.Init(&p1);
            h->SetPntC(c1, 1);
            h->SetPntC(c2, 2);
            Params(h, {4500, 100, 50});
        } else if (i % 3 == 0) {
            b = Nouveau(base, Bloc::kMurInsertion, 2, 8, &h);
            c1.Init(&p1);
            h->SetPntC(c1, 1);
            h->SetPntC(c3, 2);
            Params(h, {200, 0, 2500, 20, 4000, double(i % 36) * 1000.0, 0, 0});
        } else if (i % 3 == 1) {
            b = Nouveau(base, Bloc::kMurDepart, 3, 7, &h);
            c1.Init(&p1);
            c2.Init(&p2);
            h->SetPntC(c1, 1);
            h->SetPntC(c2, 2);
            h->SetPntC(c3, 3);
            Params(h, {200, 0, 2500, 1, 6000, 0, 0});
        } else {
            b = Nouveau(base, Bloc::kMur, 3, 7, &h);
            c1.Init(&p1);
            c2.Init(&p2);
            h->SetPntC(c1, 1);
            h->SetPntC(c2, 2);
            h->SetPntC(c3, 3);
            Params(h, {200, 0, 2500, 2, 0, 0, 0});
        }
        b->ExecuteHistos();
        base.AjouterElement(b, 0, 0);
        // Read while the element is still held, before Unlock, for the copy that may come next.
        precedent = b->GetID();
        base.Unlock();
    }
}

void BM_RegenererMurs(benchmark::State& state) {
    // Declared before the base so that it is destroyed after it.
    Lancement lancement;
    BaseDD base;
    base.IBaseDD(nullptr, 0, 1);
    Remplit(base);
    // The rates below divide by kNbMurs, so a partly filled base would give wrong figures.
    if (base.GetNbElem() != kNbMurs) {
        state.SkipWithError("database not filled");
        return;
    }
    int16_t code = 0;
    for (auto _ : state) {
        // Codes are merged with OR, so a failure in one pass is still seen after the loop.
        code |= Regeneration::ExecuteAllHistorique(base, 1);
        benchmark::ClobberMemory();
    }
    if (code != 0)
        state.SkipWithError("a replay failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbMurs);
    // The rate is walls per second over all iterations, then inverted into seconds per wall: a
    // pass of 20 ms over 10,000 walls shows as 2 microseconds.
    state.counters["per_wall"] =
        benchmark::Counter(double(kNbMurs), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_RegenererMurs)->Unit(benchmark::kMillisecond);

}  // namespace
