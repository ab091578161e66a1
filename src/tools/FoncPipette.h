// The tools that copy a picked element's settings into the document's
// parameter blocks, so that the next elements are made like it: the
// eyedropper (31054: every setting of its kind; 31055: its layer, reference,
// named drawings and colour into the blocks of every kind) and the wall
// pick-up (1002: a wall's width, height, composition, colour, transparency
// and general settings into the block settings).
#pragma once

#include "tools/FonctionT.h"

class ElemBase;

class FoncPipette : public FonctionT {
public:
    explicit FoncPipette(int16_t commande);

    // Snaps onto elements and their numbered points whatever the switches.
    bool AvecSnapSpecial(uint32_t* masque) override;
    // The element under the cursor is picked and highlighted.
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    bool EstRepetitive() override { return true; }

    // An open palette shows its settings again; a closed one stays closed.
    void UpdatePal(int16_t palette);
    // The same for an open palette; a closed one is opened right of the tool
    // palette.
    void OpenOrSelectPal(int16_t palette);

    uint32_t fPickID = 0;  // the element under the cursor, 0 when none

private:
    // Every setting of the element's kind; the palette that shows them (0:
    // the element's kind has none).
    void CopierTout(ElemBase& e);
    // The general settings and the colour into every block.
    void CopierGeneral(ElemBase& e);
};

class FoncReprendBloc : public FonctionT {
public:
    FoncReprendBloc();

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    bool EstRepetitive() override { return false; }
};
