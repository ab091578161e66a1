// A scratch data file for the storage tests of the values.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "fakes/ScratchKivFile.h"

class FichierTemp : public ::testing::Test, protected ScratchKivFile {
protected:
    FichierTemp() : ScratchKivFile("kiv-values", "data.kiv") {}

    std::vector<unsigned char> Octets() const { return Bytes(); }
    void Tronque(std::size_t n) const { Truncate(n); }
};
