/*
 * Turns a measurement into the text that a dimension shows. formatMeasurement() rounds the value,
 * picks a helper by dimlunit, exchanges the decimal point, wraps the number in dimpost and last
 * sets it in the dimension's own text. The feet and fraction helpers round once to a whole count
 * of the smallest shown part and split that count, so a carry reaches the inches and feet.
 */
#include "platform/dxf/OdDbDimension.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

ODRX_DEFINE_MEMBERS(OdDbDimension, OdDbEntity, "AcDbDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbAlignedDimension, OdDbDimension, "AcDbAlignedDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbRotatedDimension, OdDbDimension, "AcDbRotatedDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbRadialDimension, OdDbDimension, "AcDbRadialDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbDiametricDimension, OdDbDimension, "AcDbDiametricDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDb2LineAngularDimension, OdDbDimension, "AcDb2LineAngularDimension",
                    "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDb3PointAngularDimension, OdDbDimension, "AcDb3PointAngularDimension",
                    "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbOrdinateDimension, OdDbDimension, "AcDbOrdinateDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbArcDimension, OdDbDimension, "AcDbArcDimension", "ARC_DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbRadialDimensionLarge, OdDbDimension, "AcDbRadialDimensionLarge",
                    "LARGE_RADIAL_DIMENSION")

namespace {

// Writes one to three bytes: U+00B7 becomes C2 B7. A surrogate must not come here;
// OdDbDimStyleValues::set() lets none into dimdsep.
void AppendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | c >> 6));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xE0 | c >> 12));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// "%.*f" with the decimal zero suppression of dimzin: no leading zero
// before the point, no trailing zeros after it (nor the point itself).
std::string Decimal(double value, int digits, int16_t zin) {
    // The largest double has 309 digits before the point, so sign, point and the at most 8
    // decimals of formatMeasurement() still fit.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    std::string s = buffer;
    const size_t point = s.find('.');
    // Without a point the zeros belong to the whole number, and 100 must not become 1. With one,
    // 2.5000 becomes 2.5 and 3.0000 becomes 3.
    if ((zin & OdDbDimStyleValues::kSuppressTrailing) && point != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (zin & OdDbDimStyleValues::kSuppressLeading) {
        // Skips the sign, so -0.5 becomes -.5. A bare 0 has no point after it and stays.
        const size_t at = s[0] == '-' ? 1 : 0;
        if (s.size() > at + 1 && s[at] == '0' && s[at + 1] == '.')
            s.erase(at, 1);
    }
    return s;
}

// Whole and fraction of a count of 1/den parts: "3", "1/2", "3 1/2".
std::string Fraction(uint64_t parts, uint64_t den) {
    uint64_t whole = parts / den, num = parts % den;
    std::string s;
    // A zero whole part is written just when there is no fraction either, so that zero reads "0"
    // and not nothing.
    if (whole > 0 || num == 0)
        s = std::to_string(whole);
    if (num > 0) {
        // Halving is enough to reduce the fraction because the callers pass a power of two as den:
        // 8/16 ends as 1/2.
        while (num % 2 == 0 && den % 2 == 0) {
            num /= 2;
            den /= 2;
        }
        if (!s.empty())
            s += ' ';
        s += std::to_string(num) + "/" + std::to_string(den);
    }
    return s;
}

// Feet and inches (engineering: decimal inches; architectural: fractions),
// with the feet-and-inches zero suppression of dimzin's two low bits: 0
// leaves out zero feet and zero inches, 1 keeps both, 2 keeps zero feet, 3
// keeps zero inches.
std::string FeetAndInches(double value, int dec, int16_t zin, bool architectural) {
    const double a = std::fabs(value);
    // With dec 4 the architectural part is 1/16 inch; with dec 2 the engineering part is 1/100
    // inch.
    const uint64_t den = architectural ? uint64_t(1) << dec : uint64_t(std::pow(10.0, dec));
    // Rounding comes before the split: 11.999 inches at two decimals is 1200 parts, hence 1 foot
    // and no rest, never 12 inches.
    const double scaled = std::round(a * double(den));
    // Written as a negation so that NaN lands here too, along with values too large for the
    // integer count.
    if (!(scaled < 0x1p62))
        return Decimal(value, dec, 0);
    const uint64_t parts = uint64_t(scaled);
    const uint64_t feet = parts / (12 * den), rest = parts % (12 * den);
    const std::string inches = architectural ? Fraction(rest, den) : Decimal(double(rest) / double(den), dec, zin & 12);
    const int mode = zin & 3;
    const bool showFeet = feet > 0 || mode == 1 || mode == 2;
    // feet == 0 keeps the inches, so zero still shows 0" in mode 0. For 24 inches, mode 0 gives 2'
    // and mode 1 gives 2'-0".
    const bool showInches = rest > 0 || mode == 1 || mode == 3 || feet == 0;
    // A negative value that rounds to no parts gets no minus sign.
    std::string s = value < 0 && parts > 0 ? "-" : "";
    if (showFeet)
        s += std::to_string(feet) + "'";
    if (showFeet && showInches)
        s += '-';
    if (showInches)
        s += inches + "\"";
    return s;
}

}  // namespace

// Replaces the content of `out` and formats the measurement passed in, not the stored one.
void OdDbDimension::formatMeasurement(std::string& out, double measurement, std::string_view dimensionText) const {
    const OdDbDimStyleValues& v = values_;
    double value = measurement;
    // A step of 0.25 takes 1.3 to 5.2 steps, then 5, then 1.25. The finite test skips a step so
    // small that the division overflows.
    if (v.dimrnd > 0 && std::isfinite(value / v.dimrnd))
        value = std::round(value / v.dimrnd) * v.dimrnd;
    // The bounds keep the shifts by dec valid and the printed number within its buffer.
    const int dec = std::clamp<int>(v.dimdec, 0, 8);
    std::string number;
    switch (v.dimlunit) {
    case 1: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*E", dec, value);
        number = buffer;
        break;
    }
    case 3: number = FeetAndInches(value, dec, v.dimzin, false); break;
    case 4: number = FeetAndInches(value, dec, v.dimzin, true); break;
    case 5: {
        const uint64_t den = uint64_t(1) << dec;
        // 2.5 with dec 2 is 10 quarters, written "2 1/2". Values beyond the integer count are
        // written as decimals, as in FeetAndInches().
        const double scaled = std::round(std::fabs(value) * double(den));
        number = scaled < 0x1p62 ? (value < 0 && scaled > 0 ? "-" : "") + Fraction(uint64_t(scaled), den)
                                 : Decimal(value, dec, 0);
        break;
    }
    default: number = Decimal(value, dec, v.dimzin);
    }
    // The decimal separator.
    if (v.dimlunit != 4 && v.dimlunit != 5 && v.dimdsep != u'.') {
        std::string separated;
        for (char c : number) {
            if (c == '.')
                AppendUtf8(separated, v.dimdsep);
            else
                separated.push_back(c);
        }
        number = std::move(separated);
    }
    // The prefix and suffix, then the dimension's own text.
    std::string shown;
    // Without "<>" the whole of dimpost is a suffix: " mm" gives "5.00 mm", while "R<>" gives
    // "R5.00".
    const size_t post = v.dimpost.find("<>");
    if (post == std::string_view::npos)
        shown = number + std::string(v.dimpost);
    else
        shown = std::string(v.dimpost.substr(0, post)) + number + std::string(v.dimpost.substr(post + 2));
    if (dimensionText.empty()) {
        out = std::move(shown);
        return;
    }
    // The first "<>" alone is replaced, by the number with its prefix and suffix: "about <>"
    // becomes "about R5.00".
    const size_t at = dimensionText.find("<>");
    if (at == std::string_view::npos)
        out = std::string(dimensionText);
    else
        out = std::string(dimensionText.substr(0, at)) + shown + std::string(dimensionText.substr(at + 2));
}
