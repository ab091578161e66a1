#include "elements/Accessoire.h"

#include "database/BaseDD.h"
#include "foundation/TKivFile.h"

Accessoire::Accessoire() : fBib(0), fOrigine(0.0, 0.0, 0.0) {}

int16_t Accessoire::IAccessoire(BaseDD* base, ElemParam* params, uint32_t bib) {
    const int16_t err = IElemBase(base, params);
    fBib = bib;
    return err;
}

int16_t Accessoire::Read(TKivFile* file) {
    int16_t err = Element3D::Read(file);
    err |= file->Read(&fBib);
    err |= file->Read(&fOrigine, 1);
    return err;
}

int16_t Accessoire::Write(TKivFile* file) {
    int16_t err = Element3D::Write(file);
    err |= file->Write(fBib);
    err |= file->Write(&fOrigine, 1);
    return err;
}

void Accessoire::DoNeedDiskSpace(int32_t& size) {
    Element3D::DoNeedDiskSpace(size);
    size += kTailleDisquePropre;
}

void Accessoire::GetOrigine(XPoint3* out) {
    if (out == nullptr)
        return;
    *out = fOrigine;
    if (fBase != nullptr)
        fBase->TransformePt(out);
}

BaseDD* Accessoire::GetAccBase() {
    if (fBase == nullptr)
        return nullptr;
    return Is(kCadre) ? fBase->GetHuiBase(fBib) : fBase->GetAcc3Base(fBib);
}

ElemBase* Accessoire::GetElem(uint32_t n) {
    BaseDD* lib = GetAccBase();
    return lib != nullptr ? lib->GetElem(n) : nullptr;
}

uint32_t Accessoire::GetNbElem() {
    BaseDD* lib = GetAccBase();
    return lib != nullptr ? lib->GetNbElem() : 0;
}

void Accessoire::Libere() {
    if (BaseDD* lib = GetAccBase())
        lib->Unlock();
}
