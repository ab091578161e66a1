// ServicesBDDPers: how the result objects of a perspective run become
// database elements.
//
// A result is turned back into drafting elements (segments, construction
// points and meshes of segments) of a database. Those element kinds stand in
// libraries that are set up after the engine; the builders that make them
// are installed at launch as one service object. Without a service nothing
// can be converted: every size answers 0 and every builder refuses.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class Attribut;
class BaseDD;
class MultiFace;

class ServicesBDDPers {
public:
    virtual ~ServicesBDDPers() = default;

    // Database bytes of one segment element, of one construction point, and
    // of a mesh with the given counts of points, segments, triangles and
    // quadrilaterals.
    virtual uint32_t TailleSeg() = 0;
    virtual uint32_t TaillePntB() = 0;
    virtual uint32_t TailleMultiFace(int32_t points, int32_t segments, int32_t triangles,
                                     int32_t quads) = 0;
    // Database bytes of one circle element.
    virtual uint32_t TailleCercle() { return 0; }

    // Adds a segment element with the attribute and its element parameters;
    // true without adding anything when the ends are within the point
    // tolerance; false when the database has no room.
    virtual bool AjouteSeg(BaseDD* base, const XPoint3& a, const XPoint3& b,
                           const Attribut& attribut) = 0;
    // Adds a circle (plein 1) or an arc from the start through the
    // intermediate point to the end (trois: start, intermediate, end) with
    // the attribute and its element parameters; false without room.
    virtual bool AjouteCercle(BaseDD*, const XPoint3*, unsigned char, const Attribut&) { return false; }
    // Adds a construction point of the given force; false without room.
    virtual bool AjoutePntB(BaseDD* base, const XPoint3& p, double force,
                            const Attribut& attribut) = 0;

    // A mesh element of the given size with the attribute's face values,
    // reserved but not added; null without room.
    virtual MultiFace* GetMultiFace(BaseDD* base, uint32_t taille, const Attribut& attribut) = 0;
    // Sets the mesh's counts to 0: 0 done, -1 when the record is too small.
    virtual int32_t SetNbPSFMini(MultiFace* maillage) = 0;
    virtual void AjouterSegment(MultiFace* maillage, const XPoint3& a, const XPoint3& b) = 0;
    // Adds a quadrilateral of four corners (a degenerate one as a
    // triangle), merging shared corners; false when the mesh is full.
    virtual bool AjouterFacette4(MultiFace*, const XPoint3*) { return false; }
    // Marks the mesh as made by a perspective conversion (class flag
    // 0x80000000), gives it the attribute and adds it to the database in the
    // current operation, without an undo snapshot.
    virtual void AjouterMultiFace(BaseDD* base, MultiFace* maillage, const Attribut& attribut) = 0;
};

// The object stays owned by the caller; nullptr removes it.
void SetServicesBDDPers(ServicesBDDPers* services);
ServicesBDDPers* GetServicesBDDPers();
