// The run operations of the segment element.
#pragma once

#include "perspective/ElementPlatPers.h"

namespace kiv::perspective {

class Segment3Pers : public ElementPlatPers {
public:
    int32_t Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) override;
};

PersGenre* GetSegment3Pers();

}  // namespace kiv::perspective
