// What the tests of the perspective engine's geometry share: the engine's
// tolerances, set explicitly, and a clean anomaly report around each test.
#pragma once

#include <gtest/gtest.h>

#include "geometry/ExpectPoint.h"
#include "geometry/Plan.h"
#include "perspective/BilanPers.h"

inline XPlan Plan(const XPoint3& o, const XVecteur3& n) {
    XPlan p;
    p.Init(o, n);
    return p;
}

class MoteurPersTest : public ::testing::Test {
protected:
    void SetUp() override {
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        gBilanPers.RAZGenerale();
    }
    void TearDown() override { gBilanPers.RAZGenerale(); }
};

#include <cstdint>
#include <vector>

// True when the report holds an anomaly of that reference.
inline bool Signale(int32_t reference) {
    for (int32_t i = 0; i < gBilanPers.GetNbEntree(); ++i)
        if (gBilanPers.GetEntree(i)->reference == reference)
            return true;
    return false;
}

// A run buffer of n bytes, 8-aligned.
struct TamponPers {
    explicit TamponPers(uint32_t n) : mots((n + 7) / 8, 0) {}
    char* Debut() { return reinterpret_cast<char*>(mots.data()); }
    std::vector<uint64_t> mots;
};
