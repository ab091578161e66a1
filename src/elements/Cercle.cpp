/*
 * Keeps a circle or arc as three stored points and derives the rest on demand. The geometry reads
 * the points through GetPDep, GetPFin and GetPInter, which apply the base's transform, so centre,
 * radius, normal, box, picking and drawing agree with what is shown; file access and ModifierElem
 * work on the stored points. GetCentre and GetNormal are the root of most results, and GetParam
 * turns them into the angle range that CoupeGreen tests against the work plane. Centre and radius
 * are not cached, so a changed point takes effect at the next call.
 */
#include "elements/Cercle.h"

#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/ProcAction.h"
#include "database/TraceFamille.h"
#include "foundation/TKivFile.h"
#include "geometry/Intersection.h"
#include "geometry/Plan.h"
#include "geometry/TMatrice4.h"
#include "values/ElemParam.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Cercle::Cercle() : fDep(0.0, 0.0, 0.0), fFin(0.0, 0.0, 0.0), fInter(0.0, 0.0, 0.0), fReserveCercle(0) {
    // GetHistoriquePos returns this same sizeof, so a history is looked for directly behind the
    // object.
    taille = tailleMax = sizeof(Cercle);
}

void Cercle::GetName(char* out) {
    std::strcpy(out, "Cercle");
}

// Works on a copy, so the stored point is not altered; without a base, stored and shown points are
// the same.
XPoint3 Cercle::Montre(const XPoint3& p) const {
    XPoint3 q = p;
    if (fBase != nullptr)
        fBase->TransformePt(&q);
    return q;
}

XPoint3& Cercle::GetPDep(XPoint3& out) {
    out = Montre(fDep);
    return out;
}

XPoint3& Cercle::GetPFin(XPoint3& out) {
    out = Montre(fFin);
    return out;
}

XPoint3& Cercle::GetPInter(XPoint3& out) {
    out = Montre(fInter);
    return out;
}

XPoint3& Cercle::GetCentre(XPoint3& out) {
    XPoint3 S, E, I;
    GetPDep(S);
    GetPFin(E);
    GetPInter(I);
    // Reset first, so that aligned points leave the origin here and not the caller's old value.
    out.Init();
    CentreCercle3Pt(&S, &E, &I, &out);
    return out;
}

double Cercle::GetRayon() {
    XPoint3 C, I;
    GetCentre(C);
    return Distance(C, GetPInter(I));
}

// The cross product of the two chords points so that the travel from start through intermediate to
// end is counterclockwise around it: (1,0,0), (0,1,0), (-1,0,0) give (0,0,2), normed to (0,0,1).
// Swapping the ends flips the normal.
XVecteur3 Cercle::GetNormal(uint32_t) {
    XPoint3 S, E, I;
    GetPDep(S);
    GetPFin(E);
    GetPInter(I);
    XVecteur3 n = (I - S) ^ (E - I);
    n.Normer(1.0);
    return n;
}

void Cercle::GetPlan(XPlan& plane, uint32_t) {
    XPoint3 S, E, I;
    plane.Init(GetPDep(S), GetPFin(E), GetPInter(I));
}

bool Cercle::IsCoherent() const {
    // The range test is negated as a whole so that a NaN, which fails both comparisons, is
    // rejected too.
    for (const XPoint3* p : {&fDep, &fFin, &fInter})
        for (double c : {p->x, p->y, p->z})
            if (!(c >= -1e20 && c <= 1e20))
                return false;
    return !(fInter == fFin) && !(fInter == fDep);
}

int16_t Cercle::ICercle(const XPoint3& depart, const XPoint3& fin, const XPoint3& inter, BaseDD* base,
                        ElemParam* params) {
    int16_t err = IElemBase(base, params);
    // The points are stored even when IElemBase reports an error; only the returned code tells the
    // caller.
    fDep = depart;
    fFin = fin;
    fInter = inter;
    return err;
}

// --- file ---

int16_t Cercle::Read(TKivFile* file) {
    int16_t err = ElementTEB::Read(file);
    // The file order is start, intermediate, end, unlike the member order, and Write must keep to
    // it. Codes are merged with OR, so reading goes on after a failure and only zero against
    // non-zero is meaningful.
    err |= file->Read(&fDep, 1);
    err |= file->Read(&fInter, 1);
    err |= file->Read(&fFin, 1);
    err |= file->Read(&fReserveCercle);
    return err;
}

int16_t Cercle::Write(TKivFile* file) {
    int16_t err = ElementTEB::Write(file);
    err |= file->Write(&fDep, 1);
    err |= file->Write(&fInter, 1);
    err |= file->Write(&fFin, 1);
    err |= file->Write(fReserveCercle);
    return err;
}

void Cercle::DoNeedDiskSpace(int32_t& size) {
    ElementTEB::DoNeedDiskSpace(size);
    // 76 bytes: three points of three 8-byte coordinates plus the 4-byte reserve. A field added to
    // Write must be added here as well.
    size += kTailleDisquePropre;
}

void Cercle::GetVElemParam(ElemParam* params) {
    if (params == nullptr)
        return;
    // The genre must be checked before the cast; a block of another genre still gets the common
    // part below.
    if (params->fGenre == ElemParam::kGenreCercle) {
        auto* p = static_cast<CercleParam*>(params);
        p->fTypeTrait.Set(fTexture);
        p->fEpaisseur.Set(fEpaisseur);
        p->fRayon = EULBDD(GetRayon());
        p->fCouleur.Set(GetCouleur(1));
    }
    GetElemParam(params);
}

// --- arc parameters ---

double Angle3Vec(const XVecteur3& A, const XVecteur3& B, const XVecteur3& V) {
    // Each branch divides by a component that is not small, which keeps the arctangent well
    // conditioned. V must be a unit vector for the 0.707 limits to mean 45 degrees.
    const double x = V * A;
    const double y = V * B;
    if (x > 0.707)
        return std::atan(y / x);
    // The jump of a full turn therefore sits at 135 degrees, not at 180: a vector at 135 degrees
    // gives -5pi/4 and one at 180 degrees gives -pi.
    if (x < -0.707)
        return std::atan(y / x) - kPi;
    if (y > 0.0)
        return std::atan(-x / y) + kPi / 2.0;
    if (y == 0.0)  // only for vectors shorter than 1: atan(-x / 0) - pi/2
        return x > 0.0 ? -kPi : 0.0;
    return std::atan(-x / y) - kPi / 2.0;
}

// Measures the three points as angles in the circle's plane, then shifts or swaps the end angles
// until the intermediate one lies between them. After a swap debut belongs to the end point, so
// callers must not take it for the start point.
void Cercle::GetParam(double& debut, double& fin, double& increment, uint32_t& pas, XPoint3& centre,
                      XVecteur3& axe1, XVecteur3& axe2) {
    const XVecteur3 N = GetNormal(0);
    const double R = GetRayon();
    GetCentre(centre);
    XPlan(centre, N).GetVecDir(axe1, axe2);
    XPoint3 S, I, E;
    XVecteur3 vs = GetPDep(S) - centre;
    XVecteur3 vm = GetPInter(I) - centre;
    XVecteur3 ve = GetPFin(E) - centre;
    vs.Normer(1.0);
    vm.Normer(1.0);
    ve.Normer(1.0);
    double s = Angle3Vec(axe1, axe2, vs);
    const double m = Angle3Vec(axe1, axe2, vm);
    double e = Angle3Vec(axe1, axe2, ve);
    // Scaled only now, because Angle3Vec above needs unit axes, while the walk needs axes of
    // radius length.
    axe1.Normer(R);
    axe2.Normer(R);
    // One branch for each strict order of the three angles. With s = 0, e = pi/2 and m = pi the
    // second applies: the range becomes pi/2 to 2pi, which contains m.
    if (s < m && m < e) {
    } else if (s < e && e < m) {
        const double s0 = s;
        s = e;
        e = s0 + 2.0 * kPi;
    } else if (e < s && s < m) {
        e = e + 2.0 * kPi;
    } else if (m < s && s < e) {
        const double s0 = s;
        s = e - 2.0 * kPi;
        e = s0;
    } else if (m < e && e < s) {
        s = s - 2.0 * kPi;
    } else if (e < m && m < s) {
        const double s0 = s;
        s = e;
        e = s0;
    }
    const double span = e - s;
    // One step for about each ten degrees, at least two: a half circle gets 18. The increment is
    // then the span divided by the count, so the last step ends on fin.
    const double n = std::rint(span / 0.17453292519943295);
    pas = n > 2.0 ? uint32_t(n) : 2u;
    increment = span / double(pas);
    debut = s;
    fin = e;
}

// --- box ---

int16_t Cercle::CalculEncombrement() {
    XPoint3 C;
    GetCentre(C);
    const double R = GetRayon();
    XVecteur3 N = GetNormal(0);
    // With the normal at radius length, the cross products below need no scaling of their own.
    N.Normer(R);
    const XVecteur3 X(1.0, 0.0, 0.0), Y(0.0, 1.0, 0.0), Z(0.0, 0.0, 1.0);
    XVecteur3 U, V, W;
    const double ax = std::fabs(N.x), ay = std::fabs(N.y), az = std::fabs(N.z);
    if (az > ax && az > ay) {
        // With Z dominant both products keep the large component: N = (0, 0, 5) gives U = (0, 5,
        // 0) and V = (5, 0, 0).
        U = N ^ X;
        V = Y ^ N;
        W = Z;
    } else if (ax > ay && ax > az) {
        U = N ^ Y;
        V = Z ^ N;
        W = X;
    } else {
        U = N ^ Z;
        V = X ^ N;
        W = Y;
    }
    XPoint3 lo, hi;
    if (IsPlein()) {
        lo = hi = C;
        for (const XPoint3& q : {C - V - U, C - V + U, C + V + U, C + V - U})
            q.MAJLasso(lo, hi);
    } else {
        XPoint3 S, E, I;
        GetPDep(S);
        GetPFin(E);
        GetPInter(I);
        // Swaps the ends of an arc that runs clockwise around W, so that the angles below grow
        // from S to E.
        if (W * ((S - I) ^ (E - I)) >= 0.0) {
            const XPoint3 t = S;
            S = E;
            E = t;
        }
        lo = hi = S;
        E.MAJLasso(lo, hi);
        auto angle = [&](const XPoint3& P) {
            XVecteur3 L = P - C;
            L.Normer(1.0);
            return std::atan2(L * U, L * V);
        };
        const double tS = angle(S);
        double tE = angle(E);
        // Brings the end angle into the one turn that begins at tS, since atan2 may return it a
        // turn too low.
        while (tE < tS)
            tE += 2.0 * kPi;
        while (tE >= tS + 2.0 * kPi)
            tE -= 2.0 * kPi;
        // The points at 0, 90, 180 and 270 degrees in the V, U frame. Only those strictly inside
        // the arc widen the box: from 45 to 135 degrees just C + U counts, and at radius 5 it
        // raises the top from 3.54 to 5.
        const XPoint3 quarts[4] = {C + V, C + U, C - V, C - U};
        for (int k = 0; k < 4; ++k) {
            double q = k * kPi / 2.0;
            while (q < tS)
                q += 2.0 * kPi;
            while (q >= tS + 2.0 * kPi)
                q -= 2.0 * kPi;
            if (tS < q && q < tE)
                quarts[k].MAJLasso(lo, hi);
        }
    }
    SetEncombrement(&lo, &hi);
    return 1;
}

// --- transform ---

int16_t Cercle::ModifierElem(TMatrice4* m, unsigned char force) {
    Modified();
    Historique* h = nullptr;
    // A non-zero code means there is no history to use. With one, only the history is transformed
    // and the points stay as they are until ExecuteHisto rebuilds them; force 1 moves the points
    // directly.
    if (force == 1 || GetHistorique(&h) != 0) {
        XPoint3 pts[3] = {fDep, fFin, fInter};
        m->Transforme(pts, 3);
        fDep = pts[0];
        fFin = pts[1];
        fInter = pts[2];
    } else {
        h->Modifier(m);
    }
    return 1;
}

// --- picking ---

void Cercle::PointProche(XPoint3* p) {
    XPoint3 C;
    GetCentre(C);
    const XVecteur3 N = GetNormal(0);
    const double R = GetRayon();
    // Drops the point onto the circle's plane, then goes from the centre towards it by one radius.
    // The ends of an arc are not considered: the answer may lie on the rest of the circle.
    const XPoint3 Q = *p - N * ((*p - C) * N);
    XVecteur3 D = Q - C;
    // On the axis all points of the circle are equally near, so the direction of the start point
    // is taken.
    if (D.EstVide()) {
        XPoint3 S;
        D = GetPDep(S) - C;
    }
    D.Normer(R);
    *p = C + D;
}

double Cercle::DistPtElem(XPoint3* p) {
    XPoint3 C;
    GetCentre(C);
    const XVecteur3 N = GetNormal(0);
    const double R = GetRayon();
    const XVecteur3 D = *p - C;
    const XVecteur3 T = N ^ D;
    // D1 is the in-plane part of D and D2 its opposite, so the two sums measure the distances to
    // the far and near points of the circle. In the plane, 8 from the centre with radius 5, they
    // are 13 and 3.
    XVecteur3 D1 = T ^ N;
    XVecteur3 D2 = N ^ T;
    D1.Normer(R);
    D2.Normer(R);
    const double a = (D + D1).Norme();
    const double b = (D + D2).Norme();
    return a < b ? a : b;
}

// The result is radial and as long as the radius, not a unit vector; the first argument is
// ignored.
XVecteur3 Cercle::VecteurNormal(XVecteur3, XPoint3* p) {
    XPoint3 Q = *p;
    PointProche(&Q);
    XPoint3 C;
    return Q - GetCentre(C);
}

int16_t Cercle::GetPt(XPoint3* out, uint32_t n) {
    switch (n) {
    case 0: GetCentre(*out); return 0;
    case 1: GetPDep(*out); return 0;
    case 2: GetPInter(*out); return 0;
    case 3: GetPFin(*out); return 0;
    default: return -1;
    }
}

uint32_t Cercle::CoinProche(XPoint3* p) {
    double best = 134217727.0;
    uint32_t answer = 0;
    // The centre, number 0 in GetPt, is left out of the search, so 0 means that no point was
    // nearer than the starting limit.
    for (uint32_t n = 1; n <= 3; ++n) {
        XPoint3 q;
        GetPt(&q, n);
        const double d = Distance(*p, q);
        if (d < best) {
            best = d;
            answer = n;
        }
    }
    return answer;
}

// --- drawing and visitors ---

void Cercle::Trace(TDessin* dessin) {
    if (!Is(ElemFlag::kAffichageEcran))
        return;
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return;
    kiv::database::PrepareTrace(*this, dessin);
    XPoint3 S, E, I;
    contexte->DrawCercle(GetPDep(S), GetPFin(E), GetPInter(I), IsPlein());
}

int16_t Cercle::DoExplosion(ProcAction& visitor) {
    // The pen goes to the visitor before the geometry it applies to.
    visitor.ActionPlume(uint32_t(int32_t(GetTexture())), uint32_t(int32_t(GetEpaisseur())),
                        GetCouleur(visitor.GetCouleurPropre()), 0);
    XPoint3 S, E, I;
    GetPDep(S);
    GetPFin(E);
    GetPInter(I);
    if (IsPlein())
        visitor.ActionCer(S, E, I);
    else
        visitor.ActionArc(S, E, I);
    return 0;
}

namespace {

// Where the arc [debut, fin] of the circle C + cos(a) A + sin(a) B lies
// against the plane: '__VI' wholly on its positive side, '__CA' wholly on its
// negative side, '__PA' when it is cut (the plane's dead band counts as cut).
int32_t VoirArc(const XPlan& plan, const XPoint3& C, const XVecteur3& A, const XVecteur3& B, double debut,
                double fin) {
    XVecteur3 n = plan.GetNormal();
    n.Normer(1.0);
    const double d0 = (C - plan.GetOrigine()) * n;
    const double a = A * n;
    const double b = B * n;
    // Signed height above the plane of the arc point at angle t.
    auto f = [&](double t) { return d0 + std::cos(t) * a + std::sin(t) * b; };
    double lo = f(debut) < f(fin) ? f(debut) : f(fin);
    double hi = f(debut) < f(fin) ? f(fin) : f(debut);
    // The extremes of a cos t + b sin t lie at atan2(b, a) and pi further.
    const double t0 = std::atan2(b, a);
    // GetParam may return angles more than a turn away from zero, so the extremes are tried up to
    // four half turns each way.
    for (int k = -4; k <= 4; ++k) {
        const double t = t0 + k * kPi;
        if (t > debut && t < fin) {
            const double v = f(t);
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
    }
    if (lo > 0.001)
        return kVI;
    if (hi < -0.001)
        return kCA;
    return kPA;
}

}  // namespace

int16_t Cercle::CoupeGreen(TDessin* dessin) {
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return 0;
    XPoint3 origine;
    XVecteur3 normale;
    contexte->GetPlanTravail(origine, normale);
    double debut = 0.0, fin = 0.0, increment = 0.0;
    uint32_t pas = 0;
    XPoint3 C;
    XVecteur3 A, B;
    GetParam(debut, fin, increment, pas, C, A, B);
    if (IsPlein()) {
        // GetParam stops at the end points, but a full circle has to be tested all the way round.
        debut = 0.0;
        fin = 2.0 * kPi;
    }
    const double R = GetRayon();
    int32_t answers[2] = {kPA, kPA};
    for (int i = 0; i < 2; ++i) {
        XPlan plan(origine, normale);
        plan.Ecarter(i == 0 ? 1.0 : -1.0);
        // With the centre at least one radius away the circle cannot cross the plane, and the
        // centre alone gives the side.
        answers[i] = plan.Distance(C) >= R ? plan.Voir(C) : VoirArc(plan, C, A, B, debut, fin);
    }
    // Differing answers mean that the arc lies between the two shifted planes without touching
    // either, which counts as cut.
    return (answers[0] == kPA || answers[1] == kPA || answers[0] != answers[1]) ? 1 : 0;
}
