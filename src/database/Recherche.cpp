/*
 * Finds the element or point that a cursor designates and builds the snap result from it.
 * ChercherPntC runs the finders that the switches enable, gathers at most one candidate per step,
 * and keeps the one nearest the cursor or the cursor's projection on the work plane. The finders
 * scan the database in identifier order, and three of them can shorten the scan with the spatial
 * index. Reading elements can leave the database locked, so the lock state is noted first and
 * restored afterwards; ChercherUn and ChercherEnfant keep the lock when they return an element.
 * Measures in the view need a converter installed beforehand.
 */
#include "database/Recherche.h"

#include <cmath>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/IndexSpatial.h"
#include "database/VueSnap.h"
#include "geometry/Droite.h"
#include "geometry/Plan.h"
#include "values/PrefSnap.h"

namespace kiv::database {

namespace {
ConvertisseurVueSnap gConvertisseur = nullptr;
}

void SetConvertisseurVueSnap(ConvertisseurVueSnap convertisseur) { gConvertisseur = convertisseur; }
ConvertisseurVueSnap GetConvertisseurVueSnap() { return gConvertisseur; }

// Answers null until a converter is installed, and the finders that need a view then report
// nothing found. ChercherPntC in that case works on the default plane z = 0, and the candidates it
// submits to PntCIsOK are refused.
VueSnap* VueDe(TDessin* dessin) {
    return dessin != nullptr && gConvertisseur != nullptr ? gConvertisseur(dessin) : nullptr;
}

}  // namespace kiv::database

using kiv::database::VueDe;
using kiv::database::VueSnap;

namespace {

// When set, this service answers step 7 of ChercherPntC in place of the GetPtOnOuv below.
PointsSurOuverture* gPointsSurOuverture = nullptr;
// Tells whether a text contains a point of its plane; while it is null, GetPtOnObj passes texts
// over.
TexteContient gTexteContient = nullptr;
// When false, the finders walk the identifiers from 1 to the count instead of asking the grid.
bool gIndexRecherche = true;

// Calls f on the identifiers to examine in increasing order: the grid's
// candidates when `grille` could serve, else 1 to the count.
template <class F>
void PourIdentifiants(uint32_t n, bool grille, const std::vector<uint32_t>& candidats, F&& f) {
    // The count n is read before the scan, and candidates above it are dropped so that both
    // branches cover the same range. The increasing order matters: the finders settle equal
    // distances by which element came first or last.
    if (grille) {
        for (uint32_t id : candidats)
            if (id <= n) f(id);
    } else {
        for (uint32_t id = 1; id <= n; ++id) f(id);
    }
}

// Most numbered points asked of one element: a guard against a kind that
// never stops answering.
constexpr uint32_t kMaxPoints = 1u << 16;

int32_t Type(ElemBase* e) { return e->GetType(); }

// Releases the list's locks unless it was locked on entry.
void Liberer(BaseDD* base, bool verrouille) {
    if (!verrouille) base->Unlock();
}

// Identifiers run from 1 to the count and 0 means no element, so a reference such as GetIDPere can
// be passed without checking it first.
ElemBase* Elem(BaseDD* base, uint32_t id) {
    if (base == nullptr || id == 0 || id > base->GetNbElem()) return nullptr;
    return base->GetElem(id);
}

// Distance from c to the line through p along d (to p when d is null).
double DistanceDroite(const XPoint3& c, const XPoint3& p, const XVecteur3& d) {
    const XVecteur3 w(c.x - p.x, c.y - p.y, c.z - p.z);
    const double n = d.Norme();
    // The negated test also sends a NaN length into this branch, which a plain n <= 0.0 would let
    // through to the division.
    if (!(n > 0.0)) return w.Norme();
    // The norm of the cross product is the distance times the length of d: with w = (3, 4, 0) and
    // d = (0, 0, 2) it is 10, and 10 / 2 gives 5.
    return (w ^ d).Norme() / n;
}

// The point projected on the plane (o, n): perpendicularly, or along the
// vertical when `verticale` (unchanged when the plane is vertical).
XPoint3 ProjeterSurPlan(const XPoint3& p, const XPoint3& o, const XVecteur3& n, bool verticale) {
    // The normal need not be a unit vector, since both branches divide its length out. With o at
    // the origin, n = (0, 0, 2) and p.z = 5, s is 10: the vertical branch gives 5 - 10 / 2 = 0,
    // the perpendicular one 5 - 2.5 * 2 = 0.
    const double s = (p.x - o.x) * n.x + (p.y - o.y) * n.y + (p.z - o.z) * n.z;
    if (verticale) {
        if (n.z == 0.0) return p;
        return XPoint3(p.x, p.y, p.z - s / n.z);
    }
    const double nn = n.x * n.x + n.y * n.y + n.z * n.z;
    if (!(nn > 0.0)) return p;
    const double k = s / nn;
    return XPoint3(p.x - k * n.x, p.y - k * n.y, p.z - k * n.z);
}

}  // namespace

// --- filters ---

bool BlocSeul(ElemBase* e) { return Type(e) != ElemType::kBloc; }
// A filter answers true for an element to pass over, not for one to keep: this one lets through
// only the two contour kinds.
bool ContourSeul(ElemBase* e) { return Type(e) != ElemType::kContourPiece && Type(e) != ElemType::kContour; }
bool ContourPieceSeul(ElemBase* e) { return Type(e) != ElemType::kContourPiece; }
bool Acc2DSeul(ElemBase* e) { return Type(e) != ElemType::kAccessoire2D; }
// Keeps the 3D accessories whose bit 0x80000000 is clear; those that carry it are passed over with
// the other kinds.
bool Acc3DSeul(ElemBase* e) { return !(Type(e) == ElemType::kAccessoire3D && !e->Is(0x80000000u)); }
bool CercleSeul(ElemBase* e) { return Type(e) != ElemType::kCercle; }
bool SegmentSeul(ElemBase* e) { return Type(e) != ElemType::kSegment3; }
bool TexteSeul(ElemBase* e) { return Type(e) != ElemType::kTexte; }
bool SegmentOuCercle(ElemBase* e) { return Type(e) != ElemType::kSegment3 && Type(e) != ElemType::kCercle; }
bool SegmentBlocCercle(ElemBase* e) {
    const int32_t t = Type(e);
    return t != ElemType::kSegment3 && t != ElemType::kBloc && t != ElemType::kCercle;
}
bool ElementAvecPlan(ElemBase* e) {
    const int32_t t = Type(e);
    return t == ElemType::kTexte || t == ElemType::kBloc || t == ElemType::kCercle || t == ElemType::kCotationL ||
           t == ElemType::kCotationA || t == ElemType::kContour;
}
// Only the low byte is compared, as in ProcExploseElem, so kinds that differ in their higher bytes
// are kept together: 0x010C and 0x020C would both give 12.
bool UneCotation(ElemBase* e) { return (Type(e) & 0xFF) != 12; }
bool UneCotationL(ElemBase* e) { return Type(e) != ElemType::kCotationL; }
// An opening is kept whatever its flags; any other element is kept only when it has no father and
// carries the screen display flag.
bool Visible(ElemBase* e) {
    if (Type(e) == ElemType::kOuv) return false;
    return !(e->GetIDPere() == 0 && e->Is(ElemFlag::kAffichageEcran));
}

// --- finders ---

void SetIndexRecherche(bool actif) { gIndexRecherche = actif; }
bool GetIndexRecherche() { return gIndexRecherche; }

// Returns the element nearest p within the radius, limit included, or null. An equal distance
// replaces the earlier find, so the highest identifier wins a tie. On success the database stays
// locked because the pointer leads into it; the caller must finish with the element, or copy its
// identifier, before releasing.
ElemBase* ChercherUn(BaseDD* base, XPoint3* p, double rayon, uint32_t mask, FiltreElem filtre) {
    if (base == nullptr || p == nullptr) return nullptr;
    const bool verrouille = base->IsLocked();
    const uint32_t n = base->GetNbElem();
    ElemBase* meilleur = nullptr;
    double dMin = rayon;
    std::vector<uint32_t> candidats;
    const bool grille = gIndexRecherche && base->GetIndexSpatial().Candidats(*base, p->x, p->y, rayon,
                                                                              IndexSpatial::Usage::kBoite, candidats);
    PourIdentifiants(n, grille, candidats, [&](uint32_t id) {
        ElemBase* e = base->GetElem(id);
        if (e == nullptr) return;
        if (filtre != nullptr && filtre(e)) return;
        if (!e->Is(mask)) return;
        XPoint3 a, b;
        if (e->GetEncombrement(&a, &b) == 0) return;
        // Cheap rejection by the bounding box widened by the radius, before the costlier distance:
        // with a radius of 5, a box from x = 10 to 20 passes for p.x between 5 and 25.
        if (p->x < a.x - rayon || p->x > b.x + rayon || p->y < a.y - rayon || p->y > b.y + rayon ||
            p->z < a.z - rayon || p->z > b.z + rayon)
            return;
        const double d = e->DistPtElem(p);
        if (d <= dMin) {
            dMin = d;
            meilleur = e;
        }
    });
    if (meilleur == nullptr) Liberer(base, verrouille);
    return meilleur;
}

// Keeps the two nearest segments or circles in a single pass; an output is null when there is
// none, and a distance equal to the radius is refused. It releases no lock, so the caller must
// note the lock state beforehand and release after using both pointers.
void ChercherDeuxSegCer(BaseDD* base, XPoint3* p, ElemBase** premier, ElemBase** second, double rayon,
                        uint32_t mask) {
    ElemBase* a = nullptr;
    ElemBase* b = nullptr;
    if (base != nullptr && p != nullptr) {
        double d1 = rayon, d2 = rayon;
        const uint32_t n = base->GetNbElem();
        std::vector<uint32_t> candidats;
        const bool grille = gIndexRecherche && base->GetIndexSpatial().Candidats(
                                                   *base, p->x, p->y, rayon, IndexSpatial::Usage::kSegCercle, candidats);
        // The list stays locked as reading every element leaves it.
        if (grille && n > 0) base->GetElem(1);
        PourIdentifiants(n, grille, candidats, [&](uint32_t id) {
            ElemBase* e = base->GetElem(id);
            if (e == nullptr || SegmentOuCercle(e) || !e->Is(mask)) return;
            const double d = e->DistPtElem(p);
            // A new nearest pushes the former one into second place. With a radius of 5 and
            // distances 3, 1, 2 in turn, the pair goes from (3, none) to (1, 3) and then to (1,
            // 2).
            if (d < d1) {
                b = a;
                d2 = d1;
                a = e;
                d1 = d;
            } else if (d < d2) {
                b = e;
                d2 = d;
            }
        });
    }
    if (premier != nullptr) *premier = a;
    if (second != nullptr) *second = b;
}

// Searches the direct children only. Unlike ChercherUn, it refuses a child exactly at the radius
// and keeps the first of two equally near; the lock is likewise kept when a child is returned.
ElemBase* ChercherEnfant(ElemBase* e, XPoint3* p, uint32_t mask, double rayon) {
    if (e == nullptr || p == nullptr || e->GetBase() == nullptr) return nullptr;
    BaseDD* base = e->GetBase();
    const bool verrouille = base->IsLocked();
    ElemBase* meilleur = nullptr;
    double dMin = rayon;
    // Limits the walk to the number of elements, so a chain of children that loops back on itself
    // still ends.
    uint32_t garde = base->GetNbElem();
    for (ElemBase* c = e->GetFirstEnfant(); c != nullptr && garde > 0; c = e->GetNextEnfant(c), --garde) {
        if (!c->Is(mask)) continue;
        const double d = c->DistPtElem(p);
        if (d < dMin) {
            dMin = d;
            meilleur = c;
        }
    }
    if (meilleur == nullptr) Liberer(base, verrouille);
    return meilleur;
}

// Tries the numbered points of one element until GetPt answers nonzero. The value behind meilleur
// is both the limit to beat and the result, so successive calls for several elements keep the best
// point of them all; the outputs are written only on an improvement.
void TrouvePt(ElemBase* e, const XPoint2& curseurVue, TDessin* dessin, double* meilleur, XPoint3* pt,
              uint32_t* id, uint32_t* numero) {
    VueSnap* vue = VueDe(dessin);
    if (e == nullptr || vue == nullptr || meilleur == nullptr) return;
    XPoint3 q;
    for (uint32_t i = 0; i < kMaxPoints && e->GetPt(&q, i) == 0; ++i) {
        const XPoint2 v = vue->Projette(q);
        // The distance is the sum of the two offsets in the view, not the straight line: offsets
        // of 3 and 4 count as 7, so a limit of 6 refuses the point although it is 5 away.
        const double d = std::fabs(v.x - curseurVue.x) + std::fabs(v.y - curseurVue.y);
        if (*meilleur > d) {
            *meilleur = d;
            if (pt != nullptr) *pt = q;
            if (id != nullptr) *id = e->GetID();
            if (numero != nullptr) *numero = i;
        }
    }
}

bool ChercherPt(BaseDD* base, XPoint3* curseur, TDessin* dessin, XPoint3* pt, uint32_t* id, uint32_t* numero,
                double rayon) {
    // The output starts as the cursor, so a caller that gets false still holds a usable point.
    if (pt != nullptr && curseur != nullptr) *pt = *curseur;
    VueSnap* vue = VueDe(dessin);
    if (base == nullptr || curseur == nullptr || vue == nullptr) return false;
    // The sight line through the cursor.
    XPoint3 oeil;
    XVecteur3 dir;
    vue->GetObs(oeil, dir);
    XPoint3 origine = *curseur;
    // In a conic view the sight lines spread from the eye, so the direction depends on the cursor;
    // in a parallel view the line keeps the observer's direction and passes through the cursor
    // itself.
    if (vue->EstDeTypeConique()) {
        origine = oeil;
        dir = XVecteur3(curseur->x - oeil.x, curseur->y - oeil.y, curseur->z - oeil.z);
    }
    const XPoint2 curseurVue = vue->Projette(*curseur);
    double meilleur = rayon;
    bool trouve = false;
    const bool verrouille = base->IsLocked();
    const uint32_t n = base->GetNbElem();
    std::vector<uint32_t> candidats;
    const bool grille =
        gIndexRecherche && base->GetIndexSpatial().CandidatsDroite(*base, origine.x, origine.y, dir.x, dir.y, candidats);
    PourIdentifiants(n, grille, candidats, [&](uint32_t i) {
        ElemBase* e = base->GetElem(i);
        // An element with a father or a mother is not tried on its own account; children are
        // reached further down through their father, which must itself be displayed.
        if (e == nullptr || !e->Is(ElemFlag::kAffichageEcran) || e->GetIDPere() != 0 || e->GetIDMere() != 0)
            return;
        XPoint3 centre;
        double r = 0.0;
        e->GetCentreRayonEncombrement(&centre, &r);
        // The sight line must cross the element's bounding sphere, otherwise neither its points
        // nor those of its children are projected.
        if (!(r > DistanceDroite(centre, origine, dir))) return;
        const double avant = meilleur;
        TrouvePt(e, curseurVue, dessin, &meilleur, pt, id, numero);
        uint32_t garde = n;
        for (ElemBase* c = e->GetFirstEnfant(); c != nullptr && garde > 0; c = e->GetNextEnfant(c), --garde) {
            if (!c->Is(ElemFlag::kPartieGeneree)) TrouvePt(c, curseurVue, dessin, &meilleur, pt, id, numero);
        }
        // TrouvePt lowers the limit only for a better point, so comparing it with its former value
        // tells whether this element or one of its children supplied one.
        if (meilleur < avant) trouve = true;
    });
    Liberer(base, verrouille);
    return trouve;
}

// Openings are reached through their blocks, so only those of a block flagged kDansClip count, and
// they must also be on an active layer. Distances are summed offsets as in TrouvePt, but taken in
// the view's projection; the outputs are left untouched when nothing is found.
bool GetPtOuv(BaseDD* base, XPoint3* curseur, TDessin* dessin, XPoint3* pt, uint32_t* id, uint32_t* numero,
              double rayon) {
    VueSnap* vue = VueDe(dessin);
    if (base == nullptr || curseur == nullptr || vue == nullptr || vue->GetProj() == nullptr) return false;
    Projection* proj = vue->GetProj();
    const XPoint2 c = proj->Projette(*curseur);
    double meilleur = rayon;
    bool trouve = false;
    const bool verrouille = base->IsLocked();
    const uint32_t n = base->GetNbElem();
    for (uint32_t i = 1; i <= n; ++i) {
        ElemBase* bloc = base->GetElem(i);
        if (bloc == nullptr || bloc->GetType() != ElemType::kBloc || !bloc->Is(ElemFlag::kDansClip)) continue;
        uint32_t garde = n;
        for (ElemBase* o = bloc->GetFirstEnfant(); o != nullptr && garde > 0; o = bloc->GetNextEnfant(o), --garde) {
            if (o->GetType() != ElemType::kOuv || !o->Is(ElemFlag::kCalqueActif)) continue;
            XPoint3 q;
            for (uint32_t k = 0; k < kMaxPoints && o->GetPt(&q, k) == 0; ++k) {
                const XPoint2 v = proj->Projette(q);
                const double d = std::fabs(v.x - c.x) + std::fabs(v.y - c.y);
                if (d < meilleur) {
                    meilleur = d;
                    trouve = true;
                    if (pt != nullptr) *pt = q;
                    if (id != nullptr) *id = o->GetID();
                    if (numero != nullptr) *numero = k;
                }
            }
        }
    }
    Liberer(base, verrouille);
    return trouve;
}

// Recomputes the candidate's point from its definition and accepts it when its image lies within
// the radius of the cursor's image, limit included. This is the straight distance, so offsets of 3
// and 4 give 5 here. The distance is written even for a point refused as too far, but not when the
// point cannot be computed or lies behind the eye.
bool PntCIsOK(BaseDD* base, const PntC& candidat, double* distance, XPoint3* curseur, double rayon,
              TDessin* dessin) {
    VueSnap* vue = VueDe(dessin);
    if (curseur == nullptr || vue == nullptr || vue->GetProj() == nullptr) return false;
    XPoint3 p = candidat.GetPtStocke();
    if (candidat.GetPt(&p, base) != 0) return false;
    if (vue->EstDeTypeConique()) {
        // A point behind the eye has no place in a conic view, whatever its
        // projection answers.
        XPoint3 oeil;
        XVecteur3 dir;
        vue->GetObs(oeil, dir);
        if ((p.x - oeil.x) * dir.x + (p.y - oeil.y) * dir.y + (p.z - oeil.z) * dir.z <= 0.0) return false;
    }
    Projection* proj = vue->GetProj();
    const XPoint2 a = proj->Projette(p);
    const XPoint2 b = proj->Projette(*curseur);
    const double d = std::hypot(a.x - b.x, a.y - b.y);
    if (distance != nullptr) *distance = d;
    return d <= rayon;
}

void SetPointsSurOuverture(PointsSurOuverture* service) { gPointsSurOuverture = service; }
PointsSurOuverture* GetPointsSurOuverture() { return gPointsSurOuverture; }
void SetTexteContient(TexteContient fonction) { gTexteContient = fonction; }
TexteContient GetTexteContient() { return gTexteContient; }

// Picks what lies under the cursor with two different measures. Blocks and texts compete by depth
// along the sight line, the nearest winning; contours, dimensions, segments and circles compete by
// their lateral distance relative to their depth. A line is not compared with the depth already
// found, but once taken it sets the depth that later blocks and texts must beat, so the identifier
// order takes part in the result.
bool GetPtOnObj(BaseDD* base, XPoint3* curseur, TDessin* dessin, XPoint3* pt, uint32_t* id, int32_t* face,
                int32_t* segment, double rayon, FiltreElem filtre) {
    VueSnap* vue = VueDe(dessin);
    if (base == nullptr || curseur == nullptr || vue == nullptr) return false;
    XPoint3 bmin, bmax;
    base->GetEncombrement(&bmin, &bmax);
    Viseur* viseur = vue->GetViseur(*curseur, rayon, bmin, bmax);
    if (viseur == nullptr) return false;
    XPoint3 oeil, cible;
    vue->GetDroiteViseur(viseur, oeil, cible);
    XVecteur3 axe(cible.x - oeil.x, cible.y - oeil.y, cible.z - oeil.z);
    const double longueur = axe.Norme();
    // The axis is brought to unit length so that the block parameters, which are distances, can be
    // multiplied by it directly to give points.
    if (longueur > 0.0) axe = axe / longueur;
    const bool conique = vue->EstDeTypeConique();
    const bool cacheCoupe = vue->IsCacheCoupe();
    PrmPers* prm = vue->GetPrmPers();

    double profondeur = 2e20;
    double ratio = 1.0;
    bool trouve = false;
    // Called again for each better find, it overwrites the outputs, so the last call holds the
    // answer; the caller of this lambda updates the depth itself.
    auto prendre = [&](ElemBase* e, const XPoint3& p, int32_t f, int32_t s) {
        trouve = true;
        if (pt != nullptr) *pt = p;
        if (id != nullptr) *id = e->GetID();
        if (face != nullptr) *face = f;
        if (segment != nullptr) *segment = s;
    };
    const bool verrouille = base->IsLocked();
    const uint32_t n = base->GetNbElem();
    for (uint32_t i = 1; i <= n; ++i) {
        ElemBase* e = base->GetElem(i);
        if (e == nullptr || (filtre != nullptr && filtre(e)) || !e->Is(ElemFlag::kAffichageEcran)) continue;
        const int32_t type = e->GetType();
        if (type == ElemType::kBloc) {
            // Parameters are distances from the eye along the sight line.
            double t[32];
            const int32_t nb = cacheCoupe && prm != nullptr ? e->InterDroiteCoupe(oeil, cible, t, 32, prm)
                                                            : e->InterDroite(oeil, cible, t, 32);
            for (int32_t k = 0; k < nb && k < 32; ++k) {
                // A negative parameter lies behind the eye in a conic view; a parallel view has no
                // such limit and keeps it.
                if (conique && t[k] < 0.0) continue;
                if (!(t[k] < profondeur)) continue;
                XPoint3 p(oeil.x + t[k] * axe.x, oeil.y + t[k] * axe.y, oeil.z + t[k] * axe.z);
                prendre(e, p, e->FaceProche(&p, nullptr, 0), e->SegProche(&p, nullptr));
                profondeur = t[k];
            }
        } else if (type == ElemType::kTexte) {
            if (gTexteContient == nullptr) continue;
            XPlan plan;
            e->GetPlan(plan, 0);
            XPoint3 p;
            XDroiteInfinie ligne;
            ligne.Init(oeil, cible);
            // The sight line must meet the text's plane at a point p before the text can be asked
            // whether it contains it.
            if (plan.EstVide() || ligne.EstVide() || !ligne.Intersection(plan, p)) continue;
            if (!gTexteContient(e, p)) continue;
            const double d = e->DistanceOeil(*viseur);
            if (d < profondeur) {
                prendre(e, p, 0, 0);
                profondeur = d;
            }
        } else if (type == ElemType::kContour || type == ElemType::kCotationL || type == ElemType::kCotationA ||
                   type == ElemType::kSegment3 || type == ElemType::kCercle) {
            if (e->IsInSight(*viseur) == 0) continue;
            const XPoint3 p = e->GetPointProche(*viseur);
            const double d = e->DistanceOeil(*viseur);
            const double l = e->DistanceLat(*viseur);
            // Dividing by the depth compares apparent offsets: 2 aside at depth 100 gives 0.02 and
            // beats 1 aside at depth 10, which gives 0.1. A depth of 0 gives 1.0, which cannot
            // pass the strict test against a ratio that starts at 1.0.
            const double r = d == 0.0 ? 1.0 : l / d;
            if (r < ratio && l < rayon) {
                prendre(e, p, 0, 0);
                profondeur = d;
                ratio = r;
            }
        }
    }
    Liberer(base, verrouille);
    return trouve;
}

namespace {
// Supplies the intersection and containment tests on openings; without it GetPtOnOuv answers
// false.
BlocOuverture* gBlocOuverture = nullptr;
}  // namespace

void SetBlocOuverture(BlocOuverture* service) { gBlocOuverture = service; }
BlocOuverture* GetBlocOuverture() { return gBlocOuverture; }

// Cuts the displayed openings with a sight segment and keeps the hit nearest its start. A nonzero
// contenance changes the rule: an opening that passes the containment test is preferred to nearer
// ones and ends the search.
bool GetPtOnOuv(BaseDD* base, XPoint3* curseur, TDessin* dessin, XPoint3* pt, uint32_t* id, int32_t* face,
                int32_t* segment, double rayon, unsigned char contenance) {
    (void)rayon;
    VueSnap* vue = VueDe(dessin);
    if (base == nullptr || curseur == nullptr || vue == nullptr || gBlocOuverture == nullptr) return false;
    // The sight segment ends at the cursor's image in the projection's space
    // and starts at the eye (conic) or far before the image along the
    // viewing direction (parallel).
    const XPoint3 image = vue->Trav3ToProj3(*curseur);
    XPoint3 oeil;
    XVecteur3 dir;
    vue->GetObs(oeil, dir);
    const bool conique = vue->EstDeTypeConique();
    XPoint3 debut = oeil;
    if (!conique) {
        const double nd = dir.Norme();
        if (!(nd > 0.0)) return false;
        // Just beyond everything the database holds rather than 5e19 away:
        // the openings are met in the same order, and parameters and points
        // keep their precision.
        double loin = 1.0;
        XPoint3 bmin, bmax;
        base->GetEncombrement(&bmin, &bmax);
        for (int k = 0; k < 8; ++k) {
            // The three bits of k choose the minimum or maximum on each axis, which covers the
            // eight corners: k = 5 takes the greatest x, the least y and the greatest z.
            const XPoint3 c = vue->Trav3ToProj3(
                XPoint3((k & 1) ? bmax.x : bmin.x, (k & 2) ? bmax.y : bmin.y, (k & 4) ? bmax.z : bmin.z));
            // A corner whose image is infinite or NaN is left out, since it would spoil the
            // starting distance.
            const double d = Distance(c, image);
            if (std::isfinite(d) && d > loin) loin = d;
        }
        // Doubling and adding 1000 puts the start clear of the farthest corner: at a distance of
        // 400 the segment starts 1800 before the image.
        loin = std::fmin(2.0 * loin + 1000.0, 5e19);
        debut = XPoint3(image.x - loin * dir.x / nd, image.y - loin * dir.y / nd, image.z - loin * dir.z / nd);
    }
    XVecteur3 axe(image.x - debut.x, image.y - debut.y, image.z - debut.z);
    const double longueur = axe.Norme();
    if (!(longueur > 0.0)) return false;
    axe = axe / longueur;
    XPoint3 fin = image;
    PrmPers* prm = vue->IsCacheCoupe() ? vue->GetPrmPers() : nullptr;
    const XPoint3 travail = vue->DeplaceTravail(*curseur);

    double meilleur = 2e20;
    bool trouve = false;
    bool fini = false;
    const bool verrouille = base->IsLocked();
    const uint32_t n = base->GetNbElem();
    for (uint32_t i = 1; i <= n && !fini; ++i) {
        ElemBase* o = base->GetElem(i);
        if (o == nullptr || o->GetType() != ElemType::kOuv || !o->Is(ElemFlag::kAffichageEcran) ||
            !o->Is(ElemFlag::kCalqueActif))
            continue;
        // An opening counts only while its father is displayed; Elem answers null for a missing
        // father, which drops the opening too.
        ElemBase* pere = Elem(base, o->GetIDPere());
        if (pere == nullptr || !pere->Is(ElemFlag::kAffichageEcran)) continue;
        double t[32];
        const int32_t nb = gBlocOuverture->InterSegment(o, debut, fin, t, 32, prm);
        for (int32_t k = 0; k < nb && k < 32; ++k) {
            if (conique && t[k] < 0.0) continue;
            // Raising the limit just above this hit lets it pass the next test although a nearer
            // one was found: with a best of 50 and a hit at 80 the limit becomes 81. The flag
            // stops the scan of further openings, while the remaining hits of this one are still
            // examined.
            if (contenance != 0 && gBlocOuverture->IsInStone(o, travail) != kVI) {
                meilleur = t[k] + 1.0;
                fini = true;
            }
            if (!(t[k] < meilleur)) continue;
            XPoint3 p(debut.x + t[k] * axe.x, debut.y + t[k] * axe.y, debut.z + t[k] * axe.z);
            trouve = true;
            if (id != nullptr) *id = o->GetID();
            if (pt != nullptr) *pt = p;
            if (face != nullptr) *face = o->FaceProche(&p, nullptr, 0);
            if (segment != nullptr) *segment = o->SegProche(&p, nullptr);
            meilleur = t[k];
        }
    }
    Liberer(base, verrouille);
    return trouve;
}

// --- the snap engine ---

int16_t ChercherPntC(BaseDD* base, TDessin* dessin, XPoint3* curseur, PntC* resultat, const PrefSnap* sw,
                     double rayon, uint32_t mask, unsigned char contenance, FiltreElem filtre) {
    if (curseur == nullptr || resultat == nullptr) return 0;
    // The result starts as a free point at the cursor, so it is usable even when the answer is 0.
    resultat->Init(curseur);
    if (base == nullptr || sw == nullptr || sw->fSwitch[PrefSnap::kSnap] == 0) return 0;
    auto on = [sw](int n) { return sw->fSwitch[n] != 0; };
    const bool projeter = on(PrefSnap::kZSnap);
    const bool verticale = on(PrefSnap::kVSnap);

    VueSnap* vue = VueDe(dessin);
    XPoint3 origine(0.0, 0.0, 0.0);
    XVecteur3 normale(0.0, 0.0, 1.0);
    if (vue != nullptr) vue->GetPlanTravail(origine, normale);

    // Read before the first finder runs, because the finders may leave the database locked; the
    // steps below release only what was not locked on entry.
    const bool verrouille = base->IsLocked();
    // Nine places suffice because step 2 only finds an element and the nine other steps add at
    // most one candidate apiece. A further step needs a larger array.
    PntC candidats[9];
    int nb = 0;
    double d = 0.0;

    // 1. Intersection of the two nearest segments or circles.
    if (on(PrefSnap::kXSnap)) {
        ElemBase* a = nullptr;
        ElemBase* b = nullptr;
        ChercherDeuxSegCer(base, curseur, &a, &b, rayon, mask);
        if (a != nullptr && b != nullptr) {
            PntC c;
            // Both elements are read here while the database is still locked; the candidate
            // records only identifiers and nearest corners, so it outlives the release below.
            c.Init(eIntersection, curseur, a->GetID(), static_cast<int32_t>(a->CoinProche(curseur)), b->GetID(),
                   static_cast<int32_t>(b->CoinProche(curseur)), nullptr, 0, 0);
            if (PntCIsOK(base, c, &d, curseur, rayon, dessin)) candidats[nb++] = c;
        }
        Liberer(base, verrouille);
    }
    // 2. The element nearest the cursor, for modes 3, 4, 8 and 9.
    uint32_t idE = 0;
    if (on(PrefSnap::kOSnap) || on(PrefSnap::kSnapExtremite) || on(PrefSnap::kSnapGreen1) ||
        on(PrefSnap::kSnapGreen2)) {
        // Only the identifier is kept, since the pointer must not be used after the release. Steps
        // 3, 4, 9 and 10 start from it, and those that need the element look it up again.
        if (ElemBase* e = ChercherUn(base, curseur, rayon, mask, filtre)) idE = e->GetID();
        Liberer(base, verrouille);
    }
    // 3. Point on the element.
    if (on(PrefSnap::kOSnap) && idE != 0) {
        PntC c;
        c.Init(ePointProche, curseur, idE, -2, 0, 0, nullptr, 0, 0);
        if (PntCIsOK(base, c, &d, curseur, rayon, dessin)) candidats[nb++] = c;
        Liberer(base, verrouille);
    }
    // 4. End point: the element's corner nearest the cursor.
    if (on(PrefSnap::kSnapExtremite) && idE != 0) {
        if (ElemBase* e = Elem(base, idE)) {
            PntC c;
            c.Init(ePointNumero, curseur, idE, static_cast<int32_t>(e->CoinProche(curseur)), 0, 0, nullptr, 0, 0);
            if (PntCIsOK(base, c, &d, curseur, rayon, dessin)) candidats[nb++] = c;
        }
        Liberer(base, verrouille);
    }
    // Modes 5 to 8 project what they find on the work plane with switch 10.
    auto ajouterTrouve = [&](PntCType type, XPoint3 p, uint32_t id, int32_t mod) {
        // The projection comes before the candidate is stored, and the work plane's normal goes
        // with it so that the definition records the same choice.
        if (projeter) p = ProjeterSurPlan(p, origine, normale, verticale);
        candidats[nb++].Init(type, &p, id, mod, 0, 0, projeter ? &normale : nullptr, projeter ? 1 : 0,
                             verticale ? 1 : 0);
    };
    // 5. A numbered point of a visible element.
    if (on(PrefSnap::kPSnap)) {
        XPoint3 p;
        uint32_t id = 0, num = 0;
        if (ChercherPt(base, curseur, dessin, &p, &id, &num, rayon))
            ajouterTrouve(ePointNumero, p, id, static_cast<int32_t>(num));
        Liberer(base, verrouille);
    }
    // 6. A numbered point of an opening.
    if (on(PrefSnap::kSnap7)) {
        XPoint3 p;
        uint32_t id = 0, num = 0;
        if (GetPtOuv(base, curseur, dessin, &p, &id, &num, rayon))
            ajouterTrouve(ePointNumero, p, id, static_cast<int32_t>(num));
        Liberer(base, verrouille);
    }
    // 7. A point of an opening under the cursor.
    if (on(PrefSnap::kSnap11)) {
        XPoint3 p;
        uint32_t id = 0;
        int32_t face = 0, seg = 0;
        const bool sur = gPointsSurOuverture != nullptr
                             ? gPointsSurOuverture->GetPtOnOuv(base, curseur, dessin, &p, &id, &face, &seg, rayon,
                                                                contenance)
                             : GetPtOnOuv(base, curseur, dessin, &p, &id, &face, &seg, rayon, contenance);
        // Face and segment share one number, the face in the upper part: face 2 and segment 3 give
        // 2 * 65536 + 3 = 131075. Step 8 packs its pair the same way, so whatever reads one must
        // suit the other.
        if (sur)
            ajouterTrouve(ePointProche, p, id, face * 65536 + seg);
        Liberer(base, verrouille);
    }
    // 8. A point of an element under the cursor.
    if (on(PrefSnap::kLSnap)) {
        XPoint3 p;
        uint32_t id = 0;
        int32_t face = 0, seg = 0;
        if (GetPtOnObj(base, curseur, dessin, &p, &id, &face, &seg, rayon, filtre))
            ajouterTrouve(ePointProche, p, id, face * 65536 + seg);
        Liberer(base, verrouille);
    }
    // 9. Cut of the element's nearest segment by the work plane.
    if (on(PrefSnap::kSnapGreen1) && idE != 0) {
        if (ElemBase* e = Elem(base, idE)) {
            // Steps 9 and 10 do not pass through PntCIsOK; a cut that cannot be computed is
            // dropped in the final choice, when GetPt fails.
            candidats[nb++].Init(eCoupeSegment, curseur, idE, e->SegProche(curseur, dessin), 0, 0, &normale, 0, 0);
        }
        Liberer(base, verrouille);
    }
    // 10. Cut of the element's nearest face by the work plane.
    if (on(PrefSnap::kSnapGreen2) && idE != 0) {
        if (ElemBase* e = Elem(base, idE)) {
            candidats[nb++].Init(eSurFace, curseur, idE, e->FaceProche(curseur, nullptr, 0), 0, 0, &normale, 0, 0);
        }
        Liberer(base, verrouille);
    }
    if (nb == 0) return 0;

    // The candidate nearest the reference wins; the first of equals.
    const XPoint3 reference = projeter ? ProjeterSurPlan(*curseur, origine, normale, verticale) : *curseur;
    int gagnant = -1;
    double dMin = 2e20;
    for (int i = 0; i < nb; ++i) {
        XPoint3 p = candidats[i].GetPtStocke();
        // Points are recomputed from their definitions, and a candidate that cannot be computed is
        // skipped.
        if (candidats[i].GetPt(&p, base) != 0) continue;
        // The ranking uses the distance in space, not the view distance that PntCIsOK measured, so
        // a point that looks close on screen can lose to one that is nearer in depth.
        const double di = Distance(p, reference);
        if (di < dMin) {
            dMin = di;
            gagnant = i;
        }
    }
    Liberer(base, verrouille);
    // Candidates existed but none could be computed; the result remains the cursor point set at
    // the start.
    if (gagnant < 0) return 0;
    *resultat = candidats[gagnant];
    return 1;
}
