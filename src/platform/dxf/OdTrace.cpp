/*
 * Turns values and whole entities into the indented lines of the trace. A line is measured by
 * Layout first, then room is asked of the console, Fill writes into it, and odConsoleLineWritten
 * reports the bytes used. Ready text goes through writeLine, while numbers and points are
 * formatted straight into the console's room by WriteNumberLine, without a string in between. The
 * toString functions give the same forms as strings. The dump functions write an entity's header
 * at the given level and its fields one level deeper, with shared groups of fields in dumpDimLines
 * and dumpTextLines.
 */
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
#include "platform/dxf/OdDbDimension.h"
#include "platform/dxf/OdDbEntity.h"
#include "platform/dxf/OdDbLeader.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbText.h"

namespace {

// Characters (code points) of UTF-8 text.
size_t Characters(std::string_view s) {
    // Continuation bytes have the bit form 10xxxxxx, so counting all the others counts code
    // points: the two bytes C3 A9 count as one.
    size_t n = 0;
    for (char c : s)
        n += (uint8_t(c) & 0xC0) != 0x80;
    return n;
}

// The most characters that one number of the trace takes ("%.4f" of the
// largest double has 309 digits before the point), and a tuple of three.
constexpr size_t kNumberMax = 400;
// The 4 is for two brackets and two blanks.
constexpr size_t kTupleMax = 3 * kNumberMax + 4;

// "%.<P>f" of one value, written at `at`; returns its end. The value is
// scaled by 10^P in one product; the product's fraction decides the
// rounding, except at exactly one half, where the product's own rounding
// error, computed exactly, tells whether the value lies above, below or on
// the half, which goes to the even digit as printf does. Large and
// non-finite values go through to_chars.
template <int P>
char* PutFixedDigits(char* at, double v) {
    // A P above 4 would also get 10000 here, so PutFixed sends only 0 to 4 to this template.
    constexpr uint64_t kPower = P == 0 ? 1 : P == 1 ? 10 : P == 2 ? 100 : P == 3 ? 1000 : 10000;
    constexpr double kScale = double(kPower);
    const double a = std::fabs(v);
    const double scaled = a * kScale;
    // Written as a negated comparison so that NaN, which fails every comparison, takes this branch
    // as well. From 2^52 on a double has no fraction left to round.
    if (!(scaled < 0x1p52)) {
        const auto r = std::to_chars(at, at + kNumberMax, v, std::chars_format::fixed, P);
        return r.ec == std::errc() ? r.ptr : at;
    }
    const uint64_t whole = uint64_t(scaled);         // the floor: scaled is not negative
    const double fraction = scaled - double(whole);  // exact below 2^52
    // Rounding the product can land on a half but cannot cross one, so any other fraction is
    // already on the right side. Only an exact 0.5 needs the closer look below.
    bool up = fraction > 0.5;
    if (fraction == 0.5) {
        // The product's exact error (Dekker's product: kScale has at most
        // 14 significant bits, so both partial products are exact).
        const double split = a * 134217729.0;  // 2^27 + 1
        // The order of these operations matters. Algebraically high equals a and low is 0, so a
        // build that lets the compiler regroup floating-point arithmetic would lose the error
        // term.
        const double high = split - (split - a), low = a - high;
        const double error = (high * kScale - scaled) + low * kScale;
        // With P = 1, 0.25 gives exactly 2.5: the error is 0 and 2 is even, so the result is
        // "0.2". 0.45 also gives 4.5, but the double lies just above 0.45, so the error is
        // positive and the result is "0.5".
        up = error > 0 || (error == 0 && (whole & 1) != 0);
    }
    // For example -2.375 with P = 2 scales to 237.5; 237 is odd, so digits becomes 238 and the
    // text "-2.38".
    const uint64_t digits = whole + (up ? 1 : 0);
    // The sign bit is tested rather than v < 0, so negative zero, and a negative value that rounds
    // to zero, keep their minus sign as in printf.
    if (std::signbit(v))
        *at++ = '-';
    at = std::to_chars(at, at + 24, digits / kPower).ptr;
    if constexpr (P > 0) {
        *at++ = '.';
        // Filled from the right so that leading zeros of the fraction survive: 1.05 with P = 2 has
        // digits 105 and rest 5, written as "05".
        uint64_t rest = digits % kPower;
        for (int i = P - 1; i >= 0; --i, rest /= 10)
            at[i] = char('0' + rest % 10);
        at += P;
    }
    return at;
}

// The switch turns the run-time precision into a template argument, so that the power of ten is a
// constant in each case. Other precisions take the slower general conversion.
char* PutFixed(char* at, double v, int precision) {
    switch (precision) {
    case 0: return PutFixedDigits<0>(at, v);
    case 1: return PutFixedDigits<1>(at, v);
    case 2: return PutFixedDigits<2>(at, v);
    case 3: return PutFixedDigits<3>(at, v);
    case 4: return PutFixedDigits<4>(at, v);
    }
    const auto r = std::to_chars(at, at + kNumberMax, v, std::chars_format::fixed, precision);
    return r.ec == std::errc() ? r.ptr : at;
}

// "[%.1f %.1f ...]", of up to three values.
char* PutTuple(char* at, std::initializer_list<double> values) {
    *at++ = '[';
    bool first = true;
    for (double v : values) {
        if (!first)
            *at++ = ' ';
        first = false;
        at = PutFixed(at, v, 1);
    }
    *at++ = ']';
    return at;
}

// The buffer is sized for three values; a longer list would run past it.
void AppendTuple(std::string& out, std::initializer_list<double> values) {
    char buffer[kTupleMax];
    out.append(buffer, size_t(PutTuple(buffer, values) - buffer));
}

// Indexed by the text's horizontal mode number; dumpTextLines checks that it is 0 to 5 before
// looking here.
const char* const kHorizontalModes[] = {"kTextLeft", "kTextCenter", "kTextRight",
                                        "kTextAlign", "kTextMid", "kTextFit"};
// Likewise indexed by the vertical mode number, 0 to 3.
const char* const kVerticalModes[] = {"kTextBase", "kTextBottom", "kTextVertMid", "kTextTop"};

}  // namespace

namespace {

// The pieces of a trace line: indentation, label, then before the value
// either one blank or the filler up to the column (and blanks past the
// filler's end).
struct TraceLayout {
    // All are counts of bytes. The column arithmetic in Layout, however, counts the label in
    // characters, so that a label with multi-byte characters still lines up.
    size_t blanks = 0, dots = 0, pad = 0, gap = 0, size = 0;
    int column = 0;
};

// With column 40, level 1 and label "Center", n is 2 + 6 = 8, so 32 filler characters lead up to
// the value. With column 70 the filler stops at 60, which gives 52 filler characters and 10
// blanks.
TraceLayout Layout(int level, std::string_view label, std::string_view value, int column) {
    static constexpr long kFillerSize = 60;
    TraceLayout t;
    t.column = column;
    // The indentation stops growing at 60 blanks, because Fill copies it as a single block of 64.
    t.blanks = level <= 0 ? 0 : level > 30 ? 60 : size_t(2 * level);
    // Without a value the line ends right after the label, with no filler.
    if (!value.empty()) {
        const long n = long(t.blanks + Characters(label));
        // A label that reaches or passes the column pushes the value to the right, one blank
        // behind it.
        if (column - n <= 0) {
            t.gap = 1;
        } else {
            const long end = std::min<long>(column, kFillerSize);
            t.dots = n < end ? size_t(end - n) : 0;
            t.pad = column > end ? size_t(column - std::max(end, n)) : 0;
        }
    }
    t.size = t.blanks + label.size() + t.gap + t.dots + t.pad + value.size();
    return t;
}

// Room past the line that Fill may write over: it copies the indentation
// and the filler in whole blocks of that size.
constexpr size_t kSlack = 64;

// Writes the line's t.size bytes at `at`, and may write over the kSlack
// bytes that follow.
void Fill(char* at, const TraceLayout& t, std::string_view label, std::string_view value) {
    // The filler puts a period at every even position; it runs on past its
    // 60 characters only for the block copies.
    static constexpr std::string_view kFiller =
        ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . . "
        ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . ";
    static constexpr std::string_view kBlanks =
        "                                                                ";
    // The filler is copied from an offset below 60, so 64 bytes from there still lie inside it.
    static_assert(kBlanks.size() == kSlack && kFiller.size() >= 60 + kSlack);
    // The whole block is written whatever t.blanks is. The line must therefore be written from
    // front to back, each piece covering what the one before it spilled.
    std::memcpy(at, kBlanks.data(), kSlack);
    at += t.blanks;
    std::memcpy(at, label.data(), label.size());
    at += label.size();
    if (t.dots > 0) {
        // This works out to the character column where the label ends. Starting the filler at that
        // offset keeps the periods of successive lines under each other: a label ending at column
        // 7 is followed by a blank first, then a period at column 8.
        const size_t from = size_t(t.column) - t.pad - t.dots;
        std::memcpy(at, kFiller.data() + from, kSlack);
        at += t.dots;
    }
    // Only one of gap and pad can be nonzero. The pad also wipes the filler characters that the
    // block copy left beyond t.dots.
    std::memset(at, ' ', t.gap + t.pad);
    at += t.gap + t.pad;
    if (!value.empty())
        std::memcpy(at, value.data(), value.size());
}

}  // namespace

void formatTraceLine(std::string& out, int level, std::string_view label, std::string_view value,
                     int column) {
    const TraceLayout t = Layout(level, label, value, column);
    // Replaces what `out` held. The label and the value must not be views into `out`, since the
    // resize may move or overwrite its bytes.
    out.resize(t.size + kSlack);
    Fill(out.data(), t, label, value);
    out.resize(t.size);
}

// The line is written once, straight into the console's buffer.
void writeLine(int level, std::string_view label, std::string_view value, int column) {
    const TraceLayout t = Layout(level, label, value, column);
    // Room is requested with the slack included, but only t.size bytes are reported as written. If
    // there is no room, the line is dropped.
    if (char* room = odConsoleLineRoom(t.size + kSlack)) {
        Fill(room, t, label, value);
        odConsoleLineWritten(t.size);
    }
}

namespace {

// The trace's double: 0 near 0, "%.4f" without trailing zeros below one
// digit after the point, "%.4E" from 1000000 on.
char* PutDouble(char* at, double d) {
    // NaN becomes 0 too, and so does a tiny negative value, which therefore prints as "0.0" and
    // not "-0.0". 0.00005 prints as "0.0", 0.00006 as "0.0001".
    if (std::isnan(d) || std::fabs(d) <= 0.000051)
        d = 0.0;
    // For example 1234567 prints as "1.2346E+06". Infinities come this way as well, so the fixed
    // form below sees only values under a million.
    if (std::fabs(d) >= 1000000.0) {
        char buffer[64];
        const int n = std::snprintf(buffer, sizeof buffer, "%.4E", d);
        std::memcpy(at, buffer, size_t(std::clamp(n, 0, int(sizeof buffer) - 1)));
        return at + std::clamp(n, 0, int(sizeof buffer) - 1);
    }
    char* const start = at;
    at = PutFixed(at, d, 4);
    // Stops at the digit after the point: "2.5000" becomes "2.5" and "3.0000" becomes "3.0".
    while (at - start >= 3 && at[-1] == '0' && at[-2] != '.')
        --at;
    return at;
}

// Sixteen bytes are enough, as a 32-bit int takes at most 11 characters with its sign.
char* PutInt(char* at, int i) {
    return std::to_chars(at, at + 16, i).ptr;
}

void AppendDouble(std::string& s, double d) {
    char buffer[kNumberMax];
    s.append(buffer, size_t(PutDouble(buffer, d) - buffer));
}

void AppendInt(std::string& s, int i) {
    char buffer[16];
    s.append(buffer, size_t(PutInt(buffer, i) - buffer));
}

// A line whose value, of at most `most` characters, `put` writes straight
// after the head in the console's room.
template <class Put>
void WriteNumberLine(int level, std::string_view label, size_t most, Put put) {
    // The value is not known yet, so a one-character "0" stands for it. Layout needs a value that
    // is not empty to plan the filler, and taking that one byte off again gives the length of the
    // head.
    const TraceLayout t = Layout(level, label, "0", kTraceColumn);
    const size_t head = t.size - 1;
    if (char* room = odConsoleLineRoom(head + most + kSlack)) {
        // Must run before `put`: the block copies may spill past the head, where the number is
        // then written over them.
        Fill(room, t, label, {});
        // `put` returns the end of what it wrote, so the reported length fits the real number and
        // not the upper bound `most`.
        odConsoleLineWritten(size_t(put(room + head) - room));
    }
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

// Points and vectors show one decimal per coordinate, for example "[1.0 2.5 0.0]", while single
// doubles show up to four.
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
    WriteNumberLine(level, label, 16, [v](char* at) { return PutInt(at, v); });
}

void writeValue(int level, std::string_view label, double v) {
    WriteNumberLine(level, label, kNumberMax, [v](char* at) { return PutDouble(at, v); });
}

void writeValue(int level, std::string_view label, const OdGePoint3d& v) {
    // The lambda holds v by reference, which is fine because WriteNumberLine calls it before
    // returning.
    WriteNumberLine(level, label, kTupleMax, [&v](char* at) { return PutTuple(at, {v.x, v.y, v.z}); });
}

void writeValue(int level, std::string_view label, const OdGeVector3d& v) {
    WriteNumberLine(level, label, kTupleMax, [&v](char* at) { return PutTuple(at, {v.x, v.y, v.z}); });
}

void writeValue(int level, std::string_view label, const OdGePoint2d& v) {
    WriteNumberLine(level, label, kTupleMax, [&v](char* at) { return PutTuple(at, {v.x, v.y}); });
}

// The extra byte of room is for the "d": a quarter turn prints as "90.0d".
void writeDegreeValue(int level, std::string_view label, double radians) {
    WriteNumberLine(level, label, kNumberMax + 1, [radians](char* at) {
        at = PutDouble(at, radians * 180.0 / std::numbers::pi);
        *at++ = 'd';
        return at;
    });
}

// An empty text shows as two quotes, which also keeps the filler on its line, since Layout draws
// none for an empty value.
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

// A symbol table record shows by its name, any other object by its class in angle brackets, and an
// id that opens nothing as "Null".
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
    // Some indexes carry a special meaning of their own and read the same as the colour methods
    // above; an ordinary one such as 1 gives "ACI 1".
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

// The number is put in by hand and the pattern never reaches printf, so other percent signs stay
// as they are. "Vertex %d" with 3 gives "Vertex 3"; only the first %d is replaced.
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
    // The # flag adds the 0x prefix except for zero: 255 gives "0xff" and 0 gives "0". A negative
    // value shows its unsigned bit pattern.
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

// Lengths are measured on the wide text, not in UTF-8 bytes. A text that fits is returned as it
// came, without being converted back.
std::string shortenPath(std::string_view text, int maxLength) {
    const std::wstring path = odUtf8ToWide(text);
    const size_t max = size_t(std::max(maxLength, 0));
    // What is left of the limit once the three dots are counted.
    const size_t keep = max >= 3 ? max - 3 : 0;
    const size_t n = path.size();
    if (n <= max)
        return std::string(text);
    const size_t d = path.rfind(L'\\');
    std::wstring result;
    if (d == std::wstring::npos) {
        result = path.substr(0, keep) + L"...";
    } else {
        // How many leading characters can stay if the dots and everything from the last backslash
        // on are kept. "C:\drawings\plan.dwg" has n = 20 and d = 11; with a limit of 15, k is 3
        // and the result is "C:\...\plan.dwg". The signed type lets k go negative when the file
        // name leaves no room for a beginning.
        const long k = long(d) + long(max) - long(n) - 3;
        if (d > 3 && k > 0)
            result = path.substr(0, size_t(k)) + L"..." + path.substr(d);
        else
            result = L"..." + path.substr(d);
    }
    // The file name alone can exceed the limit; then its end is cut as well.
    if (result.size() > max)
        result = result.substr(0, keep) + L"...";
    return odWideToUtf8(result);
}

void dumpHeader(const OdDbObject* o, int level) {
    // "<class>" and "[handle]", built in place: the header is the one line
    // of every traced entity.
    const OdRxClass* c = o->isA();
    char head[256];
    // A missing class, or a name that does not fit the buffer with its two brackets, takes the
    // slower way through strings.
    if (c == nullptr || c->name().size() + 2 > sizeof head) {
        writeLine(level, toString(c), toString(o->getDbHandle()));
        return;
    }
    const std::string& name = c->name();
    head[0] = '<';
    std::memcpy(head + 1, name.data(), name.size());
    head[name.size() + 1] = '>';
    const uint64_t handle = o->getDbHandle().value();
    // Twenty bytes cover the brackets and the at most 16 hexadecimal digits of a 64-bit handle.
    WriteNumberLine(level, std::string_view(head, name.size() + 2), 20, [handle](char* at) {
        *at++ = '[';
        char* const digits = at;
        at = std::to_chars(at, at + 16, handle, 16).ptr;
        // to_chars writes lower-case digits, and the trace shows capitals: 0x1af becomes "[1AF]".
        for (char* d = digits; d < at; ++d)
            if (*d >= 'a')
                *d = char(*d - 'a' + 'A');
        *at++ = ']';
        return at;
    });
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
    writeDegreeValue(l, "Start Angle", e->startAngle());
    writeDegreeValue(l, "End Angle", e->endAngle());
    writeValue(l, "Normal", e->normal());
    // The curve lines.
    auto at = [&](double t) { return e->center() + major * std::cos(t) + minor * std::sin(t); };
    // The ends are computed from the curve parameters, not from the angles written above, as the
    // two differ when the radii do. Parameter 0 gives the tip of the major axis: centre at the
    // origin and major axis (2, 0, 0) give "[2.0 0.0 0.0]".
    writeValue(l, "Start Point", at(e->startParam()));
    writeValue(l, "End Point", at(e->endParam()));
    writeValue(l, "Closed", e->isClosed());
    writeValue(l, "Periodic", e->isClosed());
    // An open arc gets no area line. Radii 2 and 1 give 6.2832.
    if (e->isClosed())
        writeValue(l, "Area", std::numbers::pi * major.length() * minor.length());
}

void dumpLeader(const OdDbLeader* e, int level) {
    static const char* const kAnnoTypes[] = {"kMText", "kFcf", "kBlockRef", "kNoAnno"};
    dumpHeader(e, level);
    const int l = level + 1;
    writeValue(l, "Dimension Style", e->dimensionStyle());
    writeLine(l, "Annotation");
    // If the annotation does not open, only its header is left out; the type, size and offset
    // lines still follow under the "Annotation" label.
    if (const OdDbObject* annotation = e->annotationObjId().openObject())
        dumpHeader(annotation, l + 1);
    const int type = e->annoTypeValue();
    writeLine(l + 1, "Type", type >= 0 && type < 4 ? kAnnoTypes[type] : "???");
    writeValue(l + 1, "Height", e->annoHeight());
    writeValue(l + 1, "Width", e->annoWidth());
    writeValue(l + 1, "Offset", e->annotationOffset());
    writeValue(l + 1, "X-Direction", e->annotationXDir());
    writeValue(l, "Has Arrowhead", e->hasArrowHead());
    writeValue(l, "Has Hook Line", e->hasHookLine());
    if (e->hasHookLine())
        writeValue(l, "Hook Line on X dir", e->isHookLineOnXDir());
    writeValue(l, "Splined", e->isSplined());
    const auto vertices = e->vertices();
    for (size_t i = 0; i < vertices.size(); ++i)
        writeLine(l, toString("Vertex %d", int(i)), toString(vertices[i]));
    writeValue(l, "Normal", e->normal());
    // The curve lines: a leader is open and has no area.
    if (!vertices.empty()) {
        // The check above is needed because front() and back() are undefined on an empty list.
        writeValue(l, "Start Point", vertices.front());
        writeValue(l, "End Point", vertices.back());
    }
    writeValue(l, "Closed", false);
    writeValue(l, "Periodic", false);
}

// Writes no header and adds no level of its own, so callers pass the level of their fields. They
// call it last, after the lines particular to their kind.
void dumpDimLines(const OdDbDimension* d, int level) {
    // A negative measurement leaves out the formatted line.
    if (d->measurement() >= 0) {
        std::string formatted;
        d->formatMeasurement(formatted, d->measurement(), d->dimensionText());
        writeValue(level, "Formatted Measurement", std::string_view(formatted));
    }
    writeValue(level, "Dimension Style", d->dimensionStyle());
    OdCmColor background;
    uint16_t flags = 0;
    d->getBgrndTxtColor(background, flags);
    writeValue(level, "Background Text Color", background);
    writeValue(level, "BackgroundText Flags", int(flags));
    writeValue(level, "Extension Line 1 Linetype", d->getDimExt1Linetype());
    writeValue(level, "Extension Line 2 Linetype", d->getDimExt2Linetype());
    writeValue(level, "Dim Line Linetype", d->getDimLinetype());
}

void dumpRadialDimension(const OdDbRadialDimension* d, int level) {
    dumpHeader(d, level);
    const int l = level + 1;
    writeValue(l, "Center", d->center());
    writeValue(l, "Chord Point", d->chordPoint());
    writeValue(l, "Leader Length", d->leaderLength());
    dumpDimLines(d, l);
}

void dumpArcDimension(const OdDbArcDimension* d, int level) {
    dumpHeader(d, level);
    const int l = level + 1;
    writeValue(l, "Arc Point", d->arcPoint());
    writeValue(l, "Center Point", d->centerPoint());
    writeLine(l, "Arc symbol", toArcSymbolTypeString(d->arcSymbolType()));
    writeValue(l, "Partial", d->isPartial());
    writeValue(l, "Has leader", d->hasLeader());
    // The leader points are written only when the dimension has a leader, so the number of lines
    // varies.
    if (d->hasLeader()) {
        writeValue(l, "Leader 1 Point", d->leader1Point());
        writeValue(l, "Leader 2 Point", d->leader2Point());
    }
    writeValue(l, "Extension Line 1 Point", d->xLine1Point());
    writeValue(l, "Extension Line 2 Point", d->xLine2Point());
    dumpDimLines(d, l);
}

void dumpBody(const OdDbBody* b, int level) {
    dumpHeader(b, level);
}

void dumpAttribute(const OdDbAttribute* a, int index, int level) {
    // An attribute opens with its class and its index, unlike the header of other entities; the
    // handle therefore gets a line of its own below.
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
    // Passes l, not l + 1, so the text lines stand level with the attribute's own fields.
    dumpTextLines(a, l);
}

void dumpTextLines(const OdDbText* t, int level) {
    // Kept as plain numbers, because they serve both as table indexes, checked below, and for the
    // alignment test.
    const int h = t->horizontalMode(), v = t->verticalMode();
    writeValue(level, "Text String", t->textString());
    writeValue(level, "Text Position", t->position());
    // True only for kTextLeft together with kTextBase, the first entry of each table.
    writeValue(level, "Default Alignment", h == 0 && v == 0);
    writeValue(level, "Alignment Point", t->alignmentPoint());
    writeValue(level, "Height", t->height());
    writeDegreeValue(level, "Rotation", t->rotation());
    writeLine(level, "Horizontal Mode", h >= 0 && h < 6 ? kHorizontalModes[h] : "???");
    writeLine(level, "Vertical Mode", v >= 0 && v < 4 ? kVerticalModes[v] : "???");
    writeValue(level, "Mirrored in X", t->isMirroredInX());
    writeValue(level, "Mirrored in Y", t->isMirroredInY());
    writeDegreeValue(level, "Oblique", t->oblique());
    writeValue(level, "Text Style", t->textStyle());
    writeValue(level, "Width Factor", t->widthFactor());
    writeValue(level, "Normal", t->normal());
    writeValue(level, "Thickness", t->thickness());
}
