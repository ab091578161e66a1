// Small hand-written drawings: what the reader makes of unusual content, and
// how it refuses corrupt input with an error code and nothing built.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "DxfFixtures.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbEntity.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbHatch.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdError.h"

using namespace dxftest;

namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

// An ASCII drawing from its pairs.
std::string Ascii(const Pairs& pairs) {
    std::string out;
    // Each pair becomes two lines, the code and then the value, so {0, "EOF"} gives "0\nEOF\n".
    // Codes are written without the padding some writers add, which lets tests find places in the
    // result by plain text search.
    for (const auto& [code, value] : pairs)
        out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

// The sections come in a fixed order: HEADER, TABLES, ENTITIES, then OBJECTS when there are
// objects. No BLOCKS section is written, so a test that needs blocks has to insert one into the
// text itself.
std::string Drawing(const std::string& version, const Pairs& header, const Pairs& tables,
                    const Pairs& entities, const Pairs& objects = {}) {
    Pairs all = {{0, "SECTION"}, {2, "HEADER"}};
    // An empty version leaves the $ACADVER pair out altogether instead of writing it with an empty
    // value. The header pairs of the caller follow it in the same section.
    if (!version.empty())
        all.insert(all.end(), {{9, "$ACADVER"}, {1, version}});
    all.insert(all.end(), header.begin(), header.end());
    all.insert(all.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}});
    all.insert(all.end(), tables.begin(), tables.end());
    all.insert(all.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
    all.insert(all.end(), entities.begin(), entities.end());
    all.insert(all.end(), {{0, "ENDSEC"}});
    if (!objects.empty()) {
        all.insert(all.end(), {{0, "SECTION"}, {2, "OBJECTS"}});
        all.insert(all.end(), objects.begin(), objects.end());
        all.insert(all.end(), {{0, "ENDSEC"}});
    }
    all.push_back({0, "EOF"});
    return Ascii(all);
}

// Layer "0" alone is declared, so a layer the reader has to add itself turns up as the second
// record, index 1.
const Pairs kLayerTable = {{0, "TABLE"}, {2, "LAYER"},  {0, "LAYER"}, {2, "0"},
                           {70, "0"},    {62, "7"},     {6, "CONTINUOUS"}, {0, "ENDTAB"}};

// Tests change copies of this by position: index 1 is the layer and index 2 the start's x. Adding
// or reordering pairs here shifts those places without a compile error.
const Pairs kLine = {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                     {11, "1"},   {21, "1"}, {31, "0"}};

// Turns a read into a result code: eOk when nothing is thrown, else the code of the OdError. It
// also checks that each refusal carries a description. Another kind of exception is not caught
// here and fails the calling test.
OdResult CodeOf(std::string_view bytes) {
    try {
        ReadBytes(bytes);
    } catch (const OdError& e) {
        EXPECT_FALSE(e.description().empty());
        return e.code();
    }
    return eOk;
}

// A binary drawing with two-byte codes.
struct Binary {
    // The length is given because the signature ends in a zero byte, at which a plain C string
    // would stop: 18 characters of text, CR, LF, 0x1A and the zero make 22.
    std::string bytes{"AutoCAD Binary DXF\r\n\x1a\0", 22};
    // The low byte goes first: 310 is 0x0136 and is written as 36 01. Returning the object lets
    // the pairs of a drawing be chained.
    Binary& code(int c) {
        bytes += char(c & 0xFF);
        bytes += char((c >> 8) & 0xFF);
        return *this;
    }
    // A text value has no length in front of it; the zero byte is what ends it, so s must not
    // contain one itself.
    Binary& str(int c, std::string_view s) {
        code(c);
        bytes += s;
        bytes += '\0';
        return *this;
    }
    // The eight bytes are copied as they lie in memory, with no terminator. They match the low
    // byte first order of the codes on a little-endian machine.
    Binary& real(int c, double d) {
        code(c);
        char b[8];
        std::memcpy(b, &d, 8);
        bytes.append(b, 8);
        return *this;
    }
};

}  // namespace

TEST(OdDxfReader, VersionsAndMissingVersion) {
    struct Case {
        const char* acadver;
        int version;
    };
    for (const Case& c : {Case{"AC1009", 16}, Case{"AC1015", 23}, Case{"AC1027", 31},
                          Case{"AC1032", 33}, Case{"", 16}}) {
        auto db = ReadBytes(Drawing(c.acadver, {}, kLayerTable, kLine));
        EXPECT_EQ(db->originalFileVersion(), c.version) << c.acadver;
    }
    // A drawing of entities alone, without header or tables.
    auto bare = ReadBytes(Ascii({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "1"},
                                 {0, "ENDSEC"}, {0, "EOF"}}));
    // With no $ACADVER to go by, the version is the same 16 that AC1009 gives above.
    EXPECT_EQ(bare->originalFileVersion(), 16);
    EXPECT_EQ(bare->getMEASUREMENT(), 0);
    ASSERT_EQ(ModelSpace(*bare).size(), 1u);
    // The LINE has no group 8 and the file no layer table, yet the entity must still answer with a
    // layer.
    EXPECT_EQ(ModelSpace(*bare)[0]->layer(), "0");
    // The root dictionary has to exist even though the file has no OBJECTS section to read it
    // from.
    EXPECT_FALSE(bare->getNamedObjectsDictionaryId().isNull());
}

TEST(OdDxfReader, EntityOnAMissingLayerAddsTheLayer) {
    Pairs entities = kLine;
    // Index 1 of kLine is its group 8, the layer name.
    entities[1].second = "Ghost";
    Pairs second = kLine;
    second[1].second = "GHOST";  // the same layer: names ignore case
    entities.insert(entities.end(), second.begin(), second.end());
    auto db = ReadBytes(Drawing("AC1015", {}, kLayerTable, entities));
    auto records = db->layerTable().records();
    // Two records are the declared "0" and one added layer. A comparison that minded case would
    // add "Ghost" and "GHOST" apart and give three.
    ASSERT_EQ(records.size(), 2u);
    const auto* ghost = Open<OdDbLayerTableRecord>(records[1]);
    // The spelling met first is the one kept, and as the file says nothing of this layer's colour
    // it gets 7.
    EXPECT_EQ(ghost->getName(), "Ghost");
    EXPECT_EQ(ghost->color().colorIndex(), 7);
    auto ms = ModelSpace(*db);
    EXPECT_EQ(ms[0]->layerId(), records[1]);
    EXPECT_EQ(ms[1]->layerId(), records[1]);

    // A name that needs decoding is decoded once, from the file's code page or
    // its escapes, whatever its length.
    for (const std::string& raw : {std::string("M\xFCll"), std::string("\\U+00C4") +
                                                               std::string(300, 'x')}) {
        Pairs accented = kLine;
        accented[1].second = raw;
        auto other = ReadBytes(Drawing("AC1015", {}, kLayerTable, accented));
        // The header names no code page here, and byte FC must still come out as the u with
        // umlaut, C3 BC in UTF-8, as it would under ANSI_1252. The other name starts with an
        // escape for U+00C4, C3 84, and is 302 bytes long once decoded.
        std::string expected = raw[0] == 'M' ? "M\xC3\xBCll" : "\xC3\x84" + std::string(300, 'x');
        EXPECT_EQ(Open<OdDbLayerTableRecord>(other->layerTable().records()[1])->getName(),
                  expected);
        EXPECT_EQ(ModelSpace(*other)[0]->layer(), expected);
    }
}

TEST(OdDxfReader, UnmodelledClassKeepsItsNameAndReachesEntity) {
    // The first entity has a subclass marker (100) after AcDbEntity, and its class is named from
    // that marker, not from MULTILEADER. FOOBAR has no marker, so its class takes the entity's own
    // type name.
    Pairs entities = {{0, "MULTILEADER"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"},
                      {100, "AcDbMLeader"}, {10, "1"}, {0, "FOOBAR"}, {8, "0"}};
    auto db = ReadBytes(Drawing("AC1027", {}, kLayerTable, entities));
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_EQ(ms[0]->isA()->name(), "AcDbMLeader");
    EXPECT_EQ(ms[0]->isA()->myParent(), OdDbEntity::desc());
    EXPECT_EQ(ms[0]->getDbHandle().ascii(), "2A");
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0x2A)).openObject(), ms[0]);
    EXPECT_EQ(ms[1]->isA()->name(), "FOOBAR");
    // Both reach what is attached to OdDbEntity.
    OdRxClass* protocol = odrxCreateClass("KivTestProtocol", OdRxObject::desc());
    static OdRxObject handler;
    OdDbEntity::desc();
    // The handler is attached to OdDbEntity and to neither of the new classes, so queryX finds it
    // only if those classes were made as descendants of OdDbEntity.
    const_cast<OdRxClass*>(OdDbEntity::desc())->addX(protocol, &handler);
    EXPECT_EQ(ms[0]->queryX(protocol), &handler);
    EXPECT_EQ(ms[1]->queryX(protocol), &handler);
    // Class descriptors are shared by the whole test program. The handler has to come off again,
    // and before its protocol class is deleted, or later tests would meet it.
    const_cast<OdRxClass*>(OdDbEntity::desc())->delX(protocol);
    odrxDeleteClass("KivTestProtocol");
}

TEST(OdDxfReader, InterleavedSpacesKeepTheirOrderAndHandlesFindTheFirst) {
    // Model and paper space entities alternate in the file; each space keeps
    // its own in the file's order. Handles given out of order are found, and
    // of two objects with one handle the first read answers.
    Pairs entities;
    // "2B" stands twice, at 1 and 3, and both of those lines go to paper space. The rest are out
    // of order on purpose: sorted they would be 3, 1F, 2B, 2B, 30, 40.
    const char* handles[] = {"30", "2B", "1F", "2B", "40", "3"};
    for (int i = 0; i < 6; ++i) {
        Pairs line = kLine;
        // The handle goes in right after the type, which moves the pairs behind it by one: the
        // layer is now at index 2 and the start's x at index 3, the one set next.
        line.insert(line.begin() + 1, {5, handles[i]});
        line[3].second = std::to_string(i);  // the start's x
        line.push_back({67, i % 2 == 1 ? "1" : "0"});
        entities.insert(entities.end(), line.begin(), line.end());
    }
    auto db = ReadBytes(Drawing("AC1015", {}, kLayerTable, entities));
    auto ms = ModelSpace(*db);
    const auto* paper = Open<OdDbBlockTableRecord>(db->getPaperSpaceId());
    ASSERT_EQ(ms.size(), 3u);
    ASSERT_NE(paper, nullptr);
    ASSERT_EQ(paper->entities().size(), 3u);
    for (int i = 0; i < 6; ++i) {
        const OdDbEntity* e = i % 2 == 0 ? ms[size_t(i / 2)]
                                         : Open<OdDbLine>(paper->entities()[size_t(i / 2)]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(OdDbLine::cast(e)->startPoint().x, double(i)) << i;
        EXPECT_EQ(e->getDbHandle().ascii(), handles[i]) << i;
        if (i != 3) {
            EXPECT_EQ(db->getOdDbObjectId(e->getDbHandle()).openObject(), e) << i;
        }
    }
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0x2B)).openObject(),
              Open<OdDbLine>(paper->entities()[0]));
    // 2C falls between two handles in use, 2B and 30, and 100 lies beyond the highest, 40. A
    // search that stops at the nearest handle without comparing it would wrongly answer for one or
    // the other.
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0x2C)).isNull());
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0x100)).isNull());
}

TEST(OdDxfReader, ManyUnmodelledClassesReadInLinearTime) {
    // Every entity of its own unmodelled kind: finding a kind's class must not
    // walk all the classes made before it, or a large drawing never opens.
    constexpr int kKinds = 40000;
    std::string dxf = Ascii({{0, "SECTION"}, {2, "ENTITIES"}});
    for (int i = 0; i < kKinds; ++i)
        dxf += "0\nKIND" + std::to_string(i) + "\n8\n0\n";
    // A repeat of an early kind, after 40000 others, must find the class made for it and not make
    // a second one.
    dxf += Ascii({{0, "KIND7"}, {0, "ENDSEC"}, {0, "EOF"}});
    auto start = std::chrono::steady_clock::now();
    auto db = ReadBytes(dxf);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), size_t(kKinds) + 1);
    EXPECT_EQ(ms[kKinds - 1]->isA()->name(), "KIND" + std::to_string(kKinds - 1));
    EXPECT_EQ(ms[kKinds]->isA(), ms[7]->isA());
    // Walking the earlier classes for each new kind would take about 40000 * 40000 / 2, or 800
    // million, steps. The limit is wide so that a slow machine passes while such growth does not.
    EXPECT_LT(seconds, 10.0);
}

TEST(OdDxfReader, CodePagesAndUnicodeEscapes) {
    struct Case {
        const char* version;
        const char* codepage;
        std::string raw;
        const char* utf8;
    };
    // The expected texts are UTF-8 bytes: 80 in ANSI_1252 is the euro sign, E2 82 AC, and a byte
    // that is not valid UTF-8 becomes U+FFFD, EF BF BD. The literals around "b" are split because
    // b is a hexadecimal digit and would otherwise be taken into the escape before it.
    const Case cases[] = {
        {"AC1015", "ANSI_1252", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"AC1015", "ANSI_1251", "\xC0\xE1", "\xD0\x90\xD0\xB1"},  // Cyrillic
        {"AC1018", "ANSI_1252", "\\U+00E9\\U+4E2D", "\xC3\xA9\xE4\xB8\xAD"},
        {"AC1032", "ANSI_1252", "\xC3\xA9\\U+00C5", "\xC3\xA9\xC3\x85"},  // UTF-8 from 2007
        {"AC1032", "ANSI_1252", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},       // not UTF-8
        {"AC1015", "ANSI_1252", "\\U+12", "\\U+12"},                       // cut escape
        // Caret notation: "^ " is a caret, "^I" a tab; others stay.
        {"AC1015", "ANSI_1252", "x^ 2^Iy", "x^2\ty"},
        {"AC1009", "ANSI_1252", "a^b^", "a^b^"},
    };
    for (const Case& c : cases) {
        Pairs text = {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, c.raw}};
        auto db = ReadBytes(
            Drawing(c.version, {{9, "$DWGCODEPAGE"}, {3, c.codepage}}, kLayerTable, text));
        auto ms = ModelSpace(*db);
        ASSERT_EQ(ms.size(), 1u);
        EXPECT_EQ(OdDbText::cast(ms[0])->textString(), c.utf8) << c.raw;
    }
}

TEST(OdDxfReader, BlockCyclesAndDanglingReferences) {
    // Block A holds one INSERT of the block named by inner, and model space inserts A and then
    // "Nowhere". With "A" as inner the block contains itself; with "Nowhere" it merely refers to a
    // missing block.
    auto blocks = [](const std::string& inner) {
        return Ascii({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "A"}, {10, "0"},
                      {0, "INSERT"}, {2, inner}, {0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"},
                      {2, "ENTITIES"}, {0, "INSERT"}, {2, "A"}, {0, "INSERT"}, {2, "Nowhere"},
                      {0, "ENDSEC"}, {0, "EOF"}});
    };
    EXPECT_EQ(CodeOf(blocks("A")), eSelfReference);
    // A reference to a block the drawing lacks is dropped.
    auto db = ReadBytes(blocks("Nowhere"));
    // Of the two model space references, the one to A stays.
    EXPECT_EQ(ModelSpace(*db).size(), 1u);
}

TEST(OdDxfReader, CorruptInputGivesAnErrorCode) {
    // The cut cases are taken from this text. The one inside a section keeps nine characters from
    // the start of "ENTITIES", the name and its line end, so the section is opened and then the
    // data stops.
    std::string good = Drawing("AC1015", {}, kLayerTable, kLine);
    // Two points are given whatever count is announced in group 90: "5" must be refused and "2"
    // must read.
    auto lwpolyline = [](const std::string& count) {
        return Pairs{{0, "LWPOLYLINE"}, {90, count}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}};
    };
    // Group 91 announces three loops, while the data holds a single one, a polyline of two
    // vertices.
    Pairs hatch = {{0, "HATCH"}, {2, "SOLID"}, {70, "1"}, {91, "3"}, {92, "2"}, {72, "0"},
                   {73, "1"},    {93, "2"},     {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}};
    // Ten control points are announced (73) and one follows.
    Pairs spline = {{0, "SPLINE"}, {71, "3"}, {73, "10"}, {10, "0"}, {20, "0"}, {30, "0"}};
    // A mesh of 3 by 4 (71 and 72) needs 12 vertices, and two come before the SEQEND.
    Pairs mesh = {{0, "POLYLINE"}, {66, "1"},  {70, "16"}, {71, "3"},  {72, "4"},
                  {0, "VERTEX"},   {70, "64"}, {10, "0"},  {0, "VERTEX"}, {70, "64"},
                  {10, "1"},       {0, "SEQEND"}};
    // The loop announces 40 edges (93) and gives one line edge.
    Pairs edges = {{0, "HATCH"}, {2, "SOLID"}, {70, "1"},  {91, "1"},  {92, "1"},
                   {93, "40"},   {72, "1"},    {10, "0"},  {20, "0"},  {11, "1"}, {21, "0"}};
    // The handle is C and the entry "ME" points back to C, the shortest possible cycle.
    Pairs selfDictionary = {{0, "DICTIONARY"}, {5, "C"}, {3, "ME"}, {350, "C"}};
    // C holds D and D holds C, so neither contains itself directly. Comparing an entry with its
    // own dictionary is not enough to find this; the chain has to be followed.
    Pairs loopDictionaries = {{0, "DICTIONARY"}, {5, "C"}, {3, "B"}, {350, "D"},
                              {0, "DICTIONARY"}, {5, "D"}, {3, "C"}, {350, "C"}};
    struct Case {
        const char* what;
        std::string bytes;
        OdResult code;
    };
    const Case cases[] = {
        {"empty", "", eNotADrawing},
        {"text", "hello world\n", eNotADrawing},
        {"cut inside a section", good.substr(0, good.find("ENTITIES") + 9), eEndOfFile},
        {"cut inside a pair", good.substr(0, good.rfind("EOF") - 2), eEndOfFile},
        {"no EOF", good.substr(0, good.rfind("0\nEOF")), eEndOfFile},
        {"non-numeric group code", Ascii({{0, "SECTION"}, {2, "ENTITIES"}}) + "X1\nLINE\n",
         eInvalidGroupCode},
        {"group code out of range", Ascii({{0, "SECTION"}, {2, "ENTITIES"}, {5000, "a"}}),
         eInvalidGroupCode},
        {"non-numeric value", Drawing("AC1015", {}, {}, {{0, "LINE"}, {10, "one"}}),
         eInvalidDxfValue},
        {"unknown version", Drawing("AC9999", {}, {}, kLine), eUnsupportedVersion},
        {"polyline count beyond", Drawing("AC1015", {}, {}, lwpolyline("5")), eCountBeyondData},
        {"hatch loops beyond", Drawing("AC1015", {}, {}, hatch), eCountBeyondData},
        {"spline points beyond", Drawing("AC1015", {}, {}, spline), eCountBeyondData},
        {"mesh vertices beyond", Drawing("AC1015", {}, {}, mesh), eCountBeyondData},
        {"hatch edges beyond", Drawing("AC1015", {}, {}, edges), eCountBeyondData},
        {"dictionary holding itself", Drawing("AC1015", {}, {}, kLine, selfDictionary),
         eSelfReference},
        {"dictionaries holding each other", Drawing("AC1015", {}, {}, kLine, loopDictionaries),
         eSelfReference},
        {"table without end",
         Ascii({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "ENDSEC"}}),
         eInvalidDxfStructure},
        {"entity outside a block",
         Ascii({{0, "SECTION"}, {2, "BLOCKS"}, {0, "LINE"}, {0, "ENDSEC"}, {0, "EOF"}}),
         eInvalidDxfStructure},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeOf(c.bytes), c.code) << c.what;
    // The same polyline with a count that matches its points reads, which shows that the refusal
    // above came from the count and not from something else in the entity.
    EXPECT_EQ(CodeOf(Drawing("AC1015", {}, {}, lwpolyline("2"))), eOk);
}

TEST(OdDxfReader, CorruptBinaryGivesAnErrorCode) {
    Binary b;
    b.str(0, "SECTION").str(2, "ENTITIES").str(0, "LINE").str(8, "0").real(10, 2.5);
    // Kept before the section is closed, so the damaged pairs below are appended inside an open
    // LINE, where the reader is still taking in the entity's values.
    std::string head = b.bytes;
    b.str(0, "ENDSEC").str(0, "EOF");
    auto db = ReadBytes(b.bytes);
    ASSERT_EQ(ModelSpace(*db).size(), 1u);
    EXPECT_EQ(OdDbLine::cast(ModelSpace(*db)[0])->startPoint().x, 2.5);

    Binary chunk;
    chunk.bytes = head;
    chunk.code(310);
    // The length of a binary chunk is one unsigned byte. As a signed char 200 is -56, and a reader
    // that took it so would not see a count beyond the data.
    chunk.bytes += char(200);  // 200 bytes announced, 3 follow
    chunk.bytes += "abc";
    EXPECT_EQ(CodeOf(chunk.bytes), eCountBeyondData);
    Binary badCode;
    badCode.bytes = head;
    // The code 3000 is refused as soon as it is read, so what follows it does not matter here.
    badCode.code(3000).str(0, "x");
    EXPECT_EQ(CodeOf(badCode.bytes), eInvalidGroupCode);
    // Every cut of a good file is refused, never half read.
    for (size_t n = 22; n < b.bytes.size(); ++n)
        EXPECT_NE(CodeOf(b.bytes.substr(0, n)), eOk) << n;
}

TEST(OdDxfReader, EveryCutOfAFixtureIsRefused) {
    SKIP_WITHOUT_FIXTURES();
    for (bool binary : {false, true}) {
        std::string bytes = Slurp(Fixture("polyface", "R12", binary));
        ASSERT_EQ(CodeOf(bytes), eOk);
        // Cuts are sampled 23 bytes apart, since each one costs a full read attempt. The bound
        // leaves out the cut that drops just the last byte.
        for (size_t n = 0; n + 1 < bytes.size(); n += 23) {
            OdResult code = CodeOf(bytes.substr(0, n));
            // Cut just after the last pair, the file still ends in "EOF".
            if (code == eOk) {
                // As the loop goes no further than size - 2, that is the one cut allowed to read,
                // such as a text file that loses the CR LF after its last line.
                EXPECT_GE(n, bytes.size() - 2) << n;
            }
        }
    }
}

TEST(OdRxClass, ExtensionsFollowTheClassTree) {
    OdRxClass* protocol = odrxCreateClass("KivTestDumper", OdRxObject::desc());
    // EXPECT_THROW checks the type of the exception alone, so the inner catch checks the code and
    // throws it again for the macro to see.
    EXPECT_THROW(
        try { odrxCreateClass("KivTestDumper", OdRxObject::desc()); } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eExtendedError);
            throw;
        },
        OdError);
    static OdRxObject onEntity, onText;
    auto* entity = const_cast<OdRxClass*>(OdDbEntity::desc());
    auto* text = const_cast<OdRxClass*>(OdDbText::desc());
    EXPECT_EQ(entity->addX(protocol, &onEntity), nullptr);
    EXPECT_EQ(text->addX(protocol, &onText), nullptr);
    // An attribute has none of its own: its nearest ancestor's serves.
    EXPECT_EQ(OdDbAttribute::desc()->queryX(protocol), &onText);
    // A line does not descend from text, so it gets the entity's extension. OdDbObject is above
    // OdDbEntity and finds none: extensions pass down the tree, not up.
    EXPECT_EQ(OdDbLine::desc()->queryX(protocol), &onEntity);
    EXPECT_EQ(OdDbObject::desc()->queryX(protocol), nullptr);
    EXPECT_TRUE(OdDbAttribute::desc()->isDerivedFrom(OdDbText::desc()));
    EXPECT_EQ(text->delX(protocol), &onText);
    // With the nearer extension gone, the lookup from the attribute goes on past OdDbText to
    // OdDbEntity.
    EXPECT_EQ(OdDbAttribute::desc()->queryX(protocol), &onEntity);
    EXPECT_EQ(entity->delX(protocol), &onEntity);
    // Both extensions were removed first, so no class still refers to the protocol when it is
    // deleted.
    odrxDeleteClass("KivTestDumper");
    EXPECT_EQ(odrxFindClass("KivTestDumper"), nullptr);
    try {
        odrxDeleteClass("KivTestDumper");
        ADD_FAILURE() << "deleted twice";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotInitializedYet);
    }
}

TEST(OdDxfReader, ArcEndParameterFollowsItsStart) {
    struct Case {
        const char *start, *end;
        double sweep;  // degrees
    };
    // The end is counted on from the start: 350 to 10 ends at 370, a sweep of 20. Equal angles
    // make a full circle, not an empty arc, and whole turns drop out, so -720 to 90 sweeps 90.
    for (const Case& c : {Case{"350", "10", 20}, Case{"0", "90", 90}, Case{"45", "45", 360},
                          Case{"-720", "90", 90}}) {
        Pairs arc = {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, c.start}, {51, c.end}};
        auto db = ReadBytes(Drawing("AC1015", {}, kLayerTable, arc));
        const auto* a = OdDbArc::cast(ModelSpace(*db)[0]);
        ASSERT_TRUE(a);
        EXPECT_NEAR((a->getEndParam() - a->getStartParam()) * 180 / 3.14159265358979323846, c.sweep,
                    1e-9)
            << c.start << " " << c.end;
    }
    // Angles far beyond a turn end in a number, not an endless loop.
    Pairs wild = {{0, "ARC"}, {40, "1"}, {50, "1e300"}, {51, "-1e300"}};
    // At 1e300 neighbouring doubles are much further apart than 360, so adding a turn leaves the
    // value as it was, and a loop that adds turns until the end passes the start would not finish.
    auto db = ReadBytes(Drawing("AC1015", {}, kLayerTable, wild));
    (void)OdDbArc::cast(ModelSpace(*db)[0])->getEndParam();
}

TEST(OdDxfReader, EllipseEndAngleFollowsItsStart) {
    // Ratio 0.5: parameter t lies at angle atan2(0.5 sin t, cos t) from the
    // major axis. The end angle comes after the start by the arc's sweep,
    // also when the arc crosses the major axis.
    const double pi = 3.14159265358979323846;
    struct Case {
        double start, end;  // parameters
        double sweep;       // of the angles
    };
    // At the quarter turns parameter and angle agree, so those sweeps can be written directly. In
    // between they differ: parameter pi / 3, or 60 degrees, lies at atan2(0.433, 0.5), about 40.9
    // degrees.
    for (const Case& c : {Case{0, 2 * pi, 2 * pi}, Case{-pi, pi, 2 * pi},
                          Case{0, pi / 3, std::atan2(0.5 * std::sin(pi / 3), 0.5)},
                          Case{pi / 2, 0, 1.5 * pi}, Case{0, 1.5 * pi, 1.5 * pi},
                          Case{1.5 * pi, 0.5 * pi, pi}}) {
        // std::to_string keeps six decimals, hence the tolerance of 1e-5 below. From -pi to pi the
        // file says -3.141593 to 3.141593, which is 6.283186 and slightly more than a turn; it
        // must still count as a full ellipse and not wrap round to almost nothing.
        Pairs ellipse = {{0, "ELLIPSE"},           {10, "0"},  {20, "0"}, {11, "20"},
                         {21, "0"},                {40, "0.5"}, {41, std::to_string(c.start)},
                         {42, std::to_string(c.end)}};
        auto db = ReadBytes(Drawing("AC1015", {}, kLayerTable, ellipse));
        const auto* e = OdDbEllipse::cast(ModelSpace(*db)[0]);
        ASSERT_TRUE(e);
        EXPECT_NEAR(e->endAngle() - e->startAngle(), c.sweep, 1e-5) << c.start << " " << c.end;
    }
}

TEST(OdDxfReader, HatchSplineEdgesWithTheirFitData) {
    // From 2010 every spline edge ends with its fit data count (97), also
    // when another edge follows in the loop; the loop's boundary object count
    // (97 again) comes after the last edge.
    auto spline = [](const char* x0, const char* x3, const char* fit) {
        // A cubic edge (94 is 3) with 8 knots (95) and 4 control points (96), as 4 + 3 + 1 = 8
        // requires. The first and last x are parameters so that edges can be told apart after
        // reading.
        Pairs edge = {{72, "4"},  {94, "3"},  {73, "0"},  {74, "0"},  {95, "8"},  {96, "4"},
                      {40, "0"},  {40, "0"},  {40, "0"},  {40, "0"},  {40, "1"},  {40, "1"},
                      {40, "1"},  {40, "1"},  {10, x0},   {20, "0"},  {10, "5"},  {20, "5"},
                      {10, "10"}, {20, "0"},  {10, x3},   {20, "5"},  {97, fit}};
        // One fit point (11, 21) is followed by the start and end tangents (12 and 13). With a
        // count of 0 none of these pairs are written.
        if (std::string(fit) == "1")
            edge.insert(edge.end(), {{11, "7"}, {21, "2"}, {12, "1"}, {22, "0"}, {13, "1"},
                                     {23, "0"}});
        return edge;
    };
    Pairs hatch = {{0, "HATCH"}, {8, "0"},  {10, "0"}, {20, "0"},  {30, "0"},
                   {2, "SOLID"}, {70, "1"}, {71, "1"}, {91, "1"},  {92, "1"}, {93, "3"}};
    // The edge with fit data is in the middle, so a reader that skips it wrongly loses its place
    // and spoils the third edge. The x of 16 marks the middle edge, against 15 for its neighbours.
    for (const char* fit : {"0", "1", "0"}) {
        Pairs edge = spline("0", fit[0] == '1' ? "16" : "15", fit);
        hatch.insert(hatch.end(), edge.begin(), edge.end());
    }
    // The boundary object 2A is the LINE that comes after the hatch, so the reference has to be
    // resolved although its target has not been read yet.
    hatch.insert(hatch.end(), {{97, "1"}, {330, "2A"}, {75, "0"}, {76, "1"}, {98, "0"},
                               {0, "LINE"}, {5, "2A"}, {8, "0"}, {11, "1"}});
    auto db = ReadBytes(Drawing("AC1032", {}, kLayerTable, hatch));
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 2u);
    const auto* h = OdDbHatch::cast(ms[0]);
    ASSERT_TRUE(h);
    ASSERT_EQ(h->numLoops(), 1);
    auto edges = h->loopAt(0).edges;
    ASSERT_EQ(edges.size(), 3u);
    for (const auto& edge : edges) {
        EXPECT_EQ(edge.type, OdDbHatchEdge::kSpline);
        EXPECT_EQ(edge.knots.size(), 8u);
        ASSERT_EQ(edge.controlPoints.size(), 4u);
    }
    EXPECT_EQ(edges[1].controlPoints[3], (OdGePoint2d{16, 5}));
    EXPECT_EQ(edges[2].controlPoints[3], (OdGePoint2d{15, 5}));
    ASSERT_EQ(h->associatedObjectIds().size(), 1u);
    EXPECT_EQ(h->associatedObjectIds()[0].openObject(), ms[1]);
}

TEST(OdDxfReader, MTextRotationWithoutDirectionIsInDegrees) {
    // Writers give an MTEXT's group 50 in degrees (ezdxf, and the drawings it
    // checks against), whatever the format's description says; a direction
    // (11) takes precedence over it.
    Pairs entities = {{0, "MTEXT"}, {10, "0"},  {20, "0"},  {40, "1"},  {50, "90"},
                      {1, "up"},    {0, "MTEXT"}, {10, "0"}, {20, "0"}, {40, "1"},
                      {50, "90"},   {11, "1"},  {21, "0"},  {31, "0"},  {1, "along"}};
    auto db = ReadBytes(Drawing("AC1015", {}, kLayerTable, entities));
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 2u);
    const auto* up = OdDbMText::cast(ms[0]);
    ASSERT_TRUE(up);
    // Reading the 90 as radians would give a different angle, so this tells the two units apart.
    EXPECT_NEAR(up->rotation(), 3.14159265358979323846 / 2, 1e-12);
    EXPECT_NEAR(up->direction().y, 1, 1e-12);
    const auto* along = OdDbMText::cast(ms[1]);
    ASSERT_TRUE(along);
    // The direction (1, 0, 0) gives 0, although group 50 is 90 here as well.
    EXPECT_NEAR(along->rotation(), 0, 1e-12);
}

TEST(OdDxfReader, ObjectCoordinatesBecomeWorldCoordinates) {
    // Extrusion (0, 0, -1): object X is world -X, object Y world Y, object Z
    // world -Z. Extrusion (1, 0, 0): object X is world Y, object Y world Z.
    Pairs entities = {
        {0, "TEXT"},   {10, "1"},  {20, "2"},  {30, "3"},   {40, "1"},  {1, "t"},
        {210, "0"},    {220, "0"}, {230, "-1"},
        {0, "SOLID"},  {10, "1"},  {20, "0"},  {11, "2"},   {21, "0"},  {12, "1"},
        {22, "1"},     {210, "1"}, {220, "0"}, {230, "0"},
        {0, "INSERT"}, {2, "B"},   {10, "1"},  {20, "2"},   {30, "3"},  {210, "0"},
        {220, "0"},    {230, "-1"},
    };
    // Block B can be empty, but it must exist, because a reference to a block the drawing lacks is
    // dropped and the third entity would be missing.
    std::string blocks = Ascii({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"},
                                {0, "ENDBLK"}, {0, "ENDSEC"}});
    std::string dxf = Drawing("AC1015", {}, kLayerTable, entities);
    // The section goes in front of ENTITIES, so B is defined before the INSERT that names it. The
    // search text has to match what Drawing writes exactly.
    dxf.insert(dxf.find("0\nSECTION\n2\nENTITIES"), blocks);
    auto db = ReadBytes(dxf);
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 3u);
    EXPECT_EQ(OdDbText::cast(ms[0])->position(), (OdGePoint3d{-1, 2, -3}));
    OdGePoint3d p;
    // Corner numbers start at 0, so this is the second corner, (2, 0) in object coordinates.
    // Object X is world Y here, which puts it at (0, 2, 0).
    OdDbSolid::cast(ms[1])->getPointAt(1, p);
    EXPECT_EQ(p, (OdGePoint3d{0, 2, 0}));
    OdDbSolid::cast(ms[1])->getPointAt(3, p);  // three corners: the fourth is the third
    // The file has no group 13. The third corner, object (1, 1), goes to world Y 1 and Z 1 and
    // serves for the fourth too.
    EXPECT_EQ(p, (OdGePoint3d{0, 1, 1}));
    EXPECT_EQ(OdDbBlockReference::cast(ms[2])->position(), (OdGePoint3d{-1, 2, -3}));
}

TEST(OdDxfReader, MultilineKeepsItsNormal) {
    Pairs entities = {{0, "MLINE"}, {8, "0"},   {2, "STANDARD"}, {10, "1"},  {20, "2"},
                      {30, "0"},    {210, "0"}, {220, "0"},      {230, "-1"}, {0, "MLINE"},
                      {8, "0"}};
    auto db = ReadBytes(Drawing("AC1015", {}, kLayerTable, entities));
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 2u);
    ASSERT_TRUE(OdDbMline::cast(ms[0]));
    EXPECT_EQ(OdDbMline::cast(ms[0])->normal(), (OdGeVector3d{0, 0, -1}));
    // The second MLINE gives no extrusion and gets the default normal, world Z, and must not
    // inherit the one of the entity before it.
    EXPECT_EQ(OdDbMline::cast(ms[1])->normal(), (OdGeVector3d{0, 0, 1}));
}
