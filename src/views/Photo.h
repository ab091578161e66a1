// A stored viewpoint: what the observer looks at, where it stands, the scale
// and the 2D window position of the view. Views keep one per viewpoint slot,
// the database keeps one among its stored settings, named drawings keep
// their own.
#pragma once

#include <cstdint>

#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class TKivFile;

class Photo {
public:
    Photo();
    Photo(const XPoint3& target, const XPoint3& observer, int32_t numerator, int32_t denominator,
          const XPoint2& origin);
    Photo(const Photo&) = default;
    Photo& operator=(const Photo&) = default;

    // The 72-byte record: target, observer, numerator, denominator, window
    // origin. Each answers the OR of the file's codes; the fields read
    // before a failure keep what they read.
    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file) const;
    void DoNeedDiskSpace(int32_t& size) const;

    static constexpr int32_t kTailleFichier = 72;

    const XPoint3& GetCible() const { return fCible; }
    const XPoint3& GetObs() const { return fObs; }
    int32_t GetNumerateur() const { return fNumerateur; }
    int32_t GetDenominateur() const { return fDenominateur; }
    const XPoint2& GetOrigine() const { return fOrigine; }
    void SetCible(const XPoint3& p) { fCible = p; }
    void SetObs(const XPoint3& p) { fObs = p; }
    void SetEchelle(int32_t numerator, int32_t denominator) {
        fNumerateur = numerator;
        fDenominateur = denominator;
    }
    void SetOrigine(const XPoint2& p) { fOrigine = p; }

    bool operator==(const Photo& other) const;

private:
    XPoint3 fCible;
    XPoint3 fObs;
    int32_t fNumerateur;
    int32_t fDenominateur;
    XPoint2 fOrigine;
};
