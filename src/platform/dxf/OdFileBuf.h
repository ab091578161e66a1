// The file streams through which the kit reads and writes drawing files.
//
// OdBaseFileBuf opens a file by name with the kit's share, access and
// creation modes and reads and writes it through the C library with an
// 8192-byte buffer. OdWrFileBuf is the write stream. OdRdFileBuf serves the
// reader's many small reads from 8 cached blocks of 8192 bytes, read whole
// and aligned from the file and replaced least recently used first, so that
// going back into a block already read costs no file access.
//
// Positions and lengths are 64-bit: files past 2 GiB read and seek right.
// Every failure is an OdError: eCantOpenFile (with the name) when a file
// cannot be opened in the mode asked, eEndOfFile when a read asks for more
// than the file holds (nothing is delivered then), eFileWriteError when the
// file takes fewer bytes than written, at the latest when it is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dxf/OdStreamBuf.h"

namespace Oda {
enum FileShareMode : uint32_t {
    kShareDenyReadWrite = 0x10,
    kShareDenyWrite = 0x20,
    kShareDenyRead = 0x30,
    kShareDenyNo = 0x40,  // share everything
};
enum FileAccessMode : uint32_t {
    kFileRead = 0x80000000u,
    kFileWrite = 0x40000000u,
};
enum FileCreationDisposition : uint32_t {
    kCreateNew = 1,         // fails when the file exists
    kCreateAlways = 2,      // empties or creates
    kOpenExisting = 3,      // fails when the file is missing
    kOpenAlways = 4,        // opens or creates
    kTruncateExisting = 5,  // empties; fails when the file is missing
};
}  // namespace Oda

class OdBaseFileBuf : public OdStreamBuf {
public:
    OdBaseFileBuf() = default;
    OdBaseFileBuf(const OdBaseFileBuf&) = delete;
    OdBaseFileBuf& operator=(const OdBaseFileBuf&) = delete;
    // Closes without reporting: call close() to learn whether the last
    // writes reached the file.
    ~OdBaseFileBuf() override;

    // Closes whatever was open, then opens the file (UTF-8 name) in the C
    // library mode that the disposition and access give, and stands at 0.
    // The access bits are Oda::FileAccessMode's; the share mode is kept as
    // given at construction.
    virtual void open(std::string_view name, uint32_t share, uint32_t access, uint32_t disposition);
    // Flushes and closes; OdError eFileWriteError when the file did not
    // take everything written. Nothing happens on a closed stream.
    virtual void close();

    uint64_t length() override { return length_ < 0 ? 0 : uint64_t(length_); }
    uint64_t tell() override { return position_ < 0 ? 0 : uint64_t(position_); }
    bool isEof() override { return position_ >= length_; }
    size_t readSome(void* buffer, size_t n) override;
    void getBytes(void* buffer, size_t n) override;
    // From the start: offset; from the current position: position + offset;
    // from the end: length + offset. A target before the start, or one the
    // file cannot reach, throws OdError eInvalidInput and keeps the position.
    uint64_t seek(int64_t offset, OdDb::FilerSeekType from) override;
    void putBytes(const void* buffer, size_t n) override;

    uint32_t getShareMode() const { return share_; }
    const std::string& fileName() const { return name_; }
    bool isOpen() const { return file_ != nullptr; }

protected:
    std::FILE* file_ = nullptr;
    std::string name_;
    int64_t length_ = -1;
    int64_t position_ = -1;
    uint32_t share_ = Oda::kShareDenyNo;

private:
    enum class Last : uint8_t { none, read, write };
    Last last_ = Last::none;
};

class OdWrFileBuf : public OdBaseFileBuf {
public:
    OdWrFileBuf() = default;
    // Creates or empties the file and opens it for writing.
    explicit OdWrFileBuf(std::string_view name);
};

class OdRdFileBuf : public OdBaseFileBuf {
public:
    static constexpr int kBlockSize = 8192;
    static constexpr int kSlots = 8;

    OdRdFileBuf() = default;
    // Opens the file for reading, whatever access and disposition are given.
    // An empty file cannot be read: OdError eEndOfFile.
    void open(std::string_view name, uint32_t share, uint32_t access, uint32_t disposition) override;
    void close() override;

    uint64_t tell() override { return uint64_t(blockStart_) + uint64_t(delivered_); }
    bool isEof() override { return int64_t(tell()) >= length_; }
    size_t readSome(void* buffer, size_t n) override;
    void getBytes(void* buffer, size_t n) override;
    uint8_t getByte() override;
    // From the start: offset; from the current position: position + offset;
    // from the end: length − offset (the offset counts back from the end).
    // A target before the start or past the end throws OdError eInvalidInput
    // or eEndOfFile and keeps the position.
    uint64_t seek(int64_t offset, OdDb::FilerSeekType from) override;
    // A read stream takes no bytes: OdError eNotApplicable.
    void putBytes(const void* buffer, size_t n) override;

    // How many blocks were read from the file since it was opened.
    uint64_t physicalReads() const { return physicalReads_; }

private:
    struct Slot {
        int64_t offset = -1;  // the block held, -1 when empty
        int32_t count = 0;
        uint64_t stamp = 0;
    };
    // Makes the block that starts at `start` current, reading it when no
    // slot holds it; false when the file has no byte there.
    bool fill(int64_t start);
    uint8_t* data(int slot) { return buffers_.data() + size_t(slot) * kBlockSize; }

    std::vector<uint8_t> buffers_;  // the slots' blocks, from open to close
    Slot slots_[kSlots];
    int current_ = -1;
    int64_t blockStart_ = 0;
    int32_t blockCount_ = 0;
    int32_t delivered_ = 0;  // bytes of the current block already delivered
    int64_t filePosition_ = 0;  // where the C library stands
    uint64_t clock_ = 0;
    uint64_t physicalReads_ = 0;
};
