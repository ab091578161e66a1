// The colour picker: one of the 256 palette colours from a 16 x 16 grid,
// stored packed as 0xRRGGBB (a value of kind 3 keeps the low 16 bits).
//
// Held Option at the press opens the system colour dialog instead of the
// grid; held Option while the mouse is outside the grid takes the colour of
// the pixel under it. The face shows a swatch of the value, with the palette
// number written on it when the colour is one of the palette's and the
// swatch is wide enough.
//
// With an automatic flag bound the grid has its "Auto" band: over the band
// the flag goes to 0 and the value keeps the colour it had at the press;
// over a cell or a screen pixel the flag goes to 1 and the colour is
// written.
#pragma once

#include <cstdint>

#include "interface/BPopItem.h"

class BColor : public BPopItem {
public:
    // The palette's size, and the band's item.
    static constexpr uint32_t kNbCouleurs = 256;

    BColor();

    // As InitBPopItem; the current colour and the colour at press become the
    // value's full 32 bits.
    void InitBColor(uint32_t courant, int16_t colonnes, int16_t lignes, int16_t hauteur, int16_t largeur,
                    BItemProc callback, EValue* value, unsigned char* automatique);
    // Current item := the palette number of the colour nearest the value.
    void RestoreValue() override;
    // Swatch of colour-table entry n.
    void DrawItem(TDessin* dessin, uint32_t item, double w, double h) override;
    void TrackMouse(kiv::qt::TrackPhase phase, QPoint point) override;
    void TrackContinue(QPoint point) override;
    void TrackEnd(QPoint point) override;

    uint32_t GetCouleur() const { return fCouleur; }
    uint32_t GetCouleurPresse() const { return fCouleurPresse; }
    bool ModeGrille() const { return fModeGrille != 0; }

    // The palette number of the palette colour nearest a packed colour.
    static uint32_t NumeroPalette(uint32_t rgb);

protected:
    void DrawFace(TDessin* dessin, double w, double h) override;
    // Cell m shows colour-table entry gToClut[m].
    uint32_t ItemDeCellule(uint32_t m) override;
    // The colour grid's frame is never inverted.
    bool CadreInverse() const override { return false; }

private:
    // Writes the colour: packed into a value of kind 2, its low 16 bits into
    // one of kind 3.
    void EcrireCouleur(uint32_t rgb);

    uint32_t fCouleur = 0;
    uint32_t fCouleurPresse = 0;
    uint8_t fModeGrille = 1;
};

// A swatch of a packed colour filling a cell of width w and height h about
// the user origin, less one pixel a side; the palette number on it in black
// or white when the colour is exactly a palette colour and the swatch is
// wider than 12 pixels.
void DrawItemColor(TDessin* dessin, uint32_t rgb, double w, double h);

// The colour of the screen's pixel at a global position; black when the
// screen cannot be read.
uint32_t CouleurPixelEcran(QPoint global);
