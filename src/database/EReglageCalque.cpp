/*
 * Takes the state and displayable switch of the layers into a row of 16-bit words placed right
 * behind the record, and puts them back on the layers later. The words are not a member, so a
 * record must be built in a large enough block and have its tailleMax set before it is filled or
 * read. A new setting is built in the list's new place, filled, shown to the user and then
 * appended or destroyed. Methods that walk the layer list unlock it at the end unless it was
 * locked on entry.
 */
#include "database/EReglageCalque.h"

#include <algorithm>
#include <cstring>

#include "database/ECalque.h"
#include "database/ServicesBDD.h"
#include "foundation/Alerte.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

namespace {
constexpr const char* kSansNom = "UnNamed Layer Setting";
}  // namespace

// The size covers the fixed part alone, so no state fits until SetTailleMax declares the room
// behind it.
EReglageCalque::EReglageCalque() : fEfface(0), fNom{}, fNbCalque(0) {
    taille = tailleMax = sizeof(EReglageCalque);
}

void EReglageCalque::GetName(char* out) {
    if (out == nullptr)
        return;
    if (fNom[0] == '\0') {
        std::strcpy(out, kSansNom);
        return;
    }
    std::memcpy(out, fNom, kTailleNom);
    out[kTailleNom - 1] = '\0';
}

// Clearing the field first keeps it terminated: at most 31 bytes are copied into 32. A null name
// leaves it empty, and GetName then answers the default name.
void EReglageCalque::SetName(const char* name) {
    std::memset(fNom, 0, kTailleNom);
    if (name != nullptr)
        std::memcpy(fNom, name, strnlen(name, kTailleNom - 1));
}

int16_t EReglageCalque::Effacer() {
    fEfface = 1;
    return 0;
}

bool EReglageCalque::Edit(TKivDoc* document) {
    return kiv::database::GetServicesBDD().EditReglageCalque(document, *this);
}

// Layers count from 1 and the words from 0, so layer 3 is word 2. The pointer leads into the
// record itself and is good only while the record stays in place.
uint16_t* EReglageCalque::GetCalquePos(uint32_t n) {
    if (n == 0 || n > fNbCalque)
        return nullptr;
    return Etats() + (n - 1);
}

int16_t EReglageCalque::IEReglageCalque(const char* name, LCalque* layers) {
    return IEReglageCalque(name, layers, layers != nullptr ? layers->GetNbElem() : 0);
}

// The room is checked before the first write. With 3 layers and n = 5, words 1 to 3 come from the
// layers and words 4 and 5 become kCache.
int16_t EReglageCalque::IEReglageCalque(const char* name, LCalque* layers, uint32_t n) {
    if (n > kMaxEtats || tailleMax < TailleMemoire(n))
        return -1;
    fNbCalque = n;
    SetName(name);
    bool wasLocked = layers != nullptr && layers->IsLocked();
    const uint32_t nbCalques = layers != nullptr ? layers->GetNbElem() : 0;
    for (uint32_t i = 1; i <= n; ++i) {
        ECalque* layer = i <= nbCalques ? layers->GetCalque(i) : nullptr;
        uint16_t state = i <= nbCalques ? 0 : uint16_t(ECalque::kCache);
        // A visible layer (2) that is not displayable is stored as 2 + 8 = 10. A number within the
        // list that yields no layer keeps state 0.
        if (layer != nullptr)
            state = static_cast<uint16_t>(layer->GetState() + (layer->IsAffichable() ? 0 : ECalque::kNonAffichable));
        Etats()[i - 1] = state;
    }
    if (layers != nullptr && !wasLocked)
        layers->Unlock();
    // The record is trimmed to its states, so filling it again with a larger n is refused.
    taille = tailleMax = TailleMemoire(n);
    return 0;
}

void EReglageCalque::SetState(LCalque* layers) {
    if (layers == nullptr)
        return;
    bool onlyMarked = IsKivOptionKeyDown();
    // The count of the set is fixed here: layers added since it was recorded get no word.
    uint32_t n = std::min<uint32_t>(fNbCalque, layers->GetNbElem());
    bool wasLocked = layers->IsLocked();
    for (uint32_t i = 1; i <= n; ++i) {
        ECalque* layer = layers->GetCalque(i);
        if (layer == nullptr || (onlyMarked && !layer->IsMarque()))
            continue;
        Etats()[i - 1] =
            static_cast<uint16_t>(layer->GetState() + (layer->IsAffichable() ? 0 : ECalque::kNonAffichable));
    }
    if (!wasLocked)
        layers->Unlock();
}

void EReglageCalque::GetState(LCalque* layers) {
    if (layers == nullptr)
        return;
    bool wasLocked = layers->IsLocked();
    for (uint32_t i = 1; i <= layers->GetNbElem(); ++i) {
        ECalque* layer = layers->GetCalque(i);
        if (layer == nullptr)
            continue;
        if (i <= fNbCalque) {
            uint16_t state = Etats()[i - 1];
            bool hidden = (state & ECalque::kNonAffichable) != 0;
            // Undoes the sum made when recording: 10 gives state 2 and displayable off, 1 gives
            // state 1 and displayable on.
            layer->SetState(static_cast<int16_t>(state & ~uint16_t(ECalque::kNonAffichable)));
            layer->Affichable(hidden ? 0 : 1);
        } else {
            // Layers the set does not know are hidden by state, while their displayable switch is
            // turned on.
            layer->SetState(ECalque::kCache);
            layer->Affichable(1);
        }
    }
    if (!wasLocked)
        layers->Unlock();
}

int16_t EReglageCalque::Read(TKivFile* file) {
    char name[kTailleNom] = {};
    uint32_t n = 0;
    int16_t err = file->Read(name, kTailleNom);
    err |= file->Read(&n);
    if (err != 0)
        return err;
    // Testing the count first keeps 2 * n small before the size is computed. Nothing is stored in
    // the record until the count is known to fit.
    if (n > kMaxEtats || tailleMax < TailleMemoire(n))
        return -1;
    if (file->CheckLength(int64_t(n) * 2) != 0)
        return kiv::platform::eofErr;
    uint16_t* states = Etats();
    for (uint32_t i = 0; i < n && err == 0; ++i)
        err |= file->Read(states + i);
    if (err != 0)
        return err;
    // The name and the count change only once all the states have been read.
    SetName(name);
    fNbCalque = n;
    taille = tailleMax = TailleMemoire(n);
    return 0;
}

int16_t EReglageCalque::Write(TKivFile* file) {
    char name[kTailleNom];
    std::memcpy(name, fNom, kTailleNom);
    name[kTailleNom - 1] = '\0';
    size_t len = strnlen(name, kTailleNom);
    // Blanks what follows the terminator, so equal names give equal bytes in the file.
    std::memset(name + len, 0, kTailleNom - len);
    int16_t err = file->Write(name, kTailleNom);
    err |= file->Write(fNbCalque);
    for (uint32_t i = 0; i < fNbCalque; ++i)
        err |= file->Write(Etats()[i]);
    return err;
}

// ---------------------------------------------------------------------------

LReglageCalque::LReglageCalque() {
    SetType(kTag);
}

LReglageCalque::LReglageCalque(LReglageCalque* source) : LReglageCalque() {
    if (source != nullptr) {
        SetProprietaire(source->GetProprietaire());
        I_Liste(source);
    }
}

LReglageCalque::~LReglageCalque() = default;

namespace {
// A setting read from a file is given room for the most states a setting
// holds, and trimmed to its size once read.
ElemListe* ConstruireReglageLu(void* place) {
    EReglageCalque* r = ::new (place) EReglageCalque();
    // The constructor has just set tailleMax to the bare record; without this line Read would
    // refuse a setting that has states.
    r->SetTailleMax(EReglageCalque::TailleMemoire(EReglageCalque::kMaxEtats));
    return r;
}
}  // namespace

int16_t LReglageCalque::ReadListe(TKivFile* file) {
    int16_t err = ReadRecordsWith(file, EReglageCalque::TailleMemoire(EReglageCalque::kMaxEtats),
                                  &ConstruireReglageLu, 36);
    if (err == 0)
        Compacter();
    return err;
}

int16_t LReglageCalque::AddNewLCalque(TKivDoc* document, LCalque* layers) {
    uint32_t n = layers != nullptr ? layers->GetNbElem() : 0;
    if (n > EReglageCalque::kMaxEtats)
        return 0;
    void* place = GetNouveau(EReglageCalque::TailleMemoire(n));
    if (place == nullptr)
        return 0;
    EReglageCalque* setting = ::new (place) EReglageCalque();
    setting->SetTailleMax(EReglageCalque::TailleMemoire(n));
    // The record is not yet in the list, so on failure it is destroyed by hand and the place is
    // not appended.
    if (setting->IEReglageCalque("", layers) != 0) {
        setting->~EReglageCalque();
        Unlock();
        return 0;
    }
    if (setting->Edit(document))
        AjouterNouveau();
    else
        setting->~EReglageCalque();
    Unlock();
    return 1;
}
