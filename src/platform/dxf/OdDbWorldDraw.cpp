// What each kind of entity draws:
//   line                  polyline of its 2 points
//   point                 polyline of 2 equal points
//   circle                circle (centre, radius, normal)
//   arc                   circularArc from its start, counterclockwise
//   ellipse               ellipArc
//   spline, helix         nurbs
//   ray, construction ln  ray, xline
//   lightweight polyline  pline (all segments)
//   2D and 3D polylines   polyline of the vertices (closed: the first again);
//                         bulges and curve fitting are not drawn
//   polygon mesh          mesh (M × N)
//   polyface mesh         shell (faces by vertex index)
//   3D face               polygon of its corners
//   solid, trace          polygon in drawing order (0, 1, 3, 2), filled
//   text, attribute       text (plain form); attribute definitions the same
//   multiline text        text of its contents as written
//   block reference       its transform pushed, draw() of each entity of the
//                         block (every row and column of an array), popped;
//                         then draw() of each attribute
//   dimension             draw() of each entity of its block
// Hatches, leaders, multilines, bodies, solids, regions, images, viewports,
// proxies and the classes the kit does not model draw nothing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbDimension.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdGiWorldDraw.h"

OdGeMatrix3d OdGeMatrix3d::operator*(const OdGeMatrix3d& b) const {
    OdGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += entry[i][k] * b.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}

OdGePoint3d OdGeMatrix3d::operator*(const OdGePoint3d& p) const {
    const double v[4] = {p.x, p.y, p.z, 1};
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = entry[i][0] * v[0] + entry[i][1] * v[1] + entry[i][2] * v[2] + entry[i][3] * v[3];
    return {r[0], r[1], r[2]};
}

namespace {

// The transform of a block reference: block origin to 0, scale, rotation in
// its plane, the plane's axes, then to its position.
OdGeMatrix3d InsertTransform(const OdDbBlockReference& r, const OdGePoint3d& origin,
                             const OdGeVector3d& offset) {
    const OdGeOcs ocs(r.normal());
    const OdGeScale3d s = r.scaleFactors();
    const double c = std::cos(r.rotation()), n = std::sin(r.rotation());
    // Columns: the images of the block's X, Y and Z axes.
    const OdGeVector3d x = (ocs.xAxis * c + ocs.yAxis * n) * s.sx;
    const OdGeVector3d y = (ocs.yAxis * c - ocs.xAxis * n) * s.sy;
    const OdGeVector3d z = ocs.zAxis * s.sz;
    OdGeMatrix3d m;
    const OdGeVector3d cols[3] = {x, y, z};
    for (int j = 0; j < 3; ++j) {
        m.entry[0][j] = cols[j].x;
        m.entry[1][j] = cols[j].y;
        m.entry[2][j] = cols[j].z;
    }
    // The block's origin lands on the position.
    const OdGePoint3d at = r.position() + offset;
    const OdGePoint3d o = m * origin;
    m.entry[0][3] = at.x - o.x;
    m.entry[1][3] = at.y - o.y;
    m.entry[2][3] = at.z - o.z;
    return m;
}

void DrawBlock(OdDbObjectId block, OdGiWorldGeometry& g) {
    const auto* record = OdDbBlockTableRecord::cast(block.openObject());
    if (record == nullptr)
        return;
    for (OdDbObjectId id : record->entities())
        if (const auto* e = OdDbEntity::cast(id.openObject()))
            g.draw(e);
}

void DrawText(const OdDbText& t, OdGiWorldGeometry& g) {
    const OdGeOcs ocs(t.normal());
    const OdGeVector3d direction =
        ocs.xAxis * std::cos(t.rotation()) + ocs.yAxis * std::sin(t.rotation());
    g.text(t.position(), t.normal(), direction, t.height(), t.widthFactor(), t.oblique(), t.textString());
}

void DrawVertices(const OdDbPolylineBase& p, bool closed, OdGiWorldGeometry& g) {
    std::vector<OdGePoint3d> points;
    for (const OdDbPolylineVertex& v : p.vertices())
        if (!(v.flags & (OdDbPolylineVertex::kFaceRecord | OdDbPolylineVertex::kSplineFrame)))
            points.push_back(v.position);
    if (closed && points.size() > 2)
        points.push_back(points.front());
    if (!points.empty())
        g.polyline(points);
}

}  // namespace

bool odWorldDraw(const OdDbEntity* e, OdGiWorldDraw* wd) {
    if (e == nullptr || wd == nullptr)
        return false;
    OdGiWorldGeometry& g = wd->geometry();
    if (const auto* line = OdDbLine::cast(e)) {
        const OdGePoint3d p[2] = {line->startPoint(), line->endPoint()};
        g.polyline(p);
    } else if (const auto* point = OdDbPoint::cast(e)) {
        const OdGePoint3d p[2] = {point->position(), point->position()};
        g.polyline(p);
    } else if (const auto* circle = OdDbCircle::cast(e)) {
        g.circle(circle->center(), circle->radius(), circle->normal());
    } else if (const auto* arc = OdDbArc::cast(e)) {
        const OdGeVector3d start = arc->getStartPoint() - arc->center();
        const OdGeVector3d unit = arc->radius() > 0 ? start * (1.0 / arc->radius()) : start;
        g.circularArc(arc->center(), arc->radius(), arc->normal(), unit,
                      arc->getEndParam() - arc->getStartParam());
    } else if (const auto* ellipse = OdDbEllipse::cast(e)) {
        g.ellipArc({ellipse->center(), ellipse->majorAxis(), ellipse->minorAxis(), ellipse->normal(),
                    ellipse->startAngle(), ellipse->endAngle()});
    } else if (const auto* spline = OdDbSpline::cast(e)) {
        OdGiNurbs n;
        bool closed = false;
        double tol1 = 0, tol2 = 0;
        spline->getNurbsData(n.degree, n.rational, closed, n.periodic, n.controlPoints, n.knots, n.weights,
                             tol1, tol2);
        g.nurbs(n);
    } else if (const auto* ray = OdDbRay::cast(e)) {
        g.ray(ray->basePoint(), ray->basePoint() + ray->unitDir());
    } else if (const auto* xline = OdDbXline::cast(e)) {
        g.xline(xline->basePoint(), xline->basePoint() + xline->unitDir());
    } else if (const auto* lw = OdDbPolyline::cast(e)) {
        g.pline(*lw);
    } else if (const auto* p2 = OdDb2dPolyline::cast(e)) {
        DrawVertices(*p2, p2->isClosed(), g);
    } else if (const auto* p3 = OdDb3dPolyline::cast(e)) {
        DrawVertices(*p3, p3->isClosed(), g);
    } else if (const auto* mesh = OdDbPolygonMesh::cast(e)) {
        std::vector<OdGePoint3d> points;
        for (const OdDbPolylineVertex& v : mesh->vertices())
            points.push_back(v.position);
        if (size_t(mesh->mSize()) * size_t(mesh->nSize()) != points.size() || points.empty())
            return false;
        g.mesh(mesh->mSize(), mesh->nSize(), points);
    } else if (const auto* faces = OdDbPolyFaceMesh::cast(e)) {
        std::vector<OdGePoint3d> points;
        std::vector<int32_t> list;
        for (const OdDbPolylineVertex& v : faces->vertices())
            if (!(v.flags & OdDbPolylineVertex::kFaceRecord))
                points.push_back(v.position);
        for (const OdDbPolylineVertex& v : faces->vertices()) {
            if (!(v.flags & OdDbPolylineVertex::kFaceRecord))
                continue;
            int32_t corners[4];
            int32_t n = 0;
            for (int16_t k : v.faceVertex) {
                const int32_t i = std::abs(int32_t(k)) - 1;
                if (k != 0 && i < int32_t(points.size()))
                    corners[n++] = i;
            }
            if (n < 3)
                continue;
            list.push_back(n);
            list.insert(list.end(), corners, corners + n);
        }
        g.shell(points, list);
    } else if (const auto* face = OdDbFace::cast(e)) {
        OdGePoint3d p[4];
        for (int i = 0; i < 4; ++i)
            face->getVertexAt(i, p[i]);
        g.polygon({p, p[3] == p[2] ? 3u : 4u});
    } else if (const auto* solid = OdDbSolid::cast(e)) {
        OdGePoint3d p[4];
        solid->getPointAt(0, p[0]);
        solid->getPointAt(1, p[1]);
        solid->getPointAt(3, p[2]);
        solid->getPointAt(2, p[3]);
        wd->subEntityTraits().setFillType(kOdGiFillAlways);
        g.polygon({p, p[3] == p[2] ? 3u : 4u});
    } else if (const auto* text = OdDbText::cast(e)) {
        DrawText(*text, g);
    } else if (const auto* mtext = OdDbMText::cast(e)) {
        g.text(mtext->location(), mtext->normal(), mtext->direction(), mtext->textHeight(), 1.0, 0.0,
               mtext->contents());
    } else if (const auto* insert = OdDbBlockReference::cast(e)) {
        const auto* record = OdDbBlockTableRecord::cast(insert->blockTableRecord().openObject());
        if (record != nullptr) {
            const auto* array = OdDbMInsertBlock::cast(e);
            const int rows = array != nullptr ? std::max<int>(array->rows(), 1) : 1;
            const int columns = array != nullptr ? std::max<int>(array->columns(), 1) : 1;
            const OdGeOcs ocs(insert->normal());
            const double c = std::cos(insert->rotation()), s = std::sin(insert->rotation());
            const OdGeVector3d across = ocs.xAxis * c + ocs.yAxis * s, up = ocs.yAxis * c - ocs.xAxis * s;
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column) {
                    const OdGeVector3d offset =
                        array != nullptr ? across * (column * array->columnSpacing()) + up * (row * array->rowSpacing())
                                         : OdGeVector3d{};
                    g.pushModelTransform(InsertTransform(*insert, record->origin(), offset));
                    DrawBlock(insert->blockTableRecord(), g);
                    g.popModelTransform();
                }
        }
        for (OdDbObjectId id : insert->attributes())
            if (const auto* a = OdDbEntity::cast(id.openObject()))
                g.draw(a);
    } else if (const auto* dimension = OdDbDimension::cast(e)) {
        DrawBlock(dimension->dimBlockId(), g);
    } else {
        return false;
    }
    return true;
}
