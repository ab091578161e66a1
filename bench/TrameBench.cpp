// The drawing grid of one redraw, on screen, in a plan view of 2000 x 2000
// pixels that shows the whole grid: 'rayo' 10 (441 points) and 500
// (1,002,001 points, about two pixels apart, drawn thinned to 8 pixels
// apart), through the grid's drawing onto the backing image. Also the snap of a
// point to each kind. Reports points per second and the allocations of a
// redraw (the grid allocates nothing per point).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "ApplicationHorsEcran.h"
#include "CompteAllocations.h"
#include "database/ProcDessin.h"
#include "fakes/GrilleSegments.h"
#include "values/Trame.h"
#include "views/TrameDessin.h"

namespace {

constexpr int kCote = 2000;

// A database whose extents are the grid's at 'rayo' 500.
BaseDD& Cadre() {
    static std::unique_ptr<BaseDD> base = [] {
        Application();
        kiv::views::InstallerDessin();
        auto b = std::make_unique<BaseDD>();
        b->IBaseDD(nullptr, 0, 1);
        for (const double c : {-50000000.0, 50000000.0}) {
            Segment3* seg = b->Nouveau<Segment3>();
            seg->IElemBase(b.get(), nullptr);
            seg->SetPt1(XPoint3(c, c, 0));
            seg->SetPt2(XPoint3(-c, c, 0));
            b->AjouterElement(seg, 0, 0);
        }
        b->Unlock();
        b->CalculEncombrement(true);
        return b;
    }();
    return *base;
}

void BM_TraceTrame(benchmark::State& state) {
    BaseDD& base = Cadre();
    VuePlan vue(base, kCote);
    Trame trame;
    trame.fVisible = 1;
    trame.fNombre.Set(static_cast<uint32_t>(state.range(0)));
    // The grid's points, of which those closer than 8 pixels are thinned.
    const uint64_t points = trame.NombrePoints(0);
    uint64_t allocations = 0;
    for (auto _ : state) {
        vue.dessin.GetDessinBDD().BeginDrawing(1);
        const uint64_t avant = gAllocations.load();
        kiv::views::TraceTrame(trame, base, vue.dessin);
        allocations = gAllocations.load() - avant;
        vue.dessin.GetDessinBDD().EndDrawing(&base);
        benchmark::DoNotOptimize(vue.image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points));
    state.counters["gridPoints"] = static_cast<double>(points);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_TraceTrame)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_CalerTrame(benchmark::State& state) {
    Trame trame;
    trame.fCalage = 1;
    trame.fGenre = static_cast<int32_t>(state.range(0));
    trame.fAngle.Set(0.3);
    PlanProj plan;
    double x = 0;
    for (auto _ : state) {
        XPoint3 p(x, 2.5 * x, 0);
        trame.Caler(p, plan, 1000);
        benchmark::DoNotOptimize(p);
        x += 137.0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalerTrame)->Arg(Trame::kRectangulaire)->Arg(Trame::kTriangulaire)->Arg(Trame::kPolaire);

}  // namespace
