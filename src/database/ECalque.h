// Layers: a named record with a state (1 active: its elements can be picked,
// 2 visible: drawn but not pickable, 3 hidden), a displayable switch and the
// total size of the elements on it; and the database's sorted layer list.
// Elements name their layer by its number in the list, so a deleted layer
// stays in place, marked, until it is the last one.
#pragma once

#include <cstdint>

#include "foundation/ListeTrier.h"

class ECalque : public ElemListe {
public:
    static constexpr int16_t kActif = 1;
    static constexpr int16_t kVisible = 2;
    static constexpr int16_t kCache = 3;
    static constexpr int16_t kEfface = 4;  // stored form of a deleted layer
    static constexpr int16_t kNonAffichable = 8;
    static constexpr int32_t kTailleNom = 32;
    static constexpr int32_t kTailleDisque = 34;

    ECalque();

    void GetName(char* out) override;
    void GetNameForTri(char* out, int16_t order) override;
    void SetName(const char* name) override;
    bool EstEffacable() override { return fEfface != 0; }
    bool EstAffichable() override { return fEfface == 0 && fAffichable != 0; }
    void Affichable(unsigned char flag) override { fAffichable = flag; }
    // Refused (0) while elements lie on the layer; else marks it deleted, 1.
    int16_t Effacer() override;
    bool Edit(TKivDoc* document) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override { size += kTailleDisque; }

    int16_t IECalque(const char* name, int16_t state);
    int16_t IECalque(const ECalque& other);
    int16_t GetState() const { return fEtat; }
    void SetState(int16_t state) { fEtat = state; }
    bool IsAffichable() const { return fAffichable != 0; }
    bool IsEfface() const { return fEfface != 0; }
    void SetEfface(bool on) { fEfface = on ? 1 : 0; }
    bool IsMarque() const { return fMarque != 0; }
    void SetMarque(bool on) { fMarque = on ? 1 : 0; }
    uint32_t GetTailleUtilise() const { return fTailleUtilise; }
    void SetTailleUtilise(uint32_t size) { fTailleUtilise = size; }
    // Copies every field but the list header (deleted mark, name, state,
    // displayable, mark, used size).
    void CopierChamps(const ECalque& other);

private:
    static void CompleterChaineNom(char* name);

    uint8_t fEfface;
    char fNom[kTailleNom];
    int16_t fEtat;
    uint8_t fAffichable;
    uint8_t fMarque;
    uint32_t fTailleUtilise;
};

class LCalque : public ListeTrier {
public:
    static constexpr uint32_t kTag = 0x43414C51;    // 'CALQ'
    static constexpr uint32_t kChunk = 0x43414C31;  // 'CAL1'

    LCalque();
    explicit LCalque(LCalque* source);
    ~LCalque() override;

    // Drops deleted layers from the end of the list only.
    int32_t Compacter() override;
    // The new-layer command: the number of the new layer, 0 when cancelled
    // or refused.
    uint32_t DialAdd(TKivDoc* document) override;
    void Trier(int16_t order) override;
    // Reads the chunk body (the tag already read). On any error the list
    // keeps what it held.
    int16_t ReadListe(TKivFile* file) override;

    // A new layer with that name, state 1: its number, 0 without room.
    uint32_t AddECalque(const char* name);
    // The number of the layer of the same name, or of a new copy of the
    // layer's name and state; 0 for no layer or no room.
    uint32_t AddElem(ECalque* layer);
    // Layer n (one counted lock); null when absent.
    ECalque* GetCalque(uint32_t n);
};
