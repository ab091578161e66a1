/*
 * Holds an angle together with the lower bound of its one-turn interval. The setters and
 * arithmetic pass through Normaliser, which shifts a value by whole turns. Comparisons first
 * re-express an operand in the other's interval, since one direction can be stored as two
 * different numbers.
 */
#include "geometry/TAngle.h"

#include <cmath>

double TAngle::Normaliser(double a, double min)
{
    // Adds the fewest whole turns that reach min: -π/2 with min 0 gives ceil(0.25) = 1 turn, hence
    // 3π/2.
    if (a < min) return a + k2Pi * std::ceil((min - a) / k2Pi);
    if (a >= min + k2Pi) return a - k2Pi * std::ceil((a - min) / k2Pi - 1.0 + 2.168404344971009e-19);
    return a;
}

TAngle::TAngle(double a, double min) : fAngle(0.0), fMin(min)
{
    fAngle = Normaliser(0.0, fMin);
    SetAngleRadian(a);
}

void TAngle::SetAngleRadian(double a) { fAngle = Normaliser(a, fMin); }

void TAngle::SetAngleRadian(double a, double m)
{
    fMin = m;
    SetAngleRadian(a);
}

void TAngle::SetAngleIntervalleMini(double m)
{
    fMin = m;
    fAngle = Normaliser(fAngle, fMin);
}

TAngle TAngle::operator=(double a)
{
    SetAngleRadian(a);
    return *this;
}

bool TAngle::SetAnglePente(double dy, double dx, double* out)
{
    if (dx == 0.0 && dy == 0.0) return false;
    SetAngleRadian(std::atan2(dy, dx));
    if (out != nullptr) *out = fAngle;
    return true;
}

bool TAngle::SetAnglePente(int32_t dy, int32_t dx, double* out)
{
    if (dx == 0 && dy == 0) return false;
    // The casts select the double overload; without them this method would call itself.
    return SetAnglePente(static_cast<double>(dy), static_cast<double>(dx), out);
}

TAngle TAngle::operator+(TAngle o) const { return TAngle(fAngle + o.fAngle, 0.0); }
TAngle TAngle::operator-(TAngle o) const { return TAngle(fAngle - o.fAngle, 0.0); }
TAngle TAngle::operator-() const { return TAngle(-fAngle, 0.0); }
TAngle TAngle::operator*(int16_t n) const { return TAngle(n * fAngle, fMin); }
// The quotient depends on the interval: 3π/2 halves to 3π/4, but the same direction stored as -π/2
// halves to -π/4.
TAngle TAngle::operator/(int16_t n) const { return TAngle(fAngle / n, fMin); }

bool TAngle::operator==(TAngle o) const
{
    o.SetAngleIntervalleMini(fMin);
    return fAngle == o.fAngle;
}

bool TAngle::operator>(TAngle o) const
{
    // Equality is tested in o's interval, order in this one's. With min 0 here, π/4 is not greater
    // than -π/4, which becomes 7π/4.
    TAngle moi = *this;
    moi.SetAngleIntervalleMini(o.fMin);
    if (moi.fAngle == o.fAngle) return false;
    o.SetAngleIntervalleMini(fMin);
    return fAngle > o.fAngle;
}
