/*
 * Registers the record and table classes and implements name lookup, name checks and the setters
 * of the records. Texts are held as views: a setter passes them to the record's database when
 * there is one, and otherwise keeps the caller's view, which must then outlive its use. Setters
 * that can refuse their input check it before they change the record.
 */
#include "platform/dxf/OdDbSymbolTableRecord.h"

#include <string>
#include <vector>

#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdError.h"

ODRX_DEFINE_MEMBERS(OdDbSymbolTableRecord, OdDbObject, "AcDbSymbolTableRecord", "")
ODRX_DEFINE_MEMBERS(OdDbLayerTableRecord, OdDbSymbolTableRecord, "AcDbLayerTableRecord", "LAYER")
ODRX_DEFINE_MEMBERS(OdDbLinetypeTableRecord, OdDbSymbolTableRecord, "AcDbLinetypeTableRecord",
                    "LTYPE")
ODRX_DEFINE_MEMBERS(OdDbTextStyleTableRecord, OdDbSymbolTableRecord, "AcDbTextStyleTableRecord",
                    "STYLE")
ODRX_DEFINE_MEMBERS(OdDbDimStyleTableRecord, OdDbSymbolTableRecord, "AcDbDimStyleTableRecord",
                    "DIMSTYLE")
ODRX_DEFINE_MEMBERS(OdDbBlockTableRecord, OdDbSymbolTableRecord, "AcDbBlockTableRecord",
                    "BLOCK_RECORD")
ODRX_DEFINE_MEMBERS(OdDbViewportTableRecord, OdDbSymbolTableRecord, "AcDbViewportTableRecord",
                    "VPORT")
ODRX_DEFINE_MEMBERS(OdDbViewTableRecord, OdDbSymbolTableRecord, "AcDbViewTableRecord", "VIEW")
ODRX_DEFINE_MEMBERS(OdDbUCSTableRecord, OdDbSymbolTableRecord, "AcDbUCSTableRecord", "UCS")
ODRX_DEFINE_MEMBERS(OdDbRegAppTableRecord, OdDbSymbolTableRecord, "AcDbRegAppTableRecord",
                    "APPID")

const OdRxClass* OdDbSymbolTable::desc() {
    static const OdRxClass* c =
        odrxRegisterKitClass("AcDbSymbolTable", OdDbObject::desc(), "TABLE");
    return c;
}

// These classes only supply a descriptor; the table objects are OdDbSymbolTable instances that
// carry it and return it from isA().
#define OD_TABLE_CLASS(Cls, name)                                                       \
    const OdRxClass* Cls::desc() {                                                      \
        static const OdRxClass* c = odrxRegisterKitClass(name, OdDbSymbolTable::desc(), "TABLE"); \
        return c;                                                                       \
    }
OD_TABLE_CLASS(OdDbLayerTable, "AcDbLayerTable")
OD_TABLE_CLASS(OdDbLinetypeTable, "AcDbLinetypeTable")
OD_TABLE_CLASS(OdDbTextStyleTable, "AcDbTextStyleTable")
OD_TABLE_CLASS(OdDbDimStyleTable, "AcDbDimStyleTable")
OD_TABLE_CLASS(OdDbBlockTable, "AcDbBlockTable")
OD_TABLE_CLASS(OdDbViewportTable, "AcDbViewportTable")
OD_TABLE_CLASS(OdDbViewTable, "AcDbViewTable")
OD_TABLE_CLASS(OdDbUCSTable, "AcDbUCSTable")
OD_TABLE_CLASS(OdDbRegAppTable, "AcDbRegAppTable")
#undef OD_TABLE_CLASS

bool odNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only a to z are folded, so other UTF-8 bytes must match exactly: "Wall" equals "WALL",
        // but "é" differs from "É".
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

OdDbObjectId OdDbSymbolTable::getAt(std::string_view name) const {
    // A linear search in record order, so the first of two equal names wins. The cast is
    // unchecked: each identifier must refer to a symbol table record.
    for (OdDbObjectId id : records_) {
        auto* r = static_cast<const OdDbSymbolTableRecord*>(id.openObject());
        if (odNamesEqual(r->getName(), name))
            return id;
    }
    return {};
}

double OdDbLinetypeTableRecord::dashLengthAt(int i) const {
    if (i < 0 || i >= numDashes())
        throw OdError(eInvalidInput, "dash out of range");
    return dashes_[size_t(i)];
}

void OdDbTextStyleTableRecord::font(std::string_view& typeface, bool& bold, bool& italic,
                                    int& charset, int& pitchAndFamily) const {
    typeface = typeface_;
    // The style's extended data: italic 0x2000000, bold 0x1000000.
    italic = fontFlags_ & 0x2000000;
    bold = fontFlags_ & 0x1000000;
    // Bits 8 to 15 hold the character set and bits 0 to 7 the pitch and family, as setFont() packs
    // them.
    charset = (fontFlags_ >> 8) & 0xFF;
    pitchAndFamily = fontFlags_ & 0xFF;
}

bool OdDbBlockTableRecord::isLayout() const {
    std::string_view n = getName();
    // The starred names match by prefix, so "*Paper_Space0" counts as a layout; the "$" names must
    // match in full.
    auto starts = [&](std::string_view p) { return n.size() >= p.size() && odNamesEqual(n.substr(0, p.size()), p); };
    return starts("*Model_Space") || starts("*Paper_Space") || odNamesEqual(n, "$MODEL_SPACE") ||
           odNamesEqual(n, "$PAPER_SPACE");
}

bool OdDbSymbolTableRecord::isValidName(std::string_view name) {
    if (name.empty() || name.size() > 255)
        return false;
    // A leading '*' marks the anonymous and the layout blocks.
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // Without the unsigned cast, UTF-8 bytes above 127 would be negative where char is signed
        // and be refused as control characters. "*U12" passes, "A*B" does not.
        if (static_cast<unsigned char>(c) < 32 || (c == '*' && i > 0) ||
            std::string_view("<>/\\\":;?|=`").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

void OdDbSymbolTableRecord::setName(std::string_view name) {
    if (!isValidName(name))
        throw OdError(eInvalidInput, "the name \"" + std::string(name) + "\"");
    name_ = database() != nullptr ? database()->keep(name) : name;
}

void OdDbLayerTableRecord::setLinetypeObjectId(OdDbObjectId id) {
    auto* l = OdDbLinetypeTableRecord::cast(id.openObject());
    if (l == nullptr)
        throw OdError(eInvalidInput, "no line type");
    linetypeId_ = id;
    // The name is taken at this moment; renaming the line type later doesn't change what the layer
    // reports.
    linetype_ = l->getName();
}

void OdDbLinetypeTableRecord::setComments(std::string_view text) {
    comments_ = database() != nullptr ? database()->keep(text) : text;
}

void OdDbLinetypeTableRecord::setNumDashes(int n) {
    // A database is required even for no dashes, since it holds the array.
    if (n < 0 || n > 12 || database() == nullptr)
        throw OdError(eInvalidInput, "dash count");
    // Earlier lengths are dropped, not carried over, and the pattern length stays as it was. Call
    // this before setDashLengthAt(), which accepts only indices below the count set here.
    std::vector<double> zeros(size_t(n), 0.0);
    dashes_ = database()->keepArray<double>(zeros);
}

void OdDbLinetypeTableRecord::setDashLengthAt(int i, double length) {
    if (i < 0 || i >= numDashes())
        throw OdError(eInvalidInput, "dash out of range");
    const_cast<double&>(dashes_[size_t(i)]) = length;
}

void OdDbTextStyleTableRecord::setFileName(std::string_view name) {
    fileName_ = database() != nullptr ? database()->keep(name) : name;
}

void OdDbTextStyleTableRecord::setFont(std::string_view typeface, bool bold, bool italic, int charset,
                                       int pitchAndFamily) {
    typeface_ = database() != nullptr ? database()->keep(typeface) : typeface;
    // Masking keeps an oversized value out of its neighbours' bits. Bold with character set 204
    // and pitch 34 packs to 0x100CC22, which font() splits again.
    fontFlags_ = (italic ? 0x2000000 : 0) | (bold ? 0x1000000 : 0) | ((charset & 0xFF) << 8) |
                 (pitchAndFamily & 0xFF);
}
