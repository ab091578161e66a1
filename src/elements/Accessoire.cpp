/*
 * Keeps a library number and an origin, and turns the number into a database on each call instead
 * of caching it. GetElem, GetNbElem and Libere go through the virtual GetAccBase, so a derived
 * class with another database redirects them too. Whoever takes elements with GetElem ends with
 * Libere.
 */
#include "elements/Accessoire.h"

#include "database/BaseDD.h"
#include "elements/BddListe.h"
#include "foundation/Chaine.h"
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
    // The 28 bytes are 4 for fBib and 24 for the origin's coordinates, so a field added to Write
    // must change this size too.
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


std::filesystem::path Accessoire::ImageExterne(ListeTrier* liste, uint32_t quoi) {
    // The type test must precede the cast to BddListe. Entries count from 1, so fBib 0 means none
    // and fBib equal to GetNbElem is the last valid one.
    if (liste == nullptr || liste->GetType() != quoi || fBib == 0 || fBib > liste->GetNbElem())
        return {};
    auto* l = static_cast<BddListe*>(liste);
    // The list is released below only if it was free on entry, so a caller's lock survives. The
    // path is copied out before that release.
    const bool verrouillee = l->IsLocked();
    std::filesystem::path chemin;
    if (ElemBddListe* entree = l->GetEntree(fBib)) {
        const TFileName fichier = entree->GetFichier();
        if (fichier.IsSet())
            chemin = fichier.GetPosixPath();
    }
    if (!verrouillee)
        l->Unlock();
    const std::string texte = chemin.string();
    if (FinitPar(texte, ".pdf") || FinitPar(texte, ".jpg") || FinitPar(texte, ".png"))
        return chemin;
    return {};
}

std::filesystem::path Accessoire::GetURLFromImageExt() {
    if (Is(kCadre) || fBase == nullptr)
        return {};
    return ImageExterne(fBase->GetAcc3Liste(), BddListe::kAcc3);
}

bool Accessoire::EstPDF(const std::filesystem::path& fichier) {
    return FinitPar(fichier.string(), ".pdf");
}

int16_t Accessoire::IsImagePDF() {
    return EstPDF(GetURLFromImageExt()) ? 1 : 0;
}
