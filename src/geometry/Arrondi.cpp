/*
 * Rounds and reduces numbers; conversions from double to 32 bits all pass through Sature.
 */
#include "geometry/Arrondi.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kMinLong = -2147483648.0;
constexpr double kMaxLong = 2147483647.0;

int32_t Sature(double t)
{
    // Tested first: not-a-number fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(t)) return 0;
    if (t <= kMinLong) return std::numeric_limits<int32_t>::min();
    if (t >= kMaxLong) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(t);
}

}  // namespace

int32_t arrondit(double x)
{
    // For example, -2.5 becomes -3.0 and gives -3.
    return Sature(std::trunc(x >= 0.0 ? x + 0.5 : x - 0.5));
}

int32_t TronqueEntier32(double x)
{
    return Sature(std::trunc(x));
}

int32_t round(int32_t v, int32_t s)
{
    // 64 bits keep v + step / 2 from overflowing. With v = 1600 and s = 50 the step is 1000 and
    // the result 2000.
    int64_t step = 100;
    int64_t seuil = 9;
    while (s > seuil && step < 1000000000) {
        seuil = seuil * 10 + 9;
        step *= 10;
    }
    int64_t r = step * ((static_cast<int64_t>(v) + step / 2) / step);
    if (r > std::numeric_limits<int32_t>::max()) r -= step;
    return static_cast<int32_t>(r);
}

double round(double v, double s)
{
    double step = 100.0;
    double seuil = 10.0;
    // Bounded even for an infinite or not-a-number s.
    while (!(s < seuil) && step < 1e300) {
        seuil *= 10.0;
        step *= 10.0;
    }
    return step * std::rint((v + step * 0.5) / step);
}

double modulo(double a, double b)
{
    return a - std::trunc(a / b) * b;
}

int32_t modulo(int32_t a, int32_t b)
{
    // INT32_MIN % -1 overflows, although the remainder by -1 is 0 for every a.
    if (b == 0 || b == -1) return 0;
    return a % b;
}

double hypothenuse(double a, double b)
{
    return std::sqrt(a * a + b * b);
}
