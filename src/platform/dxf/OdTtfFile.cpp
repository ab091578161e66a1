/*
 * Takes a font apart in memory to find its family name and its bold and italic flags. The file
 * entry point loads the whole file and hands the bytes to the byte entry point, which picks the
 * font, locates its tables with Find and has FamilyName choose the best name record. The reads in
 * Bytes do no checking of their own, so a range must pass has() before it is read. The descriptor
 * is written only after the last check has passed, so a failed call leaves it as it was.
 */
#include "platform/dxf/OdTtfFile.h"

#include <cstdio>
#include <vector>

#include "platform/dxf/MyServices.h"

namespace {

// The array of five takes exactly four characters and the terminator, so a literal of another
// length does not compile. The bytes go through uint8_t so that none is sign-extended.
constexpr uint32_t Tag(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 |
           uint32_t(uint8_t(s[2])) << 8 | uint32_t(uint8_t(s[3]));
}

// Big-endian reads that refuse to leave the bytes.
struct Bytes {
    std::span<const uint8_t> b;
    // Subtracting after the first test avoids the sum at + n, which could wrap. With 100 bytes, at
    // 96 and n 4 pass, at 97 and n 4 do not.
    bool has(uint64_t at, uint64_t n) const { return at <= b.size() && n <= b.size() - at; }
    uint16_t u16(uint64_t at) const { return uint16_t(b[at] << 8 | b[at + 1]); }
    uint32_t u32(uint64_t at) const { return uint32_t(u16(at)) << 16 | u16(at + 2); }
};

struct Table {
    uint64_t offset = 0, length = 0;
    bool found = false;
};

// The table of that tag in the font whose offset table starts at `font`.
Table Find(const Bytes& in, uint64_t font, uint32_t tag) {
    Table t;
    if (!in.has(font, 12))
        return t;
    const uint16_t n = in.u16(font + 4);
    // One check covers the whole directory, so the loop reads its 16-byte records freely.
    if (!in.has(font + 12, uint64_t(n) * 16))
        return t;
    for (uint16_t i = 0; i < n; ++i) {
        const uint64_t rec = font + 12 + uint64_t(i) * 16;
        if (in.u32(rec) != tag)
            continue;
        // Table offsets count from the start of the bytes, even for a font inside a collection.
        // The first record with the tag decides; offset and length stay set when the range is bad,
        // so callers must test found.
        t.offset = in.u32(rec + 8);
        t.length = in.u32(rec + 12);
        t.found = in.has(t.offset, t.length);
        return t;
    }
    return t;
}

// The family name of the name table: name 1 (else 16), Windows or Unicode
// platform in UTF-16 (US English first), else Mac Roman in ASCII.
bool FamilyName(const Bytes& in, const Table& name, std::string& out) {
    if (name.length < 6)
        return false;
    const uint16_t count = in.u16(name.offset + 2);
    const uint64_t strings = name.offset + in.u16(name.offset + 4);
    if (uint64_t(count) * 12 + 6 > name.length)
        return false;
    int best = -1;
    uint64_t bestAt = 0, bestLength = 0;
    bool bestWide = false;
    for (uint16_t i = 0; i < count; ++i) {
        const uint64_t rec = name.offset + 6 + uint64_t(i) * 12;
        const uint16_t platform = in.u16(rec), encoding = in.u16(rec + 2), language = in.u16(rec + 4);
        const uint16_t id = in.u16(rec + 6), length = in.u16(rec + 8), offset = in.u16(rec + 10);
        if ((id != 1 && id != 16) || length == 0 || !in.has(strings + offset, length))
            continue;
        // Name 1 outweighs platform and language: a Mac name 1 scores 9, while a US English
        // Windows name 16 scores 4. Among equal scores the first record stays.
        int score = id == 1 ? 8 : 0;
        bool wide = true;
        if (platform == 3 && (encoding == 1 || encoding == 10))
            score += language == 0x409 ? 4 : 3;
        else if (platform == 0)
            score += 2;
        else if (platform == 1 && encoding == 0) {
            score += 1;
            wide = false;
        } else
            continue;
        if (score > best) {
            best = score;
            bestAt = strings + offset;
            bestLength = length;
            bestWide = wide;
        }
    }
    if (best < 0)
        return false;
    std::wstring text;
    if (bestWide) {
        for (uint64_t k = 0; k + 1 < bestLength; k += 2) {
            uint32_t c = in.u16(bestAt + k);
            // A surrogate pair becomes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. An unpaired half is passed on unchanged, and an odd last byte is ignored.
            if (c >= 0xD800 && c < 0xDC00 && k + 3 < bestLength) {
                const uint32_t low = in.u16(bestAt + k + 2);
                if (low >= 0xDC00 && low < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    k += 2;
                }
            }
            text.push_back(wchar_t(c));
        }
    } else {
        for (uint64_t k = 0; k < bestLength; ++k) {
            const uint8_t c = in.b[bestAt + k];
            text.push_back(c < 0x80 ? wchar_t(c) : wchar_t(0xFFFD));
        }
    }
    out = odWideToUtf8(text);
    return !out.empty();
}

}  // namespace

OdResult odTtfDescriptorFromBytes(std::span<const uint8_t> bytes, OdTtfDescriptor& descriptor) {
    const Bytes in{bytes};
    if (!in.has(0, 12))
        return eInvalidInput;
    uint64_t font = 0;
    if (in.u32(0) == Tag("ttcf")) {
        if (in.u32(8) == 0 || !in.has(12, 4))
            return eInvalidInput;
        // Held in 64 bits, so adding to this offset cannot wrap before has() judges it.
        font = in.u32(12);
    }
    if (!in.has(font, 12))
        return eInvalidInput;
    const uint32_t version = in.u32(font);
    if (version != 0x00010000 && version != Tag("OTTO") && version != Tag("true"))
        return eInvalidInput;
    std::string family;
    const Table name = Find(in, font, Tag("name"));
    if (!name.found || !FamilyName(in, name, family))
        return eInvalidInput;
    bool bold = false, italic = false;
    const Table os2 = Find(in, font, Tag("OS/2"));
    const Table head = Find(in, font, Tag("head"));
    // OS/2 takes precedence; head serves only when OS/2 is absent or too short to hold the field
    // at byte 62. The two order their bits differently: bit 0 is italic in OS/2 but bold in head.
    if (os2.found && os2.length >= 64) {
        const uint16_t selection = in.u16(os2.offset + 62);
        italic = selection & 0x01;
        bold = selection & 0x20;
    } else if (head.found && head.length >= 46) {
        const uint16_t style = in.u16(head.offset + 44);
        bold = style & 0x01;
        italic = style & 0x02;
    }
    descriptor.setTypeface(std::move(family));
    descriptor.setBold(bold);
    descriptor.setItalic(italic);
    return eOk;
}

OdResult odTtfDescriptorFromFile(const std::string& path, OdTtfDescriptor& descriptor) {
    constexpr long kMax = 64L << 20;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return eCantOpenFile;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Tested before the insertion, so the vector never grows past the limit; a file of exactly
        // that size is accepted.
        if (bytes.size() + n > size_t(kMax)) {
            std::fclose(f);
            return eInvalidInput;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // fread returns 0 at the end and on an error alike, so the stream must be asked before it is
    // closed.
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed)
        return eCantOpenFile;
    return odTtfDescriptorFromBytes(bytes, descriptor);
}
