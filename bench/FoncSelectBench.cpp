// The selection tool over a plan of 1,000,000 segments: a lasso that
// selects them all, against a full redraw of them in the same run (the aim
// is at most twice the redraw), and a drag of that selection, whose every
// mouse move redraws the preview (the aim is 16 ms a move).
#include <benchmark/benchmark.h>

#include <chrono>

#include "ProgrammeLance.h"
#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/PntC.h"
#include "elements/Segment3.h"
#include "tools/FoncSelect.h"
#include "views/TDessin.h"

namespace {

// Sets up the document, the grid of segments and the active tool once per benchmark run. When the
// view, its drawing or the tool cannot be had, outil stays null, and that is the pointer the
// benchmarks test before going on.
struct Plan {
    ProgrammeLance programme{true};
    TKivDoc* doc = nullptr;
    TKiVView* vue = nullptr;
    FoncSelect* outil = nullptr;

    explicit Plan(int64_t n) {
        doc = dynamic_cast<TKivDoc*>(programme.driver->NewDocument(kCmdNouveau));
        programme.driver->Drain();
        vue = doc != nullptr ? dynamic_cast<TKiVView*>(doc->GetKiVView()) : nullptr;
        if (vue == nullptr || doc->GetDessin() == nullptr) return;
        BaseDD& base = *doc->GetBase();
        for (int64_t i = 0; i < n; ++i) {
            Segment3* s = base.Nouveau<Segment3>();
            s->IElemBase(&base, nullptr);
            // Rows of 1,000 segments, 1,000 apart: i = 2500 starts at (500000, 2000). A million of
            // them reach x = 999,700 and y = 999,300, which the lasso's corners must enclose.
            const double x = double(i % 1000) * 1000.0, y = double(i / 1000) * 1000.0;
            s->SetPt1(XPoint3(x, y, 0.0));
            s->SetPt2(XPoint3(x + 700.0, y + 300.0, 0.0));
            base.AjouterElement(s, 0, 0);
        }
        base.Unlock();
        base.CalculEncombrement(true);
        doc->GetDessin()->SetAutoScale(&base);
        doc->DoMenuChoice(9997);
        programme.driver->Drain();
        // Read only after the queue is drained; the cast gives null if another tool is active.
        outil = dynamic_cast<FoncSelect*>(doc->FonctionActive());
    }
    // The tool's captured point at p.
    void Curseur(const XPoint3& p, int px) {
        PntC c;
        c.Init(&p);
        // The view point, the last captured point and the current point are set together, since no
        // mouse event supplies them here; px serves as both pixel coordinates.
        outil->fPointVue = {px, px};
        outil->SetLastPntS(XPoint2(px, px), c, doc->GetBase(), nullptr);
        outil->fPointCourant = p;
    }
    void Deselectionner() {
        BaseDD& base = *doc->GetBase();
        // Ids start at 1, so the last one equals GetNbElem().
        for (uint32_t id = 1; id <= base.GetNbElem(); ++id) base.GetElem(id)->FlagOFF(ElemFlag::kSelection);
        base.Unlock();
    }
    double Redessin() {
        const auto t0 = std::chrono::steady_clock::now();
        doc->Tracer(vue);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

void BM_LassoUnMillion(benchmark::State& state) {
    Plan plan(state.range(0));
    if (plan.outil == nullptr) {
        state.SkipWithError("no selection tool");
        return;
    }
    double lasso = 0.0, redessin = 0.0;
    for (auto _ : state) {
        // Each pass must start with nothing selected, as the previous lasso left its selection
        // behind; the clearing and the reference redraw stay out of the reported time. Both sums
        // cover the same passes, so their ratio needs no averaging.
        state.PauseTiming();
        plan.Deselectionner();
        redessin += plan.Redessin();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        plan.Curseur(XPoint3(-100000, -100000, 0), 10);
        plan.outil->DoMouseDown();
        plan.Curseur(XPoint3(1100000, 1100000, 0), 600);
        plan.outil->DoMouseUp();
        lasso += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (plan.doc->GetBase()->GetNbSelection(1) != uint32_t(state.range(0)))
        state.SkipWithError("the lasso did not select every segment");
    state.counters["lasso_sur_redessin"] = lasso / redessin;
    if (lasso > 2.0 * redessin) state.SkipWithError("the lasso costs more than twice a redraw");
}

void BM_GlisserUnMillion(benchmark::State& state) {
    Plan plan(state.range(0));
    if (plan.outil == nullptr) {
        state.SkipWithError("no selection tool");
        return;
    }
    BaseDD& base = *plan.doc->GetBase();
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id) base.GetElem(id)->FlagON(ElemFlag::kSelection);
    base.Unlock();
    // (350, 150) is the middle of the first segment, which runs from (0, 0) to (700, 300), so the
    // press lands on a selected element.
    plan.Curseur(XPoint3(350, 150, 0), 100);
    plan.outil->DoMouseDown();
    int pas = 0;
    double pire = 0.0;
    for (auto _ : state) {
        ++pas;
        const auto t0 = std::chrono::steady_clock::now();
        // The target changes at each move: x is 550 at step 1, 5350 at step 49 and 450 at step 50,
        // where the cycle restarts.
        XPoint3 p(350.0 + 100.0 * (1 + pas % 50), 150.0, 0.0);
        plan.Curseur(p, 100 + pas % 50);
        plan.outil->Reticule(p);
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (t > pire) pire = t;
    }
    // Without this check, moves that dragged nothing would pass as fast ones.
    if (!plan.outil->EnGlisse()) state.SkipWithError("the move did not drag the selection");
    state.counters["pire_ms"] = pire * 1000.0;
    if (pire > 0.016) state.SkipWithError("a mouse move took more than 16 ms");
}

}  // namespace

BENCHMARK(BM_LassoUnMillion)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GlisserUnMillion)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
