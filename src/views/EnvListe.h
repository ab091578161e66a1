// The database's sorted list of saved view states (list type 'ENVI', chunk
// 'ENV1'). A state's identifier is its place in the list; deleted states
// keep their place so that the numbers held elsewhere stay valid.
#pragma once

#include <cstdint>

#include "foundation/ListeTrier.h"
#include "views/EnvironnementTrv.h"

class EnvListe : public ListeTrier {
public:
    static constexpr uint32_t kType = 0x454E5649;   // 'ENVI'
    static constexpr uint32_t kChunk = 0x454E5631;  // 'ENV1'

    EnvListe();
    explicit EnvListe(EnvListe* source);
    ~EnvListe() override;

    // Replaces the records by those of an 'ENV1' chunk (tag already read):
    // -1 when the list cannot grow, else the OR of the read codes; the
    // records read before a failure stay.
    int16_t ReadListe(TKivFile* file) override;
    int16_t WriteListe(TKivFile* file) { return Liste::WriteListe(file, kChunk); }
    using Liste::WriteListe;

    // Adds a copy of `state`: over the first deleted state when there is
    // one (which keeps its identifier), else at the end. The identifier, 0
    // when the list cannot grow. Marks the list modified.
    uint32_t AjouterEnv(const EnvironnementTrv& state);
    // The state of an identifier; null when none. Takes one lock.
    EnvironnementTrv* GetEnv(uint32_t id);
};
