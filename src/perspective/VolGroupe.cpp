/*
 * Fills a volume record in place, then answers for its members together, trying their common box
 * before any member. A new member is built at the group's end, accepted, and only then added to
 * the box, so the box covers accepted members alone. CalculListe and CalculMasque treat no member,
 * one member and several as three cases, and only the last opens a sub-list. A failure raises a
 * numbered anomaly and returns early.
 */
#include "perspective/VolGroupe.h"

#include <new>

#include "perspective/BilanPers.h"
#include "perspective/EnvelopePers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PrmPers.h"
#include "perspective/VolFac3.h"

VolGroupe* VolPers::fAuxil = nullptr;

namespace {
void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersVol, "VolGroupe");
}
}  // namespace

// The group lives inside zone, so zone must be aligned for it and outlive fAuxil. The constructor
// already empties the group; the second Init is there to give it its room.
VolGroupe* VolPers::InitAuxil(char* zone, uint32_t taille) {
    VolGroupe* g = new (zone) VolGroupe();
    g->Init(taille);
    fAuxil = g;
    return g;
}

void VolGroupe::Init() {
    SetNbElem(0);
    fBoite.Init();
    StockeTaille(EvalueTaille());
}

uint32_t VolGroupe::CalculTaille() const {
    const uint32_t t = SommeMembres(EvalueTaille());
    StockeTailleConteneur(t);
    return t;
}

// The sub-group is handed all the room this group has left, so nothing else may be built at this
// end until it is filled and accepted with AjouteLeSuivant.
VolGroupe* VolGroupe::GetSGroupe() {
    if (IsNotTailleDispo(EvalueTaille())) {
        Bug(328, __LINE__);
        return nullptr;
    }
    const uint32_t libre = GetTailleDispo();
    VolGroupe* g = new (GetSuivant()) VolGroupe();
    g->Init(libre);
    return g;
}

void VolGroupe::AjouteLeSuivant() {
    // The record is located before AccepteSuivant, because acceptance moves the end and
    // GetSuivantVol would then point behind it.
    const VolPers* r = GetSuivantVol();
    if (!AccepteSuivant()) {
        Bug(329, __LINE__);
        return;
    }
    r->MAJ(fBoite);
}

void VolGroupe::AjouteFac3(const XPoint3* trois) {
    if (IsNotTailleDispo(VolFac3::EvalueTaille())) {
        Bug(330, __LINE__);
        return;
    }
    VolFac3* f = new (GetSuivant()) VolFac3();
    f->Init(trois);
    if (!AccepteSuivant()) {
        Bug(331, __LINE__);
        return;
    }
    f->MAJ(fBoite);
}

void VolGroupe::AjouteFac4(const XPoint3* quatre) {
    if (IsNotTailleDispo(VolFac4::EvalueTaille())) {
        Bug(332, __LINE__);
        return;
    }
    VolFac4* f = new (GetSuivant()) VolFac4();
    f->Init(quatre);
    if (!AccepteSuivant()) {
        Bug(333, __LINE__);
        return;
    }
    f->MAJ(fBoite);
}

uint32_t VolGroupe::GetTailleMasque() const {
    // The header and the 11-plane mask are counted even for a group of one member, which opens no
    // sub-list, so the sum remains an upper bound.
    uint32_t t = EqListe::EvalueTaille() + Faclip::EvalueTaille(11);
    PourChaque([&](const VolPers& m) { t = AjouteSature(t, m.GetTailleMasque()); });
    return t;
}

int32_t VolGroupe::Voir(const XPlan& plan) const {
    const int32_t boite = fBoite.VisibleGlobal(plan);
    if (boite == kVI || boite == kCA)
        return boite;
    // Reached when the box does not lie wholly on one side. One member on kVI and another on kCA
    // then give kPA, although neither crosses the plane.
    RegleCote regle;
    const VolPers* m = GetFirst();
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        if (!regle.Ajoute(m->Voir(plan), true))
            break;
        m = GetNext(m);
    }
    return regle.Reponse();
}

void VolGroupe::CalculListe(EqListe& liste, const PVec3& obs, int32_t decisif, bool anti) const {
    if (GetNbElem() == 0)
        return;
    if (GetNbElem() == 1) {
        if (anti)
            GetFirst()->CalculAntiEq(liste, obs);
        else
            GetFirst()->CalculEqV(liste, obs);
        return;
    }
    EqListe* s = liste.GetSGroupe(decisif);
    if (s == nullptr) {
        Bug(anti ? 335 : 334, __LINE__);
        return;
    }
    s->SetProprio(GetProprio());
    // The box's masks first: they become the sub-list's global mask.
    if (anti)
        CreeAntiEquation(fBoite, *s, obs);
    else
        CreeEquation(fBoite, *s, obs);
    PourChaque([&](const VolPers& m) {
        if (anti)
            m.CalculAntiEq(*s, obs);
        else
            m.CalculEqV(*s, obs);
    });
    liste.AjouteLeSuivant();
}

void VolGroupe::CalculEqV(EqListe& liste, const PVec3& obs) const {
    CalculListe(liste, obs, kCA, false);
}

void VolGroupe::CalculAntiEq(EqListe& liste, const PVec3& obs) const {
    CalculListe(liste, obs, kVI, true);
}

void VolGroupe::CalculMasque(PrmPers& prm) const {
    if (GetNbElem() == 0)
        return;
    if (GetNbElem() == 1) {
        GetFirst()->CalculMasque(prm);
        return;
    }
    PrmPers s;
    if (!s.InitSousMasque(prm, prm.GetCacheInt(), static_cast<uint32_t>(GetProprio()))) {
        Bug(336, __LINE__);
        return;
    }
    // The box's mask first: it becomes the sub-list's global mask.
    ::CalculMasque(fBoite, s);
    PourChaque([&](const VolPers& m) { m.CalculMasque(s); });
    // The sub-list joins prm only after the members have filled it through s.
    prm.AjouteSousMasque();
    prm.SetObsInStone(s);
}

void VolGroupe::CalculMasqueInterCoupe(PrmPers& prm, int32_t tranche) const {
    if (prm.GetCoupe().IsInInterPlan(fBoite, tranche) == kVI)
        return;
    PourChaque([&](const VolPers& m) { m.CalculMasqueInterCoupe(prm, tranche); });
}
