// The tools that place a library drawing on a page layout: at one point
// (2100), or fitted into a rectangle dragged between two points (2105), the
// rectangle becoming its clip outline. Both build the 2D insert from a
// construction history holding the clicks and the settings of the 2D insert
// settings: the angle, the named drawing, the layer setting and the named
// cut of the library document, and for 2100 the scale.
#pragma once

#include "tools/FonctionT.h"

class Accessoire2D;
class PntC;

// The clip rectangle of opposite corners p and q, sides along x and y, in
// the order (p.x, p.y), (p.x, q.y), (q.x, q.y), (q.x, p.y); every corner
// has p's height except q itself.
void RectangleClip(const XPoint3& p, const XPoint3& q, XPoint3* coins);

class FoncPoseDrawing : public FonctionT {
public:
    FoncPoseDrawing();

    // The cursor cross; then, when the chosen library loads, the drawing
    // the click would place, in the plain pen.
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // Builds (does not add) the insert the last point gives: null, the
    // database unlocked, when the library does not load (message 172) or
    // nothing can be built; else the element with the database's locks
    // held.
    Accessoire2D* CalculNewDrawing(const PntC& dernier);
};

class FoncPoseDrawingFit : public FonctionT {
public:
    FoncPoseDrawingFit();

    // Before click 1 the cursor cross; after it the rectangle to the
    // cursor.
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // Builds (does not add) the insert fitted between click 1 and the last
    // point, always with a history of 2105: null, the database unlocked,
    // when nothing can be built. The library is not checked.
    Accessoire2D* CalculNewDrawing(const PntC& dernier);

    // The rectangle from click 1 to the cursor's point, one closed outline.
    void ReticuleRectangle(const XPoint3& curseur);
    // Registers an insert built (one undo step), draws it and unlocks.
    void Ajouter(Accessoire2D* a);
};
