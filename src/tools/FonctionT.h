// The base of nearly every tool: keeps the snapped point of each of the
// first five clicks in a slot, runs one step per click, and holds what an
// element-building tool writes into its element's construction history.
#pragma once

#include "tools/Fonction.h"

class FonctionT : public Fonction {
public:
    FonctionT();

    bool HasPntC() override { return true; }
    // Marks the click, then runs the step of its number (Do1 to Do5).
    int16_t Do0() override;
    // The cursor's snapped point becomes the reference ("N").
    void ChangeLastClickPt() override { fDernierClicPntC = GetLastPntC(); }
    XPoint3 LastPt() override;
    XPoint3 LastClickPt() override;

    // Click n's step: its snapped point goes into slot n and becomes the
    // reference of the next click.
    virtual int16_t Do1() { return Etape(1); }
    virtual int16_t Do2() { return Etape(2); }
    virtual int16_t Do3() { return Etape(3); }
    virtual int16_t Do4() { return Etape(4); }
    virtual int16_t Do5() { return Etape(5); }

    // Slot n for n from 1 to 5; other numbers: nothing.
    void SetPntC(const PntC& c, int16_t n);
    // Slot n for n from 2 to 5; any other number gives slot 1.
    PntC GetPntC(int16_t n) const;
    PntC GetLastClickPntC() const { return fDernierClicPntC; }
    // Drops slot 1: each slot takes the next one's point; slot 5 keeps its own.
    void DecalePntC();
    // The work plane's normal, turned towards the viewer for a move from a to
    // b with dx + dy >= 0 and away from it otherwise.
    static XVecteur3 CalculNewVecNormal(TDessin* dessin, const XPoint2& a, const XPoint2& b);

    int32_t fNbPntHist = 0;  // snapped points written into the built element's history
    int32_t fNbValHist = 0;  // values written there

protected:
    int16_t Etape(int n);

    PntC fSlots[5];
    PntC fDernierClicPntC;
};

// A tool that hands control back to the repetitive tool once finished
// (zoom, view and work-plane changes, the grid, the print frame).
class FonctionEtat : public FonctionT {
public:
    bool EstRepetitive() override { return false; }
};
