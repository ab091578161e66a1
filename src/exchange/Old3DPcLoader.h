// The drawings of the earlier PC generation. The 3D ones hold blocks with
// their openings, stored layer by layer in little-endian tables after an
// 84-byte header whose signature text carries the format version; the 2D
// ones are refused (Old2DPcLoader). Both are reached through File >
// Import…, never through opening a file.
//
// A block names its four corners by index into its layer's vertex table
// and its first opening by number in the opening table; each opening names
// the next. An index beyond its table refuses the file with
// kEnregistrementFaux; a chain of openings ends after as many openings as
// the table holds, so that a cycle ends. The canonical records are on
// layer 1, their first field 0.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/KnowLoader.h"

class Old3DPcLoader : public KnowLoader {
public:
    // A layer's head, its counts made non-negative.
    struct TeteCalque {
        char nom[36];
        int32_t nb[5];       // blocks, vertices, openings, 26-byte and 100-byte records
        int32_t tailles[5];  // bytes of each table, 0 when absent
        int32_t total;
    };
    // The work area.
    struct Travail {
        int32_t version;  // -1 until computed
        char signature[52];
        int32_t nbCalques;
        int32_t valeurs[5];  // header values A to E
        int32_t bas, haut;   // bounds L and U
        TeteCalque calque;   // the current layer's head
        int32_t courant;     // the current layer from 1, 0 none
    };
    static constexpr int32_t kTailleEntete = 84;
    static constexpr int32_t kTailleTete = 54;
    static constexpr int32_t kTailleSignature = 50;
    static constexpr int32_t kTablesMax = 65536;
    static constexpr int16_t kEnteteRefusee = 272;
    static constexpr int16_t kForkFerme = 264;
    static constexpr int16_t kCalqueTropGrand = 256;
    static constexpr int32_t kTailles[5] = {32, 18, 108, 26, 100};

    int16_t IOld3DPcLoader(TKivFile* file);
    int16_t ReadInfo() override;
    int16_t QuickCheck() override;
    int16_t LoadCanonic(ProgressionImport progression) override;
    TCanonique* GetFirst(TCanonique* ignore) override;
    TCanonique* GetNext() override;

    // Reads a layer's head at the current position: 0, 256 when its tables
    // add up to 65536 bytes or more, or the read error.
    int16_t GetLayerHeader(TeteCalque* tete);
    // Reads the next layer's head and tables: 0 or the error (no current
    // layer then).
    int16_t LoadLayer();

    const Travail* GetTravail() const { return static_cast<const Travail*>(fTravail); }
    // The version of a signature text: 100 d37 + 10 d39 + d40; -1 when one
    // of those is not a digit.
    static int32_t Version(const char* signature);
    // Database units per unit of the file: "1cm" in the application's unit,
    // divided by 1000; 1 when that cannot be had.
    static double Echelle();

    static KnowLoader* Fabriquer(TKivFile* file, int16_t* err);

private:
    Travail* T() { return static_cast<Travail*>(fTravail); }
    // Reads the header at the current position into the work area.
    int16_t LireEntete();
    // The block numbered b of the current layer and its openings.
    int16_t Bloc(int32_t b, double d);
    const uint8_t* Table(int i, int32_t n) const { return fTables.data() + fDebuts[i] + size_t(n) * size_t(kTailles[i]); }

    std::vector<uint8_t> fTables;  // the current layer's tables
    int32_t fDebuts[5] = {};
};

// The 2D drawings of the earlier PC generation: every operation refuses.
class Old2DPcLoader : public KnowLoader {
public:
    int16_t IOld2DPcLoader(TKivFile*) { return -1; }
    int16_t ReadInfo() override { return 511; }
    int16_t QuickCheck() override { return -1; }
    int16_t LoadCanonic(ProgressionImport) override { return -1; }
    TCanonique* GetFirst(TCanonique*) override { return nullptr; }
    TCanonique* Goto(TCanonique*, int32_t) override { return nullptr; }
    TCanonique* GetNext() override { return nullptr; }

    static KnowLoader* Fabriquer(TKivFile* file, int16_t* err);
};
