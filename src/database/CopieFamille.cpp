/*
 * Copies the selected families of one database into another or into itself. ClnCopierSelection
 * drives the work through one shared table whose entry number equals the source identifier and
 * which holds a mark and the identifier of the copy. It marks families, unmarks elements whose
 * parents forbid the copy, copies the marked records in identifier order, and only then rewrites
 * parent and brother links, because those need the new identifiers. The table serves one copy at a
 * time: each run empties it first, so its answers concern the latest run only.
 */
#include "database/CopieFamille.h"

#include <cstring>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "foundation/Table.h"

namespace {

// Null before AtLaunch and after AtExit; the functions below accept that state.
Table* gCloneTable = nullptr;

// Identifiers start at 1 and 0 stands for no element, so links can be passed in unchecked.
ElemBase* Elem(BaseDD* base, uint32_t id) {
    if (base == nullptr || id == 0 || id > base->GetNbElem()) return nullptr;
    return base->GetElem(id);
}

}  // namespace

// --- the table ---

int16_t CloneTable::AtLaunch() {
    // A second call keeps the existing table and succeeds.
    if (gCloneTable != nullptr) return 0;
    gCloneTable = new Table();
    if (gCloneTable == nullptr) return 512;
    const int16_t err = gCloneTable->ITable(static_cast<int32_t>(sizeof(ClnEntree)));
    // A half-made table is removed, so Get() answers null and a later call can try again.
    if (err != 0) {
        delete gCloneTable;
        gCloneTable = nullptr;
    }
    return err;
}

void CloneTable::AtExit() {
    if (gCloneTable == nullptr) return;
    gCloneTable->UnlockAll();
    gCloneTable->Vider();
    delete gCloneTable;
    gCloneTable = nullptr;
}

Table* CloneTable::Get() { return gCloneTable; }

void CloneTable::EmptyCloneTable() {
    if (gCloneTable != nullptr) gCloneTable->SetNbElem(0);
}

void CloneTable::UnlockCloneTable() {
    if (gCloneTable != nullptr) gCloneTable->UnlockAll();
}

int16_t CloneTable::ClnAjouter() {
    if (gCloneTable == nullptr) return -1;
    const ClnEntree zero{0, 0, 0};
    // Ajouter answers non-zero on success, the reverse of the error codes used here, hence the
    // conversion.
    return gCloneTable->Ajouter(&zero) != 0 ? 0 : -1;
}

ClnEntree* CloneTable::Entree(uint32_t id) {
    // Identifiers beyond the entry count have no entry. When a list of 50 records is copied into
    // itself, the first copy gets 51 and is therefore never taken for a marked source.
    if (gCloneTable == nullptr || id == 0 || id > gCloneTable->GetNbElem()) return nullptr;
    return static_cast<ClnEntree*>(gCloneTable->GetElementFast(id));
}

bool CloneTable::Marque(uint32_t id) {
    const ClnEntree* e = Entree(id);
    return e != nullptr && e->marque != 0;
}

// Gives 0 for an unmarked element and also for a marked one whose copy has not been made yet.
uint32_t CloneTable::NouvelID(uint32_t id) {
    const ClnEntree* e = Entree(id);
    return e != nullptr && e->marque != 0 ? e->nouvelID : 0;
}

// --- the element side ---

void ClnMarquerFamille(ElemBase* e) {
    if (e == nullptr) return;
    ClnEntree* entree = CloneTable::Entree(e->GetID());
    if (entree == nullptr) return;
    // Set before the children are walked: a family that leads back to this element then finds it
    // marked and the recursion stops.
    entree->marque = 1;
    // A chain that loops back on itself (a damaged document) is walked no
    // further than the list's count.
    uint32_t garde = e->GetBase() != nullptr ? e->GetBase()->GetNbElem() : 0;
    for (ElemBase* c = e->GetFirstEnfant(); c != nullptr && garde > 0; c = e->GetNextEnfant(c), --garde) {
        // A child may be reached through its father and its mother; the mark keeps it from being
        // walked a second time.
        if (c == e || IsClnMarquer(c)) continue;
        ClnMarquerFamille(c);
    }
}

bool IsClnMarquer(ElemBase* e) { return e != nullptr && CloneTable::Marque(e->GetID()); }

bool ClnPereAutorise(ElemBase* e) {
    // The base rule (the father is copied) or the kind's own, which only
    // ever allows more.
    return CloneTable::Marque(e->GetIDPere()) || e->ClnAutorisationPere();
}

bool ClnMereAutorise(ElemBase* e) {
    return CloneTable::Marque(e->GetIDMere()) || e->ClnAutorisationMere();
}

// Withdraws the mark when a parent link cannot be kept. A link of 0 forbids nothing, but a father
// and a mother must both pass. Within one database the kind may allow an uncopied parent, since
// that parent still exists there; into another database only a marked parent counts. A child
// selected without its father is thus never copied to the clipboard.
void ClnVerifier(ElemBase* e, unsigned char sameBase) {
    if (e == nullptr) return;
    ClnEntree* entree = CloneTable::Entree(e->GetID());
    if (entree == nullptr) return;
    bool interdit;
    if (sameBase != 0) {
        interdit = (e->GetIDPere() != 0 && !ClnPereAutorise(e)) || (e->GetIDMere() != 0 && !ClnMereAutorise(e));
    } else {
        interdit = (e->GetIDPere() != 0 && !CloneTable::Marque(e->GetIDPere())) ||
                   (e->GetIDMere() != 0 && !CloneTable::Marque(e->GetIDMere()));
    }
    if (interdit) entree->marque = 0;
}

int16_t CleanUpHistorique(Historique* h, BaseDD* source) {
    if (h == nullptr) return -1;
    int16_t err = 0;
    const uint32_t n = h->GetNbPntC();
    for (uint32_t i = 1; i <= n; ++i) {
        PntC* p = nullptr;
        const int16_t e = h->GetPntCPtr(&p, i);
        // Errors are gathered and the loop goes on; one failing point is enough to make Cln drop
        // the history.
        err = static_cast<int16_t>(err | e);
        if (e != 0 || p == nullptr) continue;
        if (p->IsVecteur()) continue;
        XPoint3 pt = p->GetPtStocke();
        // The position must be resolved in the source before the identifiers are replaced, because
        // afterwards they refer to the target. The stored point is the starting value.
        err = static_cast<int16_t>(err | p->GetPt(&pt, source));
        // A reference to an element without a copy so far becomes 0.
        if (p->GetId1() != 0) p->SetId1(CloneTable::NouvelID(p->GetId1()));
        if (p->GetId2() != 0) p->SetId2(CloneTable::NouvelID(p->GetId2()));
        // A point that lost what defined it is fixed at the position resolved above, so the
        // geometry does not move.
        if (!p->IsDefined()) p->Init(&pt);
    }
    return err;
}

int32_t Cln(ElemBase* e, BaseDD* source, BaseDD* target, unsigned char reserve) {
    if (e == nullptr || target == nullptr) return -1;
    const uint32_t idSource = e->GetID();
    void* place = target->GetNouveau(e->GetTaille());
    if (place == nullptr) return -1;
    // The record's bytes first, so that the room is a record of the right
    // size for the kind's own copy.
    std::memcpy(place, static_cast<const void*>(e), e->GetTaille());
    ElemBase* copie = static_cast<ElemBase*>(place);
    // Only GetTaille() bytes were reserved, so the maximum copied from the source is replaced by
    // that size.
    copie->SetTailleMax(e->GetTaille());
    e->MakeCln(copie);
    // The copied bytes describe a record of the source, so the copy must be told which list it now
    // belongs to.
    copie->SetBase(target);
    while (copie->GetNbUtilisation() > 0) copie->DecNbUtilisation();
    while (copie->GetNbUtilisation() < 0) copie->IncNbUtilisation();
    if (copie->HasHistorique()) {
        Historique* h = nullptr;
        copie->GetHistorique(&h);
        if (CleanUpHistorique(h, source) != 0) {
            // A history that cannot be resolved is dropped: the copy becomes
            // free geometry trimmed to its fixed part.
            copie->FlagOFF(ElemFlag::kHistorique);
            // The history follows the fixed part. With a record of 200 bytes and a history
            // position of 80, both sizes become 80; a position of 0 or less leaves them alone.
            const int32_t fixe = copie->GetHistoriquePos();
            if (fixe > 0) {
                copie->SetTaille(static_cast<uint32_t>(fixe));
                copie->SetTailleMax(static_cast<uint32_t>(fixe));
            }
        }
    }
    const uint32_t avant = target->GetNbElem();
    const int32_t err = target->AjouterElement(copie, reserve, 0);
    // The count must have grown by exactly one, since the new identifier is read from it just
    // below.
    if (err != 0 || target->GetNbElem() != avant + 1) return err != 0 ? err : -1;
    // The copy is the last record, so the count is its identifier: added to a list of 50, it is
    // 51. Links and histories find it through this entry.
    if (ClnEntree* entree = CloneTable::Entree(idSource)) entree->nouvelID = target->GetNbElem();
    return 0;
}

namespace {

uint32_t ParentCopie(uint32_t idParent, unsigned char sameBase) {
    if (idParent == 0) return 0;
    const ClnEntree* entree = CloneTable::Entree(idParent);
    if (entree == nullptr) return 0;
    // If source 12 was copied as 51, a child's father 12 becomes 51. Without a copy it stays 12 in
    // the same database and becomes 0 elsewhere.
    if (entree->nouvelID != 0) return entree->nouvelID;
    // The parent was not copied (or its copy failed): the copy may stay
    // attached to it only within the same database; anywhere else the
    // source's identifier would name an unrelated element.
    return sameBase != 0 ? idParent : 0;
}

}  // namespace

void ClnMajParent(ElemBase* copie, unsigned char sameBase) {
    if (copie == nullptr) return;
    copie->SetIDPere(ParentCopie(copie->GetIDPere(), sameBase));
    copie->SetIDMere(ParentCopie(copie->GetIDMere(), sameBase));
    // The child and brother links still name the source's relatives. They are cleared here and
    // rebuilt by ClnMajFrere, so this must have run for all copies before the first chain is
    // extended.
    copie->SetIDFils(0);
    copie->SetIDFrereP(0);
    copie->SetIDFrereM(0);
}

namespace {

// Appends the copy to the end of the parent's child chain; a parent that stayed in the same
// database keeps its earlier children in front.
void AjouterAuParent(ElemBase* copie, uint32_t idParent) {
    BaseDD* base = copie->GetBase();
    ElemBase* parent = Elem(base, idParent);
    if (parent == nullptr) return;
    const uint32_t dernier = parent->GetLastEnfantID();
    // Already at the end: linking again would make the copy its own brother.
    if (dernier == copie->GetID()) return;
    if (dernier == 0) {
        parent->SetIDFils(copie->GetID());
        return;
    }
    ElemBase* d = Elem(base, dernier);
    if (d == nullptr) return;
    // A child carries two brother links, one for the chain of its father and one for that of its
    // mother. The last child's own father tells which of them continues this chain.
    if (d->GetIDPere() == idParent)
        d->SetIDFrereP(copie->GetID());
    else
        d->SetIDFrereM(copie->GetID());
}

}  // namespace

void ClnMajFrere(ElemBase* copie) {
    if (copie == nullptr) return;
    if (copie->GetIDPere() != 0) AjouterAuParent(copie, copie->GetIDPere());
    // When father and mother are the same element, the copy is attached once only.
    if (copie->GetIDMere() != 0 && copie->GetIDMere() != copie->GetIDPere())
        AjouterAuParent(copie, copie->GetIDMere());
}

bool RegleCopie(ElemBase* /*element*/, uint32_t idParent) { return CloneTable::Marque(idParent); }

// Gives ElemBase the rule that a parent is acceptable when it is marked, along with the table's
// start and end functions. Repeating the call sets the same pointers.
void InstallerCopieFamilles() {
    ElemBase::SetCopieFamilles(&RegleCopie, &CloneTable::AtLaunch, &CloneTable::AtExit);
}

int16_t ClnCopierSelection(BaseDD* source, BaseDD* target, unsigned char reserve) {
    if (source == nullptr || target == nullptr) return -1;
    InstallerCopieFamilles();
    // The table is created on demand if the launch has not done it.
    if (CloneTable::Get() == nullptr && CloneTable::AtLaunch() != 0) return -1;
    const unsigned char sameBase = source == target ? 1 : 0;
    VerrouListe v1(source);
    VerrouListe v2(target);

    // 1. One entry per source record.
    const uint32_t n = source->GetNbElem();
    CloneTable::EmptyCloneTable();
    // Killed records get an entry too; skipping one would shift all later entries away from their
    // identifiers.
    for (uint32_t id = 1; id <= n; ++id) {
        if (CloneTable::ClnAjouter() != 0) {
            CloneTable::EmptyCloneTable();
            CloneTable::UnlockCloneTable();
            return -1;
        }
    }
    // 2. Mark the selected families.
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = Elem(source, id);
        // Only the heads need the selection flag: ClnMarquerFamille takes their unselected
        // children along.
        if (e != nullptr && !e->Is(ElemFlag::kMort) && e->Is(ElemFlag::kTestSelection)) ClnMarquerFamille(e);
    }
    // 3. Drop what the parents forbid.
    for (uint32_t id = 1; id <= n; ++id) ClnVerifier(Elem(source, id), sameBase);
    // 4. The copies, in identifier order.
    const uint32_t premier = target->GetNbElem() + 1;
    // n was read before any copy was added, so copies appended to the same list are not copied in
    // turn.
    for (uint32_t id = 1; id <= n; ++id) {
        if (!CloneTable::Marque(id)) continue;
        ElemBase* e = Elem(source, id);
        if (e != nullptr) Cln(e, source, target, reserve);
    }
    const uint32_t dernier = target->GetNbElem();
    // 5. Links of the copies.
    for (uint32_t id = premier; id <= dernier; ++id) ClnMajParent(Elem(target, id), sameBase);
    // A separate pass, since following a parent's chain needs the cleaned links of all the copies.
    for (uint32_t id = premier; id <= dernier; ++id) ClnMajFrere(Elem(target, id));
    // 6. Layers into another database; sources deselected within the same.
    if (sameBase == 0) {
        for (uint32_t id = premier; id <= dernier; ++id) {
            if (ElemBase* c = Elem(target, id)) c->MajListeAnnexe(source);
        }
    } else {
        for (uint32_t id = 1; id <= n; ++id) {
            ElemBase* e = Elem(source, id);
            if (e != nullptr && e->Is(ElemFlag::kTestSelection)) {
                // The copies keep the flag they took over from their sources, so the selection
                // passes to them; the repeated rounds of Transformer rely on it.
                e->FlagOFF(ElemFlag::kSelection);
                e->FlagON(ElemFlag::kListeGL | ElemFlag::kListeGreenGL);
            }
        }
    }
    // 7.
    CloneTable::UnlockCloneTable();
    return 0;
}
