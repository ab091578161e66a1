// RapportPers: the timings and step messages of one perspective run, and
// the direction of the light that comes from the viewer's side.
#pragma once

#include <cstdint>

#include "foundation/BDate.h"
#include "geometry/PtVecX3.h"

class PVec3;

class RapportPers {
public:
    // Messages of the run's steps: the element pass begins (1), the
    // hidden-line pass begins (2), it ended (3), lights and shadows (4),
    // stopped by the user (5).
    static constexpr int16_t kMessagesEtapes[5] = {145, 146, 147, 297, 174};
    // The end-of-run timings and the failure alert.
    static constexpr int16_t kMessageDurees = 165;
    static constexpr int16_t kMessageEchec = 148;

    // Every reading set to now.
    RapportPers();

    // Prints the message of step 1 to 5 with the step number; any other
    // step prints nothing.
    void Affiche(int32_t etape) const;
    // Takes reading i (0 to 4) now.
    void Top(int i);

    // t0 start of the database run, t1 after the element pass, t2 and t3
    // after the hidden-line pass (t3 again after lights and shadows), t4
    // after drawing.
    UnsignedWide t[5];
};

// The direction of the light of shadow mode 2 for an observer seen from
// `cible`: V from the target towards the observer; U vertical, or (0, 1, 0)
// when the observer stands straight above or below the target (V otherwise
// flattened to the horizontal);
// W = -V x U; the three made unit; the light is
// (U sin 44 deg + W cos 44 deg) cos 45 deg + V sin 45 deg.
XVecteur3 DirectionLumiereVue(const PVec3& obs, const XPoint3& cible);
