// The quantity take-off: rooms with their areas and volumes, door and
// window frames with the sizes of their openings, 3D accessories with their
// layers, and blocks with their volumes and areas, as tab-separated text
// whose lines end with a carriage return.
#pragma once

#include <cstdint>

class BaseDD;
class TKivFile;

namespace kiv::exchange {

// Message numbers of the section titles.
inline constexpr int16_t kTitrePieces = 309;
inline constexpr int16_t kTitreHuisseries = 425;
inline constexpr int16_t kTitreAccessoires = 426;
inline constexpr int16_t kTitreBlocs = 427;
inline constexpr int16_t kColonnesBlocs = 428;

// Writes the take-off of the database. 0, or the OR of the file's failing
// codes (the text goes on after a failure).
int16_t WriteMetreFile(BaseDD& base, TKivFile* file);

}  // namespace kiv::exchange
