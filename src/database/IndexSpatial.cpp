/*
 * Files the elements of a database in a uniform plan grid and answers point and line queries by
 * gathering whole cells. A query first goes through Preparer, which rebuilds a stale grid, then
 * copies cell contents out of fElements by way of the starts in fDebut, and ends in Completer,
 * which adds what the cells cannot give and restores identifier order. Between builds the cells
 * stay frozen: Noter only lists changed identifiers. Approximations must err towards too many
 * candidates, since an element left out here is never tested by the caller.
 */
#include "database/IndexSpatial.h"

#include <algorithm>
#include <cmath>

#include "database/BaseDD.h"
#include "database/ElemBase.h"

namespace {

// Most cells one element is filed in; a larger one is always a candidate.
constexpr int64_t kMaxCellules = 64;

// Room left around every square and every query, so that rounding in the
// finders' own tests never leaves out an element the grid should give.
double Marge(double a, double b, double c) {
    // The relative part follows the size of the coordinates and the constant keeps the margin
    // above zero at the origin. For 1000, 1000 and 0 it gives about 2e-6.
    return 1e-9 * (std::fabs(a) + std::fabs(b) + std::fabs(c)) + 1e-9;
}

// kAbsent is an identifier without a record, kGrille an element with a usable square, kToujours
// one that both kinds of query return wherever they look.
enum class Sorte { kAbsent, kGrille, kToujours };

// How element e is filed and, for the grid, its square.
Sorte Carre(ElemBase* e, double& x0, double& y0, double& x1, double& y1) {
    if (e == nullptr)
        return Sorte::kAbsent;
    const int32_t type = e->GetType();
    // A construction point follows the database's transform and its own
    // position; a 3D accessory's radius comes from its insertion frame.
    if (type == ElemType::kPntB || type == ElemType::kAccessoire3D || e->Is(ElemFlag::kBoiteACalculer))
        return Sorte::kToujours;
    XPoint3 a, b;
    if (e->GetEncombrement(&a, &b) == 0)
        return Sorte::kToujours;
    // For a box from (0, 0, 0) to (10, 4, 2) the middle is (5, 2, 1) and r = 5 + 2 + 1 = 8, so the
    // square runs from -3 to 13 in x and from -6 to 10 in y, before the margin.
    const double cx = (a.x + b.x) / 2.0, cy = (a.y + b.y) / 2.0, cz = (a.z + b.z) / 2.0;
    const double r = std::fabs(b.x - cx) + std::fabs(b.y - cy) + std::fabs(b.z - cz);
    // The square holds the box as well as the bounding sphere.
    const double hx = std::max(r, std::max(std::fabs(b.x - cx), std::fabs(a.x - cx)));
    const double hy = std::max(r, std::max(std::fabs(b.y - cy), std::fabs(a.y - cy)));
    const double m = Marge(cx, cy, r);
    x0 = cx - hx - m;
    x1 = cx + hx + m;
    y0 = cy - hy - m;
    y1 = cy + hy + m;
    // An infinite or undefined bound would spoil the extent of the whole grid, so such an element
    // stays out of it.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return Sorte::kToujours;
    return Sorte::kGrille;
}

}  // namespace

namespace {
// The cell of coordinate v along an axis of n cells from o, clamped.
int32_t Case(double v, double o, double pas, int32_t n) {
    // With o = 0, pas = 10 and n = 4, 25 falls in cell 2, -5 in cell 0 and 99 in cell 3. Clamping
    // filing and queries alike keeps them consistent at the edges. The tests are made on the
    // double, before the cast, because converting an out-of-range value to int32_t is undefined;
    // the negated test also sends NaN to cell 0.
    const double k = (v - o) / pas;
    if (!(k >= 0.0))
        return 0;
    if (k >= double(n - 1))
        return n - 1;
    return static_cast<int32_t>(k);
}
}  // namespace

int32_t IndexSpatial::Colonne(double x) const { return Case(x, fX0, fPas, fNx); }
int32_t IndexSpatial::Rangee(double y) const { return Case(y, fY0, fPas, fNy); }

void IndexSpatial::Noter(uint32_t id) {
    // Records after fNbVus need no mark, since Completer adds them all.
    if (!fValide || id == 0 || id > fNbVus)
        return;
    // The bit keeps an element changed many times from being listed twice, which would also bring
    // the rebuild threshold nearer. Identifier 70 is bit 6 of word 1.
    uint64_t& mot = fMarque[id >> 6];
    const uint64_t bit = uint64_t(1) << (id & 63);
    if ((mot & bit) != 0)
        return;
    mot |= bit;
    fMarques.push_back(id);
}

void IndexSpatial::Construire(BaseDD& base) {
    // Remembered so that a base the caller had locked is still locked after the build.
    const bool verrouille = base.IsLocked();
    const uint32_t n = base.GetNbElem();
    fValide = true;
    fGeneration = base.Generation();
    fNbVus = n;
    fToujours.clear();
    fCercles.clear();
    fMarques.clear();
    fMarque.assign(size_t(n) / 64 + 1, 0);
    fElements.clear();

    // Extent of the squares and their mean side.
    double xMin = 0.0, yMin = 0.0, xMax = 0.0, yMax = 0.0, cotes = 0.0;
    uint32_t nb = 0;
    // Every record with its square, in identifier order.
    auto parcourir = [&](auto&& f) {
        for (uint32_t id = 1; id <= n; ++id) {
            ElemBase* e = base.GetElem(id);
            double x0, y0, x1, y1;
            const Sorte s = Carre(e, x0, y0, x1, y1);
            if (s != Sorte::kAbsent)
                f(id, e, s, x0, y0, x1, y1);
        }
    };
    parcourir([&](uint32_t id, ElemBase* e, Sorte s, double x0, double y0, double x1, double y1) {
        // Circles are listed however they are filed; Completer adds them for kSegCercle only.
        if (e->GetType() == ElemType::kCercle)
            fCercles.push_back(id);
        if (s != Sorte::kGrille)
            return;
        if (nb == 0) {
            xMin = x0, yMin = y0, xMax = x1, yMax = y1;
        } else {
            xMin = std::min(xMin, x0), yMin = std::min(yMin, y0);
            xMax = std::max(xMax, x1), yMax = std::max(yMax, y1);
        }
        cotes += (x1 - x0) + (y1 - y0);
        ++nb;
    });
    // About one cell per element, and cells no smaller than the mean
    // square, so that an element lies in few cells.
    const double largeur = xMax - xMin, hauteur = yMax - yMin;
    // Ten elements over 100 by 40 give sqrt(4000 / 10) = 20, unless their mean side is larger, and
    // so 6 columns by 3 rows.
    double pas = nb > 0 ? std::sqrt(largeur * hauteur / double(nb)) : 1.0;
    if (nb > 0)
        pas = std::max(pas, cotes / (2.0 * nb));
    // The product of two huge sides can overflow to infinity; the longer side then serves as the
    // step.
    if (!(pas > 0.0) || !std::isfinite(pas))
        pas = std::max({largeur, hauteur, 1.0});
    // Bounds the memory of fDebut when the elements are spread thinly along one axis. The loop
    // below ends because a step longer than both sides gives a single cell. Limiting each quotient
    // to 1e9 keeps nx * ny within 64 bits.
    const int64_t plafond = 2 * int64_t(nb) + 64;
    auto cellules = [&](double p, int64_t& nx, int64_t& ny) {
        nx = int64_t(std::min(largeur / p, 1e9)) + 1;
        ny = int64_t(std::min(hauteur / p, 1e9)) + 1;
    };
    int64_t nx = 1, ny = 1;
    cellules(pas, nx, ny);
    while (nx * ny > plafond) {
        pas *= 1.5;
        cellules(pas, nx, ny);
    }
    fX0 = xMin, fY0 = yMin, fPas = pas;
    fNx = int32_t(nx), fNy = int32_t(ny);
    // The extra entry lets the end of cell k be read as fDebut[k + 1], for the last cell too. The
    // first pass counts cell k at k + 1, so that the running sum turns counts into starts: counts
    // 2, 0, 3 become 0, 2, 2, 5.
    fDebut.assign(size_t(nx * ny) + 1, 0);

    // Count, then file: each cell's list comes out in identifier order.
    for (int passe = 0; passe < 2; ++passe) {
        parcourir([&](uint32_t id, ElemBase*, Sorte s, double x0, double y0, double x1, double y1) {
            const int32_t c0 = Colonne(x0), c1 = Colonne(x1), r0 = Rangee(y0), r1 = Rangee(y1);
            // A square over 8 by 8 cells is still filed; one over 8 by 9 goes to fToujours. Both
            // passes must decide alike, or the filing would overrun the places counted.
            if (s == Sorte::kToujours || int64_t(c1 - c0 + 1) * int64_t(r1 - r0 + 1) > kMaxCellules) {
                if (passe == 0)
                    fToujours.push_back(id);
                return;
            }
            for (int32_t r = r0; r <= r1; ++r)
                for (int32_t c = c0; c <= c1; ++c) {
                    const size_t k = size_t(r) * size_t(fNx) + size_t(c);
                    if (passe == 0)
                        ++fDebut[k + 1];
                    else
                        fElements[fDebut[k]++] = id;
                }
        });
        if (passe == 0) {
            for (size_t k = 1; k < fDebut.size(); ++k)
                fDebut[k] += fDebut[k - 1];
            fElements.assign(fDebut.back(), 0);
        } else {
            // Filing moved every start to the next cell's: move them back.
            for (size_t k = fDebut.size() - 1; k > 0; --k)
                fDebut[k] = fDebut[k - 1];
            fDebut[0] = 0;
        }
    }
    fElements.shrink_to_fit();
    if (!verrouille)
        base.Unlock();
}

bool IndexSpatial::Preparer(BaseDD& base) {
    if (!base.TransformeIdentite())
        return false;
    const uint32_t n = base.GetNbElem();
    // With 16000 records the limit is 1256, applied separately to changed and to added elements.
    // The constant spares small databases a rebuild after a few edits.
    const size_t seuil = n / 16 + 256;
    if (!fValide || fGeneration != base.Generation() || n < fNbVus || fMarques.size() > seuil ||
        n - fNbVus > seuil)
        Construire(base);
    return true;
}

void IndexSpatial::Completer(uint32_t n, Usage usage, std::vector<uint32_t>& out) const {
    out.insert(out.end(), fToujours.begin(), fToujours.end());
    out.insert(out.end(), fMarques.begin(), fMarques.end());
    if (usage == Usage::kSegCercle)
        out.insert(out.end(), fCercles.begin(), fCercles.end());
    for (uint32_t id = fNbVus + 1; id <= n; ++id)
        out.push_back(id);
    // An element lies in several cells and may be marked as well, so repeats are normal here;
    // unique removes only neighbours and needs the sort first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

bool IndexSpatial::Candidats(BaseDD& base, double x, double y, double rayon, Usage usage,
                             std::vector<uint32_t>& out) {
    // Cleared before the tests, so a false answer leaves no candidates behind.
    out.clear();
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(rayon) || !Preparer(base))
        return false;
    // A negative radius counts as zero, which leaves a square the size of the margin.
    const double r = std::max(rayon, 0.0) * (1.0 + 1e-9) + Marge(x, y, rayon);
    const int32_t c0 = Colonne(x - r), c1 = Colonne(x + r), r0 = Rangee(y - r), r1 = Rangee(y + r);
    for (int32_t j = r0; j <= r1; ++j)
        for (int32_t c = c0; c <= c1; ++c) {
            const size_t k = size_t(j) * size_t(fNx) + size_t(c);
            out.insert(out.end(), fElements.begin() + fDebut[k], fElements.begin() + fDebut[k + 1]);
        }
    Completer(base.GetNbElem(), usage, out);
    return true;
}

bool IndexSpatial::CandidatsDroite(BaseDD& base, double ox, double oy, double dx, double dy,
                                   std::vector<uint32_t>& out) {
    out.clear();
    if (!std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(dx) || !std::isfinite(dy) || !Preparer(base))
        return false;
    // A sphere the line crosses has its square crossed by the line's trace
    // on the plan.
    const double m = Marge(ox, oy, fPas * (fNx + fNy));
    // The cells of a row follow one another in fElements, so a run of columns is copied as one
    // block.
    auto ajouter = [&](int32_t j, int32_t c0, int32_t c1) {
        const size_t k0 = size_t(j) * size_t(fNx) + size_t(c0);
        const size_t k1 = size_t(j) * size_t(fNx) + size_t(c1);
        out.insert(out.end(), fElements.begin() + fDebut[k0], fElements.begin() + fDebut[k1 + 1]);
    };
    // The line is seen end on and its trace is a single point.
    if (dx == 0.0 && dy == 0.0) {
        const int32_t c0 = Colonne(ox - m), c1 = Colonne(ox + m);
        for (int32_t j = Rangee(oy - m); j <= Rangee(oy + m); ++j)
            ajouter(j, c0, c1);
    } else {
        for (int32_t j = 0; j < fNy; ++j) {
            const double ya = fY0 + j * fPas - m, yb = fY0 + (j + 1) * fPas + m;
            if (dy == 0.0) {
                if (oy >= ya && oy <= yb)
                    ajouter(j, 0, fNx - 1);
                continue;
            }
            // In each row the trace enters at xa and leaves at xb. With fY0 = 0, a step of 10 and
            // a line from (0, 0) along (1, 2), row 1 spans y 10 to 20, hence x 5 to 10, margins
            // aside.
            const double k = dx / dy;
            const double xa = ox + (ya - oy) * k, xb = ox + (yb - oy) * k;
            // A tiny dy can make k infinite, and infinity times zero is NaN; the whole row is
            // taken then.
            if (std::isnan(xa) || std::isnan(xb)) {
                ajouter(j, 0, fNx - 1);
                continue;
            }
            ajouter(j, Colonne(std::min(xa, xb) - m), Colonne(std::max(xa, xb) + m));
        }
    }
    Completer(base.GetNbElem(), Usage::kBoite, out);
    return true;
}

size_t IndexSpatial::Taille() const {
    // Counts capacities rather than sizes, since reserved room is memory held too.
    return sizeof(*this) + (fDebut.capacity() + fElements.capacity() + fToujours.capacity() +
                            fCercles.capacity() + fMarques.capacity()) *
                               sizeof(uint32_t) +
           fMarque.capacity() * sizeof(uint64_t);
}
