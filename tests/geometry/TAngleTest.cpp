/*
 * Checks an angle class that keeps its value within one turn, from a minimum stored with each
 * angle up to but not including that minimum plus 2 pi. Setters, operators and comparisons bring
 * values back into such an interval, so the same direction can have different numbers in two
 * angles. Much of what is tested is which interval applies after each operation.
 */
#include <gtest/gtest.h>

#include "geometry/TAngle.h"

namespace {
constexpr double kPi = TAngle::kPi;
}

TEST(TAngle, DefaultAndNormalisation)
{
    TAngle a;
    EXPECT_EQ(a.GetAngleRadian(), 0.0);
    EXPECT_EQ(a.GetAngleIntervalleMini(), 0.0);

    a.SetAngleRadian(-kPi / 2);
    EXPECT_DOUBLE_EQ(a.GetAngleRadian(), 3 * kPi / 2);
    a.SetAngleRadian(-kPi / 2, -kPi);
    EXPECT_DOUBLE_EQ(a.GetAngleRadian(), -kPi / 2);
    a.SetAngleRadian(2 * kPi, 0.0);
    EXPECT_EQ(a.GetAngleRadian(), 0.0);
    // Without a second argument the interval of the previous call, starting at 0, stays in force:
    // 7 pi becomes pi.
    a.SetAngleRadian(7 * kPi);
    EXPECT_NEAR(a.GetAngleRadian(), kPi, 1e-12);
    a.SetAngleRadian(-kPi, -kPi);  // the lower bound belongs to the interval
    EXPECT_EQ(a.GetAngleRadian(), -kPi);
    a.SetAngleRadian(kPi);  // the upper one does not
    EXPECT_EQ(a.GetAngleRadian(), -kPi);
    for (double v = -40.0; v < 40.0; v += 0.173) {
        // The minimum 1.0 is there to show that the interval need not start at a multiple of pi.
        for (double m : {0.0, -kPi, 1.0}) {
            a.SetAngleRadian(v, m);
            EXPECT_GE(a.GetAngleRadian(), m) << v << " " << m;
            EXPECT_LT(a.GetAngleRadian(), m + TAngle::k2Pi) << v << " " << m;
        }
    }
}

TEST(TAngle, DegreesIntervalAndSlope)
{
    TAngle a;
    a.SetAngleDegres(-90);
    EXPECT_DOUBLE_EQ(a.GetAngleDegres(), 270.0);
    // Changing the interval rewrites the stored value at once: 270 degrees becomes -90.
    a.SetAngleIntervalleMini(-kPi);
    EXPECT_DOUBLE_EQ(a.GetAngleRadian(), -kPi / 2);

    double out = 42.0;
    TAngle p(1.0, 0.0);
    // Two zeros define no direction: the call fails and leaves both the angle and out as they
    // were.
    EXPECT_FALSE(p.SetAnglePente(0.0, 0.0, &out));
    EXPECT_EQ(out, 42.0);
    EXPECT_EQ(p.GetAngleRadian(), 1.0);
    // The vertical part comes first: rise 1 and run -1 give 135 degrees.
    EXPECT_TRUE(p.SetAnglePente(1.0, -1.0, &out));
    EXPECT_DOUBLE_EQ(p.GetAngleRadian(), 3 * kPi / 4);
    EXPECT_EQ(out, p.GetAngleRadian());
    EXPECT_FALSE(p.SetAnglePente(0, 0, &out));
    EXPECT_TRUE(p.SetAnglePente(-1, 0));
    EXPECT_DOUBLE_EQ(p.GetAngleRadian(), 3 * kPi / 2);

    TAngle c(5.0, -kPi);
    EXPECT_DOUBLE_EQ(c.GetAngleRadian(), 5.0 - TAngle::k2Pi);
    TAngle d;
    const TAngle r = (d = 7.0);
    EXPECT_DOUBLE_EQ(r.GetAngleRadian(), 7.0 - TAngle::k2Pi);
}

TEST(TAngle, Arithmetic)
{
    const TAngle a(3 * kPi / 4, -kPi);
    // A sum takes the interval starting at 0, not that of its operands. The product below keeps
    // the operand's interval, so the same 3 pi / 2 is read there as -pi / 2.
    const TAngle s = a + a;
    EXPECT_DOUBLE_EQ(s.GetAngleRadian(), 3 * kPi / 2);
    EXPECT_EQ(s.GetAngleIntervalleMini(), 0.0);
    const TAngle d = TAngle(0.5, 0.0) - TAngle(1.0, 0.0);
    EXPECT_DOUBLE_EQ(d.GetAngleRadian(), TAngle::k2Pi - 0.5);
    EXPECT_DOUBLE_EQ((-TAngle(1.0, 0.0)).GetAngleRadian(), TAngle::k2Pi - 1.0);
    const TAngle m = a * static_cast<int16_t>(2);
    EXPECT_DOUBLE_EQ(m.GetAngleRadian(), -kPi / 2);
    EXPECT_EQ(m.GetAngleIntervalleMini(), -kPi);
    EXPECT_DOUBLE_EQ((a / static_cast<int16_t>(3)).GetAngleRadian(), kPi / 4);
    TAngle b(1.0, 0.0);
    b += TAngle(2.0, 0.0);
    EXPECT_DOUBLE_EQ(b.GetAngleRadian(), 3.0);
}

TEST(TAngle, ComparisonsAcrossIntervals)
{
    EXPECT_TRUE(TAngle(kPi / 2, 0.0) == TAngle(-3 * kPi / 2, -2 * kPi));
    EXPECT_FALSE(TAngle(kPi / 2, 0.0) != TAngle(-3 * kPi / 2, -2 * kPi));

    const double deg = kPi / 180;
    const TAngle a350(350 * deg, 0.0), a10(10 * deg, 0.0), m10(-10 * deg, -kPi);
    EXPECT_TRUE(a350 > a10);
    // The right operand is first brought into the left one's interval. From -180, -10 is below 10;
    // from 0, -10 becomes 350 and 10 is below it. Neither angle is greater, so mixed intervals
    // give no consistent ordering for sorting.
    EXPECT_FALSE(m10 > a10);
    EXPECT_FALSE(a10 > m10);
    EXPECT_TRUE(a10 < a350);
    EXPECT_TRUE(a10 <= a350);
    EXPECT_TRUE(a350 >= a10);
    // The same direction is never greater.
    EXPECT_FALSE(TAngle(-kPi / 2, -kPi) > TAngle(3 * kPi / 2, 0.0));

    const TAngle lo(1.0, 0.0), hi(2.0, 0.0);
    EXPECT_TRUE(TAngle(1.5, 0.0).EstEntre(lo, hi));
    // Both ends are excluded.
    EXPECT_FALSE(TAngle(1.0, 0.0).EstEntre(lo, hi));
    EXPECT_FALSE(TAngle(2.0, 0.0).EstEntre(lo, hi));
}
