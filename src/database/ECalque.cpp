/*
 * Implements a drawing's layers and the list that holds them. A layer carries a name, a state, a
 * displayable flag, a deletion mark and a used size; its stored record is just the name and one
 * 16-bit word that packs the state, the flag and the deletion. Layers are added by name, by copy
 * or through an edit dialog, each time by filling the place given by Construire and then calling
 * AjouterNouveau, which yields the number. Deletion only marks the layer, so its number can be
 * reused later. Pointers obtained from the list are used before Unlock and fetched again
 * afterwards.
 */
#include "database/ECalque.h"

#include <cstdio>
#include <cstring>

#include "database/ServicesBDD.h"
#include "foundation/Alerte.h"
#include "foundation/TKivFile.h"

ECalque::ECalque() : fEfface(0), fNom{}, fEtat(kActif), fAffichable(1), fMarque(0), fTailleUtilise(0) {
    taille = tailleMax = sizeof(ECalque);
}

// Copies the whole fixed array, so out needs room for kTailleNom bytes even when the name is
// short.
void ECalque::GetName(char* out) {
    if (out == nullptr)
        return;
    std::memcpy(out, fNom, kTailleNom);
    out[kTailleNom - 1] = '\0';
}

void ECalque::GetNameForTri(char* out, int16_t order) {
    if (out == nullptr)
        return;
    // Right-aligning the size in 12 columns lets a text comparison sort it as a number: 950 comes
    // before 1200, although "950" follows "1200" as plain text.
    if (order == 4 || order == 5)
        std::snprintf(out, kTailleNomElem, "%12ld", static_cast<long>(fTailleUtilise));
    else
        GetName(out);
}

void ECalque::SetName(const char* name) {
    // The field is cleared before the copy, so name must not point into fNom; a null name leaves
    // it empty.
    std::memset(fNom, 0, kTailleNom);
    if (name != nullptr)
        std::memcpy(fNom, name, strnlen(name, kTailleNom - 1));
}

int16_t ECalque::Effacer() {
    // A layer whose used size is not zero cannot be deleted; 0 reports the refusal.
    if (fTailleUtilise != 0)
        return 0;
    fEfface = 1;
    return 1;
}

bool ECalque::Edit(TKivDoc* document) {
    return kiv::database::GetServicesBDD().EditCalque(document, *this);
}

int16_t ECalque::Read(TKivFile* file) {
    char name[kTailleNom] = {};
    uint16_t word = 0;
    int16_t err = file->Read(name, kTailleNom);
    err |= file->Read(&word);
    if (err != 0)
        return err;
    // Reached only once both reads succeeded, so a failed read leaves the layer unchanged.
    SetName(name);
    fAffichable = (word & kNonAffichable) != 0 ? 0 : 1;
    // The display bit is removed first, since what remains is compared whole with kEfface and kept
    // as the state.
    word = static_cast<uint16_t>(word & ~uint16_t(kNonAffichable));
    fEfface = word == kEfface ? 1 : 0;
    fEtat = static_cast<int16_t>(word);
    fTailleUtilise = 0;
    return 0;
}

int16_t ECalque::Write(TKivFile* file) {
    char name[kTailleNom];
    std::memcpy(name, fNom, kTailleNom);
    name[kTailleNom - 1] = '\0';
    // Clears what follows the terminator, so leftovers of a longer name do not reach the file.
    CompleterChaineNom(name);
    // A deleted layer stores kEfface alone: its former state and display flag are lost on saving.
    uint16_t word = fEfface != 0 ? uint16_t(kEfface)
                                 : static_cast<uint16_t>(fEtat + (fAffichable == 0 ? kNonAffichable : 0));
    int16_t err = file->Write(name, kTailleNom);
    err |= file->Write(word);
    return err;
}

void ECalque::CompleterChaineNom(char* name) {
    size_t n = strnlen(name, kTailleNom);
    std::memset(name + n, 0, kTailleNom - n);
}

int16_t ECalque::IECalque(const char* name, int16_t state) {
    SetName(name);
    fEtat = state;
    fTailleUtilise = 0;
    return 0;
}

// Takes only name and state; deletion mark, display flag and fMarque keep the values they had
// here.
int16_t ECalque::IECalque(const ECalque& other) {
    std::memcpy(fNom, other.fNom, kTailleNom);
    fNom[kTailleNom - 1] = '\0';
    fEtat = other.fEtat;
    fTailleUtilise = 0;
    return 0;
}

void ECalque::CopierChamps(const ECalque& other) {
    fEfface = other.fEfface;
    std::memcpy(fNom, other.fNom, kTailleNom);
    fEtat = other.fEtat;
    fAffichable = other.fAffichable;
    fMarque = other.fMarque;
    fTailleUtilise = other.fTailleUtilise;
}

// ---------------------------------------------------------------------------

LCalque::LCalque() {
    SetType(kTag);
}

LCalque::LCalque(LCalque* source) : LCalque() {
    if (source != nullptr) {
        SetProprietaire(source->GetProprietaire());
        I_Liste(source);
    }
}

LCalque::~LCalque() = default;

int32_t LCalque::Compacter() {
    return ListeTrier::Compacter();
}

void LCalque::Trier(int16_t order) {
    ListeTrier::Trier(order);
}

ECalque* LCalque::GetCalque(uint32_t n) {
    return static_cast<ECalque*>(GetElement(n));
}

uint32_t LCalque::AddECalque(const char* name) {
    ECalque* layer = Construire<ECalque>();
    if (layer == nullptr)
        return 0;
    layer->IECalque(name, ECalque::kActif);
    uint32_t id = AjouterNouveau();
    Unlock();
    return id;
}

uint32_t LCalque::AddElem(ECalque* layer) {
    if (layer == nullptr)
        return 0;
    char name[kTailleNomElem] = {};
    layer->GetName(name);
    uint32_t existing = GetNamedElementIndex(name, 1);
    if (existing != 0)
        return existing;
    // The source is copied before Construire is called and is not read after it.
    ECalque copy;
    copy.IECalque(*layer);
    ECalque* place = Construire<ECalque>();
    if (place == nullptr)
        return 0;
    place->IECalque(copy);
    uint32_t id = AjouterNouveau();
    Unlock();
    return id;
}

uint32_t LCalque::DialAdd(TKivDoc* document) {
    // The first deleted layer is reused; else the number after the last.
    uint32_t number = GetNbElem() + 1;
    // With 5 layers of which 3 is deleted, number becomes 3; with none deleted it stays 6.
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ECalque* layer = GetCalque(id);
        if (layer != nullptr && layer->IsEfface()) {
            number = id;
            break;
        }
    }
    Unlock();
    ECalque edited;
    char name[kTailleNomElem] = {};
    std::snprintf(name, sizeof name, GetKivMessage(232), static_cast<int>(number));
    edited.IECalque(name, ECalque::kActif);
    if (!edited.Edit(document))
        return 0;
    char wanted[kTailleNomElem] = {};
    edited.GetName(wanted);
    if (GetNamedElementIndex(wanted, 1) != 0) {
        Question1(222);
        return 0;
    }
    if (number <= GetNbElem()) {
        ECalque* reused = GetCalque(number);
        if (reused == nullptr) {
            Unlock();
            return 0;
        }
        // Overwrites every layer field, the deletion mark included, which brings the reused number
        // back to life.
        reused->CopierChamps(edited);
        Unlock();
    } else {
        ECalque* place = Construire<ECalque>();
        if (place == nullptr)
            return 0;
        place->CopierChamps(edited);
        number = AjouterNouveau();
        Unlock();
        if (number == 0)
            return 0;
    }
    Modified(1);
    return number;
}

int16_t LCalque::ReadListe(TKivFile* file) {
    // The size passed must stay in step with what ECalque::Read consumes for one record.
    return ReadRecords<ECalque>(file, ECalque::kTailleDisque);
}
