// The database's sorted list of named drawings (list type 'DRAW'; written
// as chunk 'DLS5', the older chunks 'DLS3' and 'DLS4' still read). A
// drawing's identifier is its place in the list and the number of its flag
// in every element's set of 128 drawing flags, so deleted drawings keep
// their place and an add reuses the first deleted one.
#pragma once

#include <cstdint>

#include "foundation/ListeTrier.h"
#include "views/ElemD.h"

class DListe : public ListeTrier {
public:
    static constexpr uint32_t kType = 0x44524157;      // 'DRAW'
    static constexpr uint32_t kChunk = 0x444C5335;     // 'DLS5'
    static constexpr uint32_t kChunk220405 = 0x444C5334;  // 'DLS4'
    static constexpr uint32_t kChunk260300 = 0x444C5333;  // 'DLS3'
    // The drawing flags of an element number at most this many drawings.
    static constexpr uint32_t kMaxDessins = 128;

    DListe();
    explicit DListe(DListe* source);
    ~DListe() override;

    // Drops the deleted drawings at the end of the list; the others keep
    // their identifiers. 0.
    int32_t Compacter() override;

    // Replace the drawings by a chunk's records (tag already read): -1 when
    // the list cannot grow, else the OR of the read codes; the drawings
    // read before a failure stay. A chunk of more than kMaxDessins records
    // is refused: no element could belong to the drawings beyond.
    int16_t ReadListe(TKivFile* file) override;
    int16_t ReadListe220405(TKivFile* file);
    // The dated records bring only name and deleted flag; each is first
    // filled from the document that owns the list.
    int16_t ReadListe260300(TKivFile* file);
    int16_t WriteListe(TKivFile* file) { return Liste::WriteListe(file, kChunk); }
    using Liste::WriteListe;

    // Appends a drawing of that name filled from the document: 0, -1 when
    // the list cannot grow.
    int16_t AddDListe(const char* name, TKivDoc* document);
    // Add a drawing through the full dialog (from the defaults) or the short
    // one (from `model`): the identifier; 0, with nothing added, when the
    // list holds kMaxDessins drawings, the user cancels, a drawing that is
    // not deleted has the name (message 222), or the list cannot grow.
    uint32_t DialAdd(TKivDoc* document) override;
    uint32_t DialAdd2(TKivDoc* document, const ElemD* model);

    // Adds a copy of `model` (its record header aside): into the first
    // deleted place, which keeps its identifier, else at the end. 0, with
    // nothing added, when the list already holds kMaxDessins drawings or
    // cannot grow, or when a drawing that is not deleted has the same
    // name; else the identifier. Marks the list modified.
    uint32_t AjouterDessin(const ElemD& model);

    ElemD* GetDessin(uint32_t id) { return static_cast<ElemD*>(GetElement(id)); }

private:
    uint32_t AjouterAvecDialogue(TKivDoc* document, const ElemD* model);
};

// Message naming a new drawing (formatted with its identifier) and the
// message shown when a name is taken.
inline constexpr int kMessageNomDessin = 236;
inline constexpr int kMessageNomDessinPris = 222;
// The most drawings a document lists, and the alert that refuses one more.
inline constexpr uint32_t gMaxDrawingNumber = 12;
inline constexpr int kMessageTropDeDessins = 50;
