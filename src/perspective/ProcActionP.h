// The primitive visitors of the perspective engine: collectors that turn
// an element's primitives into result segments and circles, their counting
// twins that size those records, the inside of a concave outline carved
// into a facet, the nearest point of an outline, length and area measures,
// the filling of quadrilaterals on a drawing context, and the bounding
// rectangle of an outline in its plane.
//
// Anomalies are reported under the engine's visitor file with the class
// name of the visitor; a primitive that cannot be kept is dropped and the
// walk goes on (every operation answers 0).
#pragma once

#include <cstdint>

#include "database/ProcAction.h"
#include "geometry/PlanProj.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"
#include "perspective/Attribut.h"

class PersFac;
class PersGroupe;
class TDessin;

inline constexpr const char* kFichierPersProc = "Source/S2/Pers/S/PersProc";

class ProcActionP : public ProcAction {};

// Each segment becomes a result segment of the target group.
class ProcActionSegPers : public ProcActionP {
public:
    ProcActionSegPers& SetBuffer(PersGroupe* g) {
        fGroupe = g;
        return *this;
    }
    void SetAttribut(const Attribut& a) { fAttribut.Init(a); }
    const Attribut& GetAttribut() const { return fAttribut; }
    int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;

protected:
    Attribut fAttribut;
    PersGroupe* fGroupe = nullptr;
};

// Counts the segments only.
class ProcActionNbSegPers : public ProcActionSegPers {
public:
    void RAZ() { fNbSeg = 0; }
    int32_t GetNbSeg() const { return fNbSeg; }
    uint32_t GetTailleNecessaire() const;
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
        ++fNbSeg;
        return 0;
    }

private:
    int32_t fNbSeg = 0;
};

// Segments become result segments, circles and arcs result circles.
class ProcActionCerPers : public ProcActionP {
public:
    ProcActionCerPers& SetBuffer(PersGroupe* g) {
        fGroupe = g;
        return *this;
    }
    void SetAttribut(const Attribut& a) { fAttribut.Init(a); }
    int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;

protected:
    Attribut fAttribut;
    PersGroupe* fGroupe = nullptr;
};

// Counts segments, and circles and arcs together.
class ProcActionNbCerPers : public ProcActionCerPers {
public:
    void RAZ() { fNbSeg = fNbCer = 0; }
    int32_t GetNbSeg() const { return fNbSeg; }
    int32_t GetNbCer() const { return fNbCer; }
    uint32_t GetTailleNecessaire() const;
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
        ++fNbSeg;
        return 0;
    }
    int16_t ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) override {
        ++fNbCer;
        return 0;
    }
    int16_t ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) override {
        ++fNbCer;
        return 0;
    }

private:
    int32_t fNbSeg = 0;
    int32_t fNbCer = 0;
};

// Carves the inside of an outline, passed edge by edge, into a facet that
// starts wholly hidden.
class ProcActionConcave : public ProcActionP {
public:
    void Init(PersFac* face);
    void Termine() {}
    int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;

private:
    PersFac* fFace = nullptr;
};

// The point of the segments nearest to a reference point; the first met
// wins a tie. Points, circles and arcs are ignored.
class ProcActionPointProche : public ProcActionP {
public:
    void Init(const XPoint3& reference) {
        fReference = reference;
        fPremier = true;
    }
    XPoint3 GetPointProche() const;
    bool AUnPoint() const { return !fPremier; }
    int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;

private:
    bool fPremier = true;
    double fDistance = 0;
    XPoint3 fReference;
    XPoint3 fProche;
};

class ActionMesure : public ProcActionP {
public:
    void Init() { fLongueur = fSurface = fVolume = 0; }
    double GetMesureL() const { return fLongueur; }
    double GetMesureS() const { return fSurface; }
    double GetMesureV() const { return fVolume; }

protected:
    double fLongueur = 0;
    double fSurface = 0;
    double fVolume = 0;
};

// Sum of the segments' lengths.
class ActionPerimetre : public ActionMesure {
public:
    int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;
};

// Sum of the quadrilaterals' areas.
class ActionAire : public ActionMesure {
public:
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;
};

// Fills each quadrilateral on a drawing context with the attribute's brush.
class ActionTrace : public ProcActionP {
public:
    void Init(TDessin* dessin, const Attribut& a);
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;

private:
    TDessin* fDessin = nullptr;
};

// Every point of the segments and circles to ActionPoint; the points of an
// arc to ActionPnt.
class ActionContour : public ProcActionP {
public:
    virtual int16_t ActionPoint(const XPoint3& p) = 0;
    int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
};

// The bounding rectangle of an outline in a plane.
class FaceEnglobante : public ActionContour {
public:
    void Init(const XPlan& plan);
    // The four corners (umin vmin, umin vmax, umax vmax, umax vmin); false
    // for a flat rectangle, and nothing written (false) without a point.
    bool GetEnglobante(XPoint3* quatre) const;
    int16_t ActionPoint(const XPoint3& p) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;

private:
    PlanProj fPlan;
    XPoint2 fMin;
    XPoint2 fMax;
    bool fPremier = true;
};
