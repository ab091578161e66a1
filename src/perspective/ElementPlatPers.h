// The run operations shared by planar elements (segments, contours, circles,
// texts, dimensions) and by text-carrying ones (texts, dimensions).
//
// A planar element lying on a section plane is shown whole; otherwise its
// pieces inside the section's useful slabs are. A text-carrying element is
// shown whole in every section.
#pragma once

#include <cstdint>

#include "geometry/PVec3.h"
#include "geometry/Plan.h"
#include "perspective/PersGenre.h"

namespace kiv::perspective {

// The element is seen edge-on: the observer lies in its own plane. False
// for a null observer.
bool VueDeProfil(ElemBase& e, const PVec3& obs);
// The element lies on the plane: the eight corners of its box, projected on
// its own plane, all lie on `plan` within the plane tolerance.
bool IsOnPlan(ElemBase& e, const XPlan& plan);

class ElementPlatPers : public PersGenre {
public:
    int32_t Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) override;
};

class ElementTxPers : public ElementPlatPers {
public:
    int32_t Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) override;
};

}  // namespace kiv::perspective
