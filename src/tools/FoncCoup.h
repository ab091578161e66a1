// The section tool: a cutting plane perpendicular to the current work plane
// through a line of two clicks, oriented by the release, then the view looks
// at it as a cut (32207, slot 3) or a section (32204, slot 4). And the
// print-frame tool (32305): one click places the origin of the printed pages.
#pragma once

#include "tools/FoncChoixGreen.h"

class FoncCoup : public FoncChoixGreenPer {
public:
    FoncCoup() : FoncChoixGreenPer(32207) {}
    int16_t Do() override;
};

class FoncCadrerPrint : public FonctionEtat {
public:
    FoncCadrerPrint() { fCommande = 32305; }
    int16_t IFonction(TKivDoc* doc, uint32_t commande) override;
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
};
