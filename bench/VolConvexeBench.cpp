// Masks of a field of convex roofs seen in perspective: 100,000 hipped roofs
// of four triangular slopes are placed as convex volumes, then each adds the
// one plane set that hides what lies behind its outline. Reports roofs per
// second; nothing is allocated per roof.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <new>
#include <vector>

#include "geometry/Plan.h"
#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/PrmPers.h"
#include "perspective/VolConvexe.h"
#include "perspective/VolGroupe.h"

namespace {

constexpr int32_t kNbToits = 100000;
constexpr int32_t kParRangee = 400;

struct Champ {
    PrmPers prm;
    std::vector<uint64_t> tampon;
    VolGroupe* volumes = nullptr;

    Champ() {
        XPlan::InitEcart(0.1);
        PVX::InitEpsilon(2.0);
        prm.MAJTaiMasque(uint32_t{kNbToits} * 1024u);
        prm.MAJTaiVol(uint32_t{kNbToits} * 512u);
        tampon.resize(prm.GetTaillePlace() / 8 + 1);
        prm.SetPlace(tampon.data(), prm.GetTaillePlace());
        prm.SetObs(XPoint3(kParRangee * 60.0, -5000, 3000));
        volumes = prm.GetVolume();
        for (int32_t i = 0; i < kNbToits; ++i) {
            // Roofs 100 square and 40 high, 120 apart.
            const double x = (i % kParRangee) * 120.0;
            const double y = (i / kParRangee) * 120.0;
            const XPoint3 a(x, y, 0), b(x + 100, y, 0), c(x + 100, y + 100, 0), d(x, y + 100, 0);
            const XPoint3 s(x + 50, y + 50, 40);
            auto* v = new (volumes->GetSuivant()) VolConvexe();
            v->Init(volumes->GetTailleDispo());
            v->SetProprio(i + 1);
            const XPoint3 pentes[4][3] = {{a, b, s}, {b, c, s}, {c, d, s}, {d, a, s}};
            for (const auto& p : pentes)
                v->AjouteFac3(p);
            volumes->AjouteLeSuivant();
        }
    }
};

void BM_MasquesDeToitsConvexes(benchmark::State& state) {
    Champ c;
    EqListe* l = c.prm.GetMasque();
    const PVec3 obs = c.prm.GetObs();
    for (auto _ : state) {
        // The run's mask list emptied again: the roofs' masks are rebuilt.
        while (l->GetNbElem() > 1)
            l->EnleveLeDernier();
        const VolPers* m = c.volumes->GetFirst();
        for (int32_t i = 0; i < c.volumes->GetNbElem(); ++i) {
            m->CalculEqV(*l, obs);
            m = c.volumes->GetNext(m);
        }
        benchmark::DoNotOptimize(l->GetNbElem());
        if (c.volumes->GetNbElem() != kNbToits || l->GetNbElem() != kNbToits + 1 ||
            gBilanPers.GetNbBug() != 0) {
            state.SkipWithError("a roof's mask was not placed");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNbToits);
}
BENCHMARK(BM_MasquesDeToitsConvexes)->Unit(benchmark::kMillisecond);

}  // namespace
