// PContour: a polygon over a caller's array of points (not owned, never
// freed here), closed implicitly. Its turning sense is computed on first
// demand and kept: 0 not yet known, 1 counter-clockwise, 2 clockwise, seen
// from the side its normal points to.
#pragma once

#include <cstdint>

#include "geometry/Envelope.h"
#include "geometry/PtVecX3.h"
#include "perspective/PGeo.h"

class PContour : public PGeo {
public:
    static constexpr int32_t kInconnu = 0;
    static constexpr int32_t kTrigo = 1;
    static constexpr int32_t kHoraire = 2;

    PContour() = default;

    void Init() {
        fSens = kInconnu;
        fPoints = nullptr;
        fNb = 0;
    }
    void Init(XPoint3* pts, int32_t n) {
        fSens = kInconnu;
        fPoints = pts;
        fNb = pts == nullptr || n < 0 ? 0 : n;
    }

    int32_t GetNbPoint() const { return fNb; }
    XPoint3* GetPoints() const { return fPoints; }
    Envelope GetVolume() const;
    double GetAire() const;
    // The polygon's normal, turned so that its z is not negative.
    XVecteur3 GetNormal() const;
    // b near a or c, or a - b and c - b within 0.001 radians of parallel.
    static bool IsAligne(const XPoint3& a, const XPoint3& b, const XPoint3& c);
    // Removes aligned points in place; answers the new count.
    int32_t EnleveAligne();
    void SetTrigoHoraire();
    bool IsTrigo();
    bool IsHoraire();
    int32_t GetSens() const { return fSens; }
    // Keeps a sense already known across changes of the points.
    void SetSens(int32_t sens) { fSens = sens; }

private:
    XVecteur3 SommeAires() const;

    int32_t fSens = kInconnu;
    XPoint3* fPoints = nullptr;
    int32_t fNb = 0;
};
