// Cutting 100,000 blocks by a plane with the section cutter, as a section
// display or a face pick of a large building does: walls of every direction
// on a grid, cut by a horizontal work plane at mid-height and by a slanted
// one. Reports the time per block; nothing is allocated per block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "elements/BlocGeo.h"
#include "elements/Section.h"

namespace {

constexpr uint32_t kNbBlocs = 100000;

std::vector<BlocGeo> Murs() {
    std::vector<BlocGeo> murs(kNbBlocs);
    for (uint32_t i = 0; i < kNbBlocs; ++i) {
        const double x = double(i % 400) * 1500.0;
        const double y = double(i / 400) * 1500.0;
        const double a = double(i % 36) * 0.1745;
        const XVecteur3 u(std::cos(a) * 1000.0, std::sin(a) * 1000.0, 0.0);
        const XVecteur3 v(-std::sin(a) * 20.0, std::cos(a) * 20.0, 0.0);
        const XPoint3 o(x, y, 0.0);
        const XPoint3 bas[4] = {o, o + u, o + u + v, o + v};
        const XVecteur3 h(0.0, 0.0, 250.0 + double(i % 7) * 10.0);
        const XPoint3 haut[4] = {bas[0] + h, bas[1] + h, bas[2] + h, bas[3] + h};
        murs[i].SetPtBasHaut(bas, haut);
        murs[i].SetID(i + 1);
    }
    return murs;
}

void Couper(benchmark::State& state, const XPoint3& origine, const XVecteur3& normale) {
    const std::vector<BlocGeo> murs = Murs();
    Section section;
    section.Init(origine, normale);
    ElemSec pieces[Section::kNbPieceBloc];
    int64_t total = 0;
    for (auto _ : state) {
        for (const BlocGeo& m : murs)
            total += section.Coupe(m, pieces, Section::kNbPieceBloc);
        benchmark::DoNotOptimize(pieces);
        benchmark::ClobberMemory();
    }
    if (total == 0)
        state.SkipWithError("the plane cut nothing");
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbBlocs);
    state.counters["pieces"] = double(total) / double(state.iterations());
    state.counters["per_block"] =
        benchmark::Counter(double(kNbBlocs), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

void BM_CouperBlocsPlanHorizontal(benchmark::State& state) {
    Couper(state, XPoint3(0.0, 0.0, 150.0), XVecteur3(0.0, 0.0, 1.0));
}
BENCHMARK(BM_CouperBlocsPlanHorizontal)->Unit(benchmark::kMillisecond);

void BM_CouperBlocsPlanIncline(benchmark::State& state) {
    Couper(state, XPoint3(0.0, 0.0, 150.0), XVecteur3(0.0002, 0.0001, 1.0));
}
BENCHMARK(BM_CouperBlocsPlanIncline)->Unit(benchmark::kMillisecond);

}  // namespace
