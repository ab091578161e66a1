// The L junction of two blocks: both ends mitred onto one plane at the
// corner where the two walls meet. Its worker serves the wall tool, the
// junction tools, the cut and the block chain rotation.
#pragma once

#include <cstdint>

#include "tools/FoncRaccord.h"

class BaseDD;
class RaccordParam;

class FoncRaccordL : public FoncRaccord {
public:
    // 330 takes the ends by the corner nearest each click; 23008 the
    // clicked face bounded by its nearest adjacent face.
    explicit FoncRaccordL(int16_t commande) : FoncRaccord(commande) {}
    // Click 1 picks the first block; click 2 the second and joins them
    // after an undo snapshot. Both picks are forgotten after each junction;
    // the same block twice is refused (-1).
    int16_t Do() override;

    // Joins face (side1 & 0xFF) of block id1 to face (side2 & 0xFF) of block
    // id2, each bounded by the lateral face in its high byte. Junctions
    // already on either face are killed first (message 156 when
    // `afficherMessage`), and *compacter comes back 1 then. Kept (`garder`,
    // or either block has a history): a junction element and the joined
    // faces' meshes are added without undo snapshot; otherwise the blocks
    // are only trimmed. 0 on success, -1 without room (nothing changed) or
    // when the blocks cannot be mitred (nothing added).
    static int16_t FaireRaccordL(BaseDD* base, RaccordParam* params, uint32_t id1, int16_t side1,
                                 uint32_t id2, int16_t side2, unsigned char garder,
                                 unsigned char* compacter, unsigned char afficherMessage);
};
