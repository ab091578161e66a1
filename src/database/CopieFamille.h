// Copying element families from one database into another or into the same
// one: the copy table with one entry per source record, and the operations
// each element runs in the order the database drives them.
//
// A copied element keeps its family (children go with their parents; a
// child whose parent stays behind is dropped unless its kind allows it), its
// construction history (constrained points name the copies or become free
// points) and its layer (in another database the layer is found or made by
// name).
#pragma once

#include <cstdint>

class BaseDD;
class ElemBase;
class Historique;
class Table;

// Entry n of the copy table belongs to source record n.
struct ClnEntree {
    uint32_t marque;     // 1 when the record is to be copied
    uint32_t nouvelID;   // identifier of the copy in the target; 0 until made
    uint32_t reserve;    // always 0
};

// The copy table shared by every copy; created at launch, deleted at exit.
class CloneTable {
public:
    // Creates the table (entries of 12 bytes); its initialisation code.
    static int16_t AtLaunch();
    // Empties and deletes it.
    static void AtExit();
    static Table* Get();
    static void EmptyCloneTable();
    static void UnlockCloneTable();
    // Appends one zeroed entry; 0, or -1 when the table cannot grow.
    static int16_t ClnAjouter();
    // Entry of source record `id`; null when the table has none (no lock is
    // kept).
    static ClnEntree* Entree(uint32_t id);
    // True when the entry of `id` exists and is marked.
    static bool Marque(uint32_t id);
    // The new identifier of `id`'s copy; 0 when the entry is missing or
    // unmarked or the copy was not made.
    static uint32_t NouvelID(uint32_t id);
};

// --- the element side, in the order the database runs them ---

// Marks the element's entry and, recursively, its children's.
void ClnMarquerFamille(ElemBase* e);
bool IsClnMarquer(ElemBase* e);
// May the element go with or without its father (mother): the kind's rule
// (junctions and some replay elements always allow their mother), or the
// father's entry is marked.
bool ClnPereAutorise(ElemBase* e);
bool ClnMereAutorise(ElemBase* e);
// Unmarks the element when its parents forbid the copy.
void ClnVerifier(ElemBase* e, unsigned char sameBase);
// Makes the copy of `e` (a record of `source`) in `target`; 0, or the add
// error (the entry then keeps new identifier 0).
int32_t Cln(ElemBase* e, BaseDD* source, BaseDD* target, unsigned char reserve);
// Rewrites a copied history: identifiers of copied elements become the
// copies', others 0, and a point no longer defined becomes a free point at
// its position resolved in `source`. The OR of the lookups and resolutions.
int16_t CleanUpHistorique(Historique* h, BaseDD* source);
// Relinks a copy to the copies of its parents. A parent whose copy failed
// keeps the source's identifier only within the same database (the rules
// allow a copy to stay attached to a parent that stays behind there); into
// another database the link becomes 0.
void ClnMajParent(ElemBase* copie, unsigned char sameBase);
// Appends a copy to its parents' child chains.
void ClnMajFrere(ElemBase* copie);
// The base copy rule: the parent's entry exists and is marked.
bool RegleCopie(ElemBase* element, uint32_t idParent);
// Installs the copy table and the base rule into the element class (done
// at the first copy when the launch has not).
void InstallerCopieFamilles();

// The whole copy of the selected families (not dead, all bits 0x83E3) of
// `source` into `target` (which may be `source`), elements added with the
// given snapshot switch. Into the same database the sources are deselected;
// into another the copies arrive selected as their sources were and take
// their layers by name. Answers 0, or -1 when the copy table cannot be had.
int16_t ClnCopierSelection(BaseDD* source, BaseDD* target, unsigned char reserve);
