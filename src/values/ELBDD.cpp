/*
 * Implements editable lengths and angles that are read from text and written back as text. Lengths
 * go through one shared unit; angles are stored in radians, shown in degrees and brought back by
 * whole turns towards the interval that starts at fMin. Text that cannot be read leaves the value
 * as it was and raises kErreurTexte in fType, which the next readable text clears.
 */
#include "values/ELBDD.h"

#include <cmath>

#include "geometry/TAngle.h"
#include "platform/MacRoman.h"

// Shared by every length: SetUnit changes how all of them are read and written, while the stored
// values stay the same.
Unite ELBDD::gUniteLongueur;

// ---------------------------------------------------------------- ELBDD

ELBDD::ELBDD() {
    fType = kTypeLongueur;
    fMin = -kMaxLongueur;
    fMax = kMaxLongueur;
}

ELBDD::ELBDD(double value) : ELBDD() { fValue = value; }

// Restores the type and the limits but keeps the value, unlike EAngle::Init, which also sets it to
// 0.
int32_t ELBDD::Init() {
    fType = kTypeLongueur;
    fMin = -kMaxLongueur;
    fMax = kMaxLongueur;
    return 0;
}

int32_t ELBDD::SetStr(const char* text) {
    if (text == nullptr) return 0;
    double x = fValue;
    if (gUniteLongueur.PouceToNum(text, &x) != 0) {
        fType |= kErreurTexte;
        return 0;
    }
    fType &= ~kErreurTexte;
    const double old = fValue;
    fValue = x;
    // 0 stands for an unchanged value as well as for unreadable text; only the error flag tells
    // them apart.
    return fValue == old ? 0 : 1;
}

bool ELBDD::Lisible(std::string_view utf8) {
    const std::string texte = kiv::platform::Utf8ToMacRoman(utf8);
    // Parsed into a local, so a trial changes neither a value nor an error flag.
    double x = 0;
    return gUniteLongueur.PouceToNum(texte.c_str(), &x) == 0 && std::isfinite(x);
}

int32_t ELBDD::Get(char* out, size_t capacity) {
    if ((fType & kMasqueType) != kTypeLongueur) return static_cast<int32_t>(kErreurType);
    return CopieTexte(gUniteLongueur.NumToPouce(fValue), out, capacity);
}

int16_t ELBDD::SetUnit(const Unite* unit) {
    if (unit == nullptr) return -1;
    gUniteLongueur = *unit;
    return 0;
}

// ---------------------------------------------------------------- EULBDD

EULBDD::EULBDD() { fMin = 0; }

EULBDD::EULBDD(double value) : EULBDD() { fValue = value < 0 ? 0 : value; }

int32_t EULBDD::Init() {
    fType = kTypeLongueur;
    fMin = 0;
    fMax = kMaxLongueur;
    return 0;
}

// ---------------------------------------------------------------- EAngle

double EAngle::Normalise(double a, double start) {
    // With start -pi, an angle of -4 lies 0.14 turn below it; ceil makes that one turn, giving
    // about 2.28.
    if (a < start) return a + k2Pi * std::ceil((start - a) / k2Pi);
    // The tiny term matters when a is exactly one turn above start: the quotient less 1 is 0, and
    // the term lifts ceil to 1, so pi becomes -pi.
    if (a >= start + k2Pi) return a - k2Pi * std::ceil((a - start) / k2Pi - 1 + 2.168404344971009e-19);
    return a;
}

EAngle::EAngle() {
    fType = kTypeAngle;
    fMin = -kPi;
    fMax = kPi;
}

EAngle::EAngle(double radians) : EAngle() { Set(radians); }

int32_t EAngle::Init() {
    fType = kTypeAngle;
    fValue = 0;
    fMin = -kPi;
    fMax = kPi;
    return 0;
}

int32_t EAngle::Set(double radians) {
    fValue = Normalise(radians, fMin);
    return 0;
}

int32_t EAngle::SetAngleRadian(double radians) {
    // Init comes first, so an interval chosen earlier is dropped for -pi to pi; Set alone would
    // keep it.
    Init();
    return Set(radians);
}

int32_t EAngle::SetAngleDegres(double degrees) {
    Init();
    return Set(degrees / 180 * kPi);
}

double EAngle::GetAngleDegres() {
    fValue = Normalise(fValue, fMin);
    return fValue / kPi * 180;
}

void EAngle::SetAngleIntervalleMini(double start) {
    fMin = start;
    fMax = start + k2Pi;
    // The direction stays the same: -pi/2 with a start of 0 becomes 3pi/2.
    fValue = Normalise(fValue, fMin);
}

int32_t EAngle::Get(char* out, size_t capacity) {
    if ((fType & kMasqueType) != kTypeAngle) return static_cast<int32_t>(kErreurType);
    return CopieTexte(TexteReel(GetAngleDegres()), out, capacity);
}

int32_t EAngle::SetStr(const char* text) {
    if (text == nullptr) return 0;
    std::string copie(text);
    if (gUseVirgule) Virgule2Point(copie);
    double degrees = 0;
    if (!LitNombre(copie, degrees)) {
        fType |= kErreurTexte;
        return 0;
    }
    fType &= ~kErreurTexte;
    const double old = fValue;
    fValue = Normalise(degrees / 180 * kPi, fMin);
    return fValue == old ? 0 : 1;
}

int32_t EAngle::SetAnglePente(int32_t dy, int32_t dx, double* angle) {
    // Runs before the slope is tested, so a refused slope leaves the angle at 0 and *angle
    // untouched.
    Init();
    TAngle t;
    if (!t.SetAnglePente(dy, dx)) return 0;
    fValue = t.GetAngleRadian();
    if (angle != nullptr) *angle = fValue;
    return 1;
}

int32_t EAngle::SetAnglePente(double dy, double dx, double* angle) {
    Init();
    TAngle t;
    if (!t.SetAnglePente(dy, dx)) return 0;
    fValue = t.GetAngleRadian();
    if (angle != nullptr) *angle = fValue;
    return 1;
}

int32_t EAngle::SetAngle(const TAngle* angle) {
    if (angle == nullptr) return -1;
    Init();
    const double start = angle->GetAngleIntervalleMini();
    // Takes over the interval of the source, so its value is stored without being normalised.
    SetLimits(start, start + k2Pi);
    fValue = angle->GetAngleRadian();
    return 0;
}

double EAngle::GetAngle(TAngle* angle) {
    if (angle == nullptr) return fValue;
    angle->SetAngleRadian(fValue, fMin);
    // The value is read back, so both objects end with the same angle.
    fValue = angle->GetAngleRadian();
    return fValue;
}
