// The dialogs of the named records of the document's and the application's
// lists: a layer, a layer-settings set, a named cut setting and a length
// unit. They edit working copies and write them back on OK only; no undo
// snapshot is taken.
#pragma once

#include <QPoint>

#include <cstdint>

class ECalque;
class EReglageCalque;
class ElemCoupe;
class TKivDoc;
class Unite;

namespace kiv::qt {
class TView;
}

inline constexpr int16_t kTemplateUniteEdit = 1027;
inline constexpr int16_t kTemplateRenommer = 1042;
inline constexpr int16_t kTemplateCoupeEdit = 1075;

extern QPoint gECalqueEditLocation;
extern QPoint gEReglageCalqueEditLocation;
extern QPoint gElemCoupeEditLocation;
extern QPoint gEditLocation;
void OublierEmplacementsListes();

// The unit being edited in the unit dialog; it keeps a cancelled edit until
// the next opening copies over it.
extern Unite gTemp;

// A layer's name: an empty one is refused (false, the name kept).
bool CalqueEdit(TKivDoc* document, ECalque& calque);
// A layer-settings set's name, stored also when empty.
bool ReglageCalqueEdit(TKivDoc* document, EReglageCalque& reglage);
// The name and a copy of the section settings of a named cut.
bool CoupeEdit(TKivDoc* document, ElemCoupe& coupe);
// The unit dialog on `travail`: true on OK with the edited unit in it; the
// unit lengths are shown in is the same afterwards as before.
bool UniteEdit(TKivDoc* document, Unite& travail);

// 'frac': 'azr0' shows only for a decimal unit (denominator 0).
void ActionFraction(kiv::qt::TView* control);
// 'tstv': the unit fields are stored, the sample length read and shown
// again in the edited unit.
void ActionUpdate(kiv::qt::TView* control);

// Installs the dialogs of this file as the records' editors.
void InstallerEditeursListes();
