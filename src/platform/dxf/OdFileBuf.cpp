/*
 * Opens files through the C library and moves bytes between them and the caller, keeping count of
 * length and position. The base stream goes straight to stdio, while the read stream copies from
 * cached blocks: readSome() asks fill() for the block it needs next, and fill() finds it in a slot
 * or reads it over the least recently used one. The read position is blockStart_ + delivered_,
 * kept apart from filePosition_, where stdio stands, so a cache hit moves one without the other. A
 * stream must be opened before use, and close() called to hear of a failed last write.
 */
#include "platform/dxf/OdFileBuf.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/dxf/OdError.h"

namespace {

// Tries to open the name for reading, so a file that is there but cannot be read counts as
// missing.
bool Exists(const std::string& name) {
    std::FILE* probe = std::fopen(name.c_str(), "rb");
    if (probe == nullptr)
        return false;
    std::fclose(probe);
    return true;
}

// The C library mode of a disposition, or null with the error to throw.
const char* ModeOf(const std::string& name, uint32_t access, uint32_t disposition, OdResult& error) {
    const bool write = access & Oda::kFileWrite;
    const bool read = access & Oda::kFileRead;
    if (disposition < Oda::kCreateNew || disposition > Oda::kTruncateExisting) {
        error = eNotApplicable;
        return nullptr;
    }
    const bool exists = Exists(name);
    // Set ahead of the switch to serve its null returns; open() ignores it when a mode comes back.
    error = eCantOpenFile;
    switch (disposition) {
    case Oda::kCreateNew:
        if (exists)
            return nullptr;
        [[fallthrough]];
    case Oda::kCreateAlways:
        return read ? "w+b" : "wb";
    case Oda::kOpenExisting:
        if (!exists)
            return nullptr;
        // "r+b" keeps the contents, where "wb" would empty them.
        return write ? "r+b" : "rb";
    case Oda::kOpenAlways:
        if (!exists)
            return read ? "w+b" : "wb";
        return write ? "r+b" : "rb";
    case Oda::kTruncateExisting:
        // Emptying needs write access, so a request to read alone fails even when the file exists.
        if (!exists || !write)
            return nullptr;
        return "w+b";
    }
    return nullptr;
}

}  // namespace

OdBaseFileBuf::~OdBaseFileBuf() {
    // close() can throw, which a destructor must not do, so the handle is closed directly.
    if (file_ != nullptr)
        std::fclose(file_);
}

void OdBaseFileBuf::open(std::string_view name, uint32_t /*share*/, uint32_t access,
                         uint32_t disposition) {
    // A write error of the file being left comes out here, before the new file is created or
    // emptied.
    close();
    std::string path(name);
    OdResult error = eOk;
    const char* mode = ModeOf(path, access, disposition, error);
    if (mode == nullptr)
        throw OdError(error, path);
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (f == nullptr)
        throw OdError(eCantOpenFile, path);
    // setvbuf must come before any other operation on the stream, hence ahead of the seek that
    // measures the length.
    std::setvbuf(f, nullptr, _IOFBF, 8192);
    if (fseeko(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        throw OdError(eCantOpenFile, path);
    }
    const off_t end = ftello(f);
    if (end < 0 || fseeko(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        throw OdError(eCantOpenFile, path);
    }
    // Members are set once nothing can fail any more, so a throw above leaves the stream closed.
    file_ = f;
    name_ = std::move(path);
    length_ = end;
    position_ = 0;
    last_ = Last::none;
}

void OdBaseFileBuf::close() {
    if (file_ == nullptr)
        return;
    // The state is reset before the flush, so the stream counts as closed even when this throws;
    // the name is kept aside for the error.
    std::FILE* f = file_;
    std::string name = std::move(name_);
    file_ = nullptr;
    name_.clear();
    length_ = position_ = -1;
    last_ = Last::none;
    // Two separate statements, so that a failed flush still closes the file.
    const bool flushed = std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!flushed || !closed)
        throw OdError(eFileWriteError, name);
}

size_t OdBaseFileBuf::readSome(void* buffer, size_t n) {
    if (file_ == nullptr || n == 0)
        return 0;
    // C requires a flush or a seek between a write and a read on one stream.
    if (last_ == Last::write)
        std::fflush(file_);
    last_ = Last::read;
    const size_t got = std::fread(buffer, 1, n, file_);
    position_ += int64_t(got);
    return got;
}

void OdBaseFileBuf::getBytes(void* buffer, size_t n) {
    // A seek may leave the position past the end. With length 100 and position 120 the difference
    // is -20, which would turn into a huge unsigned count; max makes it 0, so a read of 1 byte
    // throws.
    if (file_ == nullptr || n > uint64_t(std::max<int64_t>(length_ - position_, 0)))
        throw OdError(eEndOfFile, name_);
    if (readSome(buffer, n) != n)
        throw OdError(eEndOfFile, name_);
}

uint64_t OdBaseFileBuf::seek(int64_t offset, OdDb::FilerSeekType from) {
    if (file_ == nullptr)
        throw OdError(eInvalidInput);
    const int64_t base = from == OdDb::kSeekFromStart ? 0 : from == OdDb::kSeekFromCurrent ? position_ : length_;
    int64_t target = 0;
    // Only overflow and negative targets are refused here: a target past the end passes, and
    // length_ stays as it is until a write. With length 100, -10 from the end gives 90.
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        throw OdError(eInvalidInput, name_);
    if (fseeko(file_, off_t(target), SEEK_SET) != 0)
        throw OdError(eInvalidInput, name_);
    // A seek lets reads and writes follow each other.
    last_ = Last::none;
    position_ = target;
    return uint64_t(position_);
}

void OdBaseFileBuf::putBytes(const void* buffer, size_t n) {
    if (file_ == nullptr)
        throw OdError(eFileWriteError);
    if (last_ == Last::read)
        std::fflush(file_);
    last_ = Last::write;
    const size_t put = n == 0 ? 0 : std::fwrite(buffer, 1, n, file_);
    position_ += int64_t(put);
    // Overwriting inside the file keeps its length: 10 bytes written at 40 of 100 move the
    // position to 50 and leave 100. The count is brought up to date before a short write throws.
    length_ = std::max(length_, position_);
    if (put != n)
        throw OdError(eFileWriteError, name_);
}

OdWrFileBuf::OdWrFileBuf(std::string_view name) {
    open(name, Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways);
}

// The read stream.

void OdRdFileBuf::open(std::string_view name, uint32_t share, uint32_t, uint32_t) {
    close();
    OdBaseFileBuf::open(name, share, Oda::kFileRead, Oda::kOpenExisting);
    // Must follow the base open(), whose virtual close() call lands in OdRdFileBuf::close() and
    // empties the buffers.
    buffers_.assign(size_t(kSlots) * kBlockSize, 0);
    for (Slot& s : slots_)
        s = Slot{};
    current_ = -1;
    blockStart_ = 0;
    blockCount_ = delivered_ = 0;
    filePosition_ = 0;
    physicalReads_ = 0;
    // Loading the first block at once is what refuses an empty file, as block 0 then starts at its
    // length.
    if (!fill(0)) {
        // close() clears name_, so the error needs a copy.
        const std::string path = name_;
        close();
        throw OdError(eEndOfFile, path);
    }
}

void OdRdFileBuf::close() {
    buffers_.clear();
    buffers_.shrink_to_fit();
    for (Slot& s : slots_)
        s = Slot{};
    current_ = -1;
    blockStart_ = 0;
    blockCount_ = delivered_ = 0;
    OdBaseFileBuf::close();
}

bool OdRdFileBuf::fill(int64_t start) {
    if (file_ == nullptr)
        return false;
    for (int i = 0; i < kSlots; ++i) {
        // An empty slot has offset -1 and cannot match, since starts are never negative.
        if (slots_[i].offset == start) {
            current_ = i;
            slots_[i].stamp = ++clock_;
            blockStart_ = start;
            blockCount_ = slots_[i].count;
            delivered_ = 0;
            return true;
        }
    }
    if (start >= length_)
        return false;
    int victim = -1;
    for (int i = 0; i < kSlots && victim < 0; ++i)
        if (slots_[i].offset < 0)
            victim = i;
    // No slot is empty, so the lowest stamp goes. The current block carries the newest stamp and
    // is therefore not the one overwritten.
    if (victim < 0) {
        victim = 0;
        for (int i = 1; i < kSlots; ++i)
            if (slots_[i].stamp < slots_[victim].stamp)
                victim = i;
    }
    Slot& s = slots_[victim];
    // Emptied before the read, so that a failed read cannot leave the slot claiming its old block
    // over changed bytes.
    s = Slot{};
    // Blocks read in order need no seek.
    if (filePosition_ != start) {
        if (fseeko(file_, off_t(start), SEEK_SET) != 0)
            return false;
        filePosition_ = start;
    }
    const size_t got = std::fread(data(victim), 1, kBlockSize, file_);
    ++physicalReads_;
    filePosition_ += int64_t(got);
    if (got == 0)
        return false;
    s.offset = start;
    s.count = int32_t(got);
    s.stamp = ++clock_;
    current_ = victim;
    blockStart_ = start;
    blockCount_ = s.count;
    delivered_ = 0;
    return true;
}

size_t OdRdFileBuf::readSome(void* buffer, size_t n) {
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    if (current_ >= 0)
        slots_[current_].stamp = ++clock_;
    while (done < n) {
        if (current_ < 0 || delivered_ >= blockCount_) {
            // Also right with no current block: seek() and the direct read below then leave
            // blockStart_ at the position and blockCount_ at 0.
            const int64_t next = blockStart_ + blockCount_;
            // A long read in order takes its whole blocks straight into the
            // caller's buffer, in one file read; its last block goes through
            // the cache.
            const size_t whole = (n - done) / kBlockSize;
            if (whole >= 2 && next % kBlockSize == 0 && next < length_) {
                bool cached = false;
                for (const Slot& s : slots_)
                    cached = cached || s.offset == next;
                if (!cached && (filePosition_ == next || fseeko(file_, off_t(next), SEEK_SET) == 0)) {
                    filePosition_ = next;
                    // One whole block is held back for the cache. For 30000 bytes from offset
                    // 8192, whole is 3 and 16384 bytes go direct; of the remaining 13616, fill()
                    // serves 8192 and then 5424.
                    const size_t want = (whole - 1) * size_t(kBlockSize);
                    const size_t got = std::fread(out + done, 1, want, file_);
                    // Counts once, however many blocks the read spans.
                    ++physicalReads_;
                    filePosition_ += int64_t(got);
                    done += got;
                    current_ = -1;
                    blockStart_ = next + int64_t(got);
                    blockCount_ = delivered_ = 0;
                    if (got < want)
                        break;
                    continue;
                }
            }
            if (!fill(next))
                break;
        }
        const size_t k = std::min(n - done, size_t(blockCount_ - delivered_));
        std::memcpy(out + done, data(current_) + delivered_, k);
        delivered_ += int32_t(k);
        done += k;
    }
    return done;
}

void OdRdFileBuf::getBytes(void* buffer, size_t n) {
    // A read that the file cannot serve whole delivers nothing.
    if (file_ == nullptr || n > uint64_t(std::max<int64_t>(length_ - int64_t(tell()), 0)))
        throw OdError(eEndOfFile, name_);
    // The length was taken at open, so a read error or a file shortened since then shows up here.
    if (readSome(buffer, n) != n)
        throw OdError(eEndOfFile, name_);
}

uint8_t OdRdFileBuf::getByte() {
    if (current_ >= 0 && delivered_ < blockCount_) {
        slots_[current_].stamp = ++clock_;
        return data(current_)[delivered_++];
    }
    // The block is used up or there is none: getBytes() loads the next one or throws at the end.
    uint8_t b = 0;
    getBytes(&b, 1);
    return b;
}

uint64_t OdRdFileBuf::seek(int64_t offset, OdDb::FilerSeekType from) {
    if (file_ == nullptr)
        throw OdError(eInvalidInput);
    int64_t target = 0;
    bool overflow = false;
    switch (from) {
    case OdDb::kSeekFromStart: target = offset; break;
    case OdDb::kSeekFromCurrent: overflow = __builtin_add_overflow(int64_t(tell()), offset, &target); break;
    // Counts back from the end, unlike the base class: with length 100, an offset of 10 gives 90.
    case OdDb::kSeekFromEnd: overflow = __builtin_sub_overflow(length_, offset, &target); break;
    }
    if (overflow || target < 0)
        throw OdError(eInvalidInput, name_);
    if (target > length_)
        throw OdError(eEndOfFile, name_);
    // Inside the current block only delivered_ moves, without touching the file.
    if (current_ >= 0 && target >= blockStart_ && target < blockStart_ + blockCount_) {
        delivered_ = int32_t(target - blockStart_);
        return uint64_t(target);
    }
    // Blocks start at multiples of 8192: target 20000 gives start 16384 and 3616 bytes counted as
    // delivered. In a file of 10000 bytes, seeking to the end loads the block at 8192 and stands
    // after its 1808 bytes.
    const int64_t start = target - target % kBlockSize;
    if (target == length_ && start == length_) {
        // The end of a file whose length is a whole number of blocks: no
        // block to read, the next read finds the end.
        current_ = -1;
        blockStart_ = target;
        blockCount_ = delivered_ = 0;
        return uint64_t(target);
    }
    const int64_t keepStart = blockStart_;
    const int32_t keepCount = blockCount_, keepDelivered = delivered_;
    const int keepCurrent = current_;
    if (!fill(start)) {
        current_ = keepCurrent;
        blockStart_ = keepStart;
        blockCount_ = keepCount;
        delivered_ = keepDelivered;
        throw OdError(eEndOfFile, name_);
    }
    delivered_ = int32_t(target - start);
    return uint64_t(target);
}

void OdRdFileBuf::putBytes(const void*, size_t) {
    throw OdError(eNotApplicable, name_);
}
