// The perspective engine's set-up at launch and its release at exit.
//
// At launch the engine takes one permanent scratch zone, gZoneBufPers, and
// cuts it into the segment and facet cut overflow pools and the auxiliary
// mask list, result group and volume group; it sets the engine's geometric
// tolerances and the default grey-out pen, and makes the geometry kernel
// report its anomalies into the engine's report. The zone stays locked until
// exit. Before each run only the two overflow pools are emptied.
//
// The zone is sized from the memory a run may use (FreeMemPers): a fifth of
// it, at least 100000 bytes and at most kTailleZoneMax, so that every slice
// size fits in 32 bits whatever the machine's memory.
#pragma once

#include <cstdint>

class TMemo;

// Source path under which the set-up reports its anomalies.
inline constexpr const char* kFichierPersApel = "Source/S2/Pers/S/PersApel";

// The memory, in bytes, a run may use. By default the available memory of
// the system (MemAvailable of /proc/meminfo) bounded by the memory budget of
// the platform layer; tests install their own source (nullptr restores the
// default).
using SourceFreeMem = uint64_t (*)();
void SetSourceFreeMem(SourceFreeMem source);
SourceFreeMem GetSourceFreeMem();
uint64_t FreeMemPers();
uint64_t FreeMemSysteme();

// The five consecutive slices of the scratch zone, in bytes.
struct DecoupageZonePers {
    static constexpr uint32_t kTailleMini = 100000;
    static constexpr uint32_t kTailleZoneMax = 64u << 20;
    static constexpr uint32_t kTailleFixe = 25000;
    static constexpr uint32_t kTailleMasque = 15000;
    static constexpr uint32_t kTailleVolume = 10000;

    uint32_t total;   // T
    uint32_t seg;     // segment cut overflow pool
    uint32_t fac;     // facet cut overflow pools
    uint32_t masque;  // auxiliary mask list
    uint32_t objet;   // auxiliary result group
    uint32_t volume;  // auxiliary volume group

    // T = max(free / 5, 100000) held at kTailleZoneMax, B = T - 25000:
    // 4 (B / 20), 7 (B / 10) less its remainder modulo 4, 15000,
    // 4 (B / 40), 10000.
    static DecoupageZonePers Calcule(uint64_t libre);
};

// The scratch zone, null outside launch and exit.
extern TMemo* gZoneBufPers;

// Launch set-up: resets the report, takes the zone, sets the tolerances
// (plane offsets 0.1 and 30, point tolerances 50 and 2.0) and the grey-out
// pen. 0 on success; the zone's code otherwise, with nothing else set.
int16_t InitPers();
// Allocates, locks and slices the zone, giving up a zone taken before with
// the pools in it: anomaly 89 when the new one cannot be
// allocated, 90 when it cannot be locked, with the code returned.
int16_t InitBufferPers();
// Releases the zone (anomaly 91 when there is none) and writes the report.
// The pools and auxiliary records that lay in the zone are forgotten.
void DeleteBufPers();
// Empties the two overflow pools before a run.
void RAZBufPers();
