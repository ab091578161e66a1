// The default behaviour of the element base's perspective operations belongs
// to the perspective run, which installs it at launch. Each default of
// ElemBase that needs the run (its parameters, its buffers, its visitors)
// calls the run's services with the operation it stands for; without a run
// installed they do nothing and answer 0.
#pragma once

#include <cstdint>

class ElemBase;
class EqListe;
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
    // The element's own exact answer against a mask list; by default
    // '__PA'.
    kExactVisibleGlobal,
};

class ServicesPers {
public:
    virtual ~ServicesPers() = default;
    // The default of operation `op` on `element`. `prm` is the run's
    // parameters (null for the queries that take none), `masks` a mask
    // list, `arg` the operation's number or switch.
    virtual int32_t Defaut(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) = 0;
};

class HeadlessServicesPers : public ServicesPers {
public:
    // Nothing is built and every size is 0; an element's own exact answer
    // stays undecided ('__PA').
    int32_t Defaut(OpPers op, ElemBase&, PrmPers*, EqListe*, int32_t) override {
        return op == OpPers::kExactVisibleGlobal ? 0x5F5F5041 : 0;
    }
};

ServicesPers& GetServicesPers();
void SetServicesPers(ServicesPers* services);

}  // namespace kiv::database
