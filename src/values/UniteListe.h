// The length units the user chooses from: a sorted record list of unit
// records, filled with the 26 preset units, stored as the list chunk 'UNIT'
// of the application preferences. A document names its unit by its number
// in this list.
#pragma once

#include <cstdint>

#include "foundation/ListeTrier.h"
#include "values/Unite.h"

class TKivDoc;

// One unit of the list, with its deleted flag.
class ElemUnite : public ElemListe {
public:
    ElemUnite();
    ~ElemUnite() override;

    // The unit's display name.
    void GetName(char* out) override;
    bool EstEffacable() override { return fEfface != 0; }
    int16_t Effacer() override;
    // True unless this is the unit the application preferences hold.
    bool IsNotUsed(void* owner) override;
    // The unit dialog on a working copy, with the global length unit set to
    // it meanwhile; confirmed, the copy becomes this record's unit.
    bool Edit(TKivDoc* document) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;

    Unite* GetUnitePtr() { return &fUnite; }
    int16_t IElemUnite(const Unite* unit) { return fUnite.IUnite(unit); }

    // The unit number the application preferences hold; installed by them.
    using NumeroUniteFonction = uint32_t (*)();
    static void SetNumeroUniteApplication(NumeroUniteFonction fonction);
    static NumeroUniteFonction GetNumeroUniteApplication();

private:
    uint8_t fEfface = 0;
    Unite fUnite;
};

class UniteListe : public ListeTrier {
public:
    static constexpr uint32_t kTag = 0x554E4954;  // 'UNIT'
    static constexpr int kNbPresets = 26;

    UniteListe();
    // A copy of source.
    explicit UniteListe(UniteListe* source);
    ~UniteListe() override;

    // Stores a copy of unit as a new record; its identifier, 0 on failure.
    uint32_t StoreUnite(const Unite* unit);
    // The 26 presets in their order, stopping at the first failure; 0 when
    // all were stored, 1 otherwise.
    int16_t AddSomeUnit();
    // Reads the list chunk (the tag already read); on any error the list
    // keeps what it held.
    int16_t ReadListe(TKivFile* file) override;
    // Adds a unit by dialog, starting from the document's current unit.
    // The new unit's identifier, or that of an existing unit of the same
    // name the user chose to keep, or 0 when cancelled.
    uint32_t DialAdd(TKivDoc* document) override;
};
