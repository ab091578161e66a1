// The byte streams the kit reads drawings from and writes them to. A reader
// takes an OdStreamBuf and never learns where the bytes come from;
// OdFlatMemStream serves bytes held in memory, the file streams of
// OdFileBuf.h serve files.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace OdDb {
enum FilerSeekType { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };
}

class OdStreamBuf {
public:
    virtual ~OdStreamBuf() = default;
    virtual uint64_t length() = 0;
    virtual uint64_t tell() = 0;
    virtual bool isEof() = 0;
    // Reads up to n bytes; answers how many were read (fewer only at the end).
    virtual size_t readSome(void* buffer, size_t n) = 0;
    // Exactly n bytes, or OdError eEndOfFile.
    virtual void getBytes(void* buffer, size_t n);
    virtual uint8_t getByte();
    // Moves to a new position and answers it. Streams that cannot move throw
    // OdError eNotApplicable.
    virtual uint64_t seek(int64_t offset, OdDb::FilerSeekType from);
    // Writes; streams that only read throw OdError eNotApplicable.
    virtual void putByte(uint8_t b);
    virtual void putBytes(const void* buffer, size_t n);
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
