// Where the sun stands: directions for a date, an hour, a latitude and a
// north angle; half-day lengths, sunrise and sunset.
#include <gtest/gtest.h>

#include <cmath>

#include "MoteurPers.h"
#include "perspective/Heliodon.h"
#include "values/PersParam.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
double Deg(double d) {
    return d * kPi / 180.0;
}

Heliodon A(double latitudeDeg) {
    Heliodon h;
    h.Init(BDate(2024, 3, 21, 12, 0, 0), Deg(latitudeDeg), 50, 50);
    return h;
}

class HeliodonTest : public MoteurPersTest {};

TEST_F(HeliodonTest, SunDirectionsAtKnownDatesAndHours) {
    struct Cas {
        BDate date;
        double latitude;  // degrees
        double nord;      // radians
        double x, y, z;
    };
    const double a = std::sqrt(0.5);
    const Cas cas[] = {
        // Equinox noon at 45 degrees: due south, 45 degrees up.
        {BDate(2024, 3, 21, 12, 0), 45, 0, 0, -a, a},
        // Solstice noon: declination asin(0.4).
        {BDate(2024, 6, 21, 12, 0), 45, 0, 0, -0.3653, 0.9309},
        // Equinox 18:00: setting due west; 6:00 rising due east.
        {BDate(2024, 3, 21, 18, 0), 45, 0, -1, 0, 0},
        {BDate(2024, 3, 21, 6, 0), 45, 0, 1, 0, 0},
        // Midnight at the equinox on the equator: straight down.
        {BDate(2024, 3, 21, 0, 0), 0, 0, 0, 0, -1},
        // A north angle of a quarter turn turns (0, -a, b) into (a, 0, b).
        {BDate(2024, 3, 21, 12, 0), 45, kPi / 2, a, 0, a},
        // Seconds are ignored.
        {BDate(2024, 3, 21, 18, 0, 59), 45, 0, -1, 0, 0},
    };
    for (const Cas& c : cas) {
        Heliodon h;
        h.Init(c.date, Deg(c.latitude), c.nord, 50, 50);
        const XVecteur3 d = h.GetDirSoleil();
        EXPECT_NEAR(d.x, c.x, 1e-4) << int(c.date.GetHeure()) << " " << c.latitude;
        EXPECT_NEAR(d.y, c.y, 1e-4) << int(c.date.GetHeure()) << " " << c.latitude;
        EXPECT_NEAR(d.z, c.z, 1e-4) << int(c.date.GetHeure()) << " " << c.latitude;
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(HeliodonTest, DayNumbersCountNoLeapDayAndABadMonthIsReported) {
    EXPECT_EQ(Heliodon::GetNumeroJour(BDate(2024, 1, 1)), 1);
    EXPECT_EQ(Heliodon::GetNumeroJour(BDate(2024, 12, 31)), 365);
    EXPECT_EQ(Heliodon::GetNumeroJour(BDate(2024, 2, 29)), 60);
    EXPECT_EQ(Heliodon::GetNumeroJour(BDate(2024, 3, 1)), 60);
    EXPECT_DOUBLE_EQ(Heliodon::GetDeclinaison(BDate(2024, 2, 29)),
                     Heliodon::GetDeclinaison(BDate(2023, 3, 1)));
    EXPECT_NEAR(Heliodon::GetDeclinaison(BDate(2024, 6, 21)), std::asin(0.4), 1e-4);
    EXPECT_FALSE(Signale(743));

    EXPECT_NEAR(Heliodon::GetDeclinaison(BDate(2024, 13, 1)), 0.0, 1e-12);
    EXPECT_TRUE(Signale(743));
    gBilanPers.RAZGenerale();
    EXPECT_NEAR(Heliodon::GetDeclinaison(BDate(2024, 0, 1)), 0.0, 1e-12);
    EXPECT_TRUE(Signale(743));
}

TEST_F(HeliodonTest, HalfDaySunriseAndSunsetTruncateToTheMinute) {
    Heliodon h = A(45);
    const BDate juin(2024, 6, 21, 9, 30, 10);
    EXPECT_NEAR(h.GetDemiJour(juin), 2.0224, 1e-4);
    const BDate lever = h.GetLever(juin);
    const BDate coucher = h.GetCoucher(juin);
    // 256.5 and 1183.5 minutes, truncated.
    EXPECT_EQ(lever, BDate(2024, 6, 21, 4, 16, 0));
    EXPECT_EQ(coucher, BDate(2024, 6, 21, 19, 43, 0));
    EXPECT_EQ(h.GetMidi(juin), BDate(2024, 6, 21, 12, 0, 0));
    // The equinox: twelve hours of day, less a hair (the declination's sine
    // of 2 pi is not quite 0), which truncation turns into 5:59 and 18:00.
    EXPECT_NEAR(h.GetDemiJour(BDate(2024, 3, 21)), kPi / 2, 1e-9);
    EXPECT_EQ(h.GetLever(BDate(2024, 3, 21)), BDate(2024, 3, 21, 5, 59, 0));
    EXPECT_EQ(h.GetCoucher(BDate(2024, 3, 21)), BDate(2024, 3, 21, 18, 0, 0));
}

TEST_F(HeliodonTest, InsideThePolarCirclesSunriseAndSunsetFallAtNoon) {
    Heliodon h = A(80);
    for (const BDate& d : {BDate(2024, 6, 21), BDate(2024, 12, 21)}) {
        EXPECT_EQ(h.GetDemiJour(d), 0.0);
        EXPECT_EQ(h.GetLever(d), BDate(d.GetAn(), d.GetMois(), d.GetJour(), 12, 0, 0));
        EXPECT_EQ(h.GetCoucher(d), BDate(d.GetAn(), d.GetMois(), d.GetJour(), 12, 0, 0));
    }
}

TEST_F(HeliodonTest, HeightsAndAzimuthsFollowTheDirection) {
    Heliodon h = A(45);
    EXPECT_NEAR(h.GetHauteurMidi(), kPi / 4, 1e-9);
    EXPECT_NEAR(std::fabs(h.GetAzimut(BDate(2024, 3, 21, 12, 0))), kPi, 1e-9);
    EXPECT_NEAR(h.GetAzimutLever(), kPi / 2, 1e-2);
    EXPECT_NEAR(h.GetAzimutCoucher(), -kPi / 2, 1e-2);
}

TEST_F(HeliodonTest, SettingsGiveDateLatitudeOppositeNorthAndPercentages) {
    PersParam p;
    p.fJour.Set(21);
    p.fMois.Set(3);
    p.fAnnee.Set(2024);
    p.fHeure.Set(13);   // counted from 1: 12 h
    p.fMinute.Set(31);  // counted from 1: 30 min
    p.fLatitude.Set(Deg(45));
    p.fNord.Set(kPi / 2);
    p.fOnbr.Set(40);
    p.fUShort18.Set(60);
    Heliodon h;
    h.Init(p);
    EXPECT_EQ(h.GetDate(), BDate(2024, 3, 21, 12, 30, 0));
    EXPECT_NEAR(h.GetLatitude(), Deg(45), 1e-12);
    EXPECT_NEAR(h.GetNord(), -kPi / 2, 1e-12);
    EXPECT_EQ(h.GetAttenuationOmbre(), 40);
    EXPECT_EQ(h.GetAttenuationClaire(), 60);
}

}  // namespace
