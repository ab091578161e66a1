// The lasso move (1014): the user drags a box, then drags a displacement,
// and every point of the drawing inside the box moves by it. Block corners
// move (a block wholly inside moves, one half inside is stretched) with the
// openings' corners and their frames, and so do segment ends, reference
// points, contour vertices, dimension ends, circle points and face-mesh
// vertices; texts and accessories move only when wholly inside. Elements
// that keep a construction history stay as they are, and so does a block or
// an opening the move would leave incoherent.
#pragma once

#include <cstdint>

#include "elements/Bloc.h"
#include "geometry/Plan.h"
#include "tools/FonctionT.h"

class BaseDD;

// The box of the lasso: its six face planes, turned so that the inside lies
// on their hidden side.
class BoiteLasso {
public:
    // False for a box without volume (a flat rectangle or no height).
    bool Init(const XPoint3* bas, const XPoint3* haut);
    // Inside or on the boundary.
    bool Contient(const XPoint3& p) const;
    // Moves p by v when it lies inside; true when it moved.
    bool Deplacer(XPoint3& p, const XVecteur3& v) const;

private:
    XPlan fFaces[6];
};

// Moves what lies inside the box by v in every element of the database
// that keeps no history; the number of elements changed.
uint32_t DeplacerDansBoite(BaseDD& base, const BoiteLasso& boite, const XVecteur3& v);

class FoncDeformerBlocLasso : public FonctionT {
public:
    explicit FoncDeformerBlocLasso(int16_t commande = 1014);

    // The box while it is dragged, then the line of the displacement.
    void Reticule(XPoint3& curseur) override;
    // On the fourth click: 0 (the snapshot's result), or -1 for a box
    // without volume (nothing moves).
    int16_t Do() override;

private:
    Bloc fBoite;  // the box drawn by the rubber band, never in a database
};
