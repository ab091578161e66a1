// LPlan: the integer twin of XPlan, on Point3 and Vecteur3.
//
// The same oriented plane and visibility answers. The normal is never brought
// to a fixed length: the initialisers divide it by the greatest common divisor
// of its components, which keeps it exact and as short as its direction
// allows. The value of a point, (P − origin) · normal, is a whole number
// taken in doubles, so a point lies on the plane only when its value is
// exactly 0. Results computed through reals are truncated toward zero.
#pragma once

#include <cstdint>

#include "geometry/Plan.h"
#include "geometry/PtVecL3.h"

class LDroite;
class LDroiteInfinie;

class LPlan : public PVL {
public:
    Point3 fOrigine;
    Vecteur3 fNormal;

    // Distance (in units) of the nearly-containment tests and of EcarterP /
    // EcarterM. 0 until the perspective engine sets it.
    static int32_t fEcart;
    static void InitEcart(int32_t ecart);

    // --- access and basic changes ---
    LPlan() = default;
    LPlan(const LPlan&) = default;
    LPlan& operator=(const LPlan&) = default;
    LPlan(const Point3& P, const Vecteur3& N);
    LPlan(const Point3& P1, const Point3& P2, const Point3& P3);

    void Init(const LPlan& autre);
    void Init(const Point3& P, const Vecteur3& N);
    void Init();
    void SetOrigine(const Point3& P) { fOrigine = P; }
    void SetNormal(const Vecteur3& N) { fNormal = N; }
    Point3 GetOrigine() const { return fOrigine; }
    Vecteur3 GetNormal() const { return fNormal; }
    Vecteur3 GetZ() const { return fNormal; }
    void Optimiser();
    void Inverser();
    bool EstVide() const { return fNormal.EstVide(); }

    // --- construction ---
    void Init(const Point3& P, const Vecteur3& u, const Vecteur3& w);
    void Init(const Point3& P1, const Point3& P2, const Point3& P3);
    void Init(const Point3* pts);
    void Init(const Point3& P1, const Point3& P2, const Vecteur3& v);
    void Init(const BipO& a, const BipO& b);
    void Init(const Point3& P, const LDroite& d);
    void Init(const Point3& P, const LDroiteInfinie& d);
    void Init(const Point3& P, const PVec3& e1, const PVec3& e2);
    void Init(const Point3& P, const Vecteur3& v, const PVec3& e);
    void Init(const Point3& P1, const Point3& P2, const PVec3& e);
    void Init(const Vecteur3& u, const Vecteur3& w, const PVec3& e);
    void Init(const Vecteur3& v, const PVec3& e1, const PVec3& e2);
    void Init(const PVec3& e1, const PVec3& e2, const PVec3& e3);
    void Init(const Point3& P, const PVec3& e);
    void InitOrtho(const Point3& P, const LDroite& d);
    void InitOrtho(const Point3& P, const LDroiteInfinie& d);
    void Init4(const Point3* pts);
    void Init4(const Point3& P1, const Point3& P2, const Point3& P3, const Point3& P4);
    // The same as Init4; nothing is reported.
    void Init(const Point3& P1, const Point3& P2, const Point3& P3, const Point3& P4);

    void Init(const Point3* pts, int32_t n, const Point3& ref, int32_t voulu);
    void Init(const Point3* pts, const Point3& ref, int32_t voulu);
    void Init(const Point3& P1, const Point3& P2, const Point3& P3, const Point3& P4,
              const Point3& ref, int32_t voulu);
    void InitVI(const Point3* pts, int32_t n, const Point3& ref);
    void InitVI(const Point3* pts, const Point3& ref);
    void InitVI(const Point3& P1, const Point3& P2, const Point3& P3, const Point3& P4,
                const Point3& ref);
    void InitCA(const Point3* pts, int32_t n, const Point3& ref);
    void InitCA(const Point3* pts, const Point3& ref);
    void InitCA(const Point3& P1, const Point3& P2, const Point3& P3, const Point3& P4,
                const Point3& ref);
    void Init(const Point3& P1, const Point3& P2, const PVec3& e, const Point3& Q1,
              const Point3& Q2, int32_t voulu);

    // --- products (in doubles) ---
    double operator*(const Point3& P) const;
    double operator*(const Vecteur3& w) const { return w * fNormal; }
    double operator*(int32_t x) const;
    double GetPosDelta(const Vecteur3& h) const;

    // --- sides and visibility answers ---
    int16_t Sens(const Point3& P) const { return Signe(*this * P); }
    int16_t Sens(const Vecteur3& w) const { return Signe(w * fNormal); }
    int16_t Sens(const PVec3& e) const;
    int32_t Voir(const Point3& P) const { return ReponseDuSens(Sens(P)); }
    int32_t Voir(const Vecteur3& w) const { return ReponseDuSens(Sens(w)); }
    int32_t Voir(const PVec3& e) const { return ReponseDuSens(Sens(e)); }
    bool Contient(const Point3& P) const { return Sens(P) == 0; }
    bool IntersecteS(const Point3& A, const Point3& B) const;
    bool Intersecte(const Point3& A, const Point3& B) const;

    // --- turning the plane ---
    void Orienter(int16_t sens, int32_t voulu);
    void Orienter(const Point3& P, int32_t voulu) { Orienter(Sens(P), voulu); }
    void Orienter(const Vecteur3& w, int32_t voulu) { Orienter(Sens(w), voulu); }
    void Orienter(const PVec3& e, int32_t voulu) { Orienter(Sens(e), voulu); }
    void Orienter(const BipO& b, int32_t voulu);
    void Orienter(const LPlan& autre, int32_t voulu) { Orienter(autre.fOrigine, voulu); }
    void MakeVisi(int16_t sens);
    void MakeCach(int16_t sens);
    void MakeVisi(const Point3& P) { MakeVisi(Sens(P)); }
    void MakeVisi(const Vecteur3& w) { MakeVisi(Sens(w)); }
    void MakeVisi(const PVec3& e) { MakeVisi(Sens(e)); }
    void MakeVisi(const BipO& b);
    void MakeVisi(const LPlan& autre) { MakeVisi(autre.fOrigine); }
    void MakeCach(const Point3& P) { MakeCach(Sens(P)); }
    void MakeCach(const Vecteur3& w) { MakeCach(Sens(w)); }
    void MakeCach(const PVec3& e) { MakeCach(Sens(e)); }
    void MakeCach(const BipO& b);
    void MakeCach(const LPlan& autre) { MakeCach(autre.fOrigine); }

    // --- shifting the plane ---
    void Ecarter(int32_t d);
    void EcarterP() { Ecarter(fEcart); }
    void EcarterM() { Ecarter(-fEcart); }
    void AjusterVI(const Point3& P);
    void AjusterVI(const XPoint3& P);
    void AjusterVI(const BipO& b);
    void AjusterCA(const Point3& P);
    void AjusterCA(const XPoint3& P);
    void AjusterCA(const BipO& b);

    // --- distances (truncated toward zero) and containment ---
    int32_t DistanceAlgebrique(const Point3& P) const;
    int32_t Distance(const Point3& P) const;
    bool ContientPresque(const Point3& P) const { return Distance(P) <= fEcart; }
    bool ContientPresqueC(const Point3& P) const;
    bool ContientPresque(int32_t n, const Point3* pts) const;
    bool EstConfondu(const LPlan& autre) const;
    bool EstPresqueConfondu(const LPlan& autre) const;

    // --- directions against the plane ---
    bool EstParallele(const Vecteur3& w) const { return w * fNormal == 0.0; }
    bool EstOrtho(const Vecteur3& w) const { return (w ^ fNormal).EstVide(); }
    bool EstPresqueParallele(const Vecteur3& w) const { return w.EstPresqueOrtho(fNormal); }
    bool EstPresqueOrtho(const Vecteur3& w) const { return w.EstPresqueParallele(fNormal); }
    bool EstParallele(const LPlan& q) const { return (fNormal ^ q.fNormal).EstVide(); }
    bool EstOrtho(const LPlan& q) const { return fNormal * q.fNormal == 0.0; }
    bool EstPresqueParallele(const LPlan& q) const { return fNormal.EstPresqueParallele(q.fNormal); }
    bool EstPresqueOrtho(const LPlan& q) const { return fNormal.EstPresqueOrtho(q.fNormal); }

    // --- intersections ---
    Point3 IntersectionC(const Point3& P, const Vecteur3& w) const;
    Point3 Intersection(const Point3& P, const Vecteur3& w) const;
    Point3 Intersection(const Point3& A, const Point3& B) const;
    Point3 IntersectionE(const Point3& A, const Point3& B) const;
    Point3 IntersectionI(const Point3& A, const Point3& B) const;
    bool IntersecS(const Point3& A, const Point3& B, Point3& out) const;
    bool Intersec(const Point3& A, const Point3& B, Point3& out) const;

    // --- projections ---
    Point3 Projette(const Point3& P) const;
    Vecteur3 Projette(const Vecteur3& w) const;
    double GetAngle(const Vecteur3& w) const;

    // --- in-plane axes (not brought to a fixed length) and local coordinates ---
    void GetVecDir(Vecteur3& X, Vecteur3& Y) const;
    void GetVecDir(Vecteur3& X, Vecteur3& Y, Vecteur3& Z) const;
    Vecteur3 GetX() const;
    Vecteur3 GetY() const;
    Point3 Extrait(const Point3& p) const;
    Vecteur3 Extrait(const Vecteur3& w) const;
    Point3 Converti(const Point3& P) const;
    Vecteur3 Converti(const Vecteur3& w) const;

    // --- point arrays ---
    int32_t Voir(int32_t n, const Point3* pts) const;
    int32_t Voir(const Point3* quatre) const { return Voir(4, quatre); }
    // Clips the polygon to the '__VI' side into out (room for capacite points,
    // not overlapping pts); every point is processed. Returns the count, or −1
    // when the result would not fit (nothing is written past the room).
    int32_t Cacher(const Point3* pts, int32_t n, Point3* out, int32_t capacite) const;
    static constexpr int32_t CapaciteCacher(int32_t n) { return XPlan::CapaciteCacher(n); }

private:
    XPlan EnDoubles() const;
    Point3 IntersectionLarge(const Point3& P, double wx, double wy, double wz) const;
    bool ParalleleLarge(double wx, double wy, double wz) const;
};
