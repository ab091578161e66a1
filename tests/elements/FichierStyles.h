// A scratch data file for the style tests: write a list chunk, look at its
// bytes, damage them and read the chunk back.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/FichierOctets.h"
#include "fakes/ScratchFile.h"
#include "foundation/Liste.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

class FichierStyles : public ::testing::Test, protected ScratchFile {
protected:
    FichierStyles() : ScratchFile("kiv-styles", "styles.kiv") {}

    // Writes the list as a chunk under `tag`.
    int16_t Ecrire(Liste& liste, uint32_t tag) {
        return EcrireFichier([&](TKivFile* f) { return liste.WriteListe(f, tag); });
    }
    // Writes one record as it is stored.
    int16_t EcrireRecord(ElemListe& record) {
        return EcrireFichier([&](TKivFile* f) { return record.Write(f); });
    }
    // Reads the tag, then the chunk body with the list's ReadListe; the
    // position reached after the chunk in `fin`.
    int16_t Lire(Liste& liste, uint32_t* tag = nullptr, int32_t* fin = nullptr) {
        return LireFichier([&](TKivFile* f) {
            uint32_t t = 0;
            int16_t err = f->Read(&t);
            if (tag != nullptr)
                *tag = t;
            if (err == 0)
                err = liste.ReadListe(f);
            if (fin != nullptr)
                f->GetDataMark(fin);
            return err;
        });
    }
    int16_t LireRecord(ElemListe& record) {
        return LireFichier([&](TKivFile* f) { return record.Read(f); });
    }

    std::vector<unsigned char> Octets() const { return Bytes(); }
    void SetOctets(const std::vector<unsigned char>& b) const { SetBytes(b); }

    static int32_t Le32(const std::vector<unsigned char>& b, std::size_t at) { return int32_t(Lit32LE(b, at)); }
    static int16_t Le16(const std::vector<unsigned char>& b, std::size_t at) { return int16_t(Lit16LE(b, at)); }
    static double LeDouble(const std::vector<unsigned char>& b, std::size_t at) { return LitDoubleLE(b, at); }
    static void SetLe32(std::vector<unsigned char>& b, std::size_t at, int32_t v) { Pose32LE(b, at, uint32_t(v)); }
    static std::string Champ(const std::vector<unsigned char>& b, std::size_t at, std::size_t n) {
        return std::string(reinterpret_cast<const char*>(b.data() + at), n);
    }

private:
    // Replaces the file with a new one and fills it with `ecrire`; the
    // errors of every step or'ed together.
    template <class Ecriture>
    int16_t EcrireFichier(Ecriture ecrire) {
        std::filesystem::remove(path);
        TKivFile f;
        f.Specify(path);
        int16_t err = f.CreateFile();
        err |= f.OpenDataFork(kiv::platform::fsRdWrPerm);
        err |= ecrire(&f);
        err |= f.CloseDataFork();
        return err;
    }
    // Opens the file and reads it with `lire`; fnfErr when it will not open.
    template <class Lecture>
    int16_t LireFichier(Lecture lire) {
        TKivFile f;
        f.Specify(path);
        if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
            return kiv::platform::fnfErr;
        int16_t err = lire(&f);
        f.CloseDataFork();
        return err;
    }
};
