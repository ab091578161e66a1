/*
 * Keeps the numbered list of saved view states: adds a state captured from the current view,
 * reuses the places of deleted ones and looks states up by number. DialAdd captures and edits a
 * temporary state, then either offers to replace the one with the same name or hands it to
 * AjouterEnv. GetEnv returns a pointer under a lock, which its caller gives back with Unlock.
 */
#include "views/EnvListe.h"

#include "database/BaseDD.h"
#include "elements/LectureListe.h"
#include "geometry/Plan.h"
#include "views/EnvironnementTrv.h"
#include "foundation/Alerte.h"
#include "platform/UserInteraction.h"

namespace {
EnvListeDocument* gEnvListeDocument = nullptr;
// Asked when the name is taken.
constexpr int kMessageNomPris = 220;
}  // namespace

EnvListeDocument* GetEnvListeDocument() {
    return gEnvListeDocument;
}

void SetEnvListeDocument(EnvListeDocument* source) {
    gEnvListeDocument = source;
}

EnvListe::EnvListe() {
    IListe(kType, nullptr, 0);
}

EnvListe::EnvListe(EnvListe* source) : EnvListe() {
    if (source != nullptr) {
        I_Liste(source);
        source->Unlock();
    }
}

EnvListe::~EnvListe() = default;

int16_t EnvListe::ReadListe(TKivFile* file) {
    return LireRecordsListe<EnvironnementTrv>(*this, file, EnvironnementTrv::kTailleFichier,
                                              [](EnvironnementTrv* r, TKivFile* f) { return r->Read(f); });
}

uint32_t EnvListe::AjouterEnv(const EnvironnementTrv& state) {
    uint32_t id = 0;
    // Reusing a place keeps the list from growing: with state 3 deleted among five, the new state
    // becomes 3. Assignment also copies the header, so the place's identifier and sizes are
    // restored, and the deleted flag becomes that of the given state.
    for (uint32_t i = 1; i <= GetNbElem(); ++i) {
        ElemListe* r = GetElement(i);
        if (r != nullptr && r->EstEffacable()) {
            auto* place = static_cast<EnvironnementTrv*>(r);
            uint32_t size = place->GetTaille();
            uint32_t sizeMax = place->GetTailleMax();
            *place = state;
            place->SetID(i);
            place->SetTaille(size);
            place->SetTailleMax(sizeMax);
            id = i;
            break;
        }
    }
    if (id == 0) {
        EnvironnementTrv* record = Construire<EnvironnementTrv>(state);
        if (record != nullptr) {
            record->SetTaille(sizeof(EnvironnementTrv));
            record->SetTailleMax(sizeof(EnvironnementTrv));
            id = AjouterNouveau();
            // The record was built before its place was granted. If none is, its destructor is
            // called directly, which ends the object without freeing storage.
            if (id == 0)
                record->~EnvironnementTrv();
        }
    }
    if (id != 0)
        Modified(1);
    Unlock();
    return id;
}

EnvironnementTrv* EnvListe::GetEnv(uint32_t id) {
    return static_cast<EnvironnementTrv*>(GetElement(id));
}

uint32_t EnvListe::DialAdd(TKivDoc* document) {
    EnvironnementTrv temp;
    EnvListeDocument* source = GetEnvListeDocument();
    temp.IEnvironnementTrv(source != nullptr ? source->GetContexte(document) : nullptr, nullptr);
    if (!temp.Edit(document))
        return 0;
    uint32_t id = ExisteElem(&temp);
    if (id != 0) {
        if (Question2(kMessageNomPris) == kiv::platform::kCommandOK) {
            // The replaced state keeps its number, so a drawing that holds that number gets the
            // new plane at its next Reset.
            if (EnvironnementTrv* e = GetEnv(id)) {
                uint32_t size = e->GetTaille();
                uint32_t sizeMax = e->GetTailleMax();
                *e = temp;
                e->SetID(id);
                e->SetTaille(size);
                e->SetTailleMax(sizeMax);
            }
        }
        Modified(1);
        Unlock();
        return id;
    }
    Unlock();
    return AjouterEnv(temp);
}

bool EnvListe::PlanDeTravail(BaseDD* base, uint32_t numero, XPlan& plan) {
    auto* liste = base != nullptr ? static_cast<EnvListe*>(base->GetListeEnvTrv()) : nullptr;
    // The range is checked before GetEnv, so this return leaves no lock behind. The caller's plan
    // is written only when a state is found.
    if (liste == nullptr || numero == 0 || numero > liste->GetNbElem())
        return false;
    EnvironnementTrv* env = liste->GetEnv(numero);
    if (env != nullptr)
        plan.Init(env->GetOriginePlan(), env->GetNormalePlan());
    liste->Unlock();
    return env != nullptr;
}
