// What contours, rooms and hatch styles need of the perspective run and of
// the dialogs, which stand above the elements library: the clip mask of a
// contour's outline that cuts hatch lines and pattern segments, the area of
// the facet the run builds from a contour, the nearest point of a contour's
// exploded outline, the room detector of a database, and the hatch-style
// dialog. The run and the interface install the real ones at launch; the
// headless default has no run: an empty mask (no hatch line), no area, no
// nearest point, no room found, every dialog cancelled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/PtVecX3.h"

class BaseDD;
class Contour;
class StyleHachure;
class TKivDoc;

namespace kiv::elements {

class ServicesContour {
public:
    // Bytes of the zone each fill operation gives for its mask: room for
    // the clip of an outline of about a thousand points.
    static constexpr size_t kTailleMasque = size_t{1} << 18;

    virtual ~ServicesContour() = default;

    // Builds, in the caller's zone, the mask of the closed polygon of the
    // shown points of the contour's first sub-element (inside visible),
    // with the normal n and the in-plane vector y. False when the mask
    // comes out empty.
    virtual bool ConstruireMasque(Contour& contour, void* zone, size_t taille, const XVecteur3& n,
                                  const XVecteur3& y) = 0;
    // The pieces of the segment a-b inside the mask of the zone, in order
    // along the segment, at most max; their count.
    virtual int32_t Decouper(void* zone, const XPoint3& a, const XPoint3& b, XPoint3* debuts, XPoint3* fins,
                             int32_t max) = 0;
    // The mask's answer for the box of the four corners: '__VI' entirely
    // inside, '__CA' entirely outside, '__PA' partly.
    virtual int32_t VoirBoite(void* zone, const XPoint3* coins) = 0;
    // The area of the facet built from the contour's outline, in square
    // database units; false when no facet can be had.
    virtual bool Aire(Contour& contour, double* aire) = 0;
    // Replaces p by the nearest point of the contour's exploded outline;
    // false, p unchanged, when it cannot.
    virtual bool Proche(Contour& contour, XPoint3* p) = 0;
    // The room detector: the closed outline round p in the plane of normal
    // n (d a direction), at most max points written to out; their count.
    virtual int32_t GenererSurface(BaseDD* base, const XPoint3& p, const XVecteur3& n, const XVecteur3& d,
                                   int32_t max, XPoint3* out, double* aire) = 0;
    // The hatch-style dialog: true when confirmed, the values written back.
    virtual bool EditStyleHachure(TKivDoc* document, StyleHachure& style) = 0;
};

class HeadlessServicesContour : public ServicesContour {
public:
    bool ConstruireMasque(Contour&, void*, size_t, const XVecteur3&, const XVecteur3&) override { return false; }
    int32_t Decouper(void*, const XPoint3&, const XPoint3&, XPoint3*, XPoint3*, int32_t) override { return 0; }
    int32_t VoirBoite(void*, const XPoint3*) override { return 0x5F5F4341; }  // '__CA'
    bool Aire(Contour&, double*) override { return false; }
    bool Proche(Contour&, XPoint3*) override { return false; }
    int32_t GenererSurface(BaseDD*, const XPoint3&, const XVecteur3&, const XVecteur3&, int32_t, XPoint3*,
                           double*) override {
        return 0;
    }
    bool EditStyleHachure(TKivDoc*, StyleHachure&) override { return false; }
};

// The services in use; the headless ones unless others are installed. The
// object stays owned by the caller; nullptr restores the default.
ServicesContour& GetServicesContour();
void SetServicesContour(ServicesContour* services);

// The contour and room kinds in the database's element registry, under
// their current and older type codes (each older code with its reader).
void EnregistrerGenresContour();
void RetirerGenresContour();

}  // namespace kiv::elements
