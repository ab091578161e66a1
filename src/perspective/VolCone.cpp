/*
 * Models a cone by its apex, axis and half-angle, cut into fNbFace flat faces. Contour, faces and
 * finite volume all take their points from the circle of GetCercle. With an observer the plane
 * sets come from triangles between apex and contour; without one they come from the faces, plus
 * the base plane when the state is kFini. CalculMasque picks the direct or the reversed set
 * according to the hidden side.
 */
#include "perspective/VolCone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/PCercle.h"
#include "perspective/PrmPers.h"
#include "perspective/VolFac3.h"

namespace {
void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersVol, "VolCone");
}

constexpr double kTour = 2.0 * std::numbers::pi;
}  // namespace

void VolCone::Init(const XPoint3& sommet, const XVecteur3& axe, double angle, int32_t nbFace) {
    fSommet = sommet;
    SetDirection(axe);
    fAngle = angle;
    fNbFace = nbFace;
    fEtat = kInfini;
}

void VolCone::Init(const VolCone& autre) {
    fEtat = autre.fEtat;
    fSommet = autre.fSommet;
    fAxe = autre.fAxe;
    fLongueur = autre.fLongueur;
    fAngle = autre.fAngle;
    fNbFace = autre.fNbFace;
}

void VolCone::GetCercle(PCercle& c) const {
    // The circle sits at the tip of the axis: half-angle pi/4 and length 10 give radius 10.
    // fLongueur has to stay the length of fAxe for the angle to hold.
    c.Init(fSommet + fAxe, fAxe, std::tan(fAngle) * fLongueur);
}

XPoint3 VolCone::GetPoint(int32_t k) const {
    PCercle c;
    GetCercle(c);
    return c.GetPoint(fNbFace > 0 ? k * kTour / fNbFace : 0.0);
}

int32_t VolCone::GetContour(XPoint3* points, int32_t m) const {
    const int32_t n = m < fNbFace ? m : fNbFace;
    if (n <= 0)
        return 0;
    PCercle c;
    GetCercle(c);
    // Steps divide the turn by n, not fNbFace, so a smaller m still closes the contour: 24 faces
    // with m = 8 give 45 degree steps.
    for (int32_t k = 0; k < n; ++k)
        points[k] = c.GetPoint(k * kTour / n);
    return n;
}

int32_t VolCone::GetFace(XPlan* plans, int32_t m) const {
    const int32_t n = m < fNbFace ? m : fNbFace;
    if (n <= 0)
        return 0;
    PCercle c;
    GetCercle(c);
    const XPoint3 centre = fSommet + fAxe;
    for (int32_t k = 0; k < n; ++k) {
        plans[k].Init(fSommet, c.GetPoint(k * kTour / n), c.GetPoint((k + 1) * kTour / n));
        // The centre lies on the axis, inside the cone, so it gives every face the same inner
        // side.
        plans[k].MakeCach(centre);
    }
    return n;
}

int32_t VolCone::GetFaceOuv(XPlan& plan) const {
    plan.Init(fSommet + fAxe, fAxe);
    return 1;
}

Envelope VolCone::GetVolume() const {
    Envelope e;
    if (fEtat == kVide) {
        e.Init();
    } else if (fEtat == kInfini) {
        e.InitPleine();
    } else {
        e.Init();
        e.Ajoute(fSommet);
        for (int32_t k = 0; k < fNbFace; ++k)
            e.Ajoute(GetPoint(k));
    }
    return e;
}

void VolCone::MAJ(Envelope& e) const {
    e.Ajoute(GetVolume());
}

void VolCone::Triangles(EqListe& liste, const PVec3& obs) const {
    XPoint3 p[kNbPointMax];
    const int32_t c = GetContour(p, kNbPointMax);
    for (int32_t k = 0; k < c; ++k) {
        VolFac3 t;
        // The modulo joins the last point to the first: with c = 8, k = 7 uses p[7] and p[0].
        t.Init(fSommet, p[k], p[(k + 1) % c]);
        t.CalculEqV(liste, obs);
    }
}

void VolCone::CalculEqV(EqListe& liste, const PVec3& obs) const {
    if (EstVide()) {
        Bug(854, __LINE__);
        return;
    }
    if (!obs.IsNul()) {
        Triangles(liste, obs);
        return;
    }
    XPlan plans[kNbFaceMax + 1];
    int32_t c = GetFace(plans, kNbFaceMax);
    if (fEtat == kFini)
        c += GetFaceOuv(plans[c]);
    else if (fEtat != kInfini) {
        Bug(855, __LINE__);
        return;
    }
    liste.AjouteFac(c, plans);
}

void VolCone::CalculAntiEq(EqListe& liste, const PVec3& obs) const {
    if (EstVide()) {
        Bug(856, __LINE__);
        return;
    }
    if (!obs.IsNul()) {
        // The triangles' sets together cannot be reversed as one clip, so they go into a subgroup,
        // and AjouteLeSuivant is called only once it is filled.
        EqListe* sous = liste.GetSGroupe(kCA, kPA);
        if (sous == nullptr)
            return;
        Triangles(*sous, obs);
        liste.AjouteLeSuivant();
        return;
    }
    XPlan plans[kNbFaceMax + 1];
    int32_t c = GetFace(plans, kNbFaceMax);
    if (fEtat == kFini)
        c += GetFaceOuv(plans[c]);
    else if (fEtat != kInfini) {
        Bug(857, __LINE__);
        return;
    }
    // Inverting every plane goes with AjouteClip in place of the AjouteFac of CalculEqV.
    for (int32_t k = 0; k < c; ++k)
        plans[k].Inverser();
    liste.AjouteClip(c, plans);
}

void VolCone::CalculMasque(PrmPers& prm) const {
    if (EstVide()) {
        Bug(858, __LINE__);
        return;
    }
    if (prm.GetMasque() == nullptr) {
        Bug(859, __LINE__);
        return;
    }
    if (prm.IsCacheInt())
        CalculEqV(*prm.GetMasque(), prm.GetObs());
    else
        CalculAntiEq(*prm.GetMasque(), prm.GetObs());
}

int32_t VolCone::Voir(const XPlan& plan) const {
    if (fEtat == kFini) {
        PCercle c;
        GetCercle(c);
        const int32_t r = c.Voir(plan);
        const int32_t s = plan.Voir(fSommet);
        // Apex and circle on opposite sides mean that the plane cuts the cone.
        if ((r == kVI && s == kCA) || (r == kCA && s == kVI))
            return kPA;
        return r;
    }
    if (fEtat == kInfini) {
        const int32_t r = plan.Voir(fAxe);
        if (plan.Voir(fSommet) != r || r == kPA)
            return kPA;
        // The angle between the axis and the plane, from the normal: a
        // projection of an axis along the normal would have no direction.
        const XVecteur3 n = plan.GetNormal();
        // The min keeps a ratio rounded above 1 out of asin; a zero length gives angle 0 instead
        // of a division by zero.
        const double nn = n.Norme() * fAxe.Norme();
        const double angle = nn > 0.0 ? std::asin(std::min(1.0, std::fabs(n * fAxe) / nn)) : 0.0;
        // The cone stays on one side when its half-angle is below the axis's angle to the plane:
        // for an angle of 0.52, half-angle 0.5 gives r and 0.6 gives kPA.
        return fAngle < angle ? r : kPA;
    }
    Bug(853, __LINE__);
    return kCA;
}
