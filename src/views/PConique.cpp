/*
 * Places points for the perspectives seen from an eye. Viser sets the three linked values
 * together: the plane through the target, the eye, and the plane's value at the eye, fD. The Init
 * methods reset the base first and aim afterwards, while NProj only aims again. Images are then
 * computed from this state at each call, so the eye and the plane must not be changed separately.
 */
#include "views/PConique.h"

#include "perspective/BilanPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/Projec";

}  // namespace

// --- PConique ----------------------------------------------------------------------

void PConique::Init()
{
    // The base Init comes first because the lines below build on its plane and replace its type.
    Projection::Init();
    fType = kPConique;
    fConique = 1;
    fOeil = fProj.GetOrigine();
    fD = 0.0;
}

void PConique::Viser(const XPoint3& observateur, const XPoint3& cible)
{
    fProj.Init(cible, observateur - cible);
    fOeil = observateur;
    // Needs the plane just set; fD computed before it would belong to the previous aim.
    fD = fProj.Distance(fOeil);
}

PVec3 PConique::GetObs()
{
    PVec3 obs;
    obs.Init(fOeil);
    return obs;
}

Viseur PConique::GetViseur(const XPoint3& P, double largeur)
{
    Viseur v;
    v.Init();
    v.SetConique(fOeil, P, largeur);
    v.CalculMasque();
    return v;
}

Viseur PConique::GetViseurProj(const XPoint3& P, double largeur)
{
    Viseur v;
    v.Init();
    v.SetConique(fOeil, DeplaceProj(P), largeur);
    v.CalculMasque();
    return v;
}

XDroite PConique::GetAxeVisee(const XPoint3& P)
{
    XDroite d;
    d.InitFiniInfini(fOeil, P);
    return d;
}

int32_t PConique::GetNombrePoint(const XPoint3* pts, int32_t max)
{
    return GetNbPoint(pts[0], pts[1], max);
}

bool PConique::EstACouper(const XPoint3* quad)
{
    if (fCurviligne == 0) return false;
    // The modulo closes the outline with edge 3-0. A limit of 3 is enough, since any count above 2
    // already decides.
    for (int i = 0; i < 4; ++i)
        if (GetNbPoint(quad[i], quad[(i + 1) % 4], 3) > 2) return true;
    return false;
}

// --- ProjectionConique ---------------------------------------------------------------

void ProjectionConique::Init()
{
    PConique::Init();
    fType = kProjectionConique;
}

void ProjectionConique::Init(const XPoint3& observateur, const XPoint3& cible)
{
    PConique::Init();
    fType = kProjectionConique;
    Viser(observateur, cible);
}

void ProjectionConique::NProj(const XPoint3& observateur, const XPoint3& cible)
{
    Viser(observateur, cible);
}

// The plane's value grows in proportion to the distance from it, so fD - d measures how far P lies
// in front of the eye along the sight. With fD = 10000 and d = 5000, k is 2: a point halfway to
// the picture is carried twice as far from the eye.
XPoint3 ProjectionConique::DeplaceProj(const XPoint3& P)
{
    const double d = fProj.Distance(P);
    if (d == 0.0) return P;
    const double ecart = fD - d;
    if (ecart == 0.0) {
        gBilanPers.SetBug(443, __LINE__, kFichier, "ProjectionConique");
        return fProj.GetOrigine();
    }
    double k = fD / ecart;
    // With fD = 10000 this applies when P is less than 10 from the eye's plane, in plane values;
    // the sign is kept so that the image stays on its side.
    if (k > kRapportMax || k < -kRapportMax) {
        gBilanPers.SetBug(930, __LINE__, kFichier, "ProjectionConique");
        k = k > 0.0 ? kRapportMax : -kRapportMax;
    }
    return fOeil + (P - fOeil) * k;
}

// --- ProjPhoto -------------------------------------------------------------------------

void ProjPhoto::Init()
{
    PConique::Init();
    fType = kProjPhoto;
    Reculer(0.0);
}

void ProjPhoto::Init(const XPoint3& observateur, const XPoint3& cible, double pas)
{
    // Init() resets fPas to 0, but pas was passed by value, so the overload that hands in fPas
    // still gets its step.
    Init();
    Viser(observateur, cible);
    Reculer(pas);
}

void ProjPhoto::NProj(const XPoint3& observateur, const XPoint3& cible)
{
    Viser(observateur, cible);
    // Must follow Viser: the shift and the moved eye depend on the new eye and target.
    Reculer(fPas);
}

void ProjPhoto::Reculer(double x)
{
    fPas = x;
    fDecalage = fOeil - GetCible();
    fDecalage.Normer(x);
    fOeilRecule = fOeil - fDecalage;
}
