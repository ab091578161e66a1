// The block's corners from its construction history: walls along a base
// line, of a given length or placed by an insertion point, blocks over a
// quadrilateral or over the third of a triangle around one vertex (raised by
// a base offset and a height, or held between a bottom plane and the plane of
// the points), and rotated, lifted copies of another block.
//
// Lengths are database units; inclinations, rotations and the copy's angle
// are hundredths of a degree. Each construction answers 0, -1 for its own
// failures, or the OR of the codes of the points and values it read.
#include <cmath>

#include "database/BaseDD.h"
#include "database/PntC.h"
#include "elements/Bloc.h"
#include "geometry/Plan.h"
#include "geometry/TAngle.h"
#include "geometry/TMatrice4.h"

namespace {

// u at length x: null for a null u or x 0, reversed for a negative x.
XVecteur3 A(XVecteur3 u, double x) {
    // u is a by-value copy, so resizing it leaves the caller's vector alone and the same U can
    // serve several offsets in one construction.
    u.Normer(x);
    return u;
}

// Plain mean of the coordinates; Tiers and the centred wall both build on it.
XPoint3 Milieu(const XPoint3& a, const XPoint3& b) {
    return XPoint3((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

// Truncation of a stored real to an integer (a NaN or a value beyond 32 bits
// counts as 0, which no table accepts).
int32_t Entier(double x) {
    // The test is written as a negation because a NaN fails both comparisons and so lands here. It
    // has to come before the cast, since converting a real outside the range of int32_t is
    // undefined in C++.
    if (!(x > -2147483648.0 && x < 2147483648.0))
        return 0;
    return int32_t(x);
}

// The readers of a history, OR-ing their codes.
struct Lecteur {
    Historique* h;
    BaseDD* base;
    // Starts at 0 and gathers bits from each reader below, so it is still 0 at the end when each
    // read answered 0. The casts are there because the OR of two int16_t is an int.
    int16_t code = 0;

    // The result starts at the origin, so it has a defined value whatever GetPt does with it; a
    // failed read shows in code, not in the point.
    XPoint3 Pt(uint32_t n) {
        XPoint3 p(0.0, 0.0, 0.0);
        code = int16_t(code | h->GetPt(&p, n, base));
        return p;
    }
    XVecteur3 Vec(uint32_t n) {
        XVecteur3 v(0.0, 0.0, 0.0);
        code = int16_t(code | h->GetVec(&v, n));
        return v;
    }
    double Param(uint32_t n) {
        double x = 0.0;
        code = int16_t(code | h->GetParam(&x, n));
        return x;
    }
    // The up vector: vertical when the flag value is not 0, else the
    // vector stored with the point.
    XVecteur3 Haut(double drapeau, uint32_t point) {
        // The vector is read before the flag is looked at, so its code is OR-ed in even when the
        // vertical is used in its place.
        const XVecteur3 v = Vec(point);
        return Entier(drapeau) != 0 ? XVecteur3(0.0, 0.0, 1.0) : v;
    }
};

}  // namespace

// Chooses the construction from the function number of the history. Numbers sharing a method
// differ inside it or not at all: FCreaBloc2Pt asks for the number again, while FCreaBloc,
// FCreaBloc3Pt and FCreaBloc3PtBF do not. A null history or an unknown number answers -1 and
// leaves the block as it was.
int16_t Bloc::ExecuteHisto(Historique* h) {
    if (h == nullptr)
        return -1;
    switch (h->GetNumFonction()) {
    case kMur:
    case kMur2: return FCreaBloc(h);
    case kMurCentre:
    case kMurDepart: return FCreaBloc2Pt(h);
    case kMurInsertion: return FCreaBlocCentre(h);
    case kQuadrilatere: return FCreaBloc4Pt(h);
    case kQuadrilaterePlans: return FCreaBloc4PtBF(h);
    case kTiers:
    case kTiers2: return FCreaBloc3Pt(h);
    case kTiersPlans:
    case kTiersPlans2: return FCreaBloc3PtBF(h);
    case kCopieTournee: return FCreaBlocRotVal(h);
    default: return -1;
    }
}

// Common builder of the walls. Each side of the base line a-b is offset across it by G or M, then
// raised along U by base for the bottom and by base + hauteur for the top. Corners 0 and 1 are on
// the G side, 2 and 3 on the M side, numbered so that corner k of the top stands over corner k of
// the bottom.
int16_t Bloc::Mur(const XPoint3& a, const XPoint3& b, const XVecteur3& U, double largeur, double base,
                  double hauteur, int32_t alignement, double inclinaison, const XPoint3* insertion) {
    const XVecteur3 L = b - a;
    // Unit vector across the wall. With U = (0, 0, 1) and L along +x, U ^ L points along +y, to
    // the left when going from a to b.
    XVecteur3 D = A(U ^ L, 1.0);
    if (inclinaison != 0.0) {
        // Hundredths of a degree to radians: 4500 gives 45 degrees, and D becomes 0.707 of itself
        // plus 0.707 of the unit U, so the thickness direction leans towards U.
        const TAngle t(inclinaison / 100.0 * TAngle::kPi / 180.0, -TAngle::kPi);
        D = D * std::cos(t.GetAngleRadian()) + A(U, 1.0) * std::sin(t.GetAngleRadian());
        D.Normer(1.0);
    }
    XVecteur3 G(0.0, 0.0, 0.0);
    XVecteur3 M(0.0, 0.0, 0.0);
    // For a width of 200: 1 puts the whole 200 on the D side, 2 puts 100 on each side, 3 puts the
    // whole 200 on the opposite side. Any other value leaves G and M null.
    switch (alignement) {
    case 1: G = A(D, largeur); break;
    case 2:
        G = A(D, largeur / 2.0);
        M = A(D, -largeur / 2.0);
        break;
    case 3: M = A(D, -largeur); break;
    default: break;
    }
    Modified();
    // A base line shorter than 4 units is refused here, before any corner is written.
    if (L.Norme() < 4.0)
        return -1;
    fVisibilite |= kVisibiliteTout;
    const XVecteur3 Ub = A(U, base);
    // One vector of the summed length, so the height counts from the raised bottom: base 200 and
    // hauteur 2500 put the bottom at 200 and the top at 2700.
    const XVecteur3 Ut = A(U, base + hauteur);
    fBas[0] = a + G + Ub;
    fBas[1] = b + G + Ub;
    fBas[2] = b + M + Ub;
    fBas[3] = a + M + Ub;
    fHaut[0] = a + G + Ut;
    fHaut[1] = b + G + Ut;
    fHaut[2] = b + M + Ut;
    fHaut[3] = a + M + Ut;
    int16_t code = 0;
    // Bottom and top are laid on planes for an upright wall only. With an inclination, G and M
    // carry a part along U, and the corners stay where the sums above put them.
    if (inclinaison == 0.0) {
        XPlan bas;
        XPlan haut;
        // With an insertion point both planes are perpendicular to U at that point's height.
        // Without one they pass through the raised ends of the base line, so they can follow a
        // line that slopes.
        if (insertion != nullptr) {
            bas = XPlan(*insertion + Ub, U);
            haut = XPlan(*insertion + Ut, U);
        } else {
            bas.Init(a + Ub, b + Ub, L ^ U);
            haut.Init(a + Ut, b + Ut, L ^ U);
        }
        // Faces 4 and 5 are the bottom and the top in BlocGeo's numbering, and 0 means the face
        // could not be laid. The second face is tried even if the first failed, and a failure
        // leaves the corners already written.
        if (AjusteSurPlan(bas, 4, 1) == 0)
            code = -1;
        if (AjusteSurPlan(haut, 5, 1) == 0)
            code = -1;
    }
    Modified();
    return code;
}

int16_t Bloc::FCreaBloc(Historique* h) {
    Lecteur l{h, fBase};
    const XPoint3 a = l.Pt(1);
    const XPoint3 b = l.Pt(2);
    const double largeur = l.Param(1);
    const double base = l.Param(2);
    const double hauteur = l.Param(3);
    const double alignement = l.Param(4);
    // The value is not used by this construction, but its read still counts in the code that is
    // returned.
    l.Param(5);
    const double vertical = l.Param(6);
    const double inclinaison = l.Param(7);
    const XVecteur3 U = l.Haut(vertical, 3);
    // A failure in Mur wins over the codes of the reads, which are returned only once the wall has
    // been built.
    if (Mur(a, b, U, largeur, base, hauteur, Entier(alignement), Entier(inclinaison), nullptr) != 0)
        return -1;
    return l.code;
}

int16_t Bloc::FCreaBloc2Pt(Historique* h) {
    Lecteur l{h, fBase};
    const XPoint3 p1 = l.Pt(1);
    const XPoint3 p2 = l.Pt(2);
    const double largeur = l.Param(1);
    const double base = l.Param(2);
    const double hauteur = l.Param(3);
    const double alignement = l.Param(4);
    const double longueur = l.Param(5);
    const double vertical = l.Param(6);
    const double inclinaison = l.Param(7);
    const XVecteur3 U = l.Haut(vertical, 3);
    // Written as a negation so that a NaN length is refused along with 0 and negative ones.
    if (!(longueur > 0.0))
        return -1;
    const XVecteur3 u = p2 - p1;
    XPoint3 a;
    XPoint3 b;
    // The two points give the direction and longueur the size. For points 1000 apart and a length
    // of 3000, the centred wall goes 1000 beyond each point, while the other starts at p1 and ends
    // 2000 beyond p2.
    if (h->GetNumFonction() == kMurCentre) {
        const XPoint3 m = Milieu(p1, p2);
        a = m - A(u, longueur / 2.0);
        b = m + A(u, longueur / 2.0);
    } else {
        a = p1;
        b = p1 + A(u, longueur);
    }
    if (Mur(a, b, U, largeur, base, hauteur, Entier(alignement), inclinaison, nullptr) != 0)
        return -1;
    return l.code;
}

int16_t Bloc::FCreaBlocCentre(Historique* h) {
    Lecteur l{h, fBase};
    const XPoint3 p = l.Pt(1);
    const double largeur = l.Param(1);
    const double base = l.Param(2);
    const double hauteur = l.Param(3);
    const int32_t type = Entier(l.Param(4));
    const double longueur = l.Param(5);
    const double rotation = l.Param(6);
    const double inclinaison = l.Param(8);
    const XVecteur3 v = l.Vec(2);
    // Only the vertical flag's read counts in the code.
    double vertical = 0.0;
    const int16_t code = h->GetParam(&vertical, 7);
    const XVecteur3 U = Entier(vertical) != 0 ? XVecteur3(0.0, 0.0, 1.0) : v;
    if (!(longueur > 0.0))
        return -1;
    XVecteur3 X;
    XVecteur3 Y;
    // X and Y are two directions of the plane through p perpendicular to U, the frame in which the
    // rotation is counted.
    XPlan(p, U).GetVecDir(X, Y);
    const double r = rotation * TAngle::kPi / 18000.0;
    // q is half the wall's length, so a case below uses q to centre the wall on p and q * 2.0 to
    // run it all to one side. A rotation of 9000 makes r a quarter turn and q lies along Y.
    const XVecteur3 q = A(X, longueur / 2.0) * std::cos(r) + A(Y, longueur / 2.0) * std::sin(r);
    XPoint3 a(0.0, 0.0, 0.0);
    XPoint3 b(0.0, 0.0, 0.0);
    int32_t alignement = 0;
    // The type fixes which end or middle of the wall p is, and which side the thickness goes. With
    // a length of 4000 and q = 2000 along X, type 0 runs from p to p + 4000 and type 8 from p -
    // 2000 to p + 2000. An unknown type leaves a and b equal, and Mur refuses the null length.
    switch (type) {
    case 0: a = p; b = p + q * 2.0; alignement = 1; break;
    case 1: a = p - q * 2.0; b = p; alignement = 1; break;
    case 2: a = p - q * 2.0; b = p; alignement = 3; break;
    case 3: a = p; b = p + q * 2.0; alignement = 3; break;
    case 8: a = p - q; b = p + q; alignement = 1; break;
    case 9: a = p - q * 2.0; b = p; alignement = 2; break;
    case 10: a = p - q; b = p + q; alignement = 3; break;
    case 11: a = p; b = p + q * 2.0; alignement = 2; break;
    case 20: a = p - q; b = p + q; alignement = 2; break;
    default: break;
    }
    if (Mur(a, b, U, largeur, base, hauteur, alignement, Entier(inclinaison), &p) != 0)
        return -1;
    return code;
}

int16_t Bloc::FCreaBloc4Pt(Historique* h) {
    Lecteur l{h, fBase};
    XPoint3 p[4];
    for (uint32_t k = 0; k < 4; ++k)
        p[k] = l.Pt(k + 1);
    const double base = l.Param(1);
    const double hauteur = l.Param(2);
    const XVecteur3 U = l.Haut(l.Param(3), 5);
    const XPlan plan(p[0], p[1], p[2]);
    if (plan.EstVide())
        return -1;
    // The first three points define the plane and the fourth is projected onto it, so a point
    // typed slightly off cannot warp the faces.
    p[3] = plan.Projette(p[3]);
    fVisibilite |= kVisibiliteTout;
    for (int k = 0; k < 4; ++k) {
        fBas[k] = p[k] + A(U, base);
        fHaut[k] = p[k] + A(U, base + hauteur);
    }
    Modified();
    // The corners are in place before this check, so -1 here comes with a changed block. A null
    // height ends this way, since each top corner then coincides with its bottom one.
    return IsCoherent() ? l.code : int16_t(-1);
}

int16_t Bloc::FCreaBloc4PtBF(Historique* h) {
    Lecteur l{h, fBase};
    XPoint3 p[4];
    for (uint32_t k = 0; k < 4; ++k)
        p[k] = l.Pt(k + 1);
    const XPoint3 p5 = l.Pt(5);
    const XVecteur3 v6 = l.Vec(6);
    // v6 plays two parts: it is the normal of the bottom plane and, unless the flag asks for the
    // vertical, the direction of the edges.
    const XVecteur3 U = Entier(l.Param(1)) != 0 ? XVecteur3(0.0, 0.0, 1.0) : v6;
    const XPlan bas(p5, v6);
    const XPlan haut(p[0], p[1], p[2]);
    if (bas.EstVide() || haut.EstVide())
        return -1;
    fVisibilite |= kVisibiliteTout;
    for (int k = 0; k < 4; ++k) {
        // Each point is carried along U to both planes. The first three already lie on the top
        // plane and become top corners as they are; the fourth slides along U until it reaches it.
        fBas[k] = bas.Intersection(p[k], U);
        fHaut[k] = haut.Intersection(p[k], U);
    }
    Modified();
    return IsCoherent() ? l.code : int16_t(-1);
}

namespace {

// The quadrilateral of the triangle's third around P1: P1, the midpoints of
// its two sides, the triangle's centre.
void Tiers(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, XPoint3* q) {
    // For P1 (0, 0), P2 (6, 0) and P3 (0, 6) the corners are (0, 0), (3, 0), (2, 2) and (0, 3):
    // area 6, a third of the triangle's 18. All four lie in the triangle's plane, so no projection
    // is needed.
    q[0] = p1;
    q[1] = Milieu(p1, p2);
    q[2] = XPoint3((p1.x + p2.x + p3.x) / 3.0, (p1.y + p2.y + p3.y) / 3.0, (p1.z + p2.z + p3.z) / 3.0);
    q[3] = Milieu(p1, p3);
}

}  // namespace

int16_t Bloc::FCreaBloc3Pt(Historique* h) {
    Lecteur l{h, fBase};
    const XPoint3 p1 = l.Pt(1);
    const XPoint3 p2 = l.Pt(2);
    const XPoint3 p3 = l.Pt(3);
    const double base = l.Param(1);
    const double hauteur = l.Param(2);
    const XVecteur3 U = l.Haut(l.Param(3), 4);
    // Three points in line give no plane, and so no third to build on.
    if (XPlan(p1, p2, p3).EstVide())
        return -1;
    XPoint3 q[4];
    Tiers(p1, p2, p3, q);
    fVisibilite |= kVisibiliteTout;
    for (int k = 0; k < 4; ++k) {
        fBas[k] = q[k] + A(U, base);
        fHaut[k] = q[k] + A(U, base + hauteur);
    }
    Modified();
    return l.code;
}

int16_t Bloc::FCreaBloc3PtBF(Historique* h) {
    Lecteur l{h, fBase};
    const XPoint3 p1 = l.Pt(1);
    const XPoint3 p2 = l.Pt(2);
    const XPoint3 p3 = l.Pt(3);
    const XPoint3 p4 = l.Pt(4);
    const XVecteur3 v5 = l.Vec(5);
    const XVecteur3 U = Entier(l.Param(1)) != 0 ? XVecteur3(0.0, 0.0, 1.0) : v5;
    // The bottom plane keeps v5 as its normal even when the vertical flag makes the edges upright,
    // so the bottom may be oblique to them.
    const XPlan bas(p4, v5);
    const XPlan haut(p1, p2, p3);
    if (bas.EstVide() || haut.EstVide())
        return -1;
    XPoint3 q[4];
    Tiers(p1, p2, p3, q);
    fVisibilite |= kVisibiliteTout;
    for (int k = 0; k < 4; ++k) {
        fBas[k] = bas.Intersection(q[k], U);
        fHaut[k] = haut.Intersection(q[k], U);
    }
    Modified();
    return l.code;
}

int16_t Bloc::FCreaBlocRotVal(Historique* h) {
    PntC* pc = nullptr;
    if (h->GetPntCPtr(&pc, 1) != 0 || pc == nullptr)
        return -1;
    // The source must be a block: any other kind has no corners to copy.
    ElemBase* e = Element(pc->GetId1());
    if (e == nullptr || e->GetType() != ElemType::kBloc)
        return -1;
    Bloc* source = static_cast<Bloc*>(e);
    Lecteur l{h, fBase};
    const XVecteur3 axe = l.Vec(1);
    const XPoint3 centre = l.Pt(2);
    const double angle = l.Param(1);
    const double leve = l.Param(2);
    const double plus = l.Param(3);
    XPoint3 bas[4];
    XPoint3 haut[4];
    for (uint32_t k = 0; k < 4; ++k) {
        const XPoint3 b = source->GetPtBas(k);
        const XPoint3 t = source->GetPtHaut(k);
        const XVecteur3 v = t - b;
        // Both ends move along the source's own edge. For an edge of 2500, leve 2600 and plus 100,
        // the bottom rises by 2600 and the top by 2700, which gives a copy 2600 high.
        bas[k] = b + A(v, leve);
        haut[k] = t + A(v, leve + plus);
    }
    const uint32_t couleur = source->GetCouleur(1);
    const uint32_t composition = source->fComposition;
    SetPtBasHaut(bas, haut);
    SetCouleur(couleur);
    fComposition = composition;
    TMatrice4 m;
    const int16_t rot = m.SetRot(centre, axe, TAngle(angle / 100.0 * TAngle::kPi / 180.0, -TAngle::kPi));
    // The 1 makes ModifierElem turn the corners themselves; without it, a block that has a history
    // would have that history changed instead. The corners must therefore be set before this call.
    ModifierElem(&m, 1);
    fVisibilite |= kVisibiliteTout;
    Modified();
    return IsCoherent() ? rot : int16_t(-1);
}
