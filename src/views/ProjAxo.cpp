/*
 * A parallel view rests on two pieces of state, the sight direction fDir and the projection plane
 * fProj, which Init and NProj write so that projecting, the matrix and the sight volumes agree. A
 * derived Init runs ProjAxo::Init first, because that call resets the type and the direction, and
 * then puts its own in place. The service at the end wraps this for the geometry kernel: it builds
 * a fresh projection for each batch of points, so nothing carries over from one call to the next.
 */
#include "views/ProjAxo.h"

#include <cmath>

#include "geometry/PVX.h"
#include "geometry/PtVecBDD.h"
#include "perspective/BilanPers.h"
#include "views/ProjPara.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/Projec";
// How far a parallel sight puts its observer from the clicked point.
constexpr double kLoinVisee = 5e19;

}  // namespace

// --- ProjRien ------------------------------------------------------------------

XDroite ProjRien::GetAxeVisee(const XPoint3& P)
{
    XDroite d;
    d.Init(P, XVecteur3(0.0, 0.0, 0.0));
    return d;
}

// --- ProjAxo -------------------------------------------------------------------

void ProjAxo::Init()
{
    Projection::Init();
    fType = kProjAxo;
    fAxo = 1;
    fDir = XVecteur3(0.0, 0.0, -1.0);
}

// A parallel view has no eye at a finite place, so the observer is given as the direction itself;
// GetObsClic gives a point instead.
PVec3 ProjAxo::GetObs()
{
    PVec3 obs;
    obs.Init(fDir);
    return obs;
}

XDroite ProjAxo::GetAxeVisee(const XPoint3& P)
{
    XDroite d;
    d.Init(P, fDir);
    d.SetInfini();
    return d;
}

bool ProjAxo::EstACouper(const XPoint3*)
{
    gBilanPers.SetBug(445, __LINE__, kFichier, "ProjAxo");
    return false;
}

bool ProjAxo::IsVerticale()
{
    return fDir.EstParallele(XVecteur3(0.0, 0.0, 1.0));
}

Viseur ProjAxo::GetViseur(const XPoint3& P, double largeur)
{
    Viseur v;
    v.Init();
    v.SetAxoInfinie(P + fDir, P, largeur);
    v.CalculMasque();
    return v;
}

Viseur ProjAxo::GetViseurProj(const XPoint3& P, double largeur)
{
    const XPoint3 q = DeplaceProj(P);
    XVecteur3 d = fDir;
    // Normer rescales in place, so it works on a copy: fDir must keep its own length, which
    // GetObsClic adds to the target.
    d.Normer(kLoinVisee);
    Viseur v;
    v.Init();
    v.SetAxoInfinie(q + d, q, largeur);
    v.CalculMasque();
    return v;
}

Viseur ProjAxo::GetViseurProj(const XPoint3& P, double largeur, const XPoint3& a, const XPoint3& b)
{
    const XPoint3 q = DeplaceProj(P);
    // Both ends of a-b lie within |q - mid| + |a - b| / 2 of q, so L covers them with half the
    // segment to spare. With q = (0, 0, 0), a = (10, 0, 0) and b = (14, 0, 0), L = 12 + 4 = 16
    // while the far end is at 14. The negated test below also catches a NaN.
    double L = Distance(q, Milieu(a, b)) + Distance(a, b);
    // A scene reduced to the clicked point would leave the prism without a
    // direction, and so in sight everywhere: it keeps at least the width.
    if (!(L > 0.0))
        L = largeur > 0.0 ? largeur : PVX::GetEpsilon();
    XVecteur3 d = fDir;
    d.Normer(L);
    Viseur v;
    v.Init();
    v.SetAxoInfinie(q + d, q - d, largeur);
    v.CalculMasque();
    return v;
}

TMatrice4 ProjAxo::GetMatrice()
{
    XVecteur3 r[3] = {fProj.GetX(), fProj.GetY(), fProj.GetNormal()};
    for (XVecteur3& v : r) v.Normer(1.0);
    // L = (R^-1)^T = cof(R) / det(R), the cofactors of R's rows being the
    // cross products of the other two.
    const XVecteur3 c0 = r[1] ^ r[2];
    const XVecteur3 c1 = r[2] ^ r[0];
    const XVecteur3 c2 = r[0] ^ r[1];
    // The axes need not be perpendicular, hence a true inverse. With X = (1, 0, 0), Y = (0.6, 0.8,
    // 0) and normal (0, 0, 1), det is 0.8 and the first two rows become (1, -0.75, 0) and (0,
    // 1.25, 0), which send Y to (0, 1, 0).
    const double det = r[0] * c0;
    TMatrice4 m;
    // Coplanar axes give a zero determinant and bad input a non-finite one; the matrix then goes
    // back as constructed, before any division.
    if (det == 0.0 || !std::isfinite(det)) return m;
    const XVecteur3 lignes[3] = {c0 / det, c1 / det, c2 / det};
    const XPoint3 o = fProj.GetOrigine();
    const XVecteur3 ov(o.x, o.y, o.z);
    for (int i = 0; i < 3; ++i) {
        m.m[i][0] = lignes[i].x;
        m.m[i][1] = lignes[i].y;
        m.m[i][2] = lignes[i].z;
        // Subtracting the row's product with the origin cancels that same product when the origin
        // itself is transformed.
        m.m[i][3] = -(lignes[i] * ov);
    }
    return m;
}

// --- ProjectionAxo -------------------------------------------------------------

void ProjectionAxo::Init()
{
    ProjAxo::Init();
    // Has to follow ProjAxo::Init, which has just written kProjAxo.
    fType = kProjectionAxo;
}

void ProjectionAxo::Init(const XVecteur3& d, const XPoint3& P)
{
    ProjAxo::Init();
    fType = kProjectionAxo;
    fProj.Init(P, d);
    fDir = d;
}

void ProjectionAxo::Init(const XPoint3& observateur, const XPoint3& cible)
{
    // The difference of two points is a vector, so this picks the direction overload and does not
    // call itself.
    Init(observateur - cible, cible);
}

void ProjectionAxo::Init(const XPoint3& cible)
{
    // The old observer is worked out before Init replaces the target and fDir. With target (0, 0,
    // 0), fDir (0, 0, 10) and new target (5, 0, 0), the new direction is (-5, 0, 10).
    const XPoint3 o = GetCible() + fDir;
    Init(o - cible, cible);
}

void ProjectionAxo::InitPara(const Triedre& repere, const XPoint3& P, const PrmParal& prm)
{
    XVecteur3 X, Y, N;
    prm.GetXYN(X, Y, N);
    X = repere.Extrait(X);
    Y = repere.Extrait(Y);
    N = repere.Extrait(N);
    ProjAxo::Init();
    fType = kProjectionAxo;
    fProj.Init(P, N, X, Y);
    fDir = N;
}

void ProjectionAxo::NProj(const XPoint3& observateur, const XPoint3& cible)
{
    fDir = observateur - cible;
    fProj.Init(cible, fDir);
}

// --- ProjX, ProjY, ProjZ ---------------------------------------------------------

void ProjX::Init(const XPoint3& P)
{
    ProjAxo::Init();
    fDir = XVecteur3(-1.0, 0.0, 0.0);
    fProj.Init(P, fDir);
    fType = kProjX;
}

void ProjX::NProj(const XPoint3&, const XPoint3& cible)
{
    // The direction is a fixed world axis, so a new view only moves the plane.
    fProj.Init(cible, fDir);
}

XPoint2 ProjX::Projette(const XPoint3& P)
{
    // World coordinates are taken as they are, without the plane: (3, 4, 5) gives (4, 5) before
    // DoDepRot, wherever the target is.
    XPoint2 q(P.y, P.z);
    if (fDepRot != 0) DoDepRot(q);
    return q;
}

void ProjY::Init(const XPoint3& P)
{
    ProjAxo::Init();
    fDir = XVecteur3(0.0, 1.0, 0.0);
    fProj.Init(P, fDir);
    fType = kProjY;
}

void ProjY::NProj(const XPoint3&, const XPoint3& cible)
{
    fProj.Init(cible, fDir);
}

XPoint2 ProjY::Projette(const XPoint3& P)
{
    XPoint2 q(P.x, P.z);
    if (fDepRot != 0) DoDepRot(q);
    return q;
}

void ProjZ::Init(const XPoint3& P)
{
    ProjAxo::Init();
    fDir = XVecteur3(0.0, 0.0, 1.0);
    fProj.Init(P, fDir);
    fType = kProjZ;
}

void ProjZ::NProj(const XPoint3&, const XPoint3& cible)
{
    fProj.Init(cible, fDir);
}

XPoint2 ProjZ::Projette(const XPoint3& P)
{
    XPoint2 q(P.x, P.y);
    if (fDepRot != 0) DoDepRot(q);
    return q;
}

// --- ProjXY ----------------------------------------------------------------------

void ProjXY::Init(const XVecteur3& v, const XPoint3& P)
{
    ProjAxo::Init();
    // Dropping z keeps the sight horizontal: v = (3, 4, 12) gives (3, 4, 0).
    fDir = XVecteur3(v.x, v.y, 0.0);
    fProj.Init(P, fDir);
    fType = kProjXY;
}

void ProjXY::NProj(const XPoint3& observateur, const XPoint3& cible)
{
    const XVecteur3 d = observateur - cible;
    fDir = XVecteur3(d.x, d.y, 0.0);
    fProj.Init(cible, fDir);
}

// --- the kernel's services ---------------------------------------------------------

namespace {

class ServiceProjectionVue final : public ServiceProjection {
public:
    void ProjetteAxo(const XVecteur3& dir, const XPoint3& cible, const XPoint3* pts, XPoint2* out,
                     int32_t n) override
    {
        if (pts == nullptr || out == nullptr || n <= 0) return;
        ProjectionAxo proj;
        proj.Init(dir, cible);
        // The work plane gets the same target and direction as the projection plane, so both
        // describe one view.
        proj.InitTravail(cible, dir);
        for (int32_t i = 0; i < n; ++i) out[i] = proj.Projette(pts[i]);
    }

    void SaisieAxo(const XVecteur3& dir, const XPoint3& cible, const XPoint2* pts, XPoint3* out,
                   int32_t n) override
    {
        if (pts == nullptr || out == nullptr || n <= 0) return;
        ProjectionAxo proj;
        proj.Init(dir, cible);
        proj.InitTravail(cible, dir);
        // out must have room for n points; each lands at the index of its source.
        for (int32_t i = 0; i < n; ++i) out[i] = proj.Saisie(pts[i]);
    }
};

ServiceProjectionVue gService;

}  // namespace

namespace kiv::views {

ServiceProjection& ServiceProjectionAxo()
{
    return gService;
}

void InstallerProjections()
{
    SetServiceProjection(&gService);
}

void RetirerProjections()
{
    // Another service installed in the meantime is left in place.
    if (GetServiceProjection() == &gService) SetServiceProjection(nullptr);
}

}  // namespace kiv::views
