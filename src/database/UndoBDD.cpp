/*
 * Undo and redo are each built from two steps: an exchange of the live storage with slot 0 and a
 * rotation of the four slots. Undo exchanges first, so the state just left goes from slot 0 to
 * slot 3; Redo rotates first to bring it back to slot 0, then exchanges. The counters move with
 * the rotation, so reversing the steps would restore the wrong state.
 */
#include "database/UndoBDD.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"

void UndoBDD::PermuteData(BaseDD& base) {
    Liste* s0 = base.undo[0];
    if (s0 == nullptr)
        return;
    base.EchangerContenu(*s0);
    // The records now live in another block.
    const bool wasLocked = base.IsLocked();
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
        if (ElemBase* e = base.GetElem(id))
            e->SetBase(&base);
    }
    if (!wasLocked)
        base.Unlock();
    base.Modified(1);
}

void UndoBDD::PushUndoRedoListe(BaseDD& base) {
    Liste* s3 = base.undo[3];
    base.undo[3] = base.undo[2];
    base.undo[2] = base.undo[1];
    base.undo[1] = base.undo[0];
    base.undo[0] = s3;
    ++base.nbUndo;
    --base.nbRedo;
}

void UndoBDD::PullUndoRedoListe(BaseDD& base) {
    Liste* s0 = base.undo[0];
    base.undo[0] = base.undo[1];
    base.undo[1] = base.undo[2];
    base.undo[2] = base.undo[3];
    base.undo[3] = s0;
    --base.nbUndo;
    ++base.nbRedo;
}

void UndoBDD::Undo(BaseDD& base) {
    if (!IsUndoable(base))
        return;
    PermuteData(base);
    PullUndoRedoListe(base);
}

void UndoBDD::Abandonner(BaseDD& base) {
    if (!IsUndoable(base))
        return;
    PermuteData(base);
    PullUndoRedoListe(base);
    // The abandoned state still lies in slot 3 after the rotation; the zero count makes IsRedoable
    // refuse it.
    base.nbRedo = 0;
}

void UndoBDD::Redo(BaseDD& base) {
    if (!IsRedoable(base))
        return;
    PushUndoRedoListe(base);
    PermuteData(base);
}

bool UndoBDD::IsUndoable(const BaseDD& base) {
    return base.undo[0] != nullptr && base.nbUndo != 0 && base.undoActif != 0;
}

bool UndoBDD::IsRedoable(const BaseDD& base) {
    // The state to return to must exist (a failed snapshot leaves a gap).
    return base.nbRedo > 0 && base.undoActif != 0 && base.undo[3] != nullptr;
}
