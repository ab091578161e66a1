// Layer settings: a named snapshot of the state of every layer that the user
// records and applies again, and their sorted list. The states follow the
// record's fixed part, one 16-bit word per layer (a state plus 8 means not
// displayable).
#pragma once

#include <cstdint>

#include "foundation/ListeTrier.h"

class LCalque;

class EReglageCalque : public ElemListe {
public:
    static constexpr int32_t kTailleNom = 32;
    // Most states a stored setting may hold.
    static constexpr uint32_t kMaxEtats = 32000;

    EReglageCalque();

    // Record bytes of a setting of n states.
    static uint32_t TailleMemoire(uint32_t n) { return uint32_t(sizeof(EReglageCalque)) + 2 * n; }

    void GetName(char* out) override;
    void GetNameForTri(char* out, int16_t) override { GetName(out); }
    void SetName(const char* name) override;
    bool EstEffacable() override { return fEfface != 0; }
    int16_t Effacer() override;
    bool Edit(TKivDoc* document) override;
    // Reads the record into a record allocated for kMaxEtats states; a
    // setting announcing more is refused (-1) and the record left as it was.
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override { size += 36 + 2 * int32_t(fNbCalque); }

    // Records the current states of all layers; -1, changing nothing, when
    // the record's allocated size cannot hold them.
    int16_t IEReglageCalque(const char* name, LCalque* layers);
    // The same for n states: layers beyond the list are hidden.
    int16_t IEReglageCalque(const char* name, LCalque* layers, uint32_t n);
    // Records the current states into the existing set (with the Option key
    // down, only the layers marked in the layer list).
    void SetState(LCalque* layers);
    // Applies the set to the layers.
    void GetState(LCalque* layers);
    // The stored state of layer n; null for 0 or beyond the count.
    uint16_t* GetCalquePos(uint32_t n);
    uint32_t GetNbCalque() const { return fNbCalque; }

private:
    uint16_t* Etats() { return reinterpret_cast<uint16_t*>(reinterpret_cast<char*>(this) + sizeof(EReglageCalque)); }

    uint8_t fEfface;
    char fNom[kTailleNom];
    uint32_t fNbCalque;
};

class LReglageCalque : public ListeTrier {
public:
    static constexpr uint32_t kTag = 0x5243414C;  // 'RCAL'

    LReglageCalque();
    explicit LReglageCalque(LReglageCalque* source);
    ~LReglageCalque() override;

    // Reads the chunk body (the tag already read); on any error the list
    // keeps what it held.
    int16_t ReadListe(TKivFile* file) override;

    // A setting of the current layers, edited by the user and appended when
    // confirmed: 1 (also when cancelled), or 0 when there is no room.
    int16_t AddNewLCalque(TKivDoc* document, LCalque* layers);
};
