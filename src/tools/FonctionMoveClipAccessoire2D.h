// The tools that edit the clip outline of a library drawing on a page
// layout: give a picked drawing a rectangular clip (2101), move the whole
// clip or, with Option, its nearest corner (2102), move one side (2107) or
// one corner (2108), fit the drawing's scale to its clip (2103), and slide
// the drawing inside its fixed clip (2104; begun away from any drawing, it
// places a fitted one as 2105 does).
//
// The moving tools are pressed on the clip, dragged and released; the
// drawing hovered last before the press is the one edited. A move that
// would leave the outline crossed, folded or collapsed is refused and the
// rubber band shows the outline as it stays.
//
// An edit that the drawing's construction history would undo at its next
// regeneration drops that history first (the drawing stays where it is): a
// fitted drawing (history 2105) rebuilds its clip and its scale from its
// two points, a drawing placed at a point (2100) its scale and its origin.
// So every clip edit, and a slide, drops a history 2105, and fitting the
// scale drops either; a slide moves the point of a history 2100 and keeps
// it, as a clip added to such a drawing is not part of its history.
#pragma once

#include <QRegion>

#include "tools/FoncPoseDrawing.h"

class Accessoire2D;
class TDessin;

// The clip outline's device region in the drawing's view (pixels of the
// view's picture); empty without outline or when a corner falls outside
// the device's range.
QRegion GetClipRgn(Accessoire2D& insert, TDessin& dessin);

// What the clip tools share: the drawing hovered or picked and the picking.
class FonctionClipAcc2 : public FonctionT {
public:
    uint32_t fAccID = 0;  // the target drawing, 0 none

protected:
    // The live 2D insert `id` (locked), else null.
    Accessoire2D* Cible(uint32_t id);
    // The 2D insert nearest p within the snap radius among the pickable,
    // selectable and visible ones (locked), else null.
    Accessoire2D* Chercher(const XPoint3& p);
    // The target's outline in `q` when it has one of four points.
    bool Contour(uint32_t id, XPoint3* q);
    // Hovering before the first click: the drawing under the cursor becomes
    // the target (a miss keeps the previous one); its outline is drawn in
    // the selection colour (`selection`) or the pen in use, and the corner
    // nearest the cursor noted in `coin` (the side with `cote`).
    void Survoler(const XPoint3& curseur, bool selection, int32_t* coin, int32_t* cote);
    // The first click without target is cancelled with message 158.
    int16_t Do1() override;
    // The cursor's snapped point (`curseur` when it names nothing).
    XPoint3 PointCurseur(const XPoint3& curseur);
    void DessinerContour(const XPoint3* q);
    // Opens the target for an edit: the undo snapshot, the history dropped
    // when its regeneration would undo the edit (`fit` for a scale fit);
    // the locked target, or null (no target, or `avecClip` and no outline
    // of four points).
    Accessoire2D* Ouvrir(uint32_t id, bool avecClip, bool fit);
    // Stores the outline into the target when it is coherent; the drawing
    // is erased and drawn again.
    void Enregistrer(Accessoire2D& a, const XPoint3* q);
};

// 2101: three clicks; the drawing nearest click 1 gets the rectangle of
// clicks 2 and 3 as its clip (replacing its clip when it has one).
class FonctionAddClipAccessoire2D : public FonctionT {
public:
    FonctionAddClipAccessoire2D();
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
};

// 2102: press, drag, release: the whole clip moves by the drag, or with
// Option held while hovering only its nearest corner.
class FonctionMoveClipAccessoire2D : public FonctionClipAcc2 {
public:
    FonctionMoveClipAccessoire2D();
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    int32_t fCoin = 0;
    bool fModeCoin = false;
};

// 2107: the side nearest the press slides parallel to itself through the
// release point.
class FonctionMoveCoteClipAcc2 : public FonctionClipAcc2 {
public:
    FonctionMoveCoteClipAcc2();
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    // The outline q with side i moved through m.
    static void DeplacerCote(XPoint3* q, int32_t i, const XPoint3& m);
    // The outline the rubber band shows in `r` for side i of q dragged
    // through m: q itself when the move would be refused.
    static void Apercu(const XPoint3* q, int32_t i, const XPoint3& m, XPoint3* r);

    int32_t fCote = 0;
};

// 2108: the corner nearest the press goes to the release point.
class FonctionMoveCoinClipAcc2 : public FonctionClipAcc2 {
public:
    FonctionMoveCoinClipAcc2();
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    int32_t fCoin = 0;
};

// 2103: one click sets the scale of the hovered drawing so that it fills
// its clip.
class FonctionFitToClipAccessoire2D : public FonctionClipAcc2 {
public:
    FonctionFitToClipAccessoire2D();
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    int16_t Do1() override { return FonctionT::Do1(); }
};

// 2104: two clicks; the drawing under click 1 slides inside its clip by
// the move to click 2, a double click opens its properties instead.
// Begun away from any drawing, a fitted drawing is placed between the
// clicks.
class FonctionMoveInClipAccessoire2D : public FoncPoseDrawingFit {
public:
    FonctionMoveInClipAccessoire2D();
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    int16_t Do0() override;
    int16_t Do1() override;

    uint32_t fAccID = 0;  // the drawing under click 1, 0 none

private:
    // The target's drawing, copied from the view's picture, moved by the
    // drag from click 1 inside its fixed clip; false when it cannot be.
    bool ReticuleGlisse(const XPoint3& curseur);
};
