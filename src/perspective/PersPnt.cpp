/*
 * Treats a point as one position with one visibility code, so masking is a yes or no decision
 * instead of a cut. The mask is asked once through VoirP; then either the point's own code changes
 * or a copy goes to an output group. Drawing and conversion hand position, value and attribute to
 * a context or service, and produce nothing when that is null.
 */
#include "perspective/PersPnt.h"

#include <new>

#include "geometry/Projection.h"
#include "perspective/BilanPers.h"
#include "perspective/DessinPers.h"
#include "perspective/EqPers.h"
#include "perspective/PersGroupe.h"
#include "perspective/ServicesBDDPers.h"

void PersPnt::Init(const XPoint3& p, double valeur, int32_t coupe) {
    PersObj::Init();
    SetAttribut();
    fPosition = p;
    fValeur = valeur;
    fCoupe = coupe;
}

void PersPnt::Init(const PersPnt& p) {
    PersObj::Init();
    SetAttribut(p);
    fPosition = p.fPosition;
    fValeur = p.fValeur;
    fCoupe = p.fCoupe;
}

void PersPnt::Copie(PersObj* place, uint32_t taille) const {
    PersPnt* c = new (place) PersPnt();
    c->SetTaille(taille);
    c->Init(*this);
}

Envelope PersPnt::GetVolume() const {
    Envelope e;
    e.Init(fPosition);
    return e;
}

void PersPnt::Trace(TDessin* dessin) const {
    // The attribute is tested before visibility, so a hidden point with an empty attribute still
    // reports 591.
    if (GetAttribut().EstVide()) {
        gBilanPers.SetBug(591, __LINE__, kFichierPersObj, "PersPnt");
        return;
    }
    if (EstVide())
        return;
    if (DessinPers* d = ContextePers(dessin))
        d->DrawPntB(fPosition, fValeur, GetAttribut());
}

void PersPnt::PartVisible(const EqPers& masque) {
    // Only the answer kCA changes the code, and a hidden point is never made visible again here.
    if (!EstVide() && masque.VoirP(fPosition) == kCA)
        fCoupe = kCA;
}

void PersPnt::PartieVisible(PersGroupe& sortie, const EqPers& masque) const {
    if (!EstVide() && masque.VoirP(fPosition) == kVI)
        sortie.AjoutePnt(*this);
}

void PersPnt::PartieCache(PersGroupe& sortie, const EqPers& masque) const {
    if (!EstVide() && masque.VoirP(fPosition) == kCA)
        sortie.AjoutePnt(*this);
}

void PersPnt::PartieVisibleCache(PersGroupe& visible, PersGroupe& cache,
                                 const EqPers& masque) const {
    if (EstVide())
        return;
    // Every answer other than kVI goes to the hidden group, so a point not yet hidden is offered
    // to exactly one group.
    if (masque.VoirP(fPosition) == kVI)
        visible.AjoutePnt(*this);
    else
        cache.AjoutePnt(*this);
}

void PersPnt::Intersection(PersGroupe& sortie, const XPlan& plan) const {
    if (plan.Distance(fPosition) <= fValeur)
        sortie.AjoutePnt(*this);
}

uint32_t PersPnt::GetTailleBDD() const {
    ServicesBDDPers* s = GetServicesBDDPers();
    return EstVide() || s == nullptr ? 0 : s->TaillePntB();
}

void PersPnt::GetBDD(BaseDD* base) const {
    if (EstVide())
        return;
    if (ServicesBDDPers* s = GetServicesBDDPers())
        s->AjoutePntB(base, fPosition, fValeur, GetAttribut());
}

void PersPnt::GetBDD(BaseDD* base, Projection* projection) const {
    if (EstVide())
        return;
    if (projection == nullptr) {
        GetBDD(base);
        return;
    }
    // Only the position is projected; the value is passed on unchanged.
    if (ServicesBDDPers* s = GetServicesBDDPers())
        s->AjoutePntB(base, projection->BDDToProj2Z0(fPosition), fValeur, GetAttribut());
}
