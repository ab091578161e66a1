/*
 * Keeps a segment as two stored ends and answers drawing, picking, box and crossing queries from
 * their shown form. Construction runs the other way: ExecuteHisto chooses a builder by function
 * number, and the builder reads constrained points from the history and overwrites the stored
 * ends. A move either transforms those ends directly or passes the matrix to the history. The
 * query-line methods report at most one crossing, through d[0].
 */
#include "elements/Segment3.h"

#include <cstring>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/ProcAction.h"
#include "database/TraceFamille.h"
#include "elements/Cercle.h"
#include "foundation/TKivFile.h"
#include "geometry/Anomalie.h"
#include "geometry/Droite.h"
#include "geometry/Plan.h"
#include "geometry/PtVecBDD.h"
#include "geometry/TMatrice4.h"
#include "values/ElemParam.h"

Segment3::Segment3() : fP1(0.0, 0.0, 0.0), fP2(0.0, 0.0, 0.0) {
    // GetHistoriquePos answers this same size, so a history begins right where the bare object
    // ends.
    taille = tailleMax = sizeof(Segment3);
}

Segment3& Segment3::operator=(const Segment3& source) {
    if (this == &source)
        return *this;
    // The record keeps what describes its own storage: its sizes, its
    // identifier in the list and whether a history lies behind it.
    const uint32_t ownSize = taille;
    const uint32_t ownMax = tailleMax;
    const uint32_t ownId = id;
    const bool ownHistory = Is(ElemFlag::kHistorique);
    Element3D::operator=(source);
    taille = ownSize;
    tailleMax = ownMax;
    id = ownId;
    SetFlag(ElemFlag::kHistorique, ownHistory);
    fTexture = source.fTexture;
    fEpaisseur = source.fEpaisseur;
    fP1 = source.fP1;
    fP2 = source.fP2;
    return *this;
}

void Segment3::GetName(char* out) {
    std::strcpy(out, "Segment");
}

XPoint3 Segment3::Montre(const XPoint3& p) const {
    XPoint3 q = p;
    // Without a database there is no transform to apply, and the stored point is returned as it
    // is.
    if (fBase != nullptr)
        fBase->TransformePt(&q);
    return q;
}

XPoint3 Segment3::GetPt1() {
    return Montre(fP1);
}

XPoint3 Segment3::GetPt2() {
    return Montre(fP2);
}

XVecteur3 Segment3::GetDir() {
    return GetPt2() - GetPt1();
}

int16_t Segment3::ISegment3(const XPoint3& p1, const XPoint3& p2, BaseDD* base, ElemParam* params) {
    // The ends are set whatever code comes back, so a non-zero answer does not mean the segment
    // was left alone.
    int16_t err = IElemBase(base, params);
    fP1 = p1;
    fP2 = p2;
    return err;
}

// --- file ---

int16_t Segment3::Read(TKivFile* file) {
    // The order here has to match Write: common part, first end, second end. Codes are joined with
    // OR, so an early error does not stop the later reads and still shows in the answer.
    int16_t err = ElementTE::Read(file);
    err |= file->Read(&fP1, 1);
    err |= file->Read(&fP2, 1);
    return err;
}

int16_t Segment3::Write(TKivFile* file) {
    int16_t err = ElementTE::Write(file);
    err |= file->Write(&fP1, 1);
    err |= file->Write(&fP2, 1);
    return err;
}

void Segment3::DoNeedDiskSpace(int32_t& size) {
    ElementTE::DoNeedDiskSpace(size);
    // Two points of three doubles make 2 x 24 = 48 bytes; this has to follow any change to what
    // Write puts out.
    size += kTailleDisquePropre;
}

void Segment3::GetVElemParam(ElemParam* params) {
    if (params == nullptr)
        return;
    // The genre is tested before the cast because only a SegParam has the three fields filled
    // here. The common parameters are filled below for other genres too.
    if (params->fGenre == ElemParam::kGenreSeg) {
        auto* p = static_cast<SegParam*>(params);
        p->fTypeTrait.Set(fTexture);
        p->fEpaisseur.Set(fEpaisseur);
        p->fCouleur.Set(GetCouleur(1));
    }
    GetElemParam(params);
}

// --- drawing and visitors ---

int16_t Segment3::DoExplosion(ProcAction& visitor) {
    visitor.ActionPlume(uint32_t(int32_t(GetTexture())), uint32_t(int32_t(GetEpaisseur())),
                        GetCouleur(visitor.GetCouleurPropre()), GetPattern());
    visitor.ActionSeg(GetPt1(), GetPt2());
    return 0;
}

int16_t Segment3::CoupeGreen(TDessin* dessin) {
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return 0;
    XPoint3 origine;
    XVecteur3 normale;
    contexte->GetPlanTravail(origine, normale);
    const XPlan plan(origine, normale);
    // Answers 1 when an end lies on the work plane or the ends lie on different sides: sides 1 and
    // -1 give 1, sides 1 and 1 give 0. Without a drawing context the answer is 0.
    const int16_t s1 = plan.Sens(GetPt1());
    const int16_t s2 = plan.Sens(GetPt2());
    return (s1 == 0 || s2 == 0 || s1 != s2) ? 1 : 0;
}

void Segment3::Trace(TDessin* dessin) {
    if (!Is(ElemFlag::kAffichageEcran))
        return;
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return;
    kiv::database::PrepareTrace(*this, dessin);
    contexte->DrawSegment3(GetPt1(), GetPt2());
}

int16_t Segment3::CalculEncombrement() {
    const XPoint3 a = GetPt1();
    const XPoint3 b = GetPt2();
    // Both corners start at the first end, so taking in the second one gives the box whatever the
    // direction of the segment.
    XPoint3 lo = a;
    XPoint3 hi = a;
    b.MAJLasso(lo, hi);
    SetEncombrement(&lo, &hi);
    return 1;
}

int16_t Segment3::ModifierElem(TMatrice4* m, unsigned char force) {
    Historique* h = nullptr;
    // With force equal to 1 the history is not even asked for and the stored ends move. Otherwise
    // a history that is found receives the matrix, and the ends are not touched here.
    if (force == 1 || GetHistorique(&h) != 0) {
        XPoint3 pts[2] = {fP1, fP2};
        m->Transforme(pts, 2);
        fP1 = pts[0];
        fP2 = pts[1];
    } else {
        h->Modifier(m);
    }
    Modified();
    return 1;
}

// --- picking ---

double Segment3::DistPtElem(XPoint3* p) {
    XDroite d;
    // InitFini bounds the line to the segment, so a point beyond an end is measured to that end
    // and not to the prolonged line.
    d.InitFini(GetPt1(), GetPt2());
    return Distance(*p, d.PlusProche(*p));
}

int16_t Segment3::GetPt(XPoint3* out, uint32_t n) {
    switch (n) {
    case 0: *out = GetPt1(); return 0;
    case 1: *out = GetPt2(); return 0;
    case 2: *out = Milieu(GetPt1(), GetPt2()); return 0;
    default: return -1;
    }
}

uint32_t Segment3::CoinProche(XPoint3* p) {
    // The strict comparison keeps the lower index on a tie. On a segment from 0 to 10, a point at
    // 2.5 is 2.5 from both the first end and the midpoint, and the answer is 0.
    double best = 2e20;
    uint32_t answer = 0;
    for (uint32_t n = 0; n < 3; ++n) {
        XPoint3 q;
        GetPt(&q, n);
        const double d = Distance(*p, q);
        if (d < best) {
            best = d;
            answer = n;
        }
    }
    return answer;
}

void Segment3::PointProche(XPoint3* p) {
    const XPoint3 a = GetPt1();
    const XPoint3 b = GetPt2();
    XDroite ligne;
    ligne.Init(a, b);
    // The plane through p across the segment meets the unbounded line at the foot of p. The foot
    // may fall outside the two ends, and p is unchanged when there is no intersection.
    const XPlan plan(*p, b - a);
    XPoint3 q;
    if (ligne.Intersection(plan, q))
        *p = q;
}

XVecteur3 Segment3::VecteurNormal(XVecteur3 v, XPoint3*) {
    // The cross product is at right angles to both the segment and v; it is not brought to unit
    // length and is null when they are parallel.
    return GetDir() ^ v;
}

void Segment3::GetSegment(uint32_t, XPoint3& a, XPoint3& b) {
    a = GetPt1();
    b = GetPt2();
}

int16_t Segment3::Allonger(const XPoint3& P, int16_t bout) {
    XDroite ligne;
    ligne.Init(fP1, fP2);
    // P is taken in the stored frame, since the line is built from the stored ends and the foot is
    // stored without a transform.
    const XPlan plan(P, fP2 - fP1);
    XPoint3 q;
    if (fP1 == fP2 || !ligne.Intersection(plan, q))
        return -1;
    (bout == 0 ? fP1 : fP2) = q;
    return 0;
}

// --- construction from history ---

int16_t Segment3::ExecuteHisto(Historique* h) {
    // Six functions share FCreaSeg because they all start from two constrained points; the two
    // length functions then adjust the ends. An unknown number answers -1 and changes nothing.
    switch (h->GetNumFonction()) {
    case kDeuxPoints:
    case kChaine:
    case kDoubleLigne1:
    case kDoubleLigne2:
    case kLongueur:
    case kMilieuLongueur: return FCreaSeg(h);
    case kPerpendiculaire:
    case kParallele: return FCreaSegPerPar(h);
    case kTangent: return FCreaSegTang(h);
    default: return -1;
    }
}

int16_t Segment3::FCreaSeg(Historique* h) {
    Modified();
    // Work on copies, so that coinciding points answer -1 with the former ends still in place.
    XPoint3 A = fP1;
    XPoint3 B = fP2;
    int16_t code = h->GetPt(&A, 1, fBase);
    code |= h->GetPt(&B, 2, fBase);
    if (A == B)
        return -1;
    fP1 = A;
    fP2 = B;
    const uint32_t f = h->GetNumFonction();
    if (f == kLongueur || f == kMilieuLongueur) {
        double L = 0.0;
        code |= h->GetParam(&L, 1);
        XVecteur3 V = B - A;
        // With A = (0,0,0), B = (3,4,0) and L = 10, the first case keeps A and puts the end at
        // (6,8,0). The second keeps the midpoint (1.5,2,0) and goes 5 each way, to (-1.5,-2,0) and
        // (4.5,6,0).
        if (f == kLongueur) {
            V.Normer(L);
            fP2 = A + V;
        } else {
            const XPoint3 M = Milieu(A, B);
            V.Normer(0.5 * L);
            fP1 = M - V;
            fP2 = M + V;
        }
    }
    return code;
}

namespace {

// The element named by constrained point n's first identifier, when it is of
// that type; null otherwise. Its code joins *code.
ElemBase* Reference(Historique* h, uint32_t n, BaseDD* base, int32_t type, int16_t* code) {
    PntC* p = nullptr;
    *code |= h->GetPntCPtr(&p, n);
    if (p == nullptr || base == nullptr)
        return nullptr;
    ElemBase* e = base->GetElem(p->GetId1());
    // The type test is what makes the callers' static_cast to Segment3 or Cercle valid.
    if (e == nullptr || e->GetType() != type)
        return nullptr;
    return e;
}

}  // namespace

int16_t Segment3::FCreaSegPerPar(Historique* h) {
    Modified();
    int16_t code = 0;
    auto* ref = static_cast<Segment3*>(Reference(h, 1, fBase, ElemType::kSegment3, &code));
    if (ref == nullptr)
        return -1;
    code |= h->GetPt(&fP1, 2, fBase);
    code |= h->GetPt(&fP2, 3, fBase);
    const XPoint3 R1 = ref->GetPt1();
    const XPoint3 R2 = ref->GetPt2();
    if (R1 == R2)
        return -1;
    const XVecteur3 D = R2 - R1;
    // For a reference along x, ends (0,0,0) and (5,3,0) become (0,0,0) to (5,0,0) when parallel,
    // and (0,0,0) to (0,3,0) when perpendicular. The first end stays fixed in both cases.
    if (h->GetNumFonction() == kParallele)
        fP2 = XPlan(fP2, D).Projette(fP1);
    else
        fP2 = XPlan(fP1, D).Projette(fP2);
    if (fP1 == fP2)
        return -1;
    return code;
}

int16_t Segment3::FCreaSegTang(Historique* h) {
    int16_t code = 0;
    auto* cercle = static_cast<Cercle*>(Reference(h, 1, fBase, ElemType::kCercle, &code));
    if (cercle == nullptr)
        return -1;
    // Constrained point 1 both names the circle and gives a first position for the touching end,
    // which later decides between two tangents.
    code |= h->GetPt(&fP1, 1, fBase);
    XPoint3 P = fP2;
    code |= h->GetPt(&P, 2, fBase);
    fP2 = P;
    XPoint3 C;
    cercle->GetCentre(C);
    const double r = cercle->GetRayon();
    XVecteur3 N = cercle->GetNormal(0);
    N.Normer(1.0);
    XPoint3 out[2];
    const int16_t k = PointTangentCercle(C, r, N, P, out);
    if (k == 1) {
        fP1 = out[0];
    } else if (k == 2) {
        // Keep the touching point nearer to the position read from the history; on equal distances
        // the second one is taken.
        const double d0 = Distance(fP1, out[0]);
        const double d1 = Distance(fP1, out[1]);
        fP1 = d1 > d0 ? out[0] : out[1];
    } else {
        code = -1;
    }
    Modified();
    if (fP1 == fP2)
        return -1;
    return code;
}

int16_t PointTangentCercle(const XPoint3& C, double r, const XVecteur3& N, const XPoint3& P, XPoint3* out) {
    const double d = Distance(C, P);
    // Leaving here when P is inside keeps the argument of the square root from going negative.
    if (r > d)
        return -1;
    const double t = std::sqrt(d * d - r * r);
    // Only a zero radius gets this far with P at the centre; u and w would have no direction.
    if (P == C)
        return 0;
    XVecteur3 u = P - C;
    u.Normer(1.0);
    XVecteur3 w = N ^ (P - C);
    w.Normer(1.0);
    // The square of r + t is d * d + 2 * r * t, so equality means that r or t is 0 and both
    // tangents share one touching point.
    if (d == r + t) {
        out[0] = C + u * r;
        return 1;
    }
    // With C at the origin, P = (5,0,0), N along z and r = 3, t is 4. Then a = (3,4,0), which
    // shortens to (1.8,2.4,0), at right angles to the line from P.
    XVecteur3 a = u * r + w * t;
    XVecteur3 b = u * r - w * t;
    a.Normer(r);
    b.Normer(r);
    out[0] = C + a;
    out[1] = C + b;
    return 2;
}

// --- crossings with query lines -------------------------------------------------

namespace {
constexpr double kProcheInterBip = 50.0;
}  // namespace

int32_t Segment3::InterBip(XPoint3& a, XPoint3& b, double* d, int32_t max) {
    if (max <= 0 || d == nullptr) {
        SignalerAnomalie(170, __LINE__, "PersBDDD", "Segment3");
        return 0;
    }
    XDroite seg;
    seg.InitFini(GetPt1(), GetPt2());
    XDroite requete;
    requete.InitFini(a, b);
    double t = 0.0;
    if (!seg.Intersecte(requete, t))
        return 0;
    // The point is taken on this segment, then dropped if the query segment passes more than 50
    // units from it: a gap of 30 counts, one of 60 does not.
    const XPoint3 p = seg.GetPoint(t);
    if (requete.Distance(p) > kProcheInterBip)
        return 0;
    d[0] = Distance(a, p);
    return 1;
}

int32_t Segment3::InterBipSO(XPoint3& a, XPoint3& b, double* d, int32_t max) {
    return InterBip(a, b, d, max);
}

int32_t Segment3::InterDroite(XPoint3& a, XPoint3& b, double* d, int32_t max) {
    XDroite l;
    l.Init(a, b);
    return InterDroite2(l, d, max);
}

int32_t Segment3::InterBip2(XDroite& line, double* d, int32_t max) {
    if (max <= 0 || d == nullptr)
        return 0;
    XDroite seg;
    seg.InitFini(GetPt1(), GetPt2());
    XPoint3 p;
    XPoint3 q;
    // The intersection is asked from both lines and the two points have to agree, so lines that
    // pass without meeting give no crossing.
    if (!line.Intersection(seg, p) || !seg.Intersection(line, q) || !p.EstProcheDe(q))
        return 0;
    d[0] = line.GetCoef(p);
    return 1;
}

// Clipping the line to the segment's inflated box first only spares work: a
// crossing lies on the segment, hence in its box, and clipping keeps the
// line's own parameters.
int32_t Segment3::InterDroite2(XDroite& line, double* d, int32_t max) {
    return InterBip2(line, d, max);
}
