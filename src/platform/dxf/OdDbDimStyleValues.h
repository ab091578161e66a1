// The dimension-style variables that format a dimension's measurement and
// draw its text background and line types. A dimension style holds one set;
// a dimension takes its style's, then the overrides that the dimension
// carries itself (the extended data "DSTYLE" of the application "ACAD").
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dxf/OdDbObject.h"

struct OdDbDimStyleValues {
    // Linear units: 1 scientific, 2 decimal, 3 engineering, 4 architectural,
    // 5 fractional, 6 as the desktop's decimal.
    int16_t dimlunit = 2;
    int16_t dimdec = 4;   // digits after the point (fractions: 1 / 2^dimdec)
    int16_t dimzin = 0;   // zero suppression (bits below)
    char16_t dimdsep = u'.';
    int16_t dimtfill = 0;  // text background: 0 none, 1 the drawing's, 2 dimtfillclr
    int16_t dimarcsym = 0; // arc length symbol: 0 before, 1 above the text, 2 none
    double dimrnd = 0;     // rounding step (0: none)
    std::string_view dimpost;  // prefix and suffix: "<>" stands for the value
    OdCmColor dimtfillclr;     // by block unless given
    OdDbObjectId dimltype, dimltex1, dimltex2;

    // Zero suppression bits for decimal units.
    static constexpr int16_t kSuppressLeading = 4, kSuppressTrailing = 8;

    OdDbDimStyleValues() { dimtfillclr.setColorIndex(0); }

    // Which variables a set gives (one bit per variable, by the order
    // above), and the line types' handles as the file gives them.
    enum : uint16_t {
        kLunit = 1, kDec = 2, kZin = 4, kDsep = 8, kTfill = 16, kArcsym = 32, kRnd = 64,
        kPost = 128, kTfillclr = 256, kLtype = 512, kLtex1 = 1024, kLtex2 = 2048,
    };
    uint16_t given = 0;
    uint64_t ltypeHandle = 0, ltex1Handle = 0, ltex2Handle = 0;

    // Sets the variable of that DXF group code; false for another code.
    // `text` must outlive the set.
    bool set(int code, double real, int64_t integer, std::string_view text);
    // The variables that `over` gives replace these.
    void override(const OdDbDimStyleValues& over);
};

// The variables' getters, for the classes that carry a set: a dimension
// style, and a dimension (its style's with its own overrides).
class OdDbDimStyleVariables {
public:
    const OdDbDimStyleValues& styleValues() const { return values_; }
    int16_t dimlunit() const { return values_.dimlunit; }
    int16_t dimdec() const { return values_.dimdec; }
    int16_t dimzin() const { return values_.dimzin; }
    char16_t dimdsep() const { return values_.dimdsep; }
    double dimrnd() const { return values_.dimrnd; }
    std::string_view dimpost() const { return values_.dimpost; }
    int16_t dimtfill() const { return values_.dimtfill; }
    OdCmColor dimtfillclr() const { return values_.dimtfillclr; }
    int16_t dimarcsym() const { return values_.dimarcsym; }
    OdDbObjectId dimltype() const { return values_.dimltype; }
    OdDbObjectId dimltex1() const { return values_.dimltex1; }
    OdDbObjectId dimltex2() const { return values_.dimltex2; }

protected:
    OdDbDimStyleValues values_;
};
