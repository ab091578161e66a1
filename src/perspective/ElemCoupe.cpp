#include "perspective/ElemCoupe.h"

#include <cstring>

#include "elements/ChampNom.h"
#include "foundation/Chaine.h"
#include "foundation/TKivFile.h"
#include "perspective/CoupeListe.h"

ElemCoupe::ElemCoupe() : fEfface(0), fFlag2(0), fNom{} {
    taille = tailleMax = sizeof(ElemCoupe);
}

ElemCoupe::~ElemCoupe() = default;

int16_t ElemCoupe::IElemCoupe(const char* name, const CoupeParam* settings) {
    SetName(name);
    if (settings != nullptr)
        fParam = *settings;
    else
        fParam = CoupeParam();
    return 0;
}

bool ElemCoupe::Edit(TKivDoc* document) {
    CoupeListeDocument* source = GetCoupeListeDocument();
    return source != nullptr && source->Editer(document, *this);
}

void ElemCoupe::GetName(char* out) {
    if (out == nullptr)
        return;
    std::memcpy(out, fNom, kTailleNom);
    out[kTailleNom - 1] = '\0';
}

void ElemCoupe::SetName(const char* name) {
    CopierChamp(fNom, name, kTailleNom);
    CompleterChaine(fNom, kTailleNom, '\0');
}

bool ElemCoupe::EstEffacable() {
    return fEfface != 0;
}

int16_t ElemCoupe::Effacer() {
    fEfface = 1;
    return 1;
}

int16_t ElemCoupe::Read(TKivFile* file) {
    if (file == nullptr)
        return -1;
    int16_t err = file->Read(&fEfface);
    err |= file->Read(&fFlag2);
    err |= file->Read(fNom, kTailleNom);
    CompleterChaine(fNom, kTailleNom, '\0');
    err |= fParam.Read(file);
    return err;
}

int16_t ElemCoupe::Write(TKivFile* file) {
    if (file == nullptr)
        return -1;
    CompleterChaine(fNom, kTailleNom, '\0');
    int16_t err = file->Write(fEfface);
    err |= file->Write(fFlag2);
    err |= file->Write(fNom, kTailleNom);
    err |= fParam.Write(file);
    return err;
}

void ElemCoupe::DoNeedDiskSpace(int32_t& size) {
    size += kTailleEntete;
    fParam.DoNeedDiskSpace(size);
}
