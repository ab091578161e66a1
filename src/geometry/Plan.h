// XPlan: the oriented plane of the geometry kernel in doubles.
//
// A point of the plane and a normal. The normal is usually kept at length 1000
// but never at unit length; every side test works on the normal as stored.
// The side the normal points to answers '__VI' (visible), the other side
// '__CA' (hidden), and a point within the dead band of ±0.001 of the value
// (P − origin) · normal answers '__PA'.
//
// A plain value: planes live on the stack, as members or in caller storage,
// never alone on the heap (see PVX).
#pragma once

#include <cmath>
#include <cstdint>

#include "geometry/PtVecX3.h"

class Point3;
class PVec3;
class BipO;
class XDroite;
class XDroiteInfinie;

// The visibility answers shared by the whole system (four-character codes).
inline constexpr int32_t kVI = 0x5F5F5649;  // '__VI'
inline constexpr int32_t kCA = 0x5F5F4341;  // '__CA'
inline constexpr int32_t kPA = 0x5F5F5041;  // '__PA'
inline constexpr int32_t kND = 0x5F5F4E44;  // '__ND'

// The answer of a side: +1 '__VI', −1 '__CA', 0 '__PA'.
constexpr int32_t ReponseDuSens(int16_t sens)
{
    return sens > 0 ? kVI : (sens < 0 ? kCA : kPA);
}

class XPlan : public PVX {
public:
    XPoint3 fOrigine;
    XVecteur3 fNormal;

    // Distance (in units) used by the nearly-containment tests and by
    // EcarterP / EcarterM. 0 until the perspective engine sets it.
    static double fEcart;
    static void InitEcart(double ecart);

    // --- construction: access and basic changes ---
    XPlan() = default;
    XPlan(const XPlan&) = default;
    XPlan& operator=(const XPlan&) = default;
    XPlan(const XPoint3& P, const XVecteur3& N);
    XPlan(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3);

    void Init(const XPlan& autre);
    void Init(const XPoint3& P, const XVecteur3& N);
    void Init();
    void SetOrigine(const XPoint3& P) { fOrigine = P; }
    void SetNormal(const XVecteur3& N) { fNormal = N; }
    XPoint3 GetOrigine() const { return fOrigine; }
    XVecteur3 GetNormal() const { return fNormal; }
    XVecteur3 GetZ() const { return fNormal; }
    void Optimiser();
    void Normer();
    void Inverser();
    bool EstVide() const;

    // --- construction from points, vectors, lines and eyes ---
    void Init(const XPoint3& P, const XVecteur3& u, const XVecteur3& w);
    void Init(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3);
    void Init(const XPoint3* pts);
    void Init(const XPoint3& P1, const XPoint3& P2, const XVecteur3& v);
    void Init(const BipO& a, const BipO& b);
    void Init(const XPoint3& P, const XDroite& d);
    void Init(const XPoint3& P, const XDroiteInfinie& d);
    void Init(const XPoint3& P, const PVec3& e1, const PVec3& e2);
    void Init(const XPoint3& P, const XVecteur3& v, const PVec3& e);
    void Init(const XPoint3& P1, const XPoint3& P2, const PVec3& e);
    void Init(const XVecteur3& u, const XVecteur3& w, const PVec3& e);
    void Init(const XVecteur3& v, const PVec3& e1, const PVec3& e2);
    void Init(const PVec3& e1, const PVec3& e2, const PVec3& e3);
    void Init(const XPoint3& P, const PVec3& e);
    void InitOrtho(const XPoint3& P, const XDroite& d);
    void InitOrtho(const XPoint3& P, const XDroiteInfinie& d);
    void Init(const XPoint3* pts, int32_t n);
    void Init4(const XPoint3* pts);
    void Init4(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3& P4);
    // Builds the plane of the first three points only, and reports anomaly 438.
    void Init(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3& P4);

    // Oriented forms: plane of the first three points, turned by ref, then
    // pushed so that no corner is left on the '__CA' side.
    void Init(const XPoint3* pts, int32_t n, const XPoint3& ref, int32_t voulu);
    void Init(const XPoint3* pts, const XPoint3& ref, int32_t voulu);
    void Init(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3& P4,
              const XPoint3& ref, int32_t voulu);
    void InitVI(const XPoint3* pts, int32_t n, const XPoint3& ref);
    void InitVI(const XPoint3* pts, const XPoint3& ref);
    void InitVI(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3& P4,
                const XPoint3& ref);
    void InitCA(const XPoint3* pts, int32_t n, const XPoint3& ref);
    void InitCA(const XPoint3* pts, const XPoint3& ref);
    void InitCA(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3& P4,
                const XPoint3& ref);
    void Init(const XPoint3& P1, const XPoint3& P2, const PVec3& e, const XPoint3& Q1,
              const XPoint3& Q2, int32_t voulu);

    // --- products ---
    // Inline: the clipping of every element of a drawing asks them.
    double operator*(const XPoint3& P) const { return (P - fOrigine) * fNormal; }  // (P − origin) · normal
    double operator*(const XVecteur3& w) const { return w * fNormal; }             // w · normal
    double operator*(double x) const { return x * fNormal.SomXYZPlus(); }          // x · (|Nx| + |Ny| + |Nz|)
    double GetPosDelta(const XVecteur3& h) const {
        return std::fabs(fNormal.x * h.x) + std::fabs(fNormal.y * h.y) + std::fabs(fNormal.z * h.z);
    }

    // --- sides and visibility answers ---
    int16_t Sens(const XPoint3& P) const;
    int16_t Sens(const XVecteur3& w) const;
    int16_t Sens(const PVec3& e) const;
    int32_t Voir(const XPoint3& P) const { return ReponseDuSens(Sens(P)); }
    int32_t Voir(const XVecteur3& w) const { return ReponseDuSens(Sens(w)); }
    int32_t Voir(const PVec3& e) const;
    bool Contient(const XPoint3& P) const { return Sens(P) == 0; }
    bool IntersecteS(const XPoint3& A, const XPoint3& B) const;
    bool Intersecte(const XPoint3& A, const XPoint3& B) const;

    // --- turning the plane ---
    void Orienter(int16_t sens, int32_t voulu);
    void Orienter(const XPoint3& P, int32_t voulu) { Orienter(Sens(P), voulu); }
    void Orienter(const XVecteur3& w, int32_t voulu) { Orienter(Sens(w), voulu); }
    void Orienter(const PVec3& e, int32_t voulu);
    void Orienter(const BipO& b, int32_t voulu);
    void Orienter(const XPlan& autre, int32_t voulu) { Orienter(autre.fOrigine, voulu); }
    void MakeVisi(int16_t sens);
    void MakeCach(int16_t sens);
    void MakeVisi(const XPoint3& P) { MakeVisi(Sens(P)); }
    void MakeVisi(const XVecteur3& w) { MakeVisi(Sens(w)); }
    void MakeVisi(const PVec3& e);
    void MakeVisi(const BipO& b);
    void MakeVisi(const XPlan& autre) { MakeVisi(autre.fOrigine); }
    void MakeCach(const XPoint3& P) { MakeCach(Sens(P)); }
    void MakeCach(const XVecteur3& w) { MakeCach(Sens(w)); }
    void MakeCach(const PVec3& e);
    void MakeCach(const BipO& b);
    void MakeCach(const XPlan& autre) { MakeCach(autre.fOrigine); }

    // --- shifting the plane (the normal never changes) ---
    void Ecarter(double d);
    void EcarterP() { Ecarter(fEcart); }
    void EcarterM() { Ecarter(-fEcart); }
    void AjusterVI(const XPoint3& P);
    void AjusterVI(const Point3& P);
    void AjusterVI(const BipO& b);
    void AjusterCA(const XPoint3& P);
    void AjusterCA(const Point3& P);
    void AjusterCA(const BipO& b);

    // --- distances and containment ---
    double DistanceAlgebrique(const XPoint3& P) const;
    double Distance(const XPoint3& P) const;
    bool ContientPresque(const XPoint3& P) const;
    bool ContientPresqueC(const XPoint3& P) const;
    bool ContientPresque(int32_t n, const XPoint3* pts) const;
    bool EstConfondu(const XPlan& autre) const;
    bool EstPresqueConfondu(const XPlan& autre) const;

    // --- directions against the plane ---
    bool EstParallele(const XVecteur3& w) const;
    bool EstOrtho(const XVecteur3& w) const;
    bool EstPresqueParallele(const XVecteur3& w) const;
    bool EstPresqueOrtho(const XVecteur3& w) const;
    bool EstParallele(const XPlan& q) const;
    bool EstOrtho(const XPlan& q) const;
    bool EstPresqueParallele(const XPlan& q) const;
    bool EstPresqueOrtho(const XPlan& q) const;

    // --- intersections with lines and segments ---
    XPoint3 IntersectionC(const XPoint3& P, const XVecteur3& w) const;
    XPoint3 Intersection(const XPoint3& P, const XVecteur3& w) const;
    XPoint3 Intersection(const XPoint3& A, const XPoint3& B) const;
    XPoint3 IntersectionE(const XPoint3& A, const XPoint3& B) const;
    XPoint3 IntersectionI(const XPoint3& A, const XPoint3& B) const;
    bool IntersecS(const XPoint3& A, const XPoint3& B, XPoint3& out) const;
    bool Intersec(const XPoint3& A, const XPoint3& B, XPoint3& out) const;

    // --- projections ---
    XPoint3 Projette(const XPoint3& P) const;
    XVecteur3 Projette(const XVecteur3& w) const;
    double GetAngle(const XVecteur3& w) const;

    // --- in-plane axes and local coordinates (the normal runs first) ---
    void GetVecDir(XVecteur3& X, XVecteur3& Y) const;
    void GetVecDir(XVecteur3& X, XVecteur3& Y, XVecteur3& Z) const;
    XVecteur3 GetX() const;
    XVecteur3 GetY() const;
    void GetVecDirH(XVecteur3& X, XVecteur3& Y, XVecteur3& Z) const;
    XPoint3 Extrait(const XPoint3& p) const;
    XVecteur3 Extrait(const XVecteur3& w) const;
    XPoint3 Converti(const XPoint3& P) const;
    XVecteur3 Converti(const XVecteur3& w) const;

    // --- point arrays ---
    int32_t Voir(int32_t n, const XPoint3* pts) const;
    int32_t Voir(const XPoint3* quatre) const { return Voir(4, quatre); }

    // Clips the polygon pts[0 … n−1] to the '__VI' side and writes the result
    // into out, which holds room for capacite points and must not overlap
    // pts. Every point is processed. Returns the number of points written
    // (0 when the polygon lies wholly on the '__CA' side), or −1 when the
    // result needs more than capacite points: then nothing is written past
    // out[capacite − 1]. CapaciteCacher (n) is always enough.
    int32_t Cacher(const XPoint3* pts, int32_t n, XPoint3* out, int32_t capacite) const;
    static constexpr int32_t CapaciteCacher(int32_t n) { return n <= 0 ? 0 : n + n / 2; }

private:
    void InitOriente(const XPoint3* coins, int32_t n);
};
