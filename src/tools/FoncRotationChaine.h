// The block chain rotation tool: a rotation centre, then a block; the tool
// adds blocks, each the previous one turned about the centre by the
// rotation settings' angle, raised by their rise and grown by their growth
// (a spiral stair, a curved wall of straight pieces). Command 11014 leaves
// the blocks apart, 11018 joins each to the previous one by an L junction.
// Every new block keeps a history on the previous one, so it follows it.
// The centre stays for the next block until a failure.
#pragma once

#include <cstdint>

#include "tools/FonctionT.h"

class XPlan;

class FoncRotationChaine : public FonctionT {
public:
    explicit FoncRotationChaine(int16_t commande);

    void Reticule(XPoint3& curseur) override { Fonction::Reticule(curseur); }
    int16_t Do() override;

    // The point lies behind both planes.
    static bool PtIsEntre2Plan(const XPoint3& p, const XPlan& a, const XPlan& b);

private:
    // The junction sides (previous block, new block) the centre gives for
    // block `bloc`: 1 with *cotes set, 0 when the centre lies beyond the
    // block's sides (no junction), -1 when it cannot be decided.
    int16_t Cotes(uint32_t bloc, const XPoint3& centre, int16_t* cotes);
};
