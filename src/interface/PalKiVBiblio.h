// The library palettes: 3D accessories (1021), door and window frames
// (1022) and the 2D drawings of page layouts (1039). Each shows the
// document's library list of its kind in a pop-up; choosing an entry makes
// it the library of the next accessory, and with Alt the entry's own dialog
// opens (open the library as a document, remove, replace or reload it).
// The palette shows a preview of the chosen library.
#pragma once

#include <cstdint>

class BaseDD;
class ElemParam;
class TKivDoc;
class QImage;

namespace kiv::qt {
class TView;
class TWindow;
}  // namespace kiv::qt

// Registers the builders of the three palettes and installs their refresh
// in the document; runs at launch, once or more.
void InitPalKiVBiblio();

// The callbacks of the library pop-ups: 'popa' and 'poph', and 'popd'.
void ActionAddDocAcc(kiv::qt::TView* control);
void ActionAddDocAcc2D(kiv::qt::TView* control);

// The refresh of an open library palette, by its number; other windows are
// left alone.
void RafraichirPaletteBibliotheque(kiv::qt::TWindow* palette);

// The whole database drawn into an image of width x height pixels, fitted
// to the database's extents, in plan; an empty image for no database or no
// room.
QImage ApercuBase(BaseDD* base, int largeur, int hauteur, double ratioPixels);
