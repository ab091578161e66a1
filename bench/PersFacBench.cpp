// Hidden-line pass of surfaces: 100,000 facets in 1,000 element groups
// (a roof of 10 by 10 facets each) cut by 1,000 plane masks (the prisms
// behind faces seen from above) through the run's mask list, the cuts merged
// in the facet cut records and their overflow pools. Reports facets per
// second and the visible area left. Also with 4,000 groups under 4,000 masks on
// four times the ground, with the index of masks and with the full walk.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <random>
#include <vector>

#include "geometry/Plan.h"
#include "perspective/Attribut.h"
#include "perspective/CoupFac.h"
#include "perspective/EqListe.h"
#include "perspective/IndexMasques.h"
#include "perspective/PersFac.h"
#include "perspective/PersGroupe.h"

namespace {

constexpr int32_t kCote = 10;  // facets per side of a group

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
        : objets(size_t(8 << 20) * n / 1000), masques(size_t(1 << 17) * n / 1000),
          surplu(size_t(8 << 20) * n / 1000), nb(n) {
        XPlan::InitEcart(0.1);
        PVX::InitEpsilon(2.0);
        CoupFac::InitSurplu(reinterpret_cast<char*>(surplu.data()), static_cast<uint32_t>(surplu.size() * 8));
        std::mt19937 g(35);
        std::uniform_real_distribution<double> xy(0, 3000 * std::sqrt(n / 1000.0)), z(0, 300), cote(50, 250), pente(-0.3, 0.3);

        const uint32_t tm = static_cast<uint32_t>(masques.size() * 8);
        liste = new (masques.data()) EqListe();
        liste->Init(tm, kCA);
        liste->AjouteFixe(kPA);
        for (int32_t i = 0; i < n; ++i) {
            const double x = xy(g), y = xy(g), c = cote(g), h = z(g);
            // A face seen from above at height h hides the prism below it.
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
        // Each element: a sloping roof of 10 by 10 facets, 10 units each.
        for (int32_t k = 0; k < n; ++k) {
            PersGroupe* s = racine->GetSGroupe();
            const double x = xy(g), y = xy(g), h = z(g), px = pente(g), py = pente(g);
            auto point = [&](int32_t i, int32_t j) {
                const double dx = 10.0 * i, dy = 10.0 * j;
                return XPoint3(x + dx, y + dy, h + px * dx + py * dy);
            };
            for (int32_t i = 0; i < kCote; ++i)
                for (int32_t j = 0; j < kCote; ++j) {
                    const XPoint3 q[4] = {point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)};
                    s->AjouteFac(q, a);
                }
            racine->AjouteLeSuivant();
        }
    }

    template <class Fn>
    void PourChaque(Fn f) {
        PersObj* s = racine->GetFirst();
        for (int32_t k = 0; k < racine->GetNbElem(); ++k, s = racine->GetNext(s)) {
            const PersGroupe* sg = static_cast<const PersGroupe*>(s);
            PersObj* m = sg->GetFirst();
            for (int32_t i = 0; i < sg->GetNbElem(); ++i, m = sg->GetNext(m))
                f(*static_cast<PersFac*>(m));
        }
    }
    // Every facet wholly visible again.
    void Remettre() {
        CoupFac::RAZSurplu();
        PourChaque([](PersFac& f) { f.SetCoupe(kVI); });
    }
};

void Facettes(benchmark::State& state, bool index) {
    Scene scene(static_cast<int32_t>(state.range(0)));
    // Seen from above, as the masks were built.
    PVec3 dessus;
    dessus.Init(XVecteur3(0, 0, 1));
    for (auto _ : state) {
        state.PauseTiming();
        scene.Remettre();
        state.ResumeTiming();
        IndexMasques im;
        if (index && im.Construire(*scene.liste, *scene.racine, dessus))
            scene.racine->PartVisible(*scene.liste, im);
        else
            scene.racine->PartVisible(*scene.liste);
        benchmark::ClobberMemory();
    }
    double aire = 0;
    int64_t sousFacettes = 0;
    scene.PourChaque([&](PersFac& f) {
        aire += f.GetAire();
        sousFacettes += f.EstVide() ? 0 : f.GetNbSousFacette();
    });
    state.counters["visible_area"] = aire;
    state.counters["visible_subfacets"] = static_cast<double>(sousFacettes);
    state.SetItemsProcessed(state.iterations() * scene.nb * kCote * kCote);
    CoupFac::fSurplu = nullptr;
}
void BM_PartVisibleFacettes(benchmark::State& state) {
    Facettes(state, true);
}
void BM_PartVisibleFacettesFullWalk(benchmark::State& state) {
    Facettes(state, false);
}
BENCHMARK(BM_PartVisibleFacettes)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartVisibleFacettesFullWalk)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
