/*
 * Checks TKivFile, a file object that reads and writes typed values through a 64 KB buffer,
 * together with the helpers around it: the FileHead header, colour conversion, extension changes
 * and saving by replacement. Most tests name a scratch file with Specify, write through one
 * object, close it, then compare the raw bytes or read them back. Buffered bytes reach the disk
 * only on a flush, so the tests close the data fork before looking at the file. Many of them aim
 * at the gap between the logical position, which callers see, and how far the buffer has read
 * ahead or still has to write.
 */
#include "foundation/TKivFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "fakes/ScratchFile.h"
#include "foundation/TMemo.h"
#include "platform/Locale.h"
#include "platform/PosixPath.h"

namespace fs = std::filesystem;
namespace pf = kiv::platform;

namespace {

class KivFileTest : public ::testing::Test, protected ScratchFile {
protected:
    KivFileTest() : ScratchFile("kivfile", "data.kiv") {}

    // Opens a fresh file for writing.
    void OpenNew(TKivFile& f) {
        f.Specify(path);
        ASSERT_EQ(f.CreateFile(), 0);
        ASSERT_EQ(f.OpenDataFork(pf::fsRdWrPerm), 0);
    }
};

}  // namespace

TEST_F(KivFileTest, MissingFileIsNotFound) {
    TKivFile f;
    f.Specify(path);
    EXPECT_EQ(f.OpenDataFork(pf::fsRdPerm), -43);
    EXPECT_FALSE(f.IsOpen());
    // The version is 3 even though no file was opened; the colour test relies on that default.
    EXPECT_EQ(f.GetVersionFichier(), 3);
}

TEST_F(KivFileTest, TypedValuesAreLittleEndianFieldByField) {
    {
        TKivFile f;
        OpenNew(f);
        EXPECT_TRUE(f.IsBuffered());
        // The error codes are ORed together: one failing call leaves err nonzero, so a single
        // check covers the whole series.
        int16_t err = f.Write(int16_t(0x0102));
        err |= f.Write(int32_t(0x03040506));
        err |= f.Write(FourCC("DATA"));
        err |= f.Write(1.5);
        err |= f.Write('Z');
        err |= f.Write(CLongRect_AC{1, 2, 3, 4});
        EXPECT_EQ(err, 0);
        EXPECT_EQ(f.CloseDataFork(), 0);
    }
    std::vector<unsigned char> b = Bytes();
    // The fields follow each other without padding, at offsets 0, 2, 6, 10, 18 and 19, which makes
    // 35 bytes.
    ASSERT_EQ(b.size(), 2u + 4 + 4 + 8 + 1 + 16);
    EXPECT_EQ(b[0], 0x02);
    EXPECT_EQ(b[1], 0x01);
    EXPECT_EQ(b[2], 0x06);
    EXPECT_EQ(b[5], 0x03);
    // A four-character code is a 32-bit number, so writing its low byte first puts the letters on
    // disk in reverse.
    EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 10), "ATAD");
    double d = 1.5;
    unsigned char le[8];
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    // Shifting the bits out builds the expected bytes without depending on the byte order of the
    // machine running the test.
    for (int i = 0; i < 8; ++i)
        le[i] = static_cast<unsigned char>(bits >> (8 * i));
    EXPECT_EQ(std::memcmp(&b[10], le, 8), 0);
    EXPECT_EQ(b[18], 'Z');

    TKivFile f;
    f.Specify(path);
    ASSERT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
    int16_t s = 0;
    int32_t l = 0;
    uint32_t tag = 0;
    double r = 0;
    char c = 0;
    CLongRect_AC rect;
    int16_t err = f.Read(&s);
    err |= f.Read(&l);
    err |= f.Read(&tag);
    err |= f.Read(&r);
    err |= f.Read(&c);
    err |= f.Read(&rect);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(s, 0x0102);
    EXPECT_EQ(l, 0x03040506);
    EXPECT_EQ(tag, 0x44415441u);
    EXPECT_EQ(r, 1.5);
    EXPECT_EQ(c, 'Z');
    EXPECT_EQ(rect, (CLongRect_AC{1, 2, 3, 4}));
    // All 35 bytes have been consumed, so one more read meets the end of the file.
    EXPECT_EQ(f.Read(&l), -39);
}

TEST_F(KivFileTest, LargeWriteBypassesBufferAfterWaitingBytes) {
    std::vector<unsigned char> big(70000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>(i * 7);
    {
        TKivFile f;
        OpenNew(f);
        ASSERT_EQ(f.Write("0123456789", 10), 0);
        EXPECT_EQ(f.GetPosTampon(), 10);
        // 70000 bytes exceed the buffer. The ten waiting bytes must go out first, or they would
        // land after the big block; the buffer position then returns to 0.
        ASSERT_EQ(f.Write(big.data(), 70000), 0);
        EXPECT_EQ(f.GetPosTampon(), 0);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    std::vector<unsigned char> b = Bytes();
    ASSERT_EQ(b.size(), 70010u);
    EXPECT_EQ(std::memcmp(b.data(), "0123456789", 10), 0);
    EXPECT_EQ(std::memcmp(b.data() + 10, big.data(), 70000), 0);
}

TEST_F(KivFileTest, MarkIsLogicalPositionAndMovesBack) {
    std::vector<unsigned char> content(100);
    for (int i = 0; i < 100; ++i)
        content[i] = static_cast<unsigned char>(i);
    SetBytes(content);
    TKivFile f;
    f.Specify(path);
    ASSERT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
    unsigned char ten[10];
    ASSERT_EQ(f.Read(ten, 10), 0);
    int32_t mark = -1;
    f.GetDataMark(&mark);
    EXPECT_EQ(mark, 10);
    EXPECT_EQ(f.GetFinTampon(), 100);  // the platform's mark is at 100

    uint32_t tag = 0;
    ASSERT_EQ(f.Read(&tag), 0);
    // Mode 3 moves relative to the mark: the reads stopped at 10 + 4 = 14, so -4 returns to 10 and
    // the same four bytes are read again.
    ASSERT_EQ(f.SetDataMark(-4, 3), 0);
    uint32_t again = 0;
    ASSERT_EQ(f.Read(&again), 0);
    EXPECT_EQ(again, tag);
    // The second read ends at 14 again, leaving 100 - 14 = 86 bytes.
    EXPECT_EQ(f.Remaining(), 86);
    EXPECT_EQ(f.CheckLength(86), 0);
    EXPECT_EQ(f.CheckLength(87), -39);
    EXPECT_EQ(f.CheckLength(-1), -39);

    // A read past the end delivers what there is and answers -39.
    unsigned char rest[200];
    std::memset(rest, 0xEE, sizeof rest);
    EXPECT_EQ(f.Read(rest, 200), -39);
    // Each byte holds its own offset, so the 86 delivered bytes run from 14 at index 0 to 99 at
    // index 85.
    EXPECT_EQ(rest[0], 14);
    EXPECT_EQ(rest[85], 99);
}

TEST_F(KivFileTest, WriteAfterReadGoesWhereTheReaderStopped) {
    SetBytes(std::vector<unsigned char>(20, 'a'));
    {
        TKivFile f;
        f.Specify(path);
        ASSERT_EQ(f.OpenDataFork(pf::fsRdWrPerm), 0);
        char four[4];
        ASSERT_EQ(f.Read(four, 4), 0);
        // Only four bytes were asked for, so XY must land at offsets 4 and 5, however far the
        // buffer has read ahead.
        ASSERT_EQ(f.Write("XY", 2), 0);
        char c = 0;
        ASSERT_EQ(f.Read(&c), 0);  // switching back flushes the waiting bytes
        EXPECT_EQ(c, 'a');
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    std::vector<unsigned char> b = Bytes();
    // The write replaces bytes in the middle and must not lengthen the file.
    ASSERT_EQ(b.size(), 20u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "aaaaXYaa");
}

TEST_F(KivFileTest, WorksUnbufferedWhenMemoryIsShort) {
    TKivFile f;
    f.Specify(path);
    ASSERT_EQ(f.CreateFile(), 0);
    {
        // The budget covers only the open: 1000 bytes cannot hold the buffer, yet the open
        // succeeds. The file then stays unbuffered after the budget is lifted.
        pf::ScopedMemoryBudget budget(1000);
        ASSERT_EQ(f.OpenDataFork(pf::fsRdWrPerm), 0);
    }
    EXPECT_FALSE(f.IsBuffered());
    EXPECT_EQ(f.Write(int32_t(77)), 0);
    EXPECT_EQ(f.SetDataMark(0, 1), 0);
    int32_t v = 0;
    EXPECT_EQ(f.Read(&v), 0);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(f.CloseDataFork(), 0);
}

TEST_F(KivFileTest, TextOutput) {
    pf::FixedLocale comma(',');
    pf::SetLocale(&comma);
    {
        TKivFile f;
        OpenNew(f);
        f.WriteStrReel(-2.5);
        f.WriteStr(" ");
        f.WriteStrReel(3.0);
        f.WriteStr(" ");
        f.WriteStrReel(2.9999999);
        f.WriteStr(" ");
        f.WriteStrReel(0.0000004);
        f.WriteStr(" ");
        f.WriteStrReel(12.0000016);
        f.WriteStr(" ");
        f.WriteStrLong(-42);
        f.WriteTexteLine("end");
        f.CloseDataFork();
    }
    // The locale is global and comma is a local object, so it is detached before the test ends.
    pf::SetLocale(nullptr);
    std::vector<unsigned char> b = Bytes();
    // Reals get six rounded decimals and the locale's separator: 2.9999999 rounds up to 3,000000
    // and 12.0000016 to 12,000002. WriteTexteLine ends its line with a lone CR.
    EXPECT_EQ(std::string(b.begin(), b.end()), "-2,500000 3,000000 3,000000 0,000000 12,000002 -42end\r");
}

TEST(ChangeFileExtension, ShortensNameToFitExtension) {
    char name[64] = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
    ChangeFileExtension(name, ".prf");
    // The name has no dot, so nothing is replaced; it is cut to its first 22 characters and .prf
    // makes 26.
    EXPECT_STREQ(name, "abcdefghijklmnopqrstuv.prf");
    char other[64] = "plan.old.kiv";
    ChangeFileExtension(other, ".bak");
    // Only the part after the last dot changes; .old stays.
    EXPECT_STREQ(other, "plan.old.bak");
}

TEST(FileHead, CompatibilityAndOrder) {
    FileHead program(FourCC("KF01"), FourCC("KIV1"), FourCC("DATA"), FourCC("0001"), FourCC("2000"),
                     FourCC("0006"), FourCC("0008"), 0);
    FileHead newer1(FourCC("KF01"), FourCC("KIV1"), FourCC("DATA"), FourCC("0001"), FourCC("2001"),
                    FourCC("0007"), FourCC("0008"), 0);
    FileHead newer2(FourCC("KFLY"), FourCC("KIV1"), FourCC("DATA"), FourCC("0001"), FourCC("2001"),
                    FourCC("0007"), FourCC("0009"), 0);
    // newer1 differs from program in the fifth and sixth words only and is still accepted. newer2
    // also differs in the first and seventh and is refused.
    EXPECT_TRUE(newer1.IsCompatible(program));
    EXPECT_FALSE(newer2.IsCompatible(program));
    FileHead otherCreator = program;
    otherCreator.mot[1] = FourCC("XXXX");
    EXPECT_FALSE(otherCreator.IsCompatible(program));
    EXPECT_TRUE(program != newer1);
    EXPECT_FALSE(program != program);
    EXPECT_TRUE(program <= newer1);
    EXPECT_FALSE(newer1 <= program);
    EXPECT_TRUE(program <= program);
    // The fifth, sixth and seventh words are packed as 1 * 65536 + 2 * 256 + 3 = 66051.
    EXPECT_EQ(FileHead(0, 0, 0, 0, 1, 2, 3, 0).GetNumVersion(), 65536 + 512 + 3);
    int32_t size = 5;
    program.DoNeedDiskSpace(size);
    // The header adds its eight 4-byte words to the running total: 5 + 32 = 37.
    EXPECT_EQ(size, 37);
}

TEST_F(KivFileTest, HeaderRoundTripAndTruncatedHeader) {
    FileHead h(FourCC("KF01"), FourCC("KIV1"), FourCC("DATA"), FourCC("0001"), FourCC("2000"), FourCC("0006"),
               FourCC("0008"), 0);
    {
        TKivFile f;
        OpenNew(f);
        EXPECT_EQ(h.Write(&f), 0);
        f.CloseDataFork();
    }
    std::vector<unsigned char> b = Bytes();
    ASSERT_EQ(b.size(), 32u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "10FK");
    TKivFile f;
    f.Specify(path);
    ASSERT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
    FileHead back;
    EXPECT_EQ(back.Read(&f), 0);
    EXPECT_FALSE(back != h);
    f.CloseDataFork();

    // Twenty bytes hold only five of the eight words, so reading the header must report an error.
    b.resize(20);
    SetBytes(b);
    // The object keeps its path after closing, so it reopens without another Specify.
    ASSERT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
    FileHead cut;
    EXPECT_NE(cut.Read(&f), 0);
}

namespace {
// Plays the part of a colour table: up to version 2, values 0 to 255 are indexes and become
// 0xABCD00 + value; anything else passes unchanged.
uint32_t FakeConversion(uint32_t value, uint32_t version) {
    return version > 2 || value > 255 ? value : 0xABCD00 + value;
}
}  // namespace

TEST_F(KivFileTest, ColorReaderConvertsByVersion) {
    {
        TKivFile f;
        OpenNew(f);
        f.Write(uint32_t(5));
        f.Write(uint32_t(5));
        f.Write(uint32_t(0x123456));
        f.Write(uint32_t(5));
        f.CloseDataFork();
    }
    TKivFile f;
    f.Specify(path);
    ASSERT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
    SetColorConversion(&FakeConversion);
    uint32_t c = 0;
    f.ReadColor(&c);
    EXPECT_EQ(c, 5u);  // version 3: packed colours
    // The version is set by hand between reads and takes effect on the next one, so the same
    // stored 5 now reads as an index.
    f.SetVersionFichier(2);
    f.ReadColor(&c);
    EXPECT_EQ(c, 0xABCD05u);
    f.ReadColor(&c);
    EXPECT_EQ(c, 0x123456u);
    // The conversion is set globally, not per file, so this also removes the fake for the tests
    // that follow.
    SetColorConversion(nullptr);
    f.ReadColor(&c);
    EXPECT_EQ(c, 0u);  // no colour table: an index reads as 0
}

TEST(KivFileByteOrder, SwapReversesEachValue) {
    int16_t s[2] = {0x0102, 0x0304};
    TKivFile::ToMAC(s, 2);
    // The bytes turn round inside each value; the two values keep their places in the array.
    EXPECT_EQ(s[0], 0x0201);
    EXPECT_EQ(s[1], 0x0403);
    uint32_t u = 0x11223344;
    TKivFile::FromMAC(&u, 1);
    EXPECT_EQ(u, 0x44332211u);
    TKivFile::FromPC(&u, 1);
    // FromPC leaves the value as it is, unlike ToMAC and FromMAC above.
    EXPECT_EQ(u, 0x44332211u);
    double d = 1.0;
    TKivFile::Swap(&d, 1);
    TKivFile::Swap(&d, 1);
    EXPECT_EQ(d, 1.0);
    int32_t a = 9, b = 0;
    TKivFile::PcToMac(&a, &b);
    // PcToMac copies from the first argument to the second, again without reversing: 9 stays 9.
    EXPECT_EQ(b, 9);
}

TEST_F(KivFileTest, NamesLengthsAndPreferenceFiles) {
    TKivFile f(FourCC("KF01"), FourCC("KIV1"));
    EXPECT_EQ(f.GetFileType(), FourCC("KF01"));
    f.Specify("/tmp/some folder/plan.kiv");
    char full[400];
    f.GetFullName(full);
    // The system's form separates folders with ':' and drops the leading '/'.
    EXPECT_STREQ(full, "tmp:some folder:plan.kiv");
    f.Specify(fs::path("/x") / std::string(100, 'n'));
    f.GetFullName(full);
    // A name of 100 characters is cut to 63; the folder before it is untouched.
    EXPECT_EQ(std::string(full), "x:" + std::string(63, 'n'));
    // A ':' inside a POSIX name reads as '/' in the system's form, as
    // everywhere else; it never adds a folder level.
    f.Specify("/tmp/a:b/c:d.kiv");
    f.GetFullName(full);
    EXPECT_STREQ(full, "tmp:a/b:c/d.kiv");
    EXPECT_EQ(pf::ToPosixPath(full), "/tmp/a:b/c:d.kiv");

    TKivFile pref;
    EXPECT_EQ(pref.SpecifyInPref("KiVUserApp.prf"), 0);
    EXPECT_EQ(pref.GetPath().filename(), "KiVUserApp.prf");
    // Naming a preference file is enough for its folder to exist, so the file can be created right
    // away.
    EXPECT_TRUE(fs::is_directory(pref.GetPath().parent_path()));

    TKivFile data;
    OpenNew(data);
    EXPECT_FALSE(data.IsStationery());
    data.Write("abcdef", 6);
    int32_t length = 0;
    data.GetDataLength(&length);
    EXPECT_EQ(length, 6);  // the waiting bytes count
    // The six bytes are still waiting in the buffer when the file is cut to two. The size check
    // after closing shows that the four dropped ones do not come back with the last flush.
    EXPECT_EQ(data.SetDataLength(2), 0);
    data.GetDataLength(&length);
    EXPECT_EQ(length, 2);
    data.CloseDataFork();
    EXPECT_EQ(Bytes().size(), 2u);
}

TEST_F(KivFileTest, ReplaceFileSwapsInANewVersion) {
    SetBytes({'o', 'l', 'd'});
    TKivFile f;
    f.Specify(dir / "new.tmp");
    ASSERT_EQ(f.CreateFile(), 0);
    ASSERT_EQ(f.OpenDataFork(pf::fsRdWrPerm), 0);
    f.Write("fresh", 5);
    // Replacement is refused while the data fork is open, when bytes may still be waiting. It must
    // come after CloseDataFork.
    EXPECT_NE(f.ReplaceFile(path), 0);  // still open
    ASSERT_EQ(f.CloseDataFork(), 0);
    EXPECT_EQ(f.ReplaceFile(path), 0);
    // After the swap the object names the target, and the temporary name is gone.
    EXPECT_EQ(f.GetPath(), path);
    std::vector<unsigned char> b = Bytes();
    EXPECT_EQ(std::string(b.begin(), b.end()), "fresh");
    EXPECT_FALSE(fs::exists(dir / "new.tmp"));
}

// The file's length is kept while the file is open: every way this object
// changes the file (buffered and direct writes, truncation, extension, a
// reopen) must show in the lengths the readers check against.
TEST_F(KivFileTest, LengthChecksFollowWritesThroughTheSameFile) {
    TKivFile f;
    OpenNew(f);
    EXPECT_EQ(f.CheckLength(0), 0);
    EXPECT_EQ(f.CheckLength(1), -39);

    // Waiting bytes count before they reach the disk.
    ASSERT_EQ(f.Write("0123456789", 10), 0);
    int32_t length = -1;
    ASSERT_EQ(f.GetDataLength(&length), 0);
    EXPECT_EQ(length, 10);
    ASSERT_EQ(f.SetDataMark(0, pf::fsFromStart), 0);
    EXPECT_EQ(f.Remaining(), 10);
    EXPECT_EQ(f.CheckLength(10), 0);
    EXPECT_EQ(f.CheckLength(11), -39);

    // Read some, then write behind the end: the length grows.
    char two[2];
    ASSERT_EQ(f.Read(two, 2), 0);
    EXPECT_EQ(f.CheckLength(8), 0);
    ASSERT_EQ(f.SetDataMark(0, pf::fsFromLEOF), 0);
    ASSERT_EQ(f.Write("abcdef", 6), 0);
    ASSERT_EQ(f.SetDataMark(2, pf::fsFromStart), 0);
    // The file is now 10 + 6 = 16 bytes long, and from offset 2 there are 14 left.
    EXPECT_EQ(f.CheckLength(14), 0);
    EXPECT_EQ(f.CheckLength(15), -39);
    char all[14];
    ASSERT_EQ(f.Read(all, 14), 0);
    EXPECT_EQ(std::string(all, 14), "23456789abcdef");
    EXPECT_EQ(f.Remaining(), 0);

    // A write larger than the buffer goes straight to the disk.
    std::vector<char> big(70000, 'z');
    ASSERT_EQ(f.Write(big.data(), int32_t(big.size())), 0);
    ASSERT_EQ(f.SetDataMark(0, pf::fsFromStart), 0);
    // The large write began at offset 16, where the read had stopped: 16 + 70000 = 70016.
    EXPECT_EQ(f.CheckLength(70016), 0);
    EXPECT_EQ(f.CheckLength(70017), -39);

    // Truncation, then extension.
    ASSERT_EQ(f.SetDataLength(5), 0);
    EXPECT_EQ(f.CheckLength(5), 0);
    EXPECT_EQ(f.CheckLength(6), -39);
    ASSERT_EQ(f.Read(two, 2), 0);
    EXPECT_EQ(f.Remaining(), 3);
    ASSERT_EQ(f.SetDataLength(40), 0);
    // Extending leaves the mark where it was, at 2, so 40 - 2 = 38 bytes remain.
    EXPECT_EQ(f.Remaining(), 38);
    ASSERT_EQ(f.SetDataMark(0, pf::fsFromStart), 0);
    char head[5];
    ASSERT_EQ(f.Read(head, 5), 0);
    EXPECT_EQ(std::string(head, 5), "01234");
    ASSERT_EQ(f.CloseDataFork(), 0);
    // A closed file has nothing left to read, whatever its length on disk.
    EXPECT_EQ(f.Remaining(), 0);

    // The file changed while closed: a reopen sees its new length.
    SetBytes(std::vector<unsigned char>(7, 'q'));
    ASSERT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
    EXPECT_EQ(f.CheckLength(7), 0);
    EXPECT_EQ(f.CheckLength(8), -39);
    ASSERT_EQ(f.CloseDataFork(), 0);
}

namespace {

// A save replaces only a plain file: a pipe or a folder chosen as the
// target is refused and stays what it was, and nothing is left beside it.
TEST_F(KivFileTest, SavingByReplacingRefusesWhatIsNotAPlainFile) {
    const fs::path tube = dir / "tube";
    // A blocking open for writing on a pipe without a reader would hang, so the refusal has to
    // come from the target's kind, before it is opened.
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    const fs::path dossier = dir / "dossier";
    fs::create_directories(dossier);
    int appels = 0;
    // Counts its calls, so the test can tell a save refused at the start from one that wrote and
    // then failed.
    const auto ecrire = [&appels](TKivFile* f) {
        ++appels;
        return f->WriteStr("text");
    };
    for (const fs::path& cible : {tube, dossier}) {
        SCOPED_TRACE(cible);
        EXPECT_EQ(SaveByReplacing(cible, ".kivsave", 0, 0, ecrire), pf::permErr);
        EXPECT_FALSE(fs::exists(cible.string() + ".kivsave"));
    }
    EXPECT_EQ(appels, 0);
    EXPECT_TRUE(fs::is_fifo(tube));
    EXPECT_TRUE(fs::is_directory(dossier));
    // A plain file, or none yet, is written.
    EXPECT_EQ(SaveByReplacing(path, ".kivsave", 0, 0, ecrire), 0);
    // The first save finds no file and makes one; the second has an existing file to replace.
    EXPECT_EQ(SaveByReplacing(path, ".kivsave", 0, 0, ecrire), 0);
    EXPECT_EQ(appels, 2);
}

}  // namespace

// Values of every width written and read back across the 64 KB buffer's
// edges: a value cut by the edge goes out and comes back whole, in order.
TEST_F(KivFileTest, ValuesAcrossBufferEdgesRoundTrip) {
    constexpr int kN = 30000;  // about 2.5 buffers
    {
        TKivFile f;
        OpenNew(f);
        int16_t err = 0;
        // A record is 1 + 2 + 4 + 8 = 15 bytes and 65536 = 15 * 4369 + 1, so each further multiple
        // of 64 KB falls one byte later in a record. The second one cuts the int16_t, the fourth
        // the uint32_t.
        for (int i = 0; i < kN; ++i) {
            err |= f.Write(static_cast<unsigned char>(i));
            err |= f.Write(static_cast<int16_t>(-i));
            // The product wraps modulo 2^32, which is defined for unsigned values, and varies all
            // four bytes, so a misplaced byte shows.
            err |= f.Write(static_cast<uint32_t>(i * 2654435761u));
            err |= f.Write(i * 0.25);
        }
        ASSERT_EQ(err, 0);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    ASSERT_EQ(Bytes().size(), std::size_t(kN) * 15);
    TKivFile f;
    f.Specify(path);
    ASSERT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
    for (int i = 0; i < kN; ++i) {
        unsigned char c = 0;
        int16_t s = 0;
        uint32_t u = 0;
        double d = 0;
        ASSERT_EQ(f.CheckLength(15), 0) << i;
        ASSERT_EQ(f.Read(&c) | f.Read(&s) | f.Read(&u) | f.Read(&d), 0) << i;
        ASSERT_EQ(c, static_cast<unsigned char>(i));
        ASSERT_EQ(s, static_cast<int16_t>(-i));
        ASSERT_EQ(u, static_cast<uint32_t>(i * 2654435761u));
        ASSERT_EQ(d, i * 0.25);
    }
    EXPECT_EQ(f.CheckLength(1), pf::eofErr);
    // At the end a read fails and leaves its value alone.
    uint32_t u = 77;
    EXPECT_EQ(f.Read(&u), pf::eofErr);
    EXPECT_EQ(u, 77u);
    // A value read into nothing still moves past its bytes.
    ASSERT_EQ(f.SetDataMark(65534, pf::fsFromStart), 0);
    // 65534 + 4 = 65538: a skipped value moves the mark as far as a stored one.
    EXPECT_EQ(f.Read(static_cast<uint32_t*>(nullptr)), 0);
    int32_t here = 0;
    f.GetDataMark(&here);
    EXPECT_EQ(here, 65538);
}

// A record's bytes are taken from the read buffer only where it holds them
// whole; elsewhere nothing is taken and the field-by-field reads go on from
// the same place.
TEST_F(KivFileTest, BytesAreTakenFromTheBufferOnlyWhereItHoldsThemWhole) {
    {
        TKivFile f;
        OpenNew(f);
        int16_t err = 0;
        for (int i = 0; i < 20000; ++i)
            err |= f.Write(static_cast<uint32_t>(i));
        // While writing nothing is taken.
        EXPECT_EQ(f.Prendre(4), nullptr);
        // Written after 20000 * 4 bytes, so this double sits at offset 80000 and ends the file.
        err |= f.Write(-1.5);
        ASSERT_EQ(err, 0);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    TKivFile f;
    f.Specify(path);
    ASSERT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
    // Nothing is in the buffer before the first read fills it.
    EXPECT_EQ(f.Prendre(8), nullptr);
    uint32_t u = 7;
    ASSERT_EQ(f.Read(&u), 0);
    EXPECT_EQ(u, 0u);
    // Takes the eight bytes at offsets 4 to 11 in one go and moves the mark to 12. They hold the
    // numbers 1 and 2, which U32 and I32 decode from the raw bytes.
    const unsigned char* p = f.Prendre(8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TKivFile::U32(p), 1u);
    EXPECT_EQ(TKivFile::I32(p + 4), 2);
    // Zero and negative sizes yield nothing and leave the mark at 12.
    EXPECT_EQ(f.Prendre(0), nullptr);
    EXPECT_EQ(f.Prendre(-4), nullptr);
    int32_t here = 0;
    f.GetDataMark(&here);
    EXPECT_EQ(here, 12);
    // Four bytes before the buffer's end: eight are not taken, the reads
    // carry on across the edge.
    while (here < TKivFile::kTailleTampon - 4) {
        ASSERT_EQ(f.Read(&u), 0);
        f.GetDataMark(&here);
    }
    // Each number is its own offset divided by 4. The mark is just past the last one read, hence
    // the - 1.
    EXPECT_EQ(u, uint32_t(here / 4 - 1));
    EXPECT_EQ(f.Prendre(8), nullptr);
    f.GetDataMark(&here);
    EXPECT_EQ(here, TKivFile::kTailleTampon - 4);
    ASSERT_EQ(f.Read(&u), 0);
    // here is not refreshed between these two reads: the first takes the last four bytes before
    // the edge, the second the first four after it.
    EXPECT_EQ(u, uint32_t(here / 4));
    ASSERT_EQ(f.Read(&u), 0);
    EXPECT_EQ(u, uint32_t(here / 4 + 1));
    // 79996 = 19999 * 4, the last integer. Reading it fills the buffer with the double behind it
    // too, so Prendre can take all eight bytes.
    ASSERT_EQ(f.SetDataMark(79996, pf::fsFromStart), 0);
    ASSERT_EQ(f.Read(&u), 0);
    EXPECT_EQ(u, 19999u);
    p = f.Prendre(8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TKivFile::F64(p), -1.5);
    // At the end of the file nothing can be taken, and the ordinary read is what reports the
    // error.
    EXPECT_EQ(f.Prendre(1), nullptr);
    EXPECT_EQ(f.Read(&u), pf::eofErr);
}
