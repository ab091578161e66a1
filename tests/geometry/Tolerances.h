// Sets the kernel's point tolerances for the life of a test and puts the
// previous ones back: the load values (before the perspective engine starts)
// or the engine's values (after it has started).
#pragma once

#include "geometry/PVX.h"

class TolerancesPoints {
public:
    TolerancesPoints(double x, int32_t l) : x_(PVX::GetEpsilon()), l_(PVL::GetEpsilon())
    {
        PVX::InitEpsilon(x);
        PVL::InitEpsilon(l);
    }
    ~TolerancesPoints()
    {
        PVX::InitEpsilon(x_);
        PVL::InitEpsilon(l_);
    }
    TolerancesPoints(const TolerancesPoints&) = delete;
    TolerancesPoints& operator=(const TolerancesPoints&) = delete;

private:
    double x_;
    int32_t l_;
};

// 1.0 and 1, as at load.
struct TolerancesChargement : TolerancesPoints {
    TolerancesChargement() : TolerancesPoints(1.0, 1) {}
};

// 2.0 and 50, as the perspective engine sets them at launch.
struct TolerancesMoteur : TolerancesPoints {
    TolerancesMoteur() : TolerancesPoints(2.0, 50) {}
};
