// A handler of circles, arcs, points, polylines, solids, 3D faces and
// polyface meshes for the DWG/DXF import walk, standing in for the
// converters of each kind: the plainest reading of each entity, handed to
// the import's element creators with the mapped layer, colour, line style
// and pen, its points placed by the references around it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "exchange/ConversionACAD.h"
#include "exchange/DbDumper.h"
#include "foundation/Table.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbFace.h"

// Turns one drawing entity into one call to an import creator, choosing the branch by trying a
// cast to each kind in turn; an entity that matches none creates nothing. Points are scaled to the
// program's units first and then placed through ECSToWCS. Faces and meshes take a longer path:
// their points, edges and facets go into the shared gMFac tables, and the creator then receives
// only the counts, which must agree with what was added.
struct FormesDumper : OdDbEntity_Dumper {
    static XPoint3 Place(const OdGePoint3d& p) {
        const double u = gAcadToKivUnits;
        XPoint3 w;
        kiv::exchange::ECSToWCS(XPoint3(p.x * u, p.y * u, p.z * u), w);
        return w;
    }
    static void Ajouter(Table* t, const void* entree) {
        if (t != nullptr)
            t->Ajouter(entree);
    }

    void dump(OdDbEntity* e, BlockContext& ctx, int) const override {
        using namespace kiv::exchange;
        const uint16_t calque = ODToKivLayer(*e);
        const uint32_t couleur = ODToKivColor(*e, ctx);
        const int16_t style = ODToKivLineStyle(*e, ctx);
        const int32_t plume = ODToKivEpaisseur(*e, ctx);
        if (auto* c = OdDbCircle::cast(e)) {
            const OdGeVector3d n = c->normal();
            ImportercOdCercle(Place(c->center()), XVecteur3(n.x, n.y, n.z), c->radius() * gAcadToKivUnits, calque,
                              couleur, style, plume);
        } else if (auto* a = OdDbArc::cast(e)) {
            // Two ends alone fit many arcs, so a third point is taken halfway along the parameter:
            // from 0 to 90 degrees, the one at 45.
            const double milieu = (a->getStartParam() + a->getEndParam()) / 2;
            ImportercOdArc3(Place(a->getStartPoint()), Place(a->getEndPoint()), Place(a->getPointAtParam(milieu)), 0,
                            calque, couleur, style, plume);
        } else if (auto* p = OdDbPoint::cast(e)) {
            ImportercPoint(Place(p->position()), calque, couleur);
        } else if (auto* l = OdDbPolyline::cast(e)) {
            // Only vertex positions are read, so a bulged segment arrives as a straight side.
            std::vector<XPoint3> points;
            for (unsigned i = 0; i < l->numVerts(); ++i) {
                OdGePoint3d q;
                l->getPointAt(i, q);
                points.push_back(Place(q));
            }
            const OdGeVector3d n = l->normal();
            ImportercOdContour(points.data(), int32_t(points.size()), l->isClosed() ? 1 : 0, 0,
                               XVecteur3(n.x, n.y, n.z), calque, couleur, style, plume);
        } else if (auto* s = OdDbSolid::cast(e)) {
            XPoint3 coins[4];
            // A solid stores its corners in zigzag order, so the last two are swapped to follow
            // the outline: (0,0), (1,0), (0,1), (1,1) becomes (0,0), (1,0), (1,1), (0,1). Taken as
            // stored, the contour would cross itself.
            const int ordre[4] = {0, 1, 3, 2};
            for (int i = 0; i < 4; ++i) {
                OdGePoint3d q;
                s->getPointAt(ordre[i], q);
                coins[i] = Place(q);
            }
            ImportercOdContour(coins, 4, 1, 1, XVecteur3(0, 0, 1), calque, couleur, style, plume);
        } else if (auto* f = OdDbFace::cast(e)) {
            uint16_t segments = 0;
            for (int i = 0; i < 4; ++i) {
                OdGePoint3d q;
                f->getVertexAt(i, q);
                const XPoint3 w = Place(q);
                Ajouter(gMFacPts, &w);
                if (f->isEdgeVisibleAt(i)) {
                    // Edge i runs from corner i to the next one, and the modulo closes the loop:
                    // edge 3 is 3-0. Hidden edges are neither added nor counted.
                    const uint32_t bord[2] = {uint32_t(i), uint32_t((i + 1) % 4)};
                    Ajouter(gMFacSseg, bord);
                    ++segments;
                }
            }
            // A triangular 3D face repeats a corner, and still goes through as a quad.
            const uint32_t quad[4] = {0, 1, 2, 3};
            Ajouter(gMFacSfac4, quad);
            ImportercMFace(4, segments, 0, 1, calque, couleur);
        } else if (auto* m = OdDbPolyFaceMesh::cast(e)) {
            uint16_t np = 0, nt = 0, nq = 0;
            for (const OdDbPolylineVertex& v : m->vertices()) {
                // Mesh vertices carry the 3D mesh flag beside the face one.
                if ((v.flags & OdDbPolylineVertex::kFaceRecord) == 0 ||
                    (v.flags & OdDbPolylineVertex::k3dMeshVertex) != 0) {
                    const XPoint3 w = Place(v.position);
                    Ajouter(gMFacPts, &w);
                    ++np;
                    continue;
                }
                uint32_t coins[4];
                int k = 0;
                // Face records number vertices from 1, with a minus sign for a hidden edge and 0
                // for an unused slot. So 1, -2, 3, 0 gives the indices 0, 1, 2 and k = 3, a
                // triangle. The sign is dropped, and the mesh is created with no segments.
                for (int16_t numero : v.faceVertex)
                    if (numero != 0)
                        coins[k++] = uint32_t(std::abs(numero) - 1);
                // A record with fewer than three corners adds no facet and leaves both counts
                // unchanged.
                if (k == 3) {
                    Ajouter(gMFacSfac3, coins);
                    ++nt;
                } else if (k == 4) {
                    Ajouter(gMFacSfac4, coins);
                    ++nq;
                }
            }
            ImportercMFace(np, 0, nt, nq, calque, couleur);
        }
    }
};
