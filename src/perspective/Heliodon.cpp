/*
 * Computes the sun's position in steps: the date gives a day number, the day number a declination,
 * and declination, hour and latitude give a direction vector from which height and azimuth are
 * read. Sunrise and sunset come from the half angle of daylight, converted to minutes around noon.
 * Angles are in radians throughout.
 */
#include "perspective/Heliodon.h"

#include <cmath>

#include "perspective/BilanPers.h"
#include "values/PersParam.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Days of the months before each month, in a year of 365 days.
constexpr int32_t kJoursAvant[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersApel, "Heliodon");
}

}  // namespace

void Heliodon::Init() {
    fDate.Now();
    fNord = 0.0;
    fLatitude = 0.0;
    fAttenuationOmbre = 50;
    fAttenuationClaire = 50;
}

void Heliodon::Init(const BDate& date, double latitude, int32_t attenuation, int32_t amplification) {
    Init(date, latitude, 0.0, attenuation, amplification);
}

void Heliodon::Init(const BDate& date, double latitude, double nord, int32_t attenuation,
                    int32_t amplification) {
    fDate = date;
    fLatitude = latitude;
    fNord = nord;
    fAttenuationOmbre = attenuation;
    fAttenuationClaire = amplification;
}

void Heliodon::Init(const PersParam& param) {
    Init(param.GetDateHeliodon(), param.fLatitude.Get(), -param.fNord.Get(), param.fOnbr.Get(),
         param.fUShort18.Get());
}

int32_t Heliodon::GetNumeroJour(const BDate& date) {
    const int32_t mois = date.GetMois();
    if (mois < 1 || mois > 12) {
        Bug(743, __LINE__);
        // Day 80 is 21 March, where the formula below gives a declination of 0, so a bad month
        // falls back on an equinox.
        return 80;
    }
    // 29 February gives 31 + 29 = 60, the same as 1 March with 59 + 1; 31 December gives 334 + 31
    // = 365.
    return kJoursAvant[mois - 1] + date.GetJour();
}

double Heliodon::GetDeclinaison(const BDate& date) {
    const double n = GetNumeroJour(date);
    // For day 80 the sine is taken of a full turn, (80 + 285) / 365 = 1, hence 0. The factor 0.4
    // limits the declination to about 23.6 degrees either way.
    return std::asin(0.4 * std::sin(2.0 * kPi * (n + 285.0) / 365.0));
}

XVecteur3 Heliodon::GetDirSoleil(const BDate& date, double nord) const {
    // The hour angle is 0 at 12:00 and pi / 2 at 18:00, so `x` is negative, towards the west, in
    // the afternoon.
    const double t = (60.0 * date.GetHeure() + date.GetMinute()) * kPi / 720.0 - kPi;
    const double d = GetDeclinaison(date);
    const double x = -std::cos(d) * std::sin(t);
    const double y = -std::cos(d) * std::cos(t) * std::sin(fLatitude) + std::sin(d) * std::cos(fLatitude);
    const double z = std::cos(d) * std::cos(t) * std::cos(fLatitude) + std::sin(d) * std::sin(fLatitude);
    const double cn = std::cos(nord), sn = std::sin(nord);
    return XVecteur3(x * cn - y * sn, x * sn + y * cn, z);
}

BDate Heliodon::GetMidi(const BDate& date) {
    return BDate(date.GetAn(), date.GetMois(), date.GetJour(), 12, 0, 0);
}

double Heliodon::GetDemiJour(const BDate& date) const {
    const double k = -std::tan(GetDeclinaison(date)) * std::tan(fLatitude);
    // Written as a negation so that a NaN also ends here, instead of reaching `acos`.
    if (!(k > -1.0 && k < 1.0))
        return 0.0;
    return std::acos(k);
}

// Expects a minute within the day, 0 to 1439: 370 becomes 6:10.
BDate Heliodon::AMinute(const BDate& date, int32_t m) {
    return BDate(date.GetAn(), date.GetMois(), date.GetJour(), static_cast<uint8_t>(m / 60),
                 static_cast<uint8_t>(m % 60), 0);
}

BDate Heliodon::GetLever(const BDate& date) const {
    const double h = GetDemiJour(date);
    // At an equinox the half angle is pi / 2, which gives minute 360, or 6:00; `GetCoucher` then
    // gives 1080, or 18:00.
    return AMinute(date, static_cast<int32_t>((kPi - h) * 1440.0 / (2.0 * kPi)));
}

BDate Heliodon::GetCoucher(const BDate& date) const {
    const double h = GetDemiJour(date);
    return AMinute(date, static_cast<int32_t>((kPi + h) * 1440.0 / (2.0 * kPi)));
}

double Heliodon::GetHauteur(const BDate& date) const {
    const double z = GetDirSoleil(date).z;
    // Rounding can carry `z` just past 1, where `asin` would return NaN.
    return std::asin(z < -1.0 ? -1.0 : (z > 1.0 ? 1.0 : z));
}

double Heliodon::GetAzimut(const BDate& date) const {
    const XVecteur3 d = GetDirSoleil(date);
    // A sun exactly overhead has no azimuth; 0 is returned by convention.
    if (d.x == 0.0 && d.y == 0.0)
        return 0.0;
    return std::atan2(d.x, d.y);
}
