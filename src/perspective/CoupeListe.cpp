/*
 * Holds the access point to the document's cut settings and the operations that add, copy and read
 * named cuts. An addition builds a record with Construire, fills it, then enters it with
 * AjouterNouveau, whose 0 means failure. Pointers got from the list are used before Unlock, which
 * ends each operation that adds.
 */
#include "perspective/CoupeListe.h"

#include "elements/LectureListe.h"
#include "foundation/Alerte.h"
#include "platform/UserInteraction.h"

namespace {
CoupeListeDocument* gCoupeListeDocument = nullptr;
// Message asking whether to replace the settings of a cut of that name.
constexpr int kMessageNomPris = 220;
}  // namespace

CoupeListeDocument* GetCoupeListeDocument() {
    return gCoupeListeDocument;
}

void SetCoupeListeDocument(CoupeListeDocument* source) {
    gCoupeListeDocument = source;
}

CoupeListe::CoupeListe() {
    IListe(kType, nullptr, 0);
}

// Delegating to the default constructor sets up the list type before I_Liste copies; a null source
// leaves an empty list.
CoupeListe::CoupeListe(CoupeListe* source) : CoupeListe() {
    if (source != nullptr) {
        I_Liste(source);
        source->Unlock();
    }
}

CoupeListe::~CoupeListe() {
    Unlock();
}

int16_t CoupeListe::AddCoupeListe(const char* name, const CoupeParam* settings) {
    ElemCoupe* record = Construire<ElemCoupe>();
    if (record == nullptr) {
        Unlock();
        return -1;
    }
    record->IElemCoupe(name, settings);
    if (AjouterNouveau() == 0) {
        // The list did not take the record, so its destructor is run by hand; no delete follows.
        record->~ElemCoupe();
        Unlock();
        return -1;
    }
    Unlock();
    return 0;
}

uint32_t CoupeListe::DialAdd(TKivDoc* document) {
    CoupeListeDocument* source = GetCoupeListeDocument();
    if (source == nullptr)
        return 0;
    CoupeParam settings;
    uint32_t courante = 0;
    source->GetCoupeCourante(document, settings, courante);
    // With 5 cuts, number 3 starts the dialog from cut 3's settings; 0 or 7 keeps the document's
    // own.
    if (courante != 0 && courante <= GetNbElem()) {
        if (ElemCoupe* c = GetCoupe(courante))
            settings = c->GetParam();
    }
    Unlock();

    // Editing works on a local record, so a cancelled dialog leaves the list as it was.
    ElemCoupe temp;
    temp.IElemCoupe(kNomNouveau, &settings);
    if (!temp.Edit(document)) {
        Unlock();
        return 0;
    }
    char name[kTailleNomElem] = {};
    temp.GetName(name);
    uint32_t existant = GetNamedElementIndex(name, 1);
    uint32_t result = 0;
    if (existant == 0) {
        ElemCoupe* record = Construire<ElemCoupe>();
        if (record != nullptr) {
            record->IElemCoupe(name, &temp.GetParam());
            record->SetFlag2(temp.GetFlag2());
            result = AjouterNouveau();
            if (result == 0)
                record->~ElemCoupe();
        }
    } else if (Question2(kMessageNomPris) == kiv::platform::kCommandOK) {
        // Replacing hands over the settings alone; the second flags edited in the dialog go to new
        // cuts only.
        if (ElemCoupe* c = GetCoupe(existant)) {
            c->SetParam(temp.GetParam());
            result = existant;
        }
    }
    Unlock();
    return result;
}

int16_t CoupeListe::ReadListe(TKivFile* file) {
    CoupeParam defaut;
    int32_t stored = ElemCoupe::kTailleEntete;
    defaut.DoNeedDiskSpace(stored);
    return LireRecordsListe<ElemCoupe>(*this, file, stored, [](ElemCoupe* r, TKivFile* f) { return r->Read(f); });
}
