// Viseur: the sight volume of one click in a view.
//
// A view's projection builds it for the clicked point and a width (the pick
// tolerance); the volume then turns its geometry into a mask list of the
// perspective engine, so that whether a point, segment, face, box or arc
// lies in sight is answered by the same masks the hidden-line pass uses. The
// inside of the volume is the hidden side ('__CA') of every plane of its
// mask: a primitive is in sight when the mask does not answer '__VI'.
//
// Kinds (the kind field holds the code):
//   1 AxoInfinie  infinite square prism along the sight line    4 planes
//   2 AxoDemi     prism from the observer through the target    5 planes
//   3 AxoFinie    prism from the observer to the target         6 planes
//   4 Conique     square pyramid with its apex at the observer  4 planes
//   5 Ponctuel    cube of side 2 x width centred on the target  6 planes
//   6 Toujour     everything is in sight    (a constant member answering hidden)
//   7 Jamais      nothing is in sight       (a constant member answering visible)
// The width is half the side of the square cross-section.
//
// The volume is a plain value built on the stack and returned by value; its
// mask lives inside it, so building and asking a volume allocates nothing.
// Every builder runs the constructor, Init (), one setter, then
// CalculMasque.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/Droite.h"
#include "geometry/PtVecX3.h"
#include "perspective/EqListe.h"

class Cercle;
class Contour;
class CotationA;
class CotationL;
class Envelope;
class PCercle;
class Projection;
class Segment3;
class XPlan;

class Viseur {
public:
    enum Etat : int32_t { kPasPret = 0, kGeo = 1, kPret = 2, kBug = 3 };
    enum Genre : int32_t {
        kAucun = 0,
        kAxoInfinie = 1,
        kAxoDemi = 2,
        kAxoFinie = 3,
        kConique = 4,
        kPonctuel = 5,
        kToujour = 6,
        kJamais = 7,
    };

    // Room behind the mask list's header for its members.
    static constexpr uint32_t kPlaceMembres = 1024;
    // The most planes a kind's mask takes.
    static constexpr int32_t kPlansMax = 6;

    // Observer and target at the origin, an empty mask list, not ready; kind
    // and width unset.
    Viseur();
    // A copy of the other's geometry and state, and of its mask when it is
    // ready.
    Viseur(const Viseur& autre);
    Viseur& operator=(const Viseur& autre);
    ~Viseur();

    // --- state ----------------------------------------------------------------

    // Not ready.
    void Init() { UnSetState(); }
    // Copies state, kind, observer, target and width; the mask too when the
    // other volume is ready, otherwise this volume's mask is left as it was.
    void Init(const Viseur& autre);
    // This volume becomes, mask included, the one the projection's
    // GetViseurProj builds for P and the width.
    void Init(Projection& projection, const XPoint3& P, double largeur);

    void UnSetState() { fEtat = kPasPret; }
    void SetGeo() { fEtat = kGeo; }
    void SetReady() { fEtat = kPret; }
    void SetBug() { fEtat = kBug; }
    bool IsGeo() const { return fEtat == kGeo; }
    bool IsReady() const { return fEtat == kPret; }
    bool IsBug() const { return fEtat == kBug; }
    int32_t GetEtat() const { return fEtat; }

    // --- setters (none touches the state) ---------------------------------------
    // A width of 0 or below becomes the point tolerance.

    void SetAxoInfinie(const XPoint3& obs, const XPoint3& cible, double largeur) {
        SetVisee(kAxoInfinie, obs, cible, largeur);
    }
    void SetAxoDemi(const XPoint3& obs, const XPoint3& cible, double largeur) {
        SetVisee(kAxoDemi, obs, cible, largeur);
    }
    void SetAxoFinie(const XPoint3& obs, const XPoint3& cible, double largeur) {
        SetVisee(kAxoFinie, obs, cible, largeur);
    }
    void SetConique(const XPoint3& obs, const XPoint3& cible, double largeur) {
        SetVisee(kConique, obs, cible, largeur);
    }
    void SetAxoInfinie(const XPoint3& obs, const XPoint3& cible) { SetAxoInfinie(obs, cible, 0.0); }
    void SetAxoDemi(const XPoint3& obs, const XPoint3& cible) { SetAxoDemi(obs, cible, 0.0); }
    void SetAxoFinie(const XPoint3& obs, const XPoint3& cible) { SetAxoFinie(obs, cible, 0.0); }
    void SetConique(const XPoint3& obs, const XPoint3& cible) { SetConique(obs, cible, 0.0); }
    // The observer at the origin: the cube's axis runs from the origin to
    // the target.
    void SetPonctuel(const XPoint3& cible, double largeur) {
        SetVisee(kPonctuel, XPoint3(0.0, 0.0, 0.0), cible, largeur);
    }
    void SetPonctuel(const XPoint3& cible) { SetPonctuel(cible, 0.0); }
    void SetToujour(double largeur) {
        fGenre = kToujour;
        SetLargeur(largeur);
    }
    void SetJamais(double largeur) {
        fGenre = kJamais;
        SetLargeur(largeur);
    }
    // The kind alone.
    void SetAxoInfinie() { fGenre = kAxoInfinie; }
    void SetAxoDemi() { fGenre = kAxoDemi; }
    void SetAxoFinie() { fGenre = kAxoFinie; }
    void SetConique() { fGenre = kConique; }
    void SetPonctuel() { fGenre = kPonctuel; }
    void SetToujour() { fGenre = kToujour; }
    void SetJamais() { fGenre = kJamais; }

    void SetObs(const XPoint3& p) { fObs = p; }
    void SetObs() { fObs = XPoint3(0.0, 0.0, 0.0); }
    void SetCible(const XPoint3& p) { fCible = p; }
    void SetCible() { fCible = XPoint3(0.0, 0.0, 0.0); }
    void SetLargeur(double largeur);
    void SetLargeur() { SetLargeur(0.0); }

    // --- kind -------------------------------------------------------------------

    int32_t GetGenre() const { return fGenre; }
    bool IsAxoInfinie() const { return fGenre == kAxoInfinie; }
    bool IsAxoDemi() const { return fGenre == kAxoDemi; }
    bool IsAxoFinie() const { return fGenre == kAxoFinie; }
    bool IsConique() const { return fGenre == kConique; }
    bool IsPonctuel() const { return fGenre == kPonctuel; }
    bool IsToujour() const { return fGenre == kToujour; }
    bool IsJamais() const { return fGenre == kJamais; }
    bool IsAxo() const { return fGenre >= kAxoInfinie && fGenre <= kAxoFinie; }
    // The volume has a sight line (kinds 1 to 4).
    bool IsDroiteVisee() const { return fGenre >= kAxoInfinie && fGenre <= kConique; }
    bool IsFixe() const { return fGenre == kToujour || fGenre == kJamais; }

    // --- geometry ---------------------------------------------------------------

    XPoint3 GetObs() const { return fObs; }
    XPoint3 GetCible() const { return fCible; }
    double GetLargeur() const { return fLargeur; }
    // Target minus observer, at its own length.
    XVecteur3 GetDir() const { return fCible - fObs; }
    // The unbounded line through observer and target, running from the
    // observer towards the target; its base point is the target.
    void GetDroite(XDroite& droite) const;
    // The sight line of the kind: kind 1 the unbounded line, kinds 2 and 4
    // the half-line from the observer through the target, kind 3 the segment
    // from observer to target, any other kind the null line.
    void GetDroiteVisee(XDroite& droite) const;
    // The corners of the square around the target, in the plane through the
    // target perpendicular to the axis, 2 x width apart along each side.
    void GetContourCible(XPoint3* coins) const;

    // --- mask ---------------------------------------------------------------------

    // Ready, then the mask of the kind; a kind outside 1 to 7 makes the
    // volume failed and builds nothing.
    void CalculMasque();
    // The mask list of a ready volume; otherwise anomaly 529 and null.
    EqListe* GetMasque();
    const EqListe* GetMasque() const;

    // The building steps: an empty list with its global '__PA' member; the
    // face-clip member of n planes; the constant kinds.
    void InitMasque();
    void MasquePlan(const XPlan* plans, int32_t n);
    void MasqueToujours();
    void MasqueJamais();
    void MasqueAxoInfini();
    void MasqueAxoDemi();
    void MasqueAxofini();
    void MasqueConique();
    void MasquePonctuel();

    // --- picking queries (ViseurQuestions.cpp) -------------------------------------
    // What picking asks of one candidate: whether it is in sight, which of its
    // points lies nearest to the sight axis, where that point's foot on the
    // sight line is, how far the foot is from the eye and how far the point is
    // from the sight line. None changes the volume. Asked before the volume is
    // ready, every IsInSight reports its anomaly and answers in sight.

    // The point of the kind's sight line nearest to p (kinds 1 to 4), else p.
    XPoint3 CalculPosViseur(const XPoint3& p) const;
    // The distance from the observer to p; kinds 6 and 7 report 447 and give 0.
    double CalculeDistanceOeil(const XPoint3& p) const;
    // The distance from p to its CalculPosViseur.
    double CalculeDistanceLat(const XPoint3& p) const;

    bool IsInSight(const XPoint3& p) const;
    XPoint3 GetPointProche(const XPoint3& p) const { return p; }
    XPoint3 GetPosViseur(const XPoint3& p) const { return CalculPosViseur(p); }
    double DistanceOeil(const XPoint3& p) const;
    double DistanceLat(const XPoint3& p) const { return CalculeDistanceLat(p); }

    bool IsInSight(const XPoint3& p1, const XPoint3& p2) const;
    XPoint3 GetPointProche(const XPoint3& p1, const XPoint3& p2) const;
    XPoint3 GetPosViseur(const XPoint3& p1, const XPoint3& p2) const;
    double DistanceOeil(const XPoint3& p1, const XPoint3& p2) const;
    double DistanceLat(const XPoint3& p1, const XPoint3& p2) const;
    // The segment cut against the whole mask: in sight when some of it lies
    // inside the volume.
    bool IsInSightSeg(const XPoint3& p1, const XPoint3& p2) const;
    // Where the segment meets the unbounded line observer-target; when they
    // do not meet, the end nearer to the eye.
    XPoint3 GetIntersectionSeg(const XPoint3& p1, const XPoint3& p2) const;

    // A four-point face.
    bool IsInSight(const XPoint3* face) const;
    XPoint3 GetPointProche(const XPoint3* face) const;
    XPoint3 GetPosViseur(const XPoint3* face) const;
    double DistanceOeil(const XPoint3* face) const;
    double DistanceLat(const XPoint3* face) const;
    bool IsInSight(const XPoint3& c0, const XPoint3& c1, const XPoint3& c2,
                   const XPoint3& c3) const;
    XPoint3 GetPointProche(const XPoint3& c0, const XPoint3& c1, const XPoint3& c2,
                           const XPoint3& c3) const;
    XPoint3 GetPosViseur(const XPoint3& c0, const XPoint3& c1, const XPoint3& c2,
                         const XPoint3& c3) const;
    double DistanceOeil(const XPoint3& c0, const XPoint3& c1, const XPoint3& c2,
                        const XPoint3& c3) const;
    double DistanceLat(const XPoint3& c0, const XPoint3& c1, const XPoint3& c2,
                       const XPoint3& c3) const;

    // A box, and a box given by its two corners.
    bool IsInSight(const Envelope& boite) const;
    XPoint3 GetPointProche(const Envelope& boite) const;
    XPoint3 GetPosViseur(const Envelope& boite) const;
    double DistanceOeil(const Envelope& boite) const;
    double DistanceLat(const Envelope& boite) const;
    bool IsInSightEnv(const XPoint3& min, const XPoint3& max) const;
    XPoint3 GetPointProcheEnv(const XPoint3& min, const XPoint3& max) const;
    XPoint3 GetPosViseurEnv(const XPoint3& min, const XPoint3& max) const;
    double DistanceOeilEnv(const XPoint3& min, const XPoint3& max) const;
    double DistanceLatEnv(const XPoint3& min, const XPoint3& max) const;

    bool IsInSight(const XPlan& plan) const;
    XPoint3 GetPointProche(const XPlan& plan) const;
    XPoint3 GetPosViseur(const XPlan& plan) const;
    double DistanceOeil(const XPlan& plan) const;
    double DistanceLat(const XPlan& plan) const;

    // A circle or an arc.
    bool IsInSight(const PCercle& cercle) const;
    XPoint3 GetPointProche(const PCercle& cercle) const;
    XPoint3 GetPosViseur(const PCercle& cercle) const;
    double DistanceOeil(const PCercle& cercle) const;
    double DistanceLat(const PCercle& cercle) const;

    // A segment element, by its two ends.
    bool IsInSight(Segment3& segment) const;
    XPoint3 GetPointProche(Segment3& segment) const;
    double DistanceOeil(Segment3& segment) const;
    double DistanceLat(Segment3& segment) const;

    // A planar contour (polyline, room, four-point face): q is the nearest
    // point of its plane; the contour stands for q when it holds q, and
    // otherwise for the point of its outline nearest to q.
    bool IsInSight(Contour& contour) const;
    XPoint3 GetPointProche(Contour& contour) const;
    XPoint3 GetPosViseur(Contour& contour) const;
    double DistanceOeil(Contour& contour) const;
    double DistanceLat(Contour& contour) const;

    // Circle and angular dimension elements, by their supporting arc.
    bool IsInSight(Cercle& cercle) const;
    XPoint3 GetPointProche(Cercle& cercle) const;
    double DistanceOeil(Cercle& cercle) const;
    double DistanceLat(Cercle& cercle) const;
    bool IsInSight(CotationA& cotation) const;
    XPoint3 GetPointProche(CotationA& cotation) const;
    double DistanceOeil(CotationA& cotation) const;
    double DistanceLat(CotationA& cotation) const;

    // A linear dimension element, as the segment from its first to its last
    // point; a point it cannot give is reported and taken at the origin.
    bool IsInSight(CotationL& cotation) const;
    XPoint3 GetPointProche(CotationL& cotation) const;
    double DistanceOeil(CotationL& cotation) const;
    double DistanceLat(CotationL& cotation) const;

    // Source path under which the volume reports its anomalies.
    static constexpr const char* kFichier = "Source/S2/Pers/S/PViseur";

private:
    void SetVisee(int32_t genre, const XPoint3& obs, const XPoint3& cible, double largeur);
    // The axis of the volume: target minus observer; for a point volume
    // whose target is the origin, the world's vertical.
    XVecteur3 Axe() const;
    // The four side planes of a prism along the axis.
    void PlansCotes(XPlan* plans) const;
    EqListe* Liste() { return reinterpret_cast<EqListe*>(fPlace); }
    const EqListe* Liste() const { return reinterpret_cast<const EqListe*>(fPlace); }

    int32_t fEtat = kPasPret;
    int32_t fGenre = kAucun;
    XPoint3 fObs;
    XPoint3 fCible;
    double fLargeur = 0.0;
    // The mask list, built in place, and the room for its members.
    alignas(EqListe) unsigned char fPlace[TailleAlignee(sizeof(EqListe)) + kPlaceMembres];
};
