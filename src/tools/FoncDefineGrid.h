// The grid definition tool (31029, 31036): two clicks give the grid its
// origin (the first) and its angle (towards the second); then the document
// returns to the repetitive tool.
//
// Beside it, the grid snap the point input calls when no element was
// snapped.
#pragma once

#include "tools/FonctionT.h"

class Trame;

class FoncDefineGrid : public FonctionEtat {
public:
    explicit FoncDefineGrid(int16_t commande = 31029);

    // The standard cross, then a line from the first click to the cursor.
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
};

// Snaps `p` to the document's grid on the work plane of `dessin` (nothing
// without a drawing).
void CalerTrame(Trame& trame, XPoint3& p, TDessin* dessin, double rayon);
