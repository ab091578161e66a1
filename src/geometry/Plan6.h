// Plan6: six planes with a count, the faces of a box or of a viewing volume.
#pragma once

#include <cstdint>

#include "geometry/Plan.h"

class Plan6 : public PVX {
public:
    static constexpr int32_t kNbPlan = 6;

    Plan6() { Init(); }
    Plan6(const Plan6& p) { Init(p); }
    Plan6& operator=(const Plan6& p) {
        Init(p);
        return *this;
    }

    // Count 6, every plane cleared (null normal).
    void Init();
    // Count 6, copies of six planes.
    void Init(const XPlan* six);
    void Init(const Plan6& p) { Init(p.fPlan); }

    int32_t GetNbPlan() const { return fNb; }
    // Plane i, 0 <= i < 6; an index out of range leaves p unchanged
    // (GetPlan) or the set unchanged (SetPlan).
    void GetPlan(XPlan& p, int32_t i) const;
    void SetPlan(int32_t i, const XPlan& p);

    void Inverser();
    void MakeVisi(const XPoint3& P);
    void MakeCach(const XPoint3& P);
    void Orienter(const XPoint3& P, int32_t voulu);
    // '__VI' as soon as one plane answers '__VI'; else '__PA' when one
    // answered '__PA'; else '__CA'.
    int32_t Voir(const XPoint3& P) const;

private:
    int32_t Nb() const { return fNb < 0 ? 0 : (fNb > kNbPlan ? kNbPlan : fNb); }

    int32_t fNb = kNbPlan;
    XPlan fPlan[kNbPlan];
};
