// Tolerances of the geometry kernel and the small numeric helpers used all
// over the kernel and the hidden-line engine.
//
// `PVX` holds the point tolerance of double geometry, `PVL` that of integer
// geometry. Both are empty bases of the point, vector, plane and line classes:
// through them the derived classes reach their tolerance, and they carry the
// kernel's rule for classes that never live alone on the heap (class-level
// `new` answers null, placement `new` answers the storage given, `delete`
// does nothing). Arrays and containers are not affected.
//
// Both tolerances hold their load values (1.0 and 1) until the perspective
// engine starts and sets them (2.0 and 50).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

// The kernel's rule for values that never live alone on the heap.
#define KIV_PAS_SUR_LE_TAS                                                     \
    static void* operator new(std::size_t) noexcept { return nullptr; }        \
    static void* operator new(std::size_t, void* p) noexcept { return p; }     \
    static void operator delete(void*) noexcept {}                             \
    static void operator delete(void*, void*) noexcept {}

class PVX {
public:
    // Point tolerance of double geometry, in database units.
    static double epsilon;

    // Negative values (and not-a-number) become 0.
    static void InitEpsilon(double e);
    static double GetEpsilon() { return epsilon; }

    KIV_PAS_SUR_LE_TAS
};

class PVL {
public:
    // Point tolerance of integer geometry, in database units.
    static int32_t epsilon;

    // Negative values become 0.
    static void InitEpsilon(int32_t e);
    static int32_t GetEpsilon() { return epsilon; }

    KIV_PAS_SUR_LE_TAS
};

// The fixed-point unit of the hidden-line engine: 1000 x 2^20 stands for 1.0.
inline constexpr int32_t kUniteReduite = 1048576000;

// ---------------------------------------------------------------------------
// Minimum and maximum. Two operands: a when a < b (a > b), else b, so equal
// operands give the second one.

#define KIV_MINMAX2(T)                                                         \
    inline T Min(T a, T b) { return a < b ? a : b; }                           \
    inline T Max(T a, T b) { return a > b ? a : b; }
KIV_MINMAX2(int8_t)
KIV_MINMAX2(uint8_t)
KIV_MINMAX2(int16_t)
KIV_MINMAX2(uint16_t)
KIV_MINMAX2(int32_t)
KIV_MINMAX2(uint32_t)
KIV_MINMAX2(double)
#undef KIV_MINMAX2

// Three and four operands, folded from the left; arrays start from values[0].
// An array of n <= 0 elements answers 0 without reading it.
#define KIV_MINMAXN(T)                                                         \
    inline T Min(T a, T b, T c) { return Min(Min(a, b), c); }                  \
    inline T Max(T a, T b, T c) { return Max(Max(a, b), c); }                  \
    inline T Min(T a, T b, T c, T d) { return Min(Min(Min(a, b), c), d); }     \
    inline T Max(T a, T b, T c, T d) { return Max(Max(Max(a, b), c), d); }     \
    T Min(const T* values, int32_t n);                                         \
    T Max(const T* values, int32_t n);
KIV_MINMAXN(int8_t)
KIV_MINMAXN(int16_t)
KIV_MINMAXN(int32_t)
KIV_MINMAXN(double)
#undef KIV_MINMAXN

// ---------------------------------------------------------------------------
// Absolute value and sign.

// In the argument's width: the most negative value comes back unchanged.
inline int8_t Abs(int8_t a) { return static_cast<int8_t>(a < 0 ? -static_cast<int32_t>(a) : a); }
inline int16_t Abs(int16_t a) { return static_cast<int16_t>(a < 0 ? -static_cast<int32_t>(a) : a); }
inline int32_t Abs(int32_t a)
{
    return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a;
}
// The value with its sign bit cleared.
inline double Abs(double a) { return std::fabs(a); }

inline int16_t Signe(int8_t a) { return static_cast<int16_t>(a < 0 ? -1 : (a > 0 ? 1 : 0)); }
inline int16_t Signe(int16_t a) { return static_cast<int16_t>(a < 0 ? -1 : (a > 0 ? 1 : 0)); }
inline int16_t Signe(int32_t a) { return static_cast<int16_t>(a < 0 ? -1 : (a > 0 ? 1 : 0)); }
// Dead band of +-0.001: 0 inside it (bounds included) and for not-a-number.
inline int16_t Signe(double x)
{
    if (x < -0.001) return -1;
    if (x > 0.001) return 1;
    return 0;
}

inline double Sqrt(double x) { return std::sqrt(x); }

// ---------------------------------------------------------------------------
// Greatest common divisor: Euclid on |a| and |b|; PGCD(a, 0) = |a|,
// PGCD(0, 0) = 0. The result is never negative. When the exact answer does
// not fit the width (PGCD(-2^31, 0) = 2^31), its half is answered, which still
// divides both operands.
int8_t PGCD(int8_t a, int8_t b);
int16_t PGCD(int16_t a, int16_t b);
int32_t PGCD(int32_t a, int32_t b);
int8_t PGCD(int8_t a, int8_t b, int8_t c);
int16_t PGCD(int16_t a, int16_t b, int16_t c);
int32_t PGCD(int32_t a, int32_t b, int32_t c);
int8_t PGCD(int8_t a, int8_t b, int8_t c, int8_t d);
int16_t PGCD(int16_t a, int16_t b, int16_t c, int16_t d);
int32_t PGCD(int32_t a, int32_t b, int32_t c, int32_t d);
// g = values[0], then g = PGCD(g, values[i]): one element comes back as it is,
// sign included. n <= 0 answers 0.
int8_t PGCD(const int8_t* values, int32_t n);
int16_t PGCD(const int16_t* values, int32_t n);
int32_t PGCD(const int32_t* values, int32_t n);

// ---------------------------------------------------------------------------
// Bits and parity.
inline uint16_t High(int32_t n) { return static_cast<uint16_t>(static_cast<uint32_t>(n) >> 16); }
inline uint16_t Low(int32_t n) { return static_cast<uint16_t>(static_cast<uint32_t>(n) & 0xFFFFu); }
// Number of significant bits: 0 for 0, 32 for every negative n.
int16_t GetPremier1(int32_t n);
// 32 for n >= 0, else GetPremier1(~n).
int16_t GetPremier0(int32_t n);
inline int16_t Pair(int32_t n) { return static_cast<int16_t>(n & 1); }
inline int16_t Pair(int16_t n) { return static_cast<int16_t>(n & 1); }

// ---------------------------------------------------------------------------
// Conversions from double to 32 bits, truncated toward zero. A value beyond
// the range is held at its bound and not-a-number gives 0, so no conversion
// is ever undefined.
int32_t TronqueL(double x);
// Rounded half away from zero, with the same bounds.
int32_t ArrondiL(double x);

// 32-bit integer arithmetic that wraps instead of overflowing (two's
// complement, as the stored values expect). A zero divisor gives 0.
inline int32_t SommeL(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t DiffL(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t ProduitL(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int32_t OpposeL(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
inline int32_t QuotientL(int32_t a, int32_t b)
{
    if (b == 0) return 0;
    if (b == -1) return OpposeL(a);
    return a / b;
}
// Shifts by n modulo 32: left in two's complement, right arithmetic.
inline int32_t DecaleGaucheL(int32_t a, int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(a) << (n & 31)); }
inline int32_t DecaleDroiteL(int32_t a, int32_t n) { return a >> (n & 31); }

// Fixed-point products, a·b / kUniteReduite. The short pair is computed in 32
// bits; every other pairing in double, the result taking the type of a
// (truncated toward zero; a short keeps the lower 16 bits).
int16_t PrdReduit(int16_t a, int16_t b);
int16_t PrdReduit(int16_t a, int32_t b);
int16_t PrdReduit(int16_t a, double b);
int32_t PrdReduit(int32_t a, int16_t b);
int32_t PrdReduit(int32_t a, int32_t b);
int32_t PrdReduit(int32_t a, double b);
double PrdReduit(double a, int16_t b);
double PrdReduit(double a, int32_t b);
double PrdReduit(double a, double b);

// a·b − c·d in double.
inline double ProduitEnCroix(int32_t a, int32_t b, int32_t c, int32_t d)
{
    return static_cast<double>(a) * static_cast<double>(b) -
           static_cast<double>(c) * static_cast<double>(d);
}
// True when the two products are equal (within +-0.6).
inline bool TestEnCroix(int32_t a, int32_t b, int32_t c, int32_t d)
{
    const double p = ProduitEnCroix(a, b, c, d);
    return p >= -0.6 && p <= 0.6;
}

// a/b on the fixed-point scale: positive ratios rounded and capped at the
// unit, negative ones truncated. A zero divisor gives the capped unit for a
// positive a, the lowest 32-bit value for a negative a, and 0 for a = 0.
int32_t Coeff(double a, double b);
// a·U/b truncated toward zero; a zero divisor gives the bound of a's sign, 0
// for a = 0.
int32_t Coeff(int32_t a, int32_t b);

// ---------------------------------------------------------------------------
// In-place ascending sorts that drop duplicates; they answer how many distinct
// values are left at the front.
int32_t TriSansDouble(int32_t n, int16_t* values);
int32_t TriSansDouble(int32_t n, int32_t* values);
int32_t TriSansDouble(int32_t n, double* values);
// Two values are equal when they round to the same integer (halves to even);
// the smaller of a merged group is kept.
int32_t TriSansProche(int32_t n, double* values);
