// The two trims that keep joined walls fitted to each other. The L and T
// junction elements run them on every replay, and the junction workers of
// the tools run them when a junction is made.
//
// Side codes of an L junction: the low byte names the face that is moved
// (normally an end face, 1 or 3), the high byte the lateral face whose plane
// bounds the corner (0x203: end face 3 bounded by face 2). A T junction
// takes plain face numbers.
#pragma once

#include <cstdint>

class BlocGeo;

// Moves face `face1` of the first block onto the plane of face `face2` of the
// second. False, the block unchanged, when an edge misses that plane or the
// result would not be a coherent block.
bool IntersectionBlocT(BlocGeo& bloc1, BlocGeo& bloc2, int16_t face1, int16_t face2);

// Mitres both blocks onto one plane: the plane through the line where the
// two bounding lateral faces meet and the line where their opposite faces
// meet. When that plane leaves both far ends on one side, the corner was
// taken on the wrong sides and the first block's bounding face is swapped
// for its opposite. On success both side codes are rewritten (the first may
// name the other bounding face) and true is answered. False when the
// bounding faces are parallel or a face cannot be moved; the first block
// may then already have moved, so callers work on saved corners.
bool IntersectionBlocL(BlocGeo& bloc1, BlocGeo& bloc2, int16_t* side1, int16_t* side2);
