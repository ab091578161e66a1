// Reads an ASCII or binary DXF file, R12 to 2018, into a drawing database:
// header values, tables, blocks with their entities, entities of model and
// paper space, and the objects with the named-objects dictionary.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dxf/OdDbFileReader.h"
#include "platform/dxf/OdDbObject.h"
#include "platform/dxf/OdDxfPairReader.h"
#include "platform/dxf/OdDxfTextDecoder.h"

class OdDbBlockReference;
class OdDbBlockTableRecord;
class OdDbDictionary;
class OdDbDimension;
class OdDbLeader;
struct OdDbDimStyleValues;
class OdDbHatch;
class OdDbLayerTableRecord;
class OdDbPolylineBase;
class OdDbSymbolTable;
class OdDbSymbolTableRecord;
struct OdDbHatchEdge;
struct OdDbHatchLoop;
struct OdDbPolylineVertex;

// The version that a $ACADVER value or a DWG's first six bytes name
// ("AC1015"...); kDHL_Unknown for none the kit knows.
OdDb::DwgVersion odVersionNamed(std::string_view name);

class OdDxfReader : public OdDbFileReader {
public:
    OdDxfReader();
    ~OdDxfReader() override;
    bool recognizes(std::span<const char> head) const override;
    void read(std::span<const char> data, OdDbDatabase& db) override;

private:
    struct CiHash {
        size_t operator()(std::string_view s) const;
    };
    struct CiEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    template <class T>
    using NameMap = std::unordered_map<std::string_view, T, CiHash, CiEqual>;

    // Pairs.
    OdDxfPair need();
    void collect();
    bool lookIs(std::string_view type) const { return look_.code == 0 && look_.s == type; }
    std::string_view text(std::string_view raw);
    std::string_view keepText(std::string_view raw);
    // A text's contents kept, their caret notation decoded: "^ " is a
    // caret, "^J" and its like the control character.
    std::string_view keepContents(std::string_view raw);
    OdDbObject* registered(OdDbObject* o, uint64_t handle);
    static uint64_t handleOf(std::string_view hex);

    // Sections.
    void readHeader();
    void readTables();
    void readTableRecord(std::string_view table, std::string_view type);
    void readBlocks();
    void readEntities();
    void readObjects();
    void skipSection();

    // Entities.
    void readEntity(std::string_view type, OdDbBlockTableRecord* owner);
    bool common(OdDbEntity* e, const OdDxfPair& p);
    void place(OdDbEntity* e, OdDbBlockTableRecord* owner);
    OdDbLayerTableRecord* layerNamed(std::string_view name);
    std::string_view linetypeName(std::string_view name);
    OdDbObjectId textStyleNamed(std::string_view name);
    void closeOpenSequences();
    void readHatch(OdDbHatch* h);
    void readSpline(OdDbEntity* e, bool helix);
    void readPolyline(std::string_view type, OdDbBlockTableRecord* owner);
    void readVertex();
    void readDimension(std::string_view type, OdDbBlockTableRecord* owner);
    void readDimStyleOverrides(OdDbDimStyleValues& values);
    void readLeader(OdDbBlockTableRecord* owner);
    void readText(std::string_view type, OdDbBlockTableRecord* owner);

    // Blocks and the end.
    OdDbBlockTableRecord* blockNamed(std::string_view name, bool create);
    void finish();
    void resolveDictionaries();
    void resolveBlocks();
    void checkBlockCycles();
    void resolveLinetypes(OdDbDimStyleValues& values);

    OdDbDatabase* db_ = nullptr;
    OdDxfPairReader* in_ = nullptr;
    OdDxfTextDecoder decoder_;
    OdDxfPair look_;  // the pair that opens the next record
    std::vector<OdDxfPair> pairs_;  // the current record, without its 102 groups and extended data
    std::vector<OdDxfPair> xdata_;
    std::string scratch_;

    NameMap<OdDbLayerTableRecord*> layers_;
    NameMap<OdDbBlockTableRecord*> blocks_;
    NameMap<OdDbObject*> textStyles_, dimStyles_, linetypes_;
    std::unordered_map<std::string_view, std::string_view> linetypeNames_;
    OdDbLayerTableRecord* lastLayer_ = nullptr;
    OdDbObjectId standardStyle_;

    // Sequences that stay open across records: a polyline takes the vertices
    // that follow it, a block reference its attributes.
    OdDbPolylineBase* openPolyline_ = nullptr;
    std::vector<OdDbPolylineVertex> vertices_;
    OdDbBlockReference* openInsert_ = nullptr;
    std::vector<OdDbObjectId> attributes_;

    // References resolved once everything is read.
    std::vector<OdDbBlockReference*> references_;
    std::vector<OdDbDimension*> dimensions_;
    std::vector<OdDbLeader*> leaders_;
    std::vector<std::pair<OdDbHatch*, std::span<const uint64_t>>> hatchSources_;
    std::vector<OdDbDictionary*> dictionaries_;
    // Each block's entities while reading, moved into the block at the end
    // at their exact count: a list growing in the database's arena would
    // leave every smaller copy behind in it.
    std::vector<std::vector<OdDbObjectId>> placed_;
    OdDbBlockTableRecord* modelSpace_ = nullptr;
    OdDbBlockTableRecord* paperSpace_ = nullptr;

    // Scratch arrays reused from record to record.
    std::vector<OdGePoint3d> points_, points2_;
    std::vector<OdGePoint2d> points2d_;
    std::vector<double> reals_, reals2_, reals3_, reals4_;
    std::vector<uint64_t> handles_;
};
