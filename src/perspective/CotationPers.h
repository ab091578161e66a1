// The dimension element in a perspective run: one face carrying the
// dimension's drawing (its outline face and its database's transform),
// unless the dimension is seen edge-on. It masks nothing and has no volume.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"
#include "perspective/ElementPlatPers.h"

class Cotation;
class CotationA;
class PCercle;

namespace kiv::perspective {

class CotationPers : public ElementTxPers {
public:
    int32_t Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) override;
    int32_t Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) override;

    // The four corners of the face enclosing the dimension in its plane.
    static bool GetContour(Cotation& c, XPoint3* quatre);
    static int16_t CreeSeg(Cotation& c, PrmPers& prm);
    // The arc of an angular dimension as a circle value.
    static void GetSupportArc(CotationA& c, PCercle& out);
};

PersGenre* GenreCotationPers();

}  // namespace kiv::perspective
