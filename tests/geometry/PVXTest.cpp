/*
 * Pins down the numeric helpers behind the geometry: tolerances, minimum and maximum, signs,
 * divisors, bit positions, fixed-point products, conversions, wrapping arithmetic and sorting.
 * Most cases sit at the edges, such as the lowest integer, NaN, negative zero, a zero divisor or
 * an empty array, where a plain expression would overflow or be undefined. The tolerances are
 * static and shared by the whole program, so the test that changes them does so inside a block and
 * checks that PVX's own is back at its load value afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Tolerances.h"
#include "geometry/PVX.h"

TEST(PVX, LoadValuesAndSetters)
{
    // Nothing in this program sets them before the tests run.
    EXPECT_EQ(PVX::GetEpsilon(), 1.0);
    EXPECT_EQ(PVL::GetEpsilon(), 1);
    {
        TolerancesMoteur moteur;
        EXPECT_EQ(PVX::epsilon, 2.0);
        EXPECT_EQ(PVL::epsilon, 50);
        PVX::InitEpsilon(-5.0);
        PVL::InitEpsilon(-5);
        EXPECT_EQ(PVX::GetEpsilon(), 0.0);
        EXPECT_EQ(PVL::GetEpsilon(), 0);
        // NaN compares false with everything, so a clamp that only tests for values below zero
        // would let it through; the stored tolerance must be 0 all the same.
        PVX::InitEpsilon(std::nan(""));
        EXPECT_EQ(PVX::GetEpsilon(), 0.0);
    }
    EXPECT_EQ(PVX::GetEpsilon(), 1.0);
}

TEST(PVX, NoSingleHeapAllocation)
{
    struct Valeur : PVX {
        double v = 3.0;
    };
    // A new expression skips construction on a null result only if the allocation function is
    // declared non-throwing, so this check depends on that declaration as well as on the null.
    Valeur* p = new Valeur;  // the class allocation answers null: nothing is built
    EXPECT_EQ(p, nullptr);
    alignas(Valeur) unsigned char place[sizeof(Valeur)];
    Valeur* q = new (place) Valeur;
    EXPECT_EQ(static_cast<void*>(q), static_cast<void*>(place));
    EXPECT_EQ(q->v, 3.0);
    // The object lives in the local buffer, so the class's own delete must not hand this address
    // to the heap.
    delete q;  // does nothing
    Valeur* tab = new Valeur[2];  // arrays are not affected
    EXPECT_EQ(tab[1].v, 3.0);
    delete[] tab;
}

TEST(PVX, MinMaxGiveSecondOnTiesAndFoldArrays)
{
    // The two zeros compare equal, and the sign bit is what shows which argument was returned.
    EXPECT_TRUE(std::signbit(Min(0.0, -0.0)));   // equal: the second
    EXPECT_FALSE(std::signbit(Max(-0.0, 0.0)));  // 0.0
    EXPECT_FALSE(std::signbit(Min(-0.0, 0.0)));
    EXPECT_EQ(Min(static_cast<uint8_t>(200), static_cast<uint8_t>(7)), 7);
    EXPECT_EQ(Max(static_cast<uint32_t>(4000000000u), static_cast<uint32_t>(1)), 4000000000u);
    EXPECT_EQ(Min(static_cast<int16_t>(3), static_cast<int16_t>(-2), static_cast<int16_t>(5)), -2);
    EXPECT_EQ(Max(1, 9, -4, 7), 9);
    EXPECT_EQ(Min(1.5, -9.0, 4.0, 7.0), -9.0);
    const int32_t t[] = {4, -2, 8, 0};
    EXPECT_EQ(Min(t, 4), -2);
    EXPECT_EQ(Max(t, 4), 8);
    EXPECT_EQ(Max(t, 1), 4);
    // An empty array gives 0, not its first element, which is 4 here.
    EXPECT_EQ(Max(t, 0), 0);
    const double d[] = {1.0, 3.0};
    EXPECT_EQ(Max(d, 2), 3.0);
}

TEST(PVX, AbsAndSigne)
{
    // +128 does not fit in 8 bits, so the lowest value of a type comes back unchanged and still
    // negative. Callers cannot rely on a result of zero or more.
    EXPECT_EQ(Abs(static_cast<int8_t>(-128)), -128);
    EXPECT_EQ(Abs(static_cast<int16_t>(-32768)), -32768);
    EXPECT_EQ(Abs(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Abs(static_cast<int32_t>(-7)), 7);
    // A test for x < 0 would miss negative zero and return it with its sign.
    EXPECT_FALSE(std::signbit(Abs(-0.0)));

    struct Cas {
        double x;
        int s;
    };
    // For doubles there is a dead zone of 0.001 on both sides, bounds included: 0.001 gives 0 and
    // 0.0011 gives 1. Integers have no such zone.
    for (const Cas& c : std::vector<Cas>{{0.001, 0}, {0.0011, 1}, {-0.001, 0}, {-0.0011, -1},
                                         {0.0, 0}, {std::nan(""), 0}, {1e300, 1}}) {
        EXPECT_EQ(Signe(c.x), c.s) << c.x;
    }
    EXPECT_EQ(Signe(static_cast<int32_t>(-3)), -1);
    EXPECT_EQ(Signe(static_cast<int8_t>(0)), 0);
    EXPECT_EQ(Signe(static_cast<int16_t>(2)), 1);
}

TEST(PVX, PGCD)
{
    EXPECT_EQ(PGCD(-12, 18), 6);
    EXPECT_EQ(PGCD(0, -7), 7);
    EXPECT_EQ(PGCD(0, 0), 0);
    EXPECT_EQ(PGCD(12, 18, 8), 2);
    EXPECT_EQ(PGCD(12, 18, 30, 42), 6);
    EXPECT_EQ(PGCD(static_cast<int16_t>(-9), static_cast<int16_t>(6)), 3);
    const int32_t un[] = {-9};
    const int32_t deux[] = {-9, 0};
    // A single element is returned as it stands, sign included. A second element, even 0, brings
    // in the real computation and makes the result positive.
    EXPECT_EQ(PGCD(un, 1), -9);
    EXPECT_EQ(PGCD(deux, 2), 9);
    // The magnitude of the lowest value does not fit: its half still divides.
    const int32_t g = PGCD(std::numeric_limits<int32_t>::min(), 0);
    EXPECT_GT(g, 0);
    EXPECT_EQ(std::numeric_limits<int32_t>::min() % g, 0);
    // 128 does not fit in 8 bits, so its half, 64, is returned.
    EXPECT_EQ(PGCD(static_cast<int8_t>(-128), static_cast<int8_t>(0)), 64);
}

TEST(PVX, BitsAndParity)
{
    // Positions count from 1 at the lowest bit, and the highest set bit is reported: 256 is bit 8
    // counted from 0, hence 9. Zero means that no such bit exists.
    EXPECT_EQ(GetPremier1(0), 0);
    EXPECT_EQ(GetPremier1(1), 1);
    EXPECT_EQ(GetPremier1(255), 8);
    EXPECT_EQ(GetPremier1(256), 9);
    EXPECT_EQ(GetPremier1(65536), 17);
    EXPECT_EQ(GetPremier1(-1), 32);
    // The same count for the highest clear bit: 5 has its top bit clear, which gives 32, while -2
    // has only the lowest one clear, which gives 1.
    EXPECT_EQ(GetPremier0(5), 32);
    EXPECT_EQ(GetPremier0(-1), 0);
    EXPECT_EQ(GetPremier0(-2), 1);
    // The result is 1 for odd numbers and 0 for even ones, negative values included.
    EXPECT_EQ(Pair(7), 1);
    EXPECT_EQ(Pair(-4), 0);
    EXPECT_EQ(Pair(static_cast<int16_t>(-3)), 1);
    EXPECT_EQ(High(0x12345678), 0x1234);
    EXPECT_EQ(Low(0x12345678), 0x5678);
    // The halves are unsigned: the result is 65535, not -1.
    EXPECT_EQ(High(-1), 0xFFFF);
}

TEST(PVX, FixedPointProducts)
{
    // 1048576000 plays the part of 1, so the product is divided by it and cut toward zero. 3 x
    // 349525333 = 1048575999 falls one short of it and gives 0.
    EXPECT_EQ(PrdReduit(1048576000, 5), 5);
    EXPECT_EQ(PrdReduit(3, 349525333), 0);
    EXPECT_EQ(PrdReduit(-1048576000, 5), -5);
    EXPECT_EQ(PrdReduit(static_cast<int16_t>(100), static_cast<int16_t>(100)), 0);
    EXPECT_DOUBLE_EQ(PrdReduit(2.0, 524288000), 1.0);
    // A short result keeps the lower 16 bits of the truncated value.
    EXPECT_EQ(PrdReduit(static_cast<int16_t>(2), 1048576000.0 * 40000), static_cast<int16_t>(80000 - 65536));
    // Beyond 32 bits the result holds at the bound instead of overflowing.
    EXPECT_EQ(PrdReduit(2147483647, 2147483647), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(PrdReduit(2147483647, 1e30), std::numeric_limits<int32_t>::max());

    // The result is 100000 x 100000 - 1 x 1, which 32 bits cannot hold. TestEnCroix asks whether
    // the two products are equal: 2 x 3 = 6 x 1.
    EXPECT_EQ(ProduitEnCroix(100000, 100000, 1, 1), 1e10 - 1);
    EXPECT_TRUE(TestEnCroix(2, 3, 6, 1));
    EXPECT_FALSE(TestEnCroix(2, 3, 5, 1));

    EXPECT_EQ(Coeff(1.0, 2.0), 524288000);
    // The ratio 1.5 is held at the value that stands for 1. A third, 349525333.33, is cut toward
    // zero for both signs.
    EXPECT_EQ(Coeff(3.0, 2.0), 1048576000);
    EXPECT_EQ(Coeff(-1.0, 3.0), -349525333);
    EXPECT_EQ(Coeff(1, 3), 349525333);
    EXPECT_EQ(Coeff(-1, 3), -349525333);
    // Zero divisors (never passed by the kernel) stay defined.
    EXPECT_EQ(Coeff(1.0, 0.0), 1048576000);
    EXPECT_EQ(Coeff(0.0, 0.0), 0);
    // The integer form answers a zero divisor with the 32-bit maximum, unlike the double form,
    // which stops at 1048576000.
    EXPECT_EQ(Coeff(1, 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Coeff(0, 0), 0);
}

TEST(PVX, Conversions)
{
    EXPECT_EQ(TronqueL(2.7), 2);
    EXPECT_EQ(TronqueL(-2.7), -2);
    // Values out of range stop at the nearest bound and NaN becomes 0, since converting them
    // directly is undefined in C++.
    EXPECT_EQ(TronqueL(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TronqueL(-1e12), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TronqueL(std::nan("")), 0);
    EXPECT_EQ(ArrondiL(2.5), 3);
    // Halves move away from zero, so -2.5 gives -3 and not -2.
    EXPECT_EQ(ArrondiL(-2.5), -3);
    EXPECT_EQ(ArrondiL(-2.4), -2);
}

TEST(PVX, WrappingArithmetic)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(SommeL(max, 1), min);
    EXPECT_EQ(DiffL(min, 1), max);
    EXPECT_EQ(ProduitL(65536, 65536), 0);
    EXPECT_EQ(OpposeL(min), min);
    // The true quotient, 2147483648, does not fit and wraps to the lowest value; a plain division
    // would be undefined.
    EXPECT_EQ(QuotientL(min, -1), min);
    EXPECT_EQ(QuotientL(-7, 2), -3);
    EXPECT_EQ(QuotientL(5, 0), 0);
    // The right shift rounds downwards, -2.5 to -3, whereas QuotientL cuts -3.5 to -3. Shift
    // counts are taken modulo 32, so 33 shifts by 1.
    EXPECT_EQ(DecaleDroiteL(-5, 1), -3);
    EXPECT_EQ(DecaleGaucheL(-1, 31), min);
    EXPECT_EQ(DecaleGaucheL(3, 33), 6);
}

TEST(PVX, TriSansDouble)
{
    int32_t a[] = {3, 1, 3, 2, 1};
    // Sorting and removal happen in place; only the elements below the returned count are
    // meaningful.
    ASSERT_EQ(TriSansDouble(5, a), 3);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(a[2], 3);
    EXPECT_EQ(TriSansDouble(0, a), 0);
    int16_t s[] = {5, 5, 5, 5};
    ASSERT_EQ(TriSansDouble(4, s), 1);
    EXPECT_EQ(s[0], 5);
    double d[] = {2.5, -1.0, 2.5, 0.0, -1.0, 7.0};
    ASSERT_EQ(TriSansDouble(6, d), 4);
    EXPECT_EQ(std::vector<double>(d, d + 4), (std::vector<double>{-1.0, 0.0, 2.5, 7.0}));
    double un[] = {4.0};
    EXPECT_EQ(TriSansDouble(1, un), 1);
}

TEST(PVX, TriSansProche)
{
    // Values merge when they round to the same integer, not when they are close: 0.6 and 1.4 both
    // round to 1 and leave 0.6, while 2.4 and 2.6 round to 2 and 3 and both stay.
    double v[] = {2.4, 0.6, 1.4, 2.6};
    ASSERT_EQ(TriSansProche(4, v), 3);
    EXPECT_EQ(std::vector<double>(v, v + 3), (std::vector<double>{0.6, 2.4, 2.6}));
    double w[] = {1.4, 1.6};
    EXPECT_EQ(TriSansProche(2, w), 2);
    // Halves go to even: 0.5 and -0.4 both round to 0 and merge to the smaller.
    double h[] = {0.5, -0.4};
    ASSERT_EQ(TriSansProche(2, h), 1);
    EXPECT_EQ(h[0], -0.4);
}
