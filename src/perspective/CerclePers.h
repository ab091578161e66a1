// The circle and arc element in a perspective run: it emits result circles
// (a whole circle, or its arc as an angular cut), masks nothing and has no
// volume.
#pragma once

#include <cstdint>

#include "perspective/ElementPlatPers.h"

class Cercle;
class CoupSeg;
class PCercle;
class PersCer;

namespace kiv::perspective {

inline constexpr const char* kFichierPersBDDC = "Source/S2/Pers/S/PersBDDC";

class CerclePers : public ElementPlatPers {
public:
    int32_t Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) override;
    int32_t Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) override;

    // The whole supporting circle; its arc (whole, or start through the
    // intermediate point to the end); both.
    static void GetSupport(Cercle& c, PCercle& out);
    static void GetCoup(Cercle& c, PCercle& out);
    static void GetSupportArc(Cercle& c, PCercle& out);
    // The element's arc as an angular cut of a result circle: wholly
    // visible for a whole circle; wholly hidden (200) when both ends fall
    // on one position.
    static void GetCoup(Cercle& c, const PersCer& cercle, CoupSeg& coup);
    // A result circle of the element alone, cut to its arc.
    static void GetCercleSeul(Cercle& c, PersCer& out);

    static uint32_t GetTailleCer(Cercle& c);
    static int16_t CreeCer(Cercle& c, PrmPers& prm);
    static int16_t CreeObj(Cercle& c, PrmPers& prm);
};

PersGenre* GenreCerclePers();

}  // namespace kiv::perspective
