// The layer page of the document's second preference window: the list of
// the layers with their states, the named layer settings ('rcal'), sorting,
// creation and deletion, selection and state commands on many layers, the
// search field, and the layer session file ('writ', 'read').
//
// The page's builder binds a window that shows the page's template (32114);
// the preference window registers it under the page's number.
#pragma once

#include <cstdint>

class TKivDoc;
class EVStr;

namespace kiv::qt {
class TView;
class TWindow;
}  // namespace kiv::qt

inline constexpr int16_t kPageCalques = 32114;
// The questions of the page and their templates.
inline constexpr int16_t kQuestionReglage = 188;  // the setting under Option: delete, rename, update
inline constexpr int16_t kTemplateQuestionReglage = 1053;
inline constexpr int16_t kQuestionLireCalques = 206;  // cancel, add or replace
inline constexpr int16_t kTemplateQuestionLire = 1061;
inline constexpr int16_t kQuestionSupprimerCalques = 231;
inline constexpr int16_t kMessageAucunCalque = 241;
inline constexpr int16_t kMessageDocumentIllisible = 312;  // a document whose layers cannot be read
inline constexpr int16_t kMessageEcrireSession = 301;    // the save dialog of the layers
inline constexpr int16_t kMessageNomSession = 302;
inline constexpr int16_t kMessageLireCalques = 317;        // the prompt of the open dialog

// The builder of the page: binds the controls of `window`.
void PageCalques(TKivDoc& doc, kiv::qt::TWindow& window, int16_t page);

// The search text of the page's 'golt' field.
EVStr& TexteRechercheCalques();

// Callbacks of the page (each receives the control that fired).
void ActionTrierCalque(kiv::qt::TView* control);
void ActionText(kiv::qt::TView* control);
void ActionLayerSelect(kiv::qt::TView* control);
void ActionLayerOnAll(kiv::qt::TView* control);
void ActionLayerInverseVisibleCache(kiv::qt::TView* control);
void ActionReglageCalque(kiv::qt::TView* control);
void ActionLayer(kiv::qt::TView* control);
