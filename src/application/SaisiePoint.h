// The document's point input without the window system: a projection-plane
// point becomes a 3D point of the work plane, snapped against the database,
// else against the grid, and, while the constraint is on, pulled onto the
// nearest direction that is a multiple of 15 degrees (turned by the grid
// angle) from the tool's last click. The result is also the active tool's
// captured point and current point.
#pragma once

#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class BaseDD;
class InterfaceFonction;
class PreferenceDoc;
class TDessin;

struct ToucheSaisie {
    bool shift = false;   // the constraint key
    bool option = false;  // passed to the snap search
};

// `enMouvement`: the cursor feedback of a movement (1) rather than a press,
// a release or a quiet re-snap (0); while the document's snap-while-moving
// switch is off, a movement does not snap.
XPoint3 SaisiePoint(InterfaceFonction& outil, BaseDD* base, TDessin* dessin, PreferenceDoc& prefs,
                    const XPoint2& brut, bool enMouvement, ToucheSaisie touches);

// The constraint alone: `p` pulled onto the nearest allowed direction from
// `reference` in the work plane of `dessin`'s projection; `p` unchanged when
// both coincide in the work plane (no slope).
XPoint3 ContraindrePoint(TDessin* dessin, const XPoint3& reference, const XPoint3& p, double angleTrame);
