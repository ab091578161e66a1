// The ring of four undo snapshots of a database's element records. A
// snapshot is a plain copy of the element list (index, data block, used
// size); undo and redo exchange the live storage with a snapshot's, so no
// record is ever copied twice. Side lists and document parameters are not
// part of a snapshot.
//
// Slot 0 is the most recent snapshot; the valid undo states are slots 0 to
// nbUndo - 1 and the redo states are kept from slot 3 downwards.
#pragma once

#include <cstdint>

class Liste;

class UndoBDD {
public:
    static constexpr int kNbEtats = 4;
    // Tag and first block size of a snapshot list.
    static constexpr uint32_t kTag = 0x554E5245;  // 'UNRE'
    static constexpr int32_t kTailleInitiale = 10;
    // Message asked when a snapshot cannot be taken.
    static constexpr int kMessageMemoire = 3;

    // Called on the live list after its storage changed block, so that the
    // records can point to their database again.
    using Rattacher = void (*)(Liste& live);

    UndoBDD();
    ~UndoBDD();
    UndoBDD(const UndoBDD&) = delete;
    UndoBDD& operator=(const UndoBDD&) = delete;

    // With undo on, four empty snapshots; otherwise none. The OR of the
    // list initialisations; the counts start at 0.
    int16_t Init(bool actif);
    // A copy of another ring: its flag, counts and snapshots.
    int16_t Copier(const UndoBDD& source);
    // Deletes every snapshot and turns undo off.
    void Liberer();

    // Takes a snapshot of `live` before a change: 0 or the copy's code; -1
    // when undo is off or the snapshot list cannot be initialised; 0 and
    // nothing while the reserve is blocked. The caller marks the database
    // modified.
    int16_t ReserveData(Liste& live);
    // Restores the most recent snapshot; the caller checks IsUndoable.
    void Undo(Liste& live);
    // Re-applies the most recently undone state; the caller checks
    // IsRedoable.
    void Redo(Liste& live);
    bool IsUndoable() const;
    bool IsRedoable() const;

    // Exchanges the live storage with slot 0's; nothing when slot 0 is
    // empty.
    void PermuteData(Liste& live);
    // Rotate the ring one step without exchanging storage.
    void PushUndoRedoListe();
    void PullUndoRedoListe();

    void SetRattacher(Rattacher r) { rattacher = r; }
    bool IsActif() const { return undoActif != 0; }
    void SetActif(bool on) { undoActif = on ? 1 : 0; }
    bool IsReserveBloquee() const { return reserveBloquee != 0; }
    void SetReserveBloquee(bool on) { reserveBloquee = on ? 1 : 0; }
    int32_t GetNbUndo() const { return nbUndo; }
    int32_t GetNbRedo() const { return nbRedo; }
    Liste* GetEtat(int i) const { return (i >= 0 && i < kNbEtats) ? undo[i] : nullptr; }

private:
    static Liste* NouvelEtat(int16_t* err);

    Liste* undo[kNbEtats];
    int32_t nbUndo;
    int32_t nbRedo;
    unsigned char undoActif;
    unsigned char reserveBloquee;
    Rattacher rattacher;
};
