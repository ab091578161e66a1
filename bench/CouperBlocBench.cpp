// The cut along a line (23010) in a drawing of 100,000 elements: 50,000
// walls and 50,000 segments, the line crossing 100 walls. The command walks
// every element once, cuts the walls it crosses and takes one undo
// snapshot (most of the time: a copy of the whole drawing); it must finish
// within 200 ms. Each run is undone afterwards,
// outside the measure, so that every run cuts the same walls.
#include <benchmark/benchmark.h>

#include "ApplicationHorsEcran.h"

#include <algorithm>
#include <chrono>

#include "application/AtLaunch.h"
#include "application/InterfaceFonction.h"
#include "application/TApplicationKiV.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/PntC.h"
#include "database/UndoBDD.h"
#include "elements/Bloc.h"
#include "elements/Segment3.h"
#include "platform/qt/TCommand.h"
#include "tools/OutilsAtLaunch.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"

namespace {

constexpr uint32_t kMurs = 50000;
constexpr uint32_t kSegments = 50000;

// Walls 5000 long and 200 thick along x, 250 to a row, rows 8000 apart; a
// segment beside each, out of the line's way.
void Remplir(BaseDD& base) {
    for (uint32_t i = 0; i < kMurs; ++i) {
        const double x = double(i % 250) * 8000.0, y = double(i / 250) * 8000.0;
        const XPoint3 bas[4] = {{x, y - 100, 0}, {x + 5000, y - 100, 0}, {x + 5000, y + 100, 0}, {x, y + 100, 0}};
        const XPoint3 haut[4] = {{x, y - 100, 2500}, {x + 5000, y - 100, 2500}, {x + 5000, y + 100, 2500},
                                 {x, y + 100, 2500}};
        Bloc* m = base.Nouveau<Bloc>();
        m->IBloc(bas, haut, &base, nullptr, 0);
        m->CalculEncombrement();
        base.AjouterElement(m, 0, 0);
        base.Unlock();
    }
    for (uint32_t i = 0; i < kSegments; ++i) {
        const double x = double(i % 250) * 8000.0 + 5500.0, y = double(i / 250) * 8000.0 + 3000.0;
        Segment3* s = base.Nouveau<Segment3>();
        s->ISegment3(XPoint3(x, y, 0), XPoint3(x + 2000.0, y, 0), &base, nullptr);
        base.AjouterElement(s, 0, 0);
        base.Unlock();
    }
}

void Appuyer(InterfaceFonction* outil, BaseDD* base, const XPoint3& p, int pixel) {
    PntC c;
    c.Init(&p);
    outil->fPointVue = {pixel, pixel};
    outil->SetLastPntS(XPoint2(pixel, pixel), c, base, nullptr);
    outil->fPointCourant = p;
    outil->fClicPrecedentVue = outil->fDernierClicVue;
    outil->fDernierClicVue = outil->fPointVue;
    outil->DoMouseDown();
}

void BM_CoupeLigne(benchmark::State& state) {
    Application();
    InitUClassesKiV();
    if (TKivDoc_AtLaunch() != 0) {
        state.SkipWithError("launch failed");
        return;
    }
    TOutils_AtLaunch();
    double pire = 0;
    {
        TApplicationKiV app;
        auto* doc = dynamic_cast<TKivDoc*>(app.NewDocument(kCmdNouveau));
        BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
        if (base == nullptr) {
            state.SkipWithError("no document");
        } else {
            Remplir(*base);
            doc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kHist] = 0;
            // A drawing the user has been working on: the undo ring is full.
            for (int k = 0; k < BaseDD::kNbUndo; ++k)
                base->ReserveData();
            int pixel = 10;
            for (auto _ : state) {
                doc->DoMenuCommand(23010);
                InterfaceFonction* outil = doc->FonctionActive();
                const uint32_t avant = base->GetNbElem();
                const auto t = std::chrono::steady_clock::now();
                Appuyer(outil, base, XPoint3(2500, -1000, 0), pixel += 7);
                Appuyer(outil, base, XPoint3(2500, 99.0 * 8000.0 + 1000, 0), pixel += 7);
                const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
                state.SetIterationTime(s);
                pire = std::max(pire, s);
                if (base->GetNbElem() != avant + 200)
                    state.SkipWithError("the line did not cut 100 walls");
                state.PauseTiming();
                UndoBDD::Undo(*base);
                state.ResumeTiming();
            }
            app.CloseDocument(doc);
            kiv::qt::CommandQueue::Get().Clear();
        }
    }
    TOutils_AtExit();
    TKivDoc_AtExit();
    state.counters["worst_ms"] = 1000.0 * pire;
    if (pire > 0.2)
        state.SkipWithError("the cut along a line took more than 200 ms");
}
BENCHMARK(BM_CoupeLigne)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
