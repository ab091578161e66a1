#include "views/TrameDessin.h"

#include <algorithm>
#include <cmath>

#include "database/BaseDD.h"
#include "database/ProcDessin.h"
#include "values/PreferenceApp.h"
#include "values/Trame.h"
#include "views/TDessin.h"

namespace kiv::views {

namespace {

constexpr int kSwitchOrigine = 2;  // 'orgr'
// Grid points closer on screen than this are thinned out: every k-th is
// drawn along each direction (the snap still takes them all).
constexpr double kEcartMin = 8.0;

// Pixels between the grid origin and the point `d` away from it in the
// grid's axes; 0 when it cannot be told.
double EcartPixels(const Trame& t, const PlanProj& plan, TDessin& dessin, double ds, double dt) {
    const double a = t.fAngle.Get(), ou = t.fOrigineU.Get(), ov = t.fOrigineV.Get();
    const double c = std::cos(a), s = std::sin(a);
    const XPoint2 p = dessin.Projette(plan.Converti(ou, ov));
    const XPoint2 q = dessin.Projette(plan.Converti(ou + ds * c - dt * s, ov + ds * s + dt * c));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (dessin.UserToDeviceCoord(p.x, p.y, &x0, &y0) != 0 || dessin.UserToDeviceCoord(q.x, q.y, &x1, &y1) != 0)
        return 0.0;
    const double e = std::hypot(x1 - x0, y1 - y0);
    return std::isfinite(e) ? e : 0.0;
}

// The least stride that keeps the drawn grid points kEcartMin apart on
// screen, near the origin.
uint32_t PasMin(const Trame& t, const PlanProj& plan, TDessin& dessin) {
    double ecart = 0.0;
    switch (t.fGenre) {
        case Trame::kRectangulaire: {
            const double u = t.fPasU.Get() > 0.0 ? EcartPixels(t, plan, dessin, t.fPasU.Get(), 0.0) : 1e9;
            const double v = t.fPasV.Get() > 0.0 ? EcartPixels(t, plan, dessin, 0.0, t.fPasV.Get()) : 1e9;
            ecart = std::min(u, v);
            break;
        }
        case Trame::kTriangulaire:
            ecart = EcartPixels(t, plan, dessin, t.fPasTriangle.Get(), 0.0);
            break;
        case Trame::kPolaire:
            ecart = EcartPixels(t, plan, dessin, t.fPasRadial.Get(), 0.0);
            break;
        default:
            return 1;
    }
    if (!(ecart > 0.0) || ecart >= kEcartMin)
        return 1;
    const double k = std::ceil(kEcartMin / ecart);
    return k < 1e9 ? static_cast<uint32_t>(k) : 1000000000u;
}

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
    const uint64_t limite = PointsTrameMax(dessin);
    const uint32_t pasMin = PasMin(trame, plan, dessin);
    if (&visiteur != dessin.TDessin2D::GetProcDessin() || dessin.UseOpenGL()) {
        trame.ParcourirPoints(plan, limite, [&visiteur](const XPoint3& p) { visiteur.ActionPnt(p); }, pasMin);
        return;
    }
    // On screen every point is the visitor's point mark, a small cross of
    // the pen's colour: here drawn all in one path rather than one path a
    // point, which a grid of a million points needs to redraw in time.
    dessin.SelectPen(0, 0, trame.fCouleur.Get());
    dessin.StartPath();
    trame.ParcourirPoints(plan, limite, [&dessin](const XPoint3& p) {
        const XPoint2 q = dessin.Projette(p);
        double X = 0, Y = 0;
        if (dessin.PtPositionRect(&q) != 0 || dessin.UserToDeviceCoord(q.x, q.y, &X, &Y) != 0)
            return;
        dessin.MoveToRc(X - 2, Y);
        dessin.LineToRc(X + 2, Y);
        dessin.MoveToRc(X, Y - 2);
        dessin.LineToRc(X, Y + 2);
    }, pasMin);
    dessin.EndPath();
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
