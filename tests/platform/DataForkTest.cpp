/*
 * Checks data files through the result codes they return: opening, reading and writing, the mark
 * and the end of file, replacement, locked files and forks without a name. Tests with the fixture
 * work in a scratch folder where `path` does not exist until CreateDataFile makes it. The mark
 * test is one long sequence in which each step starts from the mark the last one left, so its
 * steps cannot be reordered. The final test stands apart and covers the decimal separator of the
 * installed locale.
 */
#include "platform/DataFork.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fakes/ScratchFile.h"
#include "platform/Locale.h"

namespace fs = std::filesystem;
using namespace kiv::platform;

namespace {
class DataForkTest : public ::testing::Test, protected ScratchFile {
protected:
    DataForkTest() : ScratchFile("datafork", "f.bin") {}
    // A test may take the folder's rights away; give them back so that it
    // can be removed.
    void TearDown() override { fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add); }
};
}  // namespace

TEST_F(DataForkTest, OpenCreateAndErrors) {
    DataFork fork;
    EXPECT_EQ(fork.Open(path, fsRdPerm), fnfErr);
    EXPECT_EQ(fork.Open(dir, fsRdPerm), fnfErr);  // a folder is no data file
    EXPECT_EQ(CreateDataFile(path), 0);
    EXPECT_EQ(CreateDataFile(path), dupFNErr);
    EXPECT_TRUE(DataFileExists(path));
    EXPECT_FALSE(DataFileLocked(path));
    int32_t n = 4;
    char buf[4];
    // Both failed opens left the fork closed, so reading and closing it are errors.
    EXPECT_EQ(fork.Read(buf, &n), rfNumErr);
    EXPECT_EQ(fork.Close(), rfNumErr);

    ASSERT_EQ(fork.Open(path, fsRdPerm), 0);
    EXPECT_FALSE(fork.IsWritable());
    EXPECT_EQ(fork.Write("x", 1), wrPermErr);
    fork.Close();
    EXPECT_EQ(DeleteDataFile(path), 0);
    EXPECT_EQ(DeleteDataFile(path), fnfErr);
}

TEST_F(DataForkTest, ReadWriteMarkAndEnd) {
    CreateDataFile(path);
    DataFork fork;
    ASSERT_EQ(fork.Open(path, fsRdWrPerm), 0);
    ASSERT_EQ(fork.Write("0123456789", 10), 0);
    int32_t mark = -1, size = -1;
    fork.GetMark(&mark);
    fork.GetEOF(&size);
    EXPECT_EQ(mark, 10);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(fork.SetMark(fsFromStart, 4), 0);
    char buf[16] = {};
    int32_t n = 16;
    // n goes in as the count asked for and comes back as the count read: from mark 4 to the end at
    // 10 there are 6 bytes.
    EXPECT_EQ(fork.Read(buf, &n), eofErr);  // fewer than asked
    EXPECT_EQ(n, 6);
    EXPECT_EQ(std::string(buf, 6), "456789");
    EXPECT_EQ(fork.SetMark(fsFromMark, -3), 0);
    fork.GetMark(&mark);
    EXPECT_EQ(mark, 7);
    EXPECT_EQ(fork.SetMark(fsFromLEOF, -1), 0);
    fork.GetMark(&mark);
    EXPECT_EQ(mark, 9);
    // Past the end is an error, yet the mark still moves, to the end.
    EXPECT_EQ(fork.SetMark(fsFromStart, 50), eofErr);
    fork.GetMark(&mark);
    EXPECT_EQ(mark, 10);
    EXPECT_EQ(fork.SetMark(fsFromStart, -1), posErr);
    // Cutting the file to 3 bytes pulls the mark back from 10, since it may not lie past the end.
    EXPECT_EQ(fork.SetEOF(3), 0);
    fork.GetEOF(&size);
    EXPECT_EQ(size, 3);
    fork.GetMark(&mark);
    EXPECT_EQ(mark, 3);
    EXPECT_EQ(fork.SetEOF(-1), posErr);
    fork.Close();
}

TEST_F(DataForkTest, ReplaceAndLockedFiles) {
    fs::path other = dir / "g.bin";
    CreateDataFile(path);
    {
        // The unnamed stream is destroyed at the end of this statement, so the text is written out
        // before the file is moved.
        std::ofstream(other) << "new";
    }
    EXPECT_EQ(ReplaceDataFile(other, path), 0);
    EXPECT_FALSE(DataFileExists(other));
    std::ifstream in(path);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    // Root is not held back by permission bits, so these checks would fail for it.
    if (::geteuid() != 0) {
        fs::permissions(path, fs::perms::owner_read, fs::perm_options::replace);
        EXPECT_TRUE(DataFileLocked(path));
        DataFork fork;
        EXPECT_EQ(fork.Open(path, fsRdWrPerm), permErr);
        ASSERT_EQ(fork.Open(path, fsCurPerm), 0);  // falls back to reading
        EXPECT_FALSE(fork.IsWritable());
    }
}

// A fork under no name, in memory or as an unnamed file of a folder (where
// the system makes no memory files): it reads back what was written, leaves
// nothing in the folder, and a missing folder is an error.
TEST_F(DataForkTest, ForksUnderNoNameLeaveNothingBehind) {
    for (bool memoire : {true, false}) {
        SCOPED_TRACE(memoire ? "memory" : "unnamed file");
        DataFork fork;
        ASSERT_EQ(memoire ? fork.OpenMemoire() : fork.OpenSansNom(dir), 0);
        EXPECT_TRUE(fork.IsWritable());
        ASSERT_EQ(fork.Write("prefs", 5), 0);
        EXPECT_TRUE(fs::is_empty(dir));
        // Writing left the mark at 5; without going back the read would find nothing.
        ASSERT_EQ(fork.SetMark(fsFromStart, 0), 0);
        char buf[8] = {};
        int32_t n = 5;
        EXPECT_EQ(fork.Read(buf, &n), 0);
        EXPECT_EQ(std::string(buf, 5), "prefs");
        EXPECT_EQ(fork.Close(), 0);
        EXPECT_TRUE(fs::is_empty(dir));
    }
    DataFork fork;
    EXPECT_EQ(fork.OpenSansNom(dir / "absent"), fnfErr);
    EXPECT_FALSE(fork.IsOpen());
}

TEST(Locale, SeparatorIsSettableAndReadWithoutTheProcessLocale) {
    // Tests run under LC_ALL=C.
    EXPECT_EQ(SystemLocale().DecimalSeparator(), '.');
    FixedLocale comma(',');
    SetLocale(&comma);
    EXPECT_EQ(GetLocale().DecimalSeparator(), ',');
    SetLocale(nullptr);
    EXPECT_EQ(GetLocale().DecimalSeparator(), '.');
}
