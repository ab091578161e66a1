// Colours and palette translation.
//
// A colour is an unsigned 32-bit value: 0 to 255 is an index into the
// system's standard 256-colour table (colour table 8), anything above 255 a
// packed 0xRRGGBB value. A system RGB colour has three 16-bit channels;
// packing keeps the high byte of each channel, unpacking multiplies each
// byte by 257.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/Chaine.h"  // RGBColor

// The sixteen-colour base palette through which code-chosen colours are
// named; entry 0 is the default pen, entry 15 the default background.
extern const uint8_t paletteBase[16][3];
// Base-palette index to system-table index, and its inverse.
extern uint8_t gToClut[256];
extern uint8_t gFromClut[256];

// A colour table of up to 256 entries numbered from 0.
struct ColorTable {
    RGBColor entries[256] = {};
    int16_t count = 0;
};

// Error codes of the colour table loader.
constexpr int16_t kErrColorTableMissing = -192;  // no such table
constexpr int16_t kErrColorTableCorrupt = -199;  // short or malformed table

// Reads a colour table file: comment lines beginning with '#', then one line
// per entry, "index red green blue", the index counting from 0 in order and
// each channel a 16-bit hexadecimal value. A file of other than 256 entries,
// or with any malformed line, is refused with kErrColorTableCorrupt.
int16_t LoadColorTable(const std::filesystem::path& file, ColorTable& table);
// The same from text.
int16_t ParseColorTable(const std::string& text, ColorTable& table);

// Where the colour tables come from: by default the resource files
// "clut<id>.txt"; tests install others.
class ColorTableSource {
public:
    virtual ~ColorTableSource() = default;
    // Fills `table`; false when the table is missing or unreadable.
    virtual bool Read(int16_t id, ColorTable& table) = 0;
};
class ResourceColorTables : public ColorTableSource {
public:
    bool Read(int16_t id, ColorTable& table) override;
};
ColorTableSource& GetColorTableSource();
// nullptr restores the resource tables; the object stays the caller's.
void SetColorTableSource(ColorTableSource* source);

uint32_t RGBColor2BColor(const RGBColor& color);
RGBColor BColor2RGBColor(uint32_t color);
// Packed colour of system-table entry gToClut[index]; 0 when unavailable.
uint32_t ColorFromClut(int16_t index);
// A value above 255 unchanged; else the packed colour of that system-table
// entry, 0 when missing.
uint32_t Index2BColor(uint32_t value);
// For readers of older files, whose colours are palette indices.
uint32_t TestIndex2BColor(uint32_t value, uint32_t version);
// System RGB of a system-table entry; black beyond the table.
void HVIndex2Color(int16_t index, RGBColor* color);
// The entry of colour table `tableId` nearest to the colour; 255 when the
// table cannot be read.
int16_t HVColor2Index(const RGBColor* color, int16_t tableId);

// Builds gToClut and gFromClut (part of the drawing system's start-up) and
// installs the colour conversion of the data file's colour readers.
void InitPaletteTables();
