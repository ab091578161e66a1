// The junction tools: the user clicks near the end of a first wall, then on
// a second wall, and the two are joined by an L, T or straight junction
// whose side codes come from where the clicks fell. The raw clicked points
// are used: no snapping, no grid, no angle constraint. With one click
// needed every click runs the tool's action, which counts its own steps
// through the two picked blocks.
#pragma once

#include <cstdint>

#include "tools/Fonction.h"

class Bloc;

class FoncRaccord : public Fonction {
public:
    explicit FoncRaccord(int16_t commande);

    bool AvecContrainte(const XPoint2&) override { return false; }
    bool AvecCalage() override { return false; }
    bool AvecSnapSpecial(uint32_t* masque) override {
        if (masque != nullptr) *masque = 0;
        return true;
    }

    uint32_t GetID1() const { return fID1; }
    uint32_t GetID2() const { return fID2; }
    int16_t GetCote1() const { return fCote1; }
    int16_t GetCote2() const { return fCote2; }

protected:
    // The block under click 1 (the list left locked when one is found, *p
    // the clicked point); null, the list unlocked, when none.
    Bloc* ChercherBloc(XPoint3* p);
    // The nearest corner of the block is one of end face 1's (1, 2, 5, 6).
    static bool CoinDeFin1(Bloc& bloc, XPoint3* p);
    // Asks the document to draw everything again.
    void Redessiner();
    // The click of the T (`droit` false) and straight junction tools.
    int16_t JoindreFaces(bool droit);

    int16_t fCote1 = 0;
    int16_t fCote2 = 0;
    uint32_t fID1 = 0;
    uint32_t fID2 = 0;
};
