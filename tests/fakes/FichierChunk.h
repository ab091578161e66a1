// A scratch data file for the stored forms of the named lists: write a
// chunk, read it back, look at its bytes, cut it short or patch it.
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

#include "foundation/TKivFile.h"

class FichierChunk : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("kiv-chunk-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = dir / "data.kiv";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void Nouveau(TKivFile& f) {
        std::filesystem::remove(path);
        f.Specify(path);
        ASSERT_EQ(f.CreateFile(), 0);
        ASSERT_EQ(f.OpenDataFork(kiv::platform::fsRdWrPerm), 0);
    }
    void Ouvre(TKivFile& f) {
        f.Specify(path);
        ASSERT_EQ(f.OpenDataFork(kiv::platform::fsRdPerm), 0);
    }
    std::vector<unsigned char> Octets() {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Ecrit(const std::vector<unsigned char>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Tronque(size_t n) { std::filesystem::resize_file(path, n); }

    static uint32_t Mot(const std::vector<unsigned char>& b, size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
    static void SetMot(std::vector<unsigned char>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

    std::filesystem::path dir;
    std::filesystem::path path;
};
