/*
 * Shared numeric helpers for the geometry code: array scans, Euclid, bit counts, bounded
 * conversions, fixed-point products and sorts that compact their array. File-local templates hold
 * the array and divisor algorithms once, and macros or thin overloads expose them for each width.
 * Results computed in double and returned as integers pass through TronqueL, so its bounds also
 * hold for ArrondiL, Coeff and the mixed PrdReduit forms. The only shared state is the pair of
 * tolerances.
 */
#include "geometry/PVX.h"

#include <limits>
#include <utility>

double PVX::epsilon = 1.0;
int32_t PVL::epsilon = 1;

// Max gives its second operand when the comparison fails, so not-a-number ends as 0.0; with the
// operands exchanged it would be stored.
void PVX::InitEpsilon(double e) { epsilon = Max(e, 0.0); }
void PVL::InitEpsilon(int32_t e) { epsilon = Max(e, static_cast<int32_t>(0)); }

namespace {

template <typename T>
T MinTableau(const T* values, int32_t n)
{
    if (n <= 0 || values == nullptr) return T{};
    T m = values[0];
    for (int32_t i = 1; i < n; ++i) m = Min(m, values[i]);
    return m;
}

template <typename T>
T MaxTableau(const T* values, int32_t n)
{
    if (n <= 0 || values == nullptr) return T{};
    T m = values[0];
    for (int32_t i = 1; i < n; ++i) m = Max(m, values[i]);
    return m;
}

// Euclid on magnitudes held in 64 bits; the answer is brought back into T.
template <typename T>
T PGCDDeux(T a, T b)
{
    // Widening comes before the negation because the magnitude of the lowest int32_t does not fit
    // in 32 bits.
    int64_t x = a < 0 ? -static_cast<int64_t>(a) : static_cast<int64_t>(a);
    int64_t y = b < 0 ? -static_cast<int64_t>(b) : static_cast<int64_t>(b);
    if (x < y) std::swap(x, y);
    // 18 and 12 become 12 and 6, then 6 and 0, which leaves 6. A zero y skips the loop and x
    // stands.
    while (y != 0) {
        const int64_t r = x % y;
        x = y;
        y = r;
    }
    if (x > std::numeric_limits<T>::max()) x /= 2;  // only |min| of the width
    return static_cast<T>(x);
}

template <typename T>
T PGCDTableau(const T* values, int32_t n)
{
    if (n <= 0 || values == nullptr) return T{};
    T g = values[0];
    for (int32_t i = 1; i < n; ++i) g = PGCDDeux(g, values[i]);
    return g;
}

constexpr double kU = static_cast<double>(kUniteReduite);

template <typename T>
int32_t Trier(int32_t n, T* values)
{
    if (n <= 1) return n < 0 ? 0 : n;
    int32_t last = n - 1;
    for (int32_t i = 0; i < last; ++i) {
        // Position i ends with the smallest value of the tail. An equal value is overwritten by
        // the last one and the count shrinks: {3, 1, 3} becomes {1, 3} and answers 2. Slots past
        // the returned count hold leftovers.
        for (int32_t k = i + 1; k < n; ++k) {
            if (values[i] > values[k]) {
                std::swap(values[i], values[k]);
            } else if (values[i] == values[k]) {
                values[k] = values[last];
                n = last;
                --last;
                --k;  // look at the value just moved there
            }
        }
    }
    return n;
}

}  // namespace

#define KIV_MINMAXN_DEF(T)                                                     \
    T Min(const T* values, int32_t n) { return MinTableau(values, n); }        \
    T Max(const T* values, int32_t n) { return MaxTableau(values, n); }
KIV_MINMAXN_DEF(int8_t)
KIV_MINMAXN_DEF(int16_t)
KIV_MINMAXN_DEF(int32_t)
KIV_MINMAXN_DEF(double)
#undef KIV_MINMAXN_DEF

#define KIV_PGCD_DEF(T)                                                        \
    T PGCD(T a, T b) { return PGCDDeux(a, b); }                                \
    T PGCD(T a, T b, T c) { return PGCDDeux(a, PGCDDeux(b, c)); }              \
    T PGCD(T a, T b, T c, T d) { return PGCDDeux(PGCDDeux(a, b), PGCDDeux(c, d)); } \
    T PGCD(const T* values, int32_t n) { return PGCDTableau(values, n); }
KIV_PGCD_DEF(int8_t)
KIV_PGCD_DEF(int16_t)
KIV_PGCD_DEF(int32_t)
#undef KIV_PGCD_DEF

int16_t GetPremier1(int32_t n)
{
    if (n < 0) return 32;
    int16_t bits = 0;
    // The shift is done unsigned, so zeros enter from the left and the loop ends; 5 (binary 101)
    // takes three turns.
    for (uint32_t u = static_cast<uint32_t>(n); u != 0; u >>= 1) ++bits;
    return bits;
}

// Complementing turns leading ones into leading zeros: -8 becomes 7 and gives 3, -1 becomes 0 and
// gives 0.
int16_t GetPremier0(int32_t n) { return n >= 0 ? static_cast<int16_t>(32) : GetPremier1(~n); }

int32_t TronqueL(double x)
{
    // Not-a-number fails both bound tests below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

int32_t ArrondiL(double x) { return TronqueL(x >= 0 ? x + 0.5 : x - 0.5); }

namespace {
// Wraps instead of clamping: 70000 gives 4464 and 40000 gives -25536.
int16_t Bas16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu)); }
}  // namespace

int16_t PrdReduit(int16_t a, int16_t b)
{
    // The largest product, 32768 x 32768 = 1073741824, still fits in 32 bits. The quotient is 0
    // until the product's magnitude reaches the unit.
    return static_cast<int16_t>((static_cast<int32_t>(a) * static_cast<int32_t>(b)) / kUniteReduite);
}
int16_t PrdReduit(int16_t a, int32_t b) { return Bas16(TronqueL(static_cast<double>(a) * b / kU)); }
int16_t PrdReduit(int16_t a, double b) { return Bas16(TronqueL(static_cast<double>(a) * b / kU)); }
int32_t PrdReduit(int32_t a, int16_t b) { return TronqueL(static_cast<double>(a) * b / kU); }
// With b at half the unit, 524288000, a = 100 gives 50.
int32_t PrdReduit(int32_t a, int32_t b) { return TronqueL(static_cast<double>(a) * b / kU); }
int32_t PrdReduit(int32_t a, double b) { return TronqueL(static_cast<double>(a) * b / kU); }
double PrdReduit(double a, int16_t b) { return a * b / kU; }
double PrdReduit(double a, int32_t b) { return a * b / kU; }
double PrdReduit(double a, double b) { return a * b / kU; }

int32_t Coeff(double a, double b)
{
    double c = a * kU / b;
    // Must precede the cap: Min would answer kU for not-a-number, turning 0/0 into a full unit.
    if (std::isnan(c)) return 0;
    // 2/3 gives 699050666.67 and becomes 699050667, while -2/3 stays at -699050666.
    if (c > 0) c = c + 0.5;
    return TronqueL(Min(c, kU));
}

int32_t Coeff(int32_t a, int32_t b)
{
    // No cap at the unit here: 2/1 gives 2097152000, and 3/1 is held at 2147483647 by TronqueL.
    return TronqueL(static_cast<double>(a) * kU / static_cast<double>(b));
}

int32_t TriSansDouble(int32_t n, int16_t* values) { return Trier(n, values); }
int32_t TriSansDouble(int32_t n, int32_t* values) { return Trier(n, values); }
int32_t TriSansDouble(int32_t n, double* values) { return Trier(n, values); }

int32_t TriSansProche(int32_t n, double* values)
{
    if (n <= 1) return n < 0 ? 0 : n;
    int32_t last = n - 1;
    for (int32_t i = 0; i < last; ++i) {
        for (int32_t k = i + 1; k < n; ++k) {
            const double a = values[i];
            const double b = values[k];
            if (std::nearbyint(a) != std::nearbyint(b)) {
                if (a > b) std::swap(values[i], values[k]);
            } else {
                // Replacing values[i] by the smaller leaves its rounded value unchanged, so
                // comparisons already made for this i still hold. {2.4, 1.0, 1.8} ends as {1.0,
                // 1.8}.
                values[i] = Min(a, b);
                values[k] = values[last];
                n = last;
                --last;
                --k;
            }
        }
    }
    return n;
}
