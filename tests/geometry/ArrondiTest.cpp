/*
 * Pins down the rounding helpers at their edges: halves, values outside int32, NaN and zero
 * divisors. The two overloads of round follow different rules, so each has its own table: the
 * integer one truncates after adding half a step, the double one rounds once more.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/Arrondi.h"

TEST(ArrondiTest, HalvesGoAwayFromZero)
{
    struct Cas {
        double x;
        int32_t r;
    } cas[] = {
        {0.0, 0},   {0.4999, 0}, {0.5, 1},    {1.5, 2},   {2.5, 3},     {-0.5, -1},
        {-1.5, -2}, {-2.5, -3},  {-0.49, 0},  {2.7, 3},   {-2.7, -3},   {1e9, 1000000000},
    };
    for (const Cas& c : cas) EXPECT_EQ(arrondit(c.x), c.r) << c.x;
}

TEST(ArrondiTest, OutOfRangeSaturatesInsteadOfOverflowing)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(arrondit(1e20), max);
    EXPECT_EQ(arrondit(-1e20), min);
    EXPECT_EQ(arrondit(2147483647.4), max);
    // The fraction lies just past the lowest int32, so a plain cast would be undefined here.
    EXPECT_EQ(arrondit(-2147483648.4), min);
    EXPECT_EQ(arrondit(std::numeric_limits<double>::infinity()), max);
    EXPECT_EQ(arrondit(std::nan("")), 0);
    EXPECT_EQ(TronqueEntier32(2.7), 2);
    EXPECT_EQ(TronqueEntier32(-2.7), -2);
    EXPECT_EQ(TronqueEntier32(-1e30), min);
    EXPECT_EQ(TronqueEntier32(std::nan("")), 0);
}

TEST(ArrondiTest, RoundInIntegersPicksItsStepFromS)
{
    // In the cases up to s = 100000 the step is 10 to the power (digits of s + 1), so 99 gives
    // 1000. Half a step is added before the division: -160 gives (-160 + 50) / 100 = -1, hence
    // -100.
    struct Cas {
        int32_t v, s, r;
    } cas[] = {
        {1234, 5, 1200},        // step 100
        {150, 5, 200},          // the half goes up
        {149, 9, 100},
        {-120, 5, 0},           // truncating division: toward zero
        {-160, 5, -100},
        {1234, 10, 1000},       // step 1000
        {1500, 99, 2000},
        {12345, 100, 10000},    // step 10000
        {15000, 999, 20000},
        {149999, 1000, 100000}, // step 100000
        {1500000, 99999, 2000000},
        {15000000, 100000, 20000000},   // step 10000000, one digit more
        {1500000000, 999999999, 2000000000},
        {0, -7, 0},             // a negative s takes the smallest step
    };
    for (const Cas& c : cas) EXPECT_EQ(round(c.v, c.s), c.r) << c.v << " " << c.s;
}

TEST(ArrondiTest, RoundInIntegersStaysInRange)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    // 2147483647 + 500 makes 2147484 whole steps, one too many for int32. The answer drops one
    // step and stays a multiple of 1000 instead of saturating.
    EXPECT_EQ(round(max, 50), 2147483000);  // 2147484000 would overflow
    EXPECT_EQ(round(max, 5), 2147483600);
    // -2147483648 + 50 = -2147483598, which truncates to -21474835 steps of 100.
    EXPECT_EQ(round(min, 5), -2147483500);
    // The sum with half a step, 2647483647, exceeds int32 although the result fits.
    EXPECT_EQ(round(max, max), 2000000000);
}

TEST(ArrondiTest, RoundInDoublesAddsHalfAStepThenRoundsToEven)
{
    struct Cas {
        double v, s, r;
    } cas[] = {
        {1234.0, 50.0, 2000.0},   // step 1000: rint(1.734) = 2
        {1234.0, 5.0, 1300.0},    // step 100: rint(12.84) = 13
        {0.0, 5.0, 0.0},          // rint(0.5) = 0, halves to even
        {100.0, 5.0, 200.0},      // rint(1.5) = 2
        {200.0, 5.0, 200.0},      // rint(2.5) = 2
        {-120.0, 5.0, -100.0},    // rint(-0.7) = -1
        {1234.0, 9.99, 1300.0},
        {1234.0, 10.0, 2000.0},
        {5000.0, 100.0, 10000.0}, // step 10000
        {1.0, 1e6, 1e8},          // step 1e8: one digit more than the rule's last
    };
    for (const Cas& c : cas) EXPECT_EQ(round(c.v, c.s), c.r) << c.v << " " << c.s;
    // Only finiteness is checked: an infinite s must not lead to an infinite step.
    EXPECT_TRUE(std::isfinite(round(1.0, std::numeric_limits<double>::infinity())));
}

TEST(ArrondiTest, ModuloKeepsTheSignOfTheDividend)
{
    EXPECT_EQ(modulo(7.5, 2.0), 1.5);
    // -7.5 / 2 = -3.75 truncates to -3, and -7.5 + 6 leaves -1.5.
    EXPECT_EQ(modulo(-7.5, 2.0), -1.5);
    EXPECT_EQ(modulo(7.5, -2.0), 1.5);
    EXPECT_EQ(modulo(int32_t{-7}, int32_t{2}), -1);
    EXPECT_EQ(modulo(int32_t{7}, int32_t{-2}), 1);
    EXPECT_EQ(modulo(int32_t{6}, int32_t{3}), 0);
    // Quotients beyond 32 bits are still truncated, not wrapped.
    EXPECT_EQ(modulo(1e12 + 0.5, 1.0), 0.5);
    // Undefined operations answer quietly.
    EXPECT_EQ(modulo(std::numeric_limits<int32_t>::min(), int32_t{-1}), 0);
    EXPECT_EQ(modulo(int32_t{5}, int32_t{0}), 0);
}

TEST(ArrondiTest, Hypothenuse)
{
    EXPECT_EQ(hypothenuse(3.0, 4.0), 5.0);
    EXPECT_EQ(hypothenuse(-3.0, 0.0), 3.0);
}
