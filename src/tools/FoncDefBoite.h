// The tool that sets the database box by two opposite corners.
#pragma once

#include "tools/FonctionT.h"

class FoncDefBoite : public FonctionT {
public:
    FoncDefBoite() { fCommande = 32208; }
    // The cross, and after the first click the box up to the cursor.
    void Reticule(XPoint3& curseur) override;
    // Sets the box and the box preferences; -1 for two identical corners.
    int16_t Do() override;
};
