#include "platform/dxf/OdTrace.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbEntity.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbText.h"

namespace {

// Characters (code points) of UTF-8 text.
size_t Characters(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        n += (uint8_t(c) & 0xC0) != 0x80;
    return n;
}

// "%.*f" of one value, appended. Values of the trace's precisions (up to 4
// digits) are rounded through one product with 10^precision: the product is
// off the exact value by at most half a unit in its last place, so its
// nearest integer is the exact value's nearest integer unless the fraction
// lies near one half. Those (exact ties included), large and non-finite
// values go through to_chars, which rounds the exact binary value as printf
// does.
void AppendFixed(std::string& out, double v, int precision) {
    static constexpr double kScale[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    static constexpr uint64_t kPower[] = {1, 10, 100, 1000, 10000};
    if (precision >= 0 && precision <= 4 && std::isfinite(v)) {
        const double scaled = std::fabs(v) * kScale[precision];
        if (scaled < 0x1p52) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;  // exact below 2^52
            if (std::fabs(fraction - 0.5) > scaled * 0x1p-51 + 0x1p-60) {
                const uint64_t digits = uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
                char buffer[32];
                char* at = buffer;
                if (std::signbit(v))
                    *at++ = '-';
                at = std::to_chars(at, buffer + sizeof buffer, digits / kPower[precision]).ptr;
                if (precision > 0) {
                    *at++ = '.';
                    uint64_t rest = digits % kPower[precision];
                    for (int i = precision - 1; i >= 0; --i, rest /= 10)
                        at[i] = char('0' + rest % 10);
                    at += precision;
                }
                out.append(buffer, size_t(at - buffer));
                return;
            }
        }
    }
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, precision);
    out.append(buffer, r.ec == std::errc() ? size_t(r.ptr - buffer) : 0);
}

// "[%.1f %.1f ...]".
void AppendTuple(std::string& out, std::initializer_list<double> values) {
    out.push_back('[');
    bool first = true;
    for (double v : values) {
        if (!first)
            out.push_back(' ');
        first = false;
        AppendFixed(out, v, 1);
    }
    out.push_back(']');
}

const char* const kHorizontalModes[] = {"kTextLeft", "kTextCenter", "kTextRight",
                                        "kTextAlign", "kTextMid", "kTextFit"};
const char* const kVerticalModes[] = {"kTextBase", "kTextBottom", "kTextVertMid", "kTextTop"};

}  // namespace

void formatTraceLine(std::string& out, int level, std::string_view label, std::string_view value,
                     int column) {
    // The filler puts a period at every even position.
    static constexpr std::string_view kFiller =
        ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . . ";
    const size_t blanks = level <= 0 ? 0 : level > 30 ? 60 : size_t(2 * level);
    // The line is sized once and its pieces copied in.
    size_t dots = 0, pad = 0, gap = 0;
    if (!value.empty()) {
        const long n = long(blanks + Characters(label));
        if (column - n <= 0) {
            gap = 1;
        } else {
            const long end = std::min<long>(column, long(kFiller.size()));
            dots = n < end ? size_t(end - n) : 0;
            pad = column > end ? size_t(column - std::max(end, n)) : 0;
        }
    }
    out.resize(blanks + label.size() + gap + dots + pad + value.size());
    char* at = out.data();
    std::memset(at, ' ', blanks);
    at += blanks;
    std::memcpy(at, label.data(), label.size());
    at += label.size();
    if (dots > 0)
        std::memcpy(at, kFiller.data() + (size_t(column) - pad - dots), dots);
    at += dots;
    std::memset(at, ' ', gap + pad);
    at += gap + pad;
    if (!value.empty())
        std::memcpy(at, value.data(), value.size());
}

void writeLine(int level, std::string_view label, std::string_view value, int column) {
    static std::string line;
    formatTraceLine(line, level, label, value, column);
    odPrintConsoleLine(line);
}

namespace {

void AppendDouble(std::string& s, double d) {
    if (std::isnan(d) || std::fabs(d) <= 0.000051)
        d = 0.0;
    if (std::fabs(d) >= 1000000.0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.4E", d);
        s.append(buffer);
        return;
    }
    const size_t start = s.size();
    AppendFixed(s, d, 4);
    while (s.size() >= start + 3 && s.back() == '0' && s[s.size() - 2] != '.')
        s.pop_back();
}

void AppendInt(std::string& s, int i) {
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, i);
    s.append(buffer, size_t(r.ptr - buffer));
}

// The value buffer of writeValue, kept from line to line.
std::string& Value() {
    static std::string value;
    value.clear();
    return value;
}

}  // namespace

std::string toString(bool b) {
    return b ? "true" : "false";
}

std::string toString(int i) {
    std::string s;
    AppendInt(s, i);
    return s;
}

std::string toString(double d) {
    std::string s;
    AppendDouble(s, d);
    return s;
}

std::string toString(const OdGePoint3d& p) {
    std::string s;
    AppendTuple(s, {p.x, p.y, p.z});
    return s;
}

std::string toString(const OdGeVector3d& v) {
    std::string s;
    AppendTuple(s, {v.x, v.y, v.z});
    return s;
}

std::string toString(const OdGePoint2d& p) {
    std::string s;
    AppendTuple(s, {p.x, p.y});
    return s;
}

void writeValue(int level, std::string_view label, bool v) {
    writeLine(level, label, v ? "true" : "false");
}

void writeValue(int level, std::string_view label, int v) {
    std::string& s = Value();
    AppendInt(s, v);
    writeLine(level, label, s);
}

void writeValue(int level, std::string_view label, double v) {
    std::string& s = Value();
    AppendDouble(s, v);
    writeLine(level, label, s);
}

void writeValue(int level, std::string_view label, const OdGePoint3d& v) {
    std::string& s = Value();
    AppendTuple(s, {v.x, v.y, v.z});
    writeLine(level, label, s);
}

void writeValue(int level, std::string_view label, const OdGeVector3d& v) {
    std::string& s = Value();
    AppendTuple(s, {v.x, v.y, v.z});
    writeLine(level, label, s);
}

void writeValue(int level, std::string_view label, const OdGePoint2d& v) {
    std::string& s = Value();
    AppendTuple(s, {v.x, v.y});
    writeLine(level, label, s);
}

std::string toString(std::string_view text) {
    return text.empty() ? std::string("\"\"") : std::string(text);
}

std::string toString(const char* text) {
    return toString(std::string_view(text != nullptr ? text : ""));
}

std::string toString(const OdDbHandle& h) {
    return "[" + h.ascii() + "]";
}

std::string toString(const OdRxClass* c) {
    return c != nullptr ? "<" + c->name() + ">" : std::string("<>");
}

std::string toString(const OdDbObjectId& id) {
    const OdDbObject* o = id.openObject();
    if (o == nullptr)
        return "Null";
    if (const auto* record = OdDbSymbolTableRecord::cast(o))
        return toString(record->getName());
    return toString(o->isA());
}

std::string toString(const OdCmColor& c) {
    switch (c.colorMethod()) {
    case OdCmColor::kByLayer: return "ByLayer";
    case OdCmColor::kByBlock: return "ByBlock";
    case OdCmColor::kForeground: return "Foreground";
    case OdCmColor::kNone: return "None";
    case OdCmColor::kByColor:
        return "ByColor r" + std::to_string(c.red()) + ":g" + std::to_string(c.green()) + ":b" +
               std::to_string(c.blue());
    case OdCmColor::kByACI:
        switch (c.colorIndex()) {
        case 256: return "ByLayer";
        case 0: return "ByBlock";
        case 7: return "Foreground";
        case 257: return "None";
        default: return "ACI " + std::to_string(c.colorIndex());
        }
    }
    return "???";
}

std::string toString(OdDb::LineWeight w) {
    switch (w) {
    case OdDb::kLnWtByLayer: return "kLnWtByLayer";
    case OdDb::kLnWtByBlock: return "kLnWtByBlock";
    case OdDb::kLnWtByLwDefault: return "kLnWtByLwDefault";
    }
    static constexpr int kWeights[] = {0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40,  50,
                                       53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    for (int k : kWeights) {
        if (int(w) == k) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "kLnWt%03d", k);
            return buffer;
        }
    }
    return "???";
}

std::string toString(const char* pattern, int index) {
    // The pattern holds one %d.
    std::string p(pattern != nullptr ? pattern : "");
    const size_t at = p.find("%d");
    if (at == std::string::npos)
        return p;
    return p.substr(0, at) + std::to_string(index) + p.substr(at + 2);
}

std::string toDegreeString(double radians) {
    return toString(radians * 180.0 / std::numbers::pi) + "d";
}

std::string toHexString(int i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%#x", unsigned(i));
    return buffer;
}

std::string toArcSymbolTypeString(int type) {
    switch (type) {
    case 0: return "Precedes text";
    case 1: return "Above text";
    case 2: return "None";
    }
    return "???";
}

std::string toOdGiVisibilityString(int visibility) {
    switch (visibility) {
    case 0: return "kOdGiInvisible";
    case 1: return "kOdGiVisible";
    }
    return "???";
}

std::string shortenPath(std::string_view text, int maxLength) {
    const std::wstring path = odUtf8ToWide(text);
    const size_t max = size_t(std::max(maxLength, 0));
    const size_t keep = max >= 3 ? max - 3 : 0;
    const size_t n = path.size();
    if (n <= max)
        return std::string(text);
    const size_t d = path.rfind(L'\\');
    std::wstring result;
    if (d == std::wstring::npos) {
        result = path.substr(0, keep) + L"...";
    } else {
        const long k = long(d) + long(max) - long(n) - 3;
        if (d > 3 && k > 0)
            result = path.substr(0, size_t(k)) + L"..." + path.substr(d);
        else
            result = L"..." + path.substr(d);
    }
    if (result.size() > max)
        result = result.substr(0, keep) + L"...";
    return odWideToUtf8(result);
}

void dumpHeader(const OdDbObject* o, int level) {
    writeLine(level, toString(o->isA()), toString(o->getDbHandle()));
}

void dumpEllipse(const OdDbEllipse* e, int level) {
    dumpHeader(e, level);
    const int l = level + 1;
    const OdGeVector3d major = e->majorAxis(), minor = e->minorAxis();
    writeValue(l, "Center", e->center());
    writeValue(l, "Major Axis", major);
    writeValue(l, "Minor Axis", minor);
    writeValue(l, "Major Radius", major.length());
    writeValue(l, "Minor Radius", minor.length());
    writeValue(l, "Radius Ratio", e->radiusRatio());
    writeLine(l, "Start Angle", toDegreeString(e->startAngle()));
    writeLine(l, "End Angle", toDegreeString(e->endAngle()));
    writeValue(l, "Normal", e->normal());
    // The curve lines.
    auto at = [&](double t) { return e->center() + major * std::cos(t) + minor * std::sin(t); };
    writeValue(l, "Start Point", at(e->startParam()));
    writeValue(l, "End Point", at(e->endParam()));
    writeValue(l, "Closed", e->isClosed());
    writeValue(l, "Periodic", e->isClosed());
    if (e->isClosed())
        writeValue(l, "Area", std::numbers::pi * major.length() * minor.length());
}

void dumpBody(const OdDbBody* b, int level) {
    dumpHeader(b, level);
}

void dumpAttribute(const OdDbAttribute* a, int index, int level) {
    writeLine(level, toString(a->isA()), toString(index));
    const int l = level + 1;
    writeValue(l, "Handle", a->getDbHandle());
    writeValue(l, "Tag", a->tag());
    writeValue(l, "Field Length", int(a->fieldLength()));
    writeValue(l, "Invisible", a->isInvisible());
    writeValue(l, "Preset", a->isPreset());
    writeValue(l, "Verifiable", a->isVerifiable());
    // The reader keeps no position lock: attributes read unlocked.
    writeValue(l, "Locked in Position", false);
    writeValue(l, "Constant", a->isConstant());
    dumpTextLines(a, l);
}

void dumpTextLines(const OdDbText* t, int level) {
    const int h = t->horizontalMode(), v = t->verticalMode();
    writeValue(level, "Text String", t->textString());
    writeValue(level, "Text Position", t->position());
    writeValue(level, "Default Alignment", h == 0 && v == 0);
    writeValue(level, "Alignment Point", t->alignmentPoint());
    writeValue(level, "Height", t->height());
    writeLine(level, "Rotation", toDegreeString(t->rotation()));
    writeLine(level, "Horizontal Mode", h >= 0 && h < 6 ? kHorizontalModes[h] : "???");
    writeLine(level, "Vertical Mode", v >= 0 && v < 4 ? kVerticalModes[v] : "???");
    writeValue(level, "Mirrored in X", t->isMirroredInX());
    writeValue(level, "Mirrored in Y", t->isMirroredInY());
    writeLine(level, "Oblique", toDegreeString(t->oblique()));
    writeValue(level, "Text Style", t->textStyle());
    writeValue(level, "Width Factor", t->widthFactor());
    writeValue(level, "Normal", t->normal());
    writeValue(level, "Thickness", t->thickness());
}
