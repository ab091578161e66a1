// The rubber band of the automatic dimension tool follows the mouse: at each
// move the chain of the cut line is built again in the database's free room
// (every element of the drawing asked where it crosses the line) and drawn
// in the document's drawing view, never added. 100,000 segments stand
// across the cut line; each rebuild must fit in a frame at 30 per second
// (33 ms).
#include <benchmark/benchmark.h>

#include "ApplicationHorsEcran.h"

#include "application/AtLaunch.h"
#include "application/TApplicationKiV.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/PntC.h"
#include "elements/Segment3.h"
#include "platform/qt/TCommand.h"
#include "tools/FoncCrCotation.h"
#include "tools/OutilsAtLaunch.h"

namespace {

constexpr uint32_t kSegments = 100000;

void Cliquer(InterfaceFonction* outil, BaseDD* base, const XPoint3& p, int pixel) {
    PntC c;
    c.Init(&p);
    outil->fPointVue = {pixel, pixel};
    outil->SetLastPntS(XPoint2(pixel, pixel), c, base, nullptr);
    outil->fPointCourant = p;
    outil->DoMouseDown();
}

void BM_ApercuCotationAutomatique(benchmark::State& state) {
    Application();
    InitUClassesKiV();
    if (TKivDoc_AtLaunch() != 0) {
        state.SkipWithError("launch failed");
        return;
    }
    TOutils_AtLaunch();
    {
        TApplicationKiV app;
        auto* doc = dynamic_cast<TKivDoc*>(app.NewDocument(kCmdNouveau));
        BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
        if (base == nullptr) {
            state.SkipWithError("no document");
        } else {
            for (uint32_t i = 0; i < kSegments; ++i) {
                Segment3* s = base->Nouveau<Segment3>();
                const double x = 100.0 * i;
                s->ISegment3(XPoint3(x, -5000, 0), XPoint3(x, 5000, 0), base, nullptr);
                base->AjouterElement(s, 0, 0);
                base->Unlock();
            }
            doc->DoMenuCommand(1501);
            InterfaceFonction* outil = doc->FonctionActive();
            if (dynamic_cast<FoncCrCotAuto*>(outil) == nullptr) {
                state.SkipWithError("no dimension tool");
            } else {
                Cliquer(outil, base, XPoint3(-50, 0, 0), 10);
                Cliquer(outil, base, XPoint3(100.0 * kSegments, 0, 0), 20);
                double y = -6000;
                for (auto _ : state) {
                    // The cursor moves: the dimension line with it.
                    y -= 10;
                    XPoint3 curseur(5000, y, 0);
                    PntC c;
                    c.Init(&curseur);
                    outil->SetLastPntS(XPoint2(30, 30), c, base, nullptr);
                    outil->Reticule(curseur);
                }
            }
            app.CloseDocument(doc);
            kiv::qt::CommandQueue::Get().Clear();
        }
    }
    TOutils_AtExit();
    TKivDoc_AtExit();
    state.counters["elements"] = kSegments;
}
BENCHMARK(BM_ApercuCotationAutomatique)->Unit(benchmark::kMillisecond);

}  // namespace
