/*
 * Measures an explosion without creating anything: the Action methods receive the primitives, and
 * Compter adds the registered size of the matching kind to a running total. Two segments and an
 * arc give three elements, and twice the segment size plus the circle size.
 */
#include "application/ProcExploseTaille.h"

#include "database/ElemBase.h"
#include "database/ElemFabrique.h"

ProcExploseTaille::ProcExploseTaille() = default;

uint32_t ProcExploseTaille::TailleGenre(int32_t type) {
    const GenreElem* genre = ElemFabrique::Trouver(type);
    return genre != nullptr ? genre->taille : 0;
}

void ProcExploseTaille::Compter(int32_t type) {
    // An unknown kind adds no bytes but still counts as one element.
    fTaille += TailleGenre(type);
    ++fNbNewElem;
}

int16_t ProcExploseTaille::ActionSeg(const XPoint3&, const XPoint3&) {
    Compter(ElemType::kSegment3);
    return 0;
}

int16_t ProcExploseTaille::ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) {
    Compter(ElemType::kCercle);
    return 0;
}

int16_t ProcExploseTaille::ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) {
    Compter(ElemType::kCercle);
    return 0;
}

// Faces, of three or four points, add neither bytes nor an element.
int16_t ProcExploseTaille::ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) { return 0; }

int16_t ProcExploseTaille::ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) { return 0; }

int16_t ProcExploseTaille::ActionTxt(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double,
                                     const char*) {
    Compter(ElemType::kTexte);
    return 0;
}
