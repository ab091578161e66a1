// Editing one end of a picked segment: 1212 extends or shortens it to the
// plane through the second click, 1213 moves the end to the second click,
// 1214 moves with it every segment end that met it. The edit is a replay
// element whose father is the segment.
#pragma once

#include "tools/FoncDeformer.h"

class FoncDeformerSeg : public FoncDeformer {
public:
    explicit FoncDeformerSeg(int16_t commande);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    int16_t fBout = 0;  // the picked end (0 first, 1 second, 2 midpoint)
};
