// PContourRoof: covers a closed horizontal outline with roof panes of one
// slope, as a hipped roof.
//
// Every edge carries a pane rising inward; the outline is offset inward in
// passes, each pass going as far as it can before an edge vanishes or the
// panes of two non-adjacent edges collide, and emitting one ring of panes.
// What remains when passes stop removing corners is split into its separate
// parts, each roofed on its own. Panes and edges go to a face mesh through
// the database services of the engine.
//
// The value works in place on the caller's two arrays: the outline and the
// inner points, at least as long as the outline. Neither is owned.
#pragma once

#include <cstdint>

#include "perspective/PContour.h"
#include "perspective/PFace4.h"

class MultiFace;

class PContourRoof : public PContour {
public:
    // Answers of the ring and the roof operations.
    static constexpr int32_t kFait = 0;
    static constexpr int32_t kPlein = 1;  // the face mesh refused a pane
    static constexpr int32_t kRien = 2;   // nothing left to emit

    PContourRoof() = default;

    void Init() {
        PContour::Init();
        fInterne = nullptr;
    }
    void Init(XPoint3* points, XPoint3* interne, int32_t n) {
        PContour::Init(points, interne == nullptr ? 0 : n);
        fInterne = interne;
    }

    // Inner point of corner i for an inward distance d (negative: outward)
    // and a height e.
    XPoint3 GetPointInterne(int32_t i, double d, double e);
    void GetContourInterne(double d, double e);
    int32_t TransfertContour();
    void Elargir(double x);

    double GetLimiteMaxi() const;
    double GetLimite(int32_t i);
    void GetFaceMaxi(PFace4& face, int32_t i);
    double GetLimite(int32_t k, int32_t j);
    double GetLimite();

    int32_t GetTourPan(MultiFace* maillage, double angle);
    int32_t GetMultiTourPan(MultiFace* maillage, double angle);
    // The whole roof: kFait, or kPlein when the face mesh filled up.
    int32_t GetToutPan(MultiFace* maillage, double angle);

    const XPoint3* GetInterne() const { return fInterne; }

private:
    XPoint3& P(int32_t i) const { return GetPoints()[(i % GetNbPoint() + GetNbPoint()) % GetNbPoint()]; }

    XPoint3* fInterne = nullptr;
};
