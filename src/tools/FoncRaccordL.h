// The L junction of two blocks: both ends mitred onto one plane at the
// corner where the two walls meet. Its worker serves the wall tool, the
// junction tools, the cut and the block chain rotation.
#pragma once

#include <cstdint>

#include "tools/FonctionT.h"

class BaseDD;
class RaccordParam;

class FoncRaccordL : public FonctionT {
public:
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
