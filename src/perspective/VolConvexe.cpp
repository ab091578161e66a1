/*
 * Fills a buffer with face records and turns them into a single plane set. Both mask methods go
 * through CalculListe, which has PlansFace rebuild each face with edge flags worked out against
 * the whole volume, then gathers the planes in a set built at the end of the list. Working out
 * those flags calls back Voir on the volume, so every face must be in place before a mask is asked
 * for.
 */
#include "perspective/VolConvexe.h"

#include <new>

#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/VolFac3.h"

namespace {

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersVol, "VolConvexe");
}

// Planes a face gives at most: four edges and its own plane.
constexpr int32_t kPlansParFace = 5;

// The planes of one face, its edge flags taken from the whole volume seen
// from the observer. The face in the buffer is left as it is.
int32_t PlansFace(const VolPers& face, const VolPers& volume, const PVec3& obs, bool anti,
                  XPlan* plans) {
    // SetBord needs a face it can write to, so a local copy is flagged, after Init has cleared its
    // flags. A face of any other kind yields no plane.
    if (const auto* t = dynamic_cast<const VolFac3*>(&face)) {
        VolFac3 f;
        f.Init(t->GetCoins());
        f.SetBord(volume, obs);
        return anti ? f.CalculAntiEqS(plans, obs) : f.CalculVEq(plans, obs);
    }
    if (const auto* q = dynamic_cast<const VolFac4*>(&face)) {
        VolFac4 f;
        f.Init(q->GetCoins());
        f.SetBord(volume, obs);
        return anti ? f.CalculAntiEqS(plans, obs) : f.CalculVEq(plans, obs);
    }
    return 0;
}

}  // namespace

void VolConvexe::Init() {
    SetNbElem(0);
    fPlat = 0;
    StockeTaille(EvalueTaille());
}

uint32_t VolConvexe::CalculTaille() const {
    const uint32_t t = SommeMembres(EvalueTaille());
    StockeTailleConteneur(t);
    return t;
}

void VolConvexe::AjouteFac3(const XPoint3* trois) {
    if (IsNotTailleDispo(VolFac3::EvalueTaille())) {
        Bug(351, __LINE__);
        return;
    }
    // The face is constructed straight in the buffer, hence the room test before it; it belongs to
    // the volume only once accepted.
    VolFac3* f = new (GetSuivant()) VolFac3();
    f->Init(trois);
    if (!AccepteSuivant())
        Bug(352, __LINE__);
}

void VolConvexe::AjouteFac4(const XPoint3* quatre) {
    if (IsNotTailleDispo(VolFac4::EvalueTaille())) {
        Bug(353, __LINE__);
        return;
    }
    VolFac4* f = new (GetSuivant()) VolFac4();
    f->Init(quatre);
    if (!AccepteSuivant())
        Bug(354, __LINE__);
}

void VolConvexe::AjouteLeSuivant() {
    if (IsNotTailleDispo(PersElem::EvalueTaille())) {
        Bug(852, __LINE__);
        return;
    }
    if (!AccepteSuivant())
        Bug(350, __LINE__);
}

Envelope VolConvexe::GetVolume() const {
    Envelope e;
    e.Init();
    MAJ(e);
    return e;
}

void VolConvexe::MAJ(Envelope& e) const {
    PourChaque([&](const VolPers& f) { f.MAJ(e); });
}

uint32_t VolConvexe::GetTailleMasque() const {
    // This is an upper bound: six quadrilaterals reserve 30 planes, though edges off the outline
    // give none.
    return Faclip::EvalueTaille(kPlansParFace * GetNbElem());
}

// Building a mask asks this once per edge of each face: six quadrilaterals make 24 calls, each
// looking at up to six faces.
int32_t VolConvexe::Voir(const XPlan& plan) const {
    RegleCote regle;
    const VolPers* m = GetFirst();
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        if (!regle.Ajoute(m->Voir(plan), true))
            break;
        m = GetNext(m);
    }
    return regle.Reponse();
}

void VolConvexe::CalculEqV(EqListe& liste, const PVec3& obs) const {
    CalculListe(liste, obs, false);
}

void VolConvexe::CalculAntiEq(EqListe& liste, const PVec3& obs) const {
    CalculListe(liste, obs, true);
}

void VolConvexe::CalculListe(EqListe& liste, const PVec3& obs, bool anti) const {
    if (EstVide()) {
        Bug(anti ? 357 : 355, __LINE__);
        return;
    }
    if (liste.IsNotTailleDispo(Faclip::EvalueTaille())) {
        Bug(anti ? 358 : 356, __LINE__);
        return;
    }
    const uint32_t libre = liste.GetTailleDispo();
    Faclip* masque = new (liste.GetSuivant()) Faclip();
    if (anti)
        masque->InitClip();
    else
        masque->InitFac();
    masque->SetTaille(libre);
    const int32_t nbMax = Faclip::GetNbEqMax(libre);
    bool plein = false;
    PourChaque([&](const VolPers& face) {
        if (plein)
            return;
        XPlan plans[kPlansParFace];
        const int32_t n = PlansFace(face, *this, obs, anti, plans);
        bool ajoute;
        // n counts the face plane itself, so a flat volume takes only faces with at least one
        // outline edge. Otherwise a face whose plane holds the observer, seen edge-on, is dropped.
        if (EstPlat())
            ajoute = n > 1;
        else
            ajoute = n > 0 && (plans[0].Voir(obs) != kPA || obs.IsNul());
        if (!ajoute)
            return;
        // The list's room bounds the set: planes beyond it would be written
        // past the end of the buffer.
        if (masque->GetNbEq() + n > nbMax) {
            // PourChaque has no early exit, so this flag makes the remaining faces return at once.
            // With room for 12 planes, 9 stored and 4 to add, the whole set is given up:
            // AjouteLeSuivant is not reached and the list does not take the partial set.
            plein = true;
            return;
        }
        masque->AjouteEq(n, plans);
    });
    if (plein) {
        Bug(anti ? 358 : 356, __LINE__);
        return;
    }
    liste.AjouteLeSuivant();
}
