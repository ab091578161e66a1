/*
 * Turns a press on the view into a new observer and target. DoMouseDown keeps the press as a point
 * of the projection plane; Do turns it back into a point in space, works out the walking step from
 * the document's settings, hands the new pair to ResetPhoto and has the document drawn again.
 */
#include "tools/FoncChoixProj.h"

#include "application/TKivDoc.h"
#include "foundation/Alerte.h"
#include "geometry/Projection.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/Couleur.h"
#include "views/TDessin.h"

FoncChoixProj::FoncChoixProj(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
}

void FoncChoixProj::Reticule(XPoint3& c) {
    TDessin* d = GetDessin();
    if (d == nullptr)
        return;
    d->StartPath();
    d->DrawMarker(c, 5, ColorFromClut(0));
    d->DrawMarker(c, 1, ColorFromClut(0));
    d->EndPath();
}

int16_t FoncChoixProj::DoMouseDown() {
    if (TDessin* d = GetDessin())
        fPointBas = d->Projette(LastPt());
    return FonctionEtat::DoMouseDown();
}

int16_t FoncChoixProj::Do() {
    fNbClics = 0;
    TDessin* d = GetDessin();
    if (d == nullptr || d->GetProj() == nullptr || fDoc == nullptr ||
        fDoc->GetPreferences() == nullptr)
        return 0;
    const ProjParam& reglages = *fDoc->GetPreferences()->fProjParam;
    XPoint3 obs = d->GetObsClic();
    XPoint3 cible;
    XVecteur3 n;
    d->GetPlanProj(cible, n);
    const XPoint3 p = d->GetProj()->DeProjette(fPointBas);
    const XVecteur3 v1 = cible - obs;
    XVecteur3 v2 = p - obs;
    v2.Normer(reglages.fPas.Get());
    // v2 already has the step length, so dropping z shortens the walk: a step of 1000 along (0.6,
    // 0, 0.8) moves the observer by 600.
    if (reglages.fOptions[0] != 0)
        v2.z = 0;
    // A null step (a walking step of 0, or straight up or down with the
    // horizontal walk) would put the target onto the observer: the viewpoint
    // stays as it is.
    if (v2.EstPresqueVide() || v1.EstPresqueVide()) {
        fDoc->Tracer(3);
        return 0;
    }
    if (!IsKivOptionKeyDown())
        obs = reglages.fOptions[1] != 0 ? obs + v2 : obs - v2;
    // v2 is stretched from the step to the old viewing distance and laid from the observer as just
    // moved, so this must follow the change of obs. With option 3 set the target stays where it
    // was.
    v2.Normer(v1.Norme());
    if (reglages.fOptions[3] == 0)
        cible = obs + v2;
    d->ResetPhoto(cible, obs);
    fDoc->Tracer(3);
    return 0;
}
