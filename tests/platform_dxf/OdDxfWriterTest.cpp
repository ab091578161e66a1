// Writing drawings: a drawing made with the kit is written in every version,
// ASCII and binary, read back by the kit and audited by python3-ezdxf.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DxfFixtures.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbHatch.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdFileBuf.h"
#include "platform/dxf/OdStreamBuf.h"

namespace {

using dxftest::ModelSpace;
namespace fs = std::filesystem;

// A stream into memory.
class MemStream : public OdStreamBuf {
public:
    // The stream only grows at its end, so position and length are the same number, and a read
    // delivers nothing.
    uint64_t length() override { return bytes.size(); }
    uint64_t tell() override { return bytes.size(); }
    bool isEof() override { return true; }
    size_t readSome(void*, size_t) override { return 0; }
    // The count decides how much is taken, so the zero bytes inside a binary drawing are kept like
    // any others.
    void putBytes(const void* b, size_t n) override {
        bytes.append(static_cast<const char*>(b), n);
    }
    std::string bytes;
};

// A drawing with one entity of every class the writer knows, a line type,
// a layer, a text style and a block inserted once.
std::unique_ptr<OdDbDatabase> Sample() {
    auto db = OdDbDatabase::createDatabase(true, 1);
    OdDbLinetypeTableRecord* hidden = db->addLinetype("HIDDEN");
    hidden->setComments("- - -");
    // The count is set before the lengths, which are addressed by index from 0. A negative length
    // is a gap: a gap of 0.09375 and a dash of 0.09375 add up to the pattern length of 0.1875.
    hidden->setNumDashes(2);
    hidden->setPatternLength(0.1875);
    hidden->setDashLengthAt(0, -0.09375);
    hidden->setDashLengthAt(1, 0.09375);
    OdDbLayerTableRecord* walls = db->addLayer("Walls");
    walls->setColorIndex(7);
    walls->setLinetypeObjectId(db->linetypeTable().getAt("Continuous"));
    OdDbTextStyleTableRecord* style = db->addTextStyle("Notes");
    style->setFileName("txt");
    style->setTextSize(2.5);
    style->setFont("Helvetica", false, false, 0, 0);

    auto* line = db->appendEntity<OdDbLine>();
    line->setStartPoint({1, 2, 3});
    line->setEndPoint({4.125, -5, 6});
    line->setLayer(walls->objectId());
    line->setLinetype("HIDDEN");
    // Pure red also has a colour index of its own, 1, so versions that keep only an index still
    // give a value that can be checked.
    OdCmColor red;
    red.setRGB(255, 0, 0);
    line->setColor(red);
    line->setLineWeight(OdDb::LineWeight(35));

    auto* circle = db->appendEntity<OdDbCircle>();
    circle->setCenter({10, 10, 2});
    circle->setRadius(3.5);
    // A slanted normal matters here: DXF stores a circle's centre in the coordinate system derived
    // from its normal, so a conversion missing on one side would move the centre. Each component
    // of the unit normal is 1/sqrt(3).
    circle->setNormal(OdGeVector3d{1, 1, 1}.normal());

    auto* arc = db->appendEntity<OdDbArc>();
    arc->setCenter({0, 0, 0});
    arc->setRadius(1);
    arc->setStartAngle(0);
    arc->setEndAngle(std::numbers::pi);

    auto* face = db->appendEntity<OdDbFace>();
    // The last corner repeats the third, which makes the face a triangle; the third corner's z of
    // 1 is looked at again after reading.
    const OdGePoint3d corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {1, 1, 1}};
    for (int i = 0; i < 4; ++i)
        face->setVertexAt(i, corners[i]);
    face->makeEdgeInvisibleAt(3);

    auto* text = db->appendEntity<OdDbMText>();
    text->setLocation({5, 6, 0});
    text->setTextHeight(2.5);
    // The text is UTF-8: C3 A9 is an e with an acute accent, C2 B0 a degree sign. The \P after it
    // starts a new paragraph, where R12 output is split into two texts.
    text->setContents("Caf\xC3\xA9 90\xC2\xB0\\Psecond line");
    text->setTextStyle(style->objectId());
    text->setAttachment(OdDbMText::kTopLeft);

    OdDbBlockTableRecord* block = db->addBlock("Cont7");
    // Passing the block's id puts the entity into the block instead of model space, so the
    // polyline and the hatch are reached through the reference only.
    auto* poly = db->appendEntity<OdDb3dPolyline>(block->objectId());
    const OdGePoint3d pts[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    poly->setVertices(pts);
    // Three vertices are enough for the triangle: the closed flag supplies the side from (10, 10)
    // back to (0, 0).
    poly->makeClosed();
    auto* hatch = db->appendEntity<OdDbHatch>(block->objectId());
    hatch->setPattern(OdDbHatch::kPreDefined, "SOLID");
    const OdGePoint2d loop[3] = {{0, 0}, {10, 0}, {10, 10}};
    hatch->appendLoop(OdDbHatch::kExternal, loop);
    OdCmColor green;
    green.setRGB(0, 128, 0);
    hatch->setColor(green);
    auto* ref = db->appendEntity<OdDbBlockReference>();
    ref->setBlockTableRecord(block->objectId());
    return db;
}

// One version to ask the writer for: name goes into test and file names, written is the version
// mark expected in the file that results.
struct Version {
    const char* name;
    OdDb::DwgVersion version;
    const char* written;
};
// R13 and R14 have no output of their own: asking for either gives an AC1015 file, the same mark
// as R2000.
const Version kVersions[] = {
    {"R12", OdDb::vAC09, "AC1009"},  {"R13", OdDb::vAC12, "AC1015"}, {"R14", OdDb::vAC14, "AC1015"},
    {"R2000", OdDb::vAC15, "AC1015"}, {"R2004", OdDb::vAC18, "AC1018"}, {"R2007", OdDb::vAC21, "AC1021"},
    {"R2010", OdDb::vAC24, "AC1024"}, {"R2013", OdDb::vAC27, "AC1027"},
};

// GoogleTest finds this by argument lookup and prints the short name in messages, not the bytes of
// the struct.
void PrintTo(const Version& v, std::ostream* os) { *os << v.name; }

class OdDxfWriterTest : public testing::TestWithParam<std::tuple<Version, bool>> {};

// The read-back comparisons come first and need only memory; the same bytes then go to a file for
// the Python script. Both checks thus judge one and the same output.
TEST_P(OdDxfWriterTest, ReadsBackWhatItWroteAndEzdxfAuditsItClean) {
    auto [v, binary] = GetParam();
    auto db = Sample();
    MemStream out;
    db->writeFile(out, binary ? OdDb::kDxb : OdDb::kDxf, v.version, false, 16);
    const bool r12 = v.version == OdDb::vAC09;

    auto back = dxftest::ReadBytes(out.bytes);
    EXPECT_EQ(back->acadVer(), v.written);
    EXPECT_EQ(back->getLayerTableId().isNull(), false);
    EXPECT_TRUE(back->layerTable().has("Walls"));
    auto* hidden = dxftest::Open<OdDbLinetypeTableRecord>(back->linetypeTable().getAt("HIDDEN"));
    // An assertion that ends the test, since the pointer is used right after it.
    ASSERT_NE(hidden, nullptr);
    ASSERT_EQ(hidden->numDashes(), 2);
    EXPECT_DOUBLE_EQ(hidden->dashLengthAt(0), -0.09375);
    EXPECT_DOUBLE_EQ(hidden->patternLength(), 0.1875);
    if (!r12) {
        EXPECT_EQ(back->getMEASUREMENT(), 1);
    }

    std::vector<OdDbEntity*> ms = ModelSpace(*back);
    std::vector<std::string> kinds;
    for (OdDbEntity* e : ms)
        kinds.push_back(e->isA()->name());
    // Entities come back in the order Sample appended them, and the checks below pick them by
    // index. R12 has no multi-line text, so its two paragraphs arrive as two texts and the block
    // reference sits at index 6, not 5.
    std::vector<std::string> expected = {"AcDbLine", "AcDbCircle", "AcDbArc", "AcDbFace"};
    if (r12) {
        expected.insert(expected.end(), {"AcDbText", "AcDbText"});
    } else {
        expected.push_back("AcDbMText");
    }
    expected.push_back("AcDbBlockReference");
    ASSERT_EQ(kinds, expected);

    auto* line = OdDbLine::cast(ms[0]);
    EXPECT_NEAR(line->endPoint().x, 4.125, 1e-12);
    EXPECT_NEAR(line->startPoint().z, 3, 1e-12);
    EXPECT_EQ(line->layer(), "Walls");
    EXPECT_EQ(line->linetype(), "HIDDEN");
    // True colour is expected from R2004 on; earlier versions bring the red back as index 1.
    if (v.version >= OdDb::vAC18) {
        EXPECT_TRUE(line->color().isByColor());
        EXPECT_EQ(line->color().red(), 255);
    } else {
        EXPECT_EQ(line->color().colorIndex(), 1);
    }
    if (!r12) {
        EXPECT_EQ(line->lineWeight(), 35);
    }

    auto* circle = OdDbCircle::cast(ms[1]);
    EXPECT_NEAR(circle->center().x, 10, 1e-9);
    EXPECT_NEAR(circle->center().z, 2, 1e-9);
    EXPECT_NEAR(circle->normal().x, 1 / std::sqrt(3.0), 1e-9);
    auto* arc = OdDbArc::cast(ms[2]);
    EXPECT_NEAR(arc->endAngle(), std::numbers::pi, 1e-9);
    OdGePoint3d p;
    OdDbFace::cast(ms[3])->getVertexAt(2, p);
    EXPECT_NEAR(p.z, 1, 1e-12);
    EXPECT_FALSE(OdDbFace::cast(ms[3])->isEdgeVisibleAt(3));
    if (r12) {
        EXPECT_EQ(OdDbText::cast(ms[4])->textString(), "Caf\xC3\xA9 90\xC2\xB0");
        EXPECT_EQ(OdDbText::cast(ms[5])->textString(), "second line");
    } else {
        auto* t = OdDbMText::cast(ms[4]);
        EXPECT_EQ(t->contents(), "Caf\xC3\xA9 90\xC2\xB0\\Psecond line");
        EXPECT_NEAR(t->location().y, 6, 1e-12);
        // The style is compared by name after following the id, because the ids in Sample's
        // drawing belong to another database.
        auto* s = OdDbTextStyleTableRecord::cast(t->textStyle().openObject());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getName(), "Notes");
    }
    auto* ref = OdDbBlockReference::cast(ms.back());
    auto* block = OdDbBlockTableRecord::cast(ref->blockTableRecord().openObject());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getName(), "Cont7");
    // R12 has no hatch entity, so only the polyline is left in the block.
    ASSERT_EQ(block->entities().size(), r12 ? 1u : 2u);
    auto* poly = OdDb3dPolyline::cast(block->entities()[0].openObject());
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->isClosed());
    EXPECT_EQ(poly->vertices().size(), 3u);

    // The outside judge.
    SKIP_WITHOUT_FIXTURES();
    // Version and encoding are both in the name, as in kiv-written-R12-b.dxf, so no two of the
    // cases share a file.
    const fs::path file = fs::temp_directory_path() /
                          ("kiv-written-" + std::string(v.name) + (binary ? "-b" : "-a") + ".dxf");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the script starts. Binary mode keeps line ends as they were written.
    std::ofstream(file, std::ios::binary) << out.bytes;
    const std::string command =
        "/usr/bin/python3 '" KIV_TEST_DATA_DIR "/audit_written.py' '" + file.string() + "' > '" + file.string() + ".txt'";
    const int rc = std::system(command.c_str());
    // A failure shows what the script printed. It doesn't end the test, so both files are still
    // removed.
    EXPECT_EQ(rc, 0) << dxftest::Slurp(file.string() + ".txt");
    fs::remove(file);
    fs::remove(file.string() + ".txt");
}

// Eight versions times two encodings make 16 cases, with names such as R2004_binary.
INSTANTIATE_TEST_SUITE_P(Versions, OdDxfWriterTest, testing::Combine(testing::ValuesIn(kVersions), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_binary" : "_ascii");
                         });

// A multi-line text's escaped backslash and braces stay characters: R12's
// single-line texts take them plain, one per paragraph. A caret is written
// "^ " and read back a caret, and no chunk of a long text ends between the
// two.
TEST(OdDxfWriter, TextsKeepTheirEscapesAndCarets) {
    // Written out, the caret becomes "^ " and is character 250. A cut after 250 characters would
    // part it from its space, so the first chunk has to stop after the 249 x's.
    const std::string longue = std::string(249, 'x') + "^y";
    for (OdDb::DwgVersion version : {OdDb::vAC09, OdDb::vAC15, OdDb::vAC27}) {
        for (bool binary : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << " " << binary);
            auto db = OdDbDatabase::createDatabase();
            auto* t = db->appendEntity<OdDbMText>();
            t->setTextHeight(1);
            // Unescaped by C++, this begins C:\\P1: an escaped backslash and then a P, not a
            // paragraph break. Only the \P before "next" is one, so a plain search for \P would
            // split in the wrong place.
            t->setContents("C:\\\\P1 \\{x\\}^2\\Pnext");
            auto* l = db->appendEntity<OdDbMText>();
            l->setTextHeight(1);
            l->setContents(longue);
            MemStream out;
            db->writeFile(out, binary ? OdDb::kDxb : OdDb::kDxf, version, false, 16);
            auto back = dxftest::ReadBytes(out.bytes);
            const auto ms = ModelSpace(*back);
            if (version == OdDb::vAC09) {
                // Two paragraphs of the first text plus the long one, which stays a single text in
                // R12.
                ASSERT_EQ(ms.size(), 3u);
                EXPECT_EQ(OdDbText::cast(ms[0])->textString(), "C:\\P1 {x}^2");
                EXPECT_EQ(OdDbText::cast(ms[1])->textString(), "next");
                EXPECT_EQ(OdDbText::cast(ms[2])->textString(), longue);
                continue;
            }
            ASSERT_EQ(ms.size(), 2u);
            EXPECT_EQ(OdDbMText::cast(ms[0])->contents(), "C:\\\\P1 \\{x\\}^2\\Pnext");
            EXPECT_EQ(OdDbMText::cast(ms[1])->contents(), longue);
            if (!binary) {
                // Only the ASCII form has its group codes and values on lines of text, so the
                // exact spelling is looked up there: group 3 carries the first chunk, group 1 the
                // rest.
                EXPECT_NE(out.bytes.find("C:\\\\P1 \\{x\\}^ 2\\Pnext\n"), std::string::npos);
                EXPECT_NE(out.bytes.find("  3\n" + std::string(249, 'x') + "\n  1\n^ y\n"), std::string::npos);
            }
        }
    }
}

TEST(OdDxfWriter, RefusesDwgAndNamesTheTablesRefuse) {
    auto db = OdDbDatabase::createDatabase();
    MemStream out;
    try {
        db->writeFile(out, OdDb::kDwg, OdDb::vAC27);
        FAIL() << "a DWG was written";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotImplementedYet);
    }
    // The refusal has to come before any output, so a caller isn't left with the beginning of a
    // file.
    EXPECT_TRUE(out.bytes.empty());
    for (const char* bad : {"", "a/b", "x:y", "tab\there", "q?", "a*b"}) {
        try {
            db->addLayer(bad);
            // Unlike FAIL, this records the failure and goes on, so each bad name gets its turn.
            ADD_FAILURE() << bad;
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eInvalidInput) << bad;
        }
    }
    db->addLayer("Walls");
    try {
        // Record names are compared without regard to case, so this one is already taken.
        db->addLayer("WALLS");
        ADD_FAILURE() << "a second layer of the same name";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eDuplicateRecordName);
    }
}

TEST(OdDxfWriter, AFullDeviceFailsTheWrite) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    auto db = Sample();
    // Every write to this device fails for lack of space. The stream buffers, so the error may not
    // show before close, which is why close belongs to the statement that must throw.
    OdWrFileBuf out("/dev/full");
    EXPECT_THROW(
        {
            db->writeFile(out, OdDb::kDxf, OdDb::vAC27);
            out.close();
        },
        OdError);
}

// An audit reports and mends what points nowhere.
class CollectAudit : public OdDbAuditInfo {
public:
    void printInfo(std::string_view text) override { info.emplace_back(text); }
    // Keeps name, value and fix as one line and leaves out the third argument.
    void printError(std::string_view name, std::string_view value, std::string_view, std::string_view fix) override {
        errors.push_back(std::string(name) + " " + std::string(value) + " " + std::string(fix));
    }
    std::vector<std::string> info, errors;
};

TEST(OdDbAudit, MendsDanglingReferencesAndReportsThem) {
    auto db = Sample();
    auto other = OdDbDatabase::createDatabase();
    auto* stray = db->appendEntity<OdDbLine>();
    // The id isn't null, so the audit has to notice that it belongs to a different database.
    stray->setLayer(other->getLayerZeroId());  // a layer of another drawing
    stray->setLinetype("NOSUCH");
    // Never given a block, so it refers to nothing.
    auto* nowhere = db->appendEntity<OdDbBlockReference>();
    (void)nowhere;
    // The plain sample must audit without errors; otherwise the count of three below could include
    // faults of its own.
    CollectAudit clean;
    clean.setFixErrors(true);
    auto fresh = Sample();
    fresh->auditDatabase(&clean);
    EXPECT_TRUE(clean.errors.empty());

    CollectAudit audit;
    audit.setFixErrors(true);
    db->auditDatabase(&audit);
    // One each for the foreign layer, the unknown line type and the reference without a block, all
    // of them mended.
    EXPECT_EQ(audit.numErrors(), 3);
    EXPECT_EQ(audit.numFixes(), 3);
    EXPECT_EQ(stray->layer(), "0");
    EXPECT_EQ(stray->linetype(), "ByLayer");
    // The reference can't be mended by a default as the line's layer and line type are, so it has
    // to be gone from model space. Only its address is compared.
    auto ms = ModelSpace(*db);
    for (OdDbEntity* e : ms)
        EXPECT_NE(e, static_cast<OdDbEntity*>(nowhere));
    // A second pass finds nothing, which shows that the repairs were made in the drawing and not
    // just counted.
    CollectAudit again;
    again.setFixErrors(true);
    db->auditDatabase(&again);
    EXPECT_EQ(again.numErrors(), 0);
}

}  // namespace
