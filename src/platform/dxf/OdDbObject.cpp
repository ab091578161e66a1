/*
 * Implements handle text, identifier access, entity defaults and the colour conversions. A colour
 * holds a method, an index and an RGB value, and the method decides which of the two counts.
 * Finding the index for a true colour runs the palette formula over the candidates, so both
 * directions share one definition of the palette.
 */
#include "platform/dxf/OdDbObject.h"

#include <charconv>

#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdError.h"

ODRX_DEFINE_MEMBERS(OdDbObject, OdRxObject, "AcDbObject", "")
ODRX_DEFINE_MEMBERS(OdDbEntity, OdDbObject, "AcDbEntity", "")

const char* OdDb::DwgVersionToStr(DwgVersion version) {
    switch (version) {
        case vAC09: return "AC1009";
        case vAC12: return "AC1012";
        case vAC14: return "AC1014";
        case vAC15: return "AC1015";
        case vAC18: return "AC1018";
        case vAC21: return "AC1021";
        case vAC24: return "AC1024";
        case vAC27: return "AC1027";
        case vAC32: return "AC1032";
        default: return "";
    }
}

std::string OdDbHandle::ascii() const {
    // Upper-case hexadecimal digits, as "%llX" writes them.
    char text[20];
    // At most 16 digits come from 64 bits, so the buffer suffices. No terminator is written, hence
    // the length from end; 0x1f gives "1f", then "1F".
    char* end = std::to_chars(text, text + sizeof text, value_, 16).ptr;
    for (char* c = text; c < end; ++c)
        if (*c >= 'a')
            *c = char(*c - 'a' + 'A');
    return std::string(text, size_t(end - text));
}

OdDbObject* OdDbObjectId::safeOpenObject() const {
    if (!object_)
        throw OdError(eNullObjectId);
    return object_;
}

OdDbHandle OdDbObjectId::getHandle() const {
    return object_ ? object_->getDbHandle() : OdDbHandle();
}

void OdCmColor::setColorIndex(int16_t index) {
    index_ = index;
    if (index == 0)
        method_ = kByBlock;
    else if (index == 256)
        method_ = kByLayer;
    else if (index == 257)
        method_ = kNone;
    else
        method_ = kByACI;
}

// The index is left as it was, so colorIndex() doesn't describe the new colour;
// nearestColorIndex() does.
void OdCmColor::setRGB(uint8_t r, uint8_t g, uint8_t b) {
    method_ = kByColor;
    rgb_ = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

std::string_view OdDbEntity::layer() const {
    auto* l = OdDbLayerTableRecord::cast(layer_.openObject());
    return l ? l->getName() : std::string_view();
}

bool OdDbEntity::getPlane(OdGePoint3d&, OdGeVector3d&, OdGeVector3d&) const {
    return false;
}

bool OdCmColor::indexToRgb(int index, double& r, double& g, double& b) {
    static const double kBase[10][3] = {{1, 1, 1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1},
                                        {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    if (index < 0 || index > 255)
        return false;
    if (index < 10) {
        r = kBase[index][0];
        g = kBase[index][1];
        b = kBase[index][2];
        return true;
    }
    if (index >= 250) {
        // Runs evenly from 0.33 at 250 to 1.0 at 255.
        r = g = b = (index - 250) * 0.134 + 0.33;
        return true;
    }
    static const double kBrightness[5] = {1, 0.65, 0.5, 0.3, 0.15};
    // The inner division is integral, so ten neighbouring indices share one hue, a quarter sector
    // from the next ten. Index 31 gives q = 0.5, sector 0, t = 0.5, full brightness and s = 0.5,
    // hence (1, 0.75, 0.5).
    const double q = ((index - 10) / 10) * 0.25;
    const int sector = int(q);
    const double t = q - sector;
    const double v = kBrightness[(index % 10) / 2];
    const double s = index % 2 != 0 ? 0.5 : 1.0;
    switch (sector) {
        case 0: r = 1; g = 1 - s * (1 - t); b = 1 - s; break;
        case 1: r = 1 - s * t; g = 1; b = 1 - s; break;
        case 2: r = 1 - s; g = 1; b = 1 - s * (1 - t); break;
        case 3: r = 1 - s; g = 1 - s * t; b = 1; break;
        case 4: r = 1 - s * (1 - t); g = 1 - s; b = 1; break;
        default: r = 1; g = 1 - s; b = 1 - s * t; break;
    }
    r *= v;
    g *= v;
    b *= v;
    return true;
}

int OdCmColor::rgbToIndex(double r, double g, double b) {
    // A NaN fails both comparisons and so is refused as well.
    auto inside = [](double c) { return c >= 0 && c <= 1; };
    if (!inside(r) || !inside(g) || !inside(b))
        return -1;
    const bool grey = r == g && g == b;
    int best = -1;
    double bound = 1000;
    // Equal components search only the greys, so black gives 250, although index 7 is black in the
    // table.
    for (int i = grey ? 250 : 1; i <= 255; ++i) {
        double cr, cg, cb;
        indexToRgb(i, cr, cg, cb);
        const double d = (cr - r) * (cr - r) + (cg - g) * (cg - g) + (cb - b) * (cb - b);
        // Strictly less, so the lowest index wins a tie.
        if (d < bound) {
            bound = d;
            best = i;
        }
    }
    return best == 255 ? 7 : best;
}

int16_t OdCmColor::nearestColorIndex() const {
    if (method_ != kByColor)
        return index_;
    return int16_t(rgbToIndex(red() / 255.0, green() / 255.0, blue() / 255.0));
}
