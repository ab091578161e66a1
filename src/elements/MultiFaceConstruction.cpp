// Building a face mesh: appending points, segments and facets.
#include <cstring>

#include "elements/MultiFace.h"

namespace {

// Rounds up to a multiple of 8: 61 gives 64, and 64 stays 64.
uint64_t Aligne8(uint64_t n) {
    return (n + 7) & ~uint64_t(7);
}

}  // namespace

bool MultiFace::Ouvrir(uint64_t offset, uint32_t octets) {
    const uint64_t fin = FinDonnees();
    const uint64_t histAvant = TailleSansHistorique(fNbPoint, fNbSegment, fNbFacette3, fNbFacette4);
    // The history's length is not stored here but deduced from the record size, so the counts must
    // still be the old ones; callers raise theirs only after this returns.
    const uint64_t histOctets = taille > histAvant ? taille - histAvant : 0;
    // Because of the rounding, the history may move by other than `octets`: from an aligned end, a
    // first 20-byte quad shifts it 24 bytes, a second 16.
    const uint64_t histApres = Aligne8(sizeof(MultiFace) + fin + octets);
    if (histApres + histOctets > tailleMax)
        return false;
    auto* record = reinterpret_cast<unsigned char*>(this);
    // The history first: its new place lies behind the arrays' new end.
    if (histOctets != 0)
        std::memmove(record + histApres, record + histAvant, histOctets);
    // Source and destination overlap, hence memmove; for a quad appended at the very end the
    // length is zero.
    std::memmove(Donnees() + offset + octets, Donnees() + offset, fin - offset);
    taille = uint32_t(histApres + histOctets);
    return true;
}

uint32_t MultiFace::AjouterPoint(const XPoint3& p) {
    for (uint32_t i = 0; i < fNbPoint; ++i)
        if (GetPoint(i).EstProcheDe(p))
            return i;
    // The count stops short of kEchec, so no valid index can equal the failure value.
    if (fNbPoint >= kEchec - 1 || !Ouvrir(OffsetSegments(), kTaillePoint))
        return kEchec;
    SetPoint(fNbPoint, p);
    return fNbPoint++;
}

uint32_t MultiFace::AjouterSegment(const XPoint3& a, const XPoint3& b) {
    const uint32_t i1 = AjouterPoint(a);
    const uint32_t i2 = AjouterPoint(b);
    // Points already appended stay in the mesh when the segment itself finds no room.
    if (i1 == kEchec || i2 == kEchec || fNbSegment >= kEchec - 1 ||
        !Ouvrir(OffsetFacettes3(), kTailleSegment))
        return kEchec;
    SetSegment(fNbSegment, i1, i2);
    return fNbSegment++;
}

uint32_t MultiFace::AjouterFacette3(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    // Braced initialisers run left to right, so new points are stored in corner order.
    const uint32_t i[3] = {AjouterPoint(a), AjouterPoint(b), AjouterPoint(c)};
    if (i[0] == kEchec || i[1] == kEchec || i[2] == kEchec)
        return kEchec;
    if (i[0] == i[1] || i[0] == i[2] || i[1] == i[2])
        return kEchec;
    if (fNbFacette3 >= kEchec - 1 || !Ouvrir(OffsetFacettes4(), kTailleFacette3))
        return kEchec;
    ++fNbFacette3;
    SetFacette3(fNbFacette3 - 1, i);
    return fNbFacette3 - 1;
}

uint32_t MultiFace::AjouterFacette4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    const uint32_t i[4] = {AjouterPoint(a), AjouterPoint(b), AjouterPoint(c), AjouterPoint(d)};
    if (i[0] == kEchec || i[1] == kEchec || i[2] == kEchec || i[3] == kEchec)
        return kEchec;
    // Corners indexed 4, 7, 4, 9 become triangle 7, 4, 9, and the answer is then a triangle index,
    // not a quad index. With two merged pairs, as in 4, 4, 7, 7, the triangle call gives kEchec.
    if (i[0] == i[1] || i[0] == i[2] || i[0] == i[3])
        return AjouterFacette3(b, c, d);
    if (i[1] == i[2] || i[1] == i[3])
        return AjouterFacette3(a, c, d);
    if (i[2] == i[3])
        return AjouterFacette3(a, b, d);
    // Quads are the last array, so only the history has to move.
    if (fNbFacette4 >= kEchec - 1 || !Ouvrir(FinDonnees(), kTailleFacette4))
        return kEchec;
    ++fNbFacette4;
    SetFacette4(fNbFacette4 - 1, i);
    return fNbFacette4 - 1;
}
