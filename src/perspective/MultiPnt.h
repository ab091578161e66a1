// MultiPnt: a set of at most 8 points, each with a use counter. A point takes
// part in scans and visibility only while its counter is above 0. Callers
// keep 0 <= i < 8; an index out of range is taken modulo 8, never outside.
#pragma once

#include <cstdint>

#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "geometry/PtVecX3.h"
#include "perspective/PGeo.h"

// Visitors of the points of a set: each used point in turn; a nonzero status
// stops the scan.
class ActionPersObjK {
public:
    virtual ~ActionPersObjK() = default;
    virtual int16_t ActionPoint(const XPoint3& p) = 0;
};

class ActionPersObj {
public:
    virtual ~ActionPersObj() = default;
    virtual int16_t ActionPoint(const XPoint3& p) = 0;
};

class MultiPnt : public PGeo {
public:
    static constexpr int32_t kNbMax = 8;

    MultiPnt() { Init(); }
    MultiPnt(const MultiPnt& m) = default;
    MultiPnt& operator=(const MultiPnt& m) = default;

    void Init();
    // Count = n clamped to 0..8; the first points copied, counters 1.
    void Init(const XPoint3* pts, int32_t n);
    // The four bottom corners then the four top corners of a box, counters 1
    // (what a block gives through its corner query).
    void Init(const XPoint3* bas, const XPoint3* haut);
    void Init(const MultiPnt& m) { *this = m; }

    void SetNbPoint(int32_t n);
    int32_t GetNbPoint() const { return fNb; }
    static constexpr int32_t GetNbMaxPoint() { return kNbMax; }
    int32_t GetNbUsePoint() const;

    void RAZUsePoint(int32_t i) { fUse[i & 7] = 0; }
    void UseOncePoint(int32_t i) { fUse[i & 7] = 1; }
    void IncUsePoint(int32_t i) { ++fUse[i & 7]; }
    void DecUsePoint(int32_t i) { --fUse[i & 7]; }
    void SetUsePoint(int32_t i, int32_t n) { fUse[i & 7] = n; }
    int32_t GetUsePoint(int32_t i) const { return fUse[i & 7]; }
    bool EstVide() const { return GetNbUsePoint() == 0; }

    void SetPoint(int32_t i, const XPoint3& p) { fPoint[i & 7] = p; }
    XPoint3 GetPoint(int32_t i) const { return fPoint[i & 7]; }
    // Nearest of the points (counters ignored); the lower index on a tie.
    XPoint3 GetProche(const XPoint3& p) const;

    Envelope GetVolume() const;
    void MAJVolume(Envelope& e) const;

    // Answer of the used points against a plane.
    int32_t Voir(const XPlan& pl) const;
    // The plane's answer for each of the points, used or not.
    void Voir(const XPlan& pl, int32_t* reponses) const;

    // Each used point, in index order, to the visitor; a nonzero status stops
    // the scan and is reported.
    void BalayageK(ActionPersObjK& action) const;
    void BalayageM(ActionPersObj& action) const;

private:
    int32_t fNb;
    int32_t fUse[kNbMax];
    XPoint3 fPoint[kNbMax];
};
