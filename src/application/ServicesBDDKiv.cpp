/*
 * Answers the database's requests by passing them to the document, the view or the mask list
 * concerned. Property dialogs go another way: the setters store function pointers at file scope,
 * and the Edit methods call whatever is stored there. Until a setter has run, or after it was
 * given null, the matching Edit method answers false, the same answer as a cancelled dialog.
 */
#include "application/ServicesBDDKiv.h"

#include "application/TKivDoc.h"
#include "database/DessinBDD.h"
#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "perspective/EqListe.h"
#include "views/TDessin.h"

PreferenceDoc* ServicesBDDKiv::PreferencesDocument(TKivDoc* document) {
    return document != nullptr ? document->GetPreferences() : nullptr;
}

void ServicesBDDKiv::TraceBoite(TDessin* dessin, const XPoint3& min, const XPoint3& max) {
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return;
    // Restarted before the drawing so that the box's dashes do not carry on from whatever was
    // stroked before it.
    contexte->RestartDash();
    contexte->DrawBoite(min, max);
}

int32_t ServicesBDDKiv::VisibiliteBoite(EqListe* masks, const XPoint3& min, const XPoint3& max) {
    constexpr int32_t kND = 0x5F5F4E44;  // '__ND'
    if (masks == nullptr)
        return kND;
    const EqPers* premier = masks->GetFirst();
    if (premier == nullptr)
        return kND;
    Envelope boite;
    boite.InitMinMax(min, max);
    return premier->ExactVoir(boite);
}

bool ServicesBDDKiv::PlanTravail(TDessin* dessin, XPlan& plane) {
    if (dessin == nullptr)
        return false;
    dessin->GetPlanTravail(plane);
    return true;
}

namespace {
// One pointer for the whole process, not one per document; the document travels as an argument of
// the call.
ServicesBDDKiv::EditeurElement gEditeurElement = nullptr;
}

bool ServicesBDDKiv::EditElement(TKivDoc* document, ElemBase& element) {
    return gEditeurElement != nullptr && gEditeurElement(document, element);
}

void ServicesBDDKiv::SetEditeurElement(EditeurElement editeur) {
    gEditeurElement = editeur;
}

ServicesBDDKiv::EditeurElement ServicesBDDKiv::GetEditeurElement() {
    return gEditeurElement;
}

namespace {
ServicesBDDKiv::EditeurCalque gEditeurCalque = nullptr;
ServicesBDDKiv::EditeurReglageCalque gEditeurReglage = nullptr;
}  // namespace

bool ServicesBDDKiv::EditCalque(TKivDoc* document, ECalque& calque) {
    return gEditeurCalque != nullptr && gEditeurCalque(document, calque);
}

bool ServicesBDDKiv::EditReglageCalque(TKivDoc* document, EReglageCalque& reglage) {
    return gEditeurReglage != nullptr && gEditeurReglage(document, reglage);
}

// Both pointers are replaced together: a null argument removes that dialog even when one was
// installed before.
void ServicesBDDKiv::SetEditeursCalque(EditeurCalque calque, EditeurReglageCalque reglage) {
    gEditeurCalque = calque;
    gEditeurReglage = reglage;
}

ServicesBDDKiv::EditeurCalque ServicesBDDKiv::GetEditeurCalque() {
    return gEditeurCalque;
}

ServicesBDDKiv::EditeurReglageCalque ServicesBDDKiv::GetEditeurReglageCalque() {
    return gEditeurReglage;
}

ServicesBDDKiv& GetServicesBDDKiv() {
    static ServicesBDDKiv services;
    return services;
}
