// Shared tools of the parameter block tests: a scratch folder, blocks written
// to bytes and read back from bytes, and services whose palette colours can
// be told apart.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fakes/FichierOctets.h"
#include "fakes/ScratchFile.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "values/EValue.h"
#include "values/ParamServices.h"

// Palette colour n is 0x100000 + n; the font table knows "Times" at 3 and
// reference 0 at 2; a view's pixel is worth 25 / 2 database units.
class ServicesParamTest : public kiv::values::HeadlessParamServices {
public:
    uint32_t ColorFromClut(int16_t index) override { return 0x100000u + static_cast<uint32_t>(index); }
    bool FontesExistent() override { return fontes; }
    int16_t FonteNameToInd(const char* name, EShort* index) override {
        index->Set(0);
        if (std::string(name) != "Times") return 1;
        index->Set(3);
        return 0;
    }
    int16_t FonteRefToInd(int16_t reference, EShort* index) override {
        index->Set(0);
        if (reference != 0) return 1;
        index->Set(2);
        return 0;
    }
    bool EchelleDessin(TDessin*, int32_t& diviseur, int32_t& multiplicateur) override {
        diviseur = 2;
        multiplicateur = 25;
        return true;
    }
    bool IsLayout(TKivDoc* document) override { return document != nullptr && layout; }

    bool fontes = false;
    bool layout = false;
};

class ParamFichierTest : public ::testing::Test, protected ScratchFile {
protected:
    ParamFichierTest() : ScratchFile("kiv-params", "bloc.kiv") {}
    void SetUp() override { kiv::values::SetParamServices(&services); }
    void TearDown() override {
        kiv::values::SetParamServices(nullptr);
        SetColorConversion(nullptr);
    }

    // The bytes a block writes, and Write's result.
    template <class B>
    std::vector<uint8_t> Ecrit(B& bloc, int16_t* resultat = nullptr) {
        std::filesystem::remove(path);
        {
            TKivFile f;
            f.Specify(path);
            EXPECT_EQ(f.CreateFile(), 0);
            EXPECT_EQ(f.OpenDataFork(kiv::platform::fsRdWrPerm), 0);
            const int16_t err = bloc.Write(&f);
            if (resultat != nullptr) *resultat = err;
            EXPECT_EQ(f.CloseDataFork(), 0);
        }
        return Bytes();
    }

    // Reads a block from the bytes given; Read's result, and how many bytes
    // it took in *lus.
    template <class B>
    int16_t Lit(B& bloc, const std::vector<uint8_t>& octets, int32_t* lus = nullptr, int32_t version = 3) {
        SetBytes(octets);
        TKivFile f;
        f.Specify(path);
        EXPECT_EQ(f.OpenDataFork(kiv::platform::fsRdPerm), 0);
        f.SetVersionFichier(version);
        const int16_t err = bloc.Read(&f);
        if (lus != nullptr) f.GetDataMark(lus);
        f.CloseDataFork();
        return err;
    }

    static void Pose32(std::vector<uint8_t>& o, size_t at, uint32_t v) { Pose32LE(o, at, v); }
    static uint32_t Lit32(const std::vector<uint8_t>& o, size_t at) { return Lit32LE(o, at); }
    static int16_t Lit16(const std::vector<uint8_t>& o, size_t at) { return static_cast<int16_t>(Lit16LE(o, at)); }
    static double LitDouble(const std::vector<uint8_t>& o, size_t at) { return LitDoubleLE(o, at); }

    ServicesParamTest services;
};
