/*
 * Keeps the table of fonts behind the font menu and translates between a font's name, its
 * reference number and its position from 1. Fonts are first pushed on a stack as text entries, a
 * name, a carriage return, then the reference in parentheses and the type in brackets.
 * GenerateNamesListe parses these into two parallel arrays, and the translations read the arrays
 * alone, so a change to the stack shows there only after it runs again. Fontes_AtLaunch builds the
 * global table and Fontes_AtExit frees it; fPasPret stays non-zero while the stack is unusable.
 */
#include "elements/Fontes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/DStack.h"
#include "foundation/KivLog.h"
#include "platform/MiseEnPageTexte.h"
#include "values/EValue.h"

Fontes* gFontes = nullptr;

namespace {

// The number after the last occurrence of `marque`; false when absent.
bool NombreApres(const char* entree, char marque, int16_t* out) {
    // Searching from the end keeps marks inside the font name from being mistaken for the field:
    // in "Demo (Bold)", a carriage return and "(12)[0]", the last parenthesis leads to 12.
    const char* p = std::strrchr(entree, marque);
    if (p == nullptr)
        return false;
    long valeur = 0;
    // Without digits after the mark, out keeps the 0 its callers stored and the result is still
    // true.
    if (std::sscanf(p + 1, "%ld", &valeur) == 1)
        *out = static_cast<int16_t>(valeur);
    return true;
}

}  // namespace

Fontes::Fontes()
    : fPasPret(1),
      fNbEntrees(0),
      fEntrees(nullptr),
      fNbNoms(0),
      fNoms(nullptr),
      fReferences(nullptr) {}

Fontes::~Fontes() {
    delete fEntrees;
    fEntrees = nullptr;
    delete[] fNoms;
    fNoms = nullptr;
    delete[] fReferences;
    fReferences = nullptr;
    fNbEntrees = 0;
    fNbNoms = 0;
}

// Returns 0 even when the stack cannot be made; fPasPret is what tells a failed start.
int16_t Fontes::Init() {
    fEntrees = new DStack();  // null when no memory
    if (fEntrees == nullptr || fEntrees->InitStack(10, 30, 10) != 0) {
        delete fEntrees;
        fEntrees = nullptr;
        fPasPret = 1;
        return 0;
    }
    // Must be cleared before the two calls below, as both refuse to work while it is set.
    fPasPret = 0;
    GetFontesSysteme();
    GenerateNamesListe();
    return 0;
}

int16_t Fontes::GetFontesSysteme() {
    if (fPasPret != 0)
        return 1;
    auto& service = kiv::platform::GetMiseEnPageTexte();
    for (const std::string& nom : service.MenuPolices()) {
        char entree[256];
        // A font "Arial" numbered 12 becomes "Arial", a carriage return and "(12)[0]".
        std::snprintf(entree, sizeof entree, "%s%c%s(%d)[%d]", nom.c_str(), 13, "",
                      int(service.NumeroPolice(nom.c_str())), 0);
        // A font whose entry does not fit its 64-byte buffer is left out of
        // the menu rather than named wrongly.
        if (AddInfos(entree) != 0)
            KivPrintf("Font left out of the font menu, name too long: %s", nom.c_str());
    }
    return 0;
}

int16_t Fontes::GenerateNamesListe() {
    if (fPasPret != 0 || fNbEntrees <= 0)
        return 1;
    // The old arrays go before the new ones are allocated, so a failure must null both pointers
    // and zero the count; otherwise the lookups and the destructor would use freed memory.
    delete[] fNoms;
    delete[] fReferences;
    fNbNoms = fNbEntrees;
    fNoms = new (std::nothrow) char[fNbNoms][kTailleNom]();
    fReferences = new (std::nothrow) int16_t[fNbNoms]();
    if (fNoms == nullptr || fReferences == nullptr) {
        delete[] fNoms;
        delete[] fReferences;
        fNoms = nullptr;
        fReferences = nullptr;
        fNbNoms = 0;
        return 1;
    }
    for (int32_t j = 1; j <= fNbNoms; ++j) {
        int16_t reference = 0;
        int16_t type = 0;
        char nom[kTailleNom] = {};
        // The result is ignored on purpose of position: an entry that cannot be parsed keeps its
        // slot with what could be read, so slot j - 1 still matches stack entry j.
        Get(j, &reference, &type, nom);
        fReferences[j - 1] = reference;
        std::memcpy(fNoms[j - 1], nom, kTailleNom);
        fNoms[j - 1][kTailleNom - 1] = '\0';
    }
    return 0;
}

int16_t Fontes::AddInfos(const char* entree) {
    if (fPasPret != 0 || entree == nullptr)
        return 1;
    if (strnlen(entree, kTailleNom) > kTailleNom - 1)
        return 1;
    // The count stops at INT16_MAX because positions are handed out as int16_t.
    if (fNbEntrees == INT16_MAX || fEntrees->Push(entree, 0) != 0)
        return 1;
    ++fNbEntrees;
    return 0;
}

int16_t Fontes::SupprimeLast() {
    if (fPasPret != 0 || fNbEntrees <= 0)
        return 1;
    char tampon[kTailleNom * 2];
    // Pop writes the whole entry into tampon, so an entry larger than the buffer is left on the
    // stack.
    if (fEntrees->ElemSize(fEntrees->GetNbElem()) > int32_t(sizeof tampon))
        return 1;
    fEntrees->Pop(tampon);
    --fNbEntrees;
    return 0;
}

// Copies raw entry n, counted from 1, into out, which needs kTailleNom bytes. Longer entries are
// cut to kTailleNom - 1 bytes to leave room for the terminator.
int16_t Fontes::Get(int32_t n, char* out) {
    if (fPasPret != 0)
        return 1;
    if (out != nullptr)
        out[0] = '\0';
    if (out == nullptr || n < 1 || n > fNbEntrees)
        return 1;
    const char* e = static_cast<const char*>(fEntrees->RawGetElem(n));
    const int32_t taille = fEntrees->ElemSize(n);
    if (e == nullptr || taille <= 0)
        return 1;
    const int32_t copie = taille < kTailleNom ? taille : kTailleNom - 1;
    std::memcpy(out, e, size_t(copie));
    out[copie < kTailleNom ? copie : kTailleNom - 1] = '\0';
    return 0;
}

int16_t Fontes::GetIndName(int32_t n, char* out) {
    char entree[kTailleNom];
    if (Get(n, entree) != 0)
        return 1;
    out[0] = '\0';
    char* retour = std::strrchr(entree, 13);
    if (retour == nullptr)
        return 1;
    *retour = '\0';
    // The carriage return has just become the terminator, and the + 1 copies it along: "Arial"
    // takes 6 bytes.
    std::memcpy(out, entree, size_t(retour - entree) + 1);
    return 0;
}

int16_t Fontes::GetReference(int32_t n, int16_t* out) {
    *out = 0;
    char entree[kTailleNom];
    if (Get(n, entree) != 0)
        return 1;
    return NombreApres(entree, '(', out) ? 0 : 1;
}

int16_t Fontes::GetType(int32_t n, int16_t* out) {
    *out = 0;
    char entree[kTailleNom];
    if (Get(n, entree) != 0)
        return 1;
    return NombreApres(entree, '[', out) ? 0 : 1;
}

// Null outputs are skipped. A field that fails does not stop the others from being read, but it
// makes the combined result non-zero.
int16_t Fontes::Get(int32_t n, int16_t* reference, int16_t* type, char* nom) {
    if (fPasPret != 0)
        return 1;
    int16_t err = 0;
    if (reference != nullptr)
        err |= GetReference(n, reference);
    if (type != nullptr)
        err |= GetType(n, type);
    if (nom != nullptr)
        err |= GetIndName(n, nom);
    return err;
}

// Drops a leading '<' and the character after it, so "<BArial" compares as "Arial". A lone '<'
// gives the empty string, since skipping two characters would step past its terminator.
const char* Fontes::NomCompare(int32_t slot) const {
    const char* nom = fNoms[slot];
    if (nom[0] == '<')
        return nom[1] != '\0' ? nom + 2 : nom + 1;
    return nom;
}

// A position outside the list gives reference 0 and still returns 0, whereas the searches by name
// or reference return 1 when nothing matches.
int16_t Fontes::IndToRef(int32_t index, int16_t* out) {
    if (fPasPret != 0)
        return 1;
    *out = index >= 1 && index <= fNbNoms ? fReferences[index - 1] : 0;
    return 0;
}

int16_t Fontes::IndToName(int32_t index, char* out) {
    if (fPasPret != 0)
        return 1;
    out[0] = '\0';
    if (index >= 1 && index <= fNbNoms)
        std::strcpy(out, NomCompare(index - 1));
    return 0;
}

// When several fonts share a reference, the first in the list wins. out must have room for
// kTailleNom bytes.
int16_t Fontes::RefToName(int16_t reference, char* out) {
    if (fPasPret != 0)
        return 1;
    out[0] = '\0';
    for (int32_t i = 0; i < fNbNoms; ++i)
        if (fReferences[i] == reference) {
            std::strcpy(out, NomCompare(i));
            return 0;
        }
    return 1;
}

// The match is exact, including case, against the name without its '<' prefix. A null name finds
// nothing, and neither does an unready table, whose fNbNoms is 0.
int16_t Fontes::NameToRef(const char* nom, int16_t* out) {
    *out = 0;
    for (int32_t i = 0; nom != nullptr && i < fNbNoms; ++i)
        if (std::strcmp(NomCompare(i), nom) == 0) {
            *out = fReferences[i];
            return 0;
        }
    return 1;
}

int16_t Fontes::RefToInd(int16_t reference, EShort* out) {
    if (fPasPret != 0)
        return 1;
    *out = EShort(0);
    for (int32_t i = 0; i < fNbNoms; ++i)
        if (fReferences[i] == reference) {
            // Slots count from 0 but positions from 1, which leaves 0 free to mean not found.
            out->Set(int16_t(i + 1));
            return 0;
        }
    return 1;
}

int16_t Fontes::NameToInd(const char* nom, EShort* out) {
    *out = EShort(0);
    for (int32_t i = 0; nom != nullptr && i < fNbNoms; ++i)
        if (std::strcmp(NomCompare(i), nom) == 0) {
            out->Set(int16_t(i + 1));
            return 0;
        }
    return 1;
}

void Fontes_AtLaunch() {
    // Frees a table left by an earlier launch, so calling this twice does not leak.
    Fontes_AtExit();
    gFontes = new (std::nothrow) Fontes();
    if (gFontes != nullptr)
        gFontes->Init();
}

void Fontes_AtExit() {
    delete gFontes;
    gFontes = nullptr;
}
