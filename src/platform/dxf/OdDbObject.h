// Objects of a drawing database: their handles and identifiers, their colours,
// and the bases of every object (OdDbObject) and every entity (OdDbEntity).
// A database owns all its objects; identifiers and pointers stay valid as
// long as it lives. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dxf/OdGePoint3d.h"
#include "platform/dxf/OdRxObject.h"

class OdDbDatabase;
class OdDbObject;

namespace OdDb {

// The versions of the format a drawing was saved in, as the kit numbers them.
enum DwgVersion : int {
    kDHL_Unknown = 0,
    vAC09 = 16,  // AC1009, R11 and R12
    vAC12 = 19,  // AC1012, R13
    vAC14 = 21,  // AC1014, R14
    vAC15 = 23,  // AC1015, 2000
    vAC18 = 25,  // AC1018, 2004
    vAC21 = 27,  // AC1021, 2007
    vAC24 = 29,  // AC1024, 2010
    vAC27 = 31,  // AC1027, 2013
    vAC32 = 33,  // AC1032, 2018
};

// The file format signature of a version ("AC1014"); "" for none the kit
// knows.
const char* DwgVersionToStr(DwgVersion version);

// Line weights in hundredths of a millimetre, and the three special values.
enum LineWeight : int {
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3,
};

}  // namespace OdDb

// A handle: the number that names an object inside its drawing (hexadecimal in
// the file).
class OdDbHandle {
public:
    OdDbHandle() = default;
    explicit OdDbHandle(uint64_t v) : value_(v) {}
    uint64_t value() const { return value_; }
    bool isNull() const { return value_ == 0; }
    // Upper-case hexadecimal without leading zeros ("1F"; "0" for none).
    std::string ascii() const;
    bool operator==(const OdDbHandle&) const = default;

private:
    uint64_t value_ = 0;
};

// Identifies an object of a database; null when it refers to nothing.
class OdDbObjectId {
public:
    OdDbObjectId() = default;
    explicit OdDbObjectId(OdDbObject* o) : object_(o) {}
    bool isNull() const { return object_ == nullptr; }
    // The object, or null for a null identifier.
    OdDbObject* openObject() const { return object_; }
    // The object; OdError eNullObjectId for a null identifier.
    OdDbObject* safeOpenObject() const;
    OdDbHandle getHandle() const;
    bool operator==(const OdDbObjectId&) const = default;

private:
    OdDbObject* object_ = nullptr;
};

// A colour as entities and layers carry it.
class OdCmColor {
public:
    enum ColorMethod : uint8_t {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        kByColor = 0xC2,  // a true colour, red, green and blue
        kByACI = 0xC3,    // an index of the drawing colour palette
        kForeground = 0xC5,
        kNone = 0xC8,
    };

    ColorMethod colorMethod() const { return method_; }
    bool isByLayer() const { return method_ == kByLayer; }
    bool isByBlock() const { return method_ == kByBlock; }
    bool isByColor() const { return method_ == kByColor; }
    bool isByACI() const { return method_ == kByACI; }
    bool isForeground() const { return method_ == kForeground; }
    bool isNone() const { return method_ == kNone; }
    // The palette index (for ByLayer 256, ByBlock 0).
    int16_t colorIndex() const { return index_; }
    uint8_t red() const { return uint8_t(rgb_ >> 16); }
    uint8_t green() const { return uint8_t(rgb_ >> 8); }
    uint8_t blue() const { return uint8_t(rgb_); }

    // A palette index as the file gives it: 0 by block, 256 by layer, 257 none.
    void setColorIndex(int16_t index);
    void setRGB(uint8_t r, uint8_t g, uint8_t b);
    // The palette index nearest to a true colour (the index itself for an
    // indexed colour).
    int16_t nearestColorIndex() const;

    // The drawing palette: an index 0 to 255 as red, green and blue from 0
    // to 1 (false for an index outside). Indices 10 to 249 run through six
    // hue sectors, five brightnesses and two saturations; 250 to 255 are
    // greys.
    static bool indexToRgb(int index, double& r, double& g, double& b);
    // The index of the palette colour nearest to r, g, b (0 to 1): greys
    // only for equal components, else 1 to 255, the first on ties; 255 is
    // answered as 7. -1 for a component outside 0 to 1.
    static int rgbToIndex(double r, double g, double b);

private:
    ColorMethod method_ = kByLayer;
    int16_t index_ = 256;
    uint32_t rgb_ = 0;
};

class OdDbObject : public OdRxObject {
public:
    ODRX_DECLARE_MEMBERS(OdDbObject)

    OdDbObjectId objectId() { return OdDbObjectId(this); }
    OdDbHandle getDbHandle() const { return handle_; }
    OdDbObjectId ownerId() const { return owner_; }
    OdDbDatabase* database() const { return database_; }

    // Filled by the reader.
    void setDbHandle(OdDbHandle h) { handle_ = h; }
    void setOwnerId(OdDbObjectId id) { owner_ = id; }
    void setDatabase(OdDbDatabase* db) { database_ = db; }

private:
    OdDbHandle handle_;
    OdDbObjectId owner_;
    OdDbDatabase* database_ = nullptr;
};

// An object of a class the kit does not model: it keeps the class name that
// the drawing gives it.
class OdDbUnknownObject : public OdDbObject {
public:
    explicit OdDbUnknownObject(const OdRxClass* c) : class_(c) {}
    const OdRxClass* isA() const override { return class_; }

private:
    const OdRxClass* class_;
};

class OdDbLayerTableRecord;

class OdDbEntity : public OdDbObject {
public:
    ODRX_DECLARE_MEMBERS(OdDbEntity)

    OdDbObjectId layerId() const { return layer_; }
    // The name of the entity's layer.
    std::string_view layer() const;
    // The line type name as the drawing gives it ("ByLayer" when none).
    std::string_view linetype() const { return linetype_; }
    const OdCmColor& color() const { return color_; }
    OdDb::LineWeight lineWeight() const { return lineWeight_; }
    double linetypeScale() const { return linetypeScale_; }
    bool isVisible() const { return visible_; }
    // The block table record that holds the entity.
    OdDbObjectId blockId() const { return ownerId(); }

    // Whether the entity lies in one plane, and that plane as an origin and
    // two axes (false when it has none).
    virtual bool isPlanar() const { return false; }
    virtual bool getPlane(OdGePoint3d& origin, OdGeVector3d& uAxis, OdGeVector3d& vAxis) const;

    void setLayer(OdDbObjectId id) { layer_ = id; }
    void setLinetype(std::string_view name) { linetype_ = name; }
    void setColor(const OdCmColor& c) { color_ = c; }
    void setLineWeight(OdDb::LineWeight w) { lineWeight_ = w; }
    void setLinetypeScale(double s) { linetypeScale_ = s; }
    void setVisibility(bool v) { visible_ = v; }

private:
    OdDbObjectId layer_;
    std::string_view linetype_ = "ByLayer";
    OdCmColor color_;
    OdDb::LineWeight lineWeight_ = OdDb::kLnWtByLayer;
    double linetypeScale_ = 1.0;
    bool visible_ = true;
};

// An entity of a class the kit does not model (a multileader, a surface, an
// underlay...): it keeps the class name that the drawing gives it, and its
// class derives from OdDbEntity.
class OdDbUnknownEntity : public OdDbEntity {
public:
    explicit OdDbUnknownEntity(const OdRxClass* c) : class_(c) {}
    const OdRxClass* isA() const override { return class_; }

private:
    const OdRxClass* class_;
};
