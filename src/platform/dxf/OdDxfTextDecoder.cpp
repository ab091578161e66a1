/*
 * Brings raw DXF strings to UTF-8 in two passes. setUtf8() or setCodePage() picks the source
 * encoding; decode() then converts the bytes through toUtf8() and, where \U+ escapes are left,
 * expands them into a second buffer. toUtf8() has three routes, tried in this order: a validating
 * copy for UTF-8, iconv for a page it could open, and the built-in 1252 table otherwise. Strings
 * with neither high bytes nor escapes skip both passes and come back untouched.
 */
#include "platform/dxf/OdDxfTextDecoder.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// Windows-1252 from 0x80 to 0x9F (0 where the page has no character); the rest
// of the page is Latin-1.
const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

constexpr uint32_t kReplacement = 0xFFFD;

// Copies valid UTF-8 and replaces every byte of a broken sequence.
void cleanUtf8(std::string_view in, std::string& out) {
    size_t i = 0;
    while (i < in.size()) {
        auto b = uint8_t(in[i]);
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        // The lead byte gives the number of trailing bytes: 0xE2 >> 4 is 14, so two follow. A
        // stray continuation byte matches no pattern and gets -1.
        int n = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + size_t(n) >= in.size()) {
            appendUtf8(out, kReplacement);
            ++i;
            continue;
        }
        uint32_t c = b & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            auto t = uint8_t(in[i + k]);
            if ((t & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (t & 0x3F);
        }
        static const uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), surrogates
        // and values past Unicode's end. Only one byte is skipped, so the bytes after it are
        // examined afresh.
        if (!ok || c < minimum[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            appendUtf8(out, kReplacement);
            ++i;
            continue;
        }
        out.append(in.substr(i, size_t(n) + 1));
        i += size_t(n) + 1;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool needsWork(std::string_view s) {
    for (char c : s)
        if (uint8_t(c) >= 0x80)
            return true;
    return s.find("\\U+") != std::string_view::npos;
}

bool startsWithCi(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only s is folded to upper case, so the prefix must be given in capitals.
        char a = s[i];
        if (a >= 'a' && a <= 'z')
            a = char(a - 32);
        if (a != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

OdDxfTextDecoder::OdDxfTextDecoder() = default;

OdDxfTextDecoder::~OdDxfTextDecoder() {
    if (iconv_)
        iconv_close(static_cast<iconv_t>(iconv_));
}

void OdDxfTextDecoder::setUtf8() {
    // Takes precedence over any code page in toUtf8(), and setCodePage() does not clear it.
    utf8_ = true;
}

void OdDxfTextDecoder::setCodePage(std::string_view dxfName) {
    if (iconv_) {
        iconv_close(static_cast<iconv_t>(iconv_));
        iconv_ = nullptr;
    }
    // Maps DXF names to iconv's: "ANSI_1251" becomes "CP1251", "DOS850" becomes "CP850".
    std::string name;
    if (startsWithCi(dxfName, "ANSI_"))
        name = "CP" + std::string(dxfName.substr(5));
    else if (startsWithCi(dxfName, "DOS"))
        name = "CP" + std::string(dxfName.substr(3));
    else if (startsWithCi(dxfName, "ISO8859-"))
        name = "ISO-8859-" + std::string(dxfName.substr(8));
    else if (startsWithCi(dxfName, "MACINTOSH"))
        name = "MACINTOSH";
    else if (startsWithCi(dxfName, "BIG5"))
        name = "BIG5";
    // Leaving iconv_ null selects the 1252 table, which also serves names iconv cannot open.
    if (name.empty() || name == "CP1252" || name.size() > 24)
        return;
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_ = cd;
}

void OdDxfTextDecoder::toUtf8(std::string_view raw, std::string& out) {
    if (utf8_) {
        cleanUtf8(raw, out);
        return;
    }
    if (iconv_) {
        auto cd = static_cast<iconv_t>(iconv_);
        // Returns the descriptor to its initial state, so that nothing carries over from the
        // previous string.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(raw.data());
        size_t inLeft = raw.size();
        char buffer[256];
        while (inLeft > 0) {
            char* o = buffer;
            size_t oLeft = sizeof buffer;
            size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
            out.append(buffer, size_t(o - buffer));
            // E2BIG only means that the buffer is full; its bytes are already appended and the
            // loop continues. Other errors, a character cut off at the end included, cost one
            // input byte each.
            if (r == size_t(-1) && errno != E2BIG) {
                // A byte the page does not know: replace it and go on.
                appendUtf8(out, kReplacement);
                ++in;
                --inLeft;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return;
    }
    for (char ch : raw) {
        auto b = uint8_t(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            appendUtf8(out, kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : kReplacement);
        else
            appendUtf8(out, b);
    }
}

std::string_view OdDxfTextDecoder::decode(std::string_view raw) {
    if (!needsWork(raw))
        return raw;
    first_.clear();
    toUtf8(raw, first_);
    if (first_.find("\\U+") == std::string::npos)
        return first_;
    // Escapes are expanded after the conversion because in double-byte pages such as 932 a trail
    // byte can itself be 0x5C, the backslash. A second buffer is needed since first_ is still
    // being read.
    second_.clear();
    size_t i = 0;
    while (i < first_.size()) {
        if (first_.compare(i, 3, "\\U+") == 0 && i + 7 <= first_.size()) {
            uint32_t c = 0;
            bool ok = true;
            for (size_t k = 0; k < 4; ++k) {
                int h = hexValue(first_[i + 3 + k]);
                ok = ok && h >= 0;
                c = c * 16 + uint32_t(h < 0 ? 0 : h);
            }
            if (ok) {
                // Four digits can name half of a surrogate pair or zero; neither is let through.
                // "\U+00E9" gives the two bytes C3 A9.
                appendUtf8(second_, (c >= 0xD800 && c <= 0xDFFF) || c == 0 ? kReplacement : c);
                i += 7;
                continue;
            }
        }
        // An escape with too few or wrong digits stays in the text as it stands.
        second_ += first_[i++];
    }
    return second_;
}
