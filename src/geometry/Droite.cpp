/*
 * Handles lines in space as points fPoint + t * fDir. XDroiteInfinie works on the whole line;
 * XDroite adds a low bound fExtremG and a high bound fExtremD on t, each of which can be open.
 * Most queries first solve for t on the infinite line, then test or clamp it against the bounds. A
 * meeting of two lines is reduced to that of a line and a plane by PlanCommun. A null direction
 * marks an empty line.
 */
#include "geometry/Droite.h"

#include "geometry/Anomalie.h"
#include "geometry/Envelope.h"
#include "geometry/Plan.h"

namespace {

constexpr const char* kFichier = "Droite";
constexpr const char* kClasse = "XDroiteInfinie";

}  // namespace

// --- XDroiteInfinie: building and reading ---

void XDroiteInfinie::Init()
{
    fPoint = XPoint3(0.0, 0.0, 0.0);
    fDir = XVecteur3(0.0, 0.0, 0.0);
}

void XDroiteInfinie::Init(const XDroiteInfinie& d)
{
    fPoint = d.fPoint;
    fDir = d.fDir;
}

void XDroiteInfinie::Init(const XPoint3& P, const XVecteur3& v)
{
    fPoint = P;
    fDir = v;
    // Coefficients t count in units of the stored fDir, which Diminuer may have made different
    // from v.
    fDir.Diminuer();
}

void XDroiteInfinie::Init(const XPoint3& P1, const XPoint3& P2) { Init(P1, P2 - P1); }

void XDroiteInfinie::Init(const XPlan& q1, const XPlan& q2)
{
    XVecteur3 D = q1.fNormal ^ q2.fNormal;
    // Parallel planes have a null cross product and share no single line, so the result is the
    // null line.
    if (D.EstVide()) {
        Init();
        return;
    }
    D.Diminuer();
    // W is orthogonal to D and to q1's normal, so it runs inside q1. Following it from q1.fOrigine
    // to q2 gives a point of both planes.
    const XVecteur3 W = D ^ q1.fNormal;
    const XPoint3 base = q2.IntersectionC(q1.fOrigine, W);
    Init(base, D);
}

XPoint3 XDroiteInfinie::GetPoint(double t) const { return fPoint + fDir * t; }

XPoint3 XDroiteInfinie::GetPointPosition(double d) const
{
    XVecteur3 v = fDir;
    v.Normer(d);
    return fPoint + v;
}

// Inverse of GetPoint for a P on the line: with fDir of length 2 and P 6 units ahead, the result
// is 3, where GetPosition gives 6. For a P off the line it is the plain distance from fPoint that
// is measured, not that of the projection.
double XDroiteInfinie::GetCoef(const XPoint3& P) const
{
    // The ratio below would divide by zero; the anomaly is reported and 0 returned.
    if (fDir.EstVide()) {
        SignalerAnomalie(3, 969, kFichier, kClasse);
        return 0.0;
    }
    const XVecteur3 w = P - fPoint;
    const double r = w.Norme() / fDir.Norme();
    return w.EstDeMemeSens(fDir) ? r : -r;
}

double XDroiteInfinie::GetPosition(const XPoint3& P) const
{
    if (fDir.EstVide()) {
        SignalerAnomalie(4, 980, kFichier, kClasse);
        return 0.0;
    }
    const XVecteur3 w = P - fPoint;
    const double r = w.Norme();
    return w.EstDeMemeSens(fDir) ? r : -r;
}

// --- XDroiteInfinie: geometry ---

XPoint3 XDroiteInfinie::PlusProche(const XPoint3& P) const { return P.PlusProcheD(fPoint, fDir); }

double XDroiteInfinie::Distance(const XPoint3& P) const { return (PlusProche(P) - P).Norme(); }

bool XDroiteInfinie::Contient(const XPoint3& P) const { return Distance(P) == 0.0; }

bool XDroiteInfinie::Intersecte(const XPlan& q, double& t) const
{
    const double x = q * fDir;
    if (x == 0.0) return false;
    // Solves for the t that makes the plane's equation 0: a value of -6 at fPoint and a change of
    // 2 per unit of t give t = 3. When the line is parallel, t is left untouched.
    t = -(q * fPoint) / x;
    return true;
}

bool XDroiteInfinie::Intersection(const XPlan& q, XPoint3& P) const
{
    double t = 0.0;
    // The qualified call leaves the bounds of an XDroite out, which IntersectionInfinie relies on.
    if (!XDroiteInfinie::Intersecte(q, t)) return false;
    P = GetPoint(t);
    return true;
}

XPoint3 XDroiteInfinie::PlusProche(const XPlan& q) const
{
    double t = 0.0;
    if (!XDroiteInfinie::Intersecte(q, t)) return fPoint;
    return GetPoint(t);
}

void XDroiteInfinie::PlanCommun(const XDroiteInfinie& m, XPlan& q) const
{
    // This plane holds m and the common perpendicular of both lines, so the present line crosses
    // it at its point nearest to m.
    q.Init(m.fPoint, m.fDir, m.fDir ^ fDir);
}

// Lines that pass without touching also succeed. For the x axis and a line along y through (5, 0,
// 3), the common plane is x = 5 and the point found is (5, 0, 0). Only parallel lines fail, as
// they define no such plane.
bool XDroiteInfinie::Intersecte(const XDroiteInfinie& m, double& t) const
{
    if (fDir.EstParallele(m.fDir)) return false;
    XPlan q;
    PlanCommun(m, q);
    return XDroiteInfinie::Intersecte(q, t);
}

bool XDroiteInfinie::Intersection(const XDroiteInfinie& m, XPoint3& P) const
{
    double t = 0.0;
    if (!XDroiteInfinie::Intersecte(m, t)) return false;
    P = GetPoint(t);
    return true;
}

XPoint3 XDroiteInfinie::PlusProche(const XDroiteInfinie& m) const
{
    double t = 0.0;
    if (!XDroiteInfinie::Intersecte(m, t)) return fPoint;
    return GetPoint(t);
}

int32_t XDroiteInfinie::VisibleGlobal(const XPlan& q) const
{
    // A parallel line lies wholly on one side, so one point decides. Any other infinite line has
    // points on both sides.
    if (fDir * q.fNormal == 0.0) return q.Voir(fPoint);
    return kPA;
}

bool XDroiteInfinie::IsConfondu(const XPlan& q) const
{
    return fDir * q.fNormal == 0.0 && q.Contient(fPoint);
}

bool XDroiteInfinie::IsConfondu(const XDroiteInfinie& m) const
{
    return fDir.EstParallele(m.fDir) && XDroiteInfinie::Distance(m.fPoint) == 0.0;
}

bool XDroiteInfinie::EstParallele(const XPlan& q) const { return fDir * q.fNormal == 0.0; }

bool XDroiteInfinie::EstPresqueParallele(const XPlan& q) const
{
    return fDir.EstPresqueOrtho(q.fNormal);
}

bool XDroiteInfinie::EstOrtho(const XPlan& q) const { return (fDir ^ q.fNormal).EstVide(); }

bool XDroiteInfinie::EstPresqueOrtho(const XPlan& q) const
{
    return fDir.EstPresqueParallele(q.fNormal);
}

double Distance(const XDroiteInfinie& droite, const Envelope& e)
{
    // Distance to the sphere around the envelope's centre, 0 once the line enters it: 12 from the
    // centre with radius 8 gives 4.
    const double d = droite.Distance(e.GetCentre()) - e.GetRayon();
    return d < 0.0 ? 0.0 : d;
}

// --- XDroite: building and bounds ---

void XDroite::Init()
{
    XDroiteInfinie::Init();
    SetInfini();
}

void XDroite::Init(const XDroite& d) { *this = d; }

void XDroite::Init(const XDroiteInfinie& d)
{
    XDroiteInfinie::Init(d);
    SetInfini();
}

void XDroite::Init(const XPoint3& P, const XVecteur3& v)
{
    XDroiteInfinie::Init(P, v);
    SetInfini();
}

void XDroite::Init(const XPoint3& P1, const XPoint3& P2)
{
    XDroiteInfinie::Init(P1, P2);
    SetInfini();
}

void XDroite::Init(const XPlan& q1, const XPlan& q2)
{
    XDroiteInfinie::Init(q1, q2);
    SetInfini();
}

void XDroite::InitFini(const XPoint3& P1, const XPoint3& P2)
{
    fPoint = P1;
    // Unlike Init, this keeps the full difference, so that t = 0 is P1 and t = 1 is P2. Reducing
    // fDir here would shift the far end.
    fDir = P2 - P1;
    fExtremG = 0.0;
    fExtremD = 1.0;
    SetFini();
}

void XDroite::InitFiniInfini(const XPoint3& P1, const XPoint3& P2)
{
    fPoint = P1;
    fDir = P2 - P1;
    fExtremG = 0.0;
    // The bound is stored although that end is open: GetCentre uses it and returns P2, and
    // SetFiniD would close the line there.
    fExtremD = 1.0;
    SetFiniG();
    SetInfiniD();
}

XDroite& XDroite::SetExtremD(double t)
{
    // The order of the bounds is not checked; a value below a closed fExtremG makes the line
    // empty.
    fExtremD = t;
    fInfiniD = 0;
    return *this;
}

XDroite& XDroite::SetExtremG(double t)
{
    fExtremG = t;
    fInfiniG = 0;
    return *this;
}

XDroite& XDroite::SetFini()
{
    fInfiniD = 0;
    fInfiniG = 0;
    return *this;
}

XDroite& XDroite::SetFiniD()
{
    // Closes the end at the bound already stored, so that value must be meaningful beforehand.
    fInfiniD = 0;
    return *this;
}

XDroite& XDroite::SetFiniG()
{
    fInfiniG = 0;
    return *this;
}

XDroite& XDroite::SetInfini()
{
    fInfiniD = 1;
    fInfiniG = 1;
    return *this;
}

XDroite& XDroite::SetInfiniD()
{
    fInfiniD = 1;
    return *this;
}

XDroite& XDroite::SetInfiniG()
{
    fInfiniG = 1;
    return *this;
}

XDroite& XDroite::SetNul()
{
    SetFini();
    // Crossed bounds, 1 above 0, are what EstVide recognises; point and direction are kept.
    fExtremD = 0.0;
    fExtremG = 1.0;
    return *this;
}

bool XDroite::EstVide() const
{
    // Equal bounds make a single point, which is not empty. With an open end, only a null
    // direction counts as empty.
    return fDir.EstVide() || (!IsInfiniD() && !IsInfiniG() && fExtremG > fExtremD);
}

// An open end has no end point and gives fPoint instead, so callers that care must test IsInfiniD
// first.
XPoint3 XDroite::GetExtremD() const { return IsInfiniD() ? fPoint : GetPoint(fExtremD); }

XPoint3 XDroite::GetExtremG() const { return IsInfiniG() ? fPoint : GetPoint(fExtremG); }

XPoint3 XDroite::GetCentre() const
{
    if (!IsInfiniD() && !IsInfiniG()) return GetPoint((fExtremD + fExtremG) * 0.5);
    if (IsInfiniD() && IsInfiniG()) return fPoint;
    // One end open: the value stored for the open end.
    if (IsInfiniG()) return GetPoint(fExtremG);
    return GetPoint(fExtremD);
}

// --- XDroite: geometry ---

bool XDroite::Intersecte(const XPlan& q, double& t) const
{
    // A line within a micro-radian of the plane counts as parallel to it.
    if (fDir.EstPresqueOrtho(q.fNormal)) return false;
    // t is written even when it falls outside the bounds and the answer is false.
    t = -(q * fPoint) / (q * fDir);
    return DansBornes(t);
}

bool XDroite::Intersection(const XPlan& q, XPoint3& P) const
{
    double t = 0.0;
    if (!Intersecte(q, t)) return false;
    P = GetPoint(t);
    return true;
}

bool XDroite::IntersectionInfinie(const XPlan& q, XPoint3& P) const
{
    return XDroiteInfinie::Intersection(q, P);
}

XPoint3 XDroite::PlusProche(const XPlan& q) const
{
    const double x = q * fDir;
    // All points of a parallel line are equally far from the plane, so the centre stands for them.
    if (x == 0.0) return GetCentre();
    const double t = -(q * fPoint) / x;
    // The distance to the plane grows steadily away from the crossing, so when that lies past an
    // end, the end itself is nearest.
    if (IsApresExtremD(t)) return GetExtremD();
    if (IsApresExtremG(t)) return GetExtremG();
    return GetPoint(t);
}

XPoint3 XDroite::PlusProche(const XPoint3& P) const
{
    const XPoint3 F = XDroiteInfinie::PlusProche(P);
    // F lies on the infinite line, as GetCoef needs; past a bound, the end point replaces it.
    const double t = GetCoef(F);
    if (IsApresExtremD(t)) return GetExtremD();
    if (IsApresExtremG(t)) return GetExtremG();
    return F;
}

double XDroite::Distance(const XPoint3& P) const { return (PlusProche(P) - P).Norme(); }

bool XDroite::Contient(const XPoint3& P) const
{
    return XDroiteInfinie::Distance(P) == 0.0 && DansBornes(GetCoef(P));
}

// Only this line's bounds are tested, not those of m, so exchanging the two lines can change the
// answer.
bool XDroite::Intersecte(const XDroite& m, double& t) const
{
    if (fDir.EstParallele(m.fDir)) return false;
    XPlan q;
    PlanCommun(m, q);
    if (!Intersecte(q, t)) return false;
    return DansBornes(t);
}

bool XDroite::Intersection(const XDroite& m, XPoint3& P) const
{
    double t = 0.0;
    if (!Intersecte(m, t)) return false;
    P = GetPoint(t);
    return true;
}

XPoint3 XDroite::PlusProche(const XDroite& m) const
{
    // The cast selects the infinite version, whose answer for parallel lines is fPoint; this
    // line's bounds are then applied to it.
    const XPoint3 F = XDroiteInfinie::PlusProche(static_cast<const XDroiteInfinie&>(m));
    const double t = GetCoef(F);
    if (IsApresExtremD(t)) return GetExtremD();
    if (IsApresExtremG(t)) return GetExtremG();
    return F;
}

bool XDroite::IsInclu(const XDroiteInfinie& m) const
{
    return fDir.EstParallele(m.fDir) && m.Distance(fPoint) == 0.0;
}

bool XDroite::IsConfondu(const XDroite& m) const
{
    return fDir.EstParallele(m.fDir) && XDroiteInfinie::Distance(m.fPoint) == 0.0;
}

bool XDroite::IsIdentique(const XDroite& m) const
{
    if (!IsConfondu(m) || fInfiniD != m.fInfiniD || fInfiniG != m.fInfiniG) return false;
    // Ends are compared by side, so a segment built from P2 to P1 is not identical to the one from
    // P1 to P2.
    if (!IsInfiniD() && !(GetExtremD() == m.GetExtremD())) return false;
    if (!IsInfiniG() && !(GetExtremG() == m.GetExtremG())) return false;
    return true;
}

// Cuts away the part on the kCA side of q. On a segment from 0 to 1 crossed at t = 0.4, a
// direction heading to kCA leaves 0 to 0.4, and one heading to kVI leaves 0.4 to 1.
void XDroite::Raccourci(const XPlan& q)
{
    if (fDir * q.fNormal == 0.0) {
        if (q.Voir(fPoint) == kCA) SetNul();
        return;
    }
    double t = 0.0;
    XDroiteInfinie::Intersecte(q, t);
    const int32_t a = q.Voir(fDir);
    if (a == kCA) {
        // Bounds only ever tighten: a crossing at 1.5 leaves the segment 0 to 1 alone, while one
        // at -0.5 crosses the bounds and empties it.
        if (IsInfiniD() || t <= fExtremD) SetExtremD(t);
    } else if (a == kVI) {
        if (IsInfiniG() || t >= fExtremG) SetExtremG(t);
    }
}

// Going toward the low end is going against fDir, so a direction heading to kVI has its low end
// toward kCA.
bool XDroite::CacheG(const XPlan& q) const { return q.Voir(fDir) == kVI; }

bool XDroite::CacheD(const XPlan& q) const { return q.Voir(fDir) == kCA; }

// The line is straight, so its two ends settle the answer. A closed end is judged by its point, an
// open one by where the direction leads, reversed for the low end.
int32_t XDroite::VisibleGlobal(const XPlan& q) const
{
    if (fDir * q.fNormal == 0.0) return q.Voir(fPoint);
    const int32_t sensDir = q.Voir(fDir);
    bool cache = false;
    bool visible = false;
    if (IsInfiniD()) {
        if (sensDir == kCA) cache = true;
        else visible = true;
    } else {
        const int32_t a = q.Voir(GetExtremD());
        if (a == kCA) cache = true;
        else if (a == kVI) visible = true;
    }
    if (IsInfiniG()) {
        if (sensDir == kVI) cache = true;
        else visible = true;
    } else {
        const int32_t a = q.Voir(GetExtremG());
        if (a == kCA) cache = true;
        else if (a == kVI) visible = true;
    }
    // Equal flags mean ends on opposite sides, or both on the plane. One end on the plane and the
    // other on the kCA side gives kCA.
    if (cache == visible) return kPA;
    return cache ? kCA : kVI;
}
