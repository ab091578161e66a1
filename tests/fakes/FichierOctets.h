// Whole-file reads and writes, for tests that look at or damage stored bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The file's bytes; none when it cannot be read.
inline std::vector<unsigned char> LireOctets(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the file's content with `bytes`.
inline void EcrireOctets(const std::filesystem::path& p, const std::vector<unsigned char>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
