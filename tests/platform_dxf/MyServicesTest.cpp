// KiV's services to the kit: files, messages, the progress meter, the
// console, text conversions and the TrueType faces kept for text styles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DxfFixtures.h"
#include "KitConsole.h"
#include "fakes/ScratchFile.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdTtfFile.h"

namespace {

using Console = KitConsole;

// Hands formatMessage the address of its own va_list, which is how a caller supplies values for
// the placeholders; calls without that pointer get the bare text. `code` must stay the last named
// parameter: va_start has to name that one, and a reference such as `s` in that place would be
// undefined.
std::wstring Format(ExSystemServices& s, unsigned code, ...) {
    va_list args;
    va_start(args, code);
    std::wstring out = s.formatMessage(code, &args);
    va_end(args);
    return out;
}

// Google Test builds a new fixture for every test, so each one has its own services object.
// ScratchFile is a base class and is therefore built before `services`; it supplies the path, the
// folder and the byte helpers used below.
class Services : public ::testing::Test, public ScratchFile {
protected:
    Services() : ScratchFile("kiv-services", "drawing.dxf") {}
    MyServices services;
};

TEST_F(Services, CreateFilePicksTheStreamByAccessAndRefusesAnEmptyName) {
    EXPECT_EQ(CodeOf([&] { services.createFile("", Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting); }),
              eNoFileName);
    // A name of two characters that opens with a NUL counts as empty too. The explicit length 2
    // matters: a view made from the literal alone would stop at the NUL and repeat the case above.
    EXPECT_EQ(CodeOf([&] {
                  services.createFile(std::string_view("\0x", 2), Oda::kFileRead, Oda::kShareDenyNo,
                                      Oda::kOpenExisting);
              }),
              eNoFileName);
    {
        // The inner block ends the life of the write stream before the file is opened again, so
        // the length and size read below are those of a file already let go: "0\nEOF\n" is 6
        // bytes.
        auto out = services.createFile(path.string(), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
        ASSERT_NE(dynamic_cast<OdWrFileBuf*>(out.get()), nullptr);
        out->putBytes("0\nEOF\n", 6);
    }
    auto in = services.createFile(path.string(), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    ASSERT_NE(dynamic_cast<OdRdFileBuf*>(in.get()), nullptr);
    EXPECT_EQ(in->length(), 6u);
    EXPECT_EQ(services.getFileSize(path.string()), 6);
    EXPECT_EQ(services.getFileSize((dir / "none").string()), -1);
    // The file exists and still has no time: -1 here does not mean a missing file, as it does for
    // getFileSize.
    EXPECT_EQ(services.getFileMTime(path.string()), -1);
    EXPECT_EQ(services.systemCodePage(), CP_MACINTOSH);
    EXPECT_EQ(services.initModelerLibrary(), eNotImplementedYet);
}

TEST_F(Services, AccessFileAnswersAndNeverThrows) {
    EXPECT_FALSE(services.accessFile((dir / "none").string(), Oda::kFileRead));
    // createFile throws eNoFileName for the same name; here the refusal comes back as a plain
    // false.
    EXPECT_FALSE(services.accessFile("", Oda::kFileRead));
    SetBytes({'x'});
    EXPECT_TRUE(services.accessFile(path.string(), Oda::kFileRead));
    EXPECT_TRUE(services.accessFile(path.string(), Oda::kFileWrite));
    EXPECT_EQ(std::filesystem::file_size(path), 1u);  // opened, not emptied
    Truncate(0);
    EXPECT_FALSE(services.accessFile(path.string(), Oda::kFileRead));  // nothing to read
}

TEST_F(Services, MessagesOfResultCodes) {
    EXPECT_EQ(services.formatMessage(0), L"No error");
    EXPECT_EQ(services.formatMessage(46), L"Unexpected end of file");
    EXPECT_EQ(services.formatMessage(51), L"No filename");
    // Without an argument list the format comes back unfilled, placeholder included; the next call
    // fills it.
    EXPECT_EQ(services.formatMessage(836), L"Modeling operation error:\n%ls");
    EXPECT_EQ(Format(services, 836, L"no modeller"), L"Modeling operation error:\nno modeller");
    // 836 is known and 837 is not, which pins the edge between the two. An unknown code puts its
    // own number in the text and leaves passed arguments unused, as the call with 100000 shows.
    EXPECT_EQ(services.formatMessage(837), L"Unknown message (code: 837)");
    EXPECT_EQ(Format(services, 100000, L"x"), L"Unknown message (code: 100000)");
}

// The meter prints when the share done has grown by more than 0.7 % since
// its last line.
TEST_F(Services, TheProgressMeterPrintsWhenTheShareHasGrownEnough) {
    Console console;
    OdDbHostAppProgressMeter* meter = services.newProgressMeter();
    // The services object is itself the meter, so nothing is allocated and the caller has nothing
    // to delete.
    ASSERT_EQ(meter, static_cast<OdDbHostAppProgressMeter*>(&services));
    meter->start("Loading");
    // With a limit of 100 one step is 1 %, more than the 0.7 % needed, so all three steps print.
    meter->setLimit(100);
    for (int i = 0; i < 3; ++i)
        meter->meterProgress();
    meter->stop();
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"------- Started Loading", "Meter Limit: 100",
                                                         "Progress: 1.00%", "Progress: 2.00%",
                                                         "Progress: 3.00%", "------- Stopped"}));

    console.lines().clear();
    // One step is now 0.1 %, so several steps pass between two lines. The share starts again from
    // zero: the first line below says 0.70 %, not something above the 3 % reached before.
    meter->setLimit(1000);
    std::vector<int> printedAt;
    for (int count = 1; count <= 30; ++count) {
        // Comparing the number of lines before and after the step tells whether this very step
        // printed.
        const size_t before = console.lines().size();
        meter->meterProgress();
        if (console.lines().size() > before)
            printedAt.push_back(count);
    }
    // Steps 7, 14 and 29 lie 0.7 % after the previous line on paper, and so does 21, which stays
    // silent; step 22 prints at 0.8 %. Floating-point rounding decides these ties, so reordering
    // the meter's arithmetic can shift the list even if the rule stays the same.
    EXPECT_EQ(printedAt, (std::vector<int>{7, 14, 22, 29}));
    EXPECT_EQ(console.lines()[1], "Progress: 0.70%");

    // A limit of 0 prints nothing and divides nothing by zero into a line.
    console.lines().clear();
    meter->setLimit(0);
    meter->meterProgress();
    // The one line is the limit announced by setLimit; the step itself added none.
    EXPECT_EQ(console.lines().size(), 1u);
}

// One call, one entry: the format's own line feed goes, the log adds CR LF.
TEST_F(Services, TheConsoleWritesOneLinePerCall) {
    Console console;
    // The wide text is stored as UTF-8, so U+00E9 becomes the two bytes C3 A9. Just the line feed
    // at the end is dropped; the one inside the next text stays, and a null format makes no entry
    // at all.
    odPrintConsoleString(L"%ls: %d\n", L"Caf\u00e9", 12);
    odPrintConsoleString(L"two\nlines");
    odPrintConsoleString(nullptr);
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Caf\xc3\xa9: 12", "two\nlines"}));
    // A null sink stands for the dropping console; the addresses are compared, so it must be that
    // same object and not a copy.
    odSetConsoleSink(nullptr);
    EXPECT_EQ(odConsoleSink(), &odDropConsole());
}

TEST(TextConversions, SixteenBitAndWideTextsKeepEveryUnit) {
    const char16_t emoji[] = u"a\U0001F600b";  // a, two surrogates, b
    const OdUS2W wide(emoji);
    // Each 16-bit unit widens by itself, so the pair D83D DE00 stays two wide characters and
    // converting back gives the same text.
    EXPECT_EQ(wide.str(), (std::wstring{L'a', wchar_t(0xD83D), wchar_t(0xDE00), L'b'}));
    EXPECT_EQ(OdUS2W(nullptr).str(), L"");
    const OdW2US back(wide.c_str());
    EXPECT_EQ(back.str(), std::u16string(emoji));
    // Relies on a wchar_t of 32 bits. Narrowing keeps the low 16 bits, so 0x1F600 becomes 0xF600
    // and not a surrogate pair.
    const wchar_t big[] = {wchar_t(0x1F600), 0};
    EXPECT_EQ(OdW2US(big).str(), std::u16string(1, char16_t(0xF600)));
    EXPECT_EQ(OdW2US(nullptr).str(), u"");
    // The surrogates of 16-bit text become one character in UTF-8.
    EXPECT_EQ(odWideToUtf8(wide.str()), "a\xF0\x9F\x98\x80"
                                        "b");
    // UTF-8 decoding gives one wide character for the emoji, where the 16-bit conversion above
    // gives two. The lone lead byte C3 at the end has no second byte and becomes U+FFFD.
    EXPECT_EQ(odUtf8ToWide("a\xF0\x9F\x98\x80\xC3"), (std::wstring{L'a', wchar_t(0x1F600), wchar_t(0xFFFD)}));
}

// The faces kept: a family entry matches any typeface it names; a bold
// request finds the plain entry on the second pass.
TEST_F(Services, TrueTypeFacesAreFoundInTheCache) {
    // Replaces the two steps that would touch the disk, finding a file and reading its face, so
    // the cache logic runs on the list below.
    class Faces : public MyServices {
    public:
        std::vector<OdTtfDescriptor> files;  // what the "files" hold
        std::string findFile(std::string_view file, OdDbDatabase*, FindFileHint) override {
            return std::string("/fonts/") + std::string(file);
        }
        // Fills in the face and style but not the file name, so the paths expected later must come
        // from the service itself. An unlisted path gives false, as for a font that cannot be
        // read.
        bool getTTFParamFromFile(const std::string& path, OdTtfDescriptor& d) override {
            for (const OdTtfDescriptor& f : files)
                if (f.fileName() == path) {
                    d.setTypeface(f.typeface());
                    d.setBold(f.isBold());
                    d.setItalic(f.isItalic());
                    return true;
                }
            return false;
        }
    } s;
    s.files = {{"Helvetica & Arial & Swiss", "/fonts/family.ttc", false, false},
               {"Courier", "/fonts/cour.ttf", false, false},
               {"Courier", "/fonts/courbi.ttf", true, true}};
    for (const char* file : {"family.ttc", "cour.ttf", "courbi.ttf", "missing.ttf"}) {
        std::string name = file;
        // An empty descriptor turns the query into a lesson: the file named in the second argument
        // is found, read and cached.
        EXPECT_FALSE(s.ttfFileNameByDescriptor(OdTtfDescriptor(), name));  // learnt, answers false
    }
    // Four names went in; missing.ttf gets a path from findFile but no face, so it leaves no
    // entry.
    ASSERT_EQ(s.ttfCache().size(), 3u);
    struct Case {
        const char* typeface;
        bool bold, italic;
        const char* file;  // null: not found
    };
    // Courier in bold without italic shows both passes: courbi.ttf is bold and italic, so the
    // exact pass rejects it, and the second pass takes the plain cour.ttf. "Cour" must fail, since
    // whole typeface names are compared and not their beginnings.
    const Case cases[] = {
        {"Arial", false, false, "/fonts/family.ttc"},
        {"Arial", true, false, "/fonts/family.ttc"},
        {"Courier", false, false, "/fonts/cour.ttf"},
        {"Courier", true, true, "/fonts/courbi.ttf"},
        {"Courier", true, false, "/fonts/cour.ttf"},  // the second pass
        {"Cour", false, false, nullptr},
        {"Times", true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeface);
        // The file argument is written on success alone; a failed search must leave the caller's
        // text as it was.
        std::string file = "unchanged";
        EXPECT_EQ(s.ttfFileNameByDescriptor(OdTtfDescriptor(c.typeface, "", c.bold, c.italic), file),
                  c.file != nullptr);
        EXPECT_EQ(file, c.file != nullptr ? c.file : "unchanged");
    }
}

// A small font file: the offset table, a name table with the family and an
// OS/2 table with the style bits.
std::vector<uint8_t> FontBytes(const std::u16string& family, uint16_t fsSelection) {
    std::vector<uint8_t> b;
    // TrueType numbers are big-endian, so the high byte goes first.
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v >> 8)); b.push_back(uint8_t(v)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v >> 16)); u16(uint16_t(v)); };
    // The tables follow a 12-byte offset table and two directory records of 16 bytes, so names
    // start at 44. A name table takes 6 bytes of header, 12 for its one record and 2 per letter:
    // for "Arial" that is 28, which puts OS/2 at 72 and the end of the file at 150.
    const uint32_t nameAt = 12 + 2 * 16, nameLength = 6 + 12 + uint32_t(family.size()) * 2;
    const uint32_t os2At = nameAt + nameLength, os2Length = 78;
    u32(0x00010000); u16(2); u16(0); u16(0); u16(0);
    // The checksums are left at zero, so these files can be read just as long as the reader does
    // not verify them. The directory is sorted by tag, although the name data comes first.
    u32(0x4F532F32); u32(0); u32(os2At); u32(os2Length);   // 'OS/2'
    u32(0x6E616D65); u32(0); u32(nameAt); u32(nameLength); // 'name'
    u16(0); u16(1); u16(6 + 12);
    // One record: Windows platform, Unicode, US English, name ID 1 for the family. The length
    // counts bytes, not letters, and the offset starts at the text after the record.
    u16(3); u16(1); u16(0x409); u16(1); u16(uint16_t(family.size() * 2)); u16(0);
    for (char16_t c : family) u16(c);
    for (uint32_t i = 0; i < os2Length; ++i) b.push_back(0);
    // The style word sits at byte 62 of OS/2: bit 0 is italic, bit 5 bold, bit 6 regular. The
    // zeros must be in place first, since this indexes into them.
    b[os2At + 62] = uint8_t(fsSelection >> 8);
    b[os2At + 63] = uint8_t(fsSelection);
    return b;
}

TEST(TrueTypeFile, FamilyAndStyleAreReadAndCorruptFilesRefused) {
    OdTtfDescriptor d;
    ASSERT_EQ(odTtfDescriptorFromBytes(FontBytes(u"Caf\u00e9 Sans", 0x21), d), eOk);
    EXPECT_EQ(d.typeface(), "Caf\xc3\xa9 Sans");
    EXPECT_TRUE(d.isBold());
    EXPECT_TRUE(d.isItalic());
    // The same descriptor is used again, so the reader has to clear the bold and italic left by
    // the first font.
    ASSERT_EQ(odTtfDescriptorFromBytes(FontBytes(u"Plain", 0x40), d), eOk);
    EXPECT_FALSE(d.isBold());
    EXPECT_FALSE(d.isItalic());
    // Every cut of the file is refused or reads without the style table.
    const std::vector<uint8_t> whole = FontBytes(u"Plain", 0x20);
    // In this 150-byte file the style word lies at 134 and 135. A cut at 140 still holds it, yet
    // the table is shorter than declared, so bold must not be reported.
    for (size_t n = 0; n < whole.size(); ++n) {
        OdTtfDescriptor cut;
        const OdResult r = odTtfDescriptorFromBytes({whole.data(), n}, cut);
        EXPECT_TRUE(r == eInvalidInput || (r == eOk && !cut.isBold())) << n;
    }
    EXPECT_EQ(odTtfDescriptorFromFile("/nonexistent/font.ttf", d), eCantOpenFile);
    const char* real = "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf";
    if (std::filesystem::exists(real)) {
        ASSERT_EQ(odTtfDescriptorFromFile(real, d), eOk);
        EXPECT_EQ(d.typeface(), "Liberation Sans");
        EXPECT_TRUE(d.isBold());
        EXPECT_TRUE(d.isItalic());
    }
}

// readFile goes through createFile and the read stream, and reports its
// progress to the meter.
TEST_F(Services, ReadFileOpensThroughTheServicesAndReportsProgress) {
    const std::string dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
                            "0\nENDSEC\n0\nEOF\n";
    SetBytes(std::vector<unsigned char>(dxf.begin(), dxf.end()));
    Console console;
    // Before odInitialize the kit refuses to read, even through a valid services object.
    EXPECT_EQ(CodeOf([&] { services.readFile(path.string()); }), eNotInitializedYet);
    odInitialize(&services);
    MyServices other;
    EXPECT_EQ(CodeOf([&] { odInitialize(&other); }), eInvalidInput);
    auto db = services.readFile(path.string());
    EXPECT_EQ(CodeOf([&] { services.readFile((dir / "none.dxf").string()); }), eCantOpenFile);
    // Runs ahead of the first ASSERT, because a failed ASSERT leaves the test at once and the kit
    // would stay initialised for the tests that follow. The database read earlier stays usable
    // afterwards.
    odUninitialize();
    ASSERT_NE(db, nullptr);
    const auto entities = dxftest::ModelSpace(*db);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(OdDbLine::cast(entities[0])->endPoint(), (OdGePoint3d{3, 4, 0}));
    // At least four, not exactly: the failed second read may add lines, but it comes later and
    // cannot move the first four.
    ASSERT_GE(console.lines().size(), 4u);
    EXPECT_EQ(console.lines()[0], "------- Started Loading " + path.string());
    EXPECT_EQ(console.lines()[1], "Meter Limit: 1");
    EXPECT_EQ(console.lines()[2], "Progress: 100.00%");
    EXPECT_EQ(console.lines()[3], "------- Stopped");
}

}  // namespace

namespace {

// A drawing names its font by file name; the file is found in the font
// folders whatever its case, its face read and kept for the styles.
TEST_F(Services, FontFilesAreFoundInTheFontFoldersAndTheirFacesKept) {
    class Folders : public MyServices {
    public:
        std::string folder;
        // The first folder does not exist, so the search has to pass over it and go on to the
        // second.
        std::vector<std::string> fontFolders() const override { return {folder + "/none", folder}; }
    } s;
    s.folder = dir.string();
    std::filesystem::create_directories(dir / "truetype" / "deep");
    const auto bytes = FontBytes(u"Arial", 0x20);
    EcrireOctets(dir / "truetype" / "deep" / "ARIALBD.TTF", std::vector<unsigned char>(bytes.begin(), bytes.end()));

    // The folders of the drawing's own machine are ignored: just arialbd.ttf is looked for, two
    // levels down, and it matches ARIALBD.TTF.
    std::string file = "C:\\Windows\\Fonts\\arialbd.ttf";
    EXPECT_FALSE(s.ttfFileNameByDescriptor(OdTtfDescriptor(), file));
    ASSERT_EQ(s.ttfCache().size(), 1u);
    std::string found;
    EXPECT_TRUE(s.ttfFileNameByDescriptor(OdTtfDescriptor("Arial", "", true, false), found));
    // The path returned has the spelling on disk, not the one in the drawing, which matters where
    // file names are case-sensitive.
    EXPECT_EQ(found, (dir / "truetype" / "deep" / "ARIALBD.TTF").string());
    EXPECT_EQ(s.findFile("nothing.ttf", nullptr, OdDbHostAppServices::kTrueTypeFontFile), "");
    // Other files are not looked for among the fonts.
    EXPECT_EQ(s.findFile("arialbd.ttf"), "");
}

}  // namespace
