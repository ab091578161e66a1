// Header of every record kept in a record list, and the record with a use
// counter and a name that styles, layers, saved views and drawings build on.
//
// Records are objects built in place inside their list's data block and
// moved there as bytes (compaction, growth, copies of the list). They must
// stay trivially relocatable: no owning pointers, no pointers into
// themselves or to other records; they refer to other records by identifier.
#pragma once

#include <cstdint>

class Liste;
class Table;
class TKivFile;
class TKivDoc;

class ElemListe {
public:
    ElemListe() : taille(sizeof(ElemListe)), tailleMax(sizeof(ElemListe)), id(0) {}
    virtual ~ElemListe();

    // Slot order of the lists' calls on their records.
    virtual void CorrigeID(Table* renumbering);
    virtual int16_t EClone(Liste* target);
    virtual int32_t GetType();
    // Names are at most 255 characters; `out` holds at least 256 bytes.
    virtual void GetName(char* out);
    virtual void GetNameForTri(char* out, int16_t order);
    virtual void SetName(const char* name);
    virtual bool EstEffacable();
    virtual bool EstAffichable();
    virtual void Affichable(unsigned char flag);
    virtual int16_t Effacer();
    virtual bool IsNotUsed(void* owner);
    virtual void MAJNbUsed(void* owner);
    virtual bool Edit(TKivDoc* document);
    virtual bool EditPlus(TKivDoc* document, Liste* list);
    virtual void* GetDataPtr();
    virtual int16_t Read(TKivFile* file);
    virtual int16_t Write(TKivFile* file);
    virtual void DoNeedDiskSpace(int32_t& size);

    // The new identifier of `oldId` in a compaction's renumbering map; 0
    // for a removed record or an identifier outside the map.
    static uint32_t NouvelID(Table* renumbering, uint32_t oldId);

    uint32_t GetTaille() const { return taille; }
    void SetTaille(uint32_t size) { taille = size; }
    uint32_t GetTailleMax() const { return tailleMax; }
    void SetTailleMax(uint32_t size) { tailleMax = size; }
    uint32_t GetID() const { return id; }
    void SetID(uint32_t identifier) { id = identifier; }

protected:
    ElemListe(const ElemListe&) = default;
    ElemListe& operator=(const ElemListe&) = default;

    uint32_t taille;     // size of the record in bytes, variable part included
    uint32_t tailleMax;  // allocated size in bytes
    uint32_t id;         // identifier; 0 until added to a list
};

class SElemListe : public ElemListe {
public:
    SElemListe();

    // Orders 4 and 5 sort by the use counter, printed in 12 characters.
    void GetNameForTri(char* out, int16_t order) override;

    int32_t GetCompteur() const { return compteur; }
    void SetCompteur(int32_t count) { compteur = count; }

protected:
    int32_t compteur;
};

// Largest name a record gives, terminator included.
constexpr int kTailleNomElem = 256;
