/*
 * Works on zero-terminated texts in buffers the caller owns and allocates nothing. The line
 * functions treat a single CR as a separator, so a final CR opens one more, empty line. DrawHex
 * has FormatHex build the digits, then passes them to the callback kept in gHexOutput, the one
 * piece of state shared here.
 */
#include "foundation/Chaine.h"

#include <cstring>

bool FinitPar(std::string_view texte, std::string_view fin) {
    if (texte.size() < fin.size())
        return false;
    const std::size_t debut = texte.size() - fin.size();
    for (std::size_t i = 0; i < fin.size(); ++i) {
        const char c = texte[debut + i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != fin[i])
            return false;
    }
    return true;
}

const char EOL_MAC[] = "\r";

void CompleterChaine(char* text, int32_t size, char fill) {
    if (text == nullptr || size < 1)
        return;
    int32_t len = 0;
    while (len < size - 1 && text[len] != '\0')
        ++len;
    // With size 8, "ab" and fill '.', bytes 3 to 6 become '.', and bytes 2 and 7 are terminators.
    for (int32_t i = len + 1; i < size - 1; ++i)
        text[i] = fill;
    text[size - 1] = '\0';
    if (len < size - 1)
        text[len] = '\0';
}

void RemplacerCaract(char* text, char oldChar, char newChar) {
    if (text == nullptr)
        return;
    for (; *text != '\0'; ++text)
        if (*text == oldChar)
            *text = newChar;
}

void CopierCoupe(char* out, int32_t size, const char* text) {
    if (out == nullptr || size <= 0)
        return;
    // Stopping at size - 1 leaves the memset below at least one byte to clear, so the field ends
    // with a terminator even when the text is cut.
    const std::size_t n = text != nullptr ? strnlen(text, std::size_t(size) - 1) : 0;
    std::memcpy(out, text != nullptr ? text : "", n);
    std::memset(out + n, 0, std::size_t(size) - n);
}

int16_t GetNbLigne(const char* text) {
    if (text == nullptr)
        return 0;
    // Starts at 1 because separators are counted: "a\rb\r" gives 3 and an empty text 1.
    int32_t n = 1;
    for (; *text != '\0'; ++text)
        if (*text == '\r')
            ++n;
    return static_cast<int16_t>(n > INT16_MAX ? INT16_MAX : n);
}

char* GetLigne(const char* text, int16_t n, char* out, int32_t outSize) {
    if (text == nullptr || text[0] == '\0' || out == nullptr || outSize < 1)
        return nullptr;
    out[0] = '\0';
    if (n < 1)
        return nullptr;
    const char* p = text;
    for (int16_t line = 1; line < n; ++line) {
        p = std::strchr(p, '\r');
        if (p == nullptr)
            return nullptr;
        ++p;
    }
    const char* end = std::strchr(p, '\r');
    std::size_t len = end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
    if (len > static_cast<std::size_t>(outSize - 1))
        len = static_cast<std::size_t>(outSize - 1);
    std::memcpy(out, p, len);
    out[len] = '\0';
    return out;
}

char* GetLigne(const char* text, int16_t n, char* out) {
    // No line is longer than the whole text, so this size never cuts; `out` must have room for the
    // line and its terminator.
    int32_t size = text != nullptr ? static_cast<int32_t>(std::strlen(text)) + 1 : 1;
    return GetLigne(text, n, out, size);
}

int16_t GetLigneStarts(const char* text, int16_t max, int16_t* ends) {
    if (text == nullptr || max <= 0)
        return 0;
    int16_t n = 0;
    // "ab\rc" records 2 and 4 and returns 2. With a null `ends` the lines are only counted, still
    // up to `max`.
    for (int32_t i = 0;; ++i) {
        if (text[i] == '\r' || text[i] == '\0') {
            if (ends != nullptr)
                ends[n] = static_cast<int16_t>(i > INT16_MAX ? INT16_MAX : i);
            ++n;
            if (text[i] == '\0' || n >= max)
                break;
        }
    }
    return n;
}

int16_t ToStyleTexteSysteme(int16_t style) {
    return static_cast<int16_t>(style & 0x7f);
}

// Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080, and 0xFF the full
// 0xFFFF.
RGBColor creeRGB(uint8_t r, uint8_t g, uint8_t b) {
    return RGBColor{static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257), static_cast<uint16_t>(b * 257)};
}

namespace {
HexOutput gHexOutput = nullptr;
}

void SetHexOutput(HexOutput output) {
    gHexOutput = output;
}

HexOutput GetHexOutput() {
    return gHexOutput;
}

void FormatHex(uint16_t value, int16_t digits, char* out) {
    if (out == nullptr)
        return;
    if (digits < 1)
        digits = 1;
    if (digits > 8)
        digits = 8;
    static const char hex[] = "0123456789ABCDEF";
    uint32_t v = value;
    // The digits come from the low end of the value: 0x1234 gives "34" for 2 digits and "001234"
    // for 6.
    for (int16_t i = 0; i < digits; ++i)
        out[i] = hex[(v >> (4 * (digits - 1 - i))) & 0xF];
    out[digits] = '\0';
}

void DrawHex(uint16_t value, int16_t digits) {
    char text[9];  // up to 8 digits and the terminator
    FormatHex(value, digits, text);
    // The callback receives a local buffer, so it must use or copy the digits before returning.
    if (gHexOutput != nullptr)
        gHexOutput(text);
}
