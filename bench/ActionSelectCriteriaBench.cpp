// The selection by criteria over a plan of 1,000,000 segments, texts and
// contours in named drawings, with a colour, a layer and a drawing asked,
// against one plain walk of the same database that reads every element's
// flags, in the same run: the aim is at most twice the walk.
#include <benchmark/benchmark.h>

#include <chrono>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "elements/Segment3.h"
#include "interface/PalKiVSelection.h"
#include "values/ProjParam.h"
#include "views/DListe.h"
#include "views/ElemD.h"

namespace {

struct Plan {
    BaseDD base;
    SelectParam criteres;

    explicit Plan(int64_t n) {
        base.IBaseDD(nullptr, 0, 0);
        auto* dessins = dynamic_cast<DListe*>(base.GetDrawingListe());
        for (const char* nom : {"plan", "coupe", "detail"}) {
            ElemD d;
            d.IElemD(nom);
            if (dessins != nullptr)
                dessins->AjouterDessin(d);
        }
        if (dessins != nullptr)
            dessins->Unlock();
        for (int64_t i = 0; i < n; ++i) {
            Segment3* s = base.Nouveau<Segment3>();
            s->IElemBase(&base, nullptr);
            const double x = double(i % 1000) * 1000.0, y = double(i / 1000) * 1000.0;
            s->SetPt1(XPoint3(x, y, 0.0));
            s->SetPt2(XPoint3(x + 700.0, y + 300.0, 0.0));
            s->SetCouleur(i % 3 == 0 ? 0xFF0000u : 0x00FF00u);
            s->SetDrawingFlag(static_cast<uint16_t>(1 + i % 3), 1);
            base.AjouterElement(s, 0, 0);
        }
        base.Unlock();
        // Colour, layer and the first drawing asked; the others ignored.
        criteres.fCriteres[1] = 1;
        criteres.fCouleur.Set(0xFF0000u);
        criteres.fCriteres[2] = 1;
        criteres.fCalque.Set(base.GetElem(1)->GetCalque());
        base.Unlock();
        criteres.fDessinsTous.SetOFF(1);
        criteres.fDessins.SetON(1);
    }
    // One walk that reads every element's flags and layer.
    double Parcours() {
        const auto t0 = std::chrono::steady_clock::now();
        uint32_t vus = 0;
        const uint32_t n = base.GetNbElem();
        for (uint32_t id = 1; id <= n; ++id)
            if (ElemBase* e = base.GetElem(id); e != nullptr && e->Is(ElemFlag::kSelectionnableAffiche))
                vus += e->GetCalque();
        base.Unlock();
        benchmark::DoNotOptimize(vus);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

void BM_ActionSelectCriteria(benchmark::State& state) {
    Plan plan(state.range(0));
    if (plan.base.GetNbElem() != uint32_t(state.range(0))) {
        state.SkipWithError("the database did not take every segment");
        return;
    }
    double criteres = 0.0, parcours = 0.0;
    uint32_t changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        parcours += plan.Parcours();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        changes = SelectionnerParCriteres(plan.base, plan.criteres, ModeCriteres::kSeulement, nullptr, false);
        criteres += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (plan.base.GetNbSelection(1) != uint32_t((state.range(0) + 2) / 3))
        state.SkipWithError("the criteria did not select the red segments of the first drawing");
    benchmark::DoNotOptimize(changes);
    state.counters["criteres_sur_parcours"] = criteres / parcours;
    if (criteres > 2.0 * parcours) state.SkipWithError("the criteria cost more than twice a plain walk");
}

}  // namespace

BENCHMARK(BM_ActionSelectCriteria)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
