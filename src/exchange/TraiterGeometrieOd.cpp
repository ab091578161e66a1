// The geometry converters of a DWG/DXF import: lines, points, solids, 3D
// faces, polylines and meshes, arcs and circles, ellipses, splines, hatch
// loops, multiple insertions and multilines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <span>
#include <vector>

#include "database/BaseDD.h"
#include "exchange/ConversionACAD.h"
#include "exchange/DbDumper.h"
#include "exchange/TraiterOd.h"
#include "foundation/Table.h"
#include "geometry/Intersection.h"
#include "geometry/PtVecBDD.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbEntity.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbHatch.h"
#include "platform/dxf/OdDbText.h"
#include "views/Couleur.h"

namespace kiv::exchange {

namespace {

constexpr double kPi = std::numbers::pi;
// The side faces of extruded arcs and circles: one step each π/8.
constexpr double kPasFaces = kPi / 8;
// Palette colours of the circle an arc of no sweep becomes, and of a
// polyline with widths.
constexpr uint32_t kCouleurCercle = 2, kCouleurLargeur = 32, kCouleurSpline = 3;
// Most points, segments and facets of one face mesh.
constexpr uint32_t kMaxMFace = UINT16_MAX;

struct Attributs {
    uint16_t calque;
    uint32_t couleur;
    int16_t style;
    int32_t plume;
};

Attributs Lire(const OdDbEntity& e, const BlockContext& ctx) {
    Attributs a;
    a.calque = ODToKivLayer(e);
    a.style = ODToKivLineStyle(e, ctx);
    a.couleur = ODToKivColor(e, ctx);
    a.plume = ODToKivEpaisseur(e, ctx);
    return a;
}

XPoint3 Lu(const OdGePoint3d& p) {
    return LuOd(p);
}

XPoint3 Place(const XPoint3& p) {
    return PlaceOd(p);
}

XPoint3 Place(const OdGePoint3d& p) {
    return PlaceOd(LuOd(p));
}

XVecteur3 Vec(const OdGeVector3d& v) {
    return XVecteur3(v.x, v.y, v.z);
}

// A normal brought to a length; one too short to have a length of its own
// stands for the drawing's Z.
XVecteur3 Extrusion(const XVecteur3& normal, double longueur) {
    const double l = normal.Norme();
    XVecteur3 v = l > 0 && std::isfinite(l) ? normal : XVecteur3(0, 0, 1);
    v.Normer(longueur);
    return v;
}

// The points of one entity: kept from entity to entity, so that a
// conversion allocates only when a larger entity comes.
std::vector<XPoint3>& Tampon(size_t n) {
    static std::vector<XPoint3> tampon;
    if (tampon.size() < n)
        tampon.resize(n);
    return tampon;
}

// The scratch tables of the face-mesh creator, with the counts added.
struct Maillage {
    uint32_t np = 0, ns = 0, nq = 0;
    bool plein = false;

    uint32_t Point(const XPoint3& p) {
        Ajouter(gMFacPts, &p);
        return np++;
    }
    void Segment(uint32_t a, uint32_t b) {
        const uint32_t s[2] = {a, b};
        Ajouter(gMFacSseg, s);
        ++ns;
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        const uint32_t q[4] = {a, b, c, d};
        Ajouter(gMFacSfac4, q);
        ++nq;
    }
    void Ajouter(Table* t, const void* entree) {
        if (t == nullptr || t->Ajouter(entree) == 0)
            plein = true;
    }
    // The face mesh; a mesh beyond what one element counts is dropped.
    int16_t Creer(uint32_t nt, uint16_t layer, uint32_t colour) {
        if (plein || np > kMaxMFace || ns > kMaxMFace || nt > kMaxMFace || nq > kMaxMFace) {
            Vider();
            return 0;
        }
        return ImportercMFace(uint16_t(np), uint16_t(ns), uint16_t(nt), uint16_t(nq), layer, colour);
    }
    static void Vider() {
        for (Table* t : {gMFacPts, gMFacSseg, gMFacSfac3, gMFacSfac4})
            if (t != nullptr)
                t->Vider();
    }
};

uint32_t NbElements() {
    return gNewKivBDD != nullptr ? gNewKivBDD->GetNbElem() : 0;
}

// The middle of the arc of a bulged edge from a to b in the edge's plane.
OdGePoint2d MilieuBombe(const OdGePoint2d& a, const OdGePoint2d& b, double bulge) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return {(a.x + b.x) / 2 + dy * bulge / 2, (a.y + b.y) / 2 - dx * bulge / 2};
}

// The walls of an extruded arc or circle about the centre c (system units,
// not placed), from angle a0 to a1; `ferme` joins the last step to the
// first (a full circle), otherwise one last step lands on a1 exactly.
int16_t Faces(const XPoint3& c, double r, double hauteur, double a0, double a1, bool ferme,
              const Attributs& at) {
    Maillage m;
    uint32_t k = 0;
    const auto pas = [&](double a) {
        const XPoint3 bas(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z);
        const XPoint3 haut(bas.x, bas.y, bas.z + hauteur);
        if (k > 1) {
            m.Segment(k - 2, k);
            m.Segment(k - 1, k + 1);
            m.Quad(k - 2, k - 1, k + 1, k);
        }
        m.Point(Place(bas));
        m.Point(Place(haut));
        k += 2;
    };
    // Steps counted, not summed: a quarter turn reaches its 90 degrees.
    for (int j = 0; j <= 16; ++j) {
        const double a = a0 + j * kPasFaces;
        if (ferme ? j >= 16 : a > a1 + 1e-9)
            break;
        m.Segment(k, k + 1);
        pas(a);
    }
    if (ferme) {
        m.Segment(k - 2, 0);
        m.Segment(k - 1, 1);
        m.Quad(k - 2, k - 1, 1, 0);
    } else if (a1 != 0) {
        pas(a1);
    }
    return m.Creer(0, at.calque, at.couleur);
}

}  // namespace

XPoint3 LuOd(const OdGePoint3d& p) {
    const double u = gAcadToKivUnits;
    return XPoint3(p.x * u, p.y * u, p.z * u);
}

XPoint3 PlaceOd(const XPoint3& p) {
    XPoint3 w;
    ECSToWCS(p, w);
    return w;
}

XVecteur3 DirectionPlacee(const XPoint3& at, const XVecteur3& dir) {
    // A normal too short to have a length stands for the drawing's Z.
    const double l0 = dir.Norme();
    const XVecteur3 d = l0 > 0 && std::isfinite(l0) ? dir * (1.0 / l0) : XVecteur3(0, 0, 1);
    // A normal goes with its plane: carried as the product of two
    // directions of the plane, so that a mirroring reference turns it over
    // together with what lies in the plane.
    const XVecteur3 autre = std::fabs(d.x) < 0.9 ? XVecteur3(1, 0, 0) : XVecteur3(0, 1, 0);
    const XVecteur3 u = autre ^ d, v = d ^ u;
    const XPoint3 o = PlaceOd(at);
    XVecteur3 n = (PlaceOd(at + u) - o) ^ (PlaceOd(at + v) - o);
    const double l = n.Norme();
    return l > 0 && std::isfinite(l) ? n * (1.0 / l) : d;
}

bool BombeeDroite(double bulge) {
    // Below a millionth the arc's angle is 4e-6 radians: its centre would lie
    // further than the drawing's precision carries.
    return !(std::fabs(bulge) >= 1e-6) || !std::isfinite(bulge);
}

int16_t TraiterLine(const XPoint3& start, const XPoint3& end, const XVecteur3& normal, double thickness,
                    uint16_t layer, uint32_t colour, int16_t style, int32_t pen) {
    const double u = gAcadToKivUnits;
    const XPoint3 p1 = Place(XPoint3(start.x * u, start.y * u, start.z * u));
    const XPoint3 p2 = Place(XPoint3(end.x * u, end.y * u, end.z * u));
    if (ThickNess2PenW(thickness) < 5)
        return ImportercOdLine(p1, p2, layer, colour, style, pen);
    const XVecteur3 v = Extrusion(normal, thickness * u);
    Maillage m;
    m.Point(p1);
    m.Point(p2);
    m.Point(p2 + v);
    m.Point(p1 + v);
    m.Segment(0, 1);
    m.Segment(1, 2);
    m.Segment(2, 3);
    m.Segment(3, 0);
    m.Quad(3, 2, 1, 0);
    return m.Creer(0, layer, colour);
}

int16_t TraiterPoint(OdDbPoint* point, BlockContext& context) {
    const Attributs a = Lire(*point, context);
    const XPoint3 p = Place(point->position());
    const int16_t r = ImportercPoint(p, a.calque, a.couleur);
    const double t = point->thickness();
    if (t == 0 || r != 0)
        return r;
    const XVecteur3 v = Extrusion(Vec(point->normal()), t * gAcadToKivUnits);
    return ImportercOdLine(p, p + v, a.calque, a.couleur, 0, 0);
}

int16_t TraiterSolid(OdDbSolid* solid, BlockContext& context) {
    const Attributs a = Lire(*solid, context);
    XPoint3 c[4];
    for (int i = 0; i < 4; ++i) {
        OdGePoint3d q;
        solid->getPointAt(i, q);
        c[i] = Place(q);
    }
    // The third and fourth corners cross over: the outline runs 1, 0, 2, 3.
    const XPoint3 contour[4] = {c[1], c[0], c[2], c[3]};
    const XVecteur3 n = GetNormalGaranti(c[1], c[0], c[2], c[3]);
    return ImportercOdContour(contour, 4, 1, 1, n, a.calque, a.couleur, a.style, a.plume);
}

int16_t Traiter3DFace(OdDbFace* face, BlockContext& context) {
    const Attributs a = Lire(*face, context);
    Maillage m;
    for (int i = 0; i < 4; ++i) {
        OdGePoint3d q;
        face->getVertexAt(i, q);
        m.Point(Place(q));
    }
    for (int i = 0; i < 4; ++i)
        if (face->isEdgeVisibleAt(i))
            m.Segment(uint32_t(i), uint32_t((i + 1) % 4));
    m.Quad(0, 1, 2, 3);
    return m.Creer(0, a.calque, a.couleur);
}

namespace {

// A contour through every vertex of a polyline entity.
int16_t ContourSommets(const OdDbPolylineBase& p, const XVecteur3& normal, const BlockContext& context) {
    const Attributs a = Lire(p, context);
    const auto sommets = p.vertices();
    if (sommets.empty())
        return 0;
    auto& points = Tampon(sommets.size());
    for (size_t i = 0; i < sommets.size(); ++i)
        points[i] = Place(sommets[i].position);
    return ImportercOdContour(points.data(), int32_t(std::min<size_t>(sommets.size(), INT32_MAX)),
                              p.isClosed() ? 1 : 0, 0, normal, a.calque, a.couleur, a.style, a.plume);
}

}  // namespace

int16_t Traiter3DPolyLine(OdDb3dPolyline* polyline, BlockContext& context) {
    return ContourSommets(*polyline, XVecteur3(0, 0, 1), context);
}

int16_t Traiter2DPolyLine(OdDb2dPolyline* polyline, BlockContext& context) {
    return ContourSommets(*polyline, Vec(polyline->normal()), context);
}

int16_t TraiterPolyLine(OdDbPolyline* polyline, BlockContext& context) {
    const Attributs a = Lire(*polyline, context);
    const XVecteur3 n = Vec(polyline->normal());
    const double t = polyline->thickness();
    const XVecteur3 e = t != 0 ? Extrusion(n, t * gAcadToKivUnits) : n;
    const unsigned N = polyline->numVerts();
    if (N < 2)
        return 0;
    const bool ferme = polyline->isClosed();
    if (!polyline->hasBulges()) {
        auto& points = Tampon(N);
        for (unsigned i = 0; i < N; ++i) {
            OdGePoint3d q;
            polyline->getPointAt(i, q);
            points[i] = Place(q);
        }
        const uint32_t couleur = polyline->hasWidth() ? kCouleurLargeur : a.couleur;
        return ImportercOdContour(points.data(), int32_t(N), ferme ? 1 : 0, 0, t != 0 ? e : n, a.calque,
                                  couleur, a.style, a.plume);
    }
    const uint32_t base = NbElements();
    const OdGeOcs ocs(polyline->normal());
    const double elevation = polyline->elevation();
    // A point of the polyline's plane, placed.
    const auto dansLePlan = [&](const OdGePoint2d& q) {
        return Place(ocs.toWcs(OdGePoint3d{q.x, q.y, elevation}));
    };
    Maillage m;
    int16_t r = 0;
    OdGePoint2d prev2, cur2;
    XPoint3 prev, cur;
    for (unsigned i = 0; i <= N; ++i) {
        polyline->getPointAt(i < N ? i : 0, cur2);
        cur = dansLePlan(cur2);
        if (i >= 1 && (i < N || ferme)) {
            double b = polyline->getBulgeAt(i - 1);
            if (BombeeDroite(b))
                b = 0;
            if (b != 0) {
                const XPoint3 mid = dansLePlan(MilieuBombe(prev2, cur2, b));
                if (t != 0) {
                    const uint32_t k = m.np;
                    for (const XPoint3& p : {prev, mid, cur, prev + e, mid + e, cur + e})
                        m.Point(p);
                    m.Quad(k, k + 1, k + 4, k + 3);
                    m.Quad(k + 1, k + 2, k + 5, k + 4);
                    const uint32_t s[7][2] = {{k, k + 1},     {k + 1, k + 4}, {k + 4, k + 3}, {k + 3, k},
                                              {k + 1, k + 2}, {k + 2, k + 5}, {k + 5, k + 4}};
                    for (const auto& seg : s)
                        m.Segment(seg[0], seg[1]);
                }
                r = ImportercOdArc3(prev, cur, mid, 0, a.calque, a.couleur, a.style, a.plume);
            } else if (t != 0) {
                const uint32_t k = m.np;
                for (const XPoint3& p : {prev, cur, cur + e, prev + e})
                    m.Point(p);
                m.Quad(k, k + 1, k + 2, k + 3);
                for (uint32_t j = 0; j < 4; ++j)
                    m.Segment(k + j, k + (j + 1) % 4);
            } else {
                r = ImportercOdLine(prev, cur, a.calque, a.couleur, a.style, a.plume);
            }
        }
        prev = cur;
        prev2 = cur2;
    }
    if (t != 0) {
        if (r == 0)
            r = m.Creer(0, a.calque, a.couleur);
        else
            Maillage::Vider();
    }
    ArreterGroupeOd(base + 1, a.calque);
    return r;
}

int16_t TraiterArc(OdDbArc* arc, BlockContext& context) {
    const Attributs a = Lire(*arc, context);
    const double t = arc->thickness();
    const bool epais = ThickNess2PenW(t) >= 5;
    if (!arc->isPlanar())
        return -1;
    const double u = gAcadToKivUnits;
    const XPoint3 c = Lu(arc->center());
    const double r = arc->radius() * u;
    const XPoint3 dep = Lu(arc->getStartPoint()), fin = Lu(arc->getEndPoint());
    const XPoint3 mil = Lu(arc->getPointAtParam((arc->getStartParam() + arc->getEndParam()) / 2));
    // Files give the angles as they please, turns apart or beyond a turn:
    // the start brought within the first turn and the sweep within
    // (0, 2π], angles that name one direction making a full circle.
    double a0 = std::fmod(arc->startAngle(), 2 * kPi);
    if (a0 < 0)
        a0 += 2 * kPi;
    double balayage = std::fmod(arc->endAngle() - arc->startAngle(), 2 * kPi);
    if (balayage <= 0)
        balayage += 2 * kPi;
    const bool plein = balayage > 2 * kPi - 1e-9;
    double a1 = a0 + balayage;
    if (plein) {
        a0 = 0;
        a1 = 2 * kPi;
    }
    const uint32_t first = NbElements() + 1;
    const XVecteur3 n = DirectionPlacee(c, Vec(arc->normal()));
    int16_t code = plein ? ImportercOdCercle(Place(c), n, r, a.calque, kCouleurCercle, a.style, a.plume)
                         : ImportercOdArc3(Place(dep), Place(fin), Place(mil), 0, a.calque, a.couleur, a.style,
                                           a.plume);
    if (!epais)
        return code;
    const XVecteur3 h(0, 0, t * u);
    if (code == 0)
        code = plein ? ImportercOdCercle(Place(c + h), n, r, a.calque, a.couleur, a.style, a.plume)
                     : ImportercOdArc3(Place(dep + h), Place(fin + h), Place(mil + h), 0, a.calque, a.couleur,
                                       a.style, a.plume);
    if (code == 0)
        code = Faces(c, r, t * u, a0, a1, false, a);
    ArreterGroupeOd(first, a.calque);
    return code;
}

int16_t TraiterCercle(OdDbCircle* circle, BlockContext& context) {
    const Attributs a = Lire(*circle, context);
    const double t = circle->thickness();
    const double u = gAcadToKivUnits;
    const double r = circle->radius() * u;
    const XPoint3 c = Lu(circle->center());
    const XVecteur3 n = DirectionPlacee(c, Vec(circle->normal()));
    if (ThickNess2PenW(t) < 5)
        return ImportercOdCercle(Place(c), n, r, a.calque, a.couleur, a.style, a.plume);
    const uint32_t first = NbElements() + 1;
    int16_t code = ImportercOdCercle(Place(c), n, r, a.calque, a.couleur, a.style, a.plume);
    const XPoint3 haut = c + XVecteur3(0, 0, t * u);
    if (code == 0) {
        ImportercOdCercle(Place(haut), n, r, a.calque, a.couleur, a.style, a.plume);
        code = Faces(c, r, t * u, 0, 2 * kPi, true, a);
    }
    ArreterGroupeOd(first, a.calque);
    return code;
}

int16_t TraiterEllipse(OdDbEllipse* ellipse, BlockContext& context) {
    const Attributs a = Lire(*ellipse, context);
    const double u = gAcadToKivUnits;
    const XPoint3 c = Lu(ellipse->center());
    const XVecteur3 A = Vec(ellipse->majorAxis()) * u, B = Vec(ellipse->minorAxis()) * u;
    // The sweep of the parameters within (0, 2π], in steps of 10 degrees
    // at most, one at least.
    const double s = ellipse->startParam();
    double sweep = ellipse->isClosed() ? 2 * kPi : std::fmod(ellipse->endParam() - s, 2 * kPi);
    if (!(sweep > 0))
        sweep += 2 * kPi;
    if (!std::isfinite(sweep) || !std::isfinite(s))
        return 0;
    const double n = std::max(1.0, std::nearbyint(sweep * 180 / kPi / 10));
    const double pas = sweep / n;
    const int count = int(std::min(n + 1, 37.0));
    auto& points = Tampon(size_t(count));
    for (int j = 0; j < count; ++j) {
        const double t = s + j * pas;
        points[size_t(j)] = Place(c + A * std::cos(t) + B * std::sin(t));
    }
    const XVecteur3 normal = DirectionPlacee(c, Vec(ellipse->normal()));
    return ImportercOdContour(points.data(), count, ellipse->isClosed() ? 1 : 0, 0, normal, a.calque, a.couleur,
                              a.style, a.plume);
}

int16_t TraiterSpline(OdDbSpline* spline, BlockContext& context) {
    const Attributs a = Lire(*spline, context);
    int degre = 0;
    bool rationnel = false, ferme = false, periodique = false;
    std::span<const OdGePoint3d> controle;
    std::span<const double> noeuds, poids;
    double tolC = 0, tolN = 0;
    spline->getNurbsData(degre, rationnel, ferme, periodique, controle, noeuds, poids, tolC, tolN);
    // A spline given by its fit points alone is drawn through them.
    if (controle.size() < 2)
        controle = spline->fitPoints();
    if (controle.empty())
        return 0;
    auto& points = Tampon(controle.size());
    for (size_t i = 0; i < controle.size(); ++i)
        points[i] = Place(controle[i]);
    return ImportercOdContour(points.data(), int32_t(std::min<size_t>(controle.size(), INT32_MAX)),
                              ferme ? 1 : 0, 0, XVecteur3(0, 0, 1), a.calque, Index2BColor(kCouleurSpline),
                              a.style, a.plume);
}

int16_t TraiterPolyLineHatch(OdDbHatch* hatch, BlockContext& context, int loop) {
    const Attributs a = Lire(*hatch, context);
    const bool solide = hatch->isSolidFill() && hatch->patternName() == "SOLID";
    std::span<const OdGePoint2d> sommets;
    std::span<const double> bombes;
    hatch->getLoopAt(loop, sommets, bombes);
    const size_t N = sommets.size();
    const bool avecBombes = !bombes.empty() && bombes.size() >= N;
    size_t f = 0;
    for (size_t i = 0; i < N; ++i)
        f += avecBombes && bombes[i] != 0 ? 10 : 1;
    if (f < 2 || f > size_t(INT16_MAX))
        return f < 2 ? 0 : -1;
    auto& points = Tampon(f);
    // The loop lies in the hatch's plane, at its elevation.
    const OdGeOcs ocs(hatch->normal());
    const double elevation = hatch->elevation();
    const auto place = [&](double x, double y) { return Place(ocs.toWcs(OdGePoint3d{x, y, elevation})); };
    size_t k = 0;
    for (size_t i = 0; i < N; ++i) {
        const OdGePoint2d& p = sommets[i];
        points[k++] = place(p.x, p.y);
        const double b = avecBombes ? bombes[i] : 0;
        if (b == 0 || BombeeDroite(b))
            continue;
        const OdGePoint2d& q = sommets[(i + 1) % N];
        const OdGePoint2d m = MilieuBombe(p, q, b);
        const XPoint3 P(p.x, p.y, 0), Q(q.x, q.y, 0), Mi(m.x, m.y, 0);
        XPoint3 centre;
        if (!CentreCercle3Pt(&P, &Q, &Mi, &centre) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
            continue;
        const XVecteur3 v = P - centre;
        const XVecteur3 w(v.y, -v.x, 0);
        const double theta = -4 * std::atan(b);
        for (int j = 1; j <= 9; ++j) {
            const double ang = j * theta / 10;
            const XPoint3 s = centre + v * std::cos(ang) + w * std::sin(ang);
            points[k++] = place(s.x, s.y);
        }
    }
    const XVecteur3 normal = DirectionPlacee(Lu(OdGePoint3d{}), Vec(hatch->normal()));
    return ImportercOdContour(points.data(), int32_t(k), 1, solide ? 1 : 0, normal, a.calque, a.couleur, a.style,
                              a.plume);
}

int16_t TraiterPolyFaceMesh(OdDbPolyFaceMesh* mesh, BlockContext& context) {
    const Attributs a = Lire(*mesh, context);
    Maillage m;
    uint32_t nt = 0;
    for (const OdDbPolylineVertex& v : mesh->vertices()) {
        if ((v.flags & OdDbPolylineVertex::kFaceRecord) == 0 ||
            (v.flags & OdDbPolylineVertex::k3dMeshVertex) != 0) {
            m.Point(Place(v.position));
            continue;
        }
        const int16_t* w = v.faceVertex;
        const auto i = [](int16_t n) { return uint32_t(std::abs(int(n))) - 1; };
        // A face of one or two vertices (a point or an edge, as files give
        // them) makes no facet; a number of 0 among the first three of a
        // facet lies past the points and the mesh is dropped.
        const int nb = w[3] != 0 ? 4 : w[2] != 0 ? 3 : w[1] != 0 ? 2 : w[0] != 0 ? 1 : 0;
        if (nb == 4) {
            m.Quad(i(w[0]), i(w[1]), i(w[2]), i(w[3]));
        } else if (nb == 3) {
            const uint32_t tri[3] = {i(w[0]), i(w[1]), i(w[2])};
            m.Ajouter(gMFacSfac3, tri);
            ++nt;
        }
        if (nb == 2) {
            if (w[0] > 0)
                m.Segment(i(w[0]), i(w[1]));
            continue;
        }
        if (nb < 3)
            continue;
        for (int e = 0; e < nb; ++e)
            if (w[e] > 0)
                m.Segment(i(w[e]), i(w[(e + 1) % nb]));
    }
    return m.Creer(nt, a.calque, a.couleur);
}

int16_t TraiterPolygonMesh(OdDbPolygonMesh* mesh, BlockContext& context) {
    const Attributs a = Lire(*mesh, context);
    const auto sommets = mesh->vertices();
    const int M = mesh->mSize(), N = mesh->nSize();
    // Sizes that do not number the vertices give no mesh.
    if (M < 1 || N < 1 || size_t(M) * size_t(N) != sommets.size())
        return 0;
    Maillage m;
    for (const OdDbPolylineVertex& v : sommets)
        m.Point(Place(v.position));
    const bool fermeM = mesh->isMClosed(), fermeN = mesh->isNClosed();
    for (int n = 0; n < N; ++n) {
        const int n2 = n + 1 < N ? n + 1 : 0;
        if (n + 1 == N && !fermeN)
            continue;
        for (int i = 0; i < M; ++i) {
            const int i2 = i + 1 < M ? i + 1 : 0;
            if (i + 1 == M && !fermeM)
                continue;
            const uint32_t q[4] = {uint32_t(i * N + n), uint32_t(i * N + n2), uint32_t(i2 * N + n2),
                                   uint32_t(i2 * N + n)};
            m.Quad(q[0], q[1], q[2], q[3]);
            for (int e = 0; e < 4; ++e)
                m.Segment(q[e], q[(e + 1) % 4]);
        }
    }
    return m.Creer(0, a.calque, a.couleur);
}

int16_t TraiterInsert(OdDbMInsertBlock* insert, BlockContext& context) {
    const uint32_t first = NbElements() + 1;
    // The array itself is not converted: its attributes are.
    int index = 0;
    for (const OdDbObjectId& id : insert->attributes()) {
        if (auto* attribut = OdDbAttribute::cast(id.openObject()))
            dumpAttributeData(0, attribut, context, index);
        ++index;
    }
    ArreterGroupeOd(first, ODToKivLayer(*insert));
    return 0;
}

int16_t TraiterMLine(OdDbMline* mline, BlockContext& context) {
    (void)Lire(*mline, context);
    (void)mline->normal();
    return 0;
}

}  // namespace kiv::exchange
