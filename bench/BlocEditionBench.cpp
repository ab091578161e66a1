// Editing a large drawing: one face of a wall pushed out by the block
// deformation tool (1007) and one lasso move (1014), each through the
// document as a click makes them, against a full replay of the drawing's
// histories measured in the same run. The drawing holds 50,000 walls with
// their history and 50,000 plain segments. Each edit takes its undo
// snapshot and replays the histories as the document's settings ask, so
// it may cost a replay and a little more, never more than 1.5 replays.
#include <benchmark/benchmark.h>

#include "ApplicationHorsEcran.h"

#include <chrono>

#include "application/AtLaunch.h"
#include "application/TApplicationKiV.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Regeneration.h"
#include "elements/Bloc.h"
#include "elements/Segment3.h"
#include "platform/qt/TCommand.h"
#include "tools/FoncDeformerBloc.h"
#include "tools/FoncDeformerBlocLasso.h"
#include "tools/OutilsAtLaunch.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"

namespace {

constexpr uint32_t kMurs = 50000;
constexpr uint32_t kSegments = 50000;

// Walls 5000 long and 200 thick along x, in rows 8000 apart, standing
// from -1000 so that the work plane cuts them; a segment beside each.
void Remplir(BaseDD& base) {
    const XVecteur3 haut(0.0, 0.0, 1000.0);
    for (uint32_t i = 0; i < kMurs; ++i) {
        const double x = double(i % 250) * 8000.0, y = double(i / 250) * 8000.0;
        const XPoint3 a(x, y, -1000.0), b(x + 5000.0, y, -1000.0);
        PntC c1, c2, c3;
        c1.Init(&a);
        c2.Init(&b);
        c3.Init(&haut);
        Bloc* m = base.Nouveau<Bloc>(3, 7);
        m->IElemBase(&base, nullptr);
        Historique* h = nullptr;
        m->GetNewHistorique(&h, Bloc::kMur, 3, 7);
        h->SetPntC(c1, 1);
        h->SetPntC(c2, 2);
        h->SetPntC(c3, 3);
        const double v[] = {200, 0, 2500, 2, 0, 1, 0};
        for (uint32_t k = 0; k < 7; ++k)
            h->SetParam(v[k], k + 1);
        m->ExecuteHistos();
        base.AjouterElement(m, 0, 0);
        base.Unlock();
    }
    for (uint32_t i = 0; i < kSegments; ++i) {
        const double x = double(i % 250) * 8000.0, y = double(i / 250) * 8000.0 + 3000.0;
        Segment3* s = base.Nouveau<Segment3>();
        s->ISegment3(XPoint3(x, y, 0), XPoint3(x + 4000.0, y, 0), &base, nullptr);
        base.AjouterElement(s, 0, 0);
        base.Unlock();
    }
}

void Appuyer(InterfaceFonction* outil, BaseDD* base, const XPoint3& p, int pixel, bool relacher) {
    PntC c;
    c.Init(&p);
    outil->fPointVue = {pixel, pixel};
    outil->SetLastPntS(XPoint2(pixel, pixel), c, base, nullptr);
    outil->fPointCourant = p;
    outil->fClicPrecedentVue = outil->fDernierClicVue;
    outil->fDernierClicVue = outil->fPointVue;
    if (relacher)
        outil->DoMouseUp();
    else
        outil->DoMouseDown();
}

double Secondes(std::chrono::steady_clock::time_point debut) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

void BM_EditionsContreRejeu(benchmark::State& state) {
    Application();
    InitUClassesKiV();
    if (TKivDoc_AtLaunch() != 0) {
        state.SkipWithError("launch failed");
        return;
    }
    TOutils_AtLaunch();
    double rejeu = 0, edition = 0, lasso = 0;
    {
        TApplicationKiV app;
        auto* doc = dynamic_cast<TKivDoc*>(app.NewDocument(kCmdNouveau));
        BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
        if (base == nullptr) {
            state.SkipWithError("no document");
        } else {
            Remplir(*base);
            PrefSnap& snap = *doc->GetPreferences()->fPrefSnap;
            snap.fSwitch[PrefSnap::kHist] = 0;
            snap.fSwitch[PrefSnap::kAutoHist] = 1;
            int pixel = 10;
            int sens = 1;
            for (auto _ : state) {
                auto t = std::chrono::steady_clock::now();
                Regeneration::ExecuteAllHistorique(*base, 1);
                base->Unlock();
                rejeu += Secondes(t);

                // Face 0 of the first wall pushed out.
                doc->DoMenuCommand(1007);
                InterfaceFonction* outil = doc->FonctionActive();
                t = std::chrono::steady_clock::now();
                Appuyer(outil, base, XPoint3(2500, 90, 0), pixel += 7, false);
                edition += Secondes(t);

                // The far end of the first wall stretched back and forth.
                doc->DoMenuCommand(1014);
                outil = doc->FonctionActive();
                t = std::chrono::steady_clock::now();
                Appuyer(outil, base, XPoint3(4000, -2000, 0), pixel += 7, false);
                Appuyer(outil, base, XPoint3(6000, 2000, 0), pixel += 7, true);
                Appuyer(outil, base, XPoint3(0, 0, 0), pixel += 7, false);
                Appuyer(outil, base, XPoint3(100.0 * sens, 0, 0), pixel += 7, true);
                lasso += Secondes(t);
                sens = -sens;
            }
            app.CloseDocument(doc);
            kiv::qt::CommandQueue::Get().Clear();
        }
    }
    TOutils_AtExit();
    TKivDoc_AtExit();
    const double n = double(state.iterations());
    state.counters["replay_ms"] = 1000.0 * rejeu / n;
    state.counters["face_edit_ms"] = 1000.0 * edition / n;
    state.counters["lasso_ms"] = 1000.0 * lasso / n;
    if (rejeu > 0 && (edition > 1.5 * rejeu || lasso > 1.5 * rejeu))
        state.SkipWithError("an edit costs more than 1.5 full replays");
}
BENCHMARK(BM_EditionsContreRejeu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
