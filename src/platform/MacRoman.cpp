/*
 * Converts text between Mac Roman and UTF-8 through one table for the upper 128 bytes; bytes below
 * 0x80 are the same in both and pass straight through. Going to Unicode indexes the table, and
 * coming back searches it from the start. The UTF-8 decoder replaces what it cannot read or map
 * and carries on, whereas the validity check stops at the first bad sequence. Nothing here keeps
 * state between calls.
 */
#include "platform/MacRoman.h"

#include <cstdint>

namespace kiv::platform {

namespace {

// Unicode of the Mac Roman bytes 0x80 to 0xFF.
constexpr char16_t kHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Three bytes are enough because the code points passed in come from a table of 16-bit values. For
// example, 0x2022 becomes E2 80 A2.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char16_t MacRomanToUnicode(unsigned char c) {
    return c < 0x80 ? char16_t(c) : kHigh[c - 0x80];
}

// A linear search of the table: 0x20AC is found at index 91, which gives 0xDB.
int UnicodeToMacRoman(char16_t c) {
    if (c < 0x80)
        return int(c);
    for (int k = 0; k < 128; ++k)
        if (kHigh[k] == c)
            return 0x80 + k;
    return -1;
}

std::string MacRomanToUtf8(std::string_view macRoman) {
    std::string out;
    // A lower bound only: each byte from 0x80 up grows to two or three bytes.
    out.reserve(macRoman.size());
    for (unsigned char c : macRoman) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            AppendUtf8(out, kHigh[c - 0x80]);
    }
    return out;
}

std::string Utf8ToMacRoman(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Number of continuation bytes the lead byte calls for. Stray continuation bytes (0x80 to
        // 0xBF) and the leads 0xC0 and 0xC1, which could only begin overlong forms, give -1.
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
        // Bytes from 0xF8 up fail the first test above but pass the one for 0xE0, so they would
        // otherwise count as three-byte leads.
        if (c >= 0xF8)
            extra = -1;
        // Keeps the payload bits of the lead byte; with `extra` at -1 the value is never used.
        uint32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra > 0;
        if (ok) {
            for (int k = 1; k <= extra; ++k) {
                if (i + static_cast<size_t>(k) >= utf8.size()) {
                    ok = false;
                    break;
                }
                const unsigned char cc = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
                if ((cc & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3F);
            }
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        // A complete sequence yields exactly one byte, whatever its length. Four-byte characters
        // from U+10000 up cannot equal a 16-bit table entry and so stay '?'.
        char mapped = '?';
        for (int k = 0; k < 128; ++k) {
            if (kHigh[k] == cp) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

// An empty string counts as well-formed, as does plain ASCII.
bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        uint32_t u = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
            u = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            u = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            u = c & 0x07;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut off by the end of the
        // text fails without reading past it.
        if (i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            u = (u << 6) | (d & 0x3F);
        }
        // The lead byte alone does not rule these out: ED A0 80 has the right shape but decodes to
        // 0xD800, a surrogate. Two-byte forms need no test, since a lead of 0xC2 or more already
        // gives at least 0x80.
        if ((n == 3 && (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))) || (n == 4 && (u < 0x10000 || u > 0x10FFFF)))
            return false;
        i += n;
    }
    return true;
}

}  // namespace kiv::platform
