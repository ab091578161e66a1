/*
 * Turns a position in the projection plane into the 3D point a tool works with. SaisiePoint
 * settles the snap switches, searches for an element, falls back on the grid when none is found,
 * and applies the 15-degree constraint last. Each stage that changes the point also tells the tool
 * through SetLastPntS, so its captured point follows. While the tool works on another plane, the
 * view's work plane and the grid origin are replaced, then put back at the end.
 */
#include "application/SaisiePoint.h"

#include "application/InterfaceFonction.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/PntC.h"
#include "database/Recherche.h"
#include "geometry/Projection.h"
#include "values/PreferenceDoc.h"
#include "values/PrefSnap.h"
#include "values/ProjParam.h"
#include "values/Trame.h"
#include "views/TDessin.h"

#include <cmath>
#include <numbers>

namespace {

// Candidates must carry every visibility flag.
constexpr uint32_t kMasqueVisible = 0x7E0;
constexpr double kPasContrainte = std::numbers::pi / 12.0;

}  // namespace

XPoint3 ContraindrePoint(TDessin* dessin, const XPoint3& reference, const XPoint3& p, double angleTrame) {
    Projection* P = dessin != nullptr ? dessin->GetProj() : nullptr;
    if (P == nullptr)
        return p;
    const XPoint2 a = P->Trav3ToTrav2(reference);
    const XPoint2 b = P->Trav3ToTrav2(p);
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0.0 && dy == 0.0)
        return p;
    const double theta = std::atan2(dy, dx);
    const double d = std::hypot(dx, dy);
    // Rounds the angle to the nearest 15-degree step counted from the grid's own angle: with a
    // grid at 10 degrees, 50 gives 40 / 15 = 2.67, rounded to 3, hence 55.
    const double t = std::rint((theta - angleTrame) / kPasContrainte) * kPasContrainte + angleTrame;
    const XPoint3 A = P->Trav2ToTrav3(a);
    const XPoint3 B = P->Trav2ToTrav3(b);
    const XPoint3 N = P->Trav2ToTrav3(XPoint2(a.x + d * std::cos(t), a.y + d * std::sin(t)));
    const XVecteur3 dir = N - A;
    const double n2 = dir * dir;
    // Written this way round, the test also refuses a NaN, and the division below is never by
    // zero.
    if (!(n2 > 0.0))
        return p;
    // The foot of B on the line through A along dir.
    return A + dir * (((B - A) * dir) / n2);
}

XPoint3 SaisiePoint(InterfaceFonction& T, BaseDD* base, TDessin* dessin, PreferenceDoc& prefs, const XPoint2& u,
                    bool enMouvement, ToucheSaisie touches) {
    Projection* P = dessin != nullptr ? dessin->GetProj() : nullptr;
    XPoint2 brut = u;
    // Shift inverts the tool's default: the constraint is wanted when just one of the two holds.
    // AvecContrainte is asked only then.
    const bool contrainte = (T.ForceContrainte() != touches.shift) && T.AvecContrainte(brut);
    const bool calage = T.AvecCalage();

    // A copy, so that the masks applied below do not change the document's preferences.
    PrefSnap snaps;
    for (int i = 0; i < PrefSnap::kNbSwitches; ++i)
        snaps.fSwitch[i] = prefs.fPrefSnap->fSwitch[i];
    uint32_t masque = 0;
    if (T.AvecSnapSpecial(&masque))
        snaps.IPrefSnap(masque);
    // Comes after the tool's own mask, and so overrides it: during a move with this preference
    // off, the mask is 0 whatever the tool asked for.
    if (enMouvement && prefs.fPrefSnap->fSwitch[PrefSnap::kFlye] == 0)
        snaps.IPrefSnap(0);
    const double rayon = prefs.fSelectParam->GetRayonCalage(dessin);

    Trame& trame = *prefs.fTrame;
    XPoint3 origineAutre;
    XVecteur3 normaleAutre;
    XPoint3 origineTravail;
    XVecteur3 normaleTravail;
    const double trameU = trame.fOrigineU.Get(), trameV = trame.fOrigineV.Get();
    const bool autre = dessin != nullptr && T.UseAutreGreen(origineAutre, normaleAutre);
    // From here to the matching block near the end there must be no early return, or the view
    // would keep the tool's plane and the grid its zero origin.
    if (autre) {
        dessin->GetPlanTravail(origineTravail, normaleTravail);
        dessin->SetPlanTravail(origineAutre, normaleAutre);
        trame.fOrigineU.Set(0.0);
        trame.fOrigineV.Set(0.0);
    }

    XPoint3 s = P != nullptr ? P->Saisie(u) : XPoint3(u.x, u.y, 0.0);
    PntC c;
    int16_t trouve = 0;
    if (base != nullptr && dessin != nullptr) {
        trouve = ChercherPntC(base, dessin, &s, &c, &snaps, rayon, kMasqueVisible, touches.option ? 1 : 0,
                              T.fFiltre);
        T.SetLastPntS(u, c, base, P);
        // The point takes the position of the constrained point found, so that s and c agree.
        c.GetPt(&s, base);
    } else {
        T.SetLastPntS(u, s, base, P);
    }
    // An element found wins over the grid.
    if (trouve == 0 && calage)
        if (CalageTrame caler = GetCalageTrame()) {
            caler(trame, s, dessin, rayon);
            T.SetLastPntS(u, s, base, P);
        }
    if (contrainte) {
        s = ContraindrePoint(dessin, T.LastClickPt(), s, trame.fAngle.Get());
        // A constrained capture is always a free point.
        T.SetLastPntS(u, s, base, P);
    }
    if (autre) {
        dessin->SetPlanTravail(origineTravail, normaleTravail);
        trame.fOrigineU.Set(trameU);
        trame.fOrigineV.Set(trameV);
    }
    T.fPointCourant = s;
    return s;
}
