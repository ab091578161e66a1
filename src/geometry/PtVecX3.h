// Points and vectors of 3D space in doubles, in database units (1/100 mm),
// right-handed with Z up. Directions that the system stores (line directions,
// plane normals) have length 1000, the length that Diminuer gives.
//
// Plain values: no virtual operation, no allocation. Operations that give a
// point or a vector return a new value; compound assignments change the left
// operand and return a copy of its new value. Point − point is a vector,
// point + vector a point.
//
// A few operations report an anomaly (see Anomalie.h) and then complete with
// their stated result.
#pragma once

#include <cstdint>

#include "geometry/PVX.h"

class XVecteur3;
class XPoint2;
class XVecteur2;
class Point2;
class Vecteur2;
class Point3;
class Vecteur3;

class XPoint3 : public PVX {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    XPoint3() = default;
    XPoint3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

    void Init() { x = y = z = 0.0; }
    void Init(double ax, double ay, double az) { x = ax; y = ay; z = az; }
    void Init(double v) { x = y = z = v; }
    void Init(const XPoint3& p) { x = p.x; y = p.y; z = p.z; }
    void Init(const XVecteur3& v);
    void Init(const XPoint2& p);
    void Init(const XVecteur2& v);
    void Init(const Point2& p);
    void Init(const Vecteur2& v);
    void Init(const Point3& p);
    void Init(const Vecteur3& v);

    // Arithmetic.
    XVecteur3 operator-(const XPoint3& q) const;
    XPoint3 operator+(const XVecteur3& v) const;
    XPoint3 operator-(const XVecteur3& v) const;
    XPoint3 operator+=(const XVecteur3& v);
    XPoint3 operator-=(const XVecteur3& v);
    XPoint3 operator+(double d) const { return XPoint3(x + d, y + d, z + d); }
    XPoint3 operator-(double d) const { return XPoint3(x - d, y - d, z - d); }
    XPoint3 operator+=(double d) { x += d; y += d; z += d; return *this; }
    XPoint3 operator-=(double d) { x -= d; y -= d; z -= d; return *this; }
    // (0, 0, d); (0, 0, 1).
    XVecteur3 GetFauxVecteur(double d) const;
    XVecteur3 GetFauxVecteur() const;

    // Queries: exact comparison.
    bool operator==(const XPoint3& q) const { return x == q.x && y == q.y && z == q.z; }
    bool operator!=(const XPoint3& q) const { return !(*this == q); }
    bool EstVide() const { return x == 0.0 && y == 0.0 && z == 0.0; }
    // False when a coordinate lies beyond +-1e20.
    bool IsCoherent() const;

    // Tolerance tests against PVX::epsilon, coordinate by coordinate.
    bool EstProcheX(const XPoint3& q) const { return Abs(x - q.x) <= epsilon; }
    bool EstProcheY(const XPoint3& q) const { return Abs(y - q.y) <= epsilon; }
    bool EstProcheZ(const XPoint3& q) const { return Abs(z - q.z) <= epsilon; }
    bool EstProcheXY(const XPoint3& q) const { return EstProcheX(q) && EstProcheY(q); }
    bool EstProcheDe(const XPoint3& q) const { return EstProcheXY(q) && EstProcheZ(q); }
    bool EstLoinDe(const XPoint3& q) const { return !EstProcheDe(q); }
    // Between the two ends, ends included, with the 0.001 slack of Signe.
    bool EstEntreX(const XPoint3& a, const XPoint3& b) const { return Signe(x - a.x) * Signe(x - b.x) <= 0; }
    bool EstEntreY(const XPoint3& a, const XPoint3& b) const { return Signe(y - a.y) * Signe(y - b.y) <= 0; }
    bool EstEntreZ(const XPoint3& a, const XPoint3& b) const { return Signe(z - a.z) * Signe(z - b.z) <= 0; }
    bool EstEntreXY(const XPoint3& a, const XPoint3& b) const { return EstEntreX(a, b) && EstEntreY(a, b); }
    bool EstEntre(const XPoint3& a, const XPoint3& b) const { return EstEntreXY(a, b) && EstEntreZ(a, b); }
    // On the segment a–b within the point tolerance.
    bool EstEntreL(const XPoint3& a, const XPoint3& b) const;

    // Nearest points.
    // Foot of the perpendicular on the line through p along v.
    XPoint3 PlusProcheD(const XPoint3& p, const XVecteur3& v) const;
    XPoint3 PlusProcheD(const XPoint3& p1, const XPoint3& p2) const;
    // Nearest point of the half-line from p along v.
    XPoint3 PlusProche(const XPoint3& p, const XVecteur3& v) const;
    // Nearest point of the segment p1–p2.
    XPoint3 PlusProche(const XPoint3& p1, const XPoint3& p2) const;

    // this = (w1·p1 + w2·p2) / (w1 + w2); returns w1 + w2.
    double Barycentre(const XPoint3& p1, double w1, const XPoint3& p2, double w2);
    // Weighted mean of n points; returns the total weight. n < 1 reports 506
    // and leaves the point unchanged.
    double Barycentre(const XPoint3* p, const double* w, int32_t n);
    // Widens the box min–max to take in this point.
    void MAJLasso(XPoint3& min, XPoint3& max) const;
};

class XVecteur3 : public PVX {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    XVecteur3() = default;
    XVecteur3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

    void Init() { x = y = z = 0.0; }
    void Init(double ax, double ay, double az) { x = ax; y = ay; z = az; }
    void Init(double v) { x = y = z = v; }
    void Init(const XVecteur3& v) { x = v.x; y = v.y; z = v.z; }
    void Init(const XPoint3& p) { x = p.x; y = p.y; z = p.z; }
    void Init(const XPoint2& p);
    void Init(const XVecteur2& v);
    void Init(const Point2& p);
    void Init(const Vecteur2& v);
    void Init(const Point3& p);
    void Init(const Vecteur3& v);

    // Arithmetic.
    XVecteur3 operator+(const XVecteur3& w) const { return XVecteur3(x + w.x, y + w.y, z + w.z); }
    XVecteur3 operator-(const XVecteur3& w) const { return XVecteur3(x - w.x, y - w.y, z - w.z); }
    XVecteur3 operator+=(const XVecteur3& w) { x += w.x; y += w.y; z += w.z; return *this; }
    XVecteur3 operator-=(const XVecteur3& w) { x -= w.x; y -= w.y; z -= w.z; return *this; }
    XPoint3 operator+(const XPoint3& p) const { return XPoint3(p.x + x, p.y + y, p.z + z); }
    // Dot product.
    double operator*(const XVecteur3& w) const { return x * w.x + y * w.y + z * w.z; }
    // Cross product.
    XVecteur3 operator^(const XVecteur3& w) const
    {
        return XVecteur3(y * w.z - z * w.y, z * w.x - x * w.z, x * w.y - y * w.x);
    }
    // Componentwise product.
    XVecteur3 operator&(const XVecteur3& w) const { return XVecteur3(x * w.x, y * w.y, z * w.z); }
    XVecteur3 operator*(double k) const { return XVecteur3(x * k, y * k, z * k); }
    XVecteur3 operator*=(double k) { x *= k; y *= k; z *= k; return *this; }
    XVecteur3 operator/(double k) const { return XVecteur3(x / k, y / k, z / k); }
    XVecteur3 operator/=(double k) { x /= k; y /= k; z /= k; return *this; }
    XVecteur3 operator-() const { return XVecteur3(-x, -y, -z); }
    XVecteur3 operator+() const { return *this; }
    // Times 0.5^n, times 2^n; n <= 0 leaves the vector as it is.
    XVecteur3 operator>>(int32_t n) const;
    XVecteur3 operator>>=(int32_t n);
    XVecteur3 operator<<(int32_t n) const;
    XVecteur3 operator<<=(int32_t n);
    // In place, each component times n / 1048576000.
    void PrdReduit(int32_t n);
    // A scalar on each component; reported (907, 614, 616, 617).
    XVecteur3 operator+(double d) const;
    XVecteur3 operator-(double d) const;
    XVecteur3 operator+=(double d);
    XVecteur3 operator-=(double d);

    // Queries.
    bool operator==(const XVecteur3& w) const { return x == w.x && y == w.y && z == w.z; }
    bool operator!=(const XVecteur3& w) const { return !(*this == w); }
    bool EstVide() const { return x == 0.0 && y == 0.0 && z == 0.0; }
    bool IsCoherent() const;
    double Norme() const { return Sqrt(x * x + y * y + z * z); }
    double SomXYZPlus() const { return Abs(x) + Abs(y) + Abs(z); }
    bool EstPresqueVide() const { return Norme() <= 1e-9; }
    // The length against d (== and != exactly).
    bool operator<(double d) const { return Norme() < d; }
    bool operator>(double d) const { return Norme() > d; }
    bool operator<=(double d) const { return Norme() <= d; }
    bool operator>=(double d) const { return Norme() >= d; }
    bool operator==(double d) const { return Norme() == d; }
    bool operator!=(double d) const { return Norme() != d; }
    // The two lengths.
    bool operator<(const XVecteur3& w) const { return Norme() < w.Norme(); }
    bool operator>(const XVecteur3& w) const { return Norme() > w.Norme(); }
    bool operator<=(const XVecteur3& w) const { return Norme() <= w.Norme(); }
    bool operator>=(const XVecteur3& w) const { return Norme() >= w.Norme(); }

    // Length and direction. The in-place operations return the vector.
    // Length |L| (a negative L reverses); a null vector stays null; L = 0
    // gives the null vector.
    XVecteur3& Normer(double L);
    // Normer(1000).
    XVecteur3& Diminuer() { return Normer(1000.0); }
    XVecteur3& Normer0(double L) { Normer(L); return Clean0(); }
    // Components below 1e-6 in magnitude become 0.
    XVecteur3& Clean0();
    // The length grows by d.
    XVecteur3& Allonger(double d);
    XVecteur3 GetFauxVecteur(double L) const { XVecteur3 c(*this); c.Normer(L); return c; }
    XVecteur3 GetFauxVecteur() const { return GetFauxVecteur(1.0); }
    // Each component divided by the length; a null vector stays null.
    XVecteur3 GetUnitaire() const {
        const double n = Norme();
        return n > 0 ? XVecteur3(x / n, y / n, z / n) : *this;
    }
    // Shrinks the vector from its largest component and b; b = 0 gives null.
    XVecteur3& Limiter(double b);
    // The same with a bound per axis; reports 517 on a zero bound where the
    // vector is not 0 (the vector then becomes null).
    XVecteur3& Limiter(const XVecteur3& bound);
    XVecteur3 Negatif() const { return XVecteur3(-Abs(x), -Abs(y), -Abs(z)); }
    XVecteur3 Positif() const { return XVecteur3(Abs(x), Abs(y), Abs(z)); }
    // (y, −x, 0) when x ≠ 0, else (0, −z, y).
    XVecteur3 GetOrtho() const;
    // this × w at length 16384.
    XVecteur3 DirOrtho(const XVecteur3& w) const;

    // Relations between vectors.
    // Unsigned angle in [0, π]; 0 when either vector is null.
    double Angle(const XVecteur3& w) const;
    bool EstOrtho(const XVecteur3& w) const { return (*this * w) == 0.0; }
    bool EstPresqueOrtho(const XVecteur3& w) const;
    bool EstParallele(const XVecteur3& w) const { return (*this ^ w).EstVide(); }
    // The angle modulo π strictly within e of 0.
    bool EstPetitAngle(const XVecteur3& w, double e) const;
    bool EstPresqueParallele(const XVecteur3& w) const { return EstPetitAngle(w, 1e-6); }
    bool EstDeMemeSens(const XVecteur3& w) const;

    // Decompositions.
    // out = the projection of this vector on the direction of v.
    void GetComposant(const XVecteur3& v, XVecteur3& out) const;
    // k with projection = k·v; 0 when v is null.
    double GetComposant(const XVecteur3& v) const;
    double GetComposantLineaire(const XVecteur3& v) const;
    // out1 along u1, out2 in the plane of u2 and u1 × u2.
    void GetComposant(const XVecteur3& u1, const XVecteur3& u2, XVecteur3& out1,
                      XVecteur3& out2) const;
    // this = out1 + out2 + out3 along u1, u2, u3.
    void GetComposant(const XVecteur3& u1, const XVecteur3& u2, const XVecteur3& u3,
                      XVecteur3& out1, XVecteur3& out2, XVecteur3& out3) const;
};

inline XVecteur3 XPoint3::operator-(const XPoint3& q) const { return XVecteur3(x - q.x, y - q.y, z - q.z); }
inline XPoint3 XPoint3::operator+(const XVecteur3& v) const { return XPoint3(x + v.x, y + v.y, z + v.z); }
inline XPoint3 XPoint3::operator-(const XVecteur3& v) const { return XPoint3(x - v.x, y - v.y, z - v.z); }
inline XPoint3 XPoint3::operator+=(const XVecteur3& v) { x += v.x; y += v.y; z += v.z; return *this; }
inline XPoint3 XPoint3::operator-=(const XVecteur3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
inline void XPoint3::Init(const XVecteur3& v) { x = v.x; y = v.y; z = v.z; }
inline XVecteur3 XPoint3::GetFauxVecteur(double d) const { return XVecteur3(0.0, 0.0, d); }
inline XVecteur3 XPoint3::GetFauxVecteur() const { return XVecteur3(0.0, 0.0, 1.0); }

// Free operators and functions of the two types.
inline XVecteur3 operator*(double k, const XVecteur3& v) { return v * k; }
// (d + x, d + y, d + z), not reported.
inline XVecteur3 operator+(double d, const XVecteur3& v) { return XVecteur3(d + v.x, d + v.y, d + v.z); }
// (d − x, d − y, d − z); reports 618.
XVecteur3 operator-(double d, const XVecteur3& v);
inline XPoint3 operator+(double d, const XPoint3& p) { return p + d; }
inline XVecteur3 operator-(double d, const XPoint3& p) { return XVecteur3(d - p.x, d - p.y, d - p.z); }
inline double Distance(const XPoint3& a, const XPoint3& b) { return (a - b).Norme(); }

// d against the length of v.
inline bool operator<(double d, const XVecteur3& v) { return d < v.Norme(); }
inline bool operator>(double d, const XVecteur3& v) { return d > v.Norme(); }
inline bool operator<=(double d, const XVecteur3& v) { return d <= v.Norme(); }
inline bool operator>=(double d, const XVecteur3& v) { return d >= v.Norme(); }
inline bool operator==(double d, const XVecteur3& v) { return d == v.Norme(); }
inline bool operator!=(double d, const XVecteur3& v) { return d != v.Norme(); }

inline bool EstOrtho(const XVecteur3& a, const XVecteur3& b) { return a.EstOrtho(b); }
inline bool EstPresqueOrtho(const XVecteur3& a, const XVecteur3& b) { return a.EstPresqueOrtho(b); }
inline bool EstParallele(const XVecteur3& a, const XVecteur3& b) { return a.EstParallele(b); }
inline bool EstPresqueParallele(const XVecteur3& a, const XVecteur3& b) { return a.EstPresqueParallele(b); }
inline bool EstDeMemeSens(const XVecteur3& a, const XVecteur3& b) { return a.EstDeMemeSens(b); }
inline double Angle(const XVecteur3& a, const XVecteur3& b) { return a.Angle(b); }
