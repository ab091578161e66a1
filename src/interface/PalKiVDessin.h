// The contents of the tool-option palettes of the drafting and building
// tools: each builder binds the controls of its palette's template to the
// document's parameter block of that kind, so that what the palette shows is
// what the next click of the tool makes.
//
// Palettes and their blocks: 1003 blocks (BlocParam), 1004 openings
// (OuvParam), 1008 and 1064 joins (RaccordParam), 1012 segments (SegParam),
// 1013 circles (CercleParam), 1014 dimensions (CotaParam), 1018 block
// deformation (ElargirBlocParam), 1023 texts (TexteParam), 1047 construction
// points (PntBParam), 1048 contours (ContourParam).
//
// The layer pop-up 'lmnu' of a palette lists the document's layers after one
// fixed item, "Default Attributes…", which opens the dialog of the block's
// other defaults. The style pop-ups list the document's styles after the
// item that makes a new one; Alt on a style opens its dialog, Alt-Shift
// deletes it when nothing in the drawing uses it.
#pragma once

#include <cstdint>

class BaseDD;
class BPopMenu;
class ElemParam;
class TKivDoc;
class Liste;
class PalKiV;

namespace kiv::qt {
class TView;
}

void InitPalBloc(PalKiV& palette);
void InitPalOuv(PalKiV& palette);
void InitPalRaccord(PalKiV& palette);
void InitPalRaccordSeg(PalKiV& palette);
void InitPalSeg(PalKiV& palette);
void InitPalCer(PalKiV& palette);
void InitPalCot(PalKiV& palette);
void InitPalDeformerBloc(PalKiV& palette);
void InitPalTexte(PalKiV& palette);
void InitPalPntB(PalKiV& palette);
void InitPalContour(PalKiV& palette);

// Binds the palette's layer pop-up 'lmnu' to the block's default layer:
// the layers after "Default Attributes…", which opens the block's dialog.
void LierCalque(PalKiV& palette, ElemParam* block);

// The document of the window a control belongs to; null when none.
TKivDoc* DocumentDuControle(kiv::qt::TView* control);

// What a pop-up's value was before its last choice: choosing one of its
// fixed items (add, separator, dialog) writes 0 into the value before the
// callback runs, and the callback puts back the value it retained.
void RetenirValeurPop(BPopMenu* pop);
uint32_t ValeurRetenuePop(const BPopMenu& pop);

// Registers the builders above with PalKiV; the launch calls it.
void InstallerPalettesDessin();

// Callbacks (each receives the control that fired).
// The layer pop-up: item 1 opens the block's default-attribute dialog (the
// block is the pop-up's data); the layer chosen before stays.
void ActionEditDestination(kiv::qt::TView* control);
// The opening's sill, height and lintel: the computed one follows the two
// others.
void ActionAlegeLinteau(kiv::qt::TView* control);
// The computation-mode picture radios 'cala', 'calh', 'call'.
void ActionCalculAHL(kiv::qt::TView* control);
void ActionAddStyleCotation(kiv::qt::TView* control);
void ActionAddStyleTexte(kiv::qt::TView* control);
void ActionAddHachure(kiv::qt::TView* control);
// 'uni ' checked shows the interior colour 'cint' and hides the hatch pop-up
// 'hach'; unchecked the reverse.
void ActionCheckBoxContour(kiv::qt::TView* control);
// Shows the view whose identifier is the check box's plus one while the box
// is checked.
void ActionCheckBoxValue(kiv::qt::TView* control);
// The text palette's sample 'text' in the font and face of the chosen text
// style.
void DrawTextSample(kiv::qt::TView* control);

// The uses of style `id` in `base`: dimensions of that dimension style;
// texts of that text style and dimensions whose style writes with it;
// dimension styles of `dimensionStyles` that write with text style `id`;
// contours filled with that hatch style.
uint32_t CompterStyleCotation(BaseDD* base, uint32_t id);
uint32_t CompterStyleTexte(BaseDD* base, uint32_t id);
uint32_t CompterStyleTexteCotation(Liste* dimensionStyles, uint32_t id);
uint32_t CompterStyleHachure(BaseDD* base, uint32_t id);

// The pictures of the chosen computation-mode radio and of the two others.
inline constexpr int16_t kPictureCalculChoisi = 700;
inline constexpr int16_t kPictureCalculAutre = 701;
