// The run operations of the segment element.
#pragma once

#include "perspective/ElementPlatPers.h"

namespace kiv::perspective {

class Segment3Pers : public ElementPlatPers {
public:
    int32_t Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) override;
    // The crossing with the line through two points counts in a section only
    // where the section shows it.
    int32_t Requete(OpPers op, ElemBase& e, kiv::database::RequetePers& q) override;
};

PersGenre* GetSegment3Pers();

}  // namespace kiv::perspective
