// The straight junction of two blocks laid end to end: nothing moves; the
// edges of the second block along the joined face stay shown, since a
// straight junction is always stored one-shot.
#pragma once

#include <cstdint>

#include "tools/FoncRaccord.h"

class BaseDD;
class RaccordParam;

class FoncRaccord0 : public FoncRaccord {
public:
    // 332: the clicked face of the first block to the face of the second
    // that faces it.
    explicit FoncRaccord0(int16_t commande) : FoncRaccord(commande) {}
    // As the T tool: the second block stays while Shift is held.
    int16_t Do() override;

    // Joins face side1 of block id1 to face side2 of block id2. -1 with
    // message 326 when the same faces are already joined that way, -1
    // without room. Kept (`garder`, or either block has a history): the
    // junction and the joined faces' meshes are added without snapshot.
    static int16_t FaireRaccord0(BaseDD* base, RaccordParam* params, uint32_t id1, int16_t side1,
                                 uint32_t id2, int16_t side2, unsigned char garder);
};
