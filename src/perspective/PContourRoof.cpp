#include "perspective/PContourRoof.h"

#include <cmath>
#include <cstddef>
#include <new>

#include "geometry/Plan.h"
#include "geometry/PtVecBDD.h"
#include "geometry/Sphere.h"
#include "perspective/PSeg.h"
#include "perspective/PersFac.h"
#include "perspective/ServicesBDDPers.h"

namespace {

// Room of the facet a remaining outline is split with, in cut words.
constexpr size_t kOctetsFacette = 24000;
constexpr int32_t kPointsMax = 100;

XVecteur3 Unitaire(XVecteur3 v) {
    const double l = v.Norme();
    return l > 0 ? v * (1.0 / l) : XVecteur3(0, 0, 0);
}

// Distance from p to the infinite line through a and b.
double DistanceDroite(const XPoint3& p, const XPoint3& a, const XPoint3& b) {
    const XVecteur3 d = Unitaire(b - a);
    if (d.Norme() == 0)
        return Distance(p, a);
    return ((p - a) ^ d).Norme();
}

// Narrows [t0, t1] of the line o + t d to the side of the plane through a
// and b (containing n) on which `dedans` lies. A side collapsed to a point
// narrows nothing.
void Restreindre(double& t0, double& t1, const XPoint3& o, const XVecteur3& d, const XPoint3& a,
                 const XPoint3& b, const XVecteur3& n, const XPoint3& dedans) {
    const XVecteur3 m = Unitaire((b - a) ^ n);
    if (m.Norme() == 0)
        return;
    double s = (dedans - a) * m;
    const XVecteur3 mm = s < 0 ? -m : m;
    const double f0 = (o - a) * mm;  // signed distance at t = 0
    const double df = d * mm;        // change per unit of t
    if (df == 0) {
        if (f0 < 0)
            t1 = t0 - 1;  // wholly outside
        return;
    }
    const double t = -f0 / df;
    if (df > 0)
        t0 = t0 > t ? t0 : t;
    else
        t1 = t1 < t ? t1 : t;
}

// The side planes through a pane's bisector sides (P1 P2 and P3 P0).
void Cliper13(double& t0, double& t1, const XPoint3& o, const XVecteur3& d, const PFace4& f,
              const XVecteur3& n) {
    const XPoint3 c = f.GetCentre();
    Restreindre(t0, t1, o, d, f.GetPoint(1), f.GetPoint(2), n, c);
    Restreindre(t0, t1, o, d, f.GetPoint(3), f.GetPoint(0), n, c);
}

}  // namespace

XPoint3 PContourRoof::GetPointInterne(int32_t i, double d, double e) {
    const XPoint3 p = P(i);
    const XVecteur3 u = Unitaire(P(i - 1) - p);
    const XVecteur3 w = Unitaire(P(i + 1) - p);
    XVecteur3 b = Unitaire(u + w);
    const XVecteur3 c = u ^ b;
    const double s = c.Norme();
    const XVecteur3 n = Unitaire(GetNormal());
    if (c * n < 0)
        b = -b;
    if (IsTrigo())
        b = -b;
    if (s != 0)
        d = d / s;
    return p + b * d + n * e;
}

void PContourRoof::GetContourInterne(double d, double e) {
    if (fInterne == nullptr)
        return;
    for (int32_t i = 0; i < GetNbPoint(); ++i)
        fInterne[i] = GetPointInterne(i, d, e);
}

int32_t PContourRoof::TransfertContour() {
    for (int32_t i = 0; i < GetNbPoint(); ++i)
        GetPoints()[i] = fInterne[i];
    return GetNbPoint();
}

void PContourRoof::Elargir(double x) {
    if (GetNbPoint() < 3)
        return;
    GetContourInterne(-x, 0);
    TransfertContour();
}

double PContourRoof::GetLimiteMaxi() const { return 2 * GetVolume().GetRayon(); }

double PContourRoof::GetLimite(int32_t i) {
    const double L = GetLimiteMaxi();
    const XPoint3 g = GetPointInterne(i, L, 0);
    const XPoint3 f = GetPointInterne(i + 1, L, 0);
    XPlan plan;
    plan.Init(P(i + 1), f, GetNormal());
    XPoint3 x;
    if (plan.IntersecS(P(i), g, x))
        return DistanceDroite(x, P(i), P(i + 1));
    return L;
}

void PContourRoof::GetFaceMaxi(PFace4& face, int32_t i) {
    const double D = GetLimite(i);
    const XPoint3 a = GetPointInterne(i, D, 0);
    const XPoint3 b = GetPointInterne(i + 1, D, 0);
    face.Init(P(i), P(i + 1), b, a);
}

double PContourRoof::GetLimite(int32_t k, int32_t j) {
    const double L = GetLimiteMaxi();
    // Neighbouring edges share a hip or a valley: their panes meet along it
    // by construction and never collide (the last and the first edge of the
    // pass are such neighbours).
    const int32_t nb = GetNbPoint();
    if (nb > 0) {
        const int32_t a = ((k % nb) + nb) % nb;
        const int32_t b = ((j % nb) + nb) % nb;
        if ((a + 1) % nb == b || (b + 1) % nb == a)
            return L;
    }
    const PSeg sk(P(k), P(k + 1));
    const PSeg sj(P(j), P(j + 1));
    PSeg bis;
    XPoint3 o;
    XVecteur3 d;
    if (bis.GetBisectrice(sk, sj) != 0) {
        o = bis.GetDeb();
        d = GetDirBissectrice(sk.GetDir(), sj.GetDir());
    } else {
        d = Unitaire(sk.GetDir());
        const XPoint3 pied = sk.Projette(P(j));
        o = Milieu(P(j), pied);
        if (o.EstProcheDe(pied))
            return 0;
    }
    PFace4 fk, fj;
    GetFaceMaxi(fk, k);
    GetFaceMaxi(fj, j);
    Envelope e;
    e.Init(4, fk.GetPoints());
    for (int32_t m = 0; m < 4; ++m)
        e.Ajoute(fj.GetPoint(m));
    Sphere sphere;
    sphere.Init(e);
    XPoint3 x[2];
    if (sphere.InterDroite(x, o, d) != 2)
        return L;
    // The line between its two crossings, as positions along x0 -> x1.
    const XVecteur3 dd = x[1] - x[0];
    double t0 = 0, t1 = 1;
    const XVecteur3 n = GetNormal();
    Cliper13(t0, t1, x[0], dd, fk, n);
    Cliper13(t0, t1, x[0], dd, fj, n);
    // A piece reduced to a point (two panes touching at a corner) is not
    // a collision.
    if (t1 <= t0 || dd.Norme() * (t1 - t0) <= PVX::GetEpsilon())
        return L;
    const XPoint3 a = x[0] + dd * t0;
    const XPoint3 b = x[0] + dd * t1;
    const double da = DistanceDroite(a, P(k), P(k + 1));
    const double db = DistanceDroite(b, P(k), P(k + 1));
    return da < db ? da : db;
}

double PContourRoof::GetLimite() {
    double D = GetLimiteMaxi();
    const int32_t n = GetNbPoint();
    for (int32_t i = 0; i < n; ++i) {
        const double l = GetLimite(i);
        if (l < D)
            D = l;
    }
    for (int32_t j = 0; j + 2 < n; ++j) {
        for (int32_t k = j + 2; k < n; ++k) {
            const double c = GetLimite(k, j);
            if (c < D)
                D = c;
            if (c == 0)
                break;
        }
    }
    return D;
}

int32_t PContourRoof::GetTourPan(MultiFace* maillage, double angle) {
    if (GetNbPoint() >= 3 && GetSens() == kInconnu)
        SetTrigoHoraire();
    const int32_t sens = GetSens();
    if (EnleveAligne() < 3)
        return kRien;
    // Inward offsets keep the turning sense: keep the one first found.
    if (sens != kInconnu)
        SetSens(sens);
    const double D = GetLimite();
    if (D == 0)
        return kRien;
    GetContourInterne(D, std::tan(angle) * D);
    ServicesBDDPers* services = GetServicesBDDPers();
    if (services == nullptr)
        return kPlein;
    int32_t r = kFait;
    for (int32_t i = 0; i < GetNbPoint(); ++i) {
        const int32_t s = i + 1 < GetNbPoint() ? i + 1 : 0;
        services->AjouterSegment(maillage, P(i), P(s));
        services->AjouterSegment(maillage, P(i), fInterne[i]);
        services->AjouterSegment(maillage, fInterne[i], fInterne[s]);
        const XPoint3 pan[4] = {P(i), P(s), fInterne[s], fInterne[i]};
        if (!services->AjouterFacette4(maillage, pan))
            r = kPlein;
    }
    return r;
}

int32_t PContourRoof::GetMultiTourPan(MultiFace* maillage, double angle) {
    for (;;) {
        const int32_t n = GetNbPoint();
        const int32_t r = GetTourPan(maillage, angle);
        if (r == kPlein || r == kRien)
            return r;
        const double a = GetAire();
        TransfertContour();
        const int32_t sens = GetSens();
        if (GetNbPoint() <= 2)
            return kFait;
        const int32_t reste = EnleveAligne();
        SetSens(sens);
        if (!(reste < n) || !(GetAire() < a))
            return kFait;
    }
}

int32_t PContourRoof::GetToutPan(MultiFace* maillage, double angle) {
    if (GetNbPoint() == 0)
        return kFait;
    if (GetMultiTourPan(maillage, angle) == kPlein)
        return kPlein;
    if (GetNbPoint() < 3 || !(GetAire() > 0))
        return kFait;

    // The facets take their cut in their own room on this frame, so that
    // splitting needs none of the run's pools.
    alignas(16) unsigned char place1[kOctetsFacette];
    alignas(16) unsigned char place2[kOctetsFacette];
    PersFac* facette = new (place1) PersFac();
    facette->SetTaille(sizeof place1);
    facette->Init(GetPoints(), GetNbPoint());
    const int32_t initial = facette->EstVide() ? 0 : facette->GetNbSousFacette();
    int32_t r = kFait;
    // Every zone taken out leaves fewer sub-facets; the bound only guards
    // against a cut that does not shrink.
    for (int32_t tour = 0; r == kFait && tour <= initial && facette->VisibleGlobal() != kCA; ++tour) {
        PersFac* zone = new (place2) PersFac();
        zone->SetTaille(sizeof place2);
        facette->ExtraireUneZone(*zone, kVI);
        if (zone->GetNbSousFacette() == initial)
            zone->CacherPetiteFacette();
        XPoint3 points[kPointsMax];
        XPoint3 interne[kPointsMax];
        const int32_t n = zone->EstVide() ? 0 : zone->GetContourVI(points, kPointsMax);
        zone->~PersFac();
        if (n > 0) {
            PContourRoof partie;
            partie.Init(points, interne, n);
            r = partie.GetToutPan(maillage, angle);
        }
    }
    facette->~PersFac();
    return r;
}
