// The size estimate of an explosion: every primitive an element would be
// exploded into counts one new element of the size the explosion will give
// it (the registered size of its kind), so that the room reserved before
// the explosion always holds what the explosion then places.
#pragma once

#include "database/ProcExplose.h"

#include <cstdint>

class ProcExploseTaille : public ProcExplose {
public:
    ProcExploseTaille();

    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;
    int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double taille1,
                      double taille2, const char* texte) override;

    uint32_t GetTaille() const { return fTaille; }
    uint32_t GetNbNewElem() const { return fNbNewElem; }

    // The bytes of one new element of kind `type` (0 for an unknown kind).
    static uint32_t TailleGenre(int32_t type);

private:
    void Compter(int32_t type);
    uint32_t fTaille = 0;
    uint32_t fNbNewElem = 0;
};
