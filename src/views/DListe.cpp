/*
 * Keeps named drawings as records whose place, counted from 1, is their identifier. The three
 * chunk layouts go through one record reader, each with its own function for reading a record. The
 * dialog adds edit a temporary drawing and pass it to AjouterDessin, which reuses the first
 * deleted place before growing the list. Work on the records ends with Unlock, before a dialog
 * opens or the method returns.
 */
#include "views/DListe.h"

#include "elements/LectureListe.h"
#include "foundation/Alerte.h"
#include "views/ListesVues.h"

DListe::DListe() {
    IListe(kType, nullptr, 0);
}

DListe::DListe(DListe* source) : DListe() {
    if (source != nullptr) {
        I_Liste(source);
        source->Unlock();
    }
}

DListe::~DListe() = default;

int32_t DListe::Compacter() {
    return ListeTrier::Compacter();
}

int16_t DListe::ReadListe(TKivFile* file) {
    return LireRecordsListe<ElemD>(
        *this, file, 2, [](ElemD* r, TKivFile* f) { return r->Read(f); }, kMaxDessins);
}

int16_t DListe::ReadListe220405(TKivFile* file) {
    return LireRecordsListe<ElemD>(
        *this, file, 2, [](ElemD* r, TKivFile* f) { return r->Read220405(f); }, kMaxDessins);
}

int16_t DListe::ReadListe260300(TKivFile* file) {
    TKivDoc* document = GetProprietaire();
    return LireRecordsListe<ElemD>(*this, file, ElemD::kTailleFichier260300,
                                   [document](ElemD* r, TKivFile* f) {
                                       r->IElemD(document);
                                       return r->Read260300(f);
                                   },
                                   kMaxDessins);
}

// Appends without the checks of AjouterDessin: name and limit are the caller's concern, and the
// list is not marked modified here.
int16_t DListe::AddDListe(const char* name, TKivDoc* document) {
    ElemD* record = Construire<ElemD>();
    if (record == nullptr) {
        Unlock();
        return -1;
    }
    record->SetName(name);
    record->IElemD(document);
    if (AjouterNouveau() == 0) {
        // The record was built in place, so a failed append runs its destructor without a delete.
        record->~ElemD();
        Unlock();
        return -1;
    }
    Unlock();
    return 0;
}

uint32_t DListe::DialAdd(TKivDoc* document) {
    return AjouterAvecDialogue(document, nullptr);
}

uint32_t DListe::DialAdd2(TKivDoc* document, const ElemD* model) {
    // A null model would select the full dialog, so a default drawing takes its place.
    ElemD defaut;
    return AjouterAvecDialogue(document, model != nullptr ? model : &defaut);
}

uint32_t DListe::AjouterAvecDialogue(TKivDoc* document, const ElemD* model) {
    if (GetNbElem() >= kMaxDessins)
        return 0;
    // The lists and the menus show at most this many drawings.
    if (GetNbElemTrier() >= gMaxDrawingNumber) {
        Alerte(kMessageTropDeDessins);
        return 0;
    }
    // The same search as in AjouterDessin, so that the suggested name carries the identifier to
    // come: five places with the third deleted give 3, with none deleted 6.
    uint32_t place = GetNbElem() + 1;
    for (uint32_t i = 1; i <= GetNbElem(); ++i) {
        ElemD* r = GetDessin(i);
        if (r != nullptr && r->EstEffacable()) {
            place = i;
            break;
        }
    }
    Unlock();
    ElemD temp;
    if (model != nullptr)
        temp.SetElemD(model);
    char name[ElemD::kTailleNom] = {};
    FormaterMessageEntier(kMessageNomDessin, static_cast<long>(place), name, sizeof name);
    temp.SetName(name);
    bool ok = model != nullptr ? temp.Edit2(document) : temp.Edit(document);
    if (!ok)
        return 0;
    // Tested here as well as in AjouterDessin, so that a taken name brings a message and not just
    // a 0.
    if (ExisteElem(&temp) != 0) {
        Unlock();
        Question1(kMessageNomDessinPris);
        return 0;
    }
    Unlock();
    return AjouterDessin(temp);
}

uint32_t DListe::AjouterDessin(const ElemD& model) {
    if (GetNbElem() >= kMaxDessins)
        return 0;
    ElemD temp;
    temp.SetElemD(&model);
    if (ExisteElem(&temp) != 0) {
        Unlock();
        return 0;
    }
    uint32_t id = 0;
    for (uint32_t i = 1; i <= GetNbElem(); ++i) {
        ElemD* r = GetDessin(i);
        if (r != nullptr && r->EstEffacable()) {
            r->SetElemD(&temp);
            id = i;
            break;
        }
    }
    // Identifiers start at 1, so 0 means that no deleted place was found; it stays 0 if the list
    // cannot grow, and Modified is then skipped.
    if (id == 0) {
        ElemD* record = Construire<ElemD>();
        if (record != nullptr) {
            record->SetElemD(&temp);
            id = AjouterNouveau();
            if (id == 0)
                record->~ElemD();
        }
    }
    if (id != 0)
        Modified(1);
    Unlock();
    return id;
}
