// ActionSF: visitors of the visible sub-facets of a result face that turn
// them into database elements: one hatched outline per sub-facet, or one
// multi-face holding them all. The P variants first flatten every corner
// into the projection plane.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"
#include "perspective/Attribut.h"
#include "perspective/CreePers.h"

class BaseDD;
class MultiFace;
class Projection;

class ActionSF : public ActionBase {
public:
    virtual ~ActionSF() = default;
    // The four corners of one visible sub-facet; true when it was stored.
    virtual bool ActionFace4(XPoint3* quatre) = 0;
};

class ActionSFHachure : public ActionSF {
public:
    void Init(BaseDD* base, const Attribut& a, uint32_t brosse);
    bool ActionFace4(XPoint3* quatre) override;

protected:
    bool Ajouter(const XPoint3* quatre, int32_t reference);

    BaseDD* fBase = nullptr;
    const Attribut* fAttribut = nullptr;
    uint32_t fBrosse = 0;
};

class ActionSFPHachure : public ActionSFHachure {
public:
    void Init(BaseDD* base, Projection* projection, const Attribut& a, uint32_t brosse);
    bool ActionFace4(XPoint3* quatre) override;

private:
    Projection* fProjection = nullptr;
};

class ActionSFMultiFace : public ActionSF {
public:
    // Reserves one multi-face for n sub-facets; false (815) without one.
    bool Init(BaseDD* base, const Attribut& a, int32_t n);
    bool ActionFace4(XPoint3* quatre) override;
    // Registers the multi-face; 816 when there is none.
    void Termine();

protected:
    bool Reserver(BaseDD* base, const Attribut& a, int32_t n);
    void Enregistrer(int32_t reference, int32_t ligne);

    BaseDD* fBase = nullptr;
    MultiFace* fMultiFace = nullptr;
};

class ActionSFPMultiFace : public ActionSFMultiFace {
public:
    // As the plain form (817), the multi-face marked as flattened.
    bool Init(BaseDD* base, Projection* projection, const Attribut& a, int32_t n);
    bool ActionFace4(XPoint3* quatre) override;
    void Termine();

private:
    Projection* fProjection = nullptr;
};
