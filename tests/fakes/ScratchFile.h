// A folder of the running test's own, made empty when the test starts and
// removed when it ends, with the path of one file in it. A fixture derives
// from it (beside ::testing::Test or another fixture) and uses `dir`, `path`
// and the whole-file reads and writes below.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fakes/FichierOctets.h"

class ScratchFile {
protected:
    // The folder is <temp>/<prefix>-<process>-<test name>; the file is `name` in it.
    ScratchFile(const std::string& prefix, const char* name)
        : dir(std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          path(dir / name)
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    std::vector<unsigned char> Bytes() const { return LireOctets(path); }
    void SetBytes(const std::vector<unsigned char>& b) const { EcrireOctets(path, b); }
    void Truncate(std::size_t n) const { std::filesystem::resize_file(path, n); }

    std::filesystem::path dir;
    std::filesystem::path path;
};
