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
