// The opening's corners from its construction history. Every construction
// fits the hole through the wall: its corners are found on lines that cross
// the block from a reference face to the opposite face, so that two opposite
// faces of the opening lie in the two faces of the wall whatever its
// thickness and slope. They differ in how the outline on the reference face
// is found: a point with a width, a height and a sill height (1100), the
// same measured from another face (1120) or sized by a frame of the frame
// library (1121), four picked corners (1118), two diagonal corners (1119).
//
// All points and planes are in the database frame. Faces, edges, modes and
// flags stored as reals are truncated toward zero; faces and edges to 16
// bits. Faces and edges are checked against the block's numbering: one out
// of range fails the construction.
#include <cmath>

#include "database/BaseDD.h"
#include "database/PntC.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "geometry/Droite.h"
#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "geometry/TMatrice4.h"

namespace {

// A face or an edge: the truncated value kept to 16 bits.
int16_t Numero(double x) {
    return int16_t(uint16_t(uint32_t(TronqueL(x))));
}

bool FaceValide(int16_t f) {
    return f >= 0 && f < int16_t(BlocGeo::kNbFace);
}

bool AreteValide(int16_t e) {
    return e >= 0 && e < int16_t(BlocGeo::kNbSegment);
}

// The line through x along d cut by the plane; false, `coin` unchanged,
// when they are parallel.
bool Couper(const XPoint3& x, const XVecteur3& d, const XPlan& plan, XPoint3& coin) {
    XDroiteInfinie ligne;
    ligne.Init(x, d);
    XPoint3 p;
    if (!ligne.Intersection(plan, p))
        return false;
    coin = p;
    return true;
}

// Crossing the wall from x along d: the corner on the reference plane, then
// the one on the opposite plane. A corner that a parallel line leaves
// uncomputed keeps its value (`dernier` null) or takes the last intersection
// found before it (`dernier` given, updated on every one found).
void Traverser(const XPoint3& x, const XVecteur3& d, const XPlan& rf, const XPlan& ro,
               XPoint3& coinRF, XPoint3& coinRO, XPoint3* dernier) {
    if (Couper(x, d, rf, coinRF)) {
        if (dernier != nullptr)
            *dernier = coinRF;
    } else if (dernier != nullptr) {
        coinRF = *dernier;
    }
    if (Couper(x, d, ro, coinRO)) {
        if (dernier != nullptr)
            *dernier = coinRO;
    } else if (dernier != nullptr) {
        coinRO = *dernier;
    }
}

}  // namespace

int16_t Ouv::ExecuteHisto(Historique* h) {
    if (h == nullptr)
        return -1;
    switch (h->GetNumFonction()) {
        case kOuverture:
            return FCreaOuv(h);
        case kOuverture4Pt:
            return FCreaOuv4Pt(h);
        case kOuverture2Pt:
            return FCreaOuv2Pt(h);
        case kOuvertureVert:
            return FCreaOuvVert(h);
        case kOuvertureHuisserie:
            return FCreaOuvHuis(h);
        default:
            return -1;
    }
}

int16_t Ouv::Terminer(const XPoint3* bas, const XPoint3* haut, int16_t succes,
                      bool toujoursModifie) {
    SetPtBasHaut(bas, haut);
    if (!IsCoherent()) {
        if (toujoursModifie)
            Modified();
        return -1;
    }
    Modified();
    return succes;
}

int16_t Ouv::Percer(Bloc& bloc, const XPoint3& P, uint32_t f, int32_t mode, double largeur,
                    double hauteur, double allege) {
    XPlan rf;
    XPlan ro;
    XPlan pb;
    bloc.GetPlan(rf, f);
    bloc.GetPlanOppose(ro, f);
    bloc.GetPlan(pb, 4);
    const XVecteur3 nF = rf.GetNormal();
    XVecteur3 haut = pb.GetNormal() * -1.0;
    haut.Normer0(1.0);
    const XPoint3 O = pb.GetOrigine();
    // The sill plane, and the picked point brought down (or up) to it.
    const XPlan seuil(O + haut * allege, pb.GetNormal());
    const XVecteur3 H = haut * hauteur;
    XVecteur3 a;
    XVecteur3 b;
    GetPlan2Vec(largeur, mode, int16_t(f), nF, haut, a, b);
    XPoint3 S = P;
    Couper(P, haut, seuil, S);
    XPoint3 bas[4];
    XPoint3 hautes[4];
    GetPtBasHaut(bas, hautes);
    const uint32_t f1 = (f + 1) & 3;
    const uint32_t f2 = (f + 2) & 3;
    const uint32_t f3 = (f + 3) & 3;
    Traverser(S + b, nF, rf, ro, bas[f], bas[f3], nullptr);
    Traverser(S + b + H, nF, rf, ro, hautes[f], hautes[f3], nullptr);
    Traverser(S - a, nF, rf, ro, bas[f1], bas[f2], nullptr);
    Traverser(S - a + H, nF, rf, ro, hautes[f1], hautes[f2], nullptr);
    return Terminer(bas, hautes, 0, false);
}

int16_t Ouv::FCreaOuv(Historique* h) {
    PntC* pc = nullptr;
    const int16_t acces = h->GetPntCPtr(&pc, 1);
    if (acces != 0 || pc == nullptr)
        return acces != 0 ? acces : int16_t(-1);
    // Width, height and sill height are required.
    double largeur = 0.0;
    double hauteur = 0.0;
    double allege = 0.0;
    const int16_t lus =
        int16_t(h->GetParam(&largeur, 1) | h->GetParam(&hauteur, 2) | h->GetParam(&allege, 3));
    if (lus != 0)
        return lus;
    XPoint3 P(0.0, 0.0, 0.0);
    double face = 0.0;
    uint32_t f = 0;
    ElemBase* e = nullptr;
    if (h->GetParam(&face, 4) == 0) {
        const int16_t code = pc->GetPt(&P, fBase);
        if (code != 0)
            return code;
        f = uint16_t(Numero(face));
        e = Element(GetIDPere());
    } else {
        // The point names the block and keeps the face with it.
        P = pc->GetPtStocke();
        f = uint32_t(pc->GetMod1()) & 0xFFFF;
        e = Element(pc->GetId1());
    }
    if (e == nullptr || e->GetType() != ElemType::kBloc)
        return -1;
    double mode = 2.0;
    h->GetParam(&mode, 5);
    if (f >= 4)
        f = 0;
    return Percer(*static_cast<Bloc*>(e), P, f, TronqueL(mode), largeur, hauteur, allege);
}

int16_t Ouv::FCreaOuvHuis(Historique* h) {
    PntC* pc = nullptr;
    const int16_t acces = h->GetPntCPtr(&pc, 1);
    if (acces != 0 || pc == nullptr)
        return acces != 0 ? acces : int16_t(-1);
    // The sill height and the frame entry are required.
    double allege = 0.0;
    double entree = 0.0;
    const int16_t lus = int16_t(h->GetParam(&allege, 1) | h->GetParam(&entree, 2));
    if (lus != 0)
        return lus;
    uint32_t n = 0;
    if (entree >= 4294967295.0)
        n = 4294967295u;
    else if (entree > 0.0)
        n = uint32_t(entree);
    if (n == 0)
        return -1;
    double face = 0.0;
    h->GetParam(&face, 3);
    uint32_t f = uint16_t(Numero(face));
    if (f >= 4)
        f = 0;
    double mode = 2.0;
    h->GetParam(&mode, 4);
    XPoint3 P(0.0, 0.0, 0.0);
    const int16_t code = pc->GetPt(&P, fBase);
    if (code != 0)
        return code;
    ElemBase* e = Element(GetIDPere());
    if (e == nullptr || e->GetType() != ElemType::kBloc || fBase == nullptr)
        return -1;
    BaseDD* bibliotheque = fBase->GetHuiBase(n);
    if (bibliotheque == nullptr)
        return -1;
    XPoint3 lo;
    XPoint3 hi;
    bibliotheque->GetEncombrement(&lo, &hi);
    if (lo == hi) {
        // A box of nothing through the placement matrix: measured again
        // without it, the matrix and its mode restored after.
        TMatrice4 matrice;
        XVecteur3 echelle;
        bibliotheque->GetMatrice(&matrice, &echelle);
        const bool avecMatrice = bibliotheque->UseMatrice();
        bibliotheque->SetUseMatrice(0);
        bibliotheque->CalculEncombrement(true);
        bibliotheque->GetEncombrement(&lo, &hi);
        bibliotheque->SetMatrice(&matrice, &echelle);
        bibliotheque->SetUseMatrice(avecMatrice ? 1 : 0);
        bibliotheque->CalculEncombrement(true);
    }
    // The database may have moved the father while the library was read.
    e = Element(GetIDPere());
    if (e == nullptr || e->GetType() != ElemType::kBloc)
        return -1;
    return Percer(*static_cast<Bloc*>(e), P, f, TronqueL(mode), hi.x - lo.x, hi.z - lo.z, allege);
}

int16_t Ouv::FCreaOuvVert(Historique* h) {
    PntC* pc = nullptr;
    const int16_t acces = h->GetPntCPtr(&pc, 1);
    if (acces != 0 || pc == nullptr)
        return acces != 0 ? acces : int16_t(-1);
    double largeur = 0.0;
    double hauteur = 0.0;
    double decalage = 0.0;
    double face = 0.0;
    XPoint3 P(0.0, 0.0, 0.0);
    const int16_t lus =
        int16_t(h->GetParam(&largeur, 1) | h->GetParam(&hauteur, 2) | h->GetParam(&decalage, 3) |
                h->GetParam(&face, 4) | pc->GetPt(&P, fBase));
    if (lus != 0)
        return lus;
    double seconde = 0.0;
    const int16_t codeSeconde = h->GetParam(&seconde, 5);
    double mode = 2.0;
    h->GetParam(&mode, 6);
    const int16_t f = Numero(face);
    const int16_t g = Numero(seconde);
    if (!FaceValide(f) || !FaceValide(g))
        return -1;
    ElemBase* e = Element(GetIDPere());
    if (e == nullptr || e->GetType() != ElemType::kBloc)
        return -1;
    Bloc& bloc = *static_cast<Bloc*>(e);
    if (g == f || uint32_t(g) == GetFaceOppose(uint32_t(f)))
        return -1;
    XPlan pg;
    bloc.GetPlan(pg, uint32_t(g));
    XPoint3 lo;
    XPoint3 hi;
    bloc.GetEncombrement(&lo, &hi);
    XPoint3 Q = P;
    if (!Couper(P, XVecteur3(0.0, 0.0, 1.0), pg, Q))
        Q = XPoint3(P.x, P.y, hi.z + 10000.0);
    XPlan rf;
    XPlan ro;
    bloc.GetPlan(rf, uint32_t(f));
    bloc.GetPlanOppose(ro, uint32_t(f));
    const XVecteur3 nF = rf.GetNormal();
    XVecteur3 x;
    XVecteur3 haut;
    rf.GetVecDir(x, haut);
    const XPlan seuil(Q + haut * decalage, haut);
    const XVecteur3 H = haut * hauteur;
    XVecteur3 a;
    XVecteur3 b;
    GetPlan2Vec(largeur, TronqueL(mode), f, nF, haut, a, b);
    XPoint3 S = P;
    Couper(P, haut, seuil, S);
    XPoint3 bas[4];
    XPoint3 hautes[4];
    GetPtBasHaut(bas, hautes);
    // Whatever the reference face, the opening's face 0 lies in it.
    Traverser(S + b, nF, rf, ro, bas[0], bas[3], nullptr);
    Traverser(S + b + H, nF, rf, ro, hautes[0], hautes[3], nullptr);
    Traverser(S - a, nF, rf, ro, bas[1], bas[2], nullptr);
    Traverser(S - a + H, nF, rf, ro, hautes[1], hautes[2], nullptr);
    return Terminer(bas, hautes, codeSeconde, false);
}

int16_t Ouv::FCreaOuv4Pt(Historique* h) {
    double face = 0.0;
    int16_t f = 0;
    if (h->GetParam(&face, 1) == 0) {
        f = Numero(face);
    } else {
        PntC* pc = nullptr;
        const int16_t acces = h->GetPntCPtr(&pc, 1);
        if (acces != 0 || pc == nullptr)
            return acces != 0 ? acces : int16_t(-1);
        f = int16_t(uint16_t(uint32_t(pc->GetMod1()) >> 16));
    }
    if (!FaceValide(f))
        return -1;
    double vertical = 0.0;
    h->GetParam(&vertical, 2);
    XPoint3 p[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    int16_t points = 0;
    for (uint32_t k = 0; k < 4; ++k)
        points = int16_t(points | h->GetPt(&p[k], k + 1, fBase));
    ElemBase* e = Element(GetIDPere());
    if (e == nullptr || e->GetType() != ElemType::kBloc)
        return -1;
    Bloc& bloc = *static_cast<Bloc*>(e);
    XPlan rf;
    XPlan ro;
    bloc.GetPlan(rf, uint32_t(f));
    bloc.GetPlanOppose(ro, uint32_t(f));
    XPoint3 origine;
    XVecteur3 d;
    bloc.GetPlanCN(uint32_t(f), origine, d);
    if (TronqueL(vertical) == 1)
        d = XVecteur3(0.0, 0.0, 1.0);
    XPoint3 bas[4];
    XPoint3 hautes[4];
    GetPtBasHaut(bas, hautes);
    XPoint3 dernier(0.0, 0.0, 0.0);
    Traverser(p[0], d, rf, ro, bas[1], bas[2], &dernier);
    Traverser(p[1], d, rf, ro, hautes[1], hautes[2], &dernier);
    Traverser(p[2], d, rf, ro, hautes[0], hautes[3], &dernier);
    Traverser(p[3], d, rf, ro, bas[0], bas[3], &dernier);
    return Terminer(bas, hautes, points, true);
}

int16_t Ouv::FCreaOuv2Pt(Historique* h) {
    double face = 0.0;
    double arete = 0.0;
    int16_t f = 0;
    int16_t a = 0;
    if (h->GetParam(&arete, 2) == 0) {
        // Given as values, the face must be there too.
        if (h->GetParam(&face, 1) != 0)
            return -1;
        f = Numero(face);
        a = Numero(arete);
    } else {
        PntC* pc = nullptr;
        const int16_t acces = h->GetPntCPtr(&pc, 1);
        if (acces != 0 || pc == nullptr)
            return acces != 0 ? acces : int16_t(-1);
        const uint32_t m = uint32_t(pc->GetMod1());
        f = int16_t(uint16_t(m >> 16));
        a = int16_t(int8_t(uint8_t(m & 0xFF)));
    }
    if (!FaceValide(f))
        return -1;
    double vertical = 0.0;
    h->GetParam(&vertical, 3);
    XPoint3 p1(0.0, 0.0, 0.0);
    XPoint3 p2(0.0, 0.0, 0.0);
    const int16_t points = int16_t(h->GetPt(&p1, 1, fBase) | h->GetPt(&p2, 2, fBase));
    if (!AreteValide(a))
        return -1;
    ElemBase* e = Element(GetIDPere());
    if (e == nullptr || e->GetType() != ElemType::kBloc)
        return -1;
    Bloc& bloc = *static_cast<Bloc*>(e);
    // The direction along the wall, from the edge's first end to its second
    // as stored; the two other corners of the hole on the face.
    XPoint3 de;
    XPoint3 vers;
    bloc.GetSegment(uint32_t(a), de, vers);
    const XVecteur3 v = vers - de;
    if (v.EstVide())
        return -1;
    XPoint3 q2 = p2;
    XPoint3 q1 = p1;
    Couper(p2, v, XPlan(p1, v), q2);
    Couper(p1, v, XPlan(p2, v), q1);
    XPlan rf;
    XPlan ro;
    bloc.GetPlan(rf, uint32_t(f));
    bloc.GetPlanOppose(ro, uint32_t(f));
    XPoint3 origine;
    XVecteur3 d;
    bloc.GetPlanCN(uint32_t(f), origine, d);
    if (TronqueL(vertical) == 1)
        d = XVecteur3(0.0, 0.0, 1.0);
    XPoint3 bas[4];
    XPoint3 hautes[4];
    GetPtBasHaut(bas, hautes);
    XPoint3 dernier(0.0, 0.0, 0.0);
    Traverser(p1, d, rf, ro, bas[1], bas[2], &dernier);
    Traverser(q2, d, rf, ro, hautes[1], hautes[2], &dernier);
    Traverser(p2, d, rf, ro, hautes[0], hautes[3], &dernier);
    Traverser(q1, d, rf, ro, bas[0], bas[3], &dernier);
    return Terminer(bas, hautes, points, true);
}
