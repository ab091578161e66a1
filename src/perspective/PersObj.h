// PersObj: the common base of the result objects of a perspective run.
//
// The outcome of a hidden-line or section run is a tree of result objects
// (segments, circles, points, facets and faces, gathered in groups). Every
// one is a record of the run buffer, built in place at the end of its parent
// group, never freed on its own. The record head is the buffer record header
// followed by the drawing attribute; each kind's own fields follow it.
//
// Results are drawn and converted in two fixed orders, surfaces first and
// lines last (TraceOrdre, GetBDDOrdre), so that no surface covers a line.
// The conversion flavours chain: GetBDDLum falls back on GetBDDSeg, which
// falls back on GetBDD.
#pragma once

#include <cstdint>

#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "perspective/Attribut.h"
#include "perspective/PersElem.h"

class BaseDD;
class ColorLight;
class EqPers;
class PersGroupe;
class Projection;
class TDessin;

// Source path under which the result objects report their anomalies.
inline constexpr const char* kFichierPersObj = "Source/S2/Pers/S/PersObj";
inline constexpr const char* kFichierPersSeg = "Source/S2/Pers/S/PersSeg";

enum TypePersObj : int32_t {
    kPersObj = 0,
    kPersSeg = 1,
    kPersCer = 2,
    kPersPnt = 3,
    kPersFac = 4,
    kPersFace = 5,
    kPersGroupe = 6,
};

class PersObj : public PersElem {
public:
    // The auxiliary result group of the engine's scratch zone, a temporary
    // result container.
    static PersGroupe* fAuxil;
    // Builds an empty group at the place with the given room and keeps it.
    static PersGroupe* InitAuxil(char* place, uint32_t taille);

    // Bytes of the head.
    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(PersObj)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // Own size to be computed.
    void Init() { OublieTaille(); }

    void SetAttribut() { fAttribut.Init(); }
    void SetAttribut(const Attribut& a) { fAttribut.Init(a); }
    void SetAttribut(const PersObj& o) { fAttribut.Init(o.fAttribut); }
    const Attribut& GetAttribut() const { return fAttribut; }
    Attribut& GetAttribut() { return fAttribut; }

    bool IsType(TypePersObj t) const { return GetType() == t; }

    // Surfaces, then lines.
    void TraceOrdre(TDessin* dessin, unsigned char eclaire) const;
    void GetBDDOrdre(BaseDD* base) const;
    void GetBDDOrdre(BaseDD* base, Projection* projection) const;

    // --- the operations every kind answers ----------------------------------

    // Builds a copy at the place with the given room.
    virtual void Copie(PersObj* place, uint32_t taille) const = 0;
    virtual int32_t GetType() const { return kPersObj; }
    virtual Envelope GetVolume() const = 0;
    // Widens an envelope by the object.
    virtual void MAJVolume(Envelope& e) const = 0;

    virtual void Trace(TDessin* dessin) const = 0;
    virtual void TraceLin(TDessin* dessin) const = 0;
    virtual void TraceSur(TDessin* dessin, unsigned char eclaire) const = 0;

    // Refreshes a cached emptiness state.
    virtual void TestVide() {}
    // Nothing left to show; wholly visible.
    virtual bool EstVide() const { return true; }
    virtual bool EstPlein() const { return false; }
    // Makes the object empty (reports 257 on a kind that cannot).
    virtual void Vider();
    virtual int32_t VisibleGlobal() const = 0;
    virtual int32_t SetVisibleGlobal() { return VisibleGlobal(); }

    // Attribute overrides: all objects, line objects only, and line objects
    // keeping their colours.
    virtual void Modifier(const ModifAttribut& m) { m.Modifier(fAttribut); }
    virtual void ModifierSeg(const ModifAttribut&) {}
    virtual void ModifierSegFixe(const ModifAttribut& m) { m.Modifier(fAttribut); }
    // Lit colours from the attribute.
    virtual void LumiereSimple() {}
    // Lit colours by a light's shading rule, vertex by vertex.
    virtual void Colorer(const ColorLight&) {}
    // Hides tiny visible pieces.
    virtual void KillPetitSeg() {}

    // Hides the whole object.
    virtual void CacherTout() = 0;
    // Keeps only what the mask leaves visible.
    virtual void PartVisible(const EqPers& masque) = 0;
    // Appends to the group what the mask leaves visible, what it hides, or
    // both to two groups.
    virtual void PartieVisible(PersGroupe& sortie, const EqPers& masque) const = 0;
    virtual void PartieCache(PersGroupe& sortie, const EqPers& masque) const = 0;
    virtual void PartieVisibleCache(PersGroupe& visible, PersGroupe& cache,
                                    const EqPers& masque) const = 0;
    // Appends to the group what lies on the plane.
    virtual void Intersection(PersGroupe& sortie, const XPlan& plan) const = 0;

    // Database bytes the conversions need, and the conversions.
    virtual uint32_t GetTailleBDD() const = 0;
    virtual uint32_t GetTailleBDDSeg() const { return GetTailleBDD(); }
    virtual void GetBDD(BaseDD* base) const = 0;
    virtual void GetBDD(BaseDD* base, Projection* projection) const = 0;
    virtual void GetBDDSeg(BaseDD* base) const { GetBDD(base); }
    virtual void GetBDDSeg(BaseDD* base, Projection* projection) const { GetBDD(base, projection); }
    virtual void GetBDDLum(BaseDD* base, unsigned char) const { GetBDDSeg(base); }
    virtual void GetBDDLum(BaseDD* base, Projection* projection, unsigned char) const {
        GetBDDSeg(base, projection);
    }
    virtual void GetBDDLin(BaseDD*) const {}
    virtual void GetBDDLin(BaseDD*, Projection*) const {}
    virtual void GetBDDSur(BaseDD*) const {}
    virtual void GetBDDSur(BaseDD*, Projection*) const {}

protected:
    PersObj() { Init(); }

private:
    Attribut fAttribut;
};
