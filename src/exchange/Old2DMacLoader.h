// The 2D drawings of the earlier Mac generation: a big-endian header (format
// version 4, size of the record area) followed by variable-length records
// (segments, circles and arcs, texts, dimensions, accessories, hatched
// polygons, frames); the layer names lie in the string list 'STR#' 240 of
// the resource fork and the layer-settings sets in its 'eCa2' resources.
//
// Every record starts with a 4-byte head (type, 0-based layer, length of the
// record head included). A record is kept in the work area's buffer as
// stored (big-endian) and its fields read from there. A record shorter than
// the fixed part of its type, a dimension or other record longer than the
// buffer, or a polygon whose vertices do not fit its length refuses the
// file with kEnregistrementFaux before anything is read past the record.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/KnowLoader.h"

class LCalque;

// The record head, and the fields of the record in the buffer.
struct Elem2D58 {
    static constexpr int32_t kTailleTampon = 1028;
    uint8_t octets[kTailleTampon];

    int32_t Type() const { return octets[0]; }
    int32_t Calque() const { return octets[1]; }
    int32_t Longueur() const { return (int32_t(octets[2]) << 8) | octets[3]; }
    // The signed 16-bit word at that offset of the record.
    int16_t Mot(int32_t offset) const { return int16_t((octets[offset] << 8) | octets[offset + 1]); }
};

// The writers of the record types, as the records are stored: each writes
// the record whole (its length in bytes, from its head), so that the record
// area's size in the header matches what follows it. 0 or the write code.
struct El2Dent {
    static int16_t Write(const uint8_t* record, TKivFile* file);
};
using El2Dtxr = El2Dent;  // current attributes
using El2Dseg = El2Dent;  // segment
using El2Dcer = El2Dent;  // circle or arc
using El2Dtxt = El2Dent;  // text
using El2Dcot = El2Dent;  // dimension
using El2Dacc = El2Dent;  // accessory
using El2Dhac = El2Dent;  // polygon
using El2Dhui = El2Dent;  // frame

class Old2DMacLoader : public KnowLoader {
public:
    // The work area.
    struct Travail {
        int32_t version;   // -1 until read
        int32_t taille;    // size of the record area, -1 until read
        int32_t consomme;  // bytes of the record area consumed, -1 until loading
        int32_t attente;   // bytes of the current record still to read
        Elem2D58 enreg;    // the current record
    };
    static constexpr int32_t kVersion = 4;
    static constexpr int32_t kTailleEntete = 8;
    static constexpr int16_t kEnteteRefusee = 272;
    static constexpr int16_t kForkFerme = 264;
    static constexpr int16_t kFinDonnees = 257;
    static constexpr int16_t kListeNoms = 240;
    static constexpr int32_t kNbCalques = 256;

    int16_t IOld2DMacLoader(TKivFile* file);
    int16_t ReadInfo() override;
    int16_t QuickCheck() override;
    int16_t LoadCanonic(ProgressionImport progression) override;
    // Layer names, then layer-settings sets; 0.
    int16_t LoadAnnexeResource(BaseDD* base) override;
    TCanonique* GetFirst(TCanonique* ignore) override;
    TCanonique* GetNext() override;

    // One record (no vertex, no text): its head and fixed part in the
    // buffer, *record pointing there; 257 at the end of the data (record
    // null). With a vertex: the next 4 bytes of the record as y, x. With a
    // text: at most 255 bytes of the pending text, terminated, the rest of
    // it read and dropped. 0 or the error.
    int16_t ReadEl2Dent(Elem2D58** record, int32_t* attente, int16_t* vertex, char* texte);
    // Names the layers 1 to the highest in use: 1 without a list, else 0.
    int16_t LoadLayerNames(LCalque* layers);

    const Travail* GetTravail() const { return static_cast<const Travail*>(fTravail); }

    // The loader for KnowLoader's list of formats.
    static KnowLoader* Fabriquer(TKivFile* file, int16_t* err);

private:
    Travail* T() { return static_cast<Travail*>(fTravail); }
    int16_t Lire(void* destination, int32_t n);
    // Reads and drops what is left of the current record.
    int16_t Sauter();
};

// The 'ACC1' resource of an old accessory library (two 16-bit values, then
// old 2D records back to back) written into `file` as a 2D drawing of the
// earlier generation: version 4, the summed length of the records of types
// 0-4 and 6, those records as stored, two 16-bit zeros. The scan stops at
// the resource's end or at a record shorter than 12 bytes. -1 when those
// records add up to less than 13 bytes or when a record runs past the
// resource's end (nothing is written then); else the last write's code.
int16_t WriteOutFromACC1(const std::vector<uint8_t>& resource, TKivFile* file);
