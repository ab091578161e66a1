/*
 * Times the conversion of lengths to and from text, and a real value's round trip through text,
 * each benchmark reusing one object set up outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include "values/ELBDD.h"
#include "values/Unite.h"

// Lengths shown in a dialog or a dimension: formatting in centimetres and in
// feet, inches and sixteenths.
static void BM_NumToPouceCm(benchmark::State& state) {
    Unite u;
    double length = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(u.NumToPouce(length));
        length += 137;
    }
}
BENCHMARK(BM_NumToPouceCm);

static void BM_NumToPouceSixteenths(benchmark::State& state) {
    Unite u;
    u.InitPouce3(16);
    double length = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(u.NumToPouce(length));
        // With 2540 units to the inch this is one sixteenth (2540 / 16), so successive passes go
        // through the different fractions.
        length += 158.75;
    }
}
BENCHMARK(BM_NumToPouceSixteenths);

static void BM_PouceToNumSixteenths(benchmark::State& state) {
    Unite u;
    u.InitPouce3(16);
    double length = 0;
    for (auto _ : state) {
        u.PouceToNum("5' 3 1/2\"", &length);
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_PouceToNumSixteenths);

static void BM_EReelText(benchmark::State& state) {
    EReel r;
    char buffer[EValue::kTailleTexteReel];
    for (auto _ : state) {
        // Set again on every pass, so the time covers reading the text as well as writing it back.
        r.SetStr("1234.5678");
        benchmark::DoNotOptimize(r.Get(buffer, sizeof buffer));
    }
}
BENCHMARK(BM_EReelText);
