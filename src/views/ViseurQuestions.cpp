// The questions picking asks a sight volume about one candidate.
//
// Every answer works on stack values: at most four temporary planes, cut
// records of the engine's fixed capacity, nothing allocated.
#include <cmath>

#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/Segment3.h"
#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "geometry/PtVecBDD.h"
#include "perspective/BilanPers.h"
#include "perspective/CerclePers.h"
#include "perspective/ContourPers.h"
#include "perspective/CotationPers.h"
#include "perspective/CoupSeg.h"
#include "perspective/PCercle.h"
#include "perspective/PersSeg.h"
#include "views/Viseur.h"

namespace {

// Anomalies of the queries, with the line value each is reported under.
struct Anomalie {
    int32_t code;
    int32_t ligne;
};
constexpr Anomalie kSegAvantPret{446, 494};
constexpr Anomalie kOeilFixe{447, 559};
constexpr Anomalie kProchePlan{451, 1092};
constexpr Anomalie kProcheSeg{452, 1124};
constexpr Anomalie kVuPlan{454, 1335};
constexpr Anomalie kVuPoint{455, 1347};
constexpr Anomalie kVuSeg{456, 1362};
constexpr Anomalie kVuCercle{457, 1378};
constexpr Anomalie kVuBoite{458, 1400};
constexpr Anomalie kVuFace{459, 1432};
// The pairs are indexed by end: entry 0 is reported when the first point of a dimension cannot be
// had, entry 1 when the last one cannot. Each query passes its own pair to Bouts, so the reported
// code tells which query failed and at which end.
constexpr Anomalie kLatCotL[2] = {{908, 701}, {909, 704}};
constexpr Anomalie kOeilCotL[2] = {{910, 851}, {911, 854}};
constexpr Anomalie kProcheCotL[2] = {{912, 1304}, {913, 1307}};
constexpr Anomalie kVuCotL[2] = {{914, 1492}, {915, 1495}};

void Signale(const Anomalie& a) {
    gBilanPers.SetBug(a.code, a.ligne, Viseur::kFichier, "Viseur");
}

// The first and last points of a linear dimension; one it cannot give is
// reported with the query's anomaly and left at the origin.
void Bouts(CotationL& c, XPoint3& a, XPoint3& b, const Anomalie* anomalies) {
    a = XPoint3(0.0, 0.0, 0.0);
    b = a;
    if (c.GetPt(&a, 0) != 0) {
        Signale(anomalies[0]);
        // Cleared again because the failed call may already have written part of a point into a.
        a = XPoint3(0.0, 0.0, 0.0);
    }
    // The count of sub-dimensions doubles as the index of the last point: three sub-dimensions in
    // a row have points 0 to 3, so index 3 is the far end.
    if (c.GetPt(&b, c.GetNbSousCotL()) != 0) {
        Signale(anomalies[1]);
        b = XPoint3(0.0, 0.0, 0.0);
    }
}

// The two Arc overloads turn an element into the PCercle it is drawn on, so that circles and
// angular dimensions share the answers given for PCercle.
PCercle Arc(Cercle& c) {
    PCercle arc;
    kiv::perspective::CerclePers::GetSupportArc(c, arc);
    return arc;
}

PCercle Arc(CotationA& c) {
    PCercle arc;
    kiv::perspective::CotationPers::GetSupportArc(c, arc);
    return arc;
}

}  // namespace

// --- shared building blocks ---------------------------------------------------------------

XPoint3 Viseur::CalculPosViseur(const XPoint3& p) const {
    // Gives the foot of p on the sight line, or p itself when there is no such line. With the eye
    // at (0,0,0) and the line along z, p = (3,4,12) gives (0,0,12): CalculeDistanceOeil of that
    // foot is 12, while CalculeDistanceLat of p is 5.
    if (!IsDroiteVisee())
        return p;
    XDroite d;
    GetDroiteVisee(d);
    return d.PlusProche(p);
}

double Viseur::CalculeDistanceOeil(const XPoint3& p) const {
    // A fixed sight has no eye distance to offer, so the call is reported and 0.0 returned.
    // Callers that compare two distances then see a tie.
    if (IsFixe()) {
        Signale(kOeilFixe);
        return 0.0;
    }
    return (p - fObs).Norme();
}

double Viseur::CalculeDistanceLat(const XPoint3& p) const {
    // Without a sight line CalculPosViseur hands p back, so the lateral distance is 0.
    return (CalculPosViseur(p) - p).Norme();
}

// --- point ------------------------------------------------------------------------------------

bool Viseur::IsInSight(const XPoint3& p) const {
    // An unready sight answers true after reporting, so that no candidate is dropped because of
    // it. The other IsInSight queries with this check do the same, and the mask is consulted only
    // after it.
    if (!IsReady()) {
        Signale(kVuPoint);
        return true;
    }
    // The mask hides what lies inside the volume, so kVI means that the point is outside. Hence
    // the answer is in sight for any value other than kVI, here and in the tests below that ask
    // the mask directly.
    return GetMasque()->ExactVoirP(p) != kVI;
}

double Viseur::DistanceOeil(const XPoint3& p) const {
    return CalculeDistanceOeil(GetPosViseur(p));
}

// --- segment ----------------------------------------------------------------------------------

bool Viseur::IsInSight(const XPoint3& p1, const XPoint3& p2) const {
    if (!IsReady()) {
        Signale(kVuSeg);
        return true;
    }
    const XPoint3 deux[2] = {p1, p2};
    return GetMasque()->ExactVoirB(deux) != kVI;
}

XPoint3 Viseur::GetPointProche(const XPoint3& p1, const XPoint3& p2) const {
    if (!IsReady()) {
        Signale(kProcheSeg);
        return p1;
    }
    // The order of the cases matters: fixed and point-like sights are settled before
    // GetDroiteVisee is called, as only the remaining case works from a sight line.
    if (IsFixe())
        return p1;
    XDroite segment;
    segment.InitFini(p1, p2);
    if (IsPonctuel())
        return segment.PlusProche(fCible);
    XDroite visee;
    GetDroiteVisee(visee);
    const XVecteur3 v = p2 - p1;
    // Parallel lines have no single nearest pair and their cross product below would be null, so
    // the end nearer the eye is taken. The strict comparison gives p1 on a tie.
    if (visee.EstParallele(v))
        return CalculeDistanceOeil(p2) < CalculeDistanceOeil(p1) ? p2 : p1;
    // The plane of the segment's line that holds the common perpendicular:
    // the sight line meets it at its point nearest to the segment's line.
    XPlan plan;
    // For a segment from (0,0,0) to (10,0,0) and a sight line along z through (4,3,0), the cross
    // product points along y and the plane is z = 0. The sight line meets it at (4,3,0), whose
    // nearest point on the segment is (4,0,0).
    plan.Init(p1, v, visee.GetDir() ^ v);
    return segment.PlusProche(visee.PlusProche(plan));
}

XPoint3 Viseur::GetPosViseur(const XPoint3& p1, const XPoint3& p2) const {
    return CalculPosViseur(GetPointProche(p1, p2));
}

double Viseur::DistanceOeil(const XPoint3& p1, const XPoint3& p2) const {
    return CalculeDistanceOeil(GetPosViseur(p1, p2));
}

double Viseur::DistanceLat(const XPoint3& p1, const XPoint3& p2) const {
    // Takes the near point and not GetPosViseur: that one is already on the sight line, and its
    // lateral distance would be 0. The other DistanceLat overloads follow the same rule, while
    // DistanceOeil does measure from the position on the line.
    return CalculeDistanceLat(GetPointProche(p1, p2));
}

bool Viseur::IsInSightSeg(const XPoint3& p1, const XPoint3& p2) const {
    // Checked here although IsInSightEnv checks too, so that the segment's own anomaly is reported
    // and not the box's.
    if (!IsReady()) {
        Signale(kSegAvantPret);
        return true;
    }
    // Both corners start at p1 and are then widened to take in p2. From (5,0,0) and (1,4,0) come
    // lo = (1,0,0) and hi = (5,4,0).
    XPoint3 lo = p1;
    XPoint3 hi = p1;
    p2.MAJLasso(lo, hi);
    // Cheap rejection: a segment lies within its box, so a box out of sight settles the answer
    // before any cutting.
    if (!IsInSightEnv(lo, hi))
        return false;
    PersSeg seg;
    seg.Init(p1, p2);
    GetMasque()->PartVisible(seg);
    // The segment is cut by the mask. Only one left visible along its whole length is out of
    // sight; a single hidden part is enough for true.
    return seg.VisibleGlobal() != kVI;
}

XPoint3 Viseur::GetIntersectionSeg(const XPoint3& p1, const XPoint3& p2) const {
    XDroite segment;
    segment.InitFini(p1, p2);
    XDroite droite;
    GetDroite(droite);
    XPoint3 p;
    if (segment.Intersection(droite, p))
        return p;
    // Without an intersection the end nearer the eye stands in, p1 on a tie. On a fixed sight both
    // distances are 0.0, so p1 is returned and the anomaly is reported twice.
    return CalculeDistanceOeil(p2) >= CalculeDistanceOeil(p1) ? p1 : p2;
}

// --- four-point face ----------------------------------------------------------------------

bool Viseur::IsInSight(const XPoint3* face) const {
    if (!IsReady()) {
        Signale(kVuFace);
        return true;
    }
    return GetMasque()->ExactVoir4P(face) != kVI;
}

XPoint3 Viseur::GetPointProche(const XPoint3* c) const {
    const XPoint3 s = GetPosViseur(Milieu(c));
    // Three corners define the support plane, so the fourth is taken to lie in it.
    const XPlan support(c[0], c[1], c[2]);
    const XPoint3 q = support.Projette(s);
    const XVecteur3 normale = support.GetNormal();

    // Edge plane i holds edge i and the face's normal, the face on its
    // visible side.
    XPlan bords[4];
    int32_t reponses[4];
    bool dedans = true;
    for (int i = 0; i < 4; ++i) {
        bords[i].Init(c[i], c[(i + 1) % 4], normale);
        // The two corners that are not on edge i show which side is the inside; on a convex face
        // they agree.
        bords[i].MakeVisi(c[(i + 2) % 4]);
        bords[i].MakeVisi(c[(i + 3) % 4]);
        reponses[i] = bords[i].Voir(q);
        dedans = dedans && reponses[i] == kVI;
    }
    if (dedans)
        return q;
    // At least one edge rejects q here. The search stops at 3 without testing it, because if edges
    // 0 to 2 accept q then edge 3 must be the one that does not.
    int i = 0;
    while (i < 3 && reponses[i] == kVI)
        ++i;
    // Edge i runs from c[i] to c[i + 1], so its neighbours' planes tell whether r overshoots an
    // end. On the square (0,0), (10,0), (10,10), (0,10), q = (4,-3) fails edge 0 and gives r =
    // (4,0). With q = (12,-3), r = (12,0) is rejected by edge 1 and the corner (10,0) is returned.
    const XPoint3 r = bords[i].Projette(q);
    if (bords[(i + 1) % 4].Voir(r) != kVI)
        return c[(i + 1) % 4];
    if (bords[(i + 3) % 4].Voir(r) != kVI)
        return c[i];
    return r;
}

XPoint3 Viseur::GetPosViseur(const XPoint3* face) const {
    return CalculPosViseur(GetPointProche(face));
}

double Viseur::DistanceOeil(const XPoint3* face) const {
    return CalculeDistanceOeil(GetPosViseur(face));
}

double Viseur::DistanceLat(const XPoint3* face) const {
    return CalculeDistanceLat(GetPointProche(face));
}

bool Viseur::IsInSight(const XPoint3& c0, const XPoint3& c1, const XPoint3& c2,
                       const XPoint3& c3) const {
    const XPoint3 face[4] = {c0, c1, c2, c3};
    return IsInSight(face);
}

XPoint3 Viseur::GetPointProche(const XPoint3& c0, const XPoint3& c1, const XPoint3& c2,
                               const XPoint3& c3) const {
    // The corners must follow one another round the face, as consecutive entries are taken as its
    // edges.
    const XPoint3 face[4] = {c0, c1, c2, c3};
    return GetPointProche(face);
}

XPoint3 Viseur::GetPosViseur(const XPoint3& c0, const XPoint3& c1, const XPoint3& c2,
                             const XPoint3& c3) const {
    const XPoint3 face[4] = {c0, c1, c2, c3};
    return GetPosViseur(face);
}

double Viseur::DistanceOeil(const XPoint3& c0, const XPoint3& c1, const XPoint3& c2,
                            const XPoint3& c3) const {
    const XPoint3 face[4] = {c0, c1, c2, c3};
    return DistanceOeil(face);
}

double Viseur::DistanceLat(const XPoint3& c0, const XPoint3& c1, const XPoint3& c2,
                           const XPoint3& c3) const {
    const XPoint3 face[4] = {c0, c1, c2, c3};
    return DistanceLat(face);
}

// --- box ------------------------------------------------------------------------------------

bool Viseur::IsInSight(const Envelope& boite) const {
    if (!IsReady()) {
        Signale(kVuBoite);
        return true;
    }
    return GetMasque()->ExactVoir(boite) != kVI;
}

XPoint3 Viseur::GetPointProche(const Envelope& boite) const {
    const XPoint3 c = boite.GetCentre();
    const XPoint3 s = GetPosViseur(c);
    const double rayon = boite.GetRayon();
    XVecteur3 vers = s - c;
    // The box is treated as a sphere about its centre, so the result need not lie on a face. With
    // centre (0,0,0) and radius 5, s = (0,0,20) gives (0,0,5), while s = (0,0,3) is returned
    // unchanged. The early return also keeps a null vector away from Normer.
    if (vers.Norme() <= rayon)
        return s;
    vers.Normer(rayon);
    return c + vers;
}

XPoint3 Viseur::GetPosViseur(const Envelope& boite) const {
    return CalculPosViseur(GetPointProche(boite));
}

double Viseur::DistanceOeil(const Envelope& boite) const {
    return CalculeDistanceOeil(GetPosViseur(boite));
}

double Viseur::DistanceLat(const Envelope& boite) const {
    return CalculeDistanceLat(GetPointProche(boite));
}

namespace {

// Lets the queries given two corners reuse those on Envelope; min must hold the smaller
// coordinates.
Envelope Boite(const XPoint3& min, const XPoint3& max) {
    Envelope e;
    e.InitMinMax(min, max);
    return e;
}

}  // namespace

bool Viseur::IsInSightEnv(const XPoint3& min, const XPoint3& max) const {
    return IsInSight(Boite(min, max));
}

XPoint3 Viseur::GetPointProcheEnv(const XPoint3& min, const XPoint3& max) const {
    return GetPointProche(Boite(min, max));
}

XPoint3 Viseur::GetPosViseurEnv(const XPoint3& min, const XPoint3& max) const {
    return GetPosViseur(Boite(min, max));
}

double Viseur::DistanceOeilEnv(const XPoint3& min, const XPoint3& max) const {
    return DistanceOeil(Boite(min, max));
}

double Viseur::DistanceLatEnv(const XPoint3& min, const XPoint3& max) const {
    return DistanceLat(Boite(min, max));
}

// --- plane ----------------------------------------------------------------------------------

bool Viseur::IsInSight(const XPlan& plan) const {
    if (!IsReady()) {
        Signale(kVuPlan);
        return true;
    }
    // A plane is judged by one point, the one GetPointProche chooses for this kind of sight.
    return IsInSight(GetPointProche(plan));
}

XPoint3 Viseur::GetPointProche(const XPlan& plan) const {
    if (!IsReady()) {
        Signale(kProchePlan);
        return plan.GetOrigine();
    }
    if (IsPonctuel())
        return plan.Projette(fCible);
    // With no target point and no sight line to work from, no point of the plane is preferred, so
    // its origin serves.
    if (IsFixe() || !IsDroiteVisee())
        return plan.GetOrigine();
    XDroite visee;
    GetDroiteVisee(visee);
    // A sight line parallel to the plane gives its centre, which need not lie
    // in the plane: the plane's point facing it is the one asked for.
    const XPoint3 p = visee.PlusProche(plan);
    // Only a product of exactly 0.0 takes the projection; for any other direction p is returned as
    // it stands.
    return plan * visee.GetDir() == 0.0 ? plan.Projette(p) : p;
}

XPoint3 Viseur::GetPosViseur(const XPlan& plan) const {
    return CalculPosViseur(GetPointProche(plan));
}

double Viseur::DistanceOeil(const XPlan& plan) const {
    return CalculeDistanceOeil(GetPosViseur(plan));
}

double Viseur::DistanceLat(const XPlan& plan) const {
    return CalculeDistanceLat(GetPointProche(plan));
}

// --- circle or arc ----------------------------------------------------------------------------

bool Viseur::IsInSight(const PCercle& cercle) const {
    if (!IsReady()) {
        Signale(kVuCercle);
        return true;
    }
    // The whole circle cut by the volume, the parts inside it made the
    // visible ones, then hidden again where the arc itself does not run.
    PCercle entier(cercle);
    entier.SetEntier();
    CoupSeg coup;
    GetMasque()->Couper(entier, coup);
    // Suppose the volume covers 0 to 90 degrees of the circle. After the inversion only that range
    // is visible. An arc from 45 to 180 degrees leaves 45 to 90 and is in sight; one from 180 to
    // 270 leaves nothing, the result is kCA and the answer is false.
    coup.Inverser();
    CoupSeg arc;
    cercle.GetCoupInterne(arc);
    coup.AjouterPA(arc, kCA);
    return coup.VisibleGlobal() != kCA;
}

XPoint3 Viseur::GetPointProche(const PCercle& cercle) const {
    XPlan plan;
    cercle.GetPlan(plan);
    // The plane is asked first, so each kind of sight is handled there, and an unready one is
    // reported with the plane's anomaly.
    return cercle.GetProche(GetPointProche(plan));
}

XPoint3 Viseur::GetPosViseur(const PCercle& cercle) const {
    return CalculPosViseur(GetPointProche(cercle));
}

double Viseur::DistanceOeil(const PCercle& cercle) const {
    return CalculeDistanceOeil(GetPosViseur(cercle));
}

double Viseur::DistanceLat(const PCercle& cercle) const {
    return CalculeDistanceLat(GetPointProche(cercle));
}

// --- segment element ----------------------------------------------------------------------------

bool Viseur::IsInSight(Segment3& segment) const {
    // Goes to the mask's direct two-point test, not to the box and cut of IsInSightSeg.
    return IsInSight(segment.GetPt1(), segment.GetPt2());
}

XPoint3 Viseur::GetPointProche(Segment3& segment) const {
    return GetPointProche(segment.GetPt1(), segment.GetPt2());
}

double Viseur::DistanceOeil(Segment3& segment) const {
    return DistanceOeil(segment.GetPt1(), segment.GetPt2());
}

double Viseur::DistanceLat(Segment3& segment) const {
    return DistanceLat(segment.GetPt1(), segment.GetPt2());
}

// --- contour element ------------------------------------------------------------------------------

XPoint3 Viseur::GetPointProche(Contour& contour) const {
    XPlan plan;
    contour.GetPlan(plan, 0);
    XPoint3 q = GetPointProche(plan);
    // A point of the plane inside the contour is already the answer; otherwise GetProche moves q
    // in place.
    if (!contour.Contient(q))
        kiv::perspective::ContourPers::GetProche(contour, q);
    return q;
}

bool Viseur::IsInSight(Contour& contour) const {
    XPlan plan;
    contour.GetPlan(plan, 0);
    XPoint3 q = GetPointProche(plan);
    // Must come before GetProche, which overwrites q. There is no readiness check of its own: an
    // unready sight is reported by both the plane and the point queries, and passes this test.
    if (!IsInSight(q))
        return false;
    if (contour.Contient(q))
        return true;
    // The moved point is tested afresh, since the first test was for another position; if
    // GetProche fails the contour counts as out of sight.
    return kiv::perspective::ContourPers::GetProche(contour, q) && IsInSight(q);
}

XPoint3 Viseur::GetPosViseur(Contour& contour) const {
    return CalculPosViseur(GetPointProche(contour));
}

double Viseur::DistanceOeil(Contour& contour) const {
    return CalculeDistanceOeil(GetPosViseur(contour));
}

double Viseur::DistanceLat(Contour& contour) const {
    return CalculeDistanceLat(GetPointProche(contour));
}

// --- circle and angular dimension elements ------------------------------------------------------

bool Viseur::IsInSight(Cercle& cercle) const {
    return IsInSight(Arc(cercle));
}

XPoint3 Viseur::GetPointProche(Cercle& cercle) const {
    return GetPointProche(Arc(cercle));
}

double Viseur::DistanceOeil(Cercle& cercle) const {
    return DistanceOeil(Arc(cercle));
}

double Viseur::DistanceLat(Cercle& cercle) const {
    return DistanceLat(Arc(cercle));
}

bool Viseur::IsInSight(CotationA& cotation) const {
    return IsInSight(Arc(cotation));
}

XPoint3 Viseur::GetPointProche(CotationA& cotation) const {
    return GetPointProche(Arc(cotation));
}

double Viseur::DistanceOeil(CotationA& cotation) const {
    return DistanceOeil(Arc(cotation));
}

double Viseur::DistanceLat(CotationA& cotation) const {
    return DistanceLat(Arc(cotation));
}

// --- linear dimension element -------------------------------------------------------------------

bool Viseur::IsInSight(CotationL& cotation) const {
    XPoint3 a, b;
    // An end that cannot be had is the origin, and the query still goes on with it; if both fail,
    // the segment shrinks to that single point.
    Bouts(cotation, a, b, kVuCotL);
    return IsInSight(a, b);
}

XPoint3 Viseur::GetPointProche(CotationL& cotation) const {
    XPoint3 a, b;
    Bouts(cotation, a, b, kProcheCotL);
    return GetPointProche(a, b);
}

double Viseur::DistanceOeil(CotationL& cotation) const {
    XPoint3 a, b;
    Bouts(cotation, a, b, kOeilCotL);
    return DistanceOeil(a, b);
}

double Viseur::DistanceLat(CotationL& cotation) const {
    XPoint3 a, b;
    Bouts(cotation, a, b, kLatCotL);
    return DistanceLat(a, b);
}
