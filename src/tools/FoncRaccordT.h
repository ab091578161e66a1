// The T junction of two blocks: an end face of the first block moved onto
// a face of the second, whose edges along that face are hidden.
#pragma once

#include <cstdint>

#include "tools/FonctionT.h"

class BaseDD;
class RaccordParam;

class FoncRaccordT : public FonctionT {
public:
    // Joins face side1 of block id1 to face side2 (0 to 5) of block id2. A
    // junction already on face side1 of block id1 is killed first (message
    // 156). Kept or one-shot as the L junction. 0 on success, -1 without
    // room or when the face cannot reach the other block.
    static int16_t FaireRaccordT(BaseDD* base, RaccordParam* params, uint32_t id1, int16_t side1,
                                 uint32_t id2, int16_t side2, unsigned char garder);
};
