#include "views/EnvListe.h"

#include "elements/LectureListe.h"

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
