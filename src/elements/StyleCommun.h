// Small helpers shared by the named styles: fixed-size text fields, the
// whole numbers printed in automatic names and the reading of style chunks.
#pragma once

#include <cstdint>
#include <functional>

class TKivFile;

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

// Reads a style list chunk whose empty form keeps the styles already held:
// with a count of 0 the chunk is skipped by its length; otherwise
// `lireRecords` reads it from its start (the list's record reader). A list
// short of room for a record answers -1.
int16_t LireChunkStyles(TKivFile* file, const std::function<int16_t()>& lireRecords);

}  // namespace kiv::elements
