// A scratch data file for the stored forms of the named lists: write a
// chunk, read it back, look at its bytes, cut it short or patch it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "fakes/ScratchKivFile.h"

class FichierChunk : public ::testing::Test, protected ScratchKivFile {
protected:
    FichierChunk() : ScratchKivFile("kiv-chunk", "data.kiv") {}

    // Replaces the file with a new one open for writing.
    void Nouveau(TKivFile& f) const {
        std::filesystem::remove(path);
        ScratchKivFile::Nouveau(f);
    }
    std::vector<unsigned char> Octets() const { return Bytes(); }
    void Ecrit(const std::vector<unsigned char>& bytes) const { SetBytes(bytes); }
    void Tronque(std::size_t n) const { Truncate(n); }

    static uint32_t Mot(const std::vector<unsigned char>& b, size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
    static void SetMot(std::vector<unsigned char>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
};
