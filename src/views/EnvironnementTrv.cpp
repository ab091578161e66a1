/*
 * Captures the setup of a drawing context in a named record, applies it again in whole or in part,
 * and stores it in the document file. IEnvironnementTrv fills the fields from a context and Reset
 * sends them back, with SlotPourProjection choosing the viewpoint slot. The file record has no
 * deleted flag: Effacer changes the name to kNomEfface, and Read recognises that name to set the
 * flag again.
 */
#include "views/EnvironnementTrv.h"

#include <cstring>

#include "elements/ChampNom.h"
#include "foundation/Chaine.h"
#include "foundation/Alerte.h"
#include "foundation/TKivFile.h"
#include "views/ContexteVue.h"
#include "views/EnvListe.h"

EnvironnementTrv::EnvironnementTrv()
    : fEfface(0), fNom{}, fNumerateur(0), fDenominateur(0), fTypeProj(0), fTypeClip(0), fReserve(0.0) {
    taille = tailleMax = sizeof(EnvironnementTrv);
}

EnvironnementTrv::~EnvironnementTrv() = default;

void EnvironnementTrv::GetName(char* out) {
    if (out == nullptr)
        return;
    std::memcpy(out, fNom, kTailleNom);
    out[kTailleNom - 1] = '\0';
}

void EnvironnementTrv::SetName(const char* name) {
    CopierChamp(fNom, name, kTailleNom);
    CompleterChaine(fNom, kTailleNom, '\0');
}

bool EnvironnementTrv::EstEffacable() {
    return fEfface != 0;
}

int16_t EnvironnementTrv::Effacer() {
    fEfface = 1;
    SetName(kNomEfface);
    return 1;
}

// No use count is kept here: the state always answers that it is unused, and MAJNbUsed does
// nothing.
bool EnvironnementTrv::IsNotUsed(void*) {
    return true;
}

void EnvironnementTrv::MAJNbUsed(void*) {}

void EnvironnementTrv::IEnvironnementTrv(const char* name) {
    fEfface = 0;
    taille = tailleMax = sizeof(EnvironnementTrv);
    SetName(name);
}

void EnvironnementTrv::IEnvironnementTrv(ContexteVue* context, const char* name) {
    fEfface = 0;
    taille = tailleMax = sizeof(EnvironnementTrv);
    if (context != nullptr) {
        context->GetEchelle(fOrigineFenetre, fNumerateur, fDenominateur);
        context->GetPlanTravail(fOriginePlan, fNormalePlan);
        fObs = context->GetObsClic();
        // GetPlanProj gives a point and a normal; only the point is kept, as the target.
        XVecteur3 normale;
        context->GetPlanProj(fCible, normale);
        fTypeProj = context->GetTypeProj();
        fTypeClip = context->GetTypeClip();
    }
    SetName(name != nullptr ? name : GetKivMessage(kMessageNomEnv));
}

void EnvironnementTrv::Reset(ContexteVue* context, unsigned char viewpoint, unsigned char plane,
                             unsigned char window) {
    if (context == nullptr)
        return;
    XPoint2 origine;
    int32_t numerateur = 1;
    int32_t denominateur = 1;
    // The scale comes first because the viewpoint below is built with it. When the window is not
    // applied, the context's own scale is read instead, so that changing the viewpoint alone does
    // not bring back the saved scale.
    if (window != 0) {
        origine = fOrigineFenetre;
        numerateur = fNumerateur;
        denominateur = fDenominateur;
        context->SetScale(origine, numerateur, denominateur, 1);
    } else {
        context->GetEchelle(origine, numerateur, denominateur);
    }
    if (viewpoint != 0)
        context->SelectPhoto(GetSlotPhoto(), Photo(fCible, fObs, numerateur, denominateur, origine));
    if (plane != 0)
        context->SetPlanTravail(fOriginePlan, fNormalePlan);
    context->MiseAJourClipVol();
}

int16_t EnvironnementTrv::SlotPourProjection(int32_t typeProjection, int16_t typeClip) {
    switch (typeProjection) {
    case 3:  // conic
    case 5:  // curvilinear
        return 2;
    case 6:  // axonometric
        // The clip type counts only here: type 6 gives 3 with clip 2, 4 with clip 3 and 1 with
        // clip 0, while type 3 gives 2 whatever the clip.
        return typeClip == 2 ? 3 : typeClip == 3 ? 4 : 1;
    case 8:
        return 5;
    case 9:
        return 6;
    default:
        return 0;
    }
}

int16_t EnvironnementTrv::Write(TKivFile* file) {
    if (file == nullptr)
        return -1;
    CompleterChaine(fNom, kTailleNom, '\0');
    int16_t err = file->Write(fOrigineFenetre);
    err |= file->Write(fNumerateur);
    err |= file->Write(fDenominateur);
    err |= file->Write(&fOriginePlan, 1);
    XPoint3 normale(fNormalePlan.x, fNormalePlan.y, fNormalePlan.z);
    err |= file->Write(&normale, 1);
    err |= file->Write(&fCible, 1);
    err |= file->Write(&fObs, 1);
    // The clip type precedes the projection type in the file, the reverse of the member order;
    // Read must keep to this.
    err |= file->Write(fTypeClip);
    err |= file->Write(fTypeProj);
    err |= file->Write(fReserve);
    err |= file->Write(fNom, kTailleNom);
    return err;
}

int16_t EnvironnementTrv::Read(TKivFile* file) {
    if (file == nullptr)
        return -1;
    int16_t err = file->Read(&fOrigineFenetre);
    err |= file->Read(&fNumerateur);
    err |= file->Read(&fDenominateur);
    err |= file->Read(&fOriginePlan, 1);
    XPoint3 normale;
    int16_t e = file->Read(&normale, 1);
    if (e == 0)
        fNormalePlan.Init(normale.x, normale.y, normale.z);
    err |= e;
    err |= file->Read(&fCible, 1);
    err |= file->Read(&fObs, 1);
    err |= file->Read(&fTypeClip);
    err |= file->Read(&fTypeProj);
    err |= file->Read(&fReserve);
    err |= file->Read(fNom, kTailleNom);
    CompleterChaine(fNom, kTailleNom, '\0');
    // The flag is rebuilt from the name, which makes kNomEfface a reserved name.
    fEfface = std::strcmp(fNom, kNomEfface) == 0 ? 1 : 0;
    return err;
}

void EnvironnementTrv::DoNeedDiskSpace(int32_t& size) {
    // The sum of what Write puts out: 16 bytes of window origin, 8 of scale, 96 for the plane's
    // origin and normal, the target and the observer, 6 of types, 8 for fReserve and 64 of name
    // make 198.
    size += kTailleFichier;
}
