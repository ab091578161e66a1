// The perspective operations of the element kinds.
//
// An element answers a run's requests (its sizes, primitives, volume and
// masks) through the operations of the element base; those the element base
// cannot answer alone come here through the database's perspective services.
// Each element kind whose behaviour in a run needs the run's own classes
// registers one PersGenre for its type code; its Operation handles what the
// kind does itself and hands everything else to the behaviour shared by every
// kind (OperationGenerique). The registrations are made once, by the
// perspective's launch set-up, and hold objects with static lifetime.
#pragma once

#include <cstdint>

#include "database/ServicesPers.h"

#include "perspective/Attribut.h"

class ElemBase;
class Envelope;
class PVec3;
class EqListe;
class PersFac;
class PrmPers;
class XDroite;

namespace kiv::perspective {

using kiv::database::OpPers;

// The element's bounding box; false, the envelope new, when it has none.
bool BoitePers(ElemBase& e, Envelope& boite);
// The crossings with a line, by default: the line kept to the element's box
// (when it has one) and asked of the element's crossings with a bounded line.
int32_t InterDroite2Generique(ElemBase& e, const XDroite& ligne, double* positions, int32_t max);
// A facet cut down to its part inside the element's own volume, by default.
int16_t CoupeFaceGenerique(ElemBase& e, PersFac& face);
// The box of the element and of all its descendants.
void FGetEncombrement(ElemBase& e, Envelope& boite);
// The attributes of the element's primitives: its colour, line type,
// thickness and brush for segments and faces alike, its layer, drawings,
// identifier and database; with the run's parameters, the run's fixed
// segment colour replaces both colours.
Attribut GetAttributPers(ElemBase& e);
Attribut GetAttributPers(ElemBase& e, PrmPers& prm);
// A constant '__PA' mask in the run's mask list (anomaly 882 without one).
void CreeMasqueGlobalSimple(ElemBase& e, PrmPers& prm);
// The masking equations of the element's box seen from the observer.
void CreeEqGlobale(ElemBase& e, EqListe& liste, const PVec3& obs);
// A result object becoming an element: the element takes the layer, then the
// segment's (or face's) colour, line type, thickness and brush, and the
// default drawing set.
void SetAttribut(ElemBase& e, const Attribut& a);
void SetAttributSeg(ElemBase& e, const Attribut& a);
void SetAttributFac(ElemBase& e, const Attribut& a);

// The behaviour every element kind shares unless it gives its own: the
// element base's side of the run.
int32_t OperationGenerique(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg);

class PersGenre {
public:
    virtual ~PersGenre() = default;
    // Operation `op` on `element`, whose type code is the one this object is
    // registered for. The arguments are those of ServicesPers::Defaut. By
    // default the shared behaviour.
    virtual int32_t Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) {
        return OperationGenerique(op, element, prm, masks, arg);
    }
    // A query with arguments of its own (see RequetePers). By default the
    // exact global visibility is the kind's Operation with the query's mask
    // list (0 standing for the default answer), the crossings with a line
    // are InterDroite2Generique, a facet is cut by CoupeFaceGenerique, and
    // the other line queries answer their default.
    virtual int32_t Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q);
};

// Registers `genre` for `type` (nullptr removes it); false when the table of
// kinds is full.
bool SetPersGenre(int32_t type, PersGenre* genre);
// The registered operations of `type`, or nullptr.
PersGenre* GetPersGenre(int32_t type);

// The database's perspective services: each operation goes to the element's
// kind, or to the shared behaviour when its kind registered nothing.
class ServicesPersKiv : public kiv::database::ServicesPers {
public:
    int32_t Defaut(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) override;
    int32_t Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) override;
};

ServicesPersKiv& GetServicesPersKiv();

}  // namespace kiv::perspective
