// A floor of n x n rooms built through the wall and opening histories: rooms
// of 4 m, walls 20 cm thick and 2.5 m high along every side with a 1.2 m
// window in the middle of each, on a slab. 2 n (n + 1) walls, as many
// windows, and the slab. Shared by the tests and the benchmarks.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/PntC.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"

namespace maison {

inline constexpr double kPiece = 400000.0;     // 4 m
inline constexpr double kEpaisseur = 20000.0;  // 20 cm
inline constexpr double kHauteur = 250000.0;   // 2.5 m

// Elements of a floor of n x n rooms.
constexpr int64_t NbElements(int n) {
    return 2 * 2 * int64_t(n) * (n + 1) + 1;
}

template <class K>
K* Nouveau(BaseDD& base, uint32_t fonction, uint32_t nbPntC, uint32_t nbParam, Historique** h) {
    K* e = base.Nouveau<K>(nbPntC, nbParam);
    e->IElemBase(&base, nullptr);
    e->GetNewHistorique(h, fonction, nbPntC, nbParam);
    return e;
}

inline void Params(Historique* h, std::initializer_list<double> valeurs) {
    uint32_t n = 1;
    for (double v : valeurs)
        h->SetParam(v, n++);
}

inline uint32_t Ajouter(BaseDD& base, ElemBase* e) {
    e->ExecuteHistos();
    e->CalculEncombrement();
    base.AjouterElement(e, 0, 0);
    const uint32_t id = e->GetID();
    base.Unlock();
    return id;
}

// A wall centred on p1-p2 with a 1.2 m window in its middle, sill at 0.9 m.
inline void MurFenetre(BaseDD& base, const XPoint3& p1, const XVecteur3& u, const XVecteur3& n) {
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

    const XPoint3 clic = p1 + u * (kPiece / 2) + n * (kEpaisseur / 2) + XVecteur3(0.0, 0.0, 150000.0);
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

// The walls and windows of n x n rooms, then the slab under them.
inline void Remplit(BaseDD& base, int n) {
    const XVecteur3 x(1.0, 0.0, 0.0), y(0.0, 1.0, 0.0);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i < n; ++i) {
            MurFenetre(base, XPoint3(i * kPiece, j * kPiece, 0.0), x, y);
            MurFenetre(base, XPoint3(j * kPiece, i * kPiece, 0.0), y, x * -1.0);
        }
    const double l = n * kPiece;
    const double m = kEpaisseur / 2;
    const XPoint3 bas[4] = {{-m, -m, -kEpaisseur}, {l + m, -m, -kEpaisseur}, {l + m, l + m, -kEpaisseur},
                            {-m, l + m, -kEpaisseur}};
    const XPoint3 dessus[4] = {{-m, -m, 0}, {l + m, -m, 0}, {l + m, l + m, 0}, {-m, l + m, 0}};
    Bloc* dalle = base.Nouveau<Bloc>();
    dalle->IBloc(bas, dessus, &base, nullptr, 0);
    dalle->CalculEncombrement();
    base.AjouterElement(dalle, 0, 0);
    base.Unlock();
}

}  // namespace maison
