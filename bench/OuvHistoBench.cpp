// Regenerating a database of 40,000 walls with two openings each (a door
// from a point and its sizes, a window from four corners), as a change of
// level or an open document does: the walls replayed first, then every
// opening fitted through its wall again by the database's regeneration.
// 120,000 elements; reports the time per opening.
#include <benchmark/benchmark.h>

#include "fakes/LancementElements.h"

#include <cmath>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/PntC.h"
#include "database/Regeneration.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "elements/ServicesElementsKiv.h"

namespace {

constexpr uint32_t kNbMurs = 40000;
constexpr uint32_t kNbOuvertures = 2 * kNbMurs;

template <class K>
K* Nouveau(BaseDD& base, uint32_t fonction, uint32_t nbPntC, uint32_t nbParam, Historique** h) {
    K* e = base.Nouveau<K>(nbPntC, nbParam);
    e->IElemBase(&base, nullptr);
    e->GetNewHistorique(h, fonction, nbPntC, nbParam);
    return e;
}

void Params(Historique* h, std::initializer_list<double> valeurs) {
    uint32_t n = 1;
    for (double v : valeurs)
        h->SetParam(v, n++);
}

uint32_t Ajouter(BaseDD& base, ElemBase* e) {
    e->ExecuteHistos();
    base.AjouterElement(e, 0, 0);
    const uint32_t id = e->GetID();
    base.Unlock();
    return id;
}

// Axis-parallel walls 5000 long, 200 thick, 2500 high, along x or y.
void Remplit(BaseDD& base) {
    const XVecteur3 haut(0.0, 0.0, 1000.0);
    for (uint32_t i = 1; i <= kNbMurs; ++i) {
        const double x = double(i % 200) * 8000.0;
        const double y = double(i / 200) * 8000.0;
        const bool selonX = i % 2 == 0;
        const XVecteur3 u = selonX ? XVecteur3(1.0, 0.0, 0.0) : XVecteur3(0.0, 1.0, 0.0);
        const XVecteur3 n = selonX ? XVecteur3(0.0, 1.0, 0.0) : XVecteur3(-1.0, 0.0, 0.0);
        const XPoint3 p1(x, y, 0.0);
        const XPoint3 p2 = p1 + u * 5000.0;
        PntC c1, c2, c3;
        c1.Init(&p1);
        c2.Init(&p2);
        c3.Init(&haut);
        Historique* h = nullptr;
        Bloc* b = Nouveau<Bloc>(base, Bloc::kMur, 3, 7, &h);
        h->SetPntC(c1, 1);
        h->SetPntC(c2, 2);
        h->SetPntC(c3, 3);
        Params(h, {200, 0, 2500, 2, 0, 1, 0});
        const uint32_t mur = Ajouter(base, b);

        // A door at a quarter of the wall, on face 0.
        const XPoint3 clic = p1 + u * 1250.0 + n * 100.0 + XVecteur3(0.0, 0.0, 1000.0);
        Ouv* porte = Nouveau<Ouv>(base, Ouv::kOuverture, 1, 5, &h);
        porte->IOuv(&base, nullptr, 0, mur);
        PntC c;
        c.Init(&clic);
        h->SetPntC(c, 1);
        Params(h, {900, 2150, 0, 0, 2});
        Ajouter(base, porte);

        // A window at three quarters, from its four corners on face 0.
        Ouv* fenetre = Nouveau<Ouv>(base, Ouv::kOuverture4Pt, 4, 2, &h);
        fenetre->IOuv(&base, nullptr, 0, mur);
        const XPoint3 o = p1 + u * 3500.0 + n * 100.0;
        const XPoint3 coins[4] = {o + XVecteur3(0, 0, 900), o + XVecteur3(0, 0, 2100),
                                  o + u * 1200.0 + XVecteur3(0, 0, 2100),
                                  o + u * 1200.0 + XVecteur3(0, 0, 900)};
        for (uint32_t k = 0; k < 4; ++k) {
            c.Init(&coins[k]);
            h->SetPntC(c, k + 1);
        }
        Params(h, {0, 0});
        Ajouter(base, fenetre);
        base.GetElem(mur)->MiseAJourFamille(0);
        base.Unlock();
    }
}

void BM_RegenererOuvertures(benchmark::State& state) {
    Lancement lancement;
    BaseDD base;
    base.IBaseDD(nullptr, 0, 1);
    Remplit(base);
    if (base.GetNbElem() != kNbMurs + kNbOuvertures) {
        state.SkipWithError("database not filled");
        return;
    }
    int16_t code = 0;
    for (auto _ : state) {
        code |= Regeneration::ExecuteAllHistorique(base, 1);
        benchmark::ClobberMemory();
    }
    if (code != 0)
        state.SkipWithError("a replay failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbOuvertures);
    state.counters["per_opening"] =
        benchmark::Counter(double(kNbOuvertures), benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_RegenererOuvertures)->Unit(benchmark::kMillisecond);

}  // namespace
