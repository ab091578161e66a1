// A hidden-line perspective of a floor of 16 x 16 rooms: 4 m rooms, walls 20
// cm thick and 2.5 m high along every side, one window in each wall, on a
// slab; 544 walls, 544 windows and the slab, built through the wall and
// opening histories. Each phase of the run is reported on its own: the
// replay of the histories, the sizing pass, the placing pass (volumes, masks
// and primitives of every block) and the visibility pass. The run buffer is
// taken once; the passes allocate nothing per element.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/PntC.h"
#include "database/Regeneration.h"
#include "database/ServicesPers.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "elements/ServicesElementsKiv.h"
#include "perspective/BlocPers.h"
#include "perspective/InitPers.h"
#include "perspective/InstallerPersGenres.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "fakes/MaisonGrille.h"
#include "perspective/ServicesPersMasque.h"  // the tests' mask behaviour of the element base

namespace {

constexpr int kNbPieces = 16;
using maison::kPiece;

void Remplit(BaseDD& base) {
    maison::Remplit(base, kNbPieces);
}

uint64_t Memoire() {
    return 400000000;
}

struct Lancement {
    Lancement() {
        kiv::elements::InstallerElements();
        ElemBase::AtLaunch();
        BaseDD::AtLaunch();
        SetSourceFreeMem(&Memoire);
        InitPers();
        kiv::perspective::InstallerPersGenres();
        kiv::database::SetServicesPers(&services);
        base.IBaseDD(nullptr, 0, 1);
        Remplit(base);
        Regeneration::ExecuteAllHistorique(base, 1);
    }
    ~Lancement() {
        kiv::database::SetServicesPers(nullptr);
        kiv::perspective::RetirerPersGenres();
        DeleteBufPers();
        SetSourceFreeMem(nullptr);
        BaseDD::AtExit();
        ElemBase::AtExit();
        kiv::elements::RetirerElements();
    }
    ServicesPersMasque services;
    BaseDD base;
};

PrmPers Parametres() {
    PrmPers p;
    p.SetOnlySelect(0);
    p.SetAll(1, 0, 0, 0);
    const double l = kNbPieces * kPiece;
    p.SetObs(XPoint3(-0.4 * l, -0.7 * l, 0.5 * l));
    return p;
}

// Result segments, nested groups included.
int64_t NbSegments(const PersGroupe* g) {
    int64_t n = 0;
    const PersObj* m = g->GetFirst();
    for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m))
        n += m->GetType() == kPersGroupe ? NbSegments(static_cast<const PersGroupe*>(m))
                                         : (m->GetType() == kPersSeg ? 1 : 0);
    return n;
}

constexpr int64_t kNbElements = maison::NbElements(kNbPieces);

void Compte(benchmark::State& state) {
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbElements);
}

void BM_PiecesRegeneration(benchmark::State& state) {
    Lancement l;
    for (auto _ : state)
        benchmark::DoNotOptimize(Regeneration::ExecuteAllHistorique(l.base, 1));
    Compte(state);
}
BENCHMARK(BM_PiecesRegeneration)->Unit(benchmark::kMillisecond);

void BM_PiecesDimension(benchmark::State& state) {
    Lancement l;
    for (auto _ : state) {
        PrmPers p = Parametres();
        benchmark::DoNotOptimize(l.base.GetTaillePers(p));
        benchmark::DoNotOptimize(p.GetTaillePlace());
    }
    Compte(state);
}
BENCHMARK(BM_PiecesDimension)->Unit(benchmark::kMillisecond);

// The placing pass, and the visibility pass on what it placed.
void Passes(benchmark::State& state, bool visibilite) {
    Lancement l;
    PrmPers dimension = Parametres();
    l.base.GetTaillePers(dimension);
    std::vector<uint64_t> tampon((dimension.GetTaillePlace() + 7) / 8);
    int64_t segments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrmPers p = Parametres();
        l.base.GetTaillePers(p);
        if (!p.SetPlace(tampon.data(), p.GetTaillePlace())) {
            state.SkipWithError("run buffer");
            break;
        }
        if (!visibilite)
            state.ResumeTiming();
        l.base.GetEltPers(&p);
        if (visibilite) {
            state.ResumeTiming();
            p.CalculVisible();
        }
        benchmark::DoNotOptimize(p.GetObjet());
        state.PauseTiming();
        segments = p.GetObjet() != nullptr ? NbSegments(p.GetObjet()) : 0;
        state.ResumeTiming();
    }
    if (segments == 0)
        state.SkipWithError("nothing placed");
    state.counters["bytes"] = double(dimension.GetTaillePlace());
    state.counters["segments"] = double(segments);
    state.counters["elements"] = double(l.base.GetTaillePers(dimension));
    Compte(state);
}

void BM_PiecesPlacement(benchmark::State& state) {
    Passes(state, false);
}
BENCHMARK(BM_PiecesPlacement)->Unit(benchmark::kMillisecond);

void BM_PiecesVisibilite(benchmark::State& state) {
    Passes(state, true);
}
BENCHMARK(BM_PiecesVisibilite)->Unit(benchmark::kMillisecond);

}  // namespace
