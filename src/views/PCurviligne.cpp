/*
 * Computes images on a view sphere around the eye, and how many points a segment needs to look
 * curved. NProj sets the sight vector fS, the plane and the radius fR together; both projections
 * rely on all three agreeing. PreciCurv turns angle and length into a point count, which
 * GetNbPoint then holds within the caller's limit.
 */
#include "views/PCurviligne.h"

#include <algorithm>
#include <cmath>

#include "geometry/Sphere.h"
#include "perspective/BilanPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/Projec";

}  // namespace

// --- PreciCurv -------------------------------------------------------------------------

void PreciCurv::Init(double angle, double taille)
{
    SetLimAngle(angle);
    SetLimTaille(taille);
}

void PreciCurv::SetLimAngle(double x)
{
    fLimAngle = std::max(x, kAngleMin);
}

void PreciCurv::SetLimTaille(double x)
{
    fLimTaille = std::max(x, kTailleMin);
}

// With limits 0.1 and 1000, a segment 2500 long seen under 0.5 radian asks for trunc(4.8) + 2 = 6
// points by angle and trunc(2.499) + 2 = 4 by length; the result is 4.
int32_t PreciCurv::GetNbCoupe(const XPoint3& a, const XPoint3& b, const XPoint3& oeil) const
{
    const double angle = (a - oeil).Angle(b - oeil);
    const double longueur = (b - a).Norme();
    const double parAngle = std::trunc((angle - kAngleMin) / fLimAngle) + 2.0;
    const double parTaille = std::trunc((longueur - kTailleMin) / fLimTaille) + 2.0;
    // The angle term is at most a few hundred; a length beyond every range
    // (or not a number) leaves it alone.
    const double n = std::fmin(parAngle, parTaille);
    // Written as a negation so that NaN also gives 2. A zero length with a size limit of 1 counts
    // 1 and is raised here too.
    if (!(n >= 2.0)) return 2;
    // Bounds the value before the cast, which is undefined for a double outside the int32_t range.
    if (n > 1.0e9) return 1000000000;
    return static_cast<int32_t>(n);
}

// --- PCurviligne -----------------------------------------------------------------------

void PCurviligne::Init()
{
    PConique::Init();
    fType = kPCurviligne;
    fCurviligne = 1;
    fR = 0.0;
    fPrec.Init();
    fS = XVecteur3(0.0, 0.0, 0.0);
}

void PCurviligne::Init(const XPoint3& observateur, const XPoint3& cible)
{
    Init();
    NProj(observateur, cible);
}

void PCurviligne::Init(const XPoint3& observateur, const XPoint3& cible, const PreciCurv& precision)
{
    Init(observateur, cible);
    // Set last, because Init puts the default precision back.
    fPrec = precision;
}

void PCurviligne::NProj(const XPoint3& observateur, const XPoint3& cible)
{
    fS = observateur - cible;
    Viser(observateur, cible);
    fR = fS.Norme();
}

int32_t PCurviligne::GetNbPoint(const XPoint3& a, const XPoint3& b, int32_t max)
{
    return std::max(std::min(fPrec.GetNbCoupe(a, b, fOeil), max), int32_t{2});
}

XPoint3 PCurviligne::DeplaceProj(const XPoint3& P)
{
    XVecteur3 u = P - fOeil;
    // Only the direction of P counts: with fR = 5000, points 2000 and 9000 away on the same ray
    // both move to 5000 from the eye and share one image.
    u.Normer(fR);
    return fProj.Projette(fOeil + u, fS);
}

XPoint3 PCurviligne::DeplaceTravail(const XPoint3& P)
{
    Sphere sphere;
    sphere.Init(fOeil, fR);
    XPoint3 pts[2];
    XPoint3 choisi;
    switch (sphere.InterDroite(pts, P, fS)) {
    case 2:
        // On equal distances the first crossing is taken.
        choisi = (pts[0] - P).Norme() <= (pts[1] - P).Norme() ? pts[0] : pts[1];
        break;
    case 1:
        choisi = pts[0];
        break;
    case 0:
        choisi = sphere.PlusProche(P, fS);
        break;
    // Any other count is reported as anomaly 444, and the eye stands in for the crossing.
    default:
        gBilanPers.SetBug(444, __LINE__, kFichier, "PCurviligne");
        choisi = fOeil;
        break;
    }
    return fTravail.Projette(fOeil, choisi);
}
