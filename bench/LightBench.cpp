// Lighting of a run's result: 100,000 facets in 1,000 element groups (a roof
// of 10 by 10 facets each) under a sun. Colouring every corner by a shading
// rule, and the whole shadow pass against 1,000 block volumes: the shadow
// masks seen from the sun, then the split into lit and shadowed parts. The
// shadow pass also over 4,000 groups and 4,000 blocks on four times the
// ground, with the index of masks and with the full walk of the masks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "foundation/BDate.h"
#include "perspective/IndexMasques.h"
#include "geometry/Plan.h"
#include "perspective/Attribut.h"
#include "perspective/CoupFac.h"
#include "perspective/Light.h"
#include "perspective/PersFac.h"
#include "perspective/PersGroupe.h"
#include "perspective/VolBloc.h"
#include "perspective/VolGroupe.h"

namespace {

constexpr int32_t kNbGroupes = 1000;
constexpr int32_t kCote = 10;  // facets per side of a group

struct Scene {
    std::vector<uint64_t> source;
    std::vector<uint64_t> destination;
    std::vector<uint64_t> volumes;
    std::vector<uint64_t> surplu;
    PersGroupe* resultat = nullptr;
    PersGroupe* dest = nullptr;
    VolGroupe* vol = nullptr;

    // n groups and n blocks on a ground of side 3000 sqrt(n / 1000).
    explicit Scene(int32_t n)
        : source(size_t(8 << 20) * n / 1000), destination(size_t(16 << 20) * n / 1000),
          volumes(size_t(1 << 18) * n / 1000), surplu(size_t(8 << 20) * n / 1000) {
        XPlan::InitEcart(0.1);
        PVX::InitEpsilon(2.0);
        CoupFac::InitSurplu(reinterpret_cast<char*>(surplu.data()), static_cast<uint32_t>(surplu.size() * 8));
        std::mt19937 g(41);
        std::uniform_real_distribution<double> xy(0, 3000 * std::sqrt(n / 1000.0)), z(0, 300), cote(20, 80),
            pente(-0.3, 0.3);

        vol = new (volumes.data()) VolGroupe();
        vol->Init(static_cast<uint32_t>(volumes.size() * 8));
        for (int32_t i = 0; i < n; ++i) {
            const double x = xy(g), y = xy(g), c = cote(g), h = z(g) + 400;
            const XPoint3 bas[4] = {{x, y, h}, {x + c, y, h}, {x + c, y + c, h}, {x, y + c, h}};
            const XPoint3 haut[4] = {{x, y, h + c}, {x + c, y, h + c}, {x + c, y + c, h + c}, {x, y + c, h + c}};
            VolBloc* b = new (vol->GetSuivant()) VolBloc();
            b->SetTaille(vol->GetTailleDispo());
            b->Init(bas, haut);
            vol->AjouteLeSuivant();
        }

        resultat = new (source.data()) PersGroupe();
        resultat->Init(static_cast<uint32_t>(source.size() * 8));
        Attribut a;
        a.Init();
        a.SetCouleur(0x808080);
        for (int32_t k = 0; k < n; ++k) {
            PersGroupe* s = resultat->GetSGroupe();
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
            resultat->AjouteLeSuivant();
        }
        resultat->SetVraieTaille();
        dest = new (destination.data()) PersGroupe();
        dest->Init(static_cast<uint32_t>(destination.size() * 8));
    }
};

Scene& LaScene(int32_t n = kNbGroupes) {
    static std::unique_ptr<Scene> s[2];
    std::unique_ptr<Scene>& r = s[n == kNbGroupes ? 0 : 1];
    if (r == nullptr || int32_t(r->resultat->GetNbElem()) != n)
        r = std::make_unique<Scene>(n);
    return *r;
}

void BM_ColorerParSommet(benchmark::State& state) {
    Scene& s = LaScene();
    ColorLight r;
    r.InitAmplifie(50);
    for (auto _ : state) {
        r.Colorer(*s.resultat);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNbGroupes * kCote * kCote);
}
BENCHMARK(BM_ColorerParSommet)->Unit(benchmark::kMillisecond);

void Ombrer(benchmark::State& state, bool index) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    Scene& s = LaScene(n);
    Light l;
    l.InitHeliodon(BDate(2024, 6, 21, 15, 0), 1, 50, 50);
    IndexMasques::fActif = index;
    for (auto _ : state) {
        s.dest->Init();
        l.Ombrer(*s.vol, *s.resultat, *s.dest);
        benchmark::DoNotOptimize(s.dest->GetNbElem());
    }
    IndexMasques::fActif = true;
    state.SetItemsProcessed(state.iterations() * n * kCote * kCote);
}
void BM_OmbrerSoleil(benchmark::State& state) {
    Ombrer(state, true);
}
void BM_OmbrerSoleilFullWalk(benchmark::State& state) {
    Ombrer(state, false);
}
BENCHMARK(BM_OmbrerSoleil)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OmbrerSoleilFullWalk)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
