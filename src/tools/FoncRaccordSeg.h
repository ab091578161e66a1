// Joining segments: 1210 extends or shortens a segment to another element
// (a segment, block or circle), 1211 joins two segments at a corner. The
// edit is recorded as a replay element naming both, so that regeneration
// applies it again after they change.
#pragma once

#include "tools/FonctionT.h"

class RaccordParam;

class FoncRaccordSeg : public FonctionT {
public:
    explicit FoncRaccordSeg(int16_t commande);

    // No angle constraint: Shift keeps the second element picked.
    bool AvecContrainte(const XPoint2&) override { return false; }
    int16_t Do() override;

    // Builds and executes one junction of function 1210 or 1211 between the
    // ends of elements id1 and id2; the replay element is kept when `garder`
    // is set (registered with an undo snapshot when `undo` is 1). 0 on
    // success; the database is unlocked.
    static int16_t FaireRaccordSeg(uint32_t fonction, BaseDD* base, RaccordParam* param, uint32_t id1, int16_t bout1,
                                   uint32_t id2, int16_t bout2, unsigned char garder, unsigned char undo);

    int16_t fBout1 = 0;
    int16_t fBout2 = 0;
    uint32_t fElem1 = 0;  // 0 when not picked
    uint32_t fElem2 = 0;
};

// Registers an element built at the end of the database, at a new operation
// number but without a snapshot of its own: the caller took the action's
// snapshot before changing anything.
int32_t AjouterApresReserve(BaseDD* base, ElemBase* element);
