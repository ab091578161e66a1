// The drawing of the document's grid: its points in the work plane, under
// the elements, with the work plane's normal at its origin.
#pragma once

#include <cstdint>

class BaseDD;
class ProcDessin;
class TDessin;
class Trame;

namespace kiv::views {

// Emits the grid into `visiteur`: when the application's origin switch
// ('orgr') is on, the work plane's normal at the grid origin in the work
// plane's colour; then one point per grid point in the grid's colour. Never
// more points than the view has pixels; points closer than 8 pixels on
// screen are thinned to every k-th along each direction.
void DoExplosionTrame(const Trame& trame, ProcDessin& visiteur, TDessin& dessin);
// The grid of one redraw when it is shown: drawn at once on screen; in an
// OpenGL view its list is marked to be recorded again before the frame.
void TraceTrame(const Trame& trame, BaseDD& base, TDessin& dessin);
// The most points one redraw of `dessin` emits: its pixels, at least one.
uint64_t PointsTrameMax(TDessin& dessin);

}  // namespace kiv::views
