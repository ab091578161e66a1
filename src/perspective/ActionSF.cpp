/*
 * Turns the four-corner sub-facets handed to ActionFace4 into database elements. The hatched form
 * writes one contour per call, while the multi-face form fills a single element reserved by Init
 * and registers it only in Termine, so its calls must run Init, ActionFace4 for each sub-facet,
 * then Termine. The projected variants flatten a copy of the corners and then follow the same
 * path. Failures go to gBilanPers under a number that tells class and step apart.
 */
#include "perspective/ActionSF.h"

#include "database/BaseDD.h"
#include "elements/MultiFace.h"
#include "geometry/Projection.h"
#include "perspective/BaseDDPers.h"
#include "perspective/BilanPers.h"
#include "perspective/ServicesBDDPers.h"

namespace {

const char* const kFichier = "Source/S2/Pers/S/PersProc";

}  // namespace

void ActionSFHachure::Init(BaseDD* base, const Attribut& a, uint32_t brosse) {
    fBase = base;
    // Only the address is kept, so the attribute must outlive the action.
    fAttribut = &a;
    fBrosse = brosse;
}

bool ActionSFHachure::Ajouter(const XPoint3* quatre, int32_t reference) {
    if (fBase != nullptr && fAttribut != nullptr &&
        kiv::perspective::AjouterContour34(*fBase, quatre, *fAttribut, fBrosse) != 0)
        return true;
    // AjouterContour34 logs its own cause first (675 or 694); this second entry tells which action
    // was running, 813 for the plain form and 814 for the projected one.
    gBilanPers.SetBug(reference, __LINE__, kFichier, reference == 813 ? "ActionSFHachure" : "ActionSFPHachure");
    return false;
}

bool ActionSFHachure::ActionFace4(XPoint3* quatre) { return Ajouter(quatre, 813); }

void ActionSFPHachure::Init(BaseDD* base, Projection* projection, const Attribut& a, uint32_t brosse) {
    ActionSFHachure::Init(base, a, brosse);
    fProjection = projection;
}

bool ActionSFPHachure::ActionFace4(XPoint3* quatre) {
    XPoint3 plats[4];
    for (int32_t i = 0; i < 4; ++i)
        plats[i] = fProjection != nullptr ? fProjection->BDDToProj2Z0(quatre[i]) : quatre[i];
    return Ajouter(plats, 814);
}

bool ActionSFMultiFace::Reserver(BaseDD* base, const Attribut& a, int32_t n) {
    fBase = base;
    // Cleared first, so that a failed reservation cannot leave the previous multi-face in use.
    fMultiFace = nullptr;
    if (base == nullptr || n < 0)
        return false;
    // Sized for four separate corners per sub-facet: n = 10 asks for 40 points and 10 facets.
    const uint32_t taille = MultiFace::EvalueTaille(4 * static_cast<uint32_t>(n), 0, 0, static_cast<uint32_t>(n));
    if (taille != 0)
        fMultiFace = kiv::perspective::GetMultiFace(*base, taille, a);
    return fMultiFace != nullptr;
}

bool ActionSFMultiFace::Init(BaseDD* base, const Attribut& a, int32_t n) {
    if (Reserver(base, a, n))
        return true;
    gBilanPers.SetBug(815, __LINE__, kFichier, "ActionSFMultiFace");
    return false;
}

bool ActionSFMultiFace::ActionFace4(XPoint3* quatre) {
    if (fMultiFace != nullptr)
        fMultiFace->AjouterFacette4(quatre);
    return true;
}

void ActionSFMultiFace::Enregistrer(int32_t reference, int32_t ligne) {
    if (fMultiFace == nullptr || fBase == nullptr) {
        gBilanPers.SetBug(reference, ligne, kFichier, reference == 816 ? "ActionSFMultiFace" : "ActionSFPMultiFace");
        return;
    }
    fMultiFace->CalculEncombrement();
    fBase->AjouterElement(fMultiFace, 0, 0);
    fBase->Unlock();
    // Forgetting the element makes a second call log an anomaly instead of registering it twice.
    fMultiFace = nullptr;
}

void ActionSFMultiFace::Termine() { Enregistrer(816, __LINE__); }

bool ActionSFPMultiFace::Init(BaseDD* base, Projection* projection, const Attribut& a, int32_t n) {
    fProjection = projection;
    // Calls Reserver, not the parent's Init, so that a failure is logged once, as 817 and not 815.
    if (!Reserver(base, a, n)) {
        gBilanPers.SetBug(817, __LINE__, kFichier, "ActionSFPMultiFace");
        return false;
    }
    fMultiFace->FlagON(0x80000000u);
    return true;
}

bool ActionSFPMultiFace::ActionFace4(XPoint3* quatre) {
    XPoint3 plats[4];
    for (int32_t i = 0; i < 4; ++i)
        plats[i] = fProjection != nullptr ? fProjection->BDDToProj2Z0(quatre[i]) : quatre[i];
    return ActionSFMultiFace::ActionFace4(plats);
}

void ActionSFPMultiFace::Termine() { Enregistrer(818, __LINE__); }
