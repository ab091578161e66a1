// The roof tool: a two-slope roof mesh between the top edges of two picked
// wall faces, its ridge 3 m above them. The mesh keeps its construction
// history, so it follows the walls.
#pragma once

#include "tools/FonctionT.h"

class FoncCrMultiFace : public FonctionT {
public:
    FoncCrMultiFace();
    int16_t Do() override;

    // The ridge's height above the eaves.
    static constexpr double kHauteurFaitage = 300000.0;
};
