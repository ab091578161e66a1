/*
 * Links the named drawings and saved view states to their document, answering null where the
 * document is missing. Editing goes to the installed editor if there is one. Otherwise the
 * drawing's values fill dialog fields, the record dialog changes them, and a copy built from the
 * answers replaces the drawing once the dialog is accepted.
 */
#include "application/ElemDDocumentKiv.h"

#include <string>
#include <vector>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "platform/FourCharCode.h"
#include "platform/ListDialogs.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

namespace {

using kiv::platform::DialogField;

// Both bounds are included: between 0 and 65535, -5 becomes 0 and 70000 becomes 65535, so the
// casts to 16 bits in Editer cannot wrap.
int32_t Borne(int32_t v, int32_t bas, int32_t haut) {
    return v < bas ? bas : v > haut ? haut : v;
}

}  // namespace

ContexteVue* ElemDDocumentKiv::GetContexte(TKivDoc* document) {
    return document != nullptr ? document->GetDessin() : nullptr;
}

PreferenceDoc* ElemDDocumentKiv::GetPreferenceDoc(TKivDoc* document) {
    return document != nullptr ? document->GetPreferences() : nullptr;
}

EnvListe* ElemDDocumentKiv::GetEnvListe(TKivDoc* document) {
    BaseDD* base = document != nullptr ? document->GetBase() : nullptr;
    return base != nullptr ? static_cast<EnvListe*>(base->GetListeEnvTrv()) : nullptr;
}

namespace {
ElemDDocumentKiv::EditeurDessin gEditeurDessin = nullptr;
}  // namespace

void ElemDDocumentKiv::SetEditeurDessin(EditeurDessin editeur) { gEditeurDessin = editeur; }
ElemDDocumentKiv::EditeurDessin ElemDDocumentKiv::GetEditeurDessin() { return gEditeurDessin; }

bool ElemDDocumentKiv::Editer(TKivDoc* document, ElemD& drawing, bool court) {
    // An installed editor takes over completely, and its answer is returned as it is.
    if (gEditeurDessin != nullptr)
        return gEditeurDessin(document, drawing, court);
    char nom[ElemD::kTailleNom] = {};
    drawing.GetName(nom);
    std::string texte = nom;
    std::vector<DialogField> champs;
    // The pop-up counts from 1 and the kinds from 0: kind 2 is shown as item 3 and read back as 3
    // - 1 = 2.
    champs.push_back({kChampGenre, drawing.GetKind() + 1, {}, false, true});
    if (!court) {
        champs.push_back({kChampPlan, drawing.GetPlanEnv(), {}, false, true});
        champs.push_back({kChampSens, drawing.GetPlanInverse(), {}, false, true});
        champs.push_back({kChampCoupe, drawing.GetCoupe(), {}, false, true});
        // This box and the next ask for an action and hold no stored state, so they start at 0;
        // left that way, the drawing keeps its own viewpoint and perspective.
        champs.push_back({kChampVue, 0, {}, false, true});
        champs.push_back({kChampPers, 0, {}, false, true});
    }
    // The length passed leaves one place in the name buffer for the final zero. A refusal returns
    // before anything is written to the drawing.
    if (!kiv::platform::GetListDialogs().EditRecord(document, court ? kTemplateCourt : kTemplateComplet, texte,
                                                    ElemD::kTailleNom - 1, champs))
        return false;
    ElemD copie;
    // Starting from the drawing keeps the values that the short form does not ask for.
    copie.SetElemD(&drawing);
    copie.SetName(texte.c_str());
    if (DialogField* f = kiv::platform::FindField(champs, kChampGenre))
        copie.SetKind(Borne(f->value - 1, ElemD::kPlan, ElemD::kCoupe));
    if (!court) {
        if (DialogField* f = kiv::platform::FindField(champs, kChampPlan))
            copie.SetPlanEnv(static_cast<uint16_t>(Borne(f->value, 0, UINT16_MAX)));
        if (DialogField* f = kiv::platform::FindField(champs, kChampSens))
            copie.SetPlanInverse(f->value != 0 ? 1 : 0);
        if (DialogField* f = kiv::platform::FindField(champs, kChampCoupe))
            copie.SetCoupe(static_cast<uint16_t>(Borne(f->value, 0, UINT16_MAX)));
        DialogField* vue = kiv::platform::FindField(champs, kChampVue);
        if (vue != nullptr && vue->value != 0) {
            if (TDessin* dessin = document != nullptr ? document->GetDessin() : nullptr) {
                // The photo and its index are taken from the same view together, so that they stay
                // a matching pair.
                copie.SetIndexPhoto(dessin->GetIndexPhoto());
                copie.SetPhoto(dessin->GetCurrentPhoto());
            }
        }
        DialogField* pers = kiv::platform::FindField(champs, kChampPers);
        PreferenceDoc* prefs = GetPreferenceDoc(document);
        if (pers != nullptr && pers->value != 0 && prefs != nullptr && prefs->fPersParam != nullptr) {
            // Starts from the copy's own perspective, so that any part the conversion does not set
            // keeps its value.
            ElemD::Perspective p = copie.GetPerspective();
            PersVersDessin(*prefs->fPersParam, p);
            copie.SetPerspective(p);
        }
    }
    drawing.SetElemD(&copie);
    return true;
}

// The document and its database must hold the same number, so change it through here. An id of 0
// means no current drawing and passes false to the button's state.
void ElemDDocumentKiv::SetDessinCourant(TKivDoc* document, uint32_t id) {
    if (document == nullptr)
        return;
    document->fDessinCourant = id;
    // The database's current drawing, which the drawing switch turns
    // between shown alone and shown with every element.
    if (BaseDD* base = document->GetBase())
        base->dessinCourant = static_cast<int32_t>(id);
    document->UpdatePictButtonState(kiv::platform::FourCharCode("DRWG"), id > 0);
}

ContexteVue* EnvListeDocumentKiv::GetContexte(TKivDoc* document) {
    return document != nullptr ? document->GetDessin() : nullptr;
}

ElemDDocumentKiv& GetElemDDocumentKiv() {
    static ElemDDocumentKiv service;
    return service;
}

EnvListeDocumentKiv& GetEnvListeDocumentKiv() {
    static EnvListeDocumentKiv service;
    return service;
}
