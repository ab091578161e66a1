/*
 * Speeds up the hiding of many objects by one list of masks. `Construire` projects the region each
 * mask can hide onto the picture and files it in a grid; `Candidats` then finds, for an object,
 * the masks whose extent it meets. `Appliquer` runs those masks in list order, while `ListeDe`
 * writes them into a short list of aliases. A mask that cannot be bounded is kept for every
 * object, so doubt costs time and not correctness. The index points into the list, which must
 * outlive it unchanged, and its working tables serve one object at a time.
 */
#include "perspective/IndexMasques.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <typeinfo>

#include "database/KbArret.h"
#include "geometry/Plan.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PersCer.h"
#include "perspective/PersFace.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PersSur.h"
#include "perspective/PersObj.h"

bool IndexMasques::fActif = true;
bool IndexMasques::fControle = false;
int32_t IndexMasques::fNbEcarts = 0;
int64_t IndexMasques::fTestsDerniers = 0;
int64_t IndexMasques::fOctetsDerniers = 0;

int64_t IndexMasques::SousOctets() const {
    int64_t t = 0;
    // Entries are null for members that have no index of their own.
    for (const auto& s : fSous)
        if (s != nullptr)
            t += s->GetOctets();
    return t;
}

int64_t IndexMasques::GetOctets() const {
    // Counts capacity, not size, since that is the memory actually held. `v[0]` inside `sizeof` is
    // not evaluated, so an empty vector is fine.
    auto octets = [](const auto& v) { return int64_t(v.capacity() * sizeof(v[0])); };
    return octets(fMembres) + octets(fEtendues) + octets(fBorne) + octets(fPartout) + octets(fGrands) +
           octets(fDebutCase) + octets(fCases) + octets(fVu) + octets(fTrouves) + octets(fCandidats) +
           octets(fAlias) + SousOctets();
}

namespace {

// The dead band of a plane's value (see XPlan).
constexpr double kBandePlan = 0.001;
// Widening of the regions, relative to the diagonal of the box of the
// pass: far above the engine's tolerances and the fixed-point step of a
// cut (1 / 1048576000 of a segment), so that an object outside a widened
// region is cut wholly visible by each plane set that bounds it.
constexpr double kMargeRelative = 1e-5;
// A region with more corners or faces than this is not bounded.
constexpr int32_t kFacesMax = 40;
constexpr int32_t kSommetsMax = 64;
// A bounded member covering more grid cells than this is kept aside and
// tested against every object by its extent alone.
constexpr int32_t kCasesMax = 256;
// A hiding member list of more members than this gets an index of its own;
// nested indexes go this deep at most.
constexpr int32_t kMembresSousIndex = 8;
constexpr int32_t kNiveauxMax = 8;

struct P3 {
    double x, y, z;
};

inline double Scal(const P3& a, const P3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline P3 Vect(const P3& a, const P3& b) {
    return P3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Norme(const P3& a) {
    return std::sqrt(Scal(a, a));
}
// A null vector stays null instead of turning into NaN; `Construire` relies on this when it tests
// for a length of 0.
inline P3 Unitaire(const P3& a) {
    const double n = Norme(a);
    return n > 0 ? P3{a.x / n, a.y / n, a.z / n} : P3{0, 0, 0};
}

// A convex polyhedron held by its faces, each an ordered polygon of
// corners; clipped plane after plane.
struct Polyedre {
    struct Face {
        int32_t n;
        P3 p[kSommetsMax];
    };
    Face faces[kFacesMax];
    int32_t nbFaces = 0;

    void Boite(const P3& lo, const P3& hi) {
        const P3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                         {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                         {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        // Each row goes round its face, because `Couper` treats consecutive corners, and the last
        // with the first, as edges.
        static constexpr int32_t kCoins[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                 {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
        nbFaces = 6;
        for (int32_t f = 0; f < 6; ++f) {
            faces[f].n = 4;
            for (int32_t k = 0; k < 4; ++k)
                faces[f].p[k] = c[kCoins[f][k]];
        }
    }

    // Keeps the part where n . x <= c. False when a table overflows.
    bool Couper(const P3& n, double c) {
        // Looks first for a corner outside the plane. If there is none the solid is left as it is,
        // with no face rewritten or added.
        bool dehors = false;
        for (int32_t f = 0; f < nbFaces && !dehors; ++f)
            for (int32_t k = 0; k < faces[f].n; ++k)
                if (Scal(n, faces[f].p[k]) > c) {
                    dehors = true;
                    break;
                }
        if (!dehors)
            return true;
        // Collects the points where edges cross the plane. An edge belongs to two faces, so each
        // crossing normally appears twice, hence the room for two per face.
        P3 bord[2 * kFacesMax];
        int32_t nbBord = 0;
        Face tmp;
        int32_t garde = 0;
        // Faces are compacted in place: `garde` never passes `f`, so writing a kept face cannot
        // overwrite one still to be read.
        for (int32_t f = 0; f < nbFaces; ++f) {
            const Face& s = faces[f];
            tmp.n = 0;
            for (int32_t k = 0; k < s.n; ++k) {
                const P3& a = s.p[k];
                const P3& b = s.p[(k + 1) % s.n];
                const double da = Scal(n, a) - c;
                const double db = Scal(n, b) - c;
                if (da <= 0) {
                    if (tmp.n >= kSommetsMax)
                        return false;
                    tmp.p[tmp.n++] = a;
                }
                // The edge crosses the plane when exactly one end is inside. The two distances
                // then differ, so the division is defined: with da = -1 and db = 3, t = -1 / -4 =
                // 0.25, a quarter of the way from `a`.
                if ((da <= 0) != (db <= 0)) {
                    const double t = da / (da - db);
                    const P3 x{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
                    if (tmp.n >= kSommetsMax || nbBord >= 2 * kFacesMax)
                        return false;
                    tmp.p[tmp.n++] = x;
                    bord[nbBord++] = x;
                }
            }
            // What remains with fewer than three corners is no longer a face and is dropped.
            if (tmp.n >= 3)
                faces[garde++] = tmp;
        }
        nbFaces = garde;
        // Without three crossing points there is no closing face to add. With no face left the
        // solid is empty, which is a valid result and not an overflow, hence true.
        if (nbBord < 3 || nbFaces == 0)
            return true;
        // The closing face needs a free slot and must fit in one face's corner table, which is
        // smaller than `bord`.
        if (nbFaces >= kFacesMax || nbBord > kSommetsMax)
            return false;
        // The new face on the plane: its corners turned around their centre.
        P3 centre{0, 0, 0};
        for (int32_t i = 0; i < nbBord; ++i) {
            centre.x += bord[i].x;
            centre.y += bord[i].y;
            centre.z += bord[i].z;
        }
        centre = P3{centre.x / nbBord, centre.y / nbBord, centre.z / nbBord};
        const P3 nu = Unitaire(n);
        // Picks an axis that is not parallel to the normal: if its x part is 0.6 or more, its y
        // part is at most 0.8, so the cross product with the y axis cannot vanish.
        const P3 axe = std::fabs(nu.x) < 0.6 ? P3{1, 0, 0} : P3{0, 1, 0};
        const P3 e1 = Unitaire(Vect(nu, axe));
        const P3 e2 = Vect(nu, e1);
        double angle[2 * kFacesMax];
        for (int32_t i = 0; i < nbBord; ++i) {
            const P3 d{bord[i].x - centre.x, bord[i].y - centre.y, bord[i].z - centre.z};
            // The crossings were gathered face by face, in no useful order. Their angle around the
            // centre, measured in the plane's own axes, gives the order along the outline of a
            // convex face.
            angle[i] = std::atan2(Scal(d, e2), Scal(d, e1));
        }
        // An insertion sort, enough for so few points, which moves each point together with its
        // angle.
        for (int32_t i = 1; i < nbBord; ++i)
            for (int32_t j = i; j > 0 && angle[j] < angle[j - 1]; --j) {
                std::swap(angle[j], angle[j - 1]);
                std::swap(bord[j], bord[j - 1]);
            }
        Face& nouvelle = faces[nbFaces++];
        nouvelle.n = nbBord;
        for (int32_t i = 0; i < nbBord; ++i)
            nouvelle.p[i] = bord[i];
        return true;
    }
};

// Adds a tiny border against rounding in the projection: a range of 0 to 1000 grows by about
// 0.000001 at each end. It is applied to mask regions, not to the extents of objects.
inline void Elargir(IndexMasques::Etendue& e) {
    auto pas = [](double a, double b) { return 1e-9 * (1.0 + std::max(std::fabs(a), std::fabs(b))); };
    const double du = pas(e.umin, e.umax), dv = pas(e.vmin, e.vmax), dp = pas(e.pmin, e.pmax);
    e.umin -= du;
    e.umax += du;
    e.vmin -= dv;
    e.vmax += dv;
    e.pmin -= dp;
    e.pmax += dp;
}

// Extents that merely touch count as meeting, so a borderline mask is kept. An empty extent, whose
// minimum is +infinity and maximum -infinity, meets no finite one.
inline bool Rencontre(const IndexMasques::Etendue& a, const IndexMasques::Etendue& b) {
    return a.umax >= b.umin && a.umin <= b.umax && a.vmax >= b.vmin && a.vmin <= b.vmax &&
           a.pmax >= b.pmin && a.pmin <= b.pmax;
}

// The plane mask that bounds what a member can hide, or null.
const Faclip* FaclipCachant(const EqPers& m) {
    // The exact type is required: a class derived from `Faclip` might hide in another way, so it
    // is treated as unbounded. Other view settings are refused for the same reason.
    if (typeid(m) == typeid(Faclip))
        return m.GetVue() == kVI && m.GetVueInit() == kCA ? static_cast<const Faclip*>(&m) : nullptr;
    if (typeid(m) == typeid(EqListe)) {
        const auto& l = static_cast<const EqListe&>(m);
        // A hiding list acts on an object only through its global mask,
        // which covers all its members.
        if (l.GetVue() != kCA || l.GetVueInit() != kVI || l.EstVide())
            return nullptr;
        const EqPers* g = l.GetGlobal();
        return g != nullptr ? FaclipCachant(*g) : nullptr;
    }
    return nullptr;
}

}  // namespace

bool IndexMasques::Projette(double x, double y, double z, double& u, double& v, double& p) const {
    const Repere& r = fRepere;
    if (!r.conique) {
        // In a parallel view the picture coordinates are plain dot products with the frame's axes,
        // and every point can be projected.
        u = r.ax * x + r.ay * y + r.az * z;
        v = r.bx * x + r.by * y + r.bz * z;
        p = r.wx * x + r.wy * y + r.wz * z;
        return true;
    }
    const double dx = x - r.ox, dy = y - r.oy, dz = z - r.oz;
    p = r.wx * dx + r.wy * dy + r.wz * dz;
    // A point beside or behind the eye has no usable projection, and the division below needs a
    // positive depth. The negated comparison also rejects NaN.
    if (!(p > r.profMin))
        return false;
    // Dividing by the depth gives the perspective: a point 2 to the side at depth 4 lands at 0.5,
    // and at depth 8 at 0.25.
    u = (r.ax * dx + r.ay * dy + r.az * dz) / p;
    v = (r.bx * dx + r.by * dy + r.bz * dz) / p;
    return std::isfinite(u) && std::isfinite(v);
}

// Projects the eight corners of the box, which bound its whole picture as long as each lies in
// front of the eye. One corner that cannot be projected therefore makes the whole extent unknown.
bool IndexMasques::EtendueBoite(const Envelope& boite, Etendue& e) const {
    const XPoint3 lo = boite.GetMin(), hi = boite.GetMax();
    e = Etendue{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
    for (int32_t k = 0; k < 8; ++k) {
        double u, v, p;
        // The bits of `k` choose the corner: 5 takes the high x, the low y and the high z.
        if (!Projette((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z, u, v, p))
            return false;
        e.umin = std::min(e.umin, u);
        e.umax = std::max(e.umax, u);
        e.vmin = std::min(e.vmin, v);
        e.vmax = std::max(e.vmax, v);
        e.pmin = std::min(e.pmin, p);
        e.pmax = std::max(e.pmax, p);
    }
    return true;
}

// Starts from the box of the pass, cuts it with each plane of the mask and projects what remains.
// False means that the region could not be bounded and the mask must be tried everywhere; true
// with an empty extent means that it reaches nothing in the pass.
bool IndexMasques::EtendueRegion(const XPlan* plans, int32_t n, const Envelope& boite, double marge,
                                 Etendue& e) const {
    // The box has 6 faces and each plane can add one, so 34 planes at most fit in the table of 40.
    if (n < 0 || n > kFacesMax - 6)
        return false;
    // The table takes about 60 KB, so it is kept off the stack and reused, one per thread. `Boite`
    // restarts it for every region, and no region is computed while another is in progress.
    static thread_local Polyedre poly;
    const XPoint3 lo = boite.GetMin(), hi = boite.GetMax();
    poly.Boite(P3{lo.x, lo.y, lo.z}, P3{hi.x, hi.y, hi.z});
    for (int32_t i = 0; i < n; ++i) {
        const XVecteur3 nv = plans[i].GetNormal();
        const P3 normale{nv.x, nv.y, nv.z};
        const double l = Norme(normale);
        // A plane without normal never answers '__VI': it bounds nothing.
        if (!(l > 0))
            continue;
        if (!std::isfinite(l))
            return false;
        const XPoint3 o = plans[i].GetOrigine();
        // The plane is moved outwards. Its normal need not have length 1, so the distance is
        // multiplied by that length: with a length of 2, a margin of 1 adds 2 to the value. The
        // dead band is already a plane value and is added as it is.
        const double c = Scal(normale, P3{o.x, o.y, o.z}) + kBandePlan + marge * l;
        if (!poly.Couper(normale, c))
            return false;
        if (poly.nbFaces == 0)
            break;
    }
    e = Etendue{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
    for (int32_t f = 0; f < poly.nbFaces; ++f)
        for (int32_t k = 0; k < poly.faces[f].n; ++k) {
            const P3& q = poly.faces[f].p[k];
            double u, v, p;
            // One corner at or behind the minimum depth is enough to give up, since the region's
            // picture would no longer be bounded by its corners.
            if (!Projette(q.x, q.y, q.z, u, v, p))
                return false;
            e.umin = std::min(e.umin, u);
            e.umax = std::max(e.umax, u);
            e.vmin = std::min(e.vmin, v);
            e.vmax = std::max(e.vmax, v);
            e.pmin = std::min(e.pmin, p);
            e.pmax = std::max(e.pmax, p);
        }
    // No corner left: the region meets no object of the pass, and the
    // extent stays empty (it meets nothing).
    if (poly.nbFaces > 0)
        Elargir(e);
    return true;
}

// Computes the extent of each member, then distributes the bounded ones over the grid. It calls
// itself for long nested lists, with `niveau` as the depth. It returns false only when a stop is
// requested.
bool IndexMasques::ConstruireMembres(const EqListe& liste, const Envelope& boite, double marge,
                                     int32_t niveau) {
    // The extent of every member.
    const int32_t nb = liste.GetNbElem() - 1;
    fMembres.reserve(static_cast<size_t>(nb));
    fEtendues.resize(static_cast<size_t>(nb));
    fBorne.assign(static_cast<size_t>(nb), 0);
    fSous.clear();
    fSous.resize(static_cast<size_t>(nb));
    double u0 = HUGE_VAL, u1 = -HUGE_VAL, v0 = HUGE_VAL, v1 = -HUGE_VAL;
    int32_t nbBornes = 0;
    const EqPers* m = liste.GetFirst();
    for (int32_t j = 0; j < nb; ++j, m = liste.GetNext(m)) {
        // A stop asked meanwhile ends the pass at its first poll.
        if ((j & 63) == 63 && KbArret())
            return false;
        fMembres.push_back(m);
        if (niveau < kNiveauxMax && typeid(*m) == typeid(EqListe)) {
            const auto& l = static_cast<const EqListe&>(*m);
            // Only lists with these view settings and enough members are worth an index of their
            // own. The nested index receives the same frame, box and margin, because its extents
            // are compared with those of the same objects.
            if (l.GetVue() == kCA && l.GetVueInit() == kVI && l.GetNbElem() > kMembresSousIndex) {
                auto sous = std::make_unique<IndexMasques>();
                sous->fRepere = fRepere;
                // If the nested build is stopped, its index is discarded and the member stays a
                // plain one.
                if (sous->ConstruireMembres(l, boite, marge, niveau + 1))
                    fSous[static_cast<size_t>(j)] = std::move(sous);
            }
        }
        const Faclip* f = FaclipCachant(*m);
        Etendue& e = fEtendues[static_cast<size_t>(j)];
        if (f == nullptr || f->GetNbEq() <= 0 ||
            !EtendueRegion(&f->GetEq(0), f->GetNbEq(), boite, marge, e)) {
            // This member has no known limits, so it will be a candidate for every object; its
            // `fBorne` stays 0, which keeps it out of the grid.
            fPartout.push_back(j);
            continue;
        }
        fBorne[static_cast<size_t>(j)] = 1;
        // Bounded but empty: it enters neither the grid nor the two lists kept aside, so an object
        // with a known extent will not be tested against it.
        if (e.umin > e.umax)
            continue;
        ++nbBornes;
        u0 = std::min(u0, e.umin);
        u1 = std::max(u1, e.umax);
        v0 = std::min(v0, e.vmin);
        v1 = std::max(v1, e.vmax);
    }

    // A grid of the picture over the bounded extents.
    if (nbBornes > 0) {
        // About four cells per bounded member: 100 members give a side of 20, or 400 cells. The
        // side stays between 1 and 256.
        const int32_t g = std::clamp(static_cast<int32_t>(2.0 * std::sqrt(double(nbBornes))), 1, 256);
        fNbCases = g;
        fGu0 = u0;
        fGv0 = v0;
        fGdu = (u1 - u0) / g;
        fGdv = (v1 - v0) / g;
        // Extents with no width would make the cell size 0 and the divisions below meaningless;
        // any positive size will do then.
        if (!(fGdu > 0))
            fGdu = 1;
        if (!(fGdv > 0))
            fGdv = 1;
        // One entry more than there are cells, so that cell k always runs from entry k to entry k
        // + 1, the last cell included.
        fDebutCase.assign(static_cast<size_t>(g) * g + 1, 0);
        auto cases = [&](const Etendue& e, int32_t& cu0, int32_t& cu1, int32_t& cv0, int32_t& cv1) {
            // The value is limited before the cast, because converting a double outside the
            // integer's range is undefined. The upper border falls exactly on `g` and belongs to
            // the last cell.
            auto c = [g](double t) {
                return t < 0 ? 0 : (t >= g ? g - 1 : static_cast<int32_t>(t));
            };
            cu0 = c((e.umin - fGu0) / fGdu);
            cu1 = c((e.umax - fGu0) / fGdu);
            cv0 = c((e.vmin - fGv0) / fGdv);
            cv1 = c((e.vmax - fGv0) / fGdv);
        };
        // The first pass counts and the second fills, so the cells share a single array of exact
        // size. Both must skip the same members, or the fill would run past the counted places.
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t j = 0; j < nb; ++j) {
                const Etendue& e = fEtendues[static_cast<size_t>(j)];
                if (!fBorne[static_cast<size_t>(j)] || e.umin > e.umax)
                    continue;
                int32_t cu0, cu1, cv0, cv1;
                cases(e, cu0, cu1, cv0, cv1);
                // A member over 16 by 16 cells is still filed; 17 by 16 makes 272 and it goes to
                // `fGrands`, recorded in the first pass only so that it appears once.
                if ((cu1 - cu0 + 1) * (cv1 - cv0 + 1) > kCasesMax) {
                    if (pass == 0)
                        fGrands.push_back(j);
                    continue;
                }
                for (int32_t cv = cv0; cv <= cv1; ++cv)
                    for (int32_t cu = cu0; cu <= cu1; ++cu) {
                        const size_t k = static_cast<size_t>(cv) * g + cu;
                        if (pass == 0)
                            ++fDebutCase[k + 1];
                        else
                            fCases[static_cast<size_t>(fDebutCase[k]++)] = j;
                    }
            }
            if (pass == 0) {
                // Turns counts into starting positions: cells holding 2, 0 and 3 members give 0,
                // 2, 2, 5.
                for (size_t k = 1; k < fDebutCase.size(); ++k)
                    fDebutCase[k] += fDebutCase[k - 1];
                fCases.resize(static_cast<size_t>(fDebutCase.back()));
            } else {
                // The fill moved every start to the next cell's start.
                for (size_t k = fDebutCase.size() - 1; k > 0; --k)
                    fDebutCase[k] = fDebutCase[k - 1];
                fDebutCase[0] = 0;
            }
        }
    }
    // The stamps start at 0, a value `Candidats` never uses for an object.
    fVu.assign(static_cast<size_t>(nb), 0);
    fAlias.clear();
    fTrouves.reserve(static_cast<size_t>(nb));
    fCandidats.reserve(static_cast<size_t>(nb));
    return true;
}

Envelope IndexMasques::Volume(const PersObj& objet) {
    // A group supplies the volume it holds; for any other object the volume is gathered afresh
    // into an empty envelope.
    if (objet.GetType() == kPersGroupe)
        return objet.GetVolume();
    Envelope e;
    e.InitVide();
    objet.MAJVolume(e);
    return e;
}

bool IndexMasques::Construire(const EqListe& liste, const PersGroupe& objets, const PVec3& obs) {
    // Everything is emptied first, so the same index can be built again for another list. After a
    // false result it must not be used, and the list itself has to be applied.
    fMembres.clear();
    fEtendues.clear();
    fBorne.clear();
    fPartout.clear();
    fGrands.clear();
    fDebutCase.clear();
    fCases.clear();
    fNbCases = 0;
    fObjet = 0;
    fNbTests = 0;
    fTailleListe = 0;
    fSous.clear();
    if (liste.GetVue() == kVI || liste.EstVide() || obs.IsNul() || objets.GetNbElem() == 0)
        return false;

    // The box of every object of the pass.
    Envelope scene;
    scene.InitVide();
    {
        const PersObj* o = objets.GetFirst();
        for (int32_t i = 0; i < objets.GetNbElem(); ++i, o = objets.GetNext(o)) {
            const Envelope v = Volume(*o);
            // An object without a ready volume does not count towards the box; `Candidats` will
            // give it every member.
            if (v.EstPrete())
                scene.Ajoute(v);
        }
    }
    if (!scene.EstPrete())
        return false;
    const XPoint3 lo = scene.GetMin(), hi = scene.GetMax();
    const double diag = Norme(P3{hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    // An infinite or NaN coordinate in any object shows up here, before it can spoil the frame and
    // the grid.
    if (!std::isfinite(diag))
        return false;
    // The largest of the four wins: a diagonal of 500,000 gives 5, while one of 10,000 gives only
    // 0.1 and is raised to 1.
    const double marge = std::max({kMargeRelative * diag, 1.0, 100.0 * XPlan::fEcart,
                                   100.0 * PVX::GetEpsilon()});
    Envelope boite;
    // The box grows by the same margin as the regions, so an object on its border still lies
    // inside the solid that is cut.
    boite.InitMinMax(XPoint3(lo.x - marge, lo.y - marge, lo.z - marge),
                     XPoint3(hi.x + marge, hi.y + marge, hi.z + marge));

    // The frame of the picture: depth from the eye towards the box's
    // centre, or along the direction of a parallel view.
    Repere& r = fRepere;
    const XPoint3 centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    P3 w;
    if (obs.IsPoint()) {
        const XPoint3 oeil = obs.GetPoint();
        r.conique = true;
        r.ox = oeil.x;
        r.oy = oeil.y;
        r.oz = oeil.z;
        w = Unitaire(P3{centre.x - oeil.x, centre.y - oeil.y, centre.z - oeil.z});
        // The smallest depth accepted by `Projette` follows the size of the scene: about 1 for a
        // diagonal of 10,000. In a parallel view it is not used.
        r.profMin = 1e-4 * (diag + marge);
    } else {
        const XVecteur3 d = obs.GetVecteur();
        r.conique = false;
        r.ox = r.oy = r.oz = 0;
        w = Unitaire(P3{d.x, d.y, d.z});
        r.profMin = 0;
    }
    // An eye exactly at the centre of the box gives no direction; any axis will do, since the
    // frame only serves to compare extents.
    if (Norme(w) == 0)
        w = P3{0, 0, -1};
    P3 a = Unitaire(Vect(w, P3{0, 0, 1}));
    // For a vertical view the product with the z axis vanishes, so the y axis takes its place.
    if (Norme(a) == 0)
        a = Unitaire(Vect(w, P3{0, 1, 0}));
    // `w` and `a` are perpendicular and of length 1, so their product already has length 1.
    const P3 b = Vect(w, a);
    r.ax = a.x;
    r.ay = a.y;
    r.az = a.z;
    r.bx = b.x;
    r.by = b.y;
    r.bz = b.z;
    r.wx = w.x;
    r.wy = w.y;
    r.wz = w.z;

    return ConstruireMembres(liste, boite, marge, 0);
}

// Fills two parallel tables: `fTrouves` with member numbers, which `Appliquer` and `Remplir` use,
// and `fCandidats` with the members themselves. The returned reference is overwritten by the next
// call.
const std::vector<const EqPers*>& IndexMasques::Candidats(const PersObj& objet) {
    fCandidats.clear();
    fTrouves.clear();
    // Each object gets a new stamp, which saves clearing `fVu` every time. When the counter wraps
    // to 0, old stamps could match again, so they are cleared and counting restarts at 1.
    if (++fObjet == 0) {
        std::fill(fVu.begin(), fVu.end(), 0u);
        fObjet = 1;
    }
    const Envelope v = Volume(objet);
    Etendue e;
    // Without a usable extent nothing can be ruled out, so every member is a candidate.
    if (!v.EstPrete() || !EtendueBoite(v, e)) {
        for (size_t j = 0; j < fMembres.size(); ++j)
            fTrouves.push_back(static_cast<int32_t>(j));
        fCandidats.assign(fMembres.begin(), fMembres.end());
        return fCandidats;
    }
    for (int32_t j : fPartout)
        fTrouves.push_back(j);
    for (int32_t j : fGrands)
        if (Rencontre(e, fEtendues[static_cast<size_t>(j)]))
            fTrouves.push_back(j);
    if (fNbCases > 0) {
        const int32_t g = fNbCases;
        const double tu0 = (e.umin - fGu0) / fGdu, tu1 = (e.umax - fGu0) / fGdu;
        const double tv0 = (e.vmin - fGv0) / fGdv, tv1 = (e.vmax - fGv0) / fGdv;
        // An object wholly outside the grid is dropped here; otherwise the limiting below would
        // push it into a border cell. Exactly `g` is still inside, being the grid's upper border.
        if (tu1 >= 0 && tv1 >= 0 && tu0 <= g && tv0 <= g) {
            auto c = [g](double t) {
                return t < 0 ? 0 : (t >= g ? g - 1 : static_cast<int32_t>(t));
            };
            const int32_t cu0 = c(tu0), cu1 = c(tu1), cv0 = c(tv0), cv1 = c(tv1);
            for (int32_t cv = cv0; cv <= cv1; ++cv)
                for (int32_t cu = cu0; cu <= cu1; ++cu) {
                    const size_t k = static_cast<size_t>(cv) * g + cu;
                    for (int32_t i = fDebutCase[k]; i < fDebutCase[k + 1]; ++i) {
                        const int32_t j = fCases[static_cast<size_t>(i)];
                        // A member filed in several cells is met several times. The stamp is set
                        // before the extent test, so it is tested and listed at most once.
                        if (fVu[static_cast<size_t>(j)] == fObjet)
                            continue;
                        fVu[static_cast<size_t>(j)] = fObjet;
                        if (Rencontre(e, fEtendues[static_cast<size_t>(j)]))
                            fTrouves.push_back(j);
                    }
                }
        }
    }
    // The members come from three separate sources; sorting by number restores the list's own
    // order, so the masks act in the order they would without the index.
    std::sort(fTrouves.begin(), fTrouves.end());
    for (int32_t j : fTrouves)
        fCandidats.push_back(fMembres[static_cast<size_t>(j)]);
    return fCandidats;
}

void IndexMasques::PartVisible(const EqListe& liste, PersObj& objet) {
    Appliquer(liste, objet);
}

void IndexMasques::Appliquer(const EqListe& liste, PersObj& objet) {
    // The steps of the list's own PartVisible, decisive '__CA'.
    if (KbArret())
        return;
    const EqPers* global = liste.GetGlobal();
    if (global == nullptr)
        return;
    // The global mask covers the members, so if it leaves the whole volume visible there is
    // nothing to cut and no search is made.
    if (global->Voir(objet.GetVolume()) == kVI)
        return;
    // Called for its side effect: the loop reads `fTrouves`. A nested index has its own table, so
    // the recursive call does not disturb this one.
    Candidats(objet);
    for (size_t i = 0; i < fTrouves.size(); ++i) {
        if (KbArret())
            return;
        const size_t j = static_cast<size_t>(fTrouves[i]);
        const EqPers* m = fMembres[j];
        ++fNbTests;
        if (fSous[j] != nullptr) {
            fSous[j]->Appliquer(static_cast<const EqListe&>(*m), objet);
            // The nested count is moved up and reset; otherwise it would be added again with the
            // next object.
            fNbTests += fSous[j]->fNbTests;
            fSous[j]->fNbTests = 0;
        } else {
            m->PartVisible(objet);
        }
    }
}

// Gives an upper bound, as if every member were retained: the list, the alias of its global mask,
// one fixed element for the case without candidates, then an alias or a nested list per member. It
// is computed once, 0 meaning not yet done, and `Construire` resets it.
uint32_t IndexMasques::TailleListe() {
    if (fTailleListe == 0) {
        uint32_t t = EqListe::EvalueTaille() + EqAlias::EvalueTaille() + EqFixe::EvalueTaille();
        for (size_t j = 0; j < fMembres.size(); ++j)
            t += fSous[j] != nullptr ? fSous[j]->TailleListe() : EqAlias::EvalueTaille();
        fTailleListe = t;
    }
    return fTailleListe;
}

void IndexMasques::Remplir(EqListe& l, const PersObj& objet) {
    Candidats(objet);
    // With no candidate, a fixed kVI element takes the place of the members, so the list still has
    // one after its global mask.
    if (fTrouves.empty())
        l.AjouteFixe(kVI);
    for (size_t i = 0; i < fTrouves.size(); ++i) {
        const size_t j = static_cast<size_t>(fTrouves[i]);
        const EqPers* m = fMembres[j];
        if (fSous[j] == nullptr) {
            l.AjouteAlias(m);
            continue;
        }
        // A member with its own index is rebuilt as a reduced sublist with the same view settings.
        // Its global mask goes in first, as in `ListeDe`, then its own candidates, and
        // `AjouteLeSuivant` is called only once it is filled.
        const auto& ml = static_cast<const EqListe&>(*m);
        EqListe* s = l.GetSGroupe(ml.GetVue());
        if (s == nullptr)
            continue;
        s->SetVue(ml.GetVue(), ml.GetVueInit());
        s->AjouteAlias(ml.GetGlobal());
        fSous[j]->Remplir(*s, objet);
        l.AjouteLeSuivant();
    }
}

// Writes the reduced list into the `fAlias` buffer. The result belongs to the index and stays
// valid only until the next call, which reuses the same memory.
const EqListe& IndexMasques::ListeDe(const EqListe& liste, const PersObj& objet) {
    const size_t octets = TailleListe() + 64;
    // The buffer only grows. The size is rounded up to whole words: 100 bytes give 100 / 8 + 1 =
    // 13 words, or 104 bytes. Words of 64 bits also give the list its alignment.
    if (fAlias.size() * sizeof(uint64_t) < octets)
        fAlias.resize(octets / sizeof(uint64_t) + 1);
    auto* l = new (fAlias.data()) EqListe();
    l->Init(static_cast<uint32_t>(fAlias.size() * sizeof(uint64_t)), liste.GetVue());
    l->SetVue(liste.GetVue(), liste.GetVueInit());
    l->AjouteAlias(liste.GetGlobal());
    Remplir(*l, objet);
    return *l;
}

namespace {

// Appends the raw bytes of a value, so comparison is exact: even 0.0 and -0.0 differ. `T` must be
// trivially copyable.
template <class T>
void Mettre(std::string& s, const T& v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    s.append(b, sizeof(T));
}

// Written coordinate by coordinate, so that no padding bytes of the point type can enter the
// result.
void MettrePoint(std::string& s, const XPoint3& p) {
    Mettre(s, p.x);
    Mettre(s, p.y);
    Mettre(s, p.z);
}

void MettreCoupe(std::string& s, const CoupSeg& c) {
    // kRF and kPA are written alike, so a difference between these two states alone does not show.
    const int32_t etat = c.GetEtat() == kRF ? kPA : c.GetEtat();
    Mettre(s, etat);
    const int32_t n = c.GetNbSousSegment();
    // The count comes before the pieces, so that two different divisions cannot run together into
    // the same bytes.
    Mettre(s, n);
    for (int32_t i = 0; i < n; ++i) {
        Mettre(s, c.GetDebutSousSegment(i));
        Mettre(s, c.GetFinSousSegment(i));
    }
}

}  // namespace

// Appends an object's type, visibility, attributes and cuts to `s`, so that two results can be
// compared as strings. The string is not cleared first, which lets a group add its members one
// after another.
void IndexMasques::Empreinte(const PersObj& objet, std::string& s) {
    const int32_t type = objet.GetType();
    Mettre(s, type);
    Mettre(s, objet.VisibleGlobal());
    char at[sizeof(Attribut)];
    std::memcpy(at, &objet.GetAttribut(), sizeof(Attribut));
    s.append(at, sizeof(Attribut));
    switch (type) {
    case kPersGroupe: {
        const auto& g = static_cast<const PersGroupe&>(objet);
        Mettre(s, g.GetNbElem());
        const PersObj* m = g.GetFirst();
        // Members are written in their order in the group, so the same members in another order
        // give a different string.
        for (int32_t i = 0; i < g.GetNbElem(); ++i, m = g.GetNext(m))
            Empreinte(*m, s);
        break;
    }
    case kPersSeg: {
        const auto& g = static_cast<const PersSeg&>(objet);
        MettrePoint(s, g.GetDeb());
        MettrePoint(s, g.GetFin());
        MettreCoupe(s, g.GetCoupe());
        break;
    }
    case kPersCer:
        Mettre(s, static_cast<const PersCer&>(objet).GetLumiere());
        MettreCoupe(s, static_cast<const PersCer&>(objet).GetCoupe());
        break;
    case kPersFac:
    case kPersFace: {
        const auto& f = static_cast<const PersSur&>(objet);
        for (int32_t k = 0; k < 4; ++k) {
            MettrePoint(s, f.GetCoins()[k]);
            Mettre(s, f.GetLum(k));
        }
        const CoupFac& c = f.Coupure();
        Mettre(s, c.VisibleGlobal());
        const int32_t n = c.GetNbCoupure();
        Mettre(s, n);
        // The cuts of a surface are compared through their stored words, after the corners and
        // their light values.
        for (int32_t i = 0; i < n; ++i)
            Mettre(s, c.GetMot(i));
        break;
    }
    // Other types are compared only by what was written before the switch.
    default:
        break;
    }
}
