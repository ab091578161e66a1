// The database's sorted list of named cuts (list type 'COUP', chunk
// 'CUT2'). Cuts are numbered from 1; deleting one only flags it.
#pragma once

#include <cstdint>

#include "foundation/ListeTrier.h"
#include "perspective/ElemCoupe.h"

class TKivDoc;

// What adding a named cut needs of the document.
class CoupeListeDocument {
public:
    virtual ~CoupeListeDocument() = default;
    // The document's current section settings and the number of the named
    // cut its perspective settings choose (0 for none).
    virtual void GetCoupeCourante(TKivDoc* document, CoupeParam& settings, uint32_t& numero) = 0;
};
// Null until the document installs one; the object stays the caller's.
CoupeListeDocument* GetCoupeListeDocument();
void SetCoupeListeDocument(CoupeListeDocument* source);

class CoupeListe : public ListeTrier {
public:
    static constexpr uint32_t kType = 0x434F5550;   // 'COUP'
    static constexpr uint32_t kChunk = 0x43555432;  // 'CUT2'
    // The name of the cut every new database holds.
    static constexpr const char* kNomStandard = "Standard";
    // The name proposed for a new cut.
    static constexpr const char* kNomNouveau = "New cut";

    CoupeListe();
    explicit CoupeListe(CoupeListe* source);
    ~CoupeListe() override;

    // Appends a cut: 0, -1 when no record can be had.
    int16_t AddCoupeListe(const char* name, const CoupeParam* settings);
    // Adds a cut from the document's settings through the dialog: the new
    // cut's identifier; when a cut of the same name exists and the user
    // agrees (message 220) its settings are replaced and its identifier
    // answered; 0 when nothing was added.
    uint32_t DialAdd(TKivDoc* document) override;

    // Replaces the cuts by those of a 'CUT2' chunk (tag already read): -1
    // when no record can be had, else the OR of the read codes; the cuts
    // read before a failure stay.
    int16_t ReadListe(TKivFile* file) override;
    int16_t WriteListe(TKivFile* file) { return Liste::WriteListe(file, kChunk); }
    using Liste::WriteListe;

    ElemCoupe* GetCoupe(uint32_t id) { return static_cast<ElemCoupe*>(GetElement(id)); }
};
