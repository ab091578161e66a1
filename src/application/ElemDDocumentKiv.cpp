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

int32_t Borne(int32_t v, int32_t bas, int32_t haut) {
    return v < bas ? bas : v > haut ? haut : v;
}

}  // namespace

void PersVersDessin(const PersParam& p, ElemD::Perspective& d) {
    d.option = p.fEntier;
    d.segments = p.fSegm;
    d.mono = p.fMono;
    d.couleur = p.fCouleur.Get();
    d.couleurGris = p.fCouleur2.Get();
    d.faces = p.fFace;
    d.ombre = p.fModeOmbre;
    d.option1 = p.fCercles;
    d.option2 = p.fPoints;
    d.date[0] = p.fJour.Get();
    d.date[1] = p.fMois.Get();
    d.date[2] = p.fAnnee.Get();
    d.date[3] = p.fHeure.Get();
    d.date[4] = p.fMinute.Get();
    d.latitude = p.fLatitude.Get();
    d.attenuationOmbre = p.fOnbr.Get();
    d.attenuationLumiere = p.fUShort18.Get();
    d.nord = p.fNord.Get();
    d.visi = p.fVisi.Get();
    d.section = p.GetCoupe();
    d.option3 = p.fOptionsFin[4];
}

void DessinVersPers(const ElemD::Perspective& d, PersParam& p) {
    p.fEntier = d.option;
    p.fSegm = d.segments;
    p.fMono = d.mono;
    p.fCouleur.Set(d.couleur);
    p.fCouleur2.Set(d.couleurGris);
    p.fFace = d.faces;
    p.fModeOmbre = d.ombre;
    p.fMenuOmbre.Set(static_cast<uint16_t>(d.ombre + 1));
    p.fCercles = d.option1;
    p.fPoints = d.option2;
    p.fJour.Set(d.date[0]);
    p.fMois.Set(d.date[1]);
    p.fAnnee.Set(d.date[2]);
    p.fHeure.Set(d.date[3]);
    p.fMinute.Set(d.date[4]);
    p.fLatitude.Set(d.latitude);
    p.fOnbr.Set(d.attenuationOmbre);
    p.fUShort18.Set(d.attenuationLumiere);
    p.fNord.Set(d.nord);
    p.fVisi.Set(d.visi);
    p.SetCoupe(d.section);
    p.fOptionsFin[4] = d.option3;
}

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

bool ElemDDocumentKiv::Editer(TKivDoc* document, ElemD& drawing, bool court) {
    char nom[ElemD::kTailleNom] = {};
    drawing.GetName(nom);
    std::string texte = nom;
    std::vector<DialogField> champs;
    champs.push_back({kChampGenre, drawing.GetKind() + 1, {}, false, true});
    if (!court) {
        champs.push_back({kChampPlan, drawing.GetPlanEnv(), {}, false, true});
        champs.push_back({kChampSens, drawing.GetPlanInverse(), {}, false, true});
        champs.push_back({kChampCoupe, drawing.GetCoupe(), {}, false, true});
        champs.push_back({kChampVue, 0, {}, false, true});
        champs.push_back({kChampPers, 0, {}, false, true});
    }
    if (!kiv::platform::GetListDialogs().EditRecord(document, court ? kTemplateCourt : kTemplateComplet, texte,
                                                    ElemD::kTailleNom - 1, champs))
        return false;
    ElemD copie;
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
                copie.SetIndexPhoto(dessin->GetIndexPhoto());
                copie.SetPhoto(dessin->GetCurrentPhoto());
            }
        }
        DialogField* pers = kiv::platform::FindField(champs, kChampPers);
        PreferenceDoc* prefs = GetPreferenceDoc(document);
        if (pers != nullptr && pers->value != 0 && prefs != nullptr && prefs->fPersParam != nullptr) {
            ElemD::Perspective p = copie.GetPerspective();
            PersVersDessin(*prefs->fPersParam, p);
            copie.SetPerspective(p);
        }
    }
    drawing.SetElemD(&copie);
    return true;
}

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
