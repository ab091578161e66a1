// The face mesh of a wall 60 m long with 50 windows, rebuilt from its block
// by the database's replay as after every change of the wall: the face cut
// by the windows' holes, turned into quads and filtered lines. Reports the
// time per face and the mesh's counts.
#include <benchmark/benchmark.h>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/PntC.h"
#include "database/Regeneration.h"
#include "elements/Bloc.h"
#include "elements/MultiFace.h"
#include "elements/Ouv.h"
#include "elements/ServicesElementsKiv.h"
#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "perspective/MultiFaceFiltre.h"

namespace {

constexpr uint32_t kNbFenetres = 50;
constexpr double kLongueur = 60000.0;

uint32_t Ajouter(BaseDD& base, ElemBase* e) {
    base.AjouterElement(e, 0, 0);
    const uint32_t id = e->GetID();
    base.Unlock();
    return id;
}

// The wall along x, 200 thick, 2500 high, its front face in y = 100, and
// 50 windows 600 wide from 900 to 2100 high, one every 1200; the front
// face's mesh. Its identifier, 0 on failure.
uint32_t Remplit(BaseDD& base) {
    const XPoint3 bas[4] = {{0, 100, 0}, {kLongueur, 100, 0}, {kLongueur, -100, 0}, {0, -100, 0}};
    const XPoint3 haut[4] = {{0, 100, 2500}, {kLongueur, 100, 2500}, {kLongueur, -100, 2500}, {0, -100, 2500}};
    Bloc* b = base.Nouveau<Bloc>();
    b->IBloc(bas, haut, &base, nullptr, 0);
    const uint32_t mur = Ajouter(base, b);
    for (uint32_t i = 0; i < kNbFenetres; ++i) {
        const double x = 300.0 + 1200.0 * i;
        Ouv* o = base.Nouveau<Ouv>(4, 2);
        o->IOuv(&base, nullptr, 0, mur);
        Historique* h = nullptr;
        o->GetNewHistorique(&h, Ouv::kOuverture4Pt, 4, 2);
        const XPoint3 coins[4] = {{x, 100, 900}, {x, 100, 2100}, {x + 600, 100, 2100}, {x + 600, 100, 900}};
        for (uint32_t k = 0; k < 4; ++k) {
            PntC c;
            c.Init(&coins[k]);
            h->SetPntC(c, k + 1);
        }
        h->SetParam(0, 1);
        h->SetParam(0, 2);
        if (o->ExecuteHistos() != 0)
            return 0;
        Ajouter(base, o);
    }
    uint32_t face = 0;
    for (uint32_t f = 0; f < 4; ++f) {
        XPoint3 c[4];
        static_cast<Bloc*>(base.GetElem(mur))->GetContourFace(f, c);
        base.Unlock();
        if (c[0].y == 100 && c[1].y == 100 && c[2].y == 100)
            face = f;
    }
    MultiFace* m = MultiFace::Nouveau(base, MultiFace::CalculTailleMax());
    m->IMultiFace(&base, nullptr, 0, 0, 0, 0);
    m->SetTypeMF(int16_t(face));
    m->SetIDPere(mur);
    m->FlagON(ElemFlag::kPartieGeneree);
    Historique* h = nullptr;
    m->GetNewHistorique(&h, MultiFace::kFaceDeBloc, 0, 0);
    m->FlagON(ElemFlag::kHistorique);
    m->CalculTaille(MultiFace::kFaceDeBloc);
    const uint32_t id = Ajouter(base, m);
    base.GetElem(mur)->MiseAJourFamille(0);
    base.Unlock();
    return id;
}

struct Lancement {
    Lancement() {
        kiv::elements::InstallerElements();
        ElemBase::AtLaunch();
        BaseDD::AtLaunch();
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        SetServicesMultiFace(&kiv::perspective::GetServicesMultiFaceKiv());
    }
    ~Lancement() {
        SetServicesMultiFace(nullptr);
        BaseDD::AtExit();
        ElemBase::AtExit();
        kiv::elements::RetirerElements();
    }
};

void BM_FaceDeBlocCinquanteFenetres(benchmark::State& state) {
    Lancement lancement;
    BaseDD base;
    base.IBaseDD(nullptr, 0, 1);
    const uint32_t id = Remplit(base);
    if (id == 0) {
        state.SkipWithError("wall not built");
        return;
    }
    int16_t code = 0;
    for (auto _ : state) {
        code |= Regeneration::ExecuteHistorique(base, id);
        benchmark::ClobberMemory();
    }
    if (code != 0)
        state.SkipWithError("the face could not be rebuilt");
    auto* m = static_cast<MultiFace*>(base.GetElem(id));
    state.counters["points"] = double(m->GetNbPoint());
    state.counters["segments"] = double(m->GetNbSegment());
    state.counters["quads"] = double(m->GetNbFacette4());
    state.counters["triangles"] = double(m->GetNbFacette3());
    base.Unlock();
}
BENCHMARK(BM_FaceDeBlocCinquanteFenetres)->Unit(benchmark::kMicrosecond);

}  // namespace
