// Small helpers shared by the named styles: fixed-size text fields and the
// whole numbers printed in automatic names.
#pragma once

#include <cstdint>

namespace kiv::elements {

// Copies at most size - 1 bytes of `text` (null: empty) into the field of
// `size` bytes and zero-fills the rest, the last byte included.
void RemplirChamp(char* field, int32_t size, const char* text);

// Keeps the field's text (cut to size - 1 characters) and zero-fills the
// bytes behind it.
void CompleterChamp(char* field, int32_t size);

// `value` / 100 truncated toward zero as a 32-bit number; values beyond the
// 32-bit range stop at its ends, not-a-number gives 0.
int32_t CentiemesEntiers(double value);

}  // namespace kiv::elements
