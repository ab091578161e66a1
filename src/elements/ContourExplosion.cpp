// What a contour shows and measures, as primitives sent to a visitor: the
// outline path, the end mark at the first point, and the fill of a filled
// contour as hatch lines, the lines of a repeated vector pattern or one
// four-point face; and the small visitors that measure the outline.
#include <cmath>

#include "database/BaseDD.h"
#include "database/ProcAction.h"
#include "database/TraceFamille.h"
#include "elements/Contour.h"
#include "elements/ServicesContour.h"
#include "elements/StyleHachure.h"
#include "geometry/Arrondi.h"
#include "geometry/Droite.h"
#include "geometry/Intersection.h"
#include "geometry/Plan.h"
#include "geometry/TAngle.h"

namespace {

// Used by DoExplosionHachure when the contour has no style. The angle is in radians, pi/4 or 45
// degrees; the spacing is still a length of the base, before TransformeLongueur scales it.
constexpr double kAngleDefaut = 0.7853981633974483;
constexpr double kEspacementDefaut = 20000.0;
// Most pieces of one line cut by the outline.
constexpr int32_t kMaxMorceaux = 128;

// Sum of the lengths of the segments.
class PACalculePerimere : public ProcAction {
public:
    // Adds to the caller's total without resetting it, so the caller sets it to zero first and
    // keeps it alive for the whole walk.
    explicit PACalculePerimere(double* longueur) : fLongueur(longueur) {}
    // ActionSeg is the one call handled here: path and arc calls count as far as ProcAction turns
    // them into segments. Returning 0 lets the walk go on.
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override {
        *fLongueur += Distance(p1, p2);
        return 0;
    }

private:
    double* fLongueur;
};

// Sum of the angles under which the segments are seen from P, signed by
// the sense of their turn about N, in degrees.
class ProcActionPtIn : public ProcAction {
public:
    ProcActionPtIn(const XVecteur3& n, const XPoint3& p) : fN(n), fP(p) {}
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override {
        // A zero-length segment is seen under no angle, and has no turn to take a sign from.
        if (p1 == p2)
            return 0;
        const double a = Angle3Pt(&p1, &fP, &p2).GetAngleDegres();
        // The cross product of the two sight lines falls on the side of N for one sense of turn
        // and on the other side for the opposite sense. From the centre of a square the four sides
        // give 90 degrees each, so 360 or -360; from outside the square they cancel to 0.
        const XVecteur3 tour = (p1 - fP) ^ (p2 - fP);
        fSomme += tour.EstDeMemeSens(fN) ? a : -a;
        return 0;
    }
    double GetSomme() const { return fSomme; }

private:
    XVecteur3 fN;
    XPoint3 fP;
    double fSomme = 0.0;
};

// The 1-based number of the segment nearest to P; the first wins a tie.
class ProcActionCoteProche : public ProcAction {
public:
    ProcActionCoteProche(const XPoint3& p, int16_t* resultat) : fP(p), fResultat(resultat) {}
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override {
        // Counted before any test, so a zero-length segment also uses up a number and the result
        // follows the order in which the segments arrive.
        ++fCompteur;
        XDroite d;
        d.InitFini(p1, p2);
        // Equal ends give the line no direction, so the distance is then taken to the point
        // itself.
        const double dist = p1 == p2 ? Distance(fP, p1) : Distance(fP, d.PlusProche(fP));
        if (dist < fMeilleure) {
            fMeilleure = dist;
            *fResultat = fCompteur;
        }
        return 0;
    }

private:
    XPoint3 fP;
    int16_t* fResultat;
    int16_t fCompteur = 0;
    double fMeilleure = 2e20;
};

// Whether the start of every segment lies in the plane; stops at the first
// that does not.
class ProcActionIsPlan : public ProcAction {
public:
    explicit ProcActionIsPlan(const XPlan& plan) : fPlan(plan) {}
    int16_t ActionSeg(const XPoint3& p1, const XPoint3&) override {
        // The 1 asks the walk to stop, since one point off the plane settles the answer. fReponse
        // starts true, so an outline that sends no segment counts as plane.
        if (fPlan.Voir(p1) != kPA) {
            fReponse = false;
            return 1;
        }
        return 0;
    }
    bool GetReponse() const { return fReponse; }

private:
    XPlan fPlan;
    bool fReponse = true;
};

// One zone per fill operation, for the whole run of the program: the mask
// is rebuilt in place at every call, nothing is allocated per drawing. A
// fill met again while it runs draws nothing.
struct ZoneMasque {
    // Raw working memory for ServicesContour: ConstruireMasque fills it and is told its size, then
    // Decouper and VoirBoite read it.
    alignas(16) unsigned char octets[kiv::elements::ServicesContour::kTailleMasque];
    bool occupee = false;
};

// The two fills have separate zones, so a hatch in progress does not block a vector pattern, nor
// the reverse.
ZoneMasque gZoneHachure;
ZoneMasque gZonePatVec;

// Holds a zone for the length of a scope, so that every early return of a fill gives it back. The
// caller must test Prise before touching the bytes.
class Occupation {
public:
    // fPrise is set from occupee before the body marks the zone as taken; in the other order no
    // caller could ever obtain it.
    explicit Occupation(ZoneMasque& z) : fZone(z), fPrise(!z.occupee) { z.occupee = true; }
    ~Occupation() {
        // An instance that found the zone already taken must leave the mark alone, or it would
        // free the zone under the fill still using it.
        if (fPrise)
            fZone.occupee = false;
    }
    // A copy would release the same zone a second time, possibly while another fill holds it.
    Occupation(const Occupation&) = delete;
    Occupation& operator=(const Occupation&) = delete;
    bool Prise() const { return fPrise; }

private:
    ZoneMasque& fZone;
    bool fPrise;
};

// Sends the pieces of a-b inside the mask.
void EnvoyerMorceaux(void* zone, const XPoint3& a, const XPoint3& b, ProcAction& visitor) {
    XPoint3 debuts[kMaxMorceaux];
    XPoint3 fins[kMaxMorceaux];
    const int32_t n = kiv::elements::GetServicesContour().Decouper(zone, a, b, debuts, fins, kMaxMorceaux);
    // The second bound keeps the reads inside the arrays even if the count returned is larger than
    // the room offered.
    for (int32_t i = 0; i < n && i < kMaxMorceaux; ++i)
        visitor.ActionSeg(debuts[i], fins[i]);
}

// The plane's axes X and Y turned by the angle a about their normal.
void Tourner(XVecteur3& X, XVecteur3& Y, double a) {
    if (a == 0.0)
        return;
    // Both old axes are kept, because Y needs the X from before the turn. With a of 90 degrees X
    // becomes the old Y, and Y the old X reversed.
    const XVecteur3 x0 = X;
    const XVecteur3 y0 = Y;
    X = x0 * std::cos(a) + y0 * std::sin(a);
    Y = x0 * -std::sin(a) + y0 * std::cos(a);
}

}  // namespace

// --- outline ---

int16_t Contour::DoExplosionContourBase(ProcAction& visitor) {
    auto fin = [&visitor]() {
        visitor.ActionPathEnd();
        return int16_t(1);
    };
    if (visitor.ActionPathStart() != 0)
        return fin();
    SousElContour* s = nullptr;
    XPoint3 premier;
    bool aPremier = false;
    // Passing null gives the first run, and each further call steps on from s. Empty runs are
    // skipped, so the first point kept for closing comes from a run that has one.
    while (GetSousElem(s, &s)) {
        const int32_t n = NbPointsStockes(s);
        if (n == 0)
            continue;
        XPoint3 courant;
        GetPnt(s, courant, 0);
        if (!aPremier) {
            premier = courant;
            aPremier = true;
        }
        if (visitor.ActionPathMoveTo(courant) != 0)
            return fin();
        if (s->genre == kPoints) {
            for (int32_t i = 1; i < n; ++i) {
                XPoint3 p;
                if (visitor.ActionPathLineTo(GetPnt(s, p, i)) != 0)
                    return fin();
            }
        } else {
            // A run of arcs: after its start point, an intermediate and an
            // end point per arc.
            for (int32_t i = 1; i + 1 < n; i += 2) {
                XPoint3 inter, bout;
                GetPnt(s, inter, i);
                GetPnt(s, bout, i + 1);
                // ActionArc takes start, end, then intermediate, which is not the stored order.
                // The end then becomes the start of the next arc.
                if (visitor.ActionArc(courant, bout, inter) != 0)
                    return fin();
                courant = bout;
            }
        }
    }
    // Closes back to the first point of the first non-empty run. If the walk already ended there,
    // this sends a zero-length line, which the measuring visitors must put up with.
    if ((fFlags & kFerme) != 0 && aPremier && visitor.ActionPathLineTo(premier) != 0)
        return fin();
    visitor.ActionPathEnd();
    return 0;
}

int16_t Contour::DoExplosionContour(ProcAction& visitor) {
    // The mark needs a size and a kind, and two points in the first run, because its direction
    // runs from the first point to the second. The measures call DoExplosionContourBase directly,
    // so the mark does not enter them.
    if (fExtVal != 0.0 && fExt0 != 0) {
        SousElContour* s = nullptr;
        if (GetSousElem(nullptr, &s) && NbPointsStockes(s) >= 2) {
            XPoint3 p0, p1;
            GetPnt(s, p0, 0);
            GetPnt(s, p1, 1);
            double taille = fExtVal;
            if (fBase != nullptr)
                fBase->TransformeLongueur(&taille);
            XVecteur3 v = p1 - p0;
            // The vector carries both direction and size: its length becomes the size of the mark,
            // already scaled by the base.
            v.Normer(taille);
            if (kiv::database::DoExtremite(p0, v, GetNormal(0), fExt0, visitor) != 0)
                return 1;
        }
    }
    return DoExplosionContourBase(visitor);
}

// --- fill ---

int16_t Contour::DoExplosion(ProcAction& visitor) {
    StyleHachure style;
    // The fill goes out before the outline, so the outline is drawn over it. A simplified contour,
    // or one without a style, sends its outline alone.
    if ((fFlags & ElemFlag::kSimplifie) == 0 && (fFlags & kRempli) != 0 && GetStyle(style)) {
        visitor.ActionPlume(uint32_t(int32_t(style.GetTypeTrait())), uint32_t(int32_t(style.GetEpaisseur())),
                            style.GetCouleur(fBase, 0), uint32_t(style.GetMotif()));
        visitor.ActionNormal(GetNormal(0));
        unsigned char genre = style.GetGenre();
        // A face fill is sent to a visitor in kExploseFaces mode; the others receive hatch lines
        // in its place.
        if (visitor.GetMode() != ProcAction::kExploseFaces && genre == StyleHachure::kMotif)
            genre = StyleHachure::kHachure;
        // With kCouleurPleine the pen and the normal have been sent, but no fill primitive
        // follows.
        if ((fFlags & kCouleurPleine) == 0) {
            if (genre == StyleHachure::kHachure)
                DoExplosionHachure(visitor);
            else if (genre == StyleHachure::kMotif)
                DoExplosionFace(visitor);
            else if (genre == StyleHachure::kMotifVectoriel)
                DoExplosionPatVec(visitor);
        }
    }
    if ((fFlags & kTrace) != 0) {
        visitor.ActionPlume(uint32_t(int32_t(GetTexture())), uint32_t(int32_t(GetEpaisseur())),
                            GetCouleur(visitor.GetCouleurPropre()), 0);
        DoExplosionContour(visitor);
    }
    return 0;
}

int16_t Contour::DoExplosionHachure(ProcAction& visitor) {
    Occupation occupation(gZoneHachure);
    if (!occupation.Prise())
        return 0;
    StyleHachure style;
    const bool avecStyle = GetStyle(style);
    double a = kAngleDefaut;
    double s = kEspacementDefaut;
    double o = 0.0;
    if (avecStyle) {
        a = style.GetAngle();
        s = style.GetEspacement();
        o = style.GetDecalage();
        visitor.ActionPlume(uint32_t(int32_t(style.GetTypeTrait())), uint32_t(int32_t(style.GetEpaisseur())),
                            style.GetCouleur(fBase, 0), uint32_t(style.GetMotif()));
    }
    XVecteur3 N = GetNormal(0);
    if (fBase != nullptr) {
        fBase->TransformeLongueur(&s);
        fBase->TransformeLongueur(&o);
        fBase->TransformeVec(&N);
    }
    // Written as a negation so that a NaN spacing is refused along with zero, negative and tiny
    // ones, before it is used as a divisor.
    if (!(s >= 1.0))
        return 0;
    XPoint3 bmin, bmax;
    GetEncombrement(&bmin, &bmax);
    const XPoint3 C((bmin.x + bmax.x) / 2.0, (bmin.y + bmax.y) / 2.0, (bmin.z + bmax.z) / 2.0);
    XVecteur3 X, Y;
    {
        const XPlan plan(C, N);
        plan.GetVecDirH(X, Y, N);
    }
    Tourner(X, Y, a);
    // The box diagonal is the longest extent in any direction, so lines of length d spread over a
    // width d cover the box at every hatch angle.
    const double d = Distance(bmin, bmax);
    XVecteur3 H = X;
    H.Normer(d / 2.0);
    // Anchored on the world origin, so that the lines of neighbouring
    // contours continue each other.
    XPoint3 P0(0.0, 0.0, 0.0);
    GetPt(&P0, 0);
    // O is the world origin brought along N into the contour's plane. S is O moved along X until
    // level with the centre C, so V runs across the hatch lines and L is how far the centre lies
    // from the anchor.
    const XPoint3 O = XPlan(P0, N).Intersection(XPoint3(0.0, 0.0, 0.0), N);
    const XPoint3 S = XPlan(C, X).Intersection(O, X);
    const XVecteur3 V = C - S;
    const double L = V.Norme();
    // Line numbers that reach half a diagonal on each side of the centre. With L 100000, d 40000,
    // o 0 and s 20000, k goes from 4 to 6, giving lines at 80000, 100000 and 120000.
    const double debut = std::trunc((L - d / 2.0 - o) / s);
    const double fin = std::trunc((L + d / 2.0 - o) / s);
    // A box far larger than the spacing would give lines past counting.
    if (!std::isfinite(debut) || !std::isfinite(fin) || fin - debut + 1.0 > double(kMaxLignesHachure))
        return 0;
    // L has no sign, so the numbers count away from S towards the centre. When the centre lies
    // against Y the step is reversed; with no offset, the same k then land on its side.
    if (!V.EstDeMemeSens(Y))
        s = -s;
    if (N.EstVide())
        return 0;
    void* zone = gZoneHachure.octets;
    if (!kiv::elements::GetServicesContour().ConstruireMasque(*this, zone, sizeof gZoneHachure.octets, N, Y))
        return 0;
    XVecteur3 pas = Y;
    pas.Normer(1.0);
    for (int64_t k = int64_t(debut); k <= int64_t(fin); ++k) {
        // Each line is centred level with C and reaches d / 2 both ways; the mask then cuts it to
        // the contour.
        const XPoint3 A = S + pas * (double(k) * s + o);
        EnvoyerMorceaux(zone, A - H, A + H, visitor);
    }
    return 0;
}

int16_t Contour::DoExplosionPatVec(ProcAction& visitor) {
    StyleHachure style;
    if (!GetStyle(style))
        return 1;
    Occupation occupation(gZonePatVec);
    if (!occupation.Prise())
        return 0;
    double w = style.GetReel(0);
    double h = style.GetReel(1);
    double o = style.GetDecalage();
    const double a = style.GetAngle();
    XVecteur3 N = GetNormal(0);
    if (fBase != nullptr) {
        fBase->TransformeLongueur(&w);
        fBase->TransformeLongueur(&h);
        fBase->TransformeLongueur(&o);
        fBase->TransformeVec(&N);
    }
    // Both cell sides divide the extents below, so values under 1 and NaN are refused here.
    if (!(w >= 1.0) || !(h >= 1.0))
        return 0;
    XPoint3 bmin, bmax;
    GetEncombrement(&bmin, &bmax);
    // The margin of one larger cell side makes up for trunc, which rounds towards zero and can
    // lose up to one cell at an end of the range.
    const double m = w > h ? w : h;
    bmin = XPoint3(bmin.x - m, bmin.y - m, bmin.z - m);
    bmax = XPoint3(bmax.x + m, bmax.y + m, bmax.z + m);
    const XPoint3 C((bmin.x + bmax.x) / 2.0, (bmin.y + bmax.y) / 2.0, (bmin.z + bmax.z) / 2.0);
    const XPlan plan(C, N);
    // Cells are numbered from the projected world origin instead of from the contour, so contours
    // in one plane with the same style share one grid.
    const XPoint3 G0 = plan.Projette(XPoint3(0.0, 0.0, 0.0));
    XVecteur3 X, Y, Z;
    plan.GetVecDirH(X, Y, Z);
    Tourner(X, Y, a);
    if (N.EstVide() || X.EstVide() || Y.EstVide())
        return 0;
    XDroiteInfinie dx, dy;
    dx.Init(G0, X);
    dy.Init(G0, Y);
    double uMin = 0.0, uMax = 0.0, vMin = 0.0, vMax = 0.0;
    for (int c = 0; c < 8; ++c) {
        // The three bits of c choose the low or high side on x, y and z: c = 5 takes the high x,
        // the low y and the high z. The eight corners together bound the box along the turned
        // axes.
        const XPoint3 coin((c & 1) ? bmax.x : bmin.x, (c & 2) ? bmax.y : bmin.y, (c & 4) ? bmax.z : bmin.z);
        const double u = dx.GetPosition(coin);
        const double v = dy.GetPosition(coin);
        if (c == 0) {
            uMin = uMax = u;
            vMin = vMax = v;
        } else {
            uMin = u < uMin ? u : uMin;
            uMax = u > uMax ? u : uMax;
            vMin = v < vMin ? v : vMin;
            vMax = v > vMax ? v : vMax;
        }
    }
    // The end numbers are exclusive in the loops. With w 1000 and u from -2500 to 7500, i runs
    // from -2 to 6, which covers the unwidened -1500 to 6500.
    const double iDebut = std::trunc(uMin / w), iFin = std::trunc(uMax / w);
    const double jDebut = std::trunc(vMin / h), jFin = std::trunc(vMax / h);
    // A box far larger than the cell would give cells past counting.
    if (!std::isfinite(iDebut) || !std::isfinite(iFin) || !std::isfinite(jDebut) || !std::isfinite(jFin))
        return 0;
    const double ni = iFin - iDebut, nj = jFin - jDebut;
    // The product bounds the total work, as each cell may send every segment. Together with the
    // finite test above, it comes before the conversions to int64_t.
    if (!(ni > 0.0) || !(nj > 0.0) || ni * nj > double(kMaxCellulesMotif))
        return 0;
    XVecteur3 ux = X, uy = Y;
    ux.Normer(1.0);
    uy.Normer(1.0);
    const XPoint3 G = G0 + ux * o + uy * o;
    void* zone = gZonePatVec.octets;
    kiv::elements::ServicesContour& services = kiv::elements::GetServicesContour();
    if (!services.ConstruireMasque(*this, zone, sizeof gZonePatVec.octets, N, Y))
        return 0;
    const int32_t nbSeg = style.GetNbSegments();
    for (int64_t i = int64_t(iDebut); i < int64_t(iFin); ++i) {
        for (int64_t j = int64_t(jDebut); j < int64_t(jFin); ++j) {
            const XPoint3 K = G + ux * (double(i) * w + o) + uy * (double(j) * h + o);
            // The corners go round the cell in order. VoirBoite then sorts it: kCA skips it, kVI
            // sends its segments whole, and any other answer has each segment cut by the mask, the
            // slowest path.
            const XPoint3 coins[4] = {K, K + uy * h, K + ux * w + uy * h, K + ux * w};
            const int32_t vue = services.VoirBoite(zone, coins);
            if (vue == kCA)
                continue;
            for (int32_t n = 0; n < nbSeg; ++n) {
                const XPoint2 sa = style.GetSegment(n, 0);
                const XPoint2 sb = style.GetSegment(n, 1);
                const XPoint3 A = K + ux * sa.x + uy * sa.y;
                const XPoint3 B = K + ux * sb.x + uy * sb.y;
                if (vue == kVI)
                    visitor.ActionSeg(A, B);
                else
                    EnvoyerMorceaux(zone, A, B, visitor);
            }
        }
    }
    return 0;
}

int16_t Contour::DoExplosionFace(ProcAction& visitor) {
    // Only the points the contour has: four make the face, three a
    // triangle (the third twice), fewer nothing.
    XPoint3 p[4];
    int n = 0;
    // GetPt answers 0 for a point that exists, so the count stops at the first missing one. Points
    // after the fourth are not used.
    while (n < 4 && GetPt(&p[n], uint32_t(n)) == 0)
        ++n;
    if (n < 3)
        return 0;
    if (n == 3)
        p[3] = p[2];
    visitor.ActionFac4(p[0], p[1], p[2], p[3]);
    return 0;
}

// --- measures ---

double Contour::GetSurface(XPlan*) {
    double aire = 0.0;
    if (!kiv::elements::GetServicesContour().Aire(*this, &aire))
        return 0.0;
    // Brings the area to square metres at 100000 length units to the metre, the scale
    // GetVolumePiece also uses: 300000 by 400000 units gives 1.2e11, so 12. A failed calculation
    // gives 0, and the plane argument plays no part.
    return aire / 1e10;
}

double Contour::GetPerimetrePiece() {
    double longueur = 0.0;
    PACalculePerimere visiteur(&longueur);
    DoExplosionContourBase(visiteur);
    return longueur;
}

// Each loop round p adds one turn of 360 degrees, and an odd number of turns means inside. Within
// two nested loops of the same sense the sum is 720, 2 turns, so p is outside. A loop of the other
// sense gives -1, which the test against 0 accepts too.
bool Contour::Contient(const XPoint3& p) {
    ProcActionPtIn visiteur(GetNormal(0), p);
    DoExplosionContourBase(visiteur);
    const int32_t tours = arrondit(visiteur.GetSomme() / 360.0);
    return (tours % 2) != 0;
}

// Returns 0 when the outline sends no segment, as numbering starts at 1.
int16_t Contour::CoteProche(const XPoint3& p) {
    int16_t resultat = 0;
    ProcActionCoteProche visiteur(p, &resultat);
    DoExplosionContourBase(visiteur);
    return resultat;
}

bool Contour::IsPlan() {
    XPlan plan;
    GetPlan(plan, 0);
    ProcActionIsPlan visiteur(plan);
    DoExplosionContourBase(visiteur);
    return visiteur.GetReponse();
}
