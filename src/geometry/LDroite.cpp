/*
 * Lines are held as a point and a direction vector, and questions about them are reduced to the
 * parameter t of a point fPoint + t * fDir. The unbounded class works t out against a plane; line
 * against line builds an auxiliary plane first, so the same division serves both. The bounded
 * class then compares t with its two end parameters and either refuses it or falls back on an end
 * point. Calls that must ignore the bounds name the base class explicitly. A null direction marks
 * a line as empty.
 */
#include "geometry/LDroite.h"

#include "geometry/Anomalie.h"
#include "geometry/PlanLX.h"

namespace {

constexpr const char* kFichier = "Droite";
constexpr const char* kClasse = "LDroiteInfinie";

}  // namespace

// --- LDroiteInfinie: building and reading ---

void LDroiteInfinie::Init()
{
    fPoint.Init();
    fDir.Init();
}

void LDroiteInfinie::Init(const LDroiteInfinie& d)
{
    fPoint = d.fPoint;
    fDir = d.fDir;
}

void LDroiteInfinie::Init(const Point3& P, const Vecteur3& v)
{
    fPoint = P;
    fDir = v;
    // After reduction t no longer counts in lengths of v: (6, 4, 0) becomes (3, 2, 0), and the
    // point P + v is at t = 2, not 1.
    fDir.Diminuer();
}

void LDroiteInfinie::Init(const Point3& P1, const Point3& P2) { Init(P1, P2 - P1); }

void LDroiteInfinie::Init(const LPlan& q1, const LPlan& q2)
{
    // The common line lies in both planes, so it is perpendicular to both normals; a null product
    // means they are parallel.
    Vecteur3 D = q1.fNormal ^ q2.fNormal;
    if (D.EstVide()) {
        SignalerAnomalie(1, 83, kFichier, kClasse);
        Init();
        return;
    }
    D.Diminuer();
    // W is perpendicular to q1's normal, so moving from q1's origin along W stays in q1; where
    // that path meets q2 is a point of both planes.
    const Vecteur3 W = D ^ q1.fNormal;
    const Point3 base = q2.IntersectionC(q1.fOrigine, W);
    Init(base, D);
}

Point3 LDroiteInfinie::GetPoint(double t) const { return fPoint + fDir * t; }

Point3 LDroiteInfinie::GetPointPosition(int32_t d) const
{
    Vecteur3 v = fDir;
    v.Normer(d);
    return fPoint + v;
}

double LDroiteInfinie::GetCoef(const Point3& P) const
{
    // An empty direction has length 0 and would make the division below fail.
    if (fDir.EstVide()) return 0.0;
    const Vecteur3 w = P - fPoint;
    // A ratio of lengths, signed by the sense, so it is the parameter of P only when P lies on the
    // line; a point off it is not projected first. With fDir = (10, 0, 0), a point 5 units behind
    // fPoint gives -0.5.
    const double r = w.Norme() / fDir.Norme();
    return w.EstDeMemeSens(fDir) ? r : -r;
}

int32_t LDroiteInfinie::GetPosition(const Point3& P) const
{
    if (fDir.EstVide()) return 0;
    const Vecteur3 w = P - fPoint;
    const double r = w.Norme();
    return TronqueL(w.EstDeMemeSens(fDir) ? r : -r);
}

// --- LDroiteInfinie: geometry ---

Point3 LDroiteInfinie::PlusProche(const Point3& P) const { return P.PlusProcheD(fPoint, fDir); }

int32_t LDroiteInfinie::Distance(const Point3& P) const
{
    // The difference is an integer vector, so its length is 0 or at least 1: the answer is 0 only
    // when the computed nearest point is P itself.
    return TronqueL((PlusProche(P) - P).Norme());
}

bool LDroiteInfinie::Intersecte(const LPlan& q, double& t) const
{
    const double x = q * fDir;
    if (x == 0.0) return false;
    // The plane's value at fPoint, divided by its change per unit of t: a value of -6 growing by 2
    // gives t = 3. On a parallel line t is left as it was.
    t = -(q * fPoint) / x;
    return true;
}

bool LDroiteInfinie::Intersection(const LPlan& q, Point3& P) const
{
    double t = 0.0;
    if (!LDroiteInfinie::Intersecte(q, t)) return false;
    P = GetPoint(t);
    return true;
}

Point3 LDroiteInfinie::PlusProche(const LPlan& q) const
{
    double t = 0.0;
    if (!LDroiteInfinie::Intersecte(q, t)) return fPoint;
    return GetPoint(t);
}

void LDroiteInfinie::PlanCommun(const LDroiteInfinie& m, LPlan& q) const
{
    // The plane holds m and the direction perpendicular to both lines, so this line crosses it at
    // its point nearest to m. The lines must not be parallel, or the product is null.
    q.Init(m.fPoint, m.fDir, m.fDir ^ fDir);
}

bool LDroiteInfinie::Intersecte(const LDroiteInfinie& m, double& t) const
{
    // Only parallel lines fail. Lines that pass each other without touching still give a t: the x
    // axis and a line along y through (5, 0, 7) give the point (5, 0, 0).
    if (fDir.EstParallele(m.fDir)) return false;
    LPlan q;
    PlanCommun(m, q);
    return LDroiteInfinie::Intersecte(q, t);
}

bool LDroiteInfinie::Intersection(const LDroiteInfinie& m, Point3& P) const
{
    double t = 0.0;
    if (!LDroiteInfinie::Intersecte(m, t)) return false;
    P = GetPoint(t);
    return true;
}

Point3 LDroiteInfinie::PlusProche(const LDroiteInfinie& m) const
{
    double t = 0.0;
    if (!LDroiteInfinie::Intersecte(m, t)) return fPoint;
    return GetPoint(t);
}

int32_t LDroiteInfinie::VisibleGlobal(const LPlan& q) const
{
    // Along a parallel line the side never changes, so one point answers for all; any other line
    // has parts on both sides.
    if (fDir * q.fNormal == 0.0) return q.Voir(fPoint);
    return kPA;
}

bool LDroiteInfinie::IsConfondu(const LPlan& q) const
{
    return fDir * q.fNormal == 0.0 && q.Contient(fPoint);
}

bool LDroiteInfinie::IsConfondu(const LDroiteInfinie& m) const
{
    return fDir.EstParallele(m.fDir) && LDroiteInfinie::Distance(m.fPoint) == 0;
}

bool LDroiteInfinie::EstParallele(const LPlan& q) const { return fDir * q.fNormal == 0.0; }

bool LDroiteInfinie::EstPresqueParallele(const LPlan& q) const
{
    return fDir.EstPresqueOrtho(q.fNormal);
}

// The tests against a plane use its normal, so the roles swap: the line is perpendicular to the
// plane when its direction is parallel to the normal.
bool LDroiteInfinie::EstOrtho(const LPlan& q) const { return (fDir ^ q.fNormal).EstVide(); }

bool LDroiteInfinie::EstPresqueOrtho(const LPlan& q) const
{
    return fDir.EstPresqueParallele(q.fNormal);
}

// --- LDroite: building and bounds ---

void LDroite::Init()
{
    LDroiteInfinie::Init();
    // Only the flags change here; fExtremD and fExtremG keep their earlier values.
    SetInfini();
}

void LDroite::Init(const LDroite& d) { *this = d; }

void LDroite::Init(const LDroiteInfinie& d)
{
    LDroiteInfinie::Init(d);
    SetInfini();
}

void LDroite::Init(const Point3& P, const Vecteur3& v)
{
    LDroiteInfinie::Init(P, v);
    SetInfini();
}

void LDroite::Init(const Point3& P1, const Point3& P2)
{
    LDroiteInfinie::Init(P1, P2);
    SetInfini();
}

void LDroite::Init(const LPlan& q1, const LPlan& q2)
{
    LDroiteInfinie::Init(q1, q2);
    SetInfini();
}

void LDroite::InitFini(const Point3& P1, const Point3& P2)
{
    fPoint = P1;
    // The direction is deliberately not reduced, so that t = 0 is P1 and t = 1 is P2; going
    // through Init would break the bounds set below.
    fDir = P2 - P1;
    fExtremG = 0.0;
    fExtremD = 1.0;
    SetFini();
}

void LDroite::InitFiniInfini(const Point3& P1, const Point3& P2)
{
    fPoint = P1;
    fDir = P2 - P1;
    fExtremG = 0.0;
    // Not a bound, since the D end is open, but GetCentre reads it and so answers P2.
    fExtremD = 1.0;
    SetFiniG();
    SetInfiniD();
}

LDroite& LDroite::SetExtremD(double t)
{
    fExtremD = t;
    fInfiniD = 0;
    return *this;
}

LDroite& LDroite::SetExtremG(double t)
{
    fExtremG = t;
    fInfiniG = 0;
    return *this;
}

LDroite& LDroite::SetFini()
{
    // The stored end parameters become bounds again as they stand, so they must already be
    // meaningful.
    fInfiniD = 0;
    fInfiniG = 0;
    return *this;
}

LDroite& LDroite::SetFiniD()
{
    fInfiniD = 0;
    return *this;
}

LDroite& LDroite::SetFiniG()
{
    fInfiniG = 0;
    return *this;
}

LDroite& LDroite::SetInfini()
{
    fInfiniD = 1;
    fInfiniG = 1;
    return *this;
}

LDroite& LDroite::SetInfiniD()
{
    fInfiniD = 1;
    return *this;
}

LDroite& LDroite::SetInfiniG()
{
    fInfiniG = 1;
    return *this;
}

LDroite& LDroite::SetNul()
{
    SetFini();
    // Crossed bounds: no t is both <= 0 and >= 1, so EstVide answers true and DansBornes refuses
    // every number, while the point and direction are kept.
    fExtremD = 0.0;
    fExtremG = 1.0;
    return *this;
}

bool LDroite::EstVide() const
{
    return fDir.EstVide() || (!IsInfiniD() && !IsInfiniG() && fExtremG > fExtremD);
}

Point3 LDroite::GetExtremD() const { return IsInfiniD() ? fPoint : GetPoint(fExtremD); }

Point3 LDroite::GetExtremG() const { return IsInfiniG() ? fPoint : GetPoint(fExtremG); }

Point3 LDroite::GetCentre() const
{
    // The middle is taken on the parameters: ends at 0 and 1 give t = 0.5.
    if (!IsInfiniD() && !IsInfiniG()) return GetPoint((fExtremD + fExtremG) * 0.5);
    if (IsInfiniD() && IsInfiniG()) return fPoint;
    // One end open: the value stored for the open end.
    if (IsInfiniG()) return GetPoint(fExtremG);
    return GetPoint(fExtremD);
}

// --- LDroite: geometry ---

bool LDroite::Intersecte(const LPlan& q, double& t) const
{
    // Only an exactly parallel line fails, however flat the angle.
    const double x = q * fDir;
    if (x == 0.0) return false;
    t = -(q * fPoint) / x;
    // t has been written even when it is refused for lying outside the bounds.
    return DansBornes(t);
}

bool LDroite::Intersection(const LPlan& q, Point3& P) const
{
    double t = 0.0;
    if (!Intersecte(q, t)) return false;
    P = GetPoint(t);
    return true;
}

bool LDroite::IntersectionInfinie(const LPlan& q, Point3& P) const
{
    return LDroiteInfinie::Intersection(q, P);
}

Point3 LDroite::PlusProche(const LPlan& q) const
{
    const double x = q * fDir;
    // Every point of a parallel line is equally far from the plane, so the middle is as good as
    // any.
    if (x == 0.0) return GetCentre();
    const double t = -(q * fPoint) / x;
    if (IsApresExtremD(t)) return GetExtremD();
    if (IsApresExtremG(t)) return GetExtremG();
    return GetPoint(t);
}

Point3 LDroite::PlusProche(const Point3& P) const
{
    const Point3 F = LDroiteInfinie::PlusProche(P);
    // The parameter is measured on F, which lies along the line, not on P, which may be off it.
    const double t = GetCoef(F);
    if (IsApresExtremD(t)) return GetExtremD();
    if (IsApresExtremG(t)) return GetExtremG();
    return F;
}

int32_t LDroite::Distance(const Point3& P) const { return TronqueL((PlusProche(P) - P).Norme()); }

bool LDroite::Contient(const Point3& P) const
{
    // The base distance is needed first: it ignores the ends, and it establishes that P is on the
    // line, without which GetCoef is no valid parameter.
    return LDroiteInfinie::Distance(P) == 0 && DansBornes(GetCoef(P));
}

bool LDroite::Intersecte(const LDroite& m, double& t) const
{
    if (fDir.EstParallele(m.fDir)) return false;
    LPlan q;
    PlanCommun(m, q);
    // This overload already applies this line's bounds. Those of m are not consulted, so m counts
    // as infinite.
    if (!Intersecte(q, t)) return false;
    return DansBornes(t);
}

bool LDroite::Intersection(const LDroite& m, Point3& P) const
{
    double t = 0.0;
    if (!Intersecte(m, t)) return false;
    P = GetPoint(t);
    return true;
}

Point3 LDroite::PlusProche(const LDroite& m) const
{
    // For parallel lines F is fPoint, which the tests below still bring back within the bounds.
    const Point3 F = LDroiteInfinie::PlusProche(static_cast<const LDroiteInfinie&>(m));
    const double t = GetCoef(F);
    if (IsApresExtremD(t)) return GetExtremD();
    if (IsApresExtremG(t)) return GetExtremG();
    return F;
}

bool LDroite::IsInclu(const LDroiteInfinie& m) const
{
    // The bounds of this line play no part; its point and direction decide.
    return fDir.EstParallele(m.fDir) && m.Distance(fPoint) == 0;
}

bool LDroite::IsConfondu(const LDroite& m) const
{
    return fDir.EstParallele(m.fDir) && LDroiteInfinie::Distance(m.fPoint) == 0;
}

bool LDroite::IsIdentique(const LDroite& m) const
{
    if (!IsConfondu(m) || fInfiniD != m.fInfiniD || fInfiniG != m.fInfiniG) return false;
    // Ends are compared as points because the two lines may use different units of t. D is matched
    // with D, so a segment and its reverse are not identical.
    if (!IsInfiniD() && !(GetExtremD() == m.GetExtremD())) return false;
    if (!IsInfiniG() && !(GetExtremG() == m.GetExtremG())) return false;
    return true;
}

void LDroite::Raccourci(const LPlan& q)
{
    if (fDir * q.fNormal == 0.0) {
        if (q.Voir(fPoint) == kCA) SetNul();
        return;
    }
    double t = 0.0;
    // The parallel case has returned above, so t is set; the base version is used because the
    // crossing may lie outside the present bounds.
    LDroiteInfinie::Intersecte(q, t);
    const int32_t a = q.Voir(fDir);
    if (a == kCA) {
        // The line runs towards the side to remove, so its D end moves back to t, never forward.
        // With bounds 0 and 1, t = 0.4 keeps 0 to 0.4, t = 2 changes nothing, and t = -0.5 crosses
        // the bounds and leaves the line empty.
        if (IsInfiniD() || t <= fExtremD) SetExtremD(t);
    } else if (a == kVI) {
        if (IsInfiniG() || t >= fExtremG) SetExtremG(t);
    }
}

bool LDroite::CacheG(const LPlan& q) const { return q.Voir(fDir) == kVI; }

// True when Raccourci would cut at the D end; whether the crossing falls within the bounds is not
// looked at.
bool LDroite::CacheD(const LPlan& q) const { return q.Voir(fDir) == kCA; }

int32_t LDroite::VisibleGlobal(const LPlan& q) const
{
    if (fDir * q.fNormal == 0.0) return q.Voir(fPoint);
    const int32_t sensDir = q.Voir(fDir);
    bool cache = false;
    bool visible = false;
    if (IsInfiniD()) {
        // An open end has no point to test, so the direction tells on which side it finishes.
        if (sensDir == kCA) cache = true;
        else visible = true;
    } else {
        const int32_t a = q.Voir(GetExtremD());
        // An end lying on the plane counts for neither side, so the other end decides alone.
        if (a == kCA) cache = true;
        else if (a == kVI) visible = true;
    }
    if (IsInfiniG()) {
        // The G end runs against fDir, hence the opposite test from the D end.
        if (sensDir == kVI) cache = true;
        else visible = true;
    } else {
        const int32_t a = q.Voir(GetExtremG());
        if (a == kCA) cache = true;
        else if (a == kVI) visible = true;
    }
    // Equal flags mean one end on each side, or both ends on the plane.
    if (cache == visible) return kPA;
    return cache ? kCA : kVI;
}
