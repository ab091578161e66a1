// BlocOuvertureKiv: what the database's search needs to snap onto
// openings: the crossings of the sight segment with the block an opening
// pierces, section-aware when the view hides by section, and whether a
// point lies in that block's material. Installed at launch.
#pragma once

#include "database/Recherche.h"

class BlocOuvertureKiv : public BlocOuverture {
public:
    int32_t InterSegment(ElemBase* ouverture, XPoint3& a, XPoint3& b, double* t, int32_t max,
                         PrmPers* prm) override;
    // '__CA' inside the block's material, '__PA' on its boundary, '__VI'
    // outside, in one of its openings, or without a block.
    int32_t IsInStone(ElemBase* ouverture, const XPoint3& p) override;
};

BlocOuvertureKiv& GetBlocOuvertureKiv();
