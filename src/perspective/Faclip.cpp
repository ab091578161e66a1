#include "perspective/Faclip.h"

#include <new>

#include "perspective/CoupFac.h"
#include "perspective/CoupSeg.h"
#include "perspective/PersObj.h"

void Faclip::InitFaclip(int32_t v) {
    EqPers::Init();
    if (v == kVI)
        SetClip();
    else
        SetVue(kVI, v);
}

void Faclip::SetPlan(const XPlan& p0, const XPlan& p1, const XPlan& p2, const XPlan& p3) {
    const XPlan quatre[4] = {p0, p1, p2, p3};
    SetPlan(4, quatre);
}

void Faclip::SetPlan(int32_t n, const XPlan* plans) {
    SetNbElem(0);
    OublieTaille();
    if (n > 0 && plans != nullptr)
        AjouteEq(n, plans);
}

void Faclip::Orienter(const XPoint3& dedans) {
    XPlan* p = Plans();
    for (int32_t i = 0; i < GetNbElem(); ++i)
        p[i].Orienter(dedans, fDefaut);
}

void Faclip::AjouteEq(int32_t k) {
    if (k <= 0)
        return;
    SetNbElem(GetNbElem() + k);
    OublieTaille();
}

void Faclip::AjouteEq(int32_t k, const XPlan* plans) {
    if (k <= 0 || plans == nullptr)
        return;
    XPlan* p = GetNouvelleEq();
    for (int32_t i = 0; i < k; ++i)
        new (p + i) XPlan(plans[i]);
    AjouteEq(k);
}

void Faclip::Copie(EqPers* place, uint32_t taille) const {
    Faclip* c = new (place) Faclip();
    c->SetTaille(taille);
    c->InitFaclip(fDefaut);
    c->SetPlan(GetNbElem(), Plans());
}

template <class F>
int32_t Faclip::Parcourir(F reponseDuPlan) const {
    int32_t r = fDefaut;
    const XPlan* p = Plans();
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        const int32_t a = reponseDuPlan(p[i]);
        if (a == fDecisif)
            return fDecisif;
        if (a == kPA)
            r = kPA;
    }
    return r;
}

int32_t Faclip::VoirP(const XPoint3& pt) const {
    return Parcourir([&](const XPlan& pl) { return pl.Voir(pt); });
}

int32_t Faclip::VoirPresque(const XPoint3& pt) const {
    return Parcourir([&](const XPlan& pl) { return pl.ContientPresqueC(pt) ? kPA : pl.Voir(pt); });
}

int32_t Faclip::VoirNP(int32_t n, const XPoint3* pts) const {
    return Parcourir([&](const XPlan& pl) { return pl.Voir(n, pts); });
}

int32_t Faclip::Voir(const Envelope& e) const {
    return Parcourir([&](const XPlan& pl) { return e.VisibleGlobal(pl); });
}

int32_t Faclip::VoirC(const PCercle& c) const {
    return Parcourir([&](const XPlan& pl) { return c.Voir(pl); });
}

int32_t Faclip::VoirB(const XPoint3* deux) const {
    int32_t r = fDefaut;
    const XPlan* p = Plans();
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        const int32_t a0 = p[i].Voir(deux[0]);
        const int32_t a1 = p[i].Voir(deux[1]);
        // Each end on the decisive side or on the plane: the plane decides.
        if (a0 != fDefaut && a1 != fDefaut)
            return fDecisif;
        if (a0 == fDecisif || a1 == fDecisif)
            r = kPA;
    }
    return r;
}

void Faclip::Couper(const XPoint3* deux, CoupSeg& coup) const {
    // Most segments of a drawing lie wholly on the visible side of every
    // plane of the window's volume: the answer is then the default one, as
    // the plane by plane cut below would find, without building any cut.
    if (fDefaut == kVI) {
        const XPlan* p = Plans();
        int32_t i = 0;
        while (i < GetNbElem() && p[i] * deux[0] >= 0 && p[i] * deux[1] >= 0)
            ++i;
        if (i == GetNbElem()) {
            coup.Init(kVI);
            return;
        }
    }
    CouperParPlans(Plans(), GetNbElem(), fDefaut, fDecisif, coup,
                   [deux](const XPlan& plan, CoupSegE& t) { t.InitCoup(deux[0], deux[1], plan); });
}

void Faclip::Couper(const PCercle& c, CoupSeg& coup) const {
    CouperParPlans(Plans(), GetNbElem(), fDefaut, fDecisif, coup,
                   [&c](const XPlan& plan, CoupSegE& t) { c.Coupe(plan, t); });
}

void Faclip::Couper(const XPoint3* quatre, CoupFac& coup) const {
    const XPlan* p = Plans();
    // A plane leaving the whole facet on its decisive side settles the
    // answer whatever the other planes cut: most facets of a large run lie
    // wholly outside most masks, and need no cut list at all.
    for (int32_t i = 0; i < GetNbElem(); ++i)
        if (CoupFac::IsVisibleGlobal(quatre, p[i], fDecisif)) {
            coup.Init(fDecisif);
            return;
        }
    coup.Init(fDefaut);
    CoupFac t;
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        t.InitCoup(quatre, p[i]);
        if (t.VisibleGlobal() == fDefaut)
            continue;
        coup.AjouterPA(t, fDecisif);
        if (coup.VisibleGlobal() == fDecisif)
            return;
    }
}

void Faclip::PartVisible(PersObj& objet) const {
    objet.PartVisible(*this);
}
