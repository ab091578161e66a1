// The perspective dialog of the perspective tool: the target and the
// observer of viewpoint slot 2, shown absolute or in the work plane's
// frame, and the document's perspective switches (only the selection,
// automatic centring, hidden-line display). It works on copies; OK writes
// the slot and the switches back and posts the walking tool and the
// perspective slot.
#pragma once

#include <QPoint>

#include <cstdint>

class TDessin;
class TKivDoc;

namespace kiv::qt {
class TView;
}

inline constexpr int16_t kTemplatePersEdit = 1024;

// Where the dialog was last left; (0, 0) until placed.
extern QPoint gPersEditLocation;
// The drawing context of the last perspective dialog.
extern TDessin* gDessinActive;

// The installed dialog of FoncPers.
void EditerPers(TKivDoc* document, TDessin* dessin);

// 'abso': the six coordinate fields converted between absolute and
// work-plane coordinates of the active drawing context, as the box now asks.
void ActionAbsoluteCoord(kiv::qt::TView* control);
