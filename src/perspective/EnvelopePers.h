// The perspective operations of a bounding envelope: the cheapest stand-in
// for anything that occupies space (a group of volumes, an element without
// a volume of its own). Each treats the envelope's box as a block volume
// built on the stack from its eight corners.
//
// An envelope that is empty or new hides nothing; a full one hides
// everything.
#pragma once

#include <cstdint>

#include "geometry/Envelope.h"
#include "geometry/PVec3.h"
#include "geometry/Plan.h"

class EqListe;
class PersFac;
class PersFace;
class PersSur;
class PrmPers;

// Source path under which the envelope operations report their anomalies.
inline constexpr const char* kFichierPersElt = "Source/S2/Pers/S/PersElt";

// The box's six face planes, its centre on their hidden side: '__PA' with
// the planes written; '__VI' (empty or new, nothing written) or '__CA'
// (full).
int32_t CreeEq(const Envelope& e, XPlan* six);
// The same with the centre on the visible side: '__CA' for an empty or new
// envelope, '__VI' for a full one.
int32_t CreeAntiEq(const Envelope& e, XPlan* six);
// What the box hides seen from the observer, and everything else.
void CreeEquation(const Envelope& e, EqListe& l, const PVec3& obs);
void CreeAntiEquation(const Envelope& e, EqListe& l, const PVec3& obs);
// The envelope's mask in a run; a flat box is inflated first.
void CalculMasque(const Envelope& e, PrmPers& prm);

// The crossings of the plane with the twelve edges of a hexahedron of four
// bottom and four top corners, taken for each corner i in the order bottom
// edge i, vertical edge i, top edge i; their count (at most 12).
int32_t CroisementsHexaedre(const XPoint3* bas, const XPoint3* haut, const XPlan& plan, XPoint3* out);
// The rectangle of the plane enclosing those crossings, laid on the face
// (wholly visible); false with two crossings or fewer.
bool FaceEnglobanteHexaedre(const XPoint3* bas, const XPoint3* haut, const XPlan& plan, PersSur& face);
// The largest section of the box by the plane as a rectangle on the face,
// which is emptied first; false for a box that is empty, full or new, for a
// plane that does not cross it, or when no rectangle encloses the section.
bool GrandeFaceCoupe(const Envelope& e, PersFac& face, const XPlan& plan);
bool GrandeFaceCoupe(const Envelope& e, PersFace& face, const XPlan& plan);
