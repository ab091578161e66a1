// BlocCoupe: a block cut by the section planes of a run: the face along
// which a plane cuts it (or the face lying in the plane), the edge lying in
// a plane, and the line where a plane grazes it, emitted as result objects
// with the plane's attribute override.
//
// The block's own attributes and the filter of its junctions and openings
// come from the block's run operations, which pass them in.
#pragma once

#include <cstdint>

class Attribut;
class Bloc;
class EqListe;
class PersFac;
class PersFace;
class PersSeg;
class PrmPers;
class VolBloc;
class XPlan;

namespace kiv::perspective {

// The first hook face (0..5) whose four corners lie within the plane
// tolerance of the plane, copied into the face.
bool FacePose(const Bloc& bloc, PersFace& face, const XPlan& plan);
// The four-corner face in the plane enclosing the crossings of the block's
// twelve edges with it, when the block's box straddles the plane and more
// than two edges cross it.
bool GrandeFaceCoupe(const Bloc& bloc, PersFace& face, const XPlan& plan);
bool GrandeFaceCoupe(const Bloc& bloc, PersFac& face, const XPlan& plan);
// The first edge, verticals first, lying in the plane.
bool AretePose(const Bloc& bloc, PersSeg& seg, const XPlan& plan);
// The segment between the farthest crossings when the plane meets the
// block along a line only.
bool AreteCoupe(const Bloc& bloc, PersSeg& seg, const XPlan& plan);

// Keeps of the face (or facet) only its part inside the volume's material.
void CoupeFaceVolume(const VolBloc& volume, PersFace& face);
void CoupeFaceVolume(const VolBloc& volume, PersFac& face);

// The section output of plane k into the run's result group: the section
// face (hatched when the plane's override has a hatch), its outline as
// segments filtered by `filtre` when segments are wanted, or else the edge
// lying in the plane and the line where the plane grazes the block.
// `attributFac` and `attributSeg` are the block's attributes for faces and
// for segments of this run; `filtre` may be null or empty.
void CreeFaceCoupeSeuleBis(const Bloc& bloc, PrmPers& prm, int32_t k, const Attribut& attributFac,
                           const Attribut& attributSeg, const EqListe* filtre);
// The section face of plane k as a facet, cut by the block's material,
// and its outline filtered by the block's junctions when segments are
// wanted.
void CreeFaceCoupeSeule(const Bloc& bloc, PrmPers& prm, int32_t k, const Attribut& attributFac,
                        const Attribut& attributSeg);
// The same after checking that plane k is shown (575 when it is not).
void CreeFaceCoupeBis(const Bloc& bloc, PrmPers& prm, int32_t k, const Attribut& attributFac,
                      const Attribut& attributSeg, const EqListe* filtre);

// The block's ordinary objects put into a run whose section is switched
// off (the block's run operations give it).
using ObjetsSansCoupe = void (*)(const Bloc& bloc, PrmPers& prm);

// The objects of slab k: the block's objects (no facets unless the slab is
// opaque) kept where they lie in the slab, with the slab's override; in a
// sub-group of the run's result (576 slab not shown, 577 no sub-group).
void CreeObjInterCoupeBis(const Bloc& bloc, PrmPers& prm, int32_t k, ObjetsSansCoupe objets);
// Everything of the block for all shown planes and slabs, in one sub-group
// (574 when it cannot be had).
void CreeObjCoupeBis(const Bloc& bloc, PrmPers& prm, const Attribut& attributFac, const Attribut& attributSeg,
                     const EqListe* filtre, ObjetsSansCoupe objets);

}  // namespace kiv::perspective
