// BaseDDPers: the database operations that turn perspective results back
// into drafting elements (segments, construction points, circles, outlines
// and face meshes), the room detector and the roof generator.
//
// Each builder makes one element at the end of the database's data block,
// registers it in the current operation and releases the record locks; a
// builder that cannot reserve its record reports an anomaly and leaves the
// database as it was.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class Attribut;
class BaseDD;
class ElemBase;
class ElemParam;
class MultiFace;
class PersFace;

namespace kiv::perspective {

// 1 done, or nothing made when the ends lie within the point tolerance;
// 0 without a record (129).
int32_t AjouteSeg(BaseDD& base, const XPoint3& p, const XPoint3& q, const Attribut& a, ElemParam* params);
// 1 done, 0 without a record (128).
int32_t AjoutePntB(BaseDD& base, const XPoint3& p, double valeur, const Attribut& a, ElemParam& params);
// Start, intermediate and end point; flag 1 marks the circle's class flag.
// 1 done, 0 without a record (127).
int32_t AjouteCercle(BaseDD& base, const XPoint3* trois, unsigned char flag, const Attribut& a,
                     ElemParam& params);
// An outline of the n points with the brush; 1 done, 0 without a record
// (694).
int32_t AjouterContourN(BaseDD& base, const XPoint3* points, int32_t n, const Attribut& a, uint32_t brosse);
// The quadrilateral with repeated corners dropped; 0 (675) when fewer than
// three distinct corners remain, or without a record.
int32_t AjouterContour34(BaseDD& base, const XPoint3* quatre, const Attribut& a, uint32_t brosse);
// A new multi-face of `taille` bytes with the attribute's face values, not
// yet registered; null (126) without a record.
MultiFace* GetMultiFace(BaseDD& base, uint32_t taille, const Attribut& a);

// The room detector: the outline round p in the plane of normal n, within
// a search rectangle sized by `taille`, at most max points; area out.
// Answers the point count.
int32_t GenererSurface(BaseDD& base, const XPoint3& p, const XVecteur3& n, const XVecteur3& taille, int32_t max,
                       XPoint3* out, double* aire);
// The roof over the room round p: 0 done; 512 when no multi-face record
// could be had; the mesh's code when it cannot be set up; 513 when the
// mesh filled up before every pane was stored (the roof is kept as far as
// it went).
int32_t GenererRoof(BaseDD& base, const XPoint3& p, const XVecteur3& n, const XVecteur3& taille, double angle,
                    double elargir);

// What a wall or slab block hides of a room-detector face: its material,
// openings not piercing it.
void FiltrerRoomDetector(ElemBase& bloc, PersFace& face);

}  // namespace kiv::perspective
