// A hidden-line perspective of a floor of 16 x 16 rooms: 4 m rooms, walls 20
// cm thick and 2.5 m high along every side, one window in each wall, on a
// slab; 544 walls, 544 windows and the slab, built through the wall and
// opening histories. Each phase of the run is reported on its own: the
// replay of the histories, the sizing pass, the placing pass (volumes, masks
// and primitives of every block) and the visibility pass. The run buffer is
// taken once; the passes allocate nothing per element.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/PntC.h"
#include "database/Regeneration.h"
#include "database/ServicesPers.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "elements/ServicesElementsKiv.h"
#include "perspective/BlocPers.h"
#include "perspective/InitPers.h"
#include "perspective/InstallerPersGenres.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "perspective/ServicesPersMasque.h"  // the tests' mask behaviour of the element base

namespace {

constexpr int kNbPieces = 16;
constexpr double kPiece = 400000.0;     // 4 m
constexpr double kEpaisseur = 20000.0;  // 20 cm
constexpr double kHauteur = 250000.0;   // 2.5 m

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
    e->CalculEncombrement();
    base.AjouterElement(e, 0, 0);
    const uint32_t id = e->GetID();
    base.Unlock();
    return id;
}

// A wall centred on p1-p2 with a 1.2 m window in its middle, sill at 0.9 m.
void MurFenetre(BaseDD& base, const XPoint3& p1, const XVecteur3& u, const XVecteur3& n) {
    const XVecteur3 haut(0.0, 0.0, 1000.0);
    const XPoint3 p2 = p1 + u * kPiece;
    PntC c1, c2, c3;
    c1.Init(&p1);
    c2.Init(&p2);
    c3.Init(&haut);
    Historique* h = nullptr;
    Bloc* b = Nouveau<Bloc>(base, Bloc::kMur, 3, 7, &h);
    h->SetPntC(c1, 1);
    h->SetPntC(c2, 2);
    h->SetPntC(c3, 3);
    Params(h, {kEpaisseur, 0, kHauteur, 2, 0, 1, 0});
    const uint32_t mur = Ajouter(base, b);

    const XPoint3 clic =
        p1 + u * (kPiece / 2) + n * (kEpaisseur / 2) + XVecteur3(0.0, 0.0, 150000.0);
    // The initialiser first: it starts the element afresh.
    Ouv* fenetre = base.Nouveau<Ouv>(1, 5);
    fenetre->IOuv(&base, nullptr, 0, mur);
    fenetre->GetNewHistorique(&h, Ouv::kOuverture, 1, 5);
    PntC c;
    c.Init(&clic);
    h->SetPntC(c, 1);
    Params(h, {120000, 120000, 90000, 0, 2});
    Ajouter(base, fenetre);
    base.GetElem(mur)->MiseAJourFamille(0);
    base.Unlock();
}

void Remplit(BaseDD& base) {
    const XVecteur3 x(1.0, 0.0, 0.0), y(0.0, 1.0, 0.0);
    for (int j = 0; j <= kNbPieces; ++j)
        for (int i = 0; i < kNbPieces; ++i) {
            MurFenetre(base, XPoint3(i * kPiece, j * kPiece, 0.0), x, y);
            MurFenetre(base, XPoint3(j * kPiece, i * kPiece, 0.0), y, x * -1.0);
        }
    // The slab under the rooms.
    const double l = kNbPieces * kPiece;
    const double m = kEpaisseur / 2;
    const XPoint3 bas[4] = {{-m, -m, -kEpaisseur},
                            {l + m, -m, -kEpaisseur},
                            {l + m, l + m, -kEpaisseur},
                            {-m, l + m, -kEpaisseur}};
    const XPoint3 dessus[4] = {{-m, -m, 0}, {l + m, -m, 0}, {l + m, l + m, 0}, {-m, l + m, 0}};
    Bloc* dalle = base.Nouveau<Bloc>();
    dalle->IBloc(bas, dessus, &base, nullptr, 0);
    dalle->CalculEncombrement();
    base.AjouterElement(dalle, 0, 0);
    base.Unlock();
}

uint64_t Memoire() {
    return 400000000;
}

struct Lancement {
    Lancement() {
        kiv::elements::InstallerElements();
        ElemBase::AtLaunch();
        BaseDD::AtLaunch();
        SetSourceFreeMem(&Memoire);
        InitPers();
        kiv::perspective::InstallerPersGenres();
        kiv::database::SetServicesPers(&services);
        base.IBaseDD(nullptr, 0, 1);
        Remplit(base);
        Regeneration::ExecuteAllHistorique(base, 1);
    }
    ~Lancement() {
        kiv::database::SetServicesPers(nullptr);
        kiv::perspective::RetirerPersGenres();
        DeleteBufPers();
        SetSourceFreeMem(nullptr);
        BaseDD::AtExit();
        ElemBase::AtExit();
        kiv::elements::RetirerElements();
    }
    ServicesPersMasque services;
    BaseDD base;
};

PrmPers Parametres() {
    PrmPers p;
    p.SetOnlySelect(0);
    p.SetAll(1, 0, 0, 0);
    const double l = kNbPieces * kPiece;
    p.SetObs(XPoint3(-0.4 * l, -0.7 * l, 0.5 * l));
    return p;
}

// Result segments, nested groups included.
int64_t NbSegments(const PersGroupe* g) {
    int64_t n = 0;
    const PersObj* m = g->GetFirst();
    for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m))
        n += m->GetType() == kPersGroupe ? NbSegments(static_cast<const PersGroupe*>(m))
                                         : (m->GetType() == kPersSeg ? 1 : 0);
    return n;
}

constexpr int64_t kNbElements = 2 * 2 * kNbPieces * (kNbPieces + 1) + 1;

void Compte(benchmark::State& state) {
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbElements);
}

void BM_PiecesRegeneration(benchmark::State& state) {
    Lancement l;
    for (auto _ : state)
        benchmark::DoNotOptimize(Regeneration::ExecuteAllHistorique(l.base, 1));
    Compte(state);
}
BENCHMARK(BM_PiecesRegeneration)->Unit(benchmark::kMillisecond);

void BM_PiecesDimension(benchmark::State& state) {
    Lancement l;
    for (auto _ : state) {
        PrmPers p = Parametres();
        benchmark::DoNotOptimize(l.base.GetTaillePers(p));
        benchmark::DoNotOptimize(p.GetTaillePlace());
    }
    Compte(state);
}
BENCHMARK(BM_PiecesDimension)->Unit(benchmark::kMillisecond);

// The placing pass, and the visibility pass on what it placed.
void Passes(benchmark::State& state, bool visibilite) {
    Lancement l;
    PrmPers dimension = Parametres();
    l.base.GetTaillePers(dimension);
    std::vector<uint64_t> tampon((dimension.GetTaillePlace() + 7) / 8);
    int64_t segments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrmPers p = Parametres();
        l.base.GetTaillePers(p);
        if (!p.SetPlace(tampon.data(), p.GetTaillePlace())) {
            state.SkipWithError("run buffer");
            break;
        }
        if (!visibilite)
            state.ResumeTiming();
        l.base.GetEltPers(&p);
        if (visibilite) {
            state.ResumeTiming();
            p.CalculVisible();
        }
        benchmark::DoNotOptimize(p.GetObjet());
        state.PauseTiming();
        segments = p.GetObjet() != nullptr ? NbSegments(p.GetObjet()) : 0;
        state.ResumeTiming();
    }
    if (segments == 0)
        state.SkipWithError("nothing placed");
    state.counters["bytes"] = double(dimension.GetTaillePlace());
    state.counters["segments"] = double(segments);
    state.counters["elements"] = double(l.base.GetTaillePers(dimension));
    Compte(state);
}

void BM_PiecesPlacement(benchmark::State& state) {
    Passes(state, false);
}
BENCHMARK(BM_PiecesPlacement)->Unit(benchmark::kMillisecond);

void BM_PiecesVisibilite(benchmark::State& state) {
    Passes(state, true);
}
BENCHMARK(BM_PiecesVisibilite)->Unit(benchmark::kMillisecond);

}  // namespace
