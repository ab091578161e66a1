// A scratch data file for the style tests: write a list chunk, look at its
// bytes, damage them and read the chunk back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/Liste.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

class FichierStyles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("kiv-styles-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = dir / "styles.kiv";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the list as a chunk under `tag`.
    int16_t Ecrire(Liste& liste, uint32_t tag) {
        std::filesystem::remove(path);
        TKivFile f;
        f.Specify(path);
        int16_t err = f.CreateFile();
        err |= f.OpenDataFork(kiv::platform::fsRdWrPerm);
        err |= liste.WriteListe(&f, tag);
        err |= f.CloseDataFork();
        return err;
    }
    // Writes one record as it is stored.
    int16_t EcrireRecord(ElemListe& record) {
        std::filesystem::remove(path);
        TKivFile f;
        f.Specify(path);
        int16_t err = f.CreateFile();
        err |= f.OpenDataFork(kiv::platform::fsRdWrPerm);
        err |= record.Write(&f);
        err |= f.CloseDataFork();
        return err;
    }
    // Reads the tag, then the chunk body with the list's ReadListe; the
    // position reached after the chunk in `fin`.
    int16_t Lire(Liste& liste, uint32_t* tag = nullptr, int32_t* fin = nullptr) {
        TKivFile f;
        f.Specify(path);
        if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
            return kiv::platform::fnfErr;
        uint32_t t = 0;
        int16_t err = f.Read(&t);
        if (tag != nullptr)
            *tag = t;
        if (err == 0)
            err = liste.ReadListe(&f);
        if (fin != nullptr)
            f.GetDataMark(fin);
        f.CloseDataFork();
        return err;
    }
    int16_t LireRecord(ElemListe& record) {
        TKivFile f;
        f.Specify(path);
        if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
            return kiv::platform::fnfErr;
        int16_t err = record.Read(&f);
        f.CloseDataFork();
        return err;
    }

    std::vector<unsigned char> Octets() {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void SetOctets(const std::vector<unsigned char>& b) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

    static int32_t Le32(const std::vector<unsigned char>& b, std::size_t at) {
        return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                       uint32_t(b[at + 3]) << 24);
    }
    static int16_t Le16(const std::vector<unsigned char>& b, std::size_t at) {
        return int16_t(uint16_t(b[at] | b[at + 1] << 8));
    }
    static double LeDouble(const std::vector<unsigned char>& b, std::size_t at) {
        uint64_t u = 0;
        for (int i = 7; i >= 0; --i)
            u = (u << 8) | b[at + i];
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    static void SetLe32(std::vector<unsigned char>& b, std::size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>(uint32_t(v) >> (8 * i));
    }
    static std::string Champ(const std::vector<unsigned char>& b, std::size_t at, std::size_t n) {
        return std::string(reinterpret_cast<const char*>(b.data() + at), n);
    }

    std::filesystem::path dir;
    std::filesystem::path path;
};
