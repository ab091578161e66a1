// Straight lines in integers: the twins of XDroiteInfinie and XDroite on
// Point3 and Vecteur3, cut and tested against LPlan.
//
// Init (point, vector) and Init (point, point) divide the direction by the
// greatest common divisor of its components; the unit of the parameter t is
// the length of that reduced direction. The parameter and the bounds stay
// doubles; points computed from a real parameter are truncated toward zero.
#pragma once

#include <cstdint>

#include "geometry/PtVecL3.h"

// Planes appear here only by reference, so the declaration is enough; code that uses their members
// needs PlanLX.h.
class LPlan;

// An unbounded line, the set of points fPoint + t * fDir for every real t. LDroite redeclares many
// of these methods with its bounds applied, so the class through which a call is made matters.
class LDroiteInfinie : public PVL {
public:
    // The point at t = 0, also the answer given when no better point exists, as for the nearest
    // point to a parallel plane.
    Point3 fPoint;
    // Sets both the sense and the unit of t. Assigning it directly skips the reduction done by
    // Init; a null vector makes the line empty.
    Vecteur3 fDir;

    LDroiteInfinie() = default;
    LDroiteInfinie(const LDroiteInfinie&) = default;
    LDroiteInfinie& operator=(const LDroiteInfinie&) = default;

    void Init();
    void Init(const LDroiteInfinie& d);
    void Init(const Point3& P, const Vecteur3& v);
    void Init(const Point3& P1, const Point3& P2);
    // The line where two planes meet; parallel planes report anomaly 1 and
    // leave the line empty.
    void Init(const LPlan& q1, const LPlan& q2);

    Point3 GetPoint() const { return fPoint; }
    Vecteur3 GetDir() const { return fDir; }
    Point3 GetPoint(double t) const;
    // Here d is a distance from fPoint in coordinate units, not a parameter: the direction is
    // brought to length d before being added. GetPosition is the reverse reading.
    Point3 GetPointPosition(int32_t d) const;
    double GetCoef(const Point3& P) const;
    int32_t GetPosition(const Point3& P) const;
    bool EstVide() const { return fDir.EstVide(); }
    static int32_t GetTaille() { return static_cast<int32_t>(sizeof(LDroiteInfinie)); }

    Point3 PlusProche(const Point3& P) const;
    int32_t Distance(const Point3& P) const;
    bool Contient(const Point3& P) const { return Distance(P) == 0; }
    // t is written only when the answer is true.
    bool Intersecte(const LPlan& q, double& t) const;
    bool Intersection(const LPlan& q, Point3& P) const;
    Point3 PlusProche(const LPlan& q) const;
    // True for any two lines that are not parallel, even if they do not touch; t then marks the
    // point of this line nearest to m.
    bool Intersecte(const LDroiteInfinie& m, double& t) const;
    bool Intersection(const LDroiteInfinie& m, Point3& P) const;
    Point3 PlusProche(const LDroiteInfinie& m) const;
    int32_t VisibleGlobal(const LPlan& q) const;
    bool IsConfondu(const LPlan& q) const;
    bool IsConfondu(const LDroiteInfinie& m) const;

    // The tests against a vector or another line compare directions only; where the lines lie has
    // no influence.
    bool EstParallele(const Vecteur3& w) const { return fDir.EstParallele(w); }
    bool EstPresqueParallele(const Vecteur3& w) const { return fDir.EstPresqueParallele(w); }
    bool EstOrtho(const Vecteur3& w) const { return fDir.EstOrtho(w); }
    bool EstPresqueOrtho(const Vecteur3& w) const { return fDir.EstPresqueOrtho(w); }
    bool EstParallele(const LDroiteInfinie& m) const { return EstParallele(m.fDir); }
    bool EstPresqueParallele(const LDroiteInfinie& m) const { return EstPresqueParallele(m.fDir); }
    bool EstOrtho(const LDroiteInfinie& m) const { return EstOrtho(m.fDir); }
    bool EstPresqueOrtho(const LDroiteInfinie& m) const { return EstPresqueOrtho(m.fDir); }
    bool EstParallele(const LPlan& q) const;
    bool EstPresqueParallele(const LPlan& q) const;
    bool EstOrtho(const LPlan& q) const;
    bool EstPresqueOrtho(const LPlan& q) const;

protected:
    // Builds the plane that turns a line-to-line question into a line-to-plane one. Callers must
    // rule out parallel lines first.
    void PlanCommun(const LDroiteInfinie& m, LPlan& q) const;
};

// A line limited at either end by a parameter: G is the lower bound and D the upper one, in the
// direction of fDir. Each end is open or closed on its own. Changing fDir changes what the bounds
// mean, since they count in its length.
class LDroite : public LDroiteInfinie {
public:
    // Ignored by the bound tests while the matching flag is 1, though GetCentre still reads the
    // value of a single open end.
    double fExtremD = 0.0;
    double fExtremG = 0.0;
    // 1 when the end is open, 0 when its parameter is a bound. A new line is open at both ends.
    uint8_t fInfiniD = 1;
    uint8_t fInfiniG = 1;

    LDroite() = default;
    LDroite(const LDroite&) = default;
    LDroite& operator=(const LDroite&) = default;
    // Explicit, so that an unbounded line does not turn into a bounded one unnoticed; both ends
    // start open.
    explicit LDroite(const LDroiteInfinie& d) { Init(d); }

    void Init();
    void Init(const LDroite& d);
    void Init(const LDroiteInfinie& d);
    void Init(const Point3& P, const Vecteur3& v);
    void Init(const Point3& P1, const Point3& P2);
    void Init(const LPlan& q1, const LPlan& q2);
    void InitFini(const Point3& P1, const Point3& P2);
    void InitFiniInfini(const Point3& P1, const Point3& P2);

    // Setting a bound also closes that end. The other end is not checked, so the bounds can cross,
    // which EstVide reports.
    LDroite& SetExtremD(double t);
    LDroite& SetExtremG(double t);
    LDroite& SetFini();
    LDroite& SetFiniD();
    LDroite& SetFiniG();
    LDroite& SetInfini();
    LDroite& SetInfiniD();
    LDroite& SetInfiniG();
    LDroite& SetNul();
    bool IsInfiniD() const { return fInfiniD != 0; }
    bool IsInfiniG() const { return fInfiniG != 0; }
    bool IsInfini() const { return IsInfiniD() && IsInfiniG(); }
    // The comparison is strict, so the end itself belongs to the line: with fExtremD = 1, t = 1 is
    // accepted and t = 1.5 is not. An open end is never passed.
    bool IsApresExtremD(double t) const { return !IsInfiniD() && t > fExtremD; }
    bool IsApresExtremG(double t) const { return !IsInfiniG() && t < fExtremG; }
    bool EstVide() const;
    Point3 GetExtremD() const;
    Point3 GetExtremG() const;
    Point3 GetCentre() const;
    static int32_t GetTaille() { return static_cast<int32_t>(sizeof(LDroite)); }

    // False has two causes here: a parallel plane, which leaves t alone, or a crossing outside the
    // bounds, which has already written it.
    bool Intersecte(const LPlan& q, double& t) const;
    bool Intersection(const LPlan& q, Point3& P) const;
    bool IntersectionInfinie(const LPlan& q, Point3& P) const;
    Point3 PlusProche(const LPlan& q) const;
    Point3 PlusProche(const Point3& P) const;
    int32_t Distance(const Point3& P) const;
    bool Contient(const Point3& P) const;
    // Only this line's bounds are applied, so exchanging the two lines can change the answer.
    bool Intersecte(const LDroite& m, double& t) const;
    bool Intersection(const LDroite& m, Point3& P) const;
    Point3 PlusProche(const LDroite& m) const;
    bool IsInclu(const LDroiteInfinie& m) const;
    bool IsConfondu(const LDroite& m) const;
    bool IsIdentique(const LDroite& m) const;
    // Cuts away the part on the kCA side of q. It only ever shortens the line, so successive
    // planes can be applied one after another.
    void Raccourci(const LPlan& q);
    bool CacheG(const LPlan& q) const;
    bool CacheD(const LPlan& q) const;
    int32_t VisibleGlobal(const LPlan& q) const;

    // Declaring any overload of this name hides all those of the base, so each one is forwarded
    // again; bounds have no effect on direction tests.
    bool EstParallele(const Vecteur3& w) const { return LDroiteInfinie::EstParallele(w); }
    bool EstPresqueParallele(const Vecteur3& w) const
    {
        return LDroiteInfinie::EstPresqueParallele(w);
    }
    bool EstParallele(const LDroiteInfinie& m) const { return LDroiteInfinie::EstParallele(m); }
    bool EstPresqueParallele(const LDroiteInfinie& m) const
    {
        return LDroiteInfinie::EstPresqueParallele(m);
    }
    bool EstParallele(const LDroite& m) const { return LDroiteInfinie::EstParallele(m.fDir); }
    bool EstPresqueParallele(const LDroite& m) const
    {
        return LDroiteInfinie::EstPresqueParallele(m.fDir);
    }
    bool EstOrtho(const LDroite& m) const { return LDroiteInfinie::EstOrtho(m.fDir); }
    bool EstPresqueOrtho(const LDroite& m) const { return LDroiteInfinie::EstPresqueOrtho(m.fDir); }
    bool EstParallele(const LPlan& q) const { return LDroiteInfinie::EstParallele(q); }
    bool EstPresqueParallele(const LPlan& q) const { return LDroiteInfinie::EstPresqueParallele(q); }
    using LDroiteInfinie::EstOrtho;
    using LDroiteInfinie::EstPresqueOrtho;

private:
    // Both bounds must hold, ends included; an infinite line accepts every t.
    bool DansBornes(double t) const { return !IsApresExtremD(t) && !IsApresExtremG(t); }
};
