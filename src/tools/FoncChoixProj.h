// The walking tool (32219): each click turns the view toward the clicked
// point, keeping the viewing distance, and steps the observer one walking
// step along that direction (not with Option). It stays active until another
// tool replaces it.
#pragma once

#include "tools/FonctionT.h"

class FoncChoixProj : public FonctionEtat {
public:
    explicit FoncChoixProj(int16_t commande = 32219);

    bool EstRepetitive() override { return true; }
    void Reticule(XPoint3& curseur) override;
    int16_t DoMouseDown() override;
    int16_t Do() override;

private:
    XPoint2 fPointBas;  // the press, on the projection plane
};
