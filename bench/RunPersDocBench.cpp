// The hidden-line perspective of a floor of n x n rooms (8 to 64), end to
// end from the document: its perspective command replays every history,
// sizes and fills the run buffer, hides, and draws the result into the
// view. Each phase is reported from the run's own clock readings: the
// element pass (replay, sizing, placing), the hidden-line pass, lights, and
// the drawing. The same runs with the index of masks switched off (every
// object tested against every mask) give the ratios in one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ProgrammeLance.h"
#include "application/TKivDoc.h"
#include "fakes/MaisonGrille.h"
#include "perspective/IndexMasques.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "views/Photo.h"
#include "views/TDessin.h"

namespace {

int64_t NbSegments(const PersGroupe* g) {
    int64_t n = 0;
    const PersObj* m = g->GetFirst();
    for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m))
        n += m->GetType() == kPersGroupe ? NbSegments(static_cast<const PersGroupe*>(m))
                                         : (m->GetType() == kPersSeg ? 1 : 0);
    return n;
}


void Perspective(benchmark::State& state, bool index) {
    const int n = static_cast<int>(state.range(0));
    IndexMasques::fActif = index;
    ProgrammeLance programme;
    auto* doc = dynamic_cast<TKivDoc*>(programme.driver->NewDocument(kCmdNouveau));
    programme.driver->Drain();
    if (doc == nullptr || doc->GetDessin() == nullptr) {
        state.SkipWithError("no document");
        return;
    }
    maison::Remplit(*doc->GetBase(), n);
    // Seen in perspective from a corner, above the walls.
    const double l = n * maison::kPiece;
    const XPoint3 cible(l / 2, l / 2, maison::kHauteur / 2);
    const XPoint3 oeil(-0.4 * l, -0.7 * l, 0.5 * l);
    TDessin* dessin = doc->GetDessin();
    // At 1:1000 n the whole floor lies in the view's window, so that every
    // element takes part in the run.
    dessin->SelectPhoto(2, Photo(cible, oeil, 1, 1000 * n, XPoint2(0, 0)));
    double phases[4] = {};
    int64_t segments = 0;
    double buffer = 0;
    for (auto _ : state) {
        if (doc->CalculPers() != TKivDoc::kPersFait) {
            state.SkipWithError("run failed");
            break;
        }
        const uint64_t* t = doc->GetTempsPers();
        for (int i = 0; i < 4; ++i)
            phases[i] += double(t[i + 1] - t[i]) / 1e6;
        state.PauseTiming();
        PrmPers* prm = dessin->GetPrmPers();
        segments = prm != nullptr && prm->GetObjet() != nullptr ? NbSegments(prm->GetObjet()) : 0;
        buffer = prm != nullptr ? double(prm->GetTaillePlace()) : 0;
        doc->LibereMemoirePers();
        state.ResumeTiming();
    }
    const double it = double(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["elements_s"] = phases[0] / it;
    state.counters["cache_s"] = phases[1] / it;
    state.counters["lumieres_s"] = phases[2] / it;
    state.counters["trace_s"] = phases[3] / it;
    state.counters["segments"] = double(segments);
    // The run buffer, and the index's tables on top of it.
    state.counters["buffer_MB"] = buffer / 1e6;
    state.counters["index_MB"] = index ? double(IndexMasques::fOctetsDerniers) / 1e6 : 0.0;
    state.counters["mask_tests"] = index ? double(IndexMasques::fTestsDerniers) : 0.0;
    state.SetItemsProcessed(int64_t(state.iterations()) * maison::NbElements(n));
    IndexMasques::fActif = true;
}

void BM_PerspectiveDocument(benchmark::State& state) {
    Perspective(state, true);
}
void BM_PerspectiveDocumentFullWalk(benchmark::State& state) {
    Perspective(state, false);
}
BENCHMARK(BM_PerspectiveDocument)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerspectiveDocumentFullWalk)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
