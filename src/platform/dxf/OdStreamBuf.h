// The byte streams the kit reads drawings from. A reader takes an OdStreamBuf
// and never learns where the bytes come from; OdFlatMemStream serves bytes
// held in memory.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class OdStreamBuf {
public:
    virtual ~OdStreamBuf() = default;
    virtual uint64_t length() = 0;
    virtual uint64_t tell() = 0;
    virtual bool isEof() = 0;
    // Reads up to n bytes; answers how many were read (fewer only at the end).
    virtual size_t readSome(void* buffer, size_t n) = 0;
    // Exactly n bytes, or OdError eEndOfFile.
    void getBytes(void* buffer, size_t n);
};

// A stream over bytes it does not own.
class OdFlatMemStream : public OdStreamBuf {
public:
    explicit OdFlatMemStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t length() override { return bytes_.size(); }
    uint64_t tell() override { return position_; }
    bool isEof() override { return position_ >= bytes_.size(); }
    size_t readSome(void* buffer, size_t n) override;

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};
