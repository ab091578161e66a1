// Opening a segment between two others: two clicks on the ends of two
// segments crossing a third remove the part of the third between the planes
// through the clicks, and each remaining piece is joined at a corner to the
// segment clicked on its side.
#pragma once

#include "tools/FonctionT.h"

class FoncTrimT : public FonctionT {
public:
    explicit FoncTrimT(int16_t commande = 1215);

    // Both clicks snap only onto the numbered points of elements.
    bool AvecSnapSpecial(uint32_t* masque) override;
    int16_t Do() override;
};

// Rejects everything but segments, and the two segments the trim tool's
// clicks named.
bool SegmentSeulSauf(ElemBase* e);
