// The contour element (polyline, polygon, filled or hatched outline; the
// four-point face and the room share it) in a perspective run: its outline
// and hatch lines as result segments, its pattern fill as a facet carved to
// the outline, and, when opaque, a mask hiding what lies behind its face.
// It has no masking volume.
//
// The same operations give the contours their hatching outside a run: the
// clip of a hatch line by the outline, the facet of the outline and the
// nearest point of the outline (see ServicesContourPers).
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"
#include "perspective/ElementPlatPers.h"

class Attribut;
class Contour;
class PersFac;
class PVec3;
class XPlan;

namespace kiv::perspective {

class ContourPers : public ElementPlatPers {
public:
    int32_t Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) override;
    int32_t Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) override;

    // Filled with a pattern (hatch kind 2): emitted as a face, and masks.
    static bool IsOpaque(Contour& c);
    // Filled with line hatching, or with a style that cannot be found.
    static bool IsHachure(Contour& c);
    // The hatch kind of the contour's style; 1 when it has none.
    static int32_t GenreStyle(Contour& c);

    static bool GetPlanSupport(Contour& c, XPlan& plan);
    static bool GetFaceEnglobante(Contour& c, XPoint3* quatre);
    static void SetAttributHachure(Contour& c, Attribut& a);
    // The contour as a facet whose visible part is the inside of its
    // outline; false when it has no plane or no outline.
    static bool Converti(Contour& c, PersFac& f);
    // Replaces p by the nearest point of the outline; false without one.
    static bool GetProche(Contour& c, XPoint3& p);

    // The mask of the contour's plane and outline for an observer.
    static void CreeMasque(Contour& c, EqListe& l, const PVec3& obs);
    // Concave masks of the first sub-element's closed outline: the inside
    // hides (GetFac) or alone stays visible (GetClip), seen from an eye
    // point or along a direction, v the test direction. The clips answer
    // the number of edges they keep.
    static void GetFac(Contour& c, EqListe& l, const XPoint3& oeil, const XVecteur3& v);
    static void GetFac(Contour& c, EqListe& l, const XVecteur3& dir, const XVecteur3& v);
    static int32_t GetClip(Contour& c, EqListe& l, const XPoint3& oeil, const XVecteur3& v);
    static int32_t GetClip(Contour& c, EqListe& l, const XVecteur3& dir, const XVecteur3& v);

    static uint32_t GetTailleSeg(Contour& c);
    static uint32_t GetTailleFac(Contour& c);
    static uint32_t GetTailleCer(Contour& c);
    static uint32_t GetTailleMasque(Contour& c);
    static uint32_t GetTailleMasqueCoupe(Contour& c, PrmPers& prm);

    static int16_t CreeSeg(Contour& c, PrmPers& prm);
    static int16_t CreeFac(Contour& c, PrmPers& prm);
    static int16_t CreeCer(Contour& c, PrmPers& prm);
    static int16_t CreeObj(Contour& c, PrmPers& prm);
    static int16_t CreeMasque(Contour& c, PrmPers& prm);
    // In a section, an opaque contour hides only through the part of its
    // face that the section leaves: what lies behind that part, beyond the
    // contour's plane and inside its outline.
    static int16_t CreeMasqueCoupe(Contour& c, PrmPers& prm);

    static int32_t ExactVisibleGlobal(Contour& c, EqListe& l);
};

PersGenre* GenreContourPers();

}  // namespace kiv::perspective
