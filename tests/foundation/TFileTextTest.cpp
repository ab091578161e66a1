/*
 * Checks how TFileText turns a raw text file into cleaned lines numbered from 1. The tests write
 * bytes to one scratch path in the diagnostic folder, name the file with Specify, load it with
 * ITFileText, then question GetNbLignes and Line. They cover blanks, comments and line ends, line
 * numbers past 65535, and failed loads followed by a retry on the same object.
 */
#include "foundation/TFileText.h"

#include "platform/Folders.h"
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TFileTextTest : public ::testing::Test {
protected:
    void SetUp() override { path = kiv::platform::GetFolders().DiagnosticFolder() / "text-test.txt"; }
    void TearDown() override { fs::remove(path); }

    std::vector<std::string> Read(const std::string& content, int16_t* code = nullptr) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the load. Binary mode keeps CR and LF exactly as given.
        std::ofstream(path, std::ios::binary) << content;
        TFileText file;
        file.Specify(path);
        const int16_t err = file.ITFileText();
        if (code != nullptr)
            *code = err;
        std::vector<std::string> lines;
        for (uint32_t n = 1; n <= file.GetNbLignes(); ++n)
            lines.emplace_back(file.Line(n));
        EXPECT_STREQ(file.Line(0), "");
        EXPECT_STREQ(file.Line(file.GetNbLignes() + 1), "");
        return lines;
    }

    fs::path path;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(TFileTextTest, CleansBlanksAndComments) {
    struct Case {
        std::string content;
        Lines lines;
    } const cases[] = {
        {"a  b\t c \r\nd // note\r\n/* x\r\ny */e", {"a b c", "d", "", "e"}},
        {"x\n\ny", {"x", "y"}},                      // LF LF is one line end
        {"x\r\ry", {"x", "", "y"}},                  // CR CR is two
        {"", {""}},
        {"last\n", {"last", ""}},
        {"   lead\tand trail  \t", {"lead and trail"}},
        {"a/b / c", {"a/b / c"}},                    // a lone '/' is text
        {"a/*x*/b", {"a b"}},
        {"a /* never closed\nstill\ncomment", {"a", "", ""}},
        {"//whole line\r\nnext", {"", "next"}},
        {"k=1// at once\nv", {"k=1", "v"}},
        {std::string("nul\0in", 6), {"nul in"}},
        {"*/ stray", {"*/ stray"}},
    };
    for (const Case& c : cases) {
        int16_t err = -1;
        EXPECT_EQ(Read(c.content, &err), c.lines) << c.content;
        EXPECT_EQ(err, 0);
    }
}

TEST_F(TFileTextTest, CountsLinesBeyondSixteenBits) {
    std::string content;
    for (int i = 0; i < 70000; ++i)
        content += "L" + std::to_string(i) + "\n";
    std::ofstream(path, std::ios::binary) << content;
    TFileText file;
    file.Specify(path);
    ASSERT_EQ(file.ITFileText(), 0);
    EXPECT_EQ(file.GetNbLignes(), 70001u);
    EXPECT_STREQ(file.Line(66000), "L65999");
    EXPECT_STREQ(file.Line(70000), "L69999");
    EXPECT_STREQ(file.Line(70001), "");
}

TEST_F(TFileTextTest, ErrorsAreReturned) {
    TFileText missing;
    missing.Specify(path.parent_path() / "no-such-file.txt");
    EXPECT_EQ(missing.ITFileText(), -43);
    EXPECT_EQ(missing.GetNbLignes(), 0u);
    EXPECT_STREQ(missing.Line(1), "");

    std::ofstream(path, std::ios::binary) << std::string(100000, 'x');
    TFileText big;
    big.Specify(path);
    // Leaves 1000 bytes for a 100000-byte file, so the load fails for memory.
    kiv::platform::SetMemoryBudget(kiv::platform::MemoryInUse() + 1000);
    const int16_t err = big.ITFileText();
    kiv::platform::ClearMemoryBudget();
    EXPECT_EQ(err, kMemoNoMemory);
    EXPECT_FALSE(big.IsOpen());
    EXPECT_STREQ(big.Line(1), "");

    // Read again after the failure, and twice in a row.
    ASSERT_EQ(big.ITFileText(), 0);
    ASSERT_EQ(big.ITFileText(), 0);
    EXPECT_EQ(std::string(big.Line(1)).size(), 100000u);
    EXPECT_EQ(big.GetFileType(), FourCC("TEXT"));
    EXPECT_EQ(big.GetCreator(), FourCC("CWIE"));
}
