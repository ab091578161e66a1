// Rounding and reduction of numbers.
//
// `arrondit` is the kernel's rounding: the nearest integer, a half going away
// from zero. Conversions from doubles to integer geometry truncate instead
// (TronqueEntier32). Both saturate at the limits of a 32-bit integer, so that
// a coordinate out of range never becomes undefined behaviour.
#pragma once

#include <cstdint>

// The nearest 32-bit integer to x, halves away from zero (x + 0.5 truncated
// for x >= 0, x - 0.5 truncated otherwise). Values beyond the 32-bit range
// give the nearest limit; not-a-number gives 0.
int32_t arrondit(double x);

// x truncated toward zero to a 32-bit integer (2.7 gives 2, -2.7 gives -2),
// saturated at the limits of the range; not-a-number gives 0.
int32_t TronqueEntier32(double x);

// v rounded to a step chosen from s: 100 for s <= 9, 1000 for s <= 99,
// 10000 for s <= 999, 100000 for s <= 9999, 1000000 for s <= 99999, and ten
// times more for each further digit of s, up to 1000000000. The result is
// step * ((v + step / 2) / step) with truncating division, so negative values
// go toward zero. A result beyond the 32-bit range steps back by one step.
int32_t round(int32_t v, int32_t s);

// The same steps with the thresholds s < 10, < 100, ... (each further power
// of ten multiplying the step by ten), and the result
// step * rint((v + step * 0.5) / step), rint rounding halves to even.
double round(double v, double s);

// a - q * b with q = a / b truncated toward zero.
double modulo(double a, double b);

// The remainder of the truncating division a / b, of the sign of a. A zero
// divisor gives 0.
int32_t modulo(int32_t a, int32_t b);

// sqrt(a * a + b * b).
double hypothenuse(double a, double b);
