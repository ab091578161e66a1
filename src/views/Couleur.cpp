/*
 * Converts colours between palette indices, packed 0xRRGGBB values and 16-bit channels, with
 * colour table 8 as the reference. Tables come from the current ColorTableSource, by default text
 * files that are parsed strictly and kept in memory. InitPaletteTables matches the sixteen base
 * colours to their nearest table entries and numbers other entries after them; ColorFromClut goes
 * through that mapping, while Index2BColor reads the table directly. Changing the source drops the
 * mapping, which the next ColorFromClut rebuilds.
 */
#include "views/Couleur.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/TKivFile.h"
#include "platform/Folders.h"

const uint8_t paletteBase[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xBB}, {0x00, 0xBB, 0x00}, {0x00, 0xBB, 0xBB},
    {0xBB, 0x00, 0x00}, {0xBB, 0x00, 0xBB}, {0xBB, 0xBB, 0x00}, {0xCC, 0xCC, 0xCC},
    {0x66, 0xCC, 0xCC}, {0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}, {0x00, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF},
};

uint8_t gToClut[256];
uint8_t gFromClut[256];

namespace {

constexpr int16_t kSystemTable = 8;

ColorTableSource* gSource = nullptr;
bool gPaletteReady = false;

// The last search of HVColor2Index, one colour in one table; a failed table read is not stored.
struct NearestCache {
    bool valid = false;
    RGBColor color{};
    int16_t table = 0;
    int16_t answer = 0;
} gCache;

// Four digits at most keep the value within 0xFFFF. Signs and a 0x prefix are refused, and value
// is written only on success: "1A" gives 1 * 16 + 10 = 26.
bool ParseHex16(const std::string& word, uint16_t& value) {
    if (word.empty() || word.size() > 4)
        return false;
    unsigned v = 0;
    for (char c : word) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    value = static_cast<uint16_t>(v);
    return true;
}

// The system table, read through the source; false when missing.
bool SystemTable(ColorTable& table) {
    return GetColorTableSource().Read(kSystemTable, table);
}

// The resource files' system table, packed once: every element built asks
// for its default colour, and the resource tables never change once read.
struct SystemePacke {
    bool pret = false;
    uint32_t count = 0;
    uint32_t packed[256] = {};
} gSystemePacke;

// Gives 0 for an index beyond the table. An installed source is read anew on each call; the packed
// copy serves only the resource tables and survives SetColorTableSource.
uint32_t PackedEntry(uint32_t index) {
    if (gSource == nullptr) {
        if (!gSystemePacke.pret) {
            ColorTable table;
            gSystemePacke.count = 0;
            if (SystemTable(table)) {
                gSystemePacke.count = static_cast<uint32_t>(std::clamp<int16_t>(table.count, 0, 256));
                for (uint32_t i = 0; i < gSystemePacke.count; ++i)
                    gSystemePacke.packed[i] = RGBColor2BColor(table.entries[i]);
            }
            gSystemePacke.pret = true;
        }
        return index < gSystemePacke.count ? gSystemePacke.packed[index] : 0;
    }
    ColorTable table;
    if (!SystemTable(table) || index >= static_cast<uint32_t>(table.count))
        return 0;
    return RGBColor2BColor(table.entries[index]);
}

}  // namespace

int16_t ParseColorTable(const std::string& text, ColorTable& table) {
    ColorTable parsed;
    std::istringstream in(text);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // LoadColorTable opens the file in binary mode, so CRLF endings reach here; a blank line
        // holding only the carriage return would otherwise count as a malformed entry.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line);
        std::string index, r, g, b, extra;
        if (!(fields >> index >> r >> g >> b) || (fields >> extra))
            return kErrColorTableCorrupt;
        // Comparing the text itself refuses "007" and "+7" as well as gaps and repeats, and the
        // count test keeps the write below within the array.
        if (count >= 256 || index != std::to_string(count))
            return kErrColorTableCorrupt;
        RGBColor c{};
        if (!ParseHex16(r, c.red) || !ParseHex16(g, c.green) || !ParseHex16(b, c.blue))
            return kErrColorTableCorrupt;
        parsed.entries[count++] = c;
    }
    if (count != 256)
        return kErrColorTableCorrupt;
    parsed.count = 256;
    // Assigned only once all 256 entries have passed, so a refused text leaves the caller's table
    // as it was.
    table = parsed;
    return 0;
}

int16_t LoadColorTable(const std::filesystem::path& file, ColorTable& table) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return kErrColorTableMissing;
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() > 1 << 20)
        return kErrColorTableCorrupt;
    return ParseColorTable(text.str(), table);
}

bool ResourceColorTables::Read(int16_t id, ColorTable& table) {
    // Each table is read once; a missing or corrupt one stays missing.
    static std::map<int16_t, std::pair<bool, ColorTable>> loaded;
    auto it = loaded.find(id);
    if (it == loaded.end()) {
        ColorTable t;
        std::string name = "clut" + std::to_string(id) + ".txt";
        bool ok = LoadColorTable(kiv::platform::ResourceFile(name), t) == 0;
        it = loaded.emplace(id, std::make_pair(ok, t)).first;
    }
    if (!it->second.first)
        return false;
    table = it->second.second;
    return true;
}

ColorTableSource& GetColorTableSource() {
    static ResourceColorTables resources;
    return gSource != nullptr ? *gSource : resources;
}

// The arrays gToClut and gFromClut keep their old contents until the next ColorFromClut or
// InitPaletteTables call. The source must stay alive while it is installed.
void SetColorTableSource(ColorTableSource* source) {
    gSource = source;
    gCache.valid = false;
    gPaletteReady = false;
}

uint32_t RGBColor2BColor(const RGBColor& color) {
    return (uint32_t(color.red >> 8) << 16) | (uint32_t(color.green >> 8) << 8) | uint32_t(color.blue >> 8);
}

// A factor of 257 repeats the byte, 0xBB becoming 0xBBBB, so 0xFF reaches full scale and packing
// the result restores the low 24 bits.
RGBColor BColor2RGBColor(uint32_t color) {
    return RGBColor{static_cast<uint16_t>(((color >> 16) & 0xFF) * 257), static_cast<uint16_t>(((color >> 8) & 0xFF) * 257),
                    static_cast<uint16_t>((color & 0xFF) * 257)};
}

// The answer is the colour of the matched table entry, which differs from the paletteBase colour
// when the table has no exact match. A 0 can mean black or a failure.
uint32_t ColorFromClut(int16_t index) {
    if (index < 0 || index > 255)
        return 0;
    if (!gPaletteReady)
        InitPaletteTables();
    return PackedEntry(gToClut[index]);
}

uint32_t Index2BColor(uint32_t value) {
    if (value > 255)
        return value;
    return PackedEntry(value);
}

uint32_t TestIndex2BColor(uint32_t value, uint32_t version) {
    if (version > 2 || value > 255)
        return value;
    return Index2BColor(value);
}

void HVIndex2Color(int16_t index, RGBColor* color) {
    if (color == nullptr)
        return;
    ColorTable table;
    if (index < 0 || !SystemTable(table) || index >= table.count) {
        *color = RGBColor{0, 0, 0};
        return;
    }
    *color = table.entries[index];
}

int16_t HVColor2Index(const RGBColor* color, int16_t tableId) {
    if (color == nullptr)
        return 255;
    if (gCache.valid && gCache.table == tableId && gCache.color == *color)
        return gCache.answer;
    ColorTable table;
    if (!GetColorTableSource().Read(tableId, table))
        return 255;
    int16_t best = 0;
    int64_t bestDistance = -1;
    for (int16_t i = 0; i < table.count && i < 256; ++i) {
        int64_t dr = int64_t(table.entries[i].red) - color->red;
        int64_t dg = int64_t(table.entries[i].green) - color->green;
        int64_t db = int64_t(table.entries[i].blue) - color->blue;
        // The sum can reach 3 * 65535 * 65535, about 1.29e10, hence 64 bits. The root is
        // truncated, so squares 2 and 3 both give 1 and the lower index wins the tie; only an
        // exact match gives 0.
        int64_t d = static_cast<int64_t>(std::sqrt(static_cast<double>(dr * dr + dg * dg + db * db)));
        if (d == 0) {
            best = i;
            break;
        }
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    gCache = NearestCache{true, *color, tableId, best};
    return best;
}

void InitPaletteTables() {
    bool used[256] = {};
    for (int i = 0; i < 16; ++i) {
        RGBColor c{static_cast<uint16_t>(paletteBase[i][0] * 257), static_cast<uint16_t>(paletteBase[i][1] * 257),
                   static_cast<uint16_t>(paletteBase[i][2] * 257)};
        int16_t index = HVColor2Index(&c, kSystemTable);
        gToClut[i] = static_cast<uint8_t>(index);
        used[static_cast<uint8_t>(index)] = true;
    }
    // With sixteen distinct matches, the 240 unused entries fill slots 16 to 255 in ascending
    // order and gToClut is a permutation. If base colours share a match, the slots run out before
    // the highest unused entries, which then get none.
    int k = 16;
    for (int v = 0; v < 256 && k < 256; ++v)
        if (!used[v])
            gToClut[k++] = static_cast<uint8_t>(v);
    // Where slots share an entry, the inverse keeps the highest slot.
    for (int j = 0; j < 256; ++j)
        gFromClut[gToClut[j]] = static_cast<uint8_t>(j);
    gPaletteReady = true;
    SetColorConversion(&TestIndex2BColor);
}
