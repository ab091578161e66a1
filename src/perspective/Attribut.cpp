#include "perspective/Attribut.h"

#include "perspective/DessinPers.h"

void Attribut::Init() {
    fTexture = 0;
    fEpais = 0;
    fBrosse = 0;
    fCouleurSeg = 0;
    fCouleurFac = 0;
    fLayer = 1;
    fId = 0;
    fSousId = 0;
    fBase = nullptr;
}

void Attribut::Init(const Attribut& a) {
    fTexture = a.fTexture;
    fEpais = a.fEpais;
    fBrosse = a.fBrosse;
    fCouleurSeg = a.fCouleurSeg;
    fCouleurFac = a.fCouleurFac;
    fLayer = a.fLayer;
    fId = a.fId;
    fSousId = a.fSousId;
    fBase = a.fBase;
}

void Attribut::SelectPen(TDessin* dessin) const {
    if (DessinPers* d = ContextePers(dessin))
        d->SelectPen(fTexture, fEpais, fCouleurSeg);
}

void Attribut::SelectBrush(TDessin* dessin) const {
    if (DessinPers* d = ContextePers(dessin))
        d->SelectBrush(fBrosse, fCouleurFac);
}

void ModifAttribut::Init() {
    fValeurs.Init();
    SetFlags(1);
}

void ModifAttribut::Init(const Attribut& a) {
    fValeurs.Init(a);
    SetFlags(1);
}

void ModifAttribut::Init(const ModifAttribut& m) {
    fValeurs.Init(m.fValeurs);
    fTexture = m.fTexture;
    fEpais = m.fEpais;
    fCouleurSeg = m.fCouleurSeg;
    fCouleurFac = m.fCouleurFac;
    fBrosse = m.fBrosse;
    fLayer = m.fLayer;
    fHachure = m.fHachure;
}

void ModifAttribut::Modifier(Attribut& a) const {
    if (fTexture != 0)
        a.SetTexture(fValeurs.GetTexture());
    if (fEpais != 0)
        a.SetEpais(fValeurs.GetEpais());
    if (fBrosse != 0)
        a.SetBrosse(fValeurs.GetBrosse());
    if (fLayer != 0)
        a.SetLayer(fValeurs.GetLayer());
    if (fCouleurSeg != 0)
        a.SetCouleurSeg(fValeurs.GetCouleurSeg());
    if (fCouleurFac != 0)
        a.SetCouleurFac(fValeurs.GetCouleurFac());
}

bool ModifAttribut::EstVide() const {
    return fTexture == 0 && fEpais == 0 && fBrosse == 0 && fLayer == 0 && fHachure == 0 &&
           !IsCouleurFixe();
}

bool ModifAttribut::CacheTout() const {
    return (fTexture != 0 && fValeurs.GetTexture() == -1) ||
           (fEpais != 0 && fValeurs.GetEpais() == -1);
}
