// Lengths shown and typed in the current unit, and angles kept in their
// interval of one turn and shown in degrees.
#pragma once

#include "values/EValue.h"
#include "values/Unite.h"

class TAngle;

// A length in hundredths of a millimetre, converted to and from text through
// the global unit.
class ELBDD : public EReel {
public:
    static constexpr double kMaxLongueur = 2e20;

    ELBDD();
    explicit ELBDD(double value);
    ELBDD(const ELBDD&) = default;
    ELBDD& operator=(const ELBDD&) = default;
    ~ELBDD() override = default;

    // Bounds back to -2e20..2e20 and the tag to 7; the value stays.
    int32_t Init() override;
    // Parses the text in the global unit. 1 when the value changed; 0 when
    // it did not, or when the text holds no length of the unit (the value
    // then stays and kErreurTexte is set).
    int32_t SetStr(const char* text) override;
    double Min() override { return fMin; }
    double Max() override { return fMax; }
    double Epsilon() override { return gEpsilonAbsReel; }
    // The length formatted in the global unit.
    int32_t Get(char* out, size_t capacity) override;
    using EReel::Get;
    // Whether the text is a length of the global unit.
    bool Lisible(std::string_view utf8) override;

    operator double() { return VerifieType(kTypeLongueur) ? fValue : 0; }

    static Unite* GetUnit() { return &gUniteLongueur; }
    // Copies the whole unit into the global unit; -1 when none is given.
    static int16_t SetUnit(const Unite* unit);

    // The unit through which every length value is shown and typed; follows
    // the unit of the document being worked on.
    static Unite gUniteLongueur;
};

// A length that cannot be negative.
class EULBDD : public ELBDD {
public:
    EULBDD();
    explicit EULBDD(double value);
    EULBDD(const EULBDD&) = default;
    EULBDD& operator=(const EULBDD&) = default;
    ~EULBDD() override = default;

    int32_t Init() override;
};

// An angle in radians, kept in [fMin, fMin + 2pi) and shown in degrees.
class EAngle : public EReel {
public:
    static constexpr double kPi = 3.141592653589793;
    static constexpr double k2Pi = 6.283185307179586;

    EAngle();
    explicit EAngle(double radians);
    EAngle(const EAngle&) = default;
    EAngle& operator=(const EAngle&) = default;
    ~EAngle() override = default;

    // Tag 6, value 0, interval [-pi, pi).
    int32_t Init() override;
    // Degrees in; the caller's text is not changed. 1 when the value changed.
    int32_t SetStr(const char* text) override;
    // Degrees out, "%Lf".
    int32_t Get(char* out, size_t capacity) override;
    using EReel::Get;

    // Normalises into the interval and stores.
    int32_t Set(double radians);
    int32_t SetAngleRadian(double radians);
    int32_t SetAngleDegres(double degrees);
    int32_t SetAnglePente(int32_t dy, int32_t dx, double* angle);
    int32_t SetAnglePente(double dy, double dx, double* angle);
    int32_t SetAngle(const TAngle* angle);
    double GetAngle(TAngle* angle);
    double GetAngleDegres();
    void SetAngleIntervalleMini(double start);

    operator double() { return VerifieType(kTypeAngle) ? fValue : 0; }

    // a brought into [start, start + 2pi).
    static double Normalise(double a, double start);
};
