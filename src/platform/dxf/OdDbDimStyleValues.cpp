/*
 * Fills a set of dimension variables from DXF group codes and lays one set over another. Each
 * variable that set() stores also raises its bit in `given`, and override() copies just the
 * variables whose bit is up there. set() records line types as handles and leaves the ids beside
 * them alone.
 */
#include "platform/dxf/OdDbDimStyleValues.h"

#include <cstdlib>

namespace {

// Reads hexadecimal digits of either case, four bits each: "1F" gives 1 * 16 + 15 = 31. Empty text
// gives 0, as does text with any other character.
uint64_t HandleOf(std::string_view hex) {
    uint64_t h = 0;
    for (char c : hex) {
        const int digit = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        // With the top four bits in use, the next shift would lose them, so a number over 64 bits
        // gives 0 rather than a wrong handle.
        if (digit < 0 || h >> 60)
            return 0;
        h = h << 4 | uint64_t(digit);
    }
    return h;
}

// Clamps first because the bare cast would wrap: 40000 becomes 32767, not -25536.
int16_t Small(int64_t i) {
    return int16_t(i < -32768 ? -32768 : i > 32767 ? 32767 : i);
}

}  // namespace

bool OdDbDimStyleValues::set(int code, double real, int64_t integer, std::string_view text) {
    switch (code) {
    case 277: dimlunit = Small(integer); given |= kLunit; return true;
    case 271: dimdec = Small(integer); given |= kDec; return true;
    case 78: dimzin = Small(integer); given |= kZin; return true;
    case 278: {
        // One character of the basic plane; half of a surrogate pair is none.
        const bool character = integer > 0 && integer < 0x10000 && !(integer >= 0xD800 && integer < 0xE000);
        dimdsep = char16_t(character ? integer : '.');
        given |= kDsep;
        return true;
    }
    case 69: dimtfill = Small(integer); given |= kTfill; return true;
    case 90: dimarcsym = Small(integer); given |= kArcsym; return true;
    case 45: dimrnd = real; given |= kRnd; return true;
    case 3: dimpost = text; given |= kPost; return true;
    case 70: dimtfillclr.setColorIndex(Small(integer)); given |= kTfillclr; return true;
    case 345: ltypeHandle = HandleOf(text); given |= kLtype; return true;
    case 346: ltex1Handle = HandleOf(text); given |= kLtex1; return true;
    case 347: ltex2Handle = HandleOf(text); given |= kLtex2; return true;
    }
    return false;
}

void OdDbDimStyleValues::override(const OdDbDimStyleValues& over) {
    const uint16_t g = over.given;
    if (g & kLunit) dimlunit = over.dimlunit;
    if (g & kDec) dimdec = over.dimdec;
    if (g & kZin) dimzin = over.dimzin;
    if (g & kDsep) dimdsep = over.dimdsep;
    if (g & kTfill) dimtfill = over.dimtfill;
    if (g & kArcsym) dimarcsym = over.dimarcsym;
    if (g & kRnd) dimrnd = over.dimrnd;
    if (g & kPost) dimpost = over.dimpost;
    if (g & kTfillclr) dimtfillclr = over.dimtfillclr;
    // Id and handle move together so that they keep naming the same line type.
    if (g & kLtype) dimltype = over.dimltype, ltypeHandle = over.ltypeHandle;
    if (g & kLtex1) dimltex1 = over.dimltex1, ltex1Handle = over.ltex1Handle;
    if (g & kLtex2) dimltex2 = over.dimltex2, ltex2Handle = over.ltex2Handle;
    given |= g;
}
