// The section cutter: one plane, in practice the view's current work plane,
// that cuts building geometry into straight pieces (the trace of each face of
// a block, or of any four-point face, on the plane). Section and ElemSec are
// plain values held on their callers' stacks; nothing of them is stored.
//
// A point lies on the plane when its signed distance to it is within 0.001
// database units; two points cross the plane when neither is on it and
// they lie on opposite sides.
#pragma once

#include <cstdint>

#include "geometry/Plan.h"
#include "geometry/PtVecX3.h"

class BlocGeo;

// One piece: its two ends, the identifier of the element cut and the face of
// that element it lies in (0 to 5 for a block, -1 for none).
class ElemSec {
public:
    ElemSec() { Init(); }
    ~ElemSec() = default;

    void Init();
    void Init(const XPoint3& debut, const XPoint3& fin);
    void Init(const XPoint3& debut, const XPoint3& fin, uint32_t element, int16_t face);
    void Init(const ElemSec& autre) { *this = autre; }
    void SetNb(uint32_t element, int16_t face) {
        fElement = element;
        fFace = face;
    }
    void SetNb() { SetNb(0, -1); }
    // A piece that names an element without a face, or whose ends are equal.
    bool EstVide() const;

    const XPoint3& GetDebut() const { return fDebut; }
    const XPoint3& GetFin() const { return fFin; }
    uint32_t GetElement() const { return fElement; }
    int16_t GetFace() const { return fFace; }

private:
    XPoint3 fDebut;
    XPoint3 fFin;
    uint32_t fElement;
    int16_t fFace;
};

class Section {
public:
    // A block gives at most one piece per face.
    static constexpr int32_t kNbPieceBloc = 6;
    static constexpr double kTolerance = 0.001;

    Section() = default;
    ~Section() = default;

    // The cutting plane through `point` with normal `normale` (any length; a
    // null normal finds every point on the plane).
    void Init(const XPoint3& point, const XVecteur3& normale);

    // The points where the outline of the polygon pts[0..n-1] meets the
    // plane, written to out (room for n points); their count, 0 to n.
    int32_t Coupe(int32_t n, const XPoint3* pts, XPoint3* out) const;
    // The piece of a four-point face: 1 when exactly two points result (the
    // piece is set, tagged with element and face), else 0 and the piece is
    // left alone.
    int32_t Coupe(const XPoint3* quatre, ElemSec& piece, uint32_t element, int32_t face) const;
    // The pieces of the six faces of a block (lateral faces 0 to 3, bottom,
    // top), in the database frame, packed from pieces[0]; their count. A
    // capacity below 6 answers 0 and writes nothing.
    int32_t Coupe(const BlocGeo& bloc, ElemSec* pieces, int32_t capacite) const;

    // -1, 0 or +1: the side of p (0 on the plane).
    int16_t Cote(const XPoint3& p) const;
    // The cutting plane with a unit normal (its value at a point is the
    // signed distance), and the same with the normal at length 1000.
    const XPlan& GetPlanTest() const { return fPlanTest; }
    const XPlan& GetPlan() const { return fPlan; }

private:
    XPlan fPlanTest;
    XPlan fPlan;
};
