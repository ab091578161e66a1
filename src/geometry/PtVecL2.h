// Points and vectors of the plane in 32-bit integers, integer twins of XPoint2
// and XVecteur2. Every operation not described here behaves as its double
// twin with integer fields.
//
// Integer arithmetic wraps on 32 bits and division truncates toward zero
// (division by 0 gives 0). Lengths are computed in double. The tolerance is
// PVL::epsilon. The between-tests are strict, with no dead band.
//
// Deliberately unlike the double twin: u += v reports 599 (and so do
// Allonger and the centre of three points, which add through it) while
// u −= v is silent.
#pragma once

#include <cstdint>

#include "geometry/PVX.h"

class Vecteur2;
class XPoint2;
class XVecteur2;
class XPoint3;
class XVecteur3;
class Point3;
class Vecteur3;

class Point2 : public PVL {
public:
    int32_t x = 0;
    int32_t y = 0;

    Point2() = default;
    Point2(int32_t ax, int32_t ay) : x(ax), y(ay) {}

    void Init() { x = y = 0; }
    void Init(int32_t d) { x = y = d; }
    void Init(int32_t ax, int32_t ay) { x = ax; y = ay; }
    void Init(const Point2& p) { x = p.x; y = p.y; }
    void Init(const Vecteur2& v);
    // Truncated toward zero.
    void Init(const XPoint2& p);
    void Init(const XVecteur2& v);
    void Init(const XPoint3& p);
    void Init(const XVecteur3& v);
    // z dropped.
    void Init(const Point3& p);
    void Init(const Vecteur3& v);

    Vecteur2 operator-(const Point2& q) const;
    Point2 operator+(const Vecteur2& v) const;
    Point2 operator-(const Vecteur2& v) const;
    Point2 operator+=(const Vecteur2& v);
    Point2 operator-=(const Vecteur2& v);
    // A scalar on both coordinates, not reported.
    Point2 operator+(int32_t b) const { return Point2(SommeL(x, b), SommeL(y, b)); }
    Point2 operator-(int32_t b) const { return Point2(DiffL(x, b), DiffL(y, b)); }
    Point2 operator+=(int32_t b) { *this = *this + b; return *this; }
    Point2 operator-=(int32_t b) { *this = *this - b; return *this; }

    bool operator==(const Point2& q) const { return x == q.x && y == q.y; }
    bool operator!=(const Point2& q) const { return !(*this == q); }
    bool EstVide() const { return x == 0 && y == 0; }
    bool IsCoherent() const { return true; }
    bool EstProcheX(const Point2& q) const { return Proche(x, q.x); }
    bool EstProcheY(const Point2& q) const { return Proche(y, q.y); }
    bool EstProcheDe(const Point2& q) const { return EstProcheX(q) && EstProcheY(q); }
    bool EstLoinDe(const Point2& q) const { return !EstProcheDe(q); }
    // Strictly between the two ends.
    bool EstEntreX(const Point2& a, const Point2& b) const { return Entre(x, a.x, b.x); }
    bool EstEntreY(const Point2& a, const Point2& b) const { return Entre(y, a.y, b.y); }
    bool EstEntre(const Point2& a, const Point2& b) const { return EstEntreX(a, b) && EstEntreY(a, b); }
    void MAJLasso(Point2& lo, Point2& hi) const;
    // x = (a·A.x + b·B.x) / (a + b) in 32 bits, truncated; returns a + b.
    int32_t Barycentre(const Point2& A, int32_t a, const Point2& B, int32_t b);
    // n <= 0 reports 460, answers 0 and leaves the point unchanged.
    int32_t Barycentre(const Point2* pts, const int32_t* w, int32_t n);
    // (0, 1000), where the double point answers (0, 1); (0, h).
    Vecteur2 GetFauxVecteur() const;
    Vecteur2 GetFauxVecteur(int32_t h) const;

private:
    static bool Proche(int32_t a, int32_t b)
    {
        const int64_t d = static_cast<int64_t>(a) - b;
        return (d < 0 ? -d : d) <= epsilon;
    }
    static bool Entre(int32_t c, int32_t a, int32_t b)
    {
        const int64_t da = static_cast<int64_t>(c) - a;
        const int64_t db = static_cast<int64_t>(c) - b;
        return (da < 0 && db > 0) || (da > 0 && db < 0);
    }
};

class Vecteur2 : public PVL {
public:
    int32_t x = 0;
    int32_t y = 0;

    Vecteur2() = default;
    Vecteur2(int32_t ax, int32_t ay) : x(ax), y(ay) {}

    void Init() { x = y = 0; }
    void Init(int32_t d) { x = y = d; }
    void Init(int32_t ax, int32_t ay) { x = ax; y = ay; }
    void Init(const Vecteur2& v) { x = v.x; y = v.y; }
    void Init(const Point2& p) { x = p.x; y = p.y; }
    void Init(const XPoint2& p);
    void Init(const XVecteur2& v);
    void Init(const XPoint3& p);
    void Init(const XVecteur3& v);
    void Init(const Point3& p);
    void Init(const Vecteur3& v);

    // Dot product in doubles.
    double operator*(const Vecteur2& v) const { return static_cast<double>(x) * v.x + static_cast<double>(y) * v.y; }
    Vecteur2 operator&(const Vecteur2& v) const { return Vecteur2(ProduitL(x, v.x), ProduitL(y, v.y)); }
    Vecteur2 operator+(const Vecteur2& v) const { return Vecteur2(SommeL(x, v.x), SommeL(y, v.y)); }
    Vecteur2 operator-(const Vecteur2& v) const { return Vecteur2(DiffL(x, v.x), DiffL(y, v.y)); }
    Vecteur2 operator-() const { return Vecteur2(OpposeL(x), OpposeL(y)); }
    Vecteur2 operator+() const { return *this; }
    // Reports 599.
    Vecteur2 operator+=(const Vecteur2& v);
    // Not reported.
    Vecteur2 operator-=(const Vecteur2& v) { *this = *this - v; return *this; }
    // Computed in doubles, truncated toward zero.
    Vecteur2 operator*(double d) const;
    Vecteur2 operator/(double d) const;
    Vecteur2 operator*=(double d) { *this = *this * d; return *this; }
    Vecteur2 operator/=(double d) { *this = *this / d; return *this; }
    // 32-bit products, truncating division.
    Vecteur2 operator*(int32_t b) const { return Vecteur2(ProduitL(x, b), ProduitL(y, b)); }
    Vecteur2 operator*=(int32_t b) { *this = *this * b; return *this; }
    Vecteur2 operator/(int32_t b) const { return Vecteur2(QuotientL(x, b), QuotientL(y, b)); }
    Vecteur2 operator/=(int32_t b) { *this = *this / b; return *this; }
    // Shifts by k (taken modulo 32), right ones arithmetic.
    Vecteur2 operator<<(int32_t k) const { return Vecteur2(DecaleGaucheL(x, k), DecaleGaucheL(y, k)); }
    Vecteur2 operator>>(int32_t k) const { return Vecteur2(DecaleDroiteL(x, k), DecaleDroiteL(y, k)); }
    Vecteur2 operator<<=(int32_t k) { *this = *this << k; return *this; }
    Vecteur2 operator>>=(int32_t k) { *this = *this >> k; return *this; }
    Point2 operator+(const Point2& p) const { return Point2(SommeL(p.x, x), SommeL(p.y, y)); }
    // A scalar on both components; reported: + 596, − 597, += 598, −= 600.
    Vecteur2 operator+(int32_t b) const;
    Vecteur2 operator-(int32_t b) const;
    Vecteur2 operator+=(int32_t b);
    Vecteur2 operator-=(int32_t b);

    double Norme() const { return Sqrt(*this * *this); }
    // Null vector unchanged; L = 0 gives (0, 0); otherwise each c becomes
    // trunc(c / (Norme / L)). The in-place operations return the vector.
    Vecteur2& Normer(int32_t L);
    Vecteur2& Diminuer();
    // Adds through +=, so reports 599.
    Vecteur2& Allonger(int32_t d);
    Vecteur2 GetFauxVecteur(int32_t L) const { Vecteur2 c(*this); c.Normer(L); return c; }
    Vecteur2 GetFauxVecteur() const { return GetFauxVecteur(1000); }
    Vecteur2& Limiter(int32_t L);
    Vecteur2& Limiter(const Vecteur2& lim);
    Vecteur2 GetOrtho() const { return Vecteur2(y, OpposeL(x)); }
    Vecteur2 Negatif() const { return Vecteur2(OpposeL(Abs(x)), OpposeL(Abs(y))); }
    Vecteur2 Positif() const { return Vecteur2(Abs(x), Abs(y)); }

    bool operator==(const Vecteur2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vecteur2& v) const { return !(*this == v); }
    bool EstVide() const { return x == 0 && y == 0; }
    bool EstPresqueVide() const { return Norme() <= 3.0; }
    bool IsCoherent() const { return true; }
    bool EstParallele(const Vecteur2& v) const;
    bool EstOrtho(const Vecteur2& v) const;
    // As the double twin, within 0.001 rad.
    bool EstPresqueParallele(const Vecteur2& v) const;
    bool EstPresqueOrtho(const Vecteur2& v) const;
    bool EstDeMemeSens(const Vecteur2& v) const;

    bool operator<(const Vecteur2& v) const { return Norme() < v.Norme(); }
    bool operator>(const Vecteur2& v) const { return Norme() > v.Norme(); }
    bool operator<=(const Vecteur2& v) const { return Norme() <= v.Norme(); }
    bool operator>=(const Vecteur2& v) const { return Norme() >= v.Norme(); }
    // The double length against b; == and != the truncated length.
    bool operator<(int32_t b) const { return Norme() < b; }
    bool operator>(int32_t b) const { return Norme() > b; }
    bool operator<=(int32_t b) const { return Norme() <= b; }
    bool operator>=(int32_t b) const { return Norme() >= b; }
    bool operator==(int32_t b) const { return TronqueL(Norme()) == b; }
    bool operator!=(int32_t b) const { return TronqueL(Norme()) != b; }
};

inline void Point2::Init(const Vecteur2& v) { x = v.x; y = v.y; }
inline Vecteur2 Point2::operator-(const Point2& q) const { return Vecteur2(DiffL(x, q.x), DiffL(y, q.y)); }
inline Point2 Point2::operator+(const Vecteur2& v) const { return Point2(SommeL(x, v.x), SommeL(y, v.y)); }
inline Point2 Point2::operator-(const Vecteur2& v) const { return Point2(DiffL(x, v.x), DiffL(y, v.y)); }
inline Point2 Point2::operator+=(const Vecteur2& v) { *this = *this + v; return *this; }
inline Point2 Point2::operator-=(const Vecteur2& v) { *this = *this - v; return *this; }
inline Vecteur2 Point2::GetFauxVecteur() const { return Vecteur2(0, 1000); }
inline Vecteur2 Point2::GetFauxVecteur(int32_t h) const { return Vecteur2(0, h); }

// Free operators with a long on the left.
inline Point2 operator+(int32_t b, const Point2& p) { return Point2(SommeL(b, p.x), SommeL(b, p.y)); }
inline Point2 operator-(int32_t b, const Point2& p) { return Point2(DiffL(b, p.x), DiffL(b, p.y)); }
inline Vecteur2 operator*(int32_t b, const Vecteur2& u) { return u * b; }
inline Vecteur2 operator*(double d, const Vecteur2& u) { return u * d; }
// Reported: 602, 601.
Vecteur2 operator+(int32_t b, const Vecteur2& u);
Vecteur2 operator-(int32_t b, const Vecteur2& u);
// b against the length truncated to an integer.
bool operator<(int32_t b, const Vecteur2& u);
bool operator>(int32_t b, const Vecteur2& u);
bool operator<=(int32_t b, const Vecteur2& u);
bool operator>=(int32_t b, const Vecteur2& u);
bool operator==(int32_t b, const Vecteur2& u);
bool operator!=(int32_t b, const Vecteur2& u);
Vecteur2 Negatif(const Vecteur2& u);
Vecteur2 Positif(const Vecteur2& u);

double Angle(const Vecteur2& u, const Vecteur2& v);
// The point at the fixed-point position t along AB: A + PrdReduit(B − A, t)
// per coordinate (t = 0 is A, t = 1048576000 is B).
Point2 Coupe(const Point2& A, const Point2& B, int32_t t);

// Extremes, folded as for the double twins. Arrays of n <= 0 answer (0, 0),
// reported for points (Min 462, Max 463, MinLasso 464, MaxLasso 465) and for
// vectors (Max 466, MinLasso 467, MaxLasso 468; Min is not reported).
Point2 MinLasso(const Point2& p, const Point2& q);
Point2 MaxLasso(const Point2& p, const Point2& q);
Point2 MinLasso(const Point2& a, const Point2& b, const Point2& c);
Point2 MaxLasso(const Point2& a, const Point2& b, const Point2& c);
Point2 MinLasso(const Point2& a, const Point2& b, const Point2& c, const Point2& d);
Point2 MaxLasso(const Point2& a, const Point2& b, const Point2& c, const Point2& d);
Point2 MinLasso(const Point2* four);
Point2 MaxLasso(const Point2* four);
Point2 MinLasso(const Point2* p, int32_t n);
Point2 MaxLasso(const Point2* p, int32_t n);
Point2 Min(const Point2& p, const Point2& q);
Point2 Max(const Point2& p, const Point2& q);
Point2 Min(const Point2& a, const Point2& b, const Point2& c);
Point2 Max(const Point2& a, const Point2& b, const Point2& c);
Point2 Min(const Point2& a, const Point2& b, const Point2& c, const Point2& d);
Point2 Max(const Point2& a, const Point2& b, const Point2& c, const Point2& d);
Point2 Min(const Point2* four);
Point2 Max(const Point2* four);
Point2 Min(const Point2* p, int32_t n);
Point2 Max(const Point2* p, int32_t n);
Vecteur2 MinLasso(const Vecteur2& u, const Vecteur2& v);
Vecteur2 MaxLasso(const Vecteur2& u, const Vecteur2& v);
Vecteur2 MinLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c);
Vecteur2 MaxLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c);
Vecteur2 MinLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d);
Vecteur2 MaxLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d);
Vecteur2 MinLasso(const Vecteur2* four);
Vecteur2 MaxLasso(const Vecteur2* four);
Vecteur2 MinLasso(const Vecteur2* v, int32_t n);
Vecteur2 MaxLasso(const Vecteur2* v, int32_t n);
// By double length, equal lengths giving the second operand.
Vecteur2 Min(const Vecteur2& u, const Vecteur2& v);
Vecteur2 Max(const Vecteur2& u, const Vecteur2& v);
Vecteur2 Min(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c);
Vecteur2 Max(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c);
Vecteur2 Min(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d);
Vecteur2 Max(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d);
Vecteur2 Min(const Vecteur2* four);
Vecteur2 Max(const Vecteur2* four);
Vecteur2 Min(const Vecteur2* v, int32_t n);
Vecteur2 Max(const Vecteur2* v, int32_t n);

// Centres, truncating: A + (B − A)/2; A + ((B − A) += (C − A))/3, which
// reports 599; of four the centre of the two centres; of an array
// pts[0] + Σ ((pts[i] − pts[0]) / n), each term truncated, and (0, 0) with
// report 461 for n <= 0.
Point2 Milieu(const Point2& a, const Point2& b);
Point2 Milieu(const Point2& a, const Point2& b, const Point2& c);
Point2 Milieu(const Point2& a, const Point2& b, const Point2& c, const Point2& d);
Point2 Milieu(const Point2* four);
Point2 Milieu(const Point2* pts, int32_t n);
