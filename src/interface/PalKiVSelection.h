// The contents of the palettes that serve selection, manipulation and
// viewing: selection (1010, 1026), rotation (1025), selection criteria
// (1065), saved view states (1015), projection (1019) and OpenGL display
// (1068). Each builder binds its template's controls to the document's
// parameter blocks; the callbacks select elements by criteria, apply and
// manage saved view states, compute the perspective again and switch the
// OpenGL display.
#pragma once

#include <cstdint>

class BaseDD;
class PalKiV;
class SelectParam;
class TDessin;
class TKivDoc;

namespace kiv::qt {
class TView;
}

void InitPalSel(PalKiV& palette);
void InitPalSel2(PalKiV& palette);
void InitPalRot(PalKiV& palette);
void InitPalGreen(PalKiV& palette);
void InitPalProj(PalKiV& palette);
void InitPalSelCrit(PalKiV& palette);
void InitPalOpenGL(PalKiV& palette);

// Registers the builders above with PalKiV; the launch calls it.
void InstallerPalettesSelection();

// How the criteria act on the elements that match them.
enum class ModeCriteres { kAjouter, kRetirer, kSeulement };

// Selects or deselects the elements of `base` that match every criterion
// of `criteria` that is on: kAjouter selects them, kRetirer deselects them,
// kSeulement deselects every element first. `dessin` answers whether an
// element is cut by the working volume (that criterion fails without one);
// with `openGL` an element whose selection changed has its display lists
// rebuilt. The number of elements whose selection changed.
uint32_t SelectionnerParCriteres(BaseDD& base, const SelectParam& criteria, ModeCriteres mode, TDessin* dessin,
                                 bool openGL);

// The documents' redraws that these callbacks ask for go through here
// (TKivDoc::Tracer until another is installed; null puts it back).
using RetraceurPalettes = void (*)(TKivDoc* document, int32_t level);
void SetRetraceurPalettes(RetraceurPalettes retraceur);

// Callbacks (each receives the control that fired).
// 'adds', 'subs', 'only' of palette 1065.
void ActionSelectCriteria(kiv::qt::TView* control);
// 'popg' of palette 1015: add, apply, or with Alt delete, rename or update
// a saved view state.
void ActionGreenSelection(kiv::qt::TView* control);
// 'acen' of palette 1019: the preference windows show the same.
void ActionAutoCenter(kiv::qt::TView* control);
// 'plan' and 'sens' of palette 1019: item 1 of 'plan' clears the working
// environment; 'sens' shows only with one; the perspective is computed
// again while it is displayed.
void ActionAutoRedraw(kiv::qt::TView* control);
// The display-mode radios of palette 1068.
void ActiveOpenGL(kiv::qt::TView* control);
// The light and material values of palette 1068: a redraw while the
// display goes through OpenGL.
void ActionRedrawOpenGL(kiv::qt::TView* control);

// Messages.
inline constexpr int16_t kMessageQuestionEnv = 439;
inline constexpr int16_t kMessageSansEnv = 405;
inline constexpr int16_t kTemplateQuestionEnv = 1053;
