// An angle in radians, always normalised into its own half-open interval of
// one turn [min, min + 2π). The default interval is [0, 2π); a signed angle
// uses min = −π. Comparisons bring one operand into the other's interval.
#pragma once

#include <cstdint>

class TAngle {
public:
    static constexpr double kPi = 3.141592653589793;
    static constexpr double k2Pi = 6.283185307179586;

    TAngle() = default;
    // Sets min, then the angle.
    TAngle(double a, double min);

    double GetAngleRadian() const { return fAngle; }
    double GetAngleDegres() const { return fAngle / kPi * 180.0; }
    double GetAngleIntervalleMini() const { return fMin; }

    void SetAngleRadian(double a);
    void SetAngleRadian(double a, double m);
    void SetAngleDegres(double d) { SetAngleRadian(d / 180.0 * kPi); }
    // Changes the interval and normalises the stored angle into it.
    void SetAngleIntervalleMini(double m);
    TAngle operator=(double a);

    // Direction of the slope (dx, dy): false and nothing changed when both
    // are 0; otherwise the angle of atan2(dy, dx), also written to *out when
    // out is given.
    bool SetAnglePente(double dy, double dx, double* out = nullptr);
    bool SetAnglePente(int32_t dy, int32_t dx, double* out = nullptr);

    // Sums and differences come back in [0, 2π); products and quotients keep
    // this angle's interval.
    TAngle operator+(TAngle o) const;
    TAngle operator-(TAngle o) const;
    TAngle operator-() const;
    TAngle operator*(int16_t n) const;
    TAngle operator/(int16_t n) const;
    // These answer the same new angles and also assign them.
    TAngle operator+=(TAngle o) { *this = *this + o; return *this; }
    TAngle operator-=(TAngle o) { *this = *this - o; return *this; }
    TAngle operator*=(int16_t n) { *this = *this * n; return *this; }
    TAngle operator/=(int16_t n) { *this = *this / n; return *this; }

    // o brought into this angle's interval, then compared exactly.
    bool operator==(TAngle o) const;
    bool operator!=(TAngle o) const { return !(*this == o); }
    // Judged in this angle's interval (see the source).
    bool operator>(TAngle o) const;
    bool operator<(TAngle o) const { return o > *this; }
    bool operator<=(TAngle o) const { return !(*this > o); }
    bool operator>=(TAngle o) const { return !(o > *this); }
    // Strictly between lo and hi.
    bool EstEntre(TAngle lo, TAngle hi) const { return *this > lo && hi > *this; }

    // The normalisation rule, shared with the angle typed value.
    static double Normaliser(double a, double min);

private:
    double fAngle = 0.0;
    double fMin = 0.0;
};
