// AireContour: the area of a contour's outline as the perspective engine
// measures it, and the room detector, installed at launch into the
// contours' services.
//
// The outline (its exploded segments, the closing one included for a closed
// contour) becomes a facet whose visible region is the inside by the
// even-odd rule, and the area is that of the facet's visible sub-facets: a
// part the outline winds round twice is not inside. The other contour
// services go on to the ones installed before, but for the hatching clip
// and the nearest point, which are the engine's as well.
#pragma once

#include "elements/ServicesContour.h"

class ServicesContourPers : public kiv::elements::ServicesContour {
public:
    kiv::elements::ServicesContour* suivants = nullptr;

    bool Aire(Contour& contour, double* aire) override;

    // The hatching clip: the outline of the contour's first sub-element as
    // a mask keeping its inside, built in the caller's zone, and the pieces
    // and boxes it keeps (ContourPers.cpp).
    bool ConstruireMasque(Contour& c, void* zone, size_t taille, const XVecteur3& n, const XVecteur3& y) override;
    int32_t Decouper(void* zone, const XPoint3& a, const XPoint3& b, XPoint3* debuts, XPoint3* fins,
                     int32_t max) override;
    int32_t VoirBoite(void* zone, const XPoint3* coins) override;
    // The nearest point of the exploded outline.
    bool Proche(Contour& c, XPoint3* p) override;
    // The room detector of the engine (BaseDDPers.h).
    int32_t GenererSurface(BaseDD* base, const XPoint3& p, const XVecteur3& n, const XVecteur3& d, int32_t max,
                           XPoint3* out, double* aire) override;
    bool EditStyleHachure(TKivDoc* document, StyleHachure& style) override {
        return suivants->EditStyleHachure(document, style);
    }
};

// The area of the facet of an outline of n points (square database units).
double AireContourPers(const XPoint3* points, int32_t n);

// Installs the engine's contour area in front of the services in use, and
// takes it out again; both may be called more than once.
void InstallerAireContour();
void RetirerAireContour();
ServicesContourPers& GetServicesContourPers();
