// A scratch data file for the stored forms of the named lists: write a
// chunk, read it back, look at its bytes, cut it short or patch it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "fakes/FichierOctets.h"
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

    // Writes the list's chunk into a new file.
    template <class L>
    void EcrireListe(L& l) {
        TKivFile f;
        Nouveau(f);
        ASSERT_EQ(l.WriteListe(&f), 0);
    }
    // Reads the chunk back into `l` after checking that its tag is `tag`;
    // ReadListe's result.
    template <class L>
    int16_t LireChunk(L& l, uint32_t tag) {
        TKivFile f;
        Ouvre(f);
        uint32_t lu = 0;
        EXPECT_EQ(f.Read(&lu), 0);
        EXPECT_EQ(lu, tag);
        return l.ReadListe(&f);
    }

    static uint32_t Mot(const std::vector<unsigned char>& b, size_t at) { return Lit32LE(b, at); }
    static void SetMot(std::vector<unsigned char>& b, size_t at, uint32_t v) { Pose32LE(b, at, v); }
};
