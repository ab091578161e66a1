// Checks a point coordinate by coordinate, within `tol`.
#pragma once

#include <gtest/gtest.h>

#include "geometry/PtVecX3.h"

inline void ExpectPoint(const XPoint3& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}
