// The drawing's tables and their records: layers, line types, text styles,
// dimension styles, block table records and the view-related tables. Records
// keep the file's order; names compare without regard to case, as in DXF.
#pragma once

#include <memory_resource>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dxf/OdDbDimStyleValues.h"
#include "platform/dxf/OdDbObject.h"

class OdDxfReader;

class OdDbSymbolTableRecord : public OdDbObject {
public:
    ODRX_DECLARE_MEMBERS(OdDbSymbolTableRecord)
    std::string_view getName() const { return name_; }
    // Records that come from an external reference (named "xref|name").
    bool isDependent() const { return flags_ & 16; }
    bool isResolved() const { return flags_ & 32; }
    int16_t flags() const { return flags_; }
    // Kept in the record's database. A name the tables refuse (empty,
    // longer than 255 bytes, or holding a control character, one of
    // < > / \ " : ; ? | = ` or a '*' after the first character): OdError
    // eInvalidInput, and the name stays.
    void setName(std::string_view name);
    static bool isValidName(std::string_view name);

protected:
    friend class OdDxfReader;
    friend class OdDbDatabase;
    std::string_view name_;
    int16_t flags_ = 0;
};

class OdDbLayerTableRecord : public OdDbSymbolTableRecord {
public:
    ODRX_DECLARE_MEMBERS(OdDbLayerTableRecord)
    bool isOff() const { return off_; }
    bool isFrozen() const { return flags_ & 1; }
    bool isLocked() const { return flags_ & 4; }
    bool isPlottable() const { return plottable_; }
    const OdCmColor& color() const { return color_; }
    // The layer's line type by name ("Continuous" when the file gives none).
    std::string_view linetypeName() const { return linetype_; }
    OdDbObjectId linetypeObjectId() const { return linetypeId_; }
    OdDb::LineWeight lineWeight() const { return lineWeight_; }
    void setColorIndex(int16_t index) { color_.setColorIndex(index); }
    // The line type record (its name is taken from it).
    void setLinetypeObjectId(OdDbObjectId id);

private:
    friend class OdDxfReader;
    friend class OdDbDatabase;
    bool off_ = false, plottable_ = true;
    OdCmColor color_;
    std::string_view linetype_ = "Continuous";
    OdDbObjectId linetypeId_;
    OdDb::LineWeight lineWeight_ = OdDb::kLnWtByLwDefault;
};

class OdDbLinetypeTableRecord : public OdDbSymbolTableRecord {
public:
    ODRX_DECLARE_MEMBERS(OdDbLinetypeTableRecord)
    std::string_view comments() const { return comments_; }
    double patternLength() const { return patternLength_; }
    int numDashes() const { return int(dashes_.size()); }
    double dashLengthAt(int i) const;
    // Kept in the record's database.
    void setComments(std::string_view text);
    void setPatternLength(double l) { patternLength_ = l; }
    // n dashes of length 0 (out of 0 to 12: OdError eInvalidInput).
    void setNumDashes(int n);
    // Out of range: OdError eInvalidInput. Negative lengths are spaces.
    void setDashLengthAt(int i, double length);

private:
    friend class OdDxfReader;
    std::string_view comments_;
    double patternLength_ = 0;
    std::span<const double> dashes_;
};

class OdDbTextStyleTableRecord : public OdDbSymbolTableRecord {
public:
    ODRX_DECLARE_MEMBERS(OdDbTextStyleTableRecord)
    // The fixed text height (0: texts give their own).
    double textSize() const { return size_; }
    double priorSize() const { return priorSize_; }
    double xScale() const { return xScale_; }
    double obliquingAngle() const { return oblique_; }  // radians
    bool isShapeFile() const { return flags_ & 1; }
    bool isVertical() const { return flags_ & 4; }
    std::string_view fileName() const { return fileName_; }
    std::string_view bigFontFileName() const { return bigFontFileName_; }
    // The TrueType face the style names (empty for a font file alone).
    void font(std::string_view& typeface, bool& bold, bool& italic, int& charset,
              int& pitchAndFamily) const;
    void setTextSize(double s) { size_ = s; }
    void setPriorSize(double s) { priorSize_ = s; }
    void setXScale(double s) { xScale_ = s; }
    void setObliquingAngle(double a) { oblique_ = a; }
    void setIsShapeFile(bool s) { flags_ = int16_t(s ? flags_ | 1 : flags_ & ~1); }
    // Kept in the record's database.
    void setFileName(std::string_view name);
    void setFont(std::string_view typeface, bool bold, bool italic, int charset, int pitchAndFamily);

private:
    friend class OdDxfReader;
    double size_ = 0, priorSize_ = 0, xScale_ = 1, oblique_ = 0;
    std::string_view fileName_, bigFontFileName_, typeface_;
    int32_t fontFlags_ = 0;
};

// Its variables that format a measurement, draw the text background and
// name the line types are those of OdDbDimStyleVariables.
class OdDbDimStyleTableRecord : public OdDbSymbolTableRecord, public OdDbDimStyleVariables {
public:
    ODRX_DECLARE_MEMBERS(OdDbDimStyleTableRecord)
    // The text style of the dimension text (null: the drawing's standard).
    OdDbObjectId dimtxsty() const { return dimtxsty_; }
    // Whether the two ends use their own arrow blocks dimblk1 and dimblk2;
    // otherwise both use dimblk. A null block is the default closed arrow.
    bool dimsah() const { return dimsah_; }
    OdDbObjectId dimblk() const { return dimblk_; }
    OdDbObjectId dimblk1() const { return dimblk1_; }
    OdDbObjectId dimblk2() const { return dimblk2_; }
    double dimasz() const { return dimasz_; }
    double dimtxt() const { return dimtxt_; }
    double dimscale() const { return dimscale_; }
    double dimexo() const { return dimexo_; }
    double dimexe() const { return dimexe_; }
    double dimgap() const { return dimgap_; }

private:
    friend class OdDxfReader;
    OdDbObjectId dimtxsty_, dimblk_, dimblk1_, dimblk2_;
    bool dimsah_ = false;
    double dimasz_ = 0.18, dimtxt_ = 0.18, dimscale_ = 1, dimexo_ = 0.0625, dimexe_ = 0.18;
    double dimgap_ = 0.09;
    // References as the file gives them, resolved once everything is read.
    uint64_t txstyHandle_ = 0, blkHandle_ = 0, blk1Handle_ = 0, blk2Handle_ = 0;
    std::string_view blkName_, blk1Name_, blk2Name_;
};

class OdDbBlockTableRecord : public OdDbSymbolTableRecord {
public:
    ODRX_DECLARE_MEMBERS(OdDbBlockTableRecord)
    OdGePoint3d origin() const { return origin_; }
    // The block's entities in the file's order.
    std::span<const OdDbObjectId> entities() const { return entities_; }
    bool isLayout() const;
    bool isAnonymous() const { return blockFlags_ & 1; }
    bool hasAttributeDefinitions() const { return blockFlags_ & 2; }
    bool isFromExternalReference() const { return blockFlags_ & 4; }
    std::string_view pathName() const { return path_; }
    std::string_view comments() const { return comments_; }

private:
    friend class OdDxfReader;
    friend class OdDbDatabase;
    explicit OdDbBlockTableRecord(std::pmr::memory_resource* r) : entities_(r) {}
    OdGePoint3d origin_;
    std::pmr::vector<OdDbObjectId> entities_;
    int16_t blockFlags_ = 0;
    std::string_view path_, comments_;
    bool defined_ = false;  // a BLOCK of the BLOCKS section filled it
    uint32_t placing_ = 0;  // while reading: its list of entities in the reader
};

#define OD_KIT_RECORD(Cls)                                  \
    class Cls : public OdDbSymbolTableRecord {              \
    public:                                                 \
        ODRX_DECLARE_MEMBERS(Cls)                           \
    };
OD_KIT_RECORD(OdDbViewportTableRecord)
OD_KIT_RECORD(OdDbViewTableRecord)
OD_KIT_RECORD(OdDbUCSTableRecord)
OD_KIT_RECORD(OdDbRegAppTableRecord)
#undef OD_KIT_RECORD

class OdDbSymbolTable : public OdDbObject {
public:
    // The table's class is that of its kind (OdDbLayerTable::desc() ...).
    static const OdRxClass* desc();
    explicit OdDbSymbolTable(std::pmr::memory_resource* r, const OdRxClass* c)
        : records_(r), class_(c) {}
    const OdRxClass* isA() const override { return class_; }
    // The records in the file's order (records the kit added come last).
    std::span<const OdDbObjectId> records() const { return records_; }
    // The record of that name (compared without regard to case), or null.
    OdDbObjectId getAt(std::string_view name) const;
    bool has(std::string_view name) const { return !getAt(name).isNull(); }

private:
    friend class OdDxfReader;
    friend class OdDbDatabase;
    std::pmr::vector<OdDbObjectId> records_;
    const OdRxClass* class_;
};

#define OD_KIT_TABLE(Cls)                        \
    class Cls {                                  \
    public:                                      \
        static const OdRxClass* desc();          \
    };
OD_KIT_TABLE(OdDbLayerTable)
OD_KIT_TABLE(OdDbLinetypeTable)
OD_KIT_TABLE(OdDbTextStyleTable)
OD_KIT_TABLE(OdDbDimStyleTable)
OD_KIT_TABLE(OdDbBlockTable)
OD_KIT_TABLE(OdDbViewportTable)
OD_KIT_TABLE(OdDbViewTable)
OD_KIT_TABLE(OdDbUCSTable)
OD_KIT_TABLE(OdDbRegAppTable)
#undef OD_KIT_TABLE

// Case-blind comparison of ASCII names, as DXF compares table names.
bool odNamesEqual(std::string_view a, std::string_view b);
