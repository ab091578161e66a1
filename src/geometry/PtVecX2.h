// Points and vectors of the plane in doubles: plan coordinates, coordinates
// inside a work or projection plane, view coordinates. A positive angle turns
// from +x towards +y.
//
// Plain values: no virtual operation, no allocation. The only shared state
// read is the point tolerance PVX::epsilon. Misuse the system wants to hear
// about (a scalar added to a vector, an empty array) is reported (see
// Anomalie.h) and the operation still answers.
//
// Unlike the 3D points, the between-tests here are strict: the point must lie
// beyond the 0.001 dead band of both ends. EstPresqueParallele only accepts
// vectors of the same direction.
#pragma once

#include <cstdint>

#include "geometry/PVX.h"

class XVecteur2;
class XPoint3;
class XVecteur3;
class Point2;
class Vecteur2;
class Point3;
class Vecteur3;

class XPoint2 : public PVX {
public:
    double x = 0.0;
    double y = 0.0;

    XPoint2() = default;
    XPoint2(double ax, double ay) : x(ax), y(ay) {}

    void Init() { x = y = 0.0; }
    void Init(double d) { x = y = d; }
    void Init(double ax, double ay) { x = ax; y = ay; }
    void Init(const XPoint2& p) { x = p.x; y = p.y; }
    void Init(const XVecteur2& v);
    void Init(const Point2& p);
    void Init(const Vecteur2& v);
    void Init(const XPoint3& p);
    void Init(const XVecteur3& v);
    void Init(const Point3& p);
    void Init(const Vecteur3& v);

    XVecteur2 operator-(const XPoint2& q) const;
    XPoint2 operator+(const XVecteur2& v) const;
    XPoint2 operator-(const XVecteur2& v) const;
    XPoint2 operator+=(const XVecteur2& v);
    XPoint2 operator-=(const XVecteur2& v);
    XPoint2 operator+(double d) const { return XPoint2(x + d, y + d); }
    XPoint2 operator-(double d) const { return XPoint2(x - d, y - d); }
    XPoint2 operator+=(double d) { x += d; y += d; return *this; }
    XPoint2 operator-=(double d) { x -= d; y -= d; return *this; }

    bool operator==(const XPoint2& q) const { return x == q.x && y == q.y; }
    bool operator!=(const XPoint2& q) const { return !(*this == q); }
    bool EstVide() const { return x == 0.0 && y == 0.0; }
    bool IsCoherent() const { return x >= -1e20 && x <= 1e20 && y >= -1e20 && y <= 1e20; }
    bool EstProcheX(const XPoint2& q) const { return Abs(x - q.x) <= epsilon; }
    bool EstProcheY(const XPoint2& q) const { return Abs(y - q.y) <= epsilon; }
    bool EstProcheDe(const XPoint2& q) const { return EstProcheX(q) && EstProcheY(q); }
    bool EstLoinDe(const XPoint2& q) const { return !EstProcheDe(q); }
    // Strictly between, beyond the 0.001 dead band of each end.
    bool EstEntreX(const XPoint2& a, const XPoint2& b) const { return Signe(x - a.x) * Signe(x - b.x) < 0; }
    bool EstEntreY(const XPoint2& a, const XPoint2& b) const { return Signe(y - a.y) * Signe(y - b.y) < 0; }
    bool EstEntre(const XPoint2& a, const XPoint2& b) const { return EstEntreX(a, b) && EstEntreY(a, b); }
    // Widens the box (lo, hi), which must satisfy lo <= hi, to hold the point.
    void MAJLasso(XPoint2& lo, XPoint2& hi) const;
    // this = (a·A + b·B) / (a + b); returns a + b.
    double Barycentre(const XPoint2& A, double a, const XPoint2& B, double b);
    // Weighted centre of n points; n < 1 reports 498, answers 0 and leaves
    // the point unchanged.
    double Barycentre(const XPoint2* pts, const double* w, int32_t n);
    // (0, 1); (0, h).
    XVecteur2 GetFauxVecteur() const;
    XVecteur2 GetFauxVecteur(double h) const;
};

class XVecteur2 : public PVX {
public:
    double x = 0.0;
    double y = 0.0;

    XVecteur2() = default;
    XVecteur2(double ax, double ay) : x(ax), y(ay) {}

    void Init() { x = y = 0.0; }
    void Init(double d) { x = y = d; }
    void Init(double ax, double ay) { x = ax; y = ay; }
    void Init(const XVecteur2& v) { x = v.x; y = v.y; }
    void Init(const XPoint2& p) { x = p.x; y = p.y; }
    void Init(const Point2& p);
    void Init(const Vecteur2& v);
    void Init(const XPoint3& p);
    void Init(const XVecteur3& v);
    void Init(const Point3& p);
    void Init(const Vecteur3& v);

    double operator*(const XVecteur2& v) const { return x * v.x + y * v.y; }
    XVecteur2 operator&(const XVecteur2& v) const { return XVecteur2(x * v.x, y * v.y); }
    XVecteur2 operator+(const XVecteur2& v) const { return XVecteur2(x + v.x, y + v.y); }
    XVecteur2 operator-(const XVecteur2& v) const { return XVecteur2(x - v.x, y - v.y); }
    XVecteur2 operator-() const { return XVecteur2(-x, -y); }
    XVecteur2 operator+() const { return *this; }
    XVecteur2 operator+=(const XVecteur2& v) { x += v.x; y += v.y; return *this; }
    XVecteur2 operator-=(const XVecteur2& v) { x -= v.x; y -= v.y; return *this; }
    XVecteur2 operator*(double d) const { return XVecteur2(x * d, y * d); }
    XVecteur2 operator/(double d) const { return XVecteur2(x / d, y / d); }
    XVecteur2 operator*=(double d) { x *= d; y *= d; return *this; }
    XVecteur2 operator/=(double d) { x /= d; y /= d; return *this; }
    XPoint2 operator+(const XPoint2& p) const { return XPoint2(p.x + x, p.y + y); }
    // A scalar on both components: += is not reported; + 610, − 609, −= 611.
    XVecteur2 operator+=(double d) { x += d; y += d; return *this; }
    XVecteur2 operator+(double d) const;
    XVecteur2 operator-(double d) const;
    XVecteur2 operator-=(double d);

    double Norme() const { return Sqrt(x * x + y * y); }
    // Length |L| (a negative L reverses); a null vector stays null; L = 0
    // gives (0, 0). The in-place operations return the vector.
    XVecteur2& Normer(double L);
    XVecteur2& Normer0(double L) { Normer(L); return Clean0(); }
    XVecteur2& Diminuer() { return Normer(1000.0); }
    XVecteur2& Allonger(double d);
    XVecteur2 GetFauxVecteur(double L) const { XVecteur2 c(*this); c.Normer(L); return c; }
    XVecteur2 GetFauxVecteur() const { return GetFauxVecteur(1.0); }
    XVecteur2& Limiter(double L);
    XVecteur2& Limiter(const XVecteur2& lim);
    // Components below 1e-6 in magnitude (strictly) become 0.
    XVecteur2& Clean0();
    // (y, −x): turned by −90°.
    XVecteur2 GetOrtho() const { return XVecteur2(y, -x); }
    XVecteur2 Negatif() const { return XVecteur2(-Abs(x), -Abs(y)); }
    XVecteur2 Positif() const { return XVecteur2(Abs(x), Abs(y)); }

    bool operator==(const XVecteur2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const XVecteur2& v) const { return !(*this == v); }
    bool EstVide() const { return x == 0.0 && y == 0.0; }
    bool EstPresqueVide() const { return Norme() <= 1e-9; }
    bool IsCoherent() const { return x >= -1e20 && x <= 1e20 && y >= -1e20 && y <= 1e20; }
    bool EstParallele(const XVecteur2& v) const { return x * v.y == y * v.x; }
    bool EstOrtho(const XVecteur2& v) const { return x * v.x + y * v.y == 0.0; }
    // Same direction within 1e-6 rad (opposite vectors do not qualify).
    bool EstPresqueParallele(const XVecteur2& v) const;
    bool EstPresqueOrtho(const XVecteur2& v) const;
    bool EstDeMemeSens(const XVecteur2& v) const;

    bool operator<(const XVecteur2& v) const { return Norme() < v.Norme(); }
    bool operator>(const XVecteur2& v) const { return Norme() > v.Norme(); }
    bool operator<=(const XVecteur2& v) const { return Norme() <= v.Norme(); }
    bool operator>=(const XVecteur2& v) const { return Norme() >= v.Norme(); }
    bool operator<(double d) const { return Norme() < d; }
    bool operator>(double d) const { return Norme() > d; }
    bool operator<=(double d) const { return Norme() <= d; }
    bool operator>=(double d) const { return Norme() >= d; }
    bool operator==(double d) const { return Norme() == d; }
    bool operator!=(double d) const { return Norme() != d; }
};

inline void XPoint2::Init(const XVecteur2& v) { x = v.x; y = v.y; }
inline XVecteur2 XPoint2::operator-(const XPoint2& q) const { return XVecteur2(x - q.x, y - q.y); }
inline XPoint2 XPoint2::operator+(const XVecteur2& v) const { return XPoint2(x + v.x, y + v.y); }
inline XPoint2 XPoint2::operator-(const XVecteur2& v) const { return XPoint2(x - v.x, y - v.y); }
inline XPoint2 XPoint2::operator+=(const XVecteur2& v) { x += v.x; y += v.y; return *this; }
inline XPoint2 XPoint2::operator-=(const XVecteur2& v) { x -= v.x; y -= v.y; return *this; }
inline XVecteur2 XPoint2::GetFauxVecteur() const { return XVecteur2(0.0, 1.0); }
inline XVecteur2 XPoint2::GetFauxVecteur(double h) const { return XVecteur2(0.0, h); }

// Free operators.
inline XPoint2 operator+(double d, const XPoint2& p) { return XPoint2(d + p.x, d + p.y); }
inline XPoint2 operator-(double d, const XPoint2& p) { return XPoint2(d - p.x, d - p.y); }
inline XVecteur2 operator*(double d, const XVecteur2& u) { return u * d; }
// Reported: 612, 613.
XVecteur2 operator-(double d, const XVecteur2& u);
XVecteur2 operator+(double d, const XVecteur2& u);
inline bool operator<(double d, const XVecteur2& u) { return d < u.Norme(); }
inline bool operator>(double d, const XVecteur2& u) { return d > u.Norme(); }
inline bool operator<=(double d, const XVecteur2& u) { return d <= u.Norme(); }
inline bool operator>=(double d, const XVecteur2& u) { return d >= u.Norme(); }
inline bool operator==(double d, const XVecteur2& u) { return d == u.Norme(); }
inline bool operator!=(double d, const XVecteur2& u) { return d != u.Norme(); }

// Unsigned angle in [0, π]; 0 when either vector is null.
double Angle(const XVecteur2& u, const XVecteur2& v);

// Componentwise extremes; Min and Max of points are the same. Three and four
// operands fold from the left; arrays of n fold from element 0 and answer
// (0, 0) for n <= 0 (reported for Max 499, MinLasso 500, MaxLasso 501; Min
// is not reported).
XPoint2 MinLasso(const XPoint2& p, const XPoint2& q);
XPoint2 MaxLasso(const XPoint2& p, const XPoint2& q);
XPoint2 MinLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c);
XPoint2 MaxLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c);
XPoint2 MinLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d);
XPoint2 MaxLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d);
XPoint2 MinLasso(const XPoint2* four);
XPoint2 MaxLasso(const XPoint2* four);
XPoint2 MinLasso(const XPoint2* p, int32_t n);
XPoint2 MaxLasso(const XPoint2* p, int32_t n);
XPoint2 Min(const XPoint2& p, const XPoint2& q);
XPoint2 Max(const XPoint2& p, const XPoint2& q);
XPoint2 Min(const XPoint2& a, const XPoint2& b, const XPoint2& c);
XPoint2 Max(const XPoint2& a, const XPoint2& b, const XPoint2& c);
XPoint2 Min(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d);
XPoint2 Max(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d);
XPoint2 Min(const XPoint2* four);
XPoint2 Max(const XPoint2* four);
XPoint2 Min(const XPoint2* p, int32_t n);
XPoint2 Max(const XPoint2* p, int32_t n);

// Vectors: Min and Max by length, equal lengths giving the second operand;
// MinLasso and MaxLasso componentwise. Arrays of n <= 0 answer (0, 0),
// reported (Min 502, Max 503, MinLasso 504, MaxLasso 505).
XVecteur2 MinLasso(const XVecteur2& u, const XVecteur2& v);
XVecteur2 MaxLasso(const XVecteur2& u, const XVecteur2& v);
XVecteur2 MinLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c);
XVecteur2 MaxLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c);
XVecteur2 MinLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d);
XVecteur2 MaxLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d);
XVecteur2 MinLasso(const XVecteur2* four);
XVecteur2 MaxLasso(const XVecteur2* four);
XVecteur2 MinLasso(const XVecteur2* v, int32_t n);
XVecteur2 MaxLasso(const XVecteur2* v, int32_t n);
XVecteur2 Min(const XVecteur2& u, const XVecteur2& v);
XVecteur2 Max(const XVecteur2& u, const XVecteur2& v);
XVecteur2 Min(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c);
XVecteur2 Max(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c);
XVecteur2 Min(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d);
XVecteur2 Max(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d);
XVecteur2 Min(const XVecteur2* four);
XVecteur2 Max(const XVecteur2* four);
XVecteur2 Min(const XVecteur2* v, int32_t n);
XVecteur2 Max(const XVecteur2* v, int32_t n);

// Centres: of two points P + (Q − P)·0.5; of three P + ((Q − P) + (R − P))/3;
// of four the centre of the two centres; of an array of n
// pts[0] + Σ (pts[i] − pts[0])·(1/n), (0, 0) for n <= 0 (not reported).
XPoint2 Milieu(const XPoint2& p, const XPoint2& q);
XPoint2 Milieu(const XPoint2& p, const XPoint2& q, const XPoint2& r);
XPoint2 Milieu(const XPoint2& p, const XPoint2& q, const XPoint2& r, const XPoint2& s);
XPoint2 Milieu(const XPoint2* four);
XPoint2 Milieu(const XPoint2* pts, int32_t n);
