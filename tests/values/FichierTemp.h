// A scratch data file for the storage tests of the values.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/TKivFile.h"

class FichierTemp : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("kiv-values-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = dir / "data.kiv";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Opens a fresh file for writing.
    void Nouveau(TKivFile& f) {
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
    void Tronque(size_t n) { std::filesystem::resize_file(path, n); }

    std::filesystem::path dir;
    std::filesystem::path path;
};
