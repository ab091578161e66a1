// The 3D drawings of the earlier Mac generation: a big-endian header (format
// version, number of blocks) followed by 42-byte element records, each
// block followed by the openings cut into it; the layer names lie in the
// string list 'STR#' 240 of the resource fork.
#pragma once

#include <cstdint>

#include "exchange/KnowLoader.h"

// One element record of the file, its 21 words converted.
struct Elem3D58 {
    static constexpr int32_t kTaille = 42;
    struct Coin {
        int16_t x, y, bas, haut;
    } coins[4];
    int16_t ouverture;  // not 0: the next record is an opening of this block
    int16_t reserve1;
    int16_t masqueCalque;  // bits 4-11
    int16_t couleur;       // low-order byte: palette index
    int16_t reserve2;

    // -1 without file; otherwise the file's read code.
    int16_t Read(TKivFile* file);
    // The layer 1-9 of the mask.
    int32_t Calque() const;
};

class Old3DMacLoader : public KnowLoader {
public:
    // The work area: the header's two values, -1 until read.
    struct Entete {
        int16_t version;
        int16_t nbBlocs;
    };
    static constexpr int16_t kVersionMax = 1;
    static constexpr int32_t kTailleEntete = 4;
    static constexpr int16_t kEnteteRefusee = 272;
    static constexpr int16_t kForkFerme = 264;

    int16_t IOld3DMacLoader(TKivFile* file);
    int16_t ReadInfo() override;
    int16_t QuickCheck() override;
    int16_t LoadCanonic(ProgressionImport progression) override;
    // Layer names; 0, or 1 when the database has no layer list.
    int16_t LoadAnnexeResource(BaseDD* base) override;
    TCanonique* GetFirst(TCanonique* ignore) override;
    TCanonique* GetNext() override;

    const Entete* GetEntete() const { return static_cast<const Entete*>(fTravail); }

    // The loader for KnowLoader's list of formats.
    static KnowLoader* Fabriquer(TKivFile* file, int16_t* err);

private:
    Entete* E() { return static_cast<Entete*>(fTravail); }
    // A canonical record of that kind (block or opening) with the corners
    // of the next element record, at scale s: 0 or the error.
    int16_t Lire(int32_t genre, Elem3D58& e, double s);
};
