// Snapping while the mouse moves: one capture of the point input (snap
// against the database with the usual switches, snap while moving on) on a
// plan view of 100,000 and 1,000,000 segments. A movement must be handled
// within a frame (16 ms). The counter `snapped` is the share of movements
// that ended on an element.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "application/AtLaunch.h"
#include "application/SaisiePoint.h"
#include "database/BaseDD.h"
#include "database/Recherche.h"
#include "elements/Segment3.h"
#include "fakes/FonctionFake.h"
#include "fakes/QtTestApplication.h"
#include "geometry/Projection.h"
#include "values/PreferenceDoc.h"
#include "values/PreferenceDocFichier.h"
#include "values/PrefSnap.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

// Segments on a square grid of 1 m cells, alternately horizontal and
// vertical, each 80 cm long.
std::unique_ptr<BaseDD> Base(uint32_t n, uint32_t& cote) {
    auto base = std::make_unique<BaseDD>();
    base->IBaseDD(nullptr, 0, 1);
    cote = 1;
    while (cote * cote < n) ++cote;
    for (uint32_t i = 0; i < n; ++i) {
        const double x = (i % cote) * 100000.0, y = (i / cote) * 100000.0;
        Segment3* s = base->Nouveau<Segment3>();
        if (s == nullptr) break;
        s->ISegment3(XPoint3(x, y, 0), i % 2 == 0 ? XPoint3(x + 80000, y, 0) : XPoint3(x, y + 80000, 0), base.get(),
                     nullptr);
        base->AjouterElement(s, 0, 0);
        base->Unlock();
    }
    return base;
}

void BM_SaisieEnMouvement(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TestQApplication();
    static const bool lance = TKivDoc_AtLaunch() == 0;
    if (!lance) {
        state.SkipWithError("launch failed");
        return;
    }
    uint32_t cote = 0;
    std::unique_ptr<BaseDD> base = Base(static_cast<uint32_t>(state.range(0)), cote);
    // Second argument 0: the finders walk every element; 1: their grid.
    SetIndexRecherche(state.range(1) != 0);
    PreferenceDoc* document = PreferenceDocFichier::InitDocumentPrefs(nullptr, PreferenceDocFile);
    if (document == nullptr) {
        state.SkipWithError("no preferences");
        return;
    }
    PreferenceDoc& prefs = *document;
    PrefSnap& sw = *prefs.fPrefSnap;
    for (uint8_t& s : sw.fSwitch) s = 0;
    sw.fSwitch[PrefSnap::kSnap] = sw.fSwitch[PrefSnap::kXSnap] = sw.fSwitch[PrefSnap::kOSnap] = 1;
    sw.fSwitch[PrefSnap::kSnapExtremite] = sw.fSwitch[PrefSnap::kPSnap] = sw.fSwitch[PrefSnap::kFlye] = 1;
    TDessin dessin;
    dessin.ITDessinDevice(nullptr, 0, 0);
    dessin.SetDrawArea(1200, 800);
    // A view of about 20 m by 13 m around a segment in the middle of the
    // drawing.
    const double m = (cote / 2) * 100000.0;
    // The scale's origin is the window's centre: the end of the segment
    // the cursor works near.
    const XPoint2 origine(m + 80000.0, m);
    dessin.SetScale(&origine, 1, 50, 0);
    // The elements in the view are marked, as a redraw marks them.
    base->UpdateScreenClipping(&dessin, 0);
    FonctionFake outil(1600);
    // The cursor wanders 1 mm beside a segment and past its end, a pixel at
    // a time: on the segment and near its end it snaps.
    int64_t n = 0;
    // The first position lies 1 mm from a segment, within the pick radius:
    // it snaps onto it.
    SaisiePoint(outil, base.get(), &dessin, prefs, XPoint2(m + 79900.0, m + 100.0), true, {});
    int64_t accroches = 0;
    for (auto _ : state) {
        const XPoint2 u(m + 79000.0 + static_cast<double>(n % 40) * 50.0, m + 100.0);
        benchmark::DoNotOptimize(SaisiePoint(outil, base.get(), &dessin, prefs, u, true, {}));
        if (outil.fPntC.GetType() != eALaVole) ++accroches;
        ++n;
    }
    state.counters["snapped"] = n > 0 ? static_cast<double>(accroches) / static_cast<double>(n) : 0.0;
    SetIndexRecherche(true);
    state.SetLabel("frame budget 16 ms");
    PreferenceDocFichier::ReleaseDocumentPrefs(document);
}

}  // namespace

BENCHMARK(BM_SaisieEnMouvement)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->ArgNames({"elements", "grid"})
    ->Unit(benchmark::kMillisecond);
