// The drawing database as read from ezdxf drawings of every version, ASCII and
// binary: header, tables, blocks and the named-objects dictionary.
#include <gtest/gtest.h>

#include "DxfFixtures.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbDictionary.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdError.h"

using namespace dxftest;

namespace {

// Copies the names in the order of the table's records; the layer test depends on that order being
// kept.
std::vector<std::string> Names(const OdDbSymbolTable& t) {
    std::vector<std::string> out;
    for (OdDbObjectId id : t.records())
        out.emplace_back(Open<OdDbSymbolTableRecord>(id)->getName());
    return out;
}

}  // namespace

// Each TEST_P below runs once per parameter; the first element of the parameter is the version's
// name, and R12() marks the oldest format, which lacks several of the features checked.
class EveryVersion : public DxfVersionTest {};
INSTANTIATE_DXF_VERSIONS(EveryVersion);

TEST_P(EveryVersion, HeaderGivesVersionAndUnits) {
    auto db = Read("lines");
    // The values are the kit's own version numbers and not years. at() throws for a name that is
    // not listed, so a version added to the fixture fails here until its number is entered.
    static const std::map<std::string, int> expected = {
        {"R12", 16},   {"R2000", 23}, {"R2004", 25}, {"R2007", 27},
        {"R2010", 29}, {"R2013", 31}, {"R2018", 33}};
    EXPECT_EQ(db->originalFileVersion(), expected.at(std::get<0>(GetParam())));
    if (!R12()) {  // ezdxf writes no $MEASUREMENT in R12
        // 1 means metric units in $MEASUREMENT; 0 would be imperial.
        EXPECT_EQ(db->getMEASUREMENT(), 1);
    }
}

TEST_P(EveryVersion, LayersKeepFileOrderAndStates) {
    auto db = Read("tables");
    std::vector<std::string> names = Names(db->layerTable());
    ASSERT_GE(names.size(), 5u);
    // Looks the layer up by name through the table, while `pos` below works on the copied names,
    // so lookup and order are tested separately.
    auto find = [&](std::string_view n) {
        return Open<OdDbLayerTableRecord>(db->layerTable().getAt(n));
    };
    EXPECT_EQ(names[0], "0");
    // Gives the index of a name in file order. A name that is not found gives the size of the
    // list, which is larger than any real index.
    auto pos = [&](std::string_view n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(pos("Off"), pos("Frozen"));
    EXPECT_LT(pos("Frozen"), pos("Locked"));
    EXPECT_LT(pos("Locked"), pos("Walls"));
    const auto* off = find("Off");
    // DXF marks a layer as off by a negative colour number. Both facts have to come out of one
    // value: -3 is read as off with colour 3.
    EXPECT_TRUE(off->isOff());
    EXPECT_EQ(off->color().colorIndex(), 3);
    // Frozen and locked are flag bits, apart from the sign of the colour, so a frozen layer must
    // not also be reported as off.
    EXPECT_TRUE(find("Frozen")->isFrozen());
    EXPECT_FALSE(find("Frozen")->isOff());
    EXPECT_TRUE(find("Locked")->isLocked());
    const auto* walls = find("Walls");
    EXPECT_FALSE(walls->isOff() || walls->isFrozen() || walls->isLocked());
    EXPECT_EQ(walls->color().colorIndex(), 1);
    EXPECT_EQ(walls->linetypeName(), "DASHED");
    // The file gives the line type by name; the id shows that the name was also resolved to a
    // record of the line type table.
    EXPECT_FALSE(walls->linetypeObjectId().isNull());
    if (!R12()) {
        // Line weights are in hundredths of a millimetre, so 25 is 0.25 mm. R12 has no such group.
        EXPECT_EQ(walls->lineWeight(), 25);
    }
    // Lookups ignore case, as DXF does.
    EXPECT_EQ(db->layerTable().getAt("WALLS"), db->layerTable().getAt("Walls"));
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0]->layer(), "Walls");
}

TEST_P(EveryVersion, LinetypesTextStylesAndDimensionStyles) {
    auto db = Read("tables");
    // The bar separates the name of an external drawing from the name inside it; such a record is
    // dependent, while DASHED belongs to this drawing.
    const auto* dotted = Open<OdDbLinetypeTableRecord>(db->linetypeTable().getAt("XREF|DOTTED"));
    EXPECT_TRUE(dotted->isDependent());
    EXPECT_EQ(dotted->comments(), "dotted");
    EXPECT_FALSE(Open<OdDbLinetypeTableRecord>(db->linetypeTable().getAt("DASHED"))->isDependent());

    const auto* fixed = Open<OdDbTextStyleTableRecord>(db->textStyleTable().getAt("Fixed"));
    EXPECT_DOUBLE_EQ(fixed->textSize(), 2.5);
    EXPECT_EQ(fixed->fileName(), "arial.ttf");
    // font() returns its results through these five variables, which hold nothing useful before
    // the call. `face` is a view and owns no text, so the database has to outlive its use.
    std::string_view face;
    bool bold, italic;
    int charset, pitch;
    fixed->font(face, bold, italic, charset, pitch);
    if (!R12()) {
        EXPECT_EQ(face, "Arial");
        EXPECT_TRUE(italic);
        EXPECT_FALSE(bold);
    }
    const auto* shx = Open<OdDbTextStyleTableRecord>(db->textStyleTable().getAt("Shx"));
    // A height of 0 means that the style fixes none and each text brings its own. The file name
    // stays as written, without an added extension.
    EXPECT_EQ(shx->textSize(), 0);
    EXPECT_EQ(shx->fileName(), "txt");

    const auto* sep = Open<OdDbDimStyleTableRecord>(db->dimStyleTable().getAt("Separate"));
    EXPECT_TRUE(sep->dimsah());
    EXPECT_DOUBLE_EQ(sep->dimasz(), 3.5);
    // The ids are checked before they are opened, so a missing arrow block ends the test here and
    // not in Open.
    ASSERT_FALSE(sep->dimblk1().isNull());
    ASSERT_FALSE(sep->dimblk2().isNull());
    EXPECT_EQ(Open<OdDbBlockTableRecord>(sep->dimblk1())->getName(), "_DOT");
    EXPECT_EQ(Open<OdDbBlockTableRecord>(sep->dimblk2())->getName(), "_ARCHTICK");
    if (!R12()) {
        EXPECT_EQ(sep->dimtxsty(), db->textStyleTable().getAt("Fixed"));
    }
    const auto* plain = Open<OdDbDimStyleTableRecord>(db->dimStyleTable().getAt("Plain"));
    EXPECT_FALSE(plain->dimsah());
    EXPECT_DOUBLE_EQ(plain->dimasz(), 1.25);
    // A null id stands for the default arrow head. This style has one setting for both ends, while
    // "Separate" names a block for each.
    EXPECT_TRUE(plain->dimblk1().isNull());
}

TEST_P(EveryVersion, BlocksWithOriginsReferencesAndAttributes) {
    auto db = Read("blocks");
    const auto& blocks = db->blockTable();
    ASSERT_GE(blocks.records().size(), 4u);
    // Model space and paper space hold the first two places whatever the file contains, so the
    // drawing's own blocks come after them.
    EXPECT_EQ(blocks.records()[0], db->getModelSpaceId());
    EXPECT_EQ(blocks.records()[1], db->getPaperSpaceId());
    EXPECT_TRUE(Open<OdDbBlockTableRecord>(db->getModelSpaceId())->isLayout());
    const auto* door = Open<OdDbBlockTableRecord>(blocks.getAt("Door"));
    EXPECT_EQ(door->origin(), (OdGePoint3d{5, 5, 0}));
    ASSERT_EQ(door->entities().size(), 3u);  // line, attribute definition, reference
    EXPECT_TRUE(OdDbLine::cast(door->entities()[0].openObject()));
    EXPECT_TRUE(OdDbAttributeDefinition::cast(door->entities()[1].openObject()));
    EXPECT_EQ(Open<OdDbAttributeDefinition>(door->entities()[1])->prompt(), "Width?");

    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 2u);
    // isA gives the exact class, whereas cast also accepts derived ones. This tells the single
    // insert from the grid insert that follows.
    EXPECT_EQ(ms[0]->isA(), OdDbBlockReference::desc());
    EXPECT_EQ(ms[0]->isA()->name(), "AcDbBlockReference");
    const auto* ref = OdDbBlockReference::cast(ms[0]);
    EXPECT_EQ(ref->blockTableRecord(), blocks.getAt("Door"));
    EXPECT_EQ(ref->position(), (OdGePoint3d{100, 0, 0}));
    EXPECT_DOUBLE_EQ(ref->scaleFactors().sx, 2);
    // The file has degrees and the kit gives radians: 90 becomes pi / 2. The shortened constant is
    // off by a few 1e-15, far within the tolerance.
    EXPECT_NEAR(ref->rotation(), 3.14159265358979 / 2, 1e-12);
    ASSERT_EQ(ref->attributes().size(), 2u);
    const auto* width = Open<OdDbAttribute>(ref->attributes()[0]);
    EXPECT_EQ(width->tag(), "WIDTH");
    EXPECT_EQ(width->textString(), "90");
    // The attribute is owned by the reference that carries it, not by the block, whose own entity
    // is the attribute definition.
    EXPECT_EQ(width->ownerId().openObject(), ref);
    EXPECT_EQ(Open<OdDbAttribute>(ref->attributes()[1])->tag(), "HEIGHT");

    // One entity stands for a whole grid: 2 rows of 3 columns, 6 copies of "Inner", spaced 10
    // between rows and 20 between columns.
    const auto* grid = OdDbMInsertBlock::cast(ms[1]);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->columns(), 3);
    EXPECT_DOUBLE_EQ(grid->rowSpacing(), 10);
    EXPECT_DOUBLE_EQ(grid->columnSpacing(), 20);
    EXPECT_EQ(grid->blockTableRecord(), blocks.getAt("Inner"));
}

TEST_P(EveryVersion, NamedObjectsDictionary) {
    auto db = Read("lines");
    const auto* nod = Open<OdDbDictionary>(db->getNamedObjectsDictionaryId());
    // An R12 drawing has no objects section. The dictionary can still be opened and is empty, so
    // callers need no null check for old files.
    if (R12()) {
        EXPECT_EQ(nod->numEntries(), 0u);
        return;
    }
    EXPECT_FALSE(nod->getAt("ACAD_GROUP").isNull());
    EXPECT_TRUE(OdDbDictionary::cast(nod->getAt("ACAD_GROUP").openObject()));
    for (const auto& [name, id] : nod->entries())
        EXPECT_FALSE(id.isNull()) << name;
}

TEST(OdDbDatabase, SampleDrawingsOfOtherProgramsRead) {
    struct Case {
        const char* file;
        int version;
    };
    // The numbers agree with the version table in the header test: 23 for 2000, 27 for 2007 and 31
    // for 2013. R14, which is not in that table, is 21.
    for (const Case& c : {Case{"example_r14.dxf", 21}, Case{"example_2000.dxf", 23},
                          Case{"example_2007.dxf", 27}, Case{"example_2013.dxf", 31},
                          Case{"2000_entities-3d.dxf", 23}, Case{"2013_Leader.dxf", 31}}) {
        std::filesystem::path path = std::filesystem::path("/work/shared/dwg-samples") / c.file;
        // GTEST_SKIP returns from the whole test, not just from this round of the loop: at the
        // first missing file the remaining ones are not read.
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "no sample drawings here";
        auto db = ReadPath(path);
        EXPECT_EQ(db->originalFileVersion(), c.version) << c.file;
        // A file can give its version and still lose its contents, so at least one entity must
        // have arrived.
        EXPECT_FALSE(ModelSpace(*db).empty()) << c.file;
    }
}
