// Container of variable-size records packed end to end in one data block,
// reached by identifiers from 1 through an index of byte offsets.
//
// Every access that hands out a record pointer takes a counted lock on the
// data block; one Unlock() releases them all. Both blocks grow without
// moving, so a pointer taken under a lock stays valid across additions
// until the caller's Unlock(); compaction, Vider and reading a list chunk
// still move or drop records.
//
// Records start on 8-byte boundaries: every record size the list keeps is a
// multiple of 8 (sizes asked of GetNouveau, Ajouter, StoreData and
// AgrandirElement are rounded up, the padding cleared).
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "foundation/ElemListe.h"
#include "foundation/Table.h"
#include "foundation/TMemo.h"

class TKivFile;
class TKivDoc;
class EULong;
class EUShort;

class Liste : public TObject {
public:
    using DoToAllFunction = void (*)(ElemListe* record, void* context);

    Liste();
    explicit Liste(Liste* source);
    virtual ~Liste();
    Liste(const Liste&) = delete;
    Liste& operator=(const Liste&) = delete;

    // Sets the type tag and the owner and gives the data block that many
    // bytes; the TMemo::Init code.
    int16_t IListe(uint32_t tag, TKivDoc* owner, int32_t initialSize);
    // Makes this list a copy of source (tag and owner are not copied).
    int16_t I_Liste(Liste* source);

    virtual int32_t Compacter();
    virtual int16_t LClone(Liste* target);
    virtual void Modified(unsigned char flag);
    virtual uint32_t DialAdd(TKivDoc* document);
    virtual uint32_t ExisteElem(ElemListe* record);
    virtual void Trier(int16_t order);
    virtual ElemListe* GetElementTrier(uint32_t position);
    virtual int16_t GetOrdre();
    virtual void MAJNbUsed();
    virtual int16_t ReadListe(TKivFile* file);
    virtual int16_t WriteListe(TKivFile* file, uint32_t tag);
    virtual void DoNeedDiskSpace(int32_t& size);

    // Record access, each with one counted lock.
    ElemListe* GetElement(uint32_t id);
    // The same; null for an identifier without record.
    ElemListe* GetElementFast(uint32_t id);
    ElemListe* OffsetToElemListePtr(uint32_t offset);
    ElemListe* GetPremier();
    ElemListe* GetSuivant();
    ElemListe* GetCourant();

    void Unlock();
    bool IsLocked() const { return fLockCount != 0; }
    int32_t GetLockCount() const { return fLockCount; }
    uint32_t GetNbElem() const { return fIndex.GetNbElem(); }
    uint32_t GetTailleData() const { return fTailleData; }
    uint32_t GetType() const { return fType; }
    void SetType(uint32_t tag) { fType = tag; }
    TKivDoc* GetProprietaire() const { return fProprietaire; }
    void SetProprietaire(TKivDoc* owner) { fProprietaire = owner; }
    bool IsModified() const { return fModified != 0; }
    int32_t ModifiedCount() const { return fModifCount; }
    // Moves whenever records are dropped, renumbered or replaced wholesale
    // (emptying, compaction, copying, exchanging, reading, removing the
    // last record): what a cache keyed by identifier must start again from.
    uint32_t Generation() const { return fGeneration; }
    // Size of the data block (the used size and the slack behind it).
    int32_t GetTailleBloc() const;
    uint32_t GetCapaciteIndex() const { return fIndex.GetCapacite(); }

    // Reserves size bytes at the end of the data and returns their address
    // with one counted lock; null on failure. The caller builds the record
    // there and commits it with AjouterNouveau().
    void* GetNouveau(uint32_t size);
    // Makes room now for `nbRecords` more records of `bytes` bytes in all
    // (each rounded as GetNouveau rounds it), so that an operation adding
    // them one by one cannot run short half way. False, the list unchanged
    // in content, when the room cannot be had.
    bool PrevoirPlace(uint32_t nbRecords, uint64_t bytes);
    // Builds a record of type R in place with GetNouveau; null on failure.
    template <class R, class... Args>
    R* Construire(Args&&... args) {
        static_assert(std::is_base_of_v<ElemListe, R>, "records derive from ElemListe");
        static_assert(alignof(R) <= kAlignement, "records start on 8-byte boundaries");
        void* place = GetNouveau(sizeof(R));
        if (place == nullptr)
            return nullptr;
        R* record = ::new (place) R(std::forward<Args>(args)...);
        record->SetTaille(sizeof(R));
        record->SetTailleMax(sizeof(R));
        return record;
    }
    uint32_t AjouterNouveau();
    uint32_t Ajouter(ElemListe* record);
    uint32_t StoreData(const void* source, uint32_t n);
    int16_t AgrandirElement(uint32_t id, int32_t delta, uint32_t tail);
    void SupprimeLastElement(uint32_t id);
    TMemo* GetCopyElement(uint32_t id);

    uint32_t DoToAll(DoToAllFunction function, void* context);
    uint32_t GetNamedElementIndex(const char* name, uint32_t first);
    // Defined with the typed values.
    void ForceInListe(EULong* value);
    void ForceInListe(EUShort* value);
    // The record number a typed value should hold: n itself when in range,
    // 1 beyond the count, 0 when the list is empty.
    uint32_t NumeroDansListe(uint32_t n) const;
    uint32_t GetNbElemTrier();
    virtual uint32_t GetIDRef(uint32_t n);
    void Vider();

    // Reads the records of a list chunk (the tag already read) into this
    // list: the size and the count are checked against what remains of the
    // file, each record of type R is built in place and read, and only a
    // chunk read whole replaces the list's records; on any error the list
    // keeps what it held. `minStored` is the fewest bytes a record stores.
    template <class R>
    int16_t ReadRecords(TKivFile* file, uint32_t minStored = 1) {
        return ReadRecordsWith(file, sizeof(R), &BuildRecord<R>, minStored);
    }
    using BuildFunction = ElemListe* (*)(void* place);
    int16_t ReadRecordsWith(TKivFile* file, uint32_t recordSize, BuildFunction build, uint32_t minStored);

    // Exchanges the records (index, data, used size) with another list.
    void EchangerContenu(Liste& other);

    static constexpr uint32_t kAlignement = 8;
    static uint32_t Arrondi(uint32_t size) { return (size + kAlignement - 1) & ~(kAlignement - 1); }

protected:
    template <class R>
    static ElemListe* BuildRecord(void* place) {
        R* r = ::new (place) R();
        r->SetTaille(sizeof(R));
        r->SetTailleMax(sizeof(R));
        return r;
    }
    uint32_t OffsetOf(uint32_t id);
    char* DataBase();
    int16_t GrowData(int64_t bytes);
    void DetruireTout();

    Table fIndex;
    TMemo fData;
    int32_t fLockCount;
    uint32_t fTailleData;
    uint32_t fType;
    TKivDoc* fProprietaire;
    unsigned char fModified;
    int32_t fModifCount;
    uint32_t fGeneration = 0;

    friend class RemplissageListe;
};

// Releases a list's locks on leaving the scope unless the list was locked
// on entry; a null list is left alone.
class VerrouListe {
public:
    explicit VerrouListe(Liste* liste) : fListe(liste), fDeja(liste != nullptr && liste->IsLocked()) {}
    ~VerrouListe() {
        if (fListe != nullptr && !fDeja)
            fListe->Unlock();
    }
    VerrouListe(const VerrouListe&) = delete;
    VerrouListe& operator=(const VerrouListe&) = delete;

private:
    Liste* fListe;
    bool fDeja;
};

// Appends records built in place at the end of a list, one after another,
// the list held locked from start to end (a reader filling a list of its
// own): each record then costs neither a lock nor a look-up.
//
//     RemplissageListe remplir(liste);
//     void* place = remplir.Place(room);   // build the record there
//     uint32_t id = remplir.Poser();        // 0 on failure
//
// What it adds is what GetNouveau and AjouterNouveau would add: the same
// rounding, checks and cleared padding. The list must not be used by other
// means while it fills; Finir (or leaving the scope) releases it and marks
// it modified once records were added.
class RemplissageListe {
public:
    explicit RemplissageListe(Liste& liste) : fListe(liste) { Tenir(); }
    ~RemplissageListe() { Finir(); }
    RemplissageListe(const RemplissageListe&) = delete;
    RemplissageListe& operator=(const RemplissageListe&) = delete;

    // Room for a record of `size` bytes at the end of the data; null when
    // there is none.
    void* Place(uint32_t size) {
        const uint32_t rounded = Liste::Arrondi(size);
        if (fBase != nullptr && rounded >= size && fListe.GetNbElem() < fListe.fIndex.GetCapacite() &&
            uint64_t(fListe.fTailleData) + rounded <= fTailleBloc)
            return fBase + fListe.fTailleData;
        return PlaceLent(size);
    }
    // Appends the record built at the last Place (its size word says how
    // long it is); its identifier, 0 when it cannot be added.
    uint32_t Poser() {
        if (fBase == nullptr)
            return 0;
        ElemListe* record = reinterpret_cast<ElemListe*>(fBase + fListe.fTailleData);
        const uint32_t size = record->GetTaille();
        const uint32_t rounded = Liste::Arrondi(size);
        if (size < sizeof(ElemListe) || rounded < size || uint64_t(fListe.fTailleData) + rounded > fTailleBloc)
            return 0;
        uint32_t offset = fListe.fTailleData;
        const uint32_t id = fListe.fIndex.Ajouter(&offset);
        if (id == 0)
            return 0;
        if (rounded != size)
            std::memset(fBase + fListe.fTailleData + size, 0, rounded - size);
        record->SetTaille(rounded);
        if (record->GetTailleMax() < rounded)
            record->SetTailleMax(rounded);
        record->SetID(id);
        fListe.fTailleData += rounded;
        fAjoutes = true;
        return id;
    }
    void Finir();

private:
    // Takes the list's locks for the filling and notes where its data lie.
    void Tenir();
    void* PlaceLent(uint32_t size);

    Liste& fListe;
    char* fBase = nullptr;
    uint64_t fTailleBloc = 0;
    bool fTenue = false;
    bool fAjoutes = false;
};
