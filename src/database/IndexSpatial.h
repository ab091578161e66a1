// A grid over the plan that tells the finders which elements can be near a
// point or a sight line, so that a click reads the elements around it
// instead of every element of the database.
//
// Each element is filed, by its identifier, in the cells that its bounding
// square meets: the square of side 2r around the middle of its box, r being
// the sum of the box's half-extents (the radius the sight-line test uses;
// it holds the box). A query answers a superset of the elements the
// finders would keep, in identifier order, so that a finder runs its own
// tests on the candidates exactly as on every element and reaches the same
// answer with the same ties. Elements the grid cannot vouch for are always
// candidates: those whose box is still to compute or was changed since
// the grid was built (the records tell the database through NoterBoite),
// those added since, those without a finite box, and the kinds whose
// position or radius does not come from their stored box.
//
// The grid is built on first use and again when the database's records
// are dropped, renumbered or replaced (the list's generation), or when the
// changed and added elements grow past a share of the database. It is not
// used while the database transforms the points it shows (placement matrix
// or projection on).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class BaseDD;

class IndexSpatial {
public:
    enum class Usage {
        // Boxes grown by the radius (ChercherUn, and the segments of
        // ChercherDeuxSegCer).
        kBoite,
        // As kBoite, with every circle and arc: their distance runs to the
        // whole circle, which their box need not hold.
        kSegCercle,
    };

    // Candidates for a point (x, y) and a radius: false when the grid
    // cannot serve (the caller walks every element).
    bool Candidats(BaseDD& base, double x, double y, double rayon, Usage usage, std::vector<uint32_t>& out);
    // Candidates for the line through (ox, oy, oz) along (dx, dy, dz),
    // whose bounding sphere the line may cross.
    bool CandidatsDroite(BaseDD& base, double ox, double oy, double dx, double dy, std::vector<uint32_t>& out);

    // Element `id` changed its box or its kind of box.
    void Noter(uint32_t id);
    void Invalider() { fValide = false; }

    // Bytes held, for the memory check.
    size_t Taille() const;

private:
    bool Preparer(BaseDD& base);
    void Construire(BaseDD& base);
    void Completer(uint32_t n, Usage usage, std::vector<uint32_t>& out) const;
    int32_t Colonne(double x) const;
    int32_t Rangee(double y) const;

    bool fValide = false;
    uint32_t fGeneration = 0;
    uint32_t fNbVus = 0;
    double fX0 = 0.0, fY0 = 0.0, fPas = 1.0;
    int32_t fNx = 0, fNy = 0;
    std::vector<uint32_t> fDebut;     // by cell: first place in fElements; one more at the end
    std::vector<uint32_t> fElements;  // identifiers, cell after cell, increasing within a cell
    std::vector<uint32_t> fToujours;  // elements the grid cannot vouch for
    std::vector<uint32_t> fCercles;   // circles and arcs, for kSegCercle
    std::vector<uint32_t> fMarques;   // changed since the build
    std::vector<uint64_t> fMarque;    // one bit per element: in fMarques
};
