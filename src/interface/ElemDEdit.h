// The named-drawing dialogs. The full one edits the name, what the drawing
// shows (plain view, perspective, section) and for a section its working
// environment, direction and cut setting; its buttons copy the viewpoint,
// the work plane and the perspective settings between the document and the
// drawing at once. The short one edits the name and what it shows. Both
// work on the working copy gCurElemD; OK writes it into the record.
#pragma once

#include <QPoint>

#include <cstdint>

class ElemD;
class TKivDoc;

namespace kiv::qt {
class TView;
}

inline constexpr int16_t kTemplateElemDEdit = 1009;
inline constexpr int16_t kTemplateElemDEdit2 = 1063;
inline constexpr int16_t kMessageSansCoupe = 240;
inline constexpr int16_t kMessageSansEnvTravail = 294;
inline constexpr int16_t kMessageNouvelEnvTravail = 295;

// Where both dialogs were last left; (0, 0) until placed.
extern QPoint gElemDEditLocation;
// The working copy of the drawing being edited; it keeps its content after
// the dialog.
extern ElemD gCurElemD;

// The installed dialogs (ElemD::Edit with `court` false, Edit2 with true):
// true when confirmed.
bool EditerElemD(TKivDoc* document, ElemD& drawing, bool court);

// Callbacks of the full dialog.
// The radios 'nono', 'pers', 'cutp': the section controls show only for a
// section; a section without any cut setting says so (message 240).
void ActionCallPers(kiv::qt::TView* control);
// 'mpln': item 1 no environment, item 2 a new one, else the chosen one.
void ActionPlanCoupeD(kiv::qt::TView* control);
// 'mctp': the cut setting chosen.
void ActionCoupeParamD(kiv::qt::TView* control);
// 'bprj', 'iprj', 'gprs', 'sprs', 'gall', 'sall'.
void ActionUpdateD(kiv::qt::TView* control);
