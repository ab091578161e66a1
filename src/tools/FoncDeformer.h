// The base of the tools that pick one element and then edit it: the picked
// element is erased from the screen while the user edits it and drawn again
// when the tool is replaced before the edit is done.
#pragma once

#include "tools/FonctionT.h"

class FoncDeformer : public FonctionT {
public:
    FoncDeformer();

    void DoBeforeDelete(int16_t prochaine) override;
    int16_t Do() override { return -1; }

    uint32_t fElemID = 0;  // the picked element, 0 when none
};
