// Hidden-line pass of the result objects: 100,000 segments in 1,000 element
// groups hidden behind 1,000 plane masks (the prisms behind faces seen from
// above), by the run's mask list. Reports segments per second. Also with
// 4,000 groups under 4,000 masks on four times the ground, with the index of
// masks and with the full walk.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <random>
#include <vector>

#include "geometry/Plan.h"
#include "perspective/Attribut.h"
#include "perspective/CoupSeg.h"
#include "perspective/EqListe.h"
#include "perspective/IndexMasques.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"

namespace {

constexpr int32_t kSegParGroupe = 100;

XPlan Plan(const XPoint3& o, const XVecteur3& n) {
    XPlan p;
    p.Init(o, n);
    return p;
}

struct Scene {
    std::vector<uint64_t> objets;
    std::vector<uint64_t> masques;
    std::vector<uint64_t> surplu;
    PersGroupe* racine = nullptr;
    EqListe* liste = nullptr;

    int32_t nb = 0;

    // n element groups under n masks, on a ground of side 3000 sqrt(n / 1000).
    explicit Scene(int32_t n)
        : objets(size_t(4 << 20) * n / 1000), masques(size_t(1 << 17) * n / 1000),
          surplu(size_t(4 << 20) * n / 1000), nb(n) {
        XPlan::InitEcart(0.1);
        PVX::InitEpsilon(2.0);
        CoupSeg::InitSurplu(reinterpret_cast<char*>(surplu.data()),
                            static_cast<uint32_t>(surplu.size() * 8));
        std::mt19937 g(21);
        std::uniform_real_distribution<double> xy(0, 3000 * std::sqrt(n / 1000.0)), z(0, 300), cote(50, 250);

        const uint32_t tm = static_cast<uint32_t>(masques.size() * 8);
        liste = new (masques.data()) EqListe();
        liste->Init(tm, kCA);
        liste->AjouteFixe(kPA);
        // A face seen from above at height h hides the prism below it.
        for (int32_t i = 0; i < n; ++i) {
            const double x = xy(g), y = xy(g), c = cote(g), h = z(g);
            const XPlan p[5] = {Plan(XPoint3(x, 0, 0), XVecteur3(-1000, 0, 0)),
                                Plan(XPoint3(x + c, 0, 0), XVecteur3(1000, 0, 0)),
                                Plan(XPoint3(0, y, 0), XVecteur3(0, -1000, 0)),
                                Plan(XPoint3(0, y + c, 0), XVecteur3(0, 1000, 0)),
                                Plan(XPoint3(0, 0, h), XVecteur3(0, 0, 1000))};
            liste->AjouteFac(5, p);
        }

        const uint32_t to = static_cast<uint32_t>(objets.size() * 8);
        racine = new (objets.data()) PersGroupe();
        racine->Init(to);
        Attribut a;
        // Each element: a box of 100 segments, a grid of edges 100 units wide.
        for (int32_t k = 0; k < n; ++k) {
            PersGroupe* s = racine->GetSGroupe();
            const double x = xy(g), y = xy(g), h = z(g);
            for (int32_t i = 0; i < kSegParGroupe / 2; ++i) {
                const double t = 2.0 * i;
                s->AjouteSeg(XPoint3(x, y + t, h), XPoint3(x + 100, y + t, h + t / 4), a);
                s->AjouteSeg(XPoint3(x + t, y, h), XPoint3(x + t, y + 100, h - t / 4), a);
            }
            racine->AjouteLeSuivant();
        }
    }

    // Every segment wholly visible again.
    void Remettre() {
        CoupSeg::RAZSurplu();
        PersObj* s = racine->GetFirst();
        for (int32_t k = 0; k < racine->GetNbElem(); ++k, s = racine->GetNext(s)) {
            const PersGroupe* sg = static_cast<const PersGroupe*>(s);
            PersObj* m = sg->GetFirst();
            for (int32_t i = 0; i < sg->GetNbElem(); ++i, m = sg->GetNext(m))
                static_cast<PersSeg*>(m)->SetCoupe(kVI);
        }
    }
};

void Segments(benchmark::State& state, bool index) {
    Scene scene(static_cast<int32_t>(state.range(0)));
    // Seen from above, as the masks were built.
    PVec3 dessus;
    dessus.Init(XVecteur3(0, 0, 1));
    int64_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Remettre();
        state.ResumeTiming();
        IndexMasques im;
        if (index && im.Construire(*scene.liste, *scene.racine, dessus))
            scene.racine->PartVisible(*scene.liste, im);
        else
            scene.racine->PartVisible(*scene.liste);
        scene.racine->KillPetitSeg();
        benchmark::ClobberMemory();
    }
    PersObj* s = scene.racine->GetFirst();
    for (int32_t k = 0; k < scene.racine->GetNbElem(); ++k, s = scene.racine->GetNext(s)) {
        const PersGroupe* sg = static_cast<const PersGroupe*>(s);
        PersObj* m = sg->GetFirst();
        for (int32_t i = 0; i < sg->GetNbElem(); ++i, m = sg->GetNext(m))
            pieces += static_cast<PersSeg*>(m)->GetNbSousElement();
    }
    state.counters["visible_pieces"] = static_cast<double>(pieces);
    state.SetItemsProcessed(state.iterations() * scene.nb * kSegParGroupe);
    CoupSeg::fSurplu = nullptr;
}
void BM_PartVisibleSegments(benchmark::State& state) {
    Segments(state, true);
}
void BM_PartVisibleSegmentsFullWalk(benchmark::State& state) {
    Segments(state, false);
}
BENCHMARK(BM_PartVisibleSegments)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartVisibleSegmentsFullWalk)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
