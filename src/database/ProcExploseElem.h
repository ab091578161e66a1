// Turns one element into 2D elements of another database as seen through a
// projection: every point is brought into the projection's plane with z 0;
// segments are cut into their visible pieces by an optional mask list.
#pragma once

#include <cstdint>

#include "database/ProcAction.h"

class BaseDD;
class EqListe;
class Projection;

class ProcExploseElem : public ProcAction {
public:
    ProcExploseElem(ElemBase* source, BaseDD* cible, Projection* projection, EqListe* masques);

    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double taille1,
                      double taille2, const char* texte) override;

    uint32_t GetStyle() const { return fStyle; }

private:
    XPoint3 Projette(const XPoint3& p) const;
    // A new element of that kind with the source's parameters and pen;
    // null when none can be made.
    ElemBase* Nouveau(int32_t type);
    int16_t Cercle(const XPoint3& a, const XPoint3& b, const XPoint3& c, bool plein);

    ElemBase* fSource;
    BaseDD* fBaseCible;
    Projection* fProjectionVue;
    EqListe* fMasques;
    uint32_t fStyle;
};
