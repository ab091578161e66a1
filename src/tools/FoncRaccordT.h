// The T junction of two blocks: an end face of the first block moved onto
// a face of the second, whose edges along that face are hidden.
#pragma once

#include <cstdint>

#include "tools/FoncRaccord.h"

class BaseDD;
class RaccordParam;

class FoncRaccordT : public FoncRaccord {
public:
    // 331 joins the end nearest the first click to the face of the second
    // block that faces the first block's body; 23009 the clicked faces as
    // they are.
    explicit FoncRaccordT(int16_t commande) : FoncRaccord(commande) {}
    // The first block, then the second; the second is kept for the next
    // junction while Shift is held, so that one click then joins another
    // wall to it.
    int16_t Do() override;
    // The face of block id2 that the first block's long side, run toward its
    // joined end side1, meets nearer the first block's body: side2 or its
    // opposite. `tronquer` compares whole distances (straight junctions).
    static int16_t FaceEnFace(BaseDD* base, uint32_t id1, int16_t side1, uint32_t id2, int16_t side2,
                              bool tronquer);

    // Joins face side1 of block id1 to face side2 (0 to 5) of block id2. A
    // junction already on face side1 of block id1 is killed first (message
    // 156). Kept or one-shot as the L junction. 0 on success, -1 without
    // room or when the face cannot reach the other block.
    static int16_t FaireRaccordT(BaseDD* base, RaccordParam* params, uint32_t id1, int16_t side1,
                                 uint32_t id2, int16_t side2, unsigned char garder);
};
