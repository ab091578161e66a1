/*
 * Exercises a 128-flag set and its 256-flag extension, first in memory and then through a file.
 * Flags are numbered from 1 and packed into 32-bit words, and the number 0xffff addresses the
 * whole set at once. The file test writes one set of each size back to back, inspects the raw
 * bytes, then reads them in the same order, since the sets are told apart only by position.
 */
#include "foundation/DFlag.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/TKivFile.h"

namespace fs = std::filesystem;
namespace pf = kiv::platform;

TEST(DFlag, NewSetHasOnlyFlagOne) {
    DFlag f;
    EXPECT_TRUE(f.IsOn(1));
    EXPECT_FALSE(f.IsOn(2));
    EXPECT_EQ(f.GetFlag(0), 1u);
    EXPECT_EQ(f.GetFlag(1), 0u);
}

TEST(DFlag, FlagNumbersMapToWordsAndBits) {
    DFlag f;
    f.SetON(33);
    // Flag n sits in word (n-1)/32 at bit (n-1)%32: 33 is bit 0 of word 1, 128 is bit 31 of word
    // 3.
    EXPECT_EQ(f.GetFlag(1), 1u);
    f.SetON(128);
    EXPECT_EQ(f.GetFlag(3), 0x80000000u);
    // Snapshot to prove that numbers outside 1 to 128 change nothing.
    DFlag before(&f);
    f.SetON(0);
    f.SetON(129);
    f.SetOFF(200);
    f.Inverse(0);
    EXPECT_EQ(f, before);
    EXPECT_FALSE(f.IsOn(129));
    EXPECT_FALSE(f.IsOn(0));
    f.Inverse(33);
    EXPECT_FALSE(f.IsOn(33));
    f.SetOFF(1);
    EXPECT_FALSE(f.IsOn(1));
}

TEST(DFlag, AllFlagsAtOnce) {
    DFlag f;
    f.SetON(0xffff);
    EXPECT_TRUE(f.IsOn(0xffff));
    f.Inverse(5);
    EXPECT_FALSE(f.IsOn(0xffff));
    f.Inverse(0xffff);
    // With every flag but 5 on, inverting the whole set leaves 5 alone on.
    EXPECT_TRUE(f.IsOn(5));
    EXPECT_FALSE(f.IsOn(6));
    f.SetOFF(0xffff);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.GetFlag(i), 0u);
}

TEST(DFlagDouble, TwoHundredFiftySixFlags) {
    DFlagDouble d;
    EXPECT_TRUE(d.IsOn(1));
    EXPECT_FALSE(d.IsOn(129));
    d.SetON(129);
    EXPECT_EQ(d.GetFlag(4), 1u);
    d.SetON(256);
    EXPECT_EQ(d.GetFlag(7), 0x80000000u);
    d.SetON(257);
    EXPECT_FALSE(d.IsOn(257));
    d.SetON(0xffff);
    EXPECT_TRUE(d.IsOn(0xffff));
    d.SetOFF(200);
    EXPECT_FALSE(d.IsOn(0xffff));
    // The qualified call looks at the first 128 flags only, so clearing 200 does not affect it.
    EXPECT_TRUE(d.DFlag::IsOn(0xffff));
    d.SetOFF(0xffff);
    EXPECT_FALSE(d.IsOn(1));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(d.GetFlag(i), 0u);
}

TEST(DFlag, FileFormRoundTrip) {
    fs::path path = fs::temp_directory_path() / ("dflag-" + std::to_string(::getpid()) + ".bin");
    fs::remove(path);
    DFlag f;
    DFlagDouble d;
    d.SetON(130);
    int32_t size = 0;
    f.DoNeedDiskSpace(size);
    d.DoNeedDiskSpace(size);
    // Both calls add to the same total: 16 bytes for four words, then 32 for eight.
    EXPECT_EQ(size, 48);
    {
        TKivFile file;
        file.Specify(path);
        file.CreateFile();
        file.OpenDataFork(pf::fsRdWrPerm);
        EXPECT_EQ(f.Write(&file), 0);
        EXPECT_EQ(d.Write(&file), 0);
        file.CloseDataFork();
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(b.size(), 48u);
    std::vector<unsigned char> first(b.begin(), b.begin() + 16);
    std::vector<unsigned char> expected(16, 0);
    // Flag 1 is the low bit of word 0, and the low byte comes first in the file.
    expected[0] = 1;
    EXPECT_EQ(first, expected);
    EXPECT_EQ(b[16 + 16], 2);  // flag 130: bit 1 of word 4

    TKivFile file;
    file.Specify(path);
    file.OpenDataFork(pf::fsRdPerm);
    DFlag f2;
    // Starting with every flag on shows that reading replaces the old contents instead of merging
    // into them.
    f2.SetON(0xffff);
    DFlagDouble d2;
    EXPECT_EQ(f2.Read(&file), 0);
    EXPECT_EQ(d2.Read(&file), 0);
    EXPECT_EQ(f2, f);
    EXPECT_TRUE(d2.IsOn(130));
    DFlag untouched;
    untouched.SetON(77);
    // The two reads consumed all 48 bytes, so this one fails and must leave the set as it was.
    EXPECT_NE(untouched.Read(&file), 0);  // end of file
    EXPECT_TRUE(untouched.IsOn(77));
    file.CloseDataFork();
    fs::remove(path);
}
