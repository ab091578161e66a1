// Small operations on zero-terminated texts: fixed-size name fields, multi-
// line texts whose lines are separated by a single CR, and a few
// conversions.
#pragma once

#include <cstdint>
#include <string_view>

// Whether `texte` ends with the lower-case `fin`, in any case of its ASCII
// letters: "Plan.PDF" ends with ".pdf".
bool FinitPar(std::string_view texte, std::string_view fin);

// The line separator of the system's multi-line texts.
extern const char EOL_MAC[];

// Prepares a field of `size` bytes (at least 1) holding `text`: the bytes
// behind the terminator up to the last receive `fill`, the last byte a
// terminator (a longer text is cut to size - 1 characters).
void CompleterChaine(char* text, int32_t size, char fill);
void RemplacerCaract(char* text, char oldChar, char newChar);
// Copies `text` into the field `out` of `size` bytes (at least 1), cut to
// size - 1 characters, the bytes behind it cleared.
void CopierCoupe(char* out, int32_t size, const char* text);

int16_t GetNbLigne(const char* text);
// Line n (from 1) without its separator, into `out`; null when there is no
// such line (`out` empty, untouched for a null or empty text).
char* GetLigne(const char* text, int16_t n, char* out);
// The same with the size of `out`: a longer line is cut to fit.
char* GetLigne(const char* text, int16_t n, char* out, int32_t outSize);
// Offsets of the characters that end each line (CR or the terminator), at
// most `max`; the number of lines recorded.
int16_t GetLigneStarts(const char* text, int16_t max, int16_t* ends);

int16_t ToStyleTexteSysteme(int16_t style);

struct RGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
    bool operator==(const RGBColor&) const = default;
};
RGBColor creeRGB(uint8_t r, uint8_t g, uint8_t b);

// Draws `value` as `digits` upper-case hexadecimal digits at the pen
// position of the current text output (see SetHexOutput).
void DrawHex(uint16_t value, int16_t digits);
// The hexadecimal digits DrawHex would draw.
void FormatHex(uint16_t value, int16_t digits, char* out);  // out: 9 bytes
// Where DrawHex draws; the drawing system installs its own. Without one the
// digits are dropped.
using HexOutput = void (*)(const char* digits);
void SetHexOutput(HexOutput output);
HexOutput GetHexOutput();
