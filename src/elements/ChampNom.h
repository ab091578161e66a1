// Fixed-size text fields of stored records.
#pragma once

#include <cstddef>
#include <cstring>

// Fills a field of `size` bytes with `text` (nothing for null): at most
// `size` characters up to its terminator, zero bytes behind them. The field
// is terminated only when the text is shorter than the field.
inline void CopierChamp(char* field, const char* text, size_t size) {
    std::memset(field, 0, size);
    if (text == nullptr)
        return;
    std::memcpy(field, text, strnlen(text, size));
}

// The same, the last byte always a terminator (at most size - 1 characters).
inline void CopierTexte(char* field, const char* text, size_t size) {
    if (size == 0)
        return;
    CopierChamp(field, text, size - 1);
    field[size - 1] = '\0';
}
