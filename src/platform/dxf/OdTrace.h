// The trace of what a drawing import reads, written to the console (the
// session log): one line per property, a label and a value, indented by
// nesting level, values from column 38 on. The texts of the kit's values
// that it uses are here too, with the path shortening that the import also
// applies to font file names.
//
// Texts are UTF-8; lengths and columns count characters.
#pragma once

#include <string>
#include <string_view>

#include "platform/dxf/OdDbObject.h"

class OdDbArcDimension;
class OdDbAttribute;
class OdDbBody;
class OdDbDimension;
class OdDbEllipse;
class OdDbLeader;
class OdDbRadialDimension;
class OdDbText;

// The column every caller gives.
inline constexpr int kTraceColumn = 38;

// Writes one trace line: 2 × level blanks (60 at most), the label, then,
// when there is a value, the filler ". . ." up to the column and the value
// (one blank and the value when the head reaches the column).
void writeLine(int level, std::string_view label, std::string_view value = {},
               int column = kTraceColumn);
// The same line, into `out` (replaced).
void formatTraceLine(std::string& out, int level, std::string_view label, std::string_view value,
                     int column = kTraceColumn);

// Writes a line whose value is the text of v as toString gives it. Numbers,
// flags and points are formatted in a buffer kept from line to line: the
// trace allocates nothing per line for them.
void writeValue(int level, std::string_view label, bool v);
void writeValue(int level, std::string_view label, int v);
void writeValue(int level, std::string_view label, double v);
void writeValue(int level, std::string_view label, const OdGePoint3d& v);
void writeValue(int level, std::string_view label, const OdGeVector3d& v);
void writeValue(int level, std::string_view label, const OdGePoint2d& v);
template <class T>
void writeValue(int level, std::string_view label, const T& v);
// A line whose value is an angle in degrees, as toDegreeString gives it.
void writeDegreeValue(int level, std::string_view label, double radians);

// Texts of values.
std::string toString(bool b);
std::string toString(int i);
// 0.0 within ±0.000051 (and for NaN); "%.4f" without trailing zeros below
// one digit after the point; "%.4E" from 1000000 on.
std::string toString(double d);
std::string toString(const OdGePoint3d& p);   // "[%.1f %.1f %.1f]"
std::string toString(const OdGeVector3d& v);  // "[%.1f %.1f %.1f]"
std::string toString(const OdGePoint2d& p);   // "[%.1f %.1f]"
// The text itself; an empty text gives two double quotes.
std::string toString(std::string_view text);
std::string toString(const char* text);
// "[" + the handle in hexadecimal + "]".
std::string toString(const OdDbHandle& h);
// "<" + the class name + ">".
std::string toString(const OdRxClass* c);
// "Null", a symbol table record's name, or the object's class text.
std::string toString(const OdDbObjectId& id);
// "ByLayer", "ByBlock", "Foreground", "None", "ACI %d", "ByColor r.:g.:b.".
std::string toString(const OdCmColor& c);
// The kit's enumerator: "kLnWt025", "kLnWtByLayer"; "???" outside.
std::string toString(OdDb::LineWeight w);
// A numbered label: the pattern ("Vertex %d") with the index.
std::string toString(const char* pattern, int index);
// Degrees, as a double above, followed by "d".
std::string toDegreeString(double radians);
// "%#x".
std::string toHexString(int i);
// "Precedes text" (0), "Above text" (1), "None" (2), else "???".
std::string toArcSymbolTypeString(int type);
// "kOdGiInvisible" (0), "kOdGiVisible" (1), else "???".
std::string toOdGiVisibilityString(int visibility);
// A path no longer than maxLength stays; otherwise it is cut to maxLength
// characters with "...", keeping what follows its last backslash when it
// can. Only the backslash separates folders.
std::string shortenPath(std::string_view path, int maxLength);

template <class T>
void writeValue(int level, std::string_view label, const T& v) {
    writeLine(level, label, toString(v));
}

// Traces of entities, at level L (their own lines at L + 1).
// The header line: the class text and the handle.
void dumpHeader(const OdDbObject* o, int level);
void dumpEllipse(const OdDbEllipse* e, int level);
// A leader: its style, its annotation (with the annotation object's header
// one level deeper when it has one), its vertices, then the curve lines.
void dumpLeader(const OdDbLeader* l, int level);
void dumpRadialDimension(const OdDbRadialDimension* d, int level);
void dumpArcDimension(const OdDbArcDimension* d, int level);
// The lines every dimension trace ends with: the measurement as the
// dimension shows it (when it is not negative), the style, the text
// background and the line types.
void dumpDimLines(const OdDbDimension* d, int level);
// A body: its header line alone.
void dumpBody(const OdDbBody* b, int level);
// An attribute of a block reference: a header whose value is its 0-based
// index, its own lines, then the text lines.
void dumpAttribute(const OdDbAttribute* a, int index, int level);
void dumpTextLines(const OdDbText* t, int level);
