// Undo and redo of a database's elements through its ring of four
// snapshots. A snapshot (BaseDD::ReserveData) is a plain copy of the element
// list; undo and redo exchange the live storage with a snapshot's, so no
// record is ever copied twice. Side lists and document parameters are not
// part of a snapshot.
//
// Slot 0 is the most recent snapshot; the valid undo states are slots 0 to
// nbUndo - 1 and the redo states are kept from slot 3 downwards.
#pragma once

class BaseDD;

class UndoBDD {
public:
    // Restores the most recent snapshot; nothing unless IsUndoable.
    static void Undo(BaseDD& base);
    // Re-applies the most recently undone state; nothing unless IsRedoable.
    static void Redo(BaseDD& base);
    // Takes back a change that failed half-way: restores the most recent
    // snapshot and forgets it, leaving nothing to redo.
    static void Abandonner(BaseDD& base);
    static bool IsUndoable(const BaseDD& base);
    static bool IsRedoable(const BaseDD& base);

    // Exchanges the live storage with slot 0's and points every record to
    // the database again; nothing when slot 0 is empty.
    static void PermuteData(BaseDD& base);
    // Rotate the ring one step without exchanging storage.
    static void PushUndoRedoListe(BaseDD& base);
    static void PullUndoRedoListe(BaseDD& base);
};
