// The default behaviour of the element base's perspective operations belongs
// to the perspective run, which installs it at launch. Each default of
// ElemBase that needs the run (its parameters, its buffers, its visitors)
// calls the run's services with the operation it stands for; without a run
// installed they do nothing and answer 0.
#pragma once

#include <cstdint>

class ElemBase;
class XDroite;
class XPoint3;
class EqListe;
class PersFac;
class PrmPers;

namespace kiv::database {

enum class OpPers : int {
    kVisibleGlobal,
    kMAJTailles,
    kMAJTaillesC,
    kGetTailleObj,
    kGetTailleObjCoupe,
    kCreeObj,
    kCreeObjOrient,
    kCreeMasque,
    kCreeMasqueGlobal,
    kCreeObjMasque,
    kCreeObjMasqueCoupe,
    kIsMasqueCoupe,
    kCreeMasqueCoupe,
    kCreeMasqueSansCoupe,
    kCreeMasqueInterCoupe,
    kIsObjCoupe,
    kCreeObjCoupe,
    kCreeObjSansCoupe,
    kCreeFaceCoupe,
    kCreeFaceCoupeSeule,
    kCreeObjInterCoupe,
    kFCreeObj,
    kFCreeObjMasque,
    kFCreeObjMasqueCoupe,
    kFCreeObjCoupe,
    kFCreeMasqueGlobal,
    // The primitives and sizes each kind gives of itself; by default none.
    kGetTailleSeg,
    kGetTailleFac,
    kGetTailleCer,
    kGetTaillePnt,
    kGetTailleVolume,
    kGetTailleMasque,
    kGetTailleMasqueCoupe,
    kCreeSeg,
    kCreeFac,
    kCreeCer,
    kCreePnt,
    kCreeVolume,
    // The queries with arguments of their own (see RequetePers).
    kExactVisibleGlobal,
    kInterBip,
    kInterBipSO,
    kInterDroite,
    kInterDroiteCoupe,
    kInterBip2,
    kInterDroite2,
    kCoupeFace,
};

// The arguments of a query that the five of Defaut cannot carry: two points
// (a segment for kInterBip and kInterBipSO, the line through them for
// kInterDroite and kInterDroiteCoupe) or a line (kInterBip2 bounded,
// kInterDroite2 infinite), the array of positions and
// its capacity, the run parameters or mask list it is asked with, the facet
// kCoupeFace cuts down to the element's material, and the answer to give
// when the element's kind has none of its own.
struct RequetePers {
    const XPoint3* a = nullptr;
    const XPoint3* b = nullptr;
    const XDroite* droite = nullptr;
    double* positions = nullptr;
    int32_t max = 0;
    PrmPers* prm = nullptr;
    EqListe* masks = nullptr;
    PersFac* face = nullptr;
    int32_t defaut = 0;
};

class ServicesPers {
public:
    virtual ~ServicesPers() = default;
    // The default of operation `op` on `element`. `prm` is the run's
    // parameters (null for the queries that take none), `masks` a mask
    // list, `arg` the operation's number or switch.
    virtual int32_t Defaut(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) = 0;
    // A query with arguments of its own; by default its default answer.
    virtual int32_t Requete(OpPers, ElemBase&, RequetePers& q) { return q.defaut; }
};

class HeadlessServicesPers : public ServicesPers {
public:
    int32_t Defaut(OpPers, ElemBase&, PrmPers*, EqListe*, int32_t) override { return 0; }
};

ServicesPers& GetServicesPers();
void SetServicesPers(ServicesPers* services);

}  // namespace kiv::database
