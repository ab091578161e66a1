// How an element family is drawn on a view's device or sent to a visitor:
// the selection pen, the forced selection colour of a selected family's
// children, the two OpenGL display lists of every element (its family drawing
// and its working-plane drawing), erasing, the colour rule of geometric
// elements, the pen and selection markers of line elements, and the line-end
// symbols of planar elements.
//
// The element operations of these names call these functions; they are free
// here so that every kind, and the drawing layer, can reach them.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class ElemBase;
class Element3D;
class ElementTE;
class ProcAction;
class ProcDessin;
class TDessin;

namespace kiv::database {

// The colour an element shows (trueColour 0) or its stored colour (not 0):
// a generated part of a selected father answers the father's colour, a
// selected element the selection colour, else the database's forced colour
// when it is on, else the stored colour.
uint32_t CouleurElement(Element3D& element, uint32_t couleurStockee, unsigned char trueColour);

// The family walks of the element operations.
void TraceFamille(ElemBase& element, TDessin* dessin);
void TraceGL(ElemBase& element, ProcDessin* visiteur);
int16_t DoExplosionFamille(ElemBase& element, ProcAction& visiteur);
int16_t DoTraceFamille(ElemBase& element, ProcDessin& visiteur);
int16_t DoExplosionGreenFamille(ElemBase& element, ProcDessin& visiteur);

// Records the working-plane drawing of the family into its display list.
void TraceGreenGL(ElemBase& element, ProcDessin* visiteur);
// Erases the family: erase mode, then either empties its display list
// (OpenGL) or draws it again; the previous write mode is restored.
void EffaceFamille(ElemBase& element, TDessin* dessin);
// TraceFamille in a drawing pass of its own, in copy (Trace) or erase
// (Efface) mode.
void TraceUneFamille(ElemBase& element, TDessin* dessin);
void EffaceUneFamille(ElemBase& element, TDessin* dessin);

// The pen of a line element: its own line type and weight (the dash pattern
// restarts) unless it is drawn simplified, in the selection colour when it is
// selected, else in its colour.
void PrepareTrace(ElementTE& element, TDessin* dessin);
// Markers of kind 7 at every numbered point of a selected line element, and
// its box when the preferences ask for it.
void TraceSelection(ElementTE& element, TDessin* dessin);

// A line-end symbol at P along d in the plane of normal n (codes 1 to 8,
// negative codes as their magnitude, 0 nothing): segments and circles sent to
// the visitor. Answers 0.
int16_t DoExtremite(const XPoint3& P, const XVecteur3& d, const XVecteur3& n, int16_t code,
                    ProcAction& visiteur);
// The same drawn on a device through a drawing visitor (walk mode 3).
void TraceExtremite(TDessin* dessin, const XPoint3& P, const XVecteur3& d, const XVecteur3& n, int16_t code);

}  // namespace kiv::database
