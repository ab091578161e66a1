// Whole-file reads and writes, for tests that look at or damage stored bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Stored numbers are little-endian. These read and patch them in a file's
// bytes; an offset past the end throws.
inline uint32_t Lit32LE(const std::vector<unsigned char>& b, std::size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(b.at(at + i)) << (8 * i);
    return v;
}
inline uint16_t Lit16LE(const std::vector<unsigned char>& b, std::size_t at) {
    return uint16_t(b.at(at) | b.at(at + 1) << 8);
}
inline double LitDoubleLE(const std::vector<unsigned char>& b, std::size_t at) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(b.at(at + i)) << (8 * i);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
inline void Pose32LE(std::vector<unsigned char>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<unsigned char>(v >> (8 * i));
}
