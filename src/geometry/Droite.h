// Straight lines in doubles.
//
// XDroiteInfinie: an infinite line, a base point and a direction; its points
// are fPoint + t · fDir. XDroite adds a lower and an upper bound on t, each of
// which may be open, and so serves as segment, half-line and line.
//
// Init (point, vector) and Init (point, point) reduce the direction to length
// 1000 (t = 1 lies 1000 units from the base); the segment initialisers
// InitFini and InitFiniInfini keep the raw difference, so that t runs from 0
// to 1 between their two points. A line whose direction is exactly null is
// empty.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/PtVecX3.h"

class XPlan;
class Envelope;

class XDroiteInfinie : public PVX {
public:
    XPoint3 fPoint;
    XVecteur3 fDir;

    XDroiteInfinie() = default;
    XDroiteInfinie(const XDroiteInfinie&) = default;
    XDroiteInfinie& operator=(const XDroiteInfinie&) = default;

    void Init();
    void Init(const XDroiteInfinie& d);
    void Init(const XPoint3& P, const XVecteur3& v);
    void Init(const XPoint3& P1, const XPoint3& P2);
    // The line where two planes meet; empty for parallel planes.
    void Init(const XPlan& q1, const XPlan& q2);

    XPoint3 GetPoint() const { return fPoint; }
    XVecteur3 GetDir() const { return fDir; }
    XPoint3 GetPoint(double t) const;
    XPoint3 GetPointPosition(double d) const;
    double GetCoef(const XPoint3& P) const;
    double GetPosition(const XPoint3& P) const;
    bool EstVide() const { return fDir.EstVide(); }
    static int32_t GetTaille() { return static_cast<int32_t>(sizeof(XDroiteInfinie)); }

    XPoint3 PlusProche(const XPoint3& P) const;
    double Distance(const XPoint3& P) const;
    bool Contient(const XPoint3& P) const;
    bool Intersecte(const XPlan& q, double& t) const;
    bool Intersection(const XPlan& q, XPoint3& P) const;
    XPoint3 PlusProche(const XPlan& q) const;
    bool Intersecte(const XDroiteInfinie& m, double& t) const;
    bool Intersection(const XDroiteInfinie& m, XPoint3& P) const;
    XPoint3 PlusProche(const XDroiteInfinie& m) const;
    int32_t VisibleGlobal(const XPlan& q) const;
    bool IsConfondu(const XPlan& q) const;
    bool IsConfondu(const XDroiteInfinie& m) const;

    bool EstParallele(const XVecteur3& w) const { return fDir.EstParallele(w); }
    bool EstPresqueParallele(const XVecteur3& w) const { return fDir.EstPresqueParallele(w); }
    bool EstOrtho(const XVecteur3& w) const { return fDir.EstOrtho(w); }
    bool EstPresqueOrtho(const XVecteur3& w) const { return fDir.EstPresqueOrtho(w); }
    bool EstParallele(const XDroiteInfinie& m) const { return EstParallele(m.fDir); }
    bool EstPresqueParallele(const XDroiteInfinie& m) const { return EstPresqueParallele(m.fDir); }
    bool EstOrtho(const XDroiteInfinie& m) const { return EstOrtho(m.fDir); }
    bool EstPresqueOrtho(const XDroiteInfinie& m) const { return EstPresqueOrtho(m.fDir); }
    // Against a plane the names speak of the line: parallel to the plane
    // means orthogonal to its normal.
    bool EstParallele(const XPlan& q) const;
    bool EstPresqueParallele(const XPlan& q) const;
    bool EstOrtho(const XPlan& q) const;
    bool EstPresqueOrtho(const XPlan& q) const;

protected:
    // The auxiliary plane through m containing the common perpendicular.
    void PlanCommun(const XDroiteInfinie& m, XPlan& q) const;
};

// The gap between the line and the envelope's sphere, 0 when they meet.
double Distance(const XDroiteInfinie& droite, const Envelope& e);

class XDroite : public XDroiteInfinie {
public:
    double fExtremD = 0.0;  // upper bound of t
    double fExtremG = 0.0;  // lower bound of t
    uint8_t fInfiniD = 1;   // upper end open
    uint8_t fInfiniG = 1;   // lower end open

    XDroite() = default;
    XDroite(const XDroite&) = default;
    XDroite& operator=(const XDroite&) = default;
    explicit XDroite(const XDroiteInfinie& d) { Init(d); }

    void Init();
    void Init(const XDroite& d);
    void Init(const XDroiteInfinie& d);
    void Init(const XPoint3& P, const XVecteur3& v);
    void Init(const XPoint3& P1, const XPoint3& P2);
    void Init(const XPlan& q1, const XPlan& q2);
    void InitFini(const XPoint3& P1, const XPoint3& P2);
    void InitFiniInfini(const XPoint3& P1, const XPoint3& P2);

    XDroite& SetExtremD(double t);
    XDroite& SetExtremG(double t);
    XDroite& SetFini();
    XDroite& SetFiniD();
    XDroite& SetFiniG();
    XDroite& SetInfini();
    XDroite& SetInfiniD();
    XDroite& SetInfiniG();
    XDroite& SetNul();
    bool IsInfiniD() const { return fInfiniD != 0; }
    bool IsInfiniG() const { return fInfiniG != 0; }
    bool IsInfini() const { return IsInfiniD() && IsInfiniG(); }
    bool IsApresExtremD(double t) const { return !IsInfiniD() && t > fExtremD; }
    bool IsApresExtremG(double t) const { return !IsInfiniG() && t < fExtremG; }
    bool EstVide() const;
    XPoint3 GetExtremD() const;
    XPoint3 GetExtremG() const;
    XPoint3 GetCentre() const;
    static int32_t GetTaille() { return static_cast<int32_t>(sizeof(XDroite)); }

    bool Intersecte(const XPlan& q, double& t) const;
    bool Intersection(const XPlan& q, XPoint3& P) const;
    bool IntersectionInfinie(const XPlan& q, XPoint3& P) const;
    XPoint3 PlusProche(const XPlan& q) const;
    XPoint3 PlusProche(const XPoint3& P) const;
    double Distance(const XPoint3& P) const;
    bool Contient(const XPoint3& P) const;
    bool Intersecte(const XDroite& m, double& t) const;
    bool Intersection(const XDroite& m, XPoint3& P) const;
    XPoint3 PlusProche(const XDroite& m) const;
    bool IsInclu(const XDroiteInfinie& m) const;
    bool IsConfondu(const XDroite& m) const;
    bool IsIdentique(const XDroite& m) const;
    void Raccourci(const XPlan& q);
    bool CacheG(const XPlan& q) const;
    bool CacheD(const XPlan& q) const;
    int32_t VisibleGlobal(const XPlan& q) const;

    bool EstParallele(const XVecteur3& w) const { return XDroiteInfinie::EstParallele(w); }
    bool EstPresqueParallele(const XVecteur3& w) const
    {
        return XDroiteInfinie::EstPresqueParallele(w);
    }
    bool EstParallele(const XDroiteInfinie& m) const { return XDroiteInfinie::EstParallele(m); }
    bool EstPresqueParallele(const XDroiteInfinie& m) const
    {
        return XDroiteInfinie::EstPresqueParallele(m);
    }
    bool EstParallele(const XDroite& m) const { return XDroiteInfinie::EstParallele(m.fDir); }
    bool EstPresqueParallele(const XDroite& m) const
    {
        return XDroiteInfinie::EstPresqueParallele(m.fDir);
    }
    bool EstOrtho(const XDroite& m) const { return XDroiteInfinie::EstOrtho(m.fDir); }
    bool EstPresqueOrtho(const XDroite& m) const { return XDroiteInfinie::EstPresqueOrtho(m.fDir); }
    bool EstParallele(const XPlan& q) const { return XDroiteInfinie::EstParallele(q); }
    bool EstPresqueParallele(const XPlan& q) const { return XDroiteInfinie::EstPresqueParallele(q); }
    using XDroiteInfinie::EstOrtho;
    using XDroiteInfinie::EstPresqueOrtho;

private:
    bool DansBornes(double t) const { return !IsApresExtremD(t) && !IsApresExtremG(t); }
};
