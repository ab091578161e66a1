/*
 * Checks the 256-entry system colour table and the conversions built on it: parsing its text form,
 * packing 16-bit channels into 24-bit colours, turning indices into colours and back, and the
 * palette translation tables. The fixture loads the resource file into its own copy, which
 * supplies expected values, while the conversions under test get their table from whatever source
 * is installed. Some tests install a counting source to make the table vanish, change its contents
 * or count its reads. Source and file-colour conversion are global settings, so they are reset
 * after each test of the fixture.
 */
#include "views/Couleur.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "foundation/TKivFile.h"

namespace fs = std::filesystem;

namespace {

// A table source that counts its reads.
struct CountingSource : ColorTableSource {
    bool Read(int16_t id, ColorTable& t) override {
        // Counted before the test for a missing table, so a failed read shows in the count too.
        ++reads;
        if (!present || id != 8)
            return false;
        t = table;
        return true;
    }
    ColorTable table;
    bool present = true;
    int reads = 0;
};

class CouleurTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadColorTable(fs::path(KIV_RESOURCE_DIR) / "clut8.txt", system), 0);
    }
    void TearDown() override {
        // The installed source is a local of the test body; leaving its pointer in place would let
        // the next test read a destroyed object.
        SetColorTableSource(nullptr);
        SetColorConversion(nullptr);
    }
    ColorTable system;
};

}  // namespace

TEST_F(CouleurTest, SystemTableLayout) {
    ASSERT_EQ(system.count, 256);
    // White comes first and black last. The 215 entries from 0 to 214 are the six-level cube (6 x
    // 6 x 6 = 216) without its black; pure red, green and blue then start ten entries apart, at
    // 215, 225 and 235.
    EXPECT_EQ(system.entries[0], (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(system.entries[1], (RGBColor{0xFFFF, 0xFFFF, 0xCCCC}));
    EXPECT_EQ(system.entries[214], (RGBColor{0, 0, 0x3333}));
    EXPECT_EQ(system.entries[215], (RGBColor{0xEEEE, 0, 0}));
    EXPECT_EQ(system.entries[225], (RGBColor{0, 0xEEEE, 0}));
    EXPECT_EQ(system.entries[235], (RGBColor{0, 0, 0xEEEE}));
    EXPECT_EQ(system.entries[254], (RGBColor{0x1111, 0x1111, 0x1111}));
    EXPECT_EQ(system.entries[255], (RGBColor{0, 0, 0}));
}

TEST(ColorTableLoader, RejectsShortOrMalformedTables) {
    std::ostringstream good;
    good << "# comment\n";
    for (int i = 0; i < 256; ++i)
        good << i << " 0000 1111 FFFF\n";
    ColorTable t;
    ASSERT_EQ(ParseColorTable(good.str(), t), 0);
    EXPECT_EQ(t.entries[255], (RGBColor{0, 0x1111, 0xFFFF}));

    std::string text = good.str();
    struct Case {
        const char* what;
        std::string text;
    };
    // Cutting at the last "255 " leaves rows 0 to 254, one short.
    std::string shortTable = text.substr(0, text.rfind("255 "));
    std::string badHex = text;
    badHex.replace(badHex.find("3 0000"), 6, "3 00G0");
    std::string tooWide = text;
    tooWide.replace(tooWide.find("4 0000"), 6, "4 10000");
    std::string outOfOrder = text;
    // The leading newline ties the match to the start of row 7, so rows such as 17 cannot match;
    // the text then holds two rows numbered 8.
    outOfOrder.replace(outOfOrder.find("\n7 "), 3, "\n8 ");
    std::string missingField = text;
    missingField.replace(missingField.find("9 0000 1111 FFFF"), 16, "9 0000 1111");
    const Case cases[] = {{"short", shortTable},
                          {"bad digit", badHex},
                          {"wider than 16 bits", tooWide},
                          {"out of order", outOfOrder},
                          {"missing channel", missingField},
                          {"extra entry", text + "256 0000 0000 0000\n"},
                          {"empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColorTable kept;
        // A count no good table has: it must still be there after the failure, which shows that a
        // rejected text leaves the caller's table alone.
        kept.count = 3;
        EXPECT_EQ(ParseColorTable(c.text, kept), kErrColorTableCorrupt);
        EXPECT_EQ(kept.count, 3);
    }
    EXPECT_EQ(LoadColorTable("/nonexistent/clut8.txt", t), kErrColorTableMissing);
}

TEST_F(CouleurTest, PackingAndUnpacking) {
    // Packing keeps the high byte of a channel, so 0xABCD gives 0xAB. Unpacking doubles the byte
    // into 0xABAB, and the original low byte is lost.
    EXPECT_EQ(RGBColor2BColor(RGBColor{0xABCD, 0x1234, 0xFF00}), 0xAB12FFu);
    EXPECT_EQ(BColor2RGBColor(0xAB12FF), (RGBColor{0xABAB, 0x1212, 0xFFFF}));
}

TEST_F(CouleurTest, IndexConversions) {
    // A value above 255 cannot be an index and comes back as it is, whereas HVIndex2Color below
    // answers black for it.
    EXPECT_EQ(Index2BColor(300), 300u);
    EXPECT_EQ(Index2BColor(0), 0xFFFFFFu);
    EXPECT_EQ(Index2BColor(215), 0xEE0000u);
    // The second argument is the file version: 3 keeps the value, an earlier version looks up
    // values up to 255.
    EXPECT_EQ(TestIndex2BColor(5, 3), 5u);
    EXPECT_EQ(TestIndex2BColor(5, 2), RGBColor2BColor(system.entries[5]));
    EXPECT_EQ(TestIndex2BColor(0x123456, 1), 0x123456u);
    RGBColor c{};
    HVIndex2Color(255, &c);
    EXPECT_EQ(c, (RGBColor{0, 0, 0}));
    HVIndex2Color(300, &c);
    EXPECT_EQ(c, (RGBColor{0, 0, 0}));
    HVIndex2Color(1, &c);
    EXPECT_EQ(c, system.entries[1]);
}

TEST_F(CouleurTest, MissingTableAnswersBlackOr255) {
    CountingSource none;
    none.present = false;
    SetColorTableSource(&none);
    EXPECT_EQ(Index2BColor(3), 0u);
    EXPECT_EQ(ColorFromClut(15), 0u);
    // Starts non-zero so that the black answer is seen to be written.
    RGBColor c{1, 2, 3};
    HVIndex2Color(3, &c);
    EXPECT_EQ(c, (RGBColor{0, 0, 0}));
    RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    EXPECT_EQ(HVColor2Index(&white, 8), 255);
}

TEST_F(CouleurTest, NearestEntryFirstAndCached) {
    CountingSource source;
    source.table = system;
    SetColorTableSource(&source);
    // Exact colour: the first equal entry.
    source.table.entries[40] = source.table.entries[30];
    RGBColor exact = source.table.entries[30];
    EXPECT_EQ(HVColor2Index(&exact, 8), 30);
    // Two entries at the same smallest non-zero distance: the lower one.
    ColorTable two;
    two.count = 256;
    for (auto& e : two.entries)
        e = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    two.entries[7] = RGBColor{100, 0, 0};
    two.entries[9] = RGBColor{0, 100, 0};
    source.table = two;
    // Black is 100 away from entries 7 and 9 alike and far from the white ones. It was not asked
    // for earlier in this test, so the swapped table does get read.
    RGBColor between{0, 0, 0};
    int before = source.reads;
    EXPECT_EQ(HVColor2Index(&between, 8), 7);
    EXPECT_EQ(source.reads, before + 1);
    EXPECT_EQ(HVColor2Index(&between, 8), 7);
    EXPECT_EQ(source.reads, before + 1);  // the same request reads the table once
}

TEST_F(CouleurTest, PaletteTranslationTables) {
    InitPaletteTables();
    std::set<int> firstSixteen;
    for (int i = 0; i < 16; ++i) {
        // Multiplying by 257 repeats the byte in both halves of the channel: 0xBB becomes 0xBBBB.
        RGBColor c{static_cast<uint16_t>(paletteBase[i][0] * 257), static_cast<uint16_t>(paletteBase[i][1] * 257),
                   static_cast<uint16_t>(paletteBase[i][2] * 257)};
        EXPECT_EQ(gToClut[i], HVColor2Index(&c, 8)) << i;
        firstSixteen.insert(gToClut[i]);
    }
    EXPECT_EQ(firstSixteen.size(), 16u);
    int previous = -1;
    // The remaining 240 places take the system indices the first sixteen left over, in rising
    // order, so that the whole table is a permutation and gFromClut can invert it.
    for (int k = 16; k < 256; ++k) {
        EXPECT_EQ(firstSixteen.count(gToClut[k]), 0u);
        EXPECT_GT(gToClut[k], previous);
        previous = gToClut[k];
    }
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(gFromClut[gToClut[k]], k);
    EXPECT_EQ(gToClut[0], 255);  // black
    EXPECT_EQ(gToClut[15], 0);   // white
    EXPECT_EQ(ColorFromClut(0), 0x000000u);
    EXPECT_EQ(ColorFromClut(12), 0xFF0000u);
    EXPECT_EQ(ColorFromClut(1), 0x0000BBu);
    EXPECT_EQ(ColorFromClut(-1), 0u);
}

TEST_F(CouleurTest, DataFileColourReaderUsesTheSystemTable) {
    fs::path path = fs::temp_directory_path() / ("couleur-" + std::to_string(::getpid()) + ".bin");
    fs::remove(path);
    {
        TKivFile f;
        f.Specify(path);
        f.CreateFile();
        f.OpenDataFork(kiv::platform::fsRdWrPerm);
        // The same index twice: one copy is read as version 2, the next as version 3.
        f.Write(uint32_t(215));
        f.Write(uint32_t(215));
        f.CloseDataFork();
    }
    InitPaletteTables();  // installs the conversion
    TKivFile f;
    f.Specify(path);
    ASSERT_EQ(f.OpenDataFork(kiv::platform::fsRdPerm), 0);
    uint32_t c = 0;
    // Below version 3 the stored 215 is looked up and gives 0xEE0000; from version 3 on the number
    // is the colour itself.
    f.SetVersionFichier(2);
    EXPECT_EQ(f.ReadColor(&c), 0);
    EXPECT_EQ(c, 0xEE0000u);
    f.SetVersionFichier(3);
    EXPECT_EQ(f.ReadColor(&c), 0);
    EXPECT_EQ(c, 215u);
    f.CloseDataFork();
    fs::remove(path);
}
