// Points and vectors of 3D space in 32-bit integers, the exact geometry of the
// hidden-line engine, in database units. Integer twins of XPoint3 and
// XVecteur3 with the same operations; where the rule differs it is said.
//
// Sums, differences and products wrap on 32 bits (the operands are meant to
// keep them in range); only the cross product guards against overflow by
// scaling down. Conversions from doubles truncate toward zero (beyond the
// 32-bit range they hold at the bound). Lengths, angles and dot products are
// computed in double. Integer division by 0 gives 0.
#pragma once

#include <cstdint>

#include "geometry/PVX.h"

class Vecteur3;
class XPoint2;
class XVecteur2;
class XPoint3;
class XVecteur3;
class Point2;
class Vecteur2;

class Point3 : public PVL {
public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    Point3() = default;
    Point3(int32_t ax, int32_t ay, int32_t az) : x(ax), y(ay), z(az) {}

    void Init() { x = y = z = 0; }
    void Init(int32_t ax, int32_t ay, int32_t az) { x = ax; y = ay; z = az; }
    void Init(int32_t v) { x = y = z = v; }
    void Init(const Point3& p) { x = p.x; y = p.y; z = p.z; }
    void Init(const Vecteur3& v);
    void Init(const Point2& p);
    void Init(const Vecteur2& v);
    // Truncated toward zero.
    void Init(const XPoint2& p);
    void Init(const XVecteur2& v);
    void Init(const XPoint3& p);
    void Init(const XVecteur3& v);
    // (a, b, 0).
    void InitCoef(int32_t a, int32_t b) { Init(a, b, 0); }

    Vecteur3 operator-(const Point3& q) const;
    Point3 operator+(const Vecteur3& v) const;
    Point3 operator-(const Vecteur3& v) const;
    Point3 operator+=(const Vecteur3& v);
    Point3 operator-=(const Vecteur3& v);
    // A scalar on each coordinate, not reported.
    Point3 operator+(int32_t d) const { return Point3(SommeL(x, d), SommeL(y, d), SommeL(z, d)); }
    Point3 operator-(int32_t d) const { return Point3(DiffL(x, d), DiffL(y, d), DiffL(z, d)); }
    Point3 operator+=(int32_t d) { *this = *this + d; return *this; }
    Point3 operator-=(int32_t d) { *this = *this - d; return *this; }
    // (0, 0, n); (0, 0, 1000), where the double point answers (0, 0, 1).
    Vecteur3 GetFauxVecteur(int32_t n) const;
    Vecteur3 GetFauxVecteur() const;

    bool operator==(const Point3& q) const { return x == q.x && y == q.y && z == q.z; }
    bool operator!=(const Point3& q) const { return !(*this == q); }
    bool EstVide() const { return x == 0 && y == 0 && z == 0; }
    // Always true: +-1e20 lies beyond any 32-bit value.
    bool IsCoherent() const { return true; }

    // Tolerance tests against PVL::epsilon (differences taken exactly).
    bool EstProcheX(const Point3& q) const { return Proche(x, q.x); }
    bool EstProcheY(const Point3& q) const { return Proche(y, q.y); }
    bool EstProcheZ(const Point3& q) const { return Proche(z, q.z); }
    bool EstProcheXY(const Point3& q) const { return EstProcheX(q) && EstProcheY(q); }
    bool EstProcheDe(const Point3& q) const { return EstProcheXY(q) && EstProcheZ(q); }
    bool EstLoinDe(const Point3& q) const { return !EstProcheDe(q); }
    // Between the two values, ends included, no slack.
    bool EstEntreX(const Point3& a, const Point3& b) const { return Entre(x, a.x, b.x); }
    bool EstEntreY(const Point3& a, const Point3& b) const { return Entre(y, a.y, b.y); }
    bool EstEntreZ(const Point3& a, const Point3& b) const { return Entre(z, a.z, b.z); }
    bool EstEntreXY(const Point3& a, const Point3& b) const { return EstEntreX(a, b) && EstEntreY(a, b); }
    bool EstEntre(const Point3& a, const Point3& b) const { return EstEntreXY(a, b) && EstEntreZ(a, b); }
    // On the segment a–b within PVL::epsilon.
    bool EstEntreL(const Point3& a, const Point3& b) const;

    Point3 PlusProcheD(const Point3& p, const Vecteur3& v) const;
    Point3 PlusProcheD(const Point3& p1, const Point3& p2) const;
    Point3 PlusProche(const Point3& p, const Vecteur3& v) const;
    // Nearest point of the segment, distances truncated before comparing.
    Point3 PlusProche(const Point3& p1, const Point3& p2) const;

    // this = (w2·p2 + w1·p1) / (w1 + w2) in 32 bits, truncated; returns w1 + w2.
    int32_t Barycentre(const Point3& p1, int32_t w1, const Point3& p2, int32_t w2);
    // n <= 0 reports 469 and leaves the point unchanged.
    int32_t Barycentre(const Point3* p, const int32_t* w, int32_t n);
    void MAJLasso(Point3& min, Point3& max) const;

private:
    static bool Proche(int32_t a, int32_t b)
    {
        const int64_t d = static_cast<int64_t>(a) - b;
        return (d < 0 ? -d : d) <= epsilon;
    }
    // Signe(c − a) × Signe(c − b) <= 0 with the differences taken exactly.
    static bool Entre(int32_t c, int32_t a, int32_t b)
    {
        const int64_t da = static_cast<int64_t>(c) - a;
        const int64_t db = static_cast<int64_t>(c) - b;
        const int sa = da < 0 ? -1 : (da > 0 ? 1 : 0);
        const int sb = db < 0 ? -1 : (db > 0 ? 1 : 0);
        return sa * sb <= 0;
    }
};

class Vecteur3 : public PVL {
public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    Vecteur3() = default;
    Vecteur3(int32_t ax, int32_t ay, int32_t az) : x(ax), y(ay), z(az) {}

    void Init() { x = y = z = 0; }
    void Init(int32_t ax, int32_t ay, int32_t az) { x = ax; y = ay; z = az; }
    void Init(int32_t v) { x = y = z = v; }
    void Init(const Vecteur3& v) { x = v.x; y = v.y; z = v.z; }
    void Init(const Point3& p) { x = p.x; y = p.y; z = p.z; }
    void Init(const Point2& p);
    void Init(const Vecteur2& v);
    void Init(const XPoint2& p);
    void Init(const XVecteur2& v);
    void Init(const XPoint3& p);
    void Init(const XVecteur3& v);

    Vecteur3 operator+(const Vecteur3& w) const { return Vecteur3(SommeL(x, w.x), SommeL(y, w.y), SommeL(z, w.z)); }
    Vecteur3 operator-(const Vecteur3& w) const { return Vecteur3(DiffL(x, w.x), DiffL(y, w.y), DiffL(z, w.z)); }
    Vecteur3 operator+=(const Vecteur3& w) { *this = *this + w; return *this; }
    Vecteur3 operator-=(const Vecteur3& w) { *this = *this - w; return *this; }
    Point3 operator+(const Point3& p) const { return Point3(SommeL(p.x, x), SommeL(p.y, y), SommeL(p.z, z)); }
    // Dot product in double.
    double operator*(const Vecteur3& w) const
    {
        return static_cast<double>(x) * w.x + static_cast<double>(y) * w.y + static_cast<double>(z) * w.z;
    }
    // Cross product, scaled down so that its largest component is at most
    // 1073741820 when it would not fit.
    Vecteur3 operator^(const Vecteur3& w) const;
    Vecteur3 operator&(const Vecteur3& w) const { return Vecteur3(ProduitL(x, w.x), ProduitL(y, w.y), ProduitL(z, w.z)); }
    Vecteur3 operator*(int32_t k) const { return Vecteur3(ProduitL(x, k), ProduitL(y, k), ProduitL(z, k)); }
    Vecteur3 operator*=(int32_t k) { *this = *this * k; return *this; }
    // c·k truncated toward zero.
    Vecteur3 operator*(double k) const;
    Vecteur3 operator*=(double k) { *this = *this * k; return *this; }
    Vecteur3 operator/(int32_t k) const { return Vecteur3(QuotientL(x, k), QuotientL(y, k), QuotientL(z, k)); }
    Vecteur3 operator/=(int32_t k) { *this = *this / k; return *this; }
    // c / k truncated toward zero.
    Vecteur3 operator/=(double k);
    Vecteur3 operator-() const { return Vecteur3(OpposeL(x), OpposeL(y), OpposeL(z)); }
    Vecteur3 operator+() const { return *this; }
    // Arithmetic shifts by n modulo 32 (−5 >> 1 = −3).
    Vecteur3 operator>>(int32_t n) const { return Vecteur3(DecaleDroiteL(x, n), DecaleDroiteL(y, n), DecaleDroiteL(z, n)); }
    Vecteur3 operator>>=(int32_t n) { *this = *this >> n; return *this; }
    Vecteur3 operator<<(int32_t n) const { return Vecteur3(DecaleGaucheL(x, n), DecaleGaucheL(y, n), DecaleGaucheL(z, n)); }
    Vecteur3 operator<<=(int32_t n) { *this = *this << n; return *this; }
    // In place, each component c becomes PrdReduit(c, n).
    void PrdReduit(int32_t n);
    // A scalar on each component; reported (603, 604, 605, 606).
    Vecteur3 operator+(int32_t d) const;
    Vecteur3 operator-(int32_t d) const;
    Vecteur3 operator+=(int32_t d);
    Vecteur3 operator-=(int32_t d);

    bool operator==(const Vecteur3& w) const { return x == w.x && y == w.y && z == w.z; }
    bool operator!=(const Vecteur3& w) const { return !(*this == w); }
    bool EstVide() const { return x == 0 && y == 0 && z == 0; }
    bool IsCoherent() const { return true; }
    double Norme() const { return Sqrt(*this * *this); }
    // |x| + |y| + |z| wrapped to 32 bits.
    int32_t SomXYZPlus() const { return SommeL(SommeL(Abs(x), Abs(y)), Abs(z)); }
    // Length at most 3.
    bool EstPresqueVide() const { return Norme() <= 3.0; }
    // The double length against n; == and != against the truncated length.
    bool operator<(int32_t n) const { return Norme() < n; }
    bool operator>(int32_t n) const { return Norme() > n; }
    bool operator<=(int32_t n) const { return Norme() <= n; }
    bool operator>=(int32_t n) const { return Norme() >= n; }
    bool operator==(int32_t n) const { return TronqueL(Norme()) == n; }
    bool operator!=(int32_t n) const { return TronqueL(Norme()) != n; }
    bool operator<(const Vecteur3& w) const { return Norme() < w.Norme(); }
    bool operator>(const Vecteur3& w) const { return Norme() > w.Norme(); }
    bool operator<=(const Vecteur3& w) const { return Norme() <= w.Norme(); }
    bool operator>=(const Vecteur3& w) const { return Norme() >= w.Norme(); }

    // Length and direction; the in-place operations return the vector.
    // f = L / length, each c becomes c·f truncated: the length comes out at or
    // just below |L|.
    Vecteur3& Normer(int32_t L);
    // Divided by Max(1, PGCD(x, y, z)): the smallest integer vector of the
    // same direction (the double twin norms to 1000).
    Vecteur3& Diminuer();
    Vecteur3& Allonger(int32_t d);
    Vecteur3 GetFauxVecteur(int32_t L) const { Vecteur3 c(*this); c.Normer(L); return c; }
    // Normed to 1000 (the double twin norms to 1).
    Vecteur3 GetFauxVecteur() const { return GetFauxVecteur(1000); }
    Vecteur3& Limiter(int32_t b);
    // Reports 493 on a zero bound where the vector is not 0.
    Vecteur3& Limiter(const Vecteur3& bound);
    Vecteur3 Negatif() const { return Vecteur3(OpposeL(Abs(x)), OpposeL(Abs(y)), OpposeL(Abs(z))); }
    Vecteur3 Positif() const { return Vecteur3(Abs(x), Abs(y), Abs(z)); }
    Vecteur3 GetOrtho() const;
    // this × w normed to 16384.
    Vecteur3 DirOrtho(const Vecteur3& w) const;

    double Angle(const Vecteur3& w) const;
    bool EstOrtho(const Vecteur3& w) const { return (*this * w) == 0.0; }
    // Within 0.001 rad of a right angle; a null vector never is.
    bool EstPresqueOrtho(const Vecteur3& w) const;
    // The three cross products equal, formed in double.
    bool EstParallele(const Vecteur3& w) const;
    bool EstPetitAngle(const Vecteur3& w, double e) const;
    bool EstPresqueParallele(const Vecteur3& w) const { return EstPetitAngle(w, 0.001); }
    bool EstDeMemeSens(const Vecteur3& w) const;

    // Integer projection of this vector on v.
    void GetComposant(const Vecteur3& v, Vecteur3& out) const;
    double GetComposant(const Vecteur3& v) const;
    double GetComposantLineaire(const Vecteur3& v) const;
    void GetComposant(const Vecteur3& u1, const Vecteur3& u2, Vecteur3& out1, Vecteur3& out2) const;
    void GetComposant(const Vecteur3& u1, const Vecteur3& u2, const Vecteur3& u3, Vecteur3& out1,
                      Vecteur3& out2, Vecteur3& out3) const;
};

inline void Point3::Init(const Vecteur3& v) { x = v.x; y = v.y; z = v.z; }
inline Vecteur3 Point3::operator-(const Point3& q) const { return Vecteur3(DiffL(x, q.x), DiffL(y, q.y), DiffL(z, q.z)); }
inline Point3 Point3::operator+(const Vecteur3& v) const { return Point3(SommeL(x, v.x), SommeL(y, v.y), SommeL(z, v.z)); }
inline Point3 Point3::operator-(const Vecteur3& v) const { return Point3(DiffL(x, v.x), DiffL(y, v.y), DiffL(z, v.z)); }
inline Point3 Point3::operator+=(const Vecteur3& v) { *this = *this + v; return *this; }
inline Point3 Point3::operator-=(const Vecteur3& v) { *this = *this - v; return *this; }
inline Vecteur3 Point3::GetFauxVecteur(int32_t n) const { return Vecteur3(0, 0, n); }
inline Vecteur3 Point3::GetFauxVecteur() const { return Vecteur3(0, 0, 1000); }

inline bool EstOrtho(const Vecteur3& a, const Vecteur3& b) { return a.EstOrtho(b); }
inline bool EstPresqueOrtho(const Vecteur3& a, const Vecteur3& b) { return a.EstPresqueOrtho(b); }
inline bool EstParallele(const Vecteur3& a, const Vecteur3& b) { return a.EstParallele(b); }
inline bool EstPresqueParallele(const Vecteur3& a, const Vecteur3& b) { return a.EstPresqueParallele(b); }
inline bool EstDeMemeSens(const Vecteur3& a, const Vecteur3& b) { return a.EstDeMemeSens(b); }
inline double Angle(const Vecteur3& a, const Vecteur3& b) { return a.Angle(b); }
