// A held arrow key over a plan of 100,000 segments seen in an axonometric
// view: every repeat turns the observer and redraws the view plainly, the
// hidden-line display being on (so the release alone would run the hidden
// lines). The aim is each repeat within 50 ms. Reports the time of one
// repeat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "application/TKiVView.h"
#include "ProgrammeLance.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "elements/Segment3.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

namespace {


void BM_FlecheMaintenue(benchmark::State& state) {
    const int64_t n = state.range(0);
    ProgrammeLance programme(true);
    auto* doc = dynamic_cast<TKivDoc*>(programme.driver->NewDocument(kCmdNouveau));
    programme.driver->Drain();
    auto* vue = doc != nullptr ? dynamic_cast<TKiVView*>(doc->GetKiVView()) : nullptr;
    if (vue == nullptr || doc->GetDessin() == nullptr) {
        state.SkipWithError("no document");
        return;
    }
    BaseDD& base = *doc->GetBase();
    for (int64_t i = 0; i < n; ++i) {
        Segment3* s = base.Nouveau<Segment3>();
        s->IElemBase(&base, nullptr);
        const double x = double(i % 1000) * 1000.0, y = double(i / 1000) * 1000.0;
        s->SetPt1(XPoint3(x, y, 0.0));
        s->SetPt2(XPoint3(x + 700.0 + double(i % 7), y + 300.0, 0.0));
        base.AjouterElement(s, 0, 0);
    }
    base.Unlock();
    base.CalculEncombrement(true);
    TDessin* dessin = doc->GetDessin();
    dessin->SelectPhoto(1u);
    dessin->SetAutoScale(&base);
    vue->BecomeTarget();
    doc->GetPreferences()->fPersParam->fAffichePers = 1;
    // The first press of the key: its redraw waits for the release.
    doc->BDoKeyDown(29);
    const int32_t traces = vue->NbTraces();
    for (auto _ : state)
        doc->BDoKeyDown(29);
    if (vue->NbTraces() - traces != static_cast<int32_t>(state.iterations()))
        state.SkipWithError("a repeat did not redraw");
    if (doc->HasMemoirePers() || doc->fCalculPersDemande)
        state.SkipWithError("a repeat ran the hidden lines");
    doc->BDoKeyUp(29);
    programme.driver->Drain();
    state.counters["elements"] = static_cast<double>(n);
}

}  // namespace

BENCHMARK(BM_FlecheMaintenue)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
