// The run operations of texts, construction points, groups, junctions and
// openings, and the opening's geometry for its block and its tool.
#pragma once

#include <cstdint>

#include "perspective/ElementPlatPers.h"

class Ouv;
class PersGroupe;
class ProcAction;
class PrmCoupe;
class VolBloc;
class VolTrou;
class XPlan;

namespace kiv::perspective {

// A text: one text face (its frame and its drawing parameters), built when
// segments or circles are asked for, never separate segments.
class TextePers : public ElementTxPers {
public:
    int32_t Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) override;
};

// A construction point: one perspective point when points are asked for.
class PntBPers : public PersGenre {
public:
    int32_t Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) override;
};

// A group builds nothing of its own: its members do, through the family
// walk.
class GroupePers : public PersGenre {
public:
    int32_t Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) override;
};

// A junction between blocks has no geometry: it takes no part in a run.
class RelationPers : public PersGenre {
public:
    int32_t Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) override;
};

// An opening builds nothing of its own: its block cuts it out.
class OuvPers : public PersGenre {
public:
    int32_t Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) override;
};

PersGenre* GetTextePers();
PersGenre* GetPntBPers();
PersGenre* GetGroupePers();
PersGenre* GetRelationPers();
PersGenre* GetOuvPers();

// The opening's wire frame: for each corner i, front i to back i, front i
// to front i+1 and back i to back i+1; twelve segments with the opening's
// attributes, which an empty group takes as its own.
void CreeSegReticule(Ouv& ouv, PersGroupe& groupe);
// The opening's hole volume from its four reveal edges, the hole recording
// the opening; `exclue` (0 to 3) leaves one edge out. With the block's six
// face planes, the edges within the block's faces become reveals.
void CreeVol(Ouv& ouv, VolTrou& trou);
void CreeVol(Ouv& ouv, VolTrou& trou, int32_t exclue);
void CreeVol(Ouv& ouv, const XPlan* six, VolTrou& trou);
// The same appended as a hole to a block volume, with the block's face
// planes given or computed by the volume itself, or against a section.
void CreeVol(Ouv& ouv, const XPlan* six, VolBloc& bloc);
void CreeVol(Ouv& ouv, const XPlan* six, VolBloc& bloc, int32_t exclue);
void CreeVol(Ouv& ouv, const XPlan* six, VolBloc& bloc, const PrmCoupe& coupe);
void CreeVol(Ouv& ouv, VolBloc& bloc);
void CreeVol(Ouv& ouv, VolBloc& bloc, int32_t exclue);
// The reveal faces for a primitive visitor: each face's part the face mask
// leaves, after the opposite of the opening's face normal (faces 4, 1, 5, 3);
// unless the visitor's mode is 2, its outline's part the contour mask leaves.
void Decompose(Ouv& ouv, EqListe& faces, EqListe& contours, ProcAction& action);
// The four reveal faces (sill, jamb, lintel, jamb) as facets of the group.
void CreeFacX(Ouv& ouv, PersGroupe& groupe);

}  // namespace kiv::perspective
