// A stored viewpoint: what the observer looks at, where it stands, the scale
// and the 2D window position of the view. Views keep one per viewpoint slot,
// the database keeps one among its stored settings, named drawings keep
// their own.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class Projection;
class TKivFile;
class XPlan;

// The six bounds of an OpenGL viewing volume (glFrustum or glOrtho).
struct VolumeGL {
    double gauche = 0, droite = 0, bas = 0, haut = 0, proche = 0, loin = 0;
    bool conique = false;
};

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

    // The projection that the viewpoint slot `kind` stands for, its work
    // plane through the given plane's origin with its normal: kind 0 the plan
    // view (target and observer unused), 2 the conic perspective, 1 and 3
    // to 6 an axonometric view from the observer at the target. Null above
    // 6. An observer on the target is not refused: the projection then has a
    // null sight.
    std::unique_ptr<Projection> InitProjection(uint32_t kind, const XPlan& travail) const;

    // The OpenGL matrices of the viewpoint for a viewpoint slot `kind` (0
    // plan, 2 conic perspective, the others parallel), column-major as
    // OpenGL loads them; the OpenGL display loads them.
    //
    // The modelview matrix: a uniform scale of 2 x numerator / denominator,
    // then the look from the observer at the target, the world's Z up (for
    // the plan, from (0, 0, 100000) at the origin, Y up). A sight running
    // exactly along the vertical takes the Y axis as up, so that the
    // picture shows the view as its 2D drawing does: looking down, world X
    // to the right and Y up; looking up, -X to the right and Y up. False
    // (and the identity) when the scale or the sight is degenerate.
    bool MatriceVue(uint32_t kind, double out[16]) const;
    // The projection matrix for a viewport of width x height pixels that
    // must hold the box [lower, upper]: its depth range is that of the box
    // along the sight, scaled as the modelview matrix; a conic view is a
    // frustum whose near plane is at least 10, the others an orthographic
    // volume. The bounds go to *volume when asked. False (and the
    // identity) when the volume is degenerate.
    bool MatriceProjection(uint32_t kind, int32_t width, int32_t height, const XPoint3& lower,
                           const XPoint3& upper, double out[16], VolumeGL* volume = nullptr) const;

private:
    XPoint3 fCible;
    XPoint3 fObs;
    int32_t fNumerateur;
    int32_t fDenominateur;
    XPoint2 fOrigine;
};
