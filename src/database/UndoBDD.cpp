#include "database/UndoBDD.h"



#include "foundation/Alerte.h"
#include "foundation/Liste.h"

UndoBDD::UndoBDD() : undo{}, nbUndo(0), nbRedo(0), undoActif(0), reserveBloquee(0), rattacher(nullptr) {}

UndoBDD::~UndoBDD() {
    Liberer();
}

void UndoBDD::Liberer() {
    for (Liste*& s : undo) {
        delete s;
        s = nullptr;
    }
    nbUndo = 0;
    nbRedo = 0;
    undoActif = 0;
}

Liste* UndoBDD::NouvelEtat(int16_t* err) {
    Liste* s = new Liste();
    if (s == nullptr) {
        *err = -1;
        return nullptr;
    }
    *err = s->IListe(kTag, nullptr, kTailleInitiale);
    if (*err != 0) {
        delete s;
        return nullptr;
    }
    return s;
}

int16_t UndoBDD::Init(bool actif) {
    Liberer();
    undoActif = actif ? 1 : 0;
    if (!actif)
        return 0;
    int16_t total = 0;
    for (Liste*& s : undo) {
        int16_t err = 0;
        s = NouvelEtat(&err);
        total |= err;
    }
    return total;
}

int16_t UndoBDD::Copier(const UndoBDD& source) {
    Liberer();
    undoActif = source.undoActif;
    nbUndo = source.nbUndo;
    nbRedo = source.nbRedo;
    int16_t total = 0;
    for (int i = 0; i < kNbEtats; ++i) {
        if (source.undo[i] == nullptr)
            continue;
        int16_t err = 0;
        undo[i] = NouvelEtat(&err);
        if (undo[i] != nullptr)
            err = undo[i]->I_Liste(source.undo[i]);
        total |= err;
    }
    return total;
}

int16_t UndoBDD::ReserveData(Liste& live) {
    if (reserveBloquee != 0)
        return 0;
    if (undoActif == 0)
        return -1;
    delete undo[3];
    undo[3] = undo[2];
    undo[2] = undo[1];
    undo[1] = undo[0];
    int16_t err = 0;
    undo[0] = NouvelEtat(&err);
    if (undo[0] == nullptr) {
        nbRedo = 0;
        return -1;
    }
    err = live.LClone(undo[0]);
    if (err != 0) {
        delete undo[0];
        undo[0] = nullptr;
        Question1(kMessageMemoire);
    } else if (nbUndo <= 3) {
        ++nbUndo;
    }
    nbRedo = 0;
    return err;
}

void UndoBDD::PermuteData(Liste& live) {
    if (undo[0] == nullptr)
        return;
    live.EchangerContenu(*undo[0]);
    if (rattacher != nullptr)
        rattacher(live);
}

void UndoBDD::PushUndoRedoListe() {
    Liste* s3 = undo[3];
    undo[3] = undo[2];
    undo[2] = undo[1];
    undo[1] = undo[0];
    undo[0] = s3;
    ++nbUndo;
    --nbRedo;
}

void UndoBDD::PullUndoRedoListe() {
    Liste* s0 = undo[0];
    undo[0] = undo[1];
    undo[1] = undo[2];
    undo[2] = undo[3];
    undo[3] = s0;
    --nbUndo;
    ++nbRedo;
}

void UndoBDD::Undo(Liste& live) {
    if (!IsUndoable())
        return;
    PermuteData(live);
    PullUndoRedoListe();
}

void UndoBDD::Redo(Liste& live) {
    if (!IsRedoable())
        return;
    PushUndoRedoListe();
    PermuteData(live);
}

bool UndoBDD::IsUndoable() const {
    return undo[0] != nullptr && nbUndo != 0 && undoActif != 0;
}

bool UndoBDD::IsRedoable() const {
    return nbRedo != 0 && undoActif != 0;
}
