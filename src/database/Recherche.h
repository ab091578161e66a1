// Search and snap: the finders that give the element nearest a point (with a
// type filter), the two segments or circles nearest a point, the child
// nearest a point and the numbered point nearest the cursor in a view, and
// the snap engine that turns a click into a constrained point by the snap
// switches.
#pragma once

#include <cstdint>

#include "database/PntC.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class BaseDD;
class ElemBase;
class PrefSnap;
class PrmPers;
class TDessin;

// An element filter answers true to reject the element.
using FiltreElem = bool (*)(ElemBase* e);

bool BlocSeul(ElemBase* e);
bool ContourSeul(ElemBase* e);
bool ContourPieceSeul(ElemBase* e);
bool Acc2DSeul(ElemBase* e);
bool Acc3DSeul(ElemBase* e);
bool CercleSeul(ElemBase* e);
bool SegmentSeul(ElemBase* e);
bool TexteSeul(ElemBase* e);
bool SegmentOuCercle(ElemBase* e);
bool SegmentBlocCercle(ElemBase* e);
bool ElementAvecPlan(ElemBase* e);
bool UneCotation(ElemBase* e);
bool UneCotationL(ElemBase* e);
bool Visible(ElemBase* e);

// The finders read the elements near the point or the sight line through
// the database's grid (IndexSpatial.h) instead of every element, with the
// same answers; off, they walk every element (for comparison).
void SetIndexRecherche(bool actif);
bool GetIndexRecherche();

// The element nearest p (distance at most `rayon`, ties to the later one)
// among those the filter keeps that have every bit of `mask`; null when
// none. When an element is answered the list stays locked (the caller
// unlocks); otherwise the locks are released unless held on entry.
ElemBase* ChercherUn(BaseDD* base, XPoint3* p, double rayon, uint32_t mask, FiltreElem filtre);
// The nearest and second nearest segments or circles having every bit of
// mask, each strictly closer than `rayon`; either may be null. The list
// stays locked.
void ChercherDeuxSegCer(BaseDD* base, XPoint3* p, ElemBase** premier, ElemBase** second, double rayon,
                        uint32_t mask);
// The child of e having every bit of mask strictly nearest p within rayon.
ElemBase* ChercherEnfant(ElemBase* e, XPoint3* p, uint32_t mask, double rayon);

// The numbered-point test of one element: its numbered points projected by
// the view, distance |dx| + |dy| to the cursor's view position; a distance
// strictly below *meilleur is recorded.
void TrouvePt(ElemBase* e, const XPoint2& curseurVue, TDessin* dessin, double* meilleur, XPoint3* pt,
              uint32_t* id, uint32_t* numero);
// True when a numbered point of a visible top-level element (or of its
// children that are not generated parts) lies within `rayon` of the cursor
// in the view; `pt` starts as the cursor.
bool ChercherPt(BaseDD* base, XPoint3* curseur, TDessin* dessin, XPoint3* pt, uint32_t* id, uint32_t* numero,
                double rayon);
// The same for the numbered points of the openings of blocks inside the
// clip, on the active layer.
bool GetPtOuv(BaseDD* base, XPoint3* curseur, TDessin* dessin, XPoint3* pt, uint32_t* id, uint32_t* numero,
              double rayon);
// Resolves the candidate, projects it and the cursor with the view's
// projection and stores their 2D distance: true when it resolved and lies
// within the radius. In a conic view a point behind the eye is refused.
bool PntCIsOK(BaseDD* base, const PntC& candidat, double* distance, XPoint3* curseur, double rayon,
              TDessin* dessin);

// The point of an element under the cursor along the sight line of the
// view (blocks through their intersection with the line, texts through their
// plane, contours, dimensions, segments and circles through the sight
// volume); face and segment out for blocks, 0 otherwise. False when nothing
// lies under the cursor or the view makes no sight volume.
bool GetPtOnObj(BaseDD* base, XPoint3* curseur, TDessin* dessin, XPoint3* pt, uint32_t* id, int32_t* face,
                int32_t* segment, double rayon, FiltreElem filtre);

// Whether a text element contains a point of its plane; the texts install
// it. Without it no text is found under the cursor.
using TexteContient = bool (*)(ElemBase* texte, const XPoint3& p);
void SetTexteContient(TexteContient fonction);
// The one installed; null when none.
TexteContient GetTexteContient();

// What the nearest point of an opening under the cursor needs of the
// openings: the block built on an opening's geometry. The building elements
// install it; without it no opening is found under the cursor.
class BlocOuverture {
public:
    virtual ~BlocOuverture() = default;
    // Intersections of the segment a-b with the opening's block, as
    // distances from a, at most `max`; the cut-aware form when `prm` is
    // given. Their count, negative on error.
    virtual int32_t InterSegment(ElemBase* ouverture, XPoint3& a, XPoint3& b, double* t, int32_t max,
                                 PrmPers* prm) = 0;
    // '__VI' when the point lies in the solid part of the opening's block.
    virtual int32_t IsInStone(ElemBase* ouverture, const XPoint3& p) = 0;
};
void SetBlocOuverture(BlocOuverture* service);
// The one installed; null when none.
BlocOuverture* GetBlocOuverture();

// The nearest point of an opening under the cursor along the sight line:
// the opening's identifier, the point, and the opening's face and segment
// nearest it. With `contenance`, an opening whose block does not hold the
// cursor (moved into the view's working space) in its solid part ends the
// search. False when no opening lies under the cursor.
bool GetPtOnOuv(BaseDD* base, XPoint3* curseur, TDessin* dessin, XPoint3* pt, uint32_t* id, int32_t* face,
                int32_t* segment, double rayon, unsigned char contenance);

// A replacement of GetPtOnOuv as a whole (nullptr restores the one above).
class PointsSurOuverture {
public:
    virtual ~PointsSurOuverture() = default;
    virtual bool GetPtOnOuv(BaseDD* base, XPoint3* curseur, TDessin* dessin, XPoint3* pt, uint32_t* id,
                            int32_t* face, int32_t* segment, double rayon, unsigned char contenance) = 0;
};
void SetPointsSurOuverture(PointsSurOuverture* service);
PointsSurOuverture* GetPointsSurOuverture();

// The snap engine: 1 with `resultat` the candidate nearest the cursor (or
// its projection on the work plane with switch 10), 0 with a free point at
// the cursor when snapping is off or nothing was found.
int16_t ChercherPntC(BaseDD* base, TDessin* dessin, XPoint3* curseur, PntC* resultat, const PrefSnap* switches,
                     double rayon, uint32_t mask, unsigned char contenance, FiltreElem filtre);
