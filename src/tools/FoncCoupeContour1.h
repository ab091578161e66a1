// The contour cutting tools: a contour cut at the vertex nearest a click
// into two contours sharing it (1620), or along the chord between the
// vertices nearest two clicks into two contours sharing both (1621). Each
// piece is a new contour whose history copies a run of the source's
// vertices; the source is killed. One Undo brings the source back.
#pragma once

#include "tools/FonctionT.h"

class FoncCoupeContour1 : public FonctionT {
public:
    explicit FoncCoupeContour1(int16_t commande = 1620);

    int16_t Do() override;

    // Builds, replays and adds the piece of `source` from vertex `de` to
    // vertex `a` (past the last vertex back to the first when a <= de),
    // with an undo snapshot first when `reserve` is 1: its identifier, 0
    // when its history does not replay, -1 without room for it.
    virtual int32_t ExtraireContour(uint32_t source, uint32_t de, uint32_t a, unsigned char reserve);

protected:
    // The two pieces of `source`, then the source killed: 0, or -1 with
    // nothing changed.
    int16_t Couper(uint32_t source, uint32_t de1, uint32_t a1, uint32_t de2, uint32_t a2);
    // The contour under click n; 0 when none.
    uint32_t ContourSous(uint32_t n, XPoint3* p);
};

class FoncCoupeContour2 : public FoncCoupeContour1 {
public:
    FoncCoupeContour2();

    int16_t Do() override;
};
