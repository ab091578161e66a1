#include "views/TrameDessin.h"

#include "database/BaseDD.h"
#include "database/ProcDessin.h"
#include "values/PreferenceApp.h"
#include "values/Trame.h"
#include "views/TDessin.h"

namespace kiv::views {

namespace {

constexpr int kSwitchOrigine = 2;  // 'orgr'

}  // namespace

uint64_t PointsTrameMax(TDessin& dessin) {
    int32_t largeur = 0, hauteur = 0;
    dessin.GetGLWidthHeight(&largeur, &hauteur);
    const uint64_t pixels =
        largeur > 0 && hauteur > 0 ? static_cast<uint64_t>(largeur) * static_cast<uint64_t>(hauteur) : 0;
    return pixels > 0 ? pixels : 1;
}

void DoExplosionTrame(const Trame& trame, ProcDessin& visiteur, TDessin& dessin) {
    PlanProj plan;
    dessin.GetPlanTravail(plan);
    if (gPref == nullptr || gPref->fSwitches[kSwitchOrigine] != 0) {
        visiteur.ActionPlume(0, 0, gPref != nullptr ? gPref->fCouleurPlan.Get() : 0, 0);
        XVecteur3 n = plan.GetNormal();
        const double longueur = (trame.fPasU.Get() + trame.fPasV.Get()) / 2.0;
        if (!n.EstPresqueVide() && longueur > 0.0) {
            n.Normer(longueur);
            dessin.DoExplosionVecteur(visiteur, plan.Converti(trame.fOrigineU.Get(), trame.fOrigineV.Get()), n);
        }
    }
    visiteur.ActionPlume(0, 0, trame.fCouleur.Get(), 0);
    trame.ParcourirPoints(plan, PointsTrameMax(dessin), [&visiteur](const XPoint3& p) { visiteur.ActionPnt(p); });
}

void TraceTrame(const Trame& trame, BaseDD& base, TDessin& dessin) {
    if (trame.fVisible == 0)
        return;
    if (dessin.UseOpenGL()) {
        base.SetGLTrameAFaire(1);
        return;
    }
    if (ProcDessin* visiteur = dessin.TDessin2D::GetProcDessin())
        DoExplosionTrame(trame, *visiteur, dessin);
}

}  // namespace kiv::views
