// The exports' number formatting writes exactly what printf's "%.<n>f"
// writes in the C locale, for the database's lengths in metres, colours,
// random values of every size and sign, and values printf must take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "exchange/EcritureTexte.h"

namespace {

using kiv::exchange::EcritureTexte;

std::string Fixe(double v, int n) {
    EcritureTexte t;
    t.Fixe(v, n);
    return std::string(t.Donnees(), t.Taille());
}

std::string Printf(double v, int n) {
    char b[400];
    std::snprintf(b, sizeof b, "%.*f", n, v);
    return b;
}

TEST(EcritureTexte, NumbersAreWrittenAsPrintfWritesThem) {
    const double cas[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.0625, 4095 / 65535.0,
                          18431 / 65535.0, 1e-7, -1e-7, 999999.9999995, 123456.7 / 100000, 1e9, -1e9, 1e14,
                          1e15, 1e300, -1e-300, std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (const double v : cas)
        for (int n = 0; n <= 9; ++n)
            EXPECT_EQ(Fixe(v, n), Printf(v, n)) << v << " " << n;
    std::mt19937_64 hasard(91);
    std::uniform_int_distribution<int64_t> centiemes(-100000000000, 100000000000);
    std::uniform_real_distribution<double> reel(-1e7, 1e7);
    std::uniform_int_distribution<int> exposant(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        const double metres = double(centiemes(hasard)) / 100000.0;
        EXPECT_EQ(Fixe(metres, 6), Printf(metres, 6)) << metres;
        const double v = reel(hasard) * std::pow(10.0, exposant(hasard) / 2);
        const int n = i % 10;
        EXPECT_EQ(Fixe(v, n), Printf(v, n)) << v << " " << n;
    }
}

// Values that lie within a hair of a half at the last digit: the decision
// must follow the exact value, as printf's does, however many digits the
// product needs (coordinates such as 2696.8953305 m, large values at 9
// digits).
TEST(EcritureTexte, NearHalvesAreRoundedAsPrintfRoundsThem) {
    const double puissances[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    std::mt19937_64 hasard(17);
    for (int i = 0; i < 200000; ++i) {
        const int n = i % 10;
        // A decimal half at the digit after the last one written, of up to
        // 12 digits before it.
        const uint64_t q = hasard() % (i % 2 == 0 ? 1000000000000ULL : 100000000ULL);
        const double v = (double(q) + 0.5) / puissances[n];
        ASSERT_EQ(Fixe(v, n), Printf(v, n)) << v << " " << n;
        ASSERT_EQ(Fixe(-v, n), Printf(-v, n)) << -v << " " << n;
        // Database lengths with a twentieth of their unit, in metres.
        const double metres = (double(hasard() % 10000000000ULL) + 0.5) / 10.0 / 100000.0;
        ASSERT_EQ(Fixe(metres, 6), Printf(metres, 6)) << metres;
    }
    for (const double v : {2696.8953305, 6796.4857935, 2042.5296965, 171697.3306825615, 1240.9442472705})
        for (int n = 0; n <= 9; ++n)
            EXPECT_EQ(Fixe(v, n), Printf(v, n)) << v << " " << n;
}

// Lines gather until less than the margin is left; text beyond the room
// is cut, never written past it.
TEST(EcritureTexte, TextStaysWithinItsRoom) {
    EcritureTexte t(EcritureTexte::kMarge);
    const std::string long_(3000, 'x');
    t.Texte(long_.c_str());
    EXPECT_EQ(t.Taille(), EcritureTexte::kMarge);
    t.Car('y').Entier(-123).Fixe(1.5, 3);
    EXPECT_EQ(t.Taille(), EcritureTexte::kMarge);
}

}  // namespace
