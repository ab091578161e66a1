// BlocInter: a block's geometric answers outside the hidden-line run: where
// a line enters and leaves its material (snapping onto openings and
// picking), its measured volume and base area, and the faces the engine
// takes for it.
//
// Positions are distances along the line or segment asked about; every
// intersection fills at most the caller's capacity and answers the count
// written. Records live in fixed zones on the stack.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class Bloc;
class PFace4;
class PrmCoupe;
class VolBloc;
class XDroite;
class XDroiteInfinie;

namespace kiv::perspective {

// Bytes of each local zone of the intersection operations.
inline constexpr uint32_t kTailleZoneInter = 8024;

// Hook face n of a block (0 bottom, 1..4 sides, 5 top), corners in the
// order of the perspective operations.
void Contour1Face(const Bloc& bloc, PFace4& face, int32_t n);
// The block's volume for the intersections, in a zone of kTailleZoneInter
// bytes: the block's own volume pierced by its shown openings.
VolBloc* RemplirVolBloc(const Bloc& bloc, void* zone);

// The segment p-q against a filled block volume: for each visible piece
// inside the material, its start then its end, each kept unless it lies
// outside the block grown by the plane tolerance, as distances from p.
// `sansTrous` leaves the holes out.
int32_t InterBipVolume(const VolBloc& volume, const XPoint3& p, const XPoint3& q, double* t, int32_t m,
                       bool sansTrous);

int32_t InterBip(const Bloc& bloc, const XPoint3& p, const XPoint3& q, double* t, int32_t m);
int32_t InterBipSO(const Bloc& bloc, const XPoint3& p, const XPoint3& q, double* t, int32_t m);
// Start and end of each visible piece of the line's bounded part, as pairs
// of positions along the line; at most m / 2 pairs.
int32_t InterBip2(const Bloc& bloc, const XDroite& droite, double* t, int32_t m);
int32_t InterBip2Volume(const VolBloc& volume, const XDroite& droite, double* t, int32_t m);
// InterBip over the line's part from t0 - 10 to t1 + 10, as positions along
// the line.
int32_t InterBip3(const Bloc& bloc, const XDroiteInfinie& droite, double t0, double t1, double* t, int32_t m);
// The line through p and q, when it passes near enough to the block.
int32_t InterDroite(const Bloc& bloc, const XPoint3& p, const XPoint3& q, double* t, int32_t m);
// The same, limited to the crossings of the block's faces that the section
// settings show.
int32_t InterDroiteCoupe(const Bloc& bloc, const XPoint3& p, const XPoint3& q, double* t, int32_t m,
                         const PrmCoupe& coupe);
// Whether the line misses the block's bounding box.
bool EstTropLoin(const Bloc& bloc, const XDroiteInfinie& droite);

double GetMesureVolume(const Bloc& bloc);
double GetMesureSurface(const Bloc& bloc);

}  // namespace kiv::perspective
