// The import trace: its line layout, the texts of the kit's values, the path
// shortening of font file names, and the traces of entities read from small
// drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "DxfFixtures.h"
#include "KitConsole.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbDimension.h"
#include "platform/dxf/OdDbEntity.h"
#include "platform/dxf/OdDbLeader.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdTrace.h"

namespace {

// GoogleTest builds a new fixture object for each test, so each gets its own console. The tests
// count lines from 0 and rely on starting with an empty list; a test that dumps several entities
// clears the list in between.
class Trace : public ::testing::Test {
protected:
    KitConsole console;
    static std::vector<std::string>& Lines() { return KitConsole::lines(); }
    // Labels come back without indentation, dots or value, so a test can compare the order of the
    // lines apart from their layout; Lines() keeps the raw text for checks of the layout itself.
    static std::vector<std::string> Labels() { return KitConsole::labels(); }
    static std::string ValueOf(const std::string& line) { return KitConsole::value(line); }
};

// Checks one line at a time through formatTraceLine, which overwrites the string it is given. The
// dots stand on even columns up to 36, so "Center" (6 characters) is followed at once by a dot and
// "Tag" (3) by a space first. An empty value gets no dots at all.
TEST_F(Trace, LinesPutTheirValueAtTheColumn) {
    struct Case {
        int level;
        const char* label;
        const char* value;
        const char* line;
    };
    // Exactly 38 characters fill columns 0 to 37, the whole space before the value. The cases keep
    // a pointer into this string, so it has to outlive them.
    const std::string head38(38, 'h');
    const Case cases[] = {
        {0, "Center", "[1.0 2.0 0.0]", "Center. . . . . . . . . . . . . . . . [1.0 2.0 0.0]"},
        {1, "Radius", "2.5", "  Radius. . . . . . . . . . . . . . . 2.5"},
        {2, "Annotation", "", "    Annotation"},
        {0, head38.c_str(), "v", nullptr},
        {0, "Tag", "\"\"", "Tag . . . . . . . . . . . . . . . . . \"\""},
    };
    std::string line;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        formatTraceLine(line, c.level, c.label, c.value);
        // A null line marks the case that checks only where the value starts, not the whole text.
        if (c.line != nullptr) {
            EXPECT_EQ(line, c.line);
        }
        // The heading without a value is left out because find("") would answer 0 for it, which
        // says nothing about the column.
        if (*c.value != '\0') {
            // Normally the value starts at column 38. A label that already fills 38 columns still
            // needs one space to keep them apart, which moves the value to 39.
            EXPECT_EQ(line.find(c.value), c.line != nullptr ? 38u : 39u);
        }
    }
    // A label longer than the space is not cut: 39 characters, one space, then the value.
    formatTraceLine(line, 0, head38 + "x", "v");
    EXPECT_EQ(line, head38 + "x v");
    // Level 30 indents by 60; any deeper level by 60 too.
    for (int level : {30, 31, 1000}) {
        // Two spaces per level, held at level 30: levels 31 and 1000 give the same 60 spaces as
        // 30.
        formatTraceLine(line, level, "L", "");
        EXPECT_EQ(line, std::string(60, ' ') + "L") << level;
    }
    // A negative level counts as 0 and gives no indentation.
    formatTraceLine(line, -1, "L", "");
    EXPECT_EQ(line, "L");
    // A label with characters beyond ASCII takes its place by characters.
    formatTraceLine(line, 0, "Caf\xc3\xa9", "v");
    // The accented letter takes two bytes but one column. The label is 4 characters wide, so the
    // first dot follows it directly and the value stands at character 38, which is byte 39.
    EXPECT_EQ(line, "Caf\xc3\xa9. . . . . . . . . . . . . . . . . v");

    // formatTraceLine only fills a string, while writeLine sends the line to the console. That is
    // why the list holds exactly one line here, despite all the formatting above.
    writeLine(1, "Closed", "true");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0], "  Closed. . . . . . . . . . . . . . . true");
}

TEST_F(Trace, ValuesAsText) {
    struct Case {
        std::string text, expected;
    };
    // byLayer stays as constructed, and its case shows that a colour nobody has set means ByLayer,
    // the same as index 256. Indexes 0, 7 and 257 have names of their own too; 5 shows as a plain
    // number.
    OdCmColor aci5, byLayer, byBlock, rgb, none, aci7, aci256;
    aci5.setColorIndex(5);
    byBlock.setColorIndex(0);
    none.setColorIndex(257);
    rgb.setRGB(255, 128, 0);
    aci7.setColorIndex(7);
    aci256.setColorIndex(256);
    // The first cases fix the zero rule: magnitudes up to 0.00005 give "0.0" without a sign, while
    // -0.00006 rounds to -0.0001. NaN also gives "0.0". An empty string shows as two quotes so
    // that the line still carries a visible value, and hexadecimal 0 has no prefix.
    const Case cases[] = {
        {toString(0.00004), "0.0"},
        {toString(-0.00005), "0.0"},
        {toString(-0.00006), "-0.0001"},
        {toString(std::nan("")), "0.0"},
        {toString(2.5), "2.5"},
        {toString(3.0), "3.0"},
        {toString(1.23456789), "1.2346"},
        {toString(999999.0), "999999.0"},
        {toString(1234567.0), "1.2346E+06"},
        {toString(-1234567.0), "-1.2346E+06"},
        {toDegreeString(std::numbers::pi / 2), "90.0d"},
        {toDegreeString(-std::numbers::pi), "-180.0d"},
        {toString(true), "true"},
        {toString(-12), "-12"},
        {toHexString(0x22), "0x22"},
        {toHexString(0), "0"},
        {toString(OdGePoint3d{1.26, -2, 1e3}), "[1.3 -2.0 1000.0]"},
        {toString(OdGePoint2d{0.04, 5}), "[0.0 5.0]"},
        {toString(std::string_view()), "\"\""},
        {toString("text"), "text"},
        {toString(OdDbHandle(0x1F)), "[1F]"},
        {toString(OdDbBlockReference::desc()), "<AcDbBlockReference>"},
        {toString(OdDbObjectId()), "Null"},
        {toString(aci5), "ACI 5"},
        {toString(byLayer), "ByLayer"},
        {toString(aci256), "ByLayer"},
        {toString(byBlock), "ByBlock"},
        {toString(none), "None"},
        {toString(aci7), "Foreground"},
        {toString(rgb), "ByColor r255:g128:b0"},
        {toString(OdDb::LineWeight(25)), "kLnWt025"},
        {toString(OdDb::LineWeight(211)), "kLnWt211"},
        {toString(OdDb::kLnWtByLayer), "kLnWtByLayer"},
        {toString(OdDb::LineWeight(26)), "???"},
        {toString("Vertex %d", 3), "Vertex 3"},
        {toArcSymbolTypeString(1), "Above text"},
        {toArcSymbolTypeString(3), "???"},
        {toOdGiVisibilityString(0), "kOdGiInvisible"},
        {toOdGiVisibilityString(5), "???"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// Numbers round exactly as printf's "%.1f" and "%.4f" do: halves that are
// exact in binary go to even, near-halves by their true binary value, and
// negative values that round to zero keep their sign.
TEST_F(Trace, NumbersRoundAsPrintfDoes) {
    // Hand-picked hard values. 0.25 is exact in binary and goes to the even 0.2; 0.35 is stored
    // slightly below its decimal value and gives 0.3; 0.05 is stored slightly above and gives 0.1;
    // -0.04 keeps its sign as -0.0.
    std::vector<double> values = {0.25,   0.35,    -0.25,   0.05,      1.45,        2.5e-5,  0.00015,
                                  -0.0,   -0.04,   0.95,    99.95,     1e15 + 0.25, 4.5e15,  1e300,
                                  123.45, 0.12345, 1.00005, -2.00015,  999999.99995, 7e-300, 0.5};
    // The start value must not be zero, since xorshift would then yield zeros forever. Being
    // fixed, it makes a failure repeat on each run.
    uint64_t state = 88172645463325252ull;  // xorshift: a fixed sweep over many magnitudes
    for (int i = 0; i < 200000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 53 bits, as many as a double's precision holds, scaled by 2 to the -53: a value
        // from 0 up to but not including 1.
        const double unit = double(state >> 11) * 0x1p-53;
        // Centred on zero and scaled by a power of ten from -8 to 8, so both signs occur and
        // magnitudes stay at or below fifty million.
        const double v = (unit - 0.5) * std::pow(10.0, double(int(state % 17) - 8));
        values.push_back(v);
        // A value such as 1.2345 becomes 1.23455. The sum rarely has an exact binary form, so it
        // lies a hair above or below the half, where a shortcut in the rounding would show.
        values.push_back(std::round(v * 1e4) / 1e4 + 0.00005);  // near the fourth digit's halves
        values.push_back(std::round(v * 10) / 10 + 0.05);      // near the first digit's halves
    }
    // The longest text comes from 1e300: 301 digits, a point and one decimal, printed twice with a
    // sign and brackets, about 610 characters. Larger entries in the list would need a larger
    // buffer.
    char expected[1024];
    for (double v : values) {
        std::snprintf(expected, sizeof expected, "[%.1f %.1f]", v, -v);
        // Each value is tried with both signs, so the rounding has to be symmetric. ASSERT stops
        // at the first mismatch instead of reporting hundreds of thousands.
        ASSERT_EQ(toString(OdGePoint2d{v, -v}), expected) << v;
        // Outside this range toString does not use plain four-decimal form: below it the text is
        // "0.0", from a million on it is scientific. The lower bound sits just above the 0.00005
        // cutoff, so values on the edge itself are left to the test before.
        if (std::fabs(v) > 0.000051 && std::fabs(v) < 1000000.0) {
            std::snprintf(expected, sizeof expected, "%.4f", v);
            std::string trimmed = expected;
            // printf pads to four decimals, and toString drops trailing zeros but keeps one digit
            // after the point: "2.5000" becomes "2.5" and "3.0000" stops at "3.0".
            while (trimmed.back() == '0' && trimmed[trimmed.size() - 2] != '.')
                trimmed.pop_back();
            ASSERT_EQ(toString(v), trimmed) << v;
        }
    }
}

// A path within the limit comes back unchanged. A longer one keeps its start and everything from
// the last backslash on, with "..." between them; where that leaves no room for a start, the end
// is cut as well. Without a backslash the start is kept, followed by "...".
TEST_F(Trace, LongPathsAreShortenedToTheirLength) {
    const std::string fifty(50, 'a');
    EXPECT_EQ(shortenPath(fifty, 40), std::string(37, 'a') + "...");
    // 45 characters, the last backslash at 30: 22 + "..." + the last 15.
    std::string path = std::string(30, 'p') + "\\" + std::string(14, 'f');
    ASSERT_EQ(path.size(), 45u);
    const std::string shortened = shortenPath(path, 40);
    // The tail is the backslash and 14 letters, 15 characters. With 3 for the dots, 40 - 15 - 3 =
    // 22 remain for the start, so the result has exactly the length allowed.
    EXPECT_EQ(shortened, std::string(22, 'p') + "..." + path.substr(30));
    EXPECT_EQ(shortened.size(), 40u);
    struct Case {
        std::string path;
        int max;
        std::string expected;
    };
    // In both cases that are cut twice, 3 dots, the backslash, 33 letters and 3 more dots make 40.
    // The path with slashes keeps 37 characters plus the dots. Five accented letters with a limit
    // of 4 keep one letter, although they take ten bytes. A limit of 2 still gives the three dots,
    // so the result can be longer than a limit below 3.
    const Case cases[] = {
        {"C:\\Fonts\\arial.ttf", 40, "C:\\Fonts\\arial.ttf"},
        // The backslash too near the start: "..." and the rest, cut.
        {"ab\\" + std::string(50, 'n'), 40, "...\\" + std::string(33, 'n') + "..."},
        // A file name longer than the maximum: "..." and the rest, cut.
        {std::string(10, 'd') + "\\" + std::string(45, 'n'), 40, "...\\" + std::string(33, 'n') + "..."},
        // Slashes do not separate folders.
        {"/usr/share/fonts/truetype/liberation/LiberationSans.ttf", 40,
         "/usr/share/fonts/truetype/liberation/..."},
        // Characters, not bytes.
        {std::string(20, 'a') + std::string(30, '\xc3') , 60, std::string(20, 'a') + std::string(30, '\xc3')},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4, "\xc3\xa9..."},
        {"abcdef", 2, "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortenPath(c.path, c.max), c.expected) << c.path;
}

// A drawing of one ellipse arc, a body and a block reference with two
// attributes, the first with an empty tag.
std::string Drawing() {
    // DXF alternates a line with a group code and a line with its value, so the empty tag still
    // needs its own blank line: "2\n\n70". Without it all pairs after it would shift by one. The
    // attributes name no text style; the STYLE table holds Standard, the style their trace then
    // shows.
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n0\nSTYLE\n5\n11\n2\nStandard\n70\n0\n40\n0\n"
           "41\n1\n3\ntxt\n0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n20\n2\nB\n70\n2\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n5\n21\n"
           "0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n"
           "0\nELLIPSE\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbEllipse\n10\n1\n20\n2\n30\n0\n"
           "11\n4\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n1.5707963267948966\n"
           "0\nBODY\n5\n2B\n100\nAcDbEntity\n8\n0\n100\nAcDbModelerGeometry\n"
           "0\nINSERT\n5\n2C\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n66\n1\n2\nB\n"
           "10\n0\n20\n0\n30\n0\n"
           "0\nATTRIB\n5\n2D\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n1\n20\n1\n30\n0\n40\n2.5\n1\nvalue\n"
           "100\nAcDbAttribute\n2\n\n70\n12\n"
           "0\nATTRIB\n5\n2E\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n1\n20\n1\n30\n0\n40\n2.5\n1\n\n"
           "100\nAcDbAttribute\n2\nTAG\n70\n1\n"
           "0\nSEQEND\n5\n2F\n8\n0\n"
           "0\nENDSEC\n0\nEOF\n";
}

TEST_F(Trace, EntitiesTraceTheirLabelsInOrder) {
    const auto db = dxftest::ReadBytes(Drawing());
    const auto entities = dxftest::ModelSpace(*db);
    // Three, not five: the two attributes belong to the block reference and are not listed in
    // model space.
    ASSERT_EQ(entities.size(), 3u);

    dumpEllipse(OdDbEllipse::cast(entities[0]), 1);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"<AcDbEllipse>", "Center", "Major Axis", "Minor Axis",
                                                  "Major Radius", "Minor Radius", "Radius Ratio",
                                                  "Start Angle", "End Angle", "Normal", "Start Point",
                                                  "End Point", "Closed", "Periodic"}));
    // The header line carries the entity's handle as its value, and the properties follow one
    // level deeper: a header at level 1 gives "Center" four spaces.
    EXPECT_EQ(ValueOf(Lines()[0]), "[2A]");
    EXPECT_EQ(Lines()[1].substr(0, 10), "    Center");
    EXPECT_EQ(ValueOf(Lines()[4]), "4.0");
    // The minor radius is not in the file; it is the major axis' length times the ratio, 4 * 0.5 =
    // 2.
    EXPECT_EQ(ValueOf(Lines()[5]), "2.0");
    EXPECT_EQ(ValueOf(Lines()[8]), "90.0d");
    // The arc ends at a quarter turn, on the minor axis: the centre (1, 2) plus (0, 2) gives (1,
    // 4).
    EXPECT_EQ(ValueOf(Lines()[11]), "[1.0 4.0 0.0]");
    EXPECT_EQ(ValueOf(Lines()[12]), "false");

    // Dumps append to the same list, so it is emptied before lines are counted from 0 again.
    Lines().clear();
    dumpBody(OdDbBody::cast(entities[1]), 0);
    // A body traces its header and nothing more.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"<AcDbBody>. . . . . . . . . . . . . . [2B]"}));

    Lines().clear();
    const auto* insert = OdDbBlockReference::cast(entities[2]);
    ASSERT_EQ(insert->attributes().size(), 2u);
    // The first number is the attribute's place among those of its reference. It shows as the
    // header's value, so the handle, which other entities put there, gets a line of its own.
    dumpAttribute(OdDbAttribute::cast(insert->attributes()[0].openObject()), 0, 2);
    const std::vector<std::string> attributeLabels = {
        "<AcDbAttribute>", "Handle", "Tag", "Field Length", "Invisible", "Preset", "Verifiable",
        "Locked in Position", "Constant", "Text String", "Text Position", "Default Alignment",
        "Alignment Point", "Height", "Rotation", "Horizontal Mode", "Vertical Mode", "Mirrored in X",
        "Mirrored in Y", "Oblique", "Text Style", "Width Factor", "Normal", "Thickness"};
    EXPECT_EQ(Labels(), attributeLabels);
    // The indexes below follow attributeLabels, so a label added or moved there shifts them. The
    // file's flags are 12 = 8 + 4: preset and verifiable, but not invisible (1).
    EXPECT_EQ(ValueOf(Lines()[0]), "0");
    EXPECT_EQ(ValueOf(Lines()[1]), "[2D]");
    EXPECT_EQ(ValueOf(Lines()[2]), "\"\"");
    EXPECT_EQ(ValueOf(Lines()[4]), "false");  // invisible
    EXPECT_EQ(ValueOf(Lines()[5]), "true");   // preset (8)
    EXPECT_EQ(ValueOf(Lines()[6]), "true");   // verifiable (4)
    EXPECT_EQ(ValueOf(Lines()[9]), "value");
    EXPECT_EQ(ValueOf(Lines()[15]), "kTextLeft");
    EXPECT_EQ(ValueOf(Lines()[20]), "Standard");

    Lines().clear();
    dumpAttribute(OdDbAttribute::cast(insert->attributes()[1].openObject()), 1, 2);
    EXPECT_EQ(ValueOf(Lines()[0]), "1");
    EXPECT_EQ(ValueOf(Lines()[2]), "TAG");
    // The second attribute's flags are 1, which is the invisible bit alone. Its text is empty and
    // shows as two quotes, like the empty tag of the first.
    EXPECT_EQ(ValueOf(Lines()[4]), "true");
    EXPECT_EQ(ValueOf(Lines()[9]), "\"\"");
}

// The arc runs from 0 to a full turn, so the ellipse is closed and an Area line follows at the
// very end, which the open arc of the test before does not have.
TEST_F(Trace, AClosedEllipseTracesItsArea) {
    const std::string dxf =
        "0\nSECTION\n2\nENTITIES\n0\nELLIPSE\n5\n30\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n"
        "40\n0.5\n41\n0\n42\n6.283185307179586\n0\nENDSEC\n0\nEOF\n";
    const auto db = dxftest::ReadBytes(dxf);
    const auto entities = dxftest::ModelSpace(*db);
    ASSERT_EQ(entities.size(), 1u);
    dumpEllipse(OdDbEllipse::cast(entities[0]), 0);
    ASSERT_EQ(Labels().back(), "Area");
    // The radii are 2 and 2 * 0.5 = 1, so the area is pi * 2 * 1. It passes through toString
    // because the trace shows only four decimals.
    EXPECT_EQ(ValueOf(Lines().back()), toString(std::numbers::pi * 2.0));
    EXPECT_EQ(ValueOf(Lines()[Lines().size() - 3]), "true");  // closed
}

// The sample drawings of other programs, when this machine has them.
std::filesystem::path Sample(const char* name) {
    // Only builds the path; the tests that use it check first whether the file exists.
    return std::filesystem::path("/work/shared/dwg-samples") / name;
}

template <class T>
const T* First(const OdDbDatabase& db) {
    // Takes the first entity in drawing order that T::cast accepts, which may be of a class
    // derived from T: the tests below ask for OdDbDimension and get a specific kind. Null means
    // none was found. The tests keep the database alive as long as they use the pointer.
    for (OdDbEntity* e : dxftest::ModelSpace(db))
        if (const T* t = T::cast(e))
            return t;
    return nullptr;
}

// The lines that the radial and the arc dimension share. They follow each kind's own lines, so
// their indexes start where those end: 4 for the radial one, 8 for an arc without leader.
const std::vector<std::string> kDimLines = {"Formatted Measurement", "Dimension Style", "Background Text Color",
                                            "BackgroundText Flags", "Extension Line 1 Linetype",
                                            "Extension Line 2 Linetype", "Dim Line Linetype"};

TEST_F(Trace, ALeaderTracesItsAnnotationAndVertices) {
    if (!std::filesystem::exists(Sample("2013_Leader.dxf")))
        GTEST_SKIP() << "no sample drawings here";
    const auto db = dxftest::ReadPath(Sample("2013_Leader.dxf"));
    const auto* leader = First<OdDbLeader>(*db);
    ASSERT_TRUE(leader);
    dumpLeader(leader, 1);
    EXPECT_EQ(KitConsole::items(),
              (std::vector<std::string>{
                  "1 <AcDbLeader> = [72E]", "2 Dimension Style = Annotative", "2 Annotation",
                  "3 <AcDbMText> = [731]", "3 Type = kMText", "3 Height = 0.18", "3 Width = 0.8251",
                  "3 Offset = [0.0 -0.1 0.0]", "3 X-Direction = [1.0 0.0 0.0]", "2 Has Arrowhead = false",
                  "2 Has Hook Line = true", "2 Hook Line on X dir = false", "2 Splined = true",
                  "2 Vertex 0 = [9.6 10.1 0.0]", "2 Vertex 1 = [12.4 12.8 0.0]", "2 Vertex 2 = [15.4 12.8 0.0]",
                  "2 Normal = [0.0 0.0 1.0]", "2 Start Point = [9.6 10.1 0.0]", "2 End Point = [15.4 12.8 0.0]",
                  "2 Closed = false", "2 Periodic = false"}));
    // items() drops the layout, so the raw line is checked too: a heading without value ends after
    // its label, with no dots.
    EXPECT_EQ(Lines()[2], "    Annotation");
}

// In this file code 73 is 3, no annotation, and 75 is 0, no hook line.
TEST_F(Trace, ALeaderWithoutAnnotationOrHookLine) {
    const std::string dxf =
        "0\nSECTION\n2\nENTITIES\n0\nLEADER\n5\n50\n8\n0\n100\nAcDbLeader\n3\nStandard\n71\n1\n72\n0\n"
        "73\n3\n75\n0\n76\n2\n10\n0\n20\n0\n30\n0\n10\n4\n20\n3\n30\n0\n0\nENDSEC\n0\nEOF\n";
    const auto db = dxftest::ReadBytes(dxf);
    const auto* leader = First<OdDbLeader>(*db);
    ASSERT_TRUE(leader);
    dumpLeader(leader, 0);
    // Compared with the annotated leader, the line naming the annotation object is gone, while
    // Type to X-Direction are still traced. The line about the hook line's direction appears only
    // when there is a hook line.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"<AcDbLeader>", "Dimension Style", "Annotation", "Type", "Height",
                                                  "Width", "Offset", "X-Direction", "Has Arrowhead", "Has Hook Line",
                                                  "Splined", "Vertex 0", "Vertex 1", "Normal", "Start Point",
                                                  "End Point", "Closed", "Periodic"}));
    EXPECT_EQ(ValueOf(Lines()[1]), "Null");  // no dimension style table in the file
    EXPECT_EQ(ValueOf(Lines()[3]), "kNoAnno");
}

TEST_F(Trace, ARadialDimensionTracesItsStylesValues) {
    SKIP_WITHOUT_FIXTURES();
    const auto db = dxftest::ReadPath(dxftest::Fixture("annotations", "R2018", false));
    const auto entities = dxftest::ModelSpace(*db);
    ASSERT_GE(entities.size(), 2u);
    dumpRadialDimension(OdDbRadialDimension::cast(entities[0]), 0);
    // Four lines of its own, then the shared ones, so index 4 below is the formatted measurement
    // and 10 the dimension line's line type.
    std::vector<std::string> labels = {"<AcDbRadialDimension>", "Center", "Chord Point", "Leader Length"};
    labels.insert(labels.end(), kDimLines.begin(), kDimLines.end());
    EXPECT_EQ(Labels(), labels);
    EXPECT_EQ(ValueOf(Lines()[1]), "[0.0 0.0 0.0]");
    EXPECT_EQ(ValueOf(Lines()[4]), "12,5");
    EXPECT_EQ(ValueOf(Lines()[5]), "Filled");
    EXPECT_EQ(ValueOf(Lines()[6]), "ACI 3");
    EXPECT_EQ(ValueOf(Lines()[7]), "2");
    EXPECT_EQ(ValueOf(Lines()[8]), "CENTER");
    EXPECT_EQ(ValueOf(Lines()[9]), "DASHED");
    EXPECT_EQ(ValueOf(Lines()[10]), "DASHED");

    // The dimension's own overrides win over its style's.
    Lines().clear();
    dumpRadialDimension(OdDbRadialDimension::cast(entities[1]), 0);
    // The prefix R comes with this dimension's measurement, and its background flags are 1 where
    // the first dimension shows 2.
    EXPECT_EQ(ValueOf(Lines()[4]), "R7,5");
    EXPECT_EQ(ValueOf(Lines()[7]), "1");
}

TEST_F(Trace, ArcDimensionsWithAndWithoutLeader) {
    if (std::filesystem::exists(Sample("example_2000.dxf"))) {
        const auto db = dxftest::ReadPath(Sample("example_2000.dxf"));
        dumpArcDimension(First<OdDbArcDimension>(*db), 0);
        std::vector<std::string> labels = {"<AcDbArcDimension>", "Arc Point", "Center Point", "Arc symbol", "Partial",
                                           "Has leader", "Extension Line 1 Point", "Extension Line 2 Point"};
        labels.insert(labels.end(), kDimLines.begin(), kDimLines.end());
        EXPECT_EQ(Labels(), labels);
        EXPECT_EQ(ValueOf(Lines()[0]), "[399]");
        EXPECT_EQ(ValueOf(Lines()[3]), "Precedes text");
        EXPECT_EQ(ValueOf(Lines()[8]), "2675,62");  // ISO-25: two decimals, a comma
        EXPECT_EQ(ValueOf(Lines()[9]), "ISO-25");
        EXPECT_EQ(ValueOf(Lines()[10]), "ByBlock");
        EXPECT_EQ(ValueOf(Lines()[11]), "0");
        EXPECT_EQ(ValueOf(Lines()[12]), "Null");
        // Emptied here so that the second half can count from 0 whether or not the sample drawing
        // was there.
        Lines().clear();
    }
    // No measurement in the file: the arc's length, counter-clockwise from
    // the first extension line to the second; the symbol above the text.
    const std::string dxf =
        "0\nSECTION\n2\nENTITIES\n0\nARC_DIMENSION\n5\n40\n8\n0\n100\nAcDbDimension\n10\n0\n20\n6\n30\n0\n"
        "70\n37\n100\nAcDbArcDimension\n13\n5\n23\n0\n33\n0\n14\n-5\n24\n0\n34\n0\n15\n0\n25\n0\n35\n0\n"
        "70\n1\n71\n1\n16\n1\n26\n2\n36\n0\n17\n3\n27\n4\n37\n0\n"
        "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n90\n1070\n1\n1002\n}\n0\nENDSEC\n0\nEOF\n";
    const auto db = dxftest::ReadBytes(dxf);
    const auto* arc = First<OdDbArcDimension>(*db);
    ASSERT_TRUE(arc);
    EXPECT_TRUE(arc->isUsingDefaultTextPosition());  // the kind is not the partial flag
    dumpArcDimension(arc, 0);
    EXPECT_EQ(KitConsole::items()[3], "1 Arc symbol = Above text");
    EXPECT_EQ(KitConsole::items()[4], "1 Partial = true");
    EXPECT_EQ(KitConsole::items()[6], "1 Leader 1 Point = [1.0 2.0 0.0]");
    EXPECT_EQ(KitConsole::items()[7], "1 Leader 2 Point = [3.0 4.0 0.0]");
    // Index 10 instead of 8, because the two leader points come before the extension line points
    // when there is a leader.
    EXPECT_EQ(KitConsole::items()[10], "1 Formatted Measurement = 15.7080");
}

// A measurement as a dimension shows it, for each kind of linear units and
// the variables that shape it, given as the dimension's own overrides.
TEST(DimensionText, MeasurementsAreFormattedByTheirVariables) {
    // The fields up to dsep are written as overrides under the codes 277, 271, 78, 45, 3 and 278,
    // apart from text, which goes in as the dimension's own text under code 1.
    struct Case {
        int lunit, dec, zin;
        double rnd;
        const char* post;
        int dsep;
        const char* text;
        double measurement;
        const char* expected;
    };
    // Rounding comes first: 1.13 to steps of 0.25 is 1.25. With zin, 4 drops the leading zero, 8
    // the trailing ones and 12 both; for feet and inches 0 drops a part that is zero and 1 keeps
    // it. Units 4 and 5 read dec as a power of two: 2 means quarters, so 15.5 is 1' 3 1/2", and 3
    // means eighths. "<>" marks the number's place; a suffix without it follows the number, and a
    // text without it replaces the number.
    const Case cases[] = {
        {2, 2, 0, 0, "", '.', "", 0.5, "0.50"},
        {2, 2, 4, 0, "", '.', "", 0.5, ".50"},
        {2, 2, 12, 0, "", '.', "", 0.5, ".5"},
        {2, 2, 8, 0, "", '.', "", 12.0, "12"},
        {2, 2, 0, 0.25, "", '.', "", 1.13, "1.25"},
        {2, 1, 0, 0, "", ',', "", 2.5, "2,5"},
        {2, 1, 0, 0, "<> mm", '.', "", 2.5, "2.5 mm"},
        {2, 1, 0, 0, "~", '.', "", 2.5, "2.5~"},
        {2, 1, 0, 0, "", '.', "<> total", 2.5, "2.5 total"},
        {2, 1, 0, 0, "", '.', "fixed", 2.5, "fixed"},
        {1, 2, 0, 0, "", '.', "", 1234.5, "1.23E+03"},
        {3, 1, 0, 0, "", '.', "", 15.5, "1'-3.5\""},
        {3, 1, 0, 0, "", '.', "", 6, "6.0\""},
        {3, 1, 0, 0, "", '.', "", 12, "1'"},
        {3, 1, 1, 0, "", '.', "", 6, "0'-6.0\""},
        {3, 1, 1, 0, "", '.', "", 12, "1'-0.0\""},
        {4, 2, 0, 0, "", '.', "", 15.5, "1'-3 1/2\""},
        {4, 2, 0, 0, "", '.', "", 0.25, "1/4\""},
        {5, 3, 0, 0, "", '.', "", 2.375, "2 3/8"},
        {5, 3, 0, 0, "", '.', "", 3, "3"},
    };
    for (const Case& c : cases) {
        char dxf[1024];
        // Each override is a pair: its code under 1070, then the value under the group code for
        // its type. The arguments must keep the order of the codes in the text. %.17g carries a
        // double through the file unchanged, and the separator travels as its character number, 46
        // for a point.
        std::snprintf(dxf, sizeof dxf,
                      "0\nSECTION\n2\nENTITIES\n0\nDIMENSION\n5\n60\n8\n0\n100\nAcDbDimension\n1\n%s\n70\n36\n42\n%.17g\n"
                      "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n277\n1070\n%d\n1070\n271\n1070\n%d\n1070\n78\n1070\n%d\n"
                      "1070\n45\n1040\n%.17g\n1070\n3\n1000\n%s\n1070\n278\n1070\n%d\n1002\n}\n0\nENDSEC\n0\nEOF\n",
                      c.text, c.measurement, c.lunit, c.dec, c.zin, c.rnd, c.post, c.dsep);
        const auto db = dxftest::ReadBytes(dxf);
        const auto* d = First<OdDbDimension>(*db);
        ASSERT_TRUE(d);
        std::string text;
        d->formatMeasurement(text, d->measurement(), d->dimensionText());
        EXPECT_EQ(text, c.expected) << c.lunit << " " << c.dec << " " << c.zin << " " << c.measurement;
    }
}

// A dimension's own overrides as damaged files give them: a value of the
// wrong kind, a code cut off by the closing brace, a code given twice, a
// decimal separator that is no character, line types named by handles of
// other objects or of nothing. The prefix keeps
// nothing of the file's bytes, which are gone once the drawing is read.
TEST(DimensionText, DamagedOverridesAreReadSafely) {
    struct Case {
        const char* overrides;
        const char* expected;
    };
    const Case cases[] = {
        {"1070\n271\n1070\n1\n1070\n3\n1070\n7\n", "2.5"},        // a prefix given as a number
        {"1070\n271\n1070\n1\n1070\n3\n1040\n7.5\n", "2.5"},
        {"1070\n271\n", "2.5000"},                                  // no value: the default stays
        {"1070\n271\n1070\n1\n1070\n271\n", "2.5"},
        {"1070\n271\n1070\n1\n1070\n271\n1070\n3\n", "2.500"},      // the last one counts
        {"1070\n3\n1000\n<> m\n1070\n3\n1000\n~<>\n", "~2.5000"},
        {"1070\n278\n1070\n55296\n", "2.5000"},                    // half a surrogate pair: the point
        {"1070\n278\n1070\n8364\n", "2\u20ac5000"},
    };
    for (const Case& c : cases) {
        // The overrides are set directly before the closing brace, so a code without a value meets
        // the brace where its value should be.
        const std::string dxf =
            "0\nSECTION\n2\nENTITIES\n0\nDIMENSION\n5\n60\n8\n0\n100\nAcDbDimension\n70\n36\n42\n2.5\n"
            "1001\nACAD\n1000\nDSTYLE\n1002\n{\n" + std::string(c.overrides) + "1002\n}\n0\nENDSEC\n0\nEOF\n";
        const auto db = dxftest::ReadBytes(dxf);
        const auto* d = First<OdDbDimension>(*db);
        ASSERT_TRUE(d) << c.overrides;
        std::string text;
        d->formatMeasurement(text, d->measurement(), d->dimensionText());
        // With no valid setting the measurement shows four decimals, "2.5000". A code that lacks
        // its value changes nothing, so in the fourth case the earlier 1 still holds.
        EXPECT_EQ(text, c.expected) << c.overrides;
    }

    // Line types by handle: 14 is a line type, 15 a layer, 99 nothing.
    const std::string dxf =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n5\n14\n2\nDASHED\n70\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nLAYER\n0\nLAYER\n5\n15\n2\nWALLS\n70\n0\n62\n1\n6\nDASHED\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nDIMENSION\n5\n60\n8\n0\n100\nAcDbDimension\n70\n36\n42\n2.5\n"
        "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n345\n1005\n14\n1070\n346\n1005\n15\n1070\n347\n1005\n99\n"
        "1002\n}\n0\nENDSEC\n0\nEOF\n";
    const auto db = dxftest::ReadBytes(dxf);
    const auto* d = First<OdDbDimension>(*db);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->getDimLinetype(), db->linetypeTable().getAt("DASHED"));
    // Two null ids could compare equal, so the line above proves something only together with this
    // one.
    EXPECT_FALSE(d->getDimLinetype().isNull());
    EXPECT_TRUE(d->getDimExt1Linetype().isNull());  // the layer is no line type
    EXPECT_TRUE(d->getDimExt2Linetype().isNull());
}

}  // namespace
