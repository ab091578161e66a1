// The kit's file streams: opening by disposition, the read stream's cache of
// 8 aligned blocks, seeks from either end, files past 2 GiB, and failures
// that end in an error code (a read past the end, a full disk).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "KitConsole.h"
#include "fakes/ScratchFile.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdFileBuf.h"

namespace {

constexpr int kBlock = OdRdFileBuf::kBlockSize;

uint8_t Pattern(uint64_t i) {
    return uint8_t(i * 7 + (i >> 13));
}

class FileBuf : public ::testing::Test, public ScratchFile {
protected:
    FileBuf() : ScratchFile("kiv-filebuf", "data.bin") {}

    // A file of n pattern bytes.
    void Write(size_t n) const {
        std::vector<unsigned char> b(n);
        for (size_t i = 0; i < n; ++i)
            b[i] = Pattern(i);
        SetBytes(b);
    }
    std::string Path() const { return path.string(); }
};

TEST_F(FileBuf, AnEmptyFileCannotBeOpenedForReading) {
    Write(0);
    OdRdFileBuf in;
    EXPECT_EQ(CodeOf([&] { in.open(Path(), Oda::kShareDenyNo, Oda::kFileRead, Oda::kOpenExisting); }),
              eEndOfFile);
    EXPECT_FALSE(in.isOpen());
}

// Every read goes through whole aligned blocks; the 8 most recently used
// stay, so going back into any of them reads nothing from the file.
TEST_F(FileBuf, ReadStreamReadsAlignedBlocksAndKeepsEight) {
    const size_t n = 12 * kBlock + 100;
    Write(n);
    OdRdFileBuf in;
    in.open(Path(), Oda::kShareDenyNo, 0, 0);
    EXPECT_EQ(in.length(), n);
    EXPECT_EQ(in.physicalReads(), 1u);  // block 0, at open

    const uint64_t target = 3 * kBlock + 5;
    EXPECT_EQ(in.seek(int64_t(target), OdDb::kSeekFromStart), target);
    EXPECT_EQ(in.physicalReads(), 2u);
    EXPECT_EQ(in.tell(), target);
    EXPECT_EQ(in.getByte(), Pattern(target));

    // Blocks 0 to 7 fill the cache (0 and 3 are already in it).
    for (int k = 0; k < 8; ++k) {
        in.seek(int64_t(k) * kBlock + k, OdDb::kSeekFromStart);
        EXPECT_EQ(in.getByte(), Pattern(uint64_t(k) * kBlock + k)) << k;
    }
    EXPECT_EQ(in.physicalReads(), 8u);
    for (int k = 7; k >= 0; --k) {
        in.seek(int64_t(k) * kBlock + 77, OdDb::kSeekFromStart);
        uint8_t b[3];
        in.getBytes(b, 3);
        EXPECT_EQ(b[2], Pattern(uint64_t(k) * kBlock + 79)) << k;
    }
    EXPECT_EQ(in.physicalReads(), 8u);

    // A ninth block takes the place of the least recently used (block 7).
    in.seek(10 * kBlock, OdDb::kSeekFromStart);
    EXPECT_EQ(in.physicalReads(), 9u);
    in.seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(in.physicalReads(), 9u);
    in.seek(7 * kBlock, OdDb::kSeekFromStart);
    EXPECT_EQ(in.physicalReads(), 10u);

    // Reads across blocks deliver the bytes in order.
    std::vector<uint8_t> all(n);
    in.seek(0, OdDb::kSeekFromStart);
    in.getBytes(all.data(), n);
    for (size_t i = 0; i < n; i += 997)
        ASSERT_EQ(all[i], Pattern(i)) << i;
    EXPECT_TRUE(in.isEof());
}

// Reads of every size from every kind of start deliver the file's bytes and
// leave the stream just after them, whether they go through the cache or
// straight into the caller's buffer.
TEST_F(FileBuf, ReadsOfAnySizeDeliverTheBytesInOrder) {
    const size_t n = 9 * kBlock + 321;
    Write(n);
    OdRdFileBuf in;
    in.open(Path(), Oda::kShareDenyNo, Oda::kFileRead, Oda::kOpenExisting);
    const size_t starts[] = {0, 1, kBlock - 1, kBlock, 3 * kBlock + 17};
    const size_t sizes[] = {1, kBlock - 1, kBlock, 2 * kBlock, 3 * kBlock + 5, 5 * kBlock};
    std::vector<uint8_t> b(n);
    for (size_t start : starts) {
        for (size_t size : sizes) {
            SCOPED_TRACE(std::to_string(start) + " + " + std::to_string(size));
            in.seek(int64_t(start), OdDb::kSeekFromStart);
            in.getBytes(b.data(), size);
            EXPECT_EQ(in.tell(), start + size);
            for (size_t i = 0; i < size; i += 101)
                ASSERT_EQ(b[i], Pattern(start + i)) << i;
            ASSERT_EQ(b[size - 1], Pattern(start + size - 1));
            EXPECT_EQ(in.getByte(), Pattern(start + size));
            // And back into what was just read.
            in.seek(-int64_t(size) / 2 - 1, OdDb::kSeekFromCurrent);
            EXPECT_EQ(in.getByte(), Pattern(start + size - size / 2));
        }
    }
    // What is left, read in one piece up to the end.
    in.seek(int64_t(kBlock + 3), OdDb::kSeekFromStart);
    EXPECT_EQ(in.readSome(b.data(), n), n - kBlock - 3);
    EXPECT_EQ(b[n - kBlock - 4], Pattern(n - 1));
    EXPECT_TRUE(in.isEof());
    EXPECT_EQ(in.readSome(b.data(), 10), 0u);
}

TEST_F(FileBuf, SeeksFromTheEndCountBackOnTheReadStreamAndOnOnTheWriteStream) {
    for (size_t n : {size_t(1000), size_t(2 * kBlock)}) {
        SCOPED_TRACE(n);
        Write(n);
        OdRdFileBuf in;
        in.open(Path(), Oda::kShareDenyNo, Oda::kFileRead, Oda::kOpenExisting);
        EXPECT_EQ(in.seek(0, OdDb::kSeekFromEnd), n);
        EXPECT_TRUE(in.isEof());
        EXPECT_EQ(in.seek(10, OdDb::kSeekFromEnd), n - 10);
        EXPECT_EQ(in.getByte(), Pattern(n - 10));
        EXPECT_EQ(in.seek(-5, OdDb::kSeekFromCurrent), n - 14);
        in.close();

        OdWrFileBuf out;
        out.open(Path(), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kOpenExisting);
        EXPECT_EQ(out.seek(0, OdDb::kSeekFromEnd), n);
        EXPECT_EQ(out.seek(10, OdDb::kSeekFromEnd), n + 10);
        out.putByte(0xAB);
        EXPECT_EQ(out.length(), n + 11);
        out.close();
        EXPECT_EQ(std::filesystem::file_size(path), n + 11);
    }
}

// Seeks that lead nowhere fail and keep the position.
TEST_F(FileBuf, SeeksOutsideTheFileFailAndKeepThePosition) {
    Write(3 * kBlock);
    OdRdFileBuf in;
    in.open(Path(), Oda::kShareDenyNo, Oda::kFileRead, Oda::kOpenExisting);
    in.seek(kBlock + 3, OdDb::kSeekFromStart);
    EXPECT_EQ(CodeOf([&] { in.seek(-1, OdDb::kSeekFromStart); }), eInvalidInput);
    EXPECT_EQ(CodeOf([&] { in.seek(3 * kBlock + 1, OdDb::kSeekFromStart); }), eEndOfFile);
    EXPECT_EQ(CodeOf([&] { in.seek(INT64_MIN, OdDb::kSeekFromEnd); }), eInvalidInput);
    EXPECT_EQ(in.tell(), uint64_t(kBlock + 3));
    EXPECT_EQ(in.getByte(), Pattern(kBlock + 3));
}

// A read asking for more than is left fails whole: nothing is delivered and
// the position stays, so what is left can still be read.
TEST_F(FileBuf, AReadPastTheEndFailsWithoutDeliveringPartOfIt) {
    const size_t n = kBlock + 10;
    Write(n);
    for (bool cached : {true, false}) {
        SCOPED_TRACE(cached);
        std::unique_ptr<OdBaseFileBuf> in;
        if (cached)
            in = std::make_unique<OdRdFileBuf>();
        else
            in = std::make_unique<OdWrFileBuf>();
        in->open(Path(), Oda::kShareDenyNo, Oda::kFileRead | (cached ? 0u : uint32_t(Oda::kFileWrite)),
                 Oda::kOpenExisting);
        in->seek(kBlock, OdDb::kSeekFromStart);
        std::vector<uint8_t> b(20, 0xEE);
        EXPECT_EQ(CodeOf([&] { in->getBytes(b.data(), 11); }), eEndOfFile);
        EXPECT_EQ(b[0], 0xEE);
        EXPECT_EQ(in->tell(), uint64_t(kBlock));
        in->getBytes(b.data(), 10);
        EXPECT_EQ(b[9], Pattern(n - 1));
        EXPECT_EQ(CodeOf([&] { in->getByte(); }), eEndOfFile);
    }
}

TEST_F(FileBuf, DispositionsOpenCreateOrRefuse) {
    const std::string missing = (dir / "missing.bin").string();
    struct Case {
        const char* what;
        bool exists;
        uint32_t access, disposition;
        OdResult code;
        int sizeAfter;  // -1: no file
    };
    const Case cases[] = {
        {"open existing, missing", false, Oda::kFileRead, Oda::kOpenExisting, eCantOpenFile, -1},
        {"truncate existing, missing", false, Oda::kFileWrite, Oda::kTruncateExisting, eCantOpenFile, -1},
        {"create new, existing", true, Oda::kFileWrite, Oda::kCreateNew, eCantOpenFile, 100},
        {"create new, missing", false, Oda::kFileWrite, Oda::kCreateNew, eOk, 0},
        {"open always, missing", false, Oda::kFileWrite, Oda::kOpenAlways, eOk, 0},
        {"open always, existing", true, Oda::kFileWrite, Oda::kOpenAlways, eOk, 100},
        {"create always, existing", true, Oda::kFileWrite, Oda::kCreateAlways, eOk, 0},
        {"truncate existing without write", true, Oda::kFileRead, Oda::kTruncateExisting, eCantOpenFile, 100},
        {"truncate existing", true, Oda::kFileWrite | Oda::kFileRead, Oda::kTruncateExisting, eOk, 0},
        {"no disposition", true, Oda::kFileRead, 0, eNotApplicable, 100},
        {"unknown disposition", true, Oda::kFileRead, 6, eNotApplicable, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(missing);
        if (c.exists)
            EcrireOctets(missing, std::vector<unsigned char>(100, 1));
        OdWrFileBuf f;
        EXPECT_EQ(CodeOf([&] { f.open(missing, Oda::kShareDenyNo, c.access, c.disposition); }), c.code);
        EXPECT_EQ(f.isOpen(), c.code == eOk);
        if (c.code == eOk) {
            EXPECT_EQ(f.length(), uint64_t(c.sizeAfter));
        }
        f.close();
        if (c.sizeAfter < 0)
            EXPECT_FALSE(std::filesystem::exists(missing));
        else
            EXPECT_EQ(std::filesystem::file_size(missing), uint64_t(c.sizeAfter));
    }
}

// Positions are 64-bit: a file of 3 GiB (sparse) reads and writes right past
// 2 GiB and past 4 GiB minus one block.
TEST_F(FileBuf, PositionsPastTwoGibibytesReadAndSeekRight) {
    const uint64_t size = 3ull << 30;
    Write(0);
    std::filesystem::resize_file(path, size);
    const uint64_t marks[] = {(2ull << 30) + 5, size - 3};
    {
        OdWrFileBuf out;
        out.open(Path(), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kOpenExisting);
        EXPECT_EQ(out.length(), size);
        for (uint64_t m : marks) {
            EXPECT_EQ(out.seek(int64_t(m), OdDb::kSeekFromStart), m);
            out.putBytes("KIV", 3);
            EXPECT_EQ(out.tell(), m + 3);
        }
        out.close();
    }
    OdRdFileBuf in;
    in.open(Path(), Oda::kShareDenyNo, Oda::kFileRead, Oda::kOpenExisting);
    EXPECT_EQ(in.length(), size);
    for (uint64_t m : marks) {
        EXPECT_EQ(in.seek(int64_t(m), OdDb::kSeekFromStart), m);
        char b[3];
        in.getBytes(b, 3);
        EXPECT_EQ(std::string(b, 3), "KIV");
        EXPECT_EQ(in.tell(), m + 3);
    }
    EXPECT_TRUE(in.isEof());
    EXPECT_EQ(in.seek(3, OdDb::kSeekFromEnd), size - 3);
    EXPECT_EQ(in.getByte(), 'K');
}

// A disk that takes nothing: the write fails at the latest when the stream
// is closed, never silently.
TEST_F(FileBuf, WritesThatTheDiskRefusesFailAtTheLatestOnClose) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    {
        OdWrFileBuf out("/dev/full");
        out.putBytes("small", 5);  // held in the buffer
        EXPECT_EQ(CodeOf([&] { out.close(); }), eFileWriteError);
        EXPECT_FALSE(out.isOpen());
    }
    {
        OdWrFileBuf out("/dev/full");
        std::vector<uint8_t> big(5 * kBlock, 1);
        EXPECT_EQ(CodeOf([&] { out.putBytes(big.data(), big.size()); }), eFileWriteError);
    }
}

TEST_F(FileBuf, TheReadStreamWritesNothing) {
    Write(10);
    OdRdFileBuf in;
    in.open(Path(), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways);  // read, whatever asked
    EXPECT_EQ(in.length(), 10u);
    EXPECT_EQ(CodeOf([&] { in.putByte(1); }), eNotApplicable);
    in.close();
    EXPECT_EQ(std::filesystem::file_size(path), 10u);
    EXPECT_EQ(in.fileName(), "");
}

}  // namespace
