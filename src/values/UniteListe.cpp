/*
 * Builds, edits and stores the list of length units, each record being a Unite with a one-byte
 * deleted flag. StoreUnite and DialAdd share one order of work: construct a record in space the
 * list reserves, fill it, then commit it with AjouterNouveau or destroy it in place. AddSomeUnit
 * fills the list through StoreUnite.
 */
#include "values/UniteListe.h"

#include <cstring>

#include "foundation/Alerte.h"
#include "foundation/TKivFile.h"
#include "foundation/TMemo.h"
#include "platform/UserInteraction.h"
#include "values/ELBDD.h"
#include "values/UniteServices.h"

namespace {

ElemUnite::NumeroUniteFonction gNumeroUnite = nullptr;

// The question asked when a unit of the same name exists already.
constexpr int kQuestionUniteExiste = 220;

}  // namespace

// ---------------------------------------------------------------- ElemUnite

ElemUnite::ElemUnite() = default;
ElemUnite::~ElemUnite() = default;

void ElemUnite::SetNumeroUniteApplication(NumeroUniteFonction fonction) { gNumeroUnite = fonction; }
ElemUnite::NumeroUniteFonction ElemUnite::GetNumeroUniteApplication() { return gNumeroUnite; }

// Cuts the name to kTailleNomElem - 1 bytes and terminates it, so out must hold kTailleNomElem
// bytes.
void ElemUnite::GetName(char* out) {
    if (out == nullptr) return;
    const char* nom = fUnite.GetNamePtr();
    const size_t n = strnlen(nom, kTailleNomElem - 1);
    std::memcpy(out, nom, n);
    out[n] = 0;
}

int16_t ElemUnite::Effacer() {
    fEfface = 1;
    return 0;
}

// Until a function is installed the current number is taken as 0, so a record with a nonzero
// identifier counts as not used.
bool ElemUnite::IsNotUsed(void*) {
    const uint32_t courante = gNumeroUnite != nullptr ? gNumeroUnite() : 0;
    return GetID() != courante;
}

bool ElemUnite::Edit(TKivDoc* document) {
    Unite travail(fUnite);
    // The global unit is copied before SetUnit replaces it, so that it can be put back whether the
    // dialog is confirmed or cancelled.
    const Unite avant(*ELBDD::GetUnit());
    ELBDD::SetUnit(&travail);
    const bool ok = kiv::values::GetUniteServices().EditUnite(document, travail);
    ELBDD::SetUnit(&avant);
    if (ok) fUnite.IUnite(&travail);
    return ok;
}

int16_t ElemUnite::Read(TKivFile* file) {
    if (file == nullptr) return -1;
    uint8_t efface = 0;
    int16_t err = file->Read(&efface);
    if (err != 0) return err;
    err = fUnite.Read(file);
    // The flag is kept only once the unit has been read too; a failed read leaves both fields as
    // they were.
    if (err == 0) fEfface = efface;
    return err;
}

int16_t ElemUnite::Write(TKivFile* file) {
    if (file == nullptr) return -1;
    int16_t err = file->Write(fEfface);
    err |= fUnite.Write(file);
    return err;
}

void ElemUnite::DoNeedDiskSpace(int32_t& size) {
    size += 1;
    fUnite.DoNeedDiskSpace(size);
}

// ---------------------------------------------------------------- UniteListe

UniteListe::UniteListe() = default;

UniteListe::UniteListe(UniteListe* source) {
    if (source != nullptr) I_Liste(source);
}

// The lists destroy their records in place.
UniteListe::~UniteListe() = default;

uint32_t UniteListe::StoreUnite(const Unite* unit) {
    ElemUnite* record = Construire<ElemUnite>();
    if (record == nullptr) return 0;
    record->IElemUnite(unit);
    const uint32_t id = AjouterNouveau();
    if (id == 0) {
        // The record was constructed in place, so a refused one has its destructor called directly
        // and is not deleted.
        record->~ElemUnite();
        Unlock();
    }
    return id;
}

int16_t UniteListe::AddSomeUnit() {
    Unite u;
    auto stocke = [&]() { return StoreUnite(&u) != 0; };
    bool ok = true;
    // Each comma expression sets up u and then stores it, and && stops at the first failure. Seven
    // metric units, eight fractions for each loop (2, 4, ... 256) and three last units make 26.
    ok = ok && (u.Initcm(), stocke());
    ok = ok && (u.Initmm(), stocke());
    ok = ok && (u.Init2cm(), stocke());
    ok = ok && (u.Initmm_100(), stocke());
    ok = ok && (u.Initm100(), stocke());
    ok = ok && (u.Initm1000(), stocke());
    ok = ok && (u.InitDemicm(), stocke());
    for (int32_t d = 2; ok && d <= 256; d *= 2) ok = (u.InitPouce3(d), stocke());
    for (int32_t d = 2; ok && d <= 256; d *= 2) ok = (u.InitPouce2(d), stocke());
    ok = ok && (u.InitPiedPouce(), stocke());
    ok = ok && (u.InitPied1000(), stocke());
    ok = ok && (u.InitPouce100(), stocke());
    return ok ? 0 : 1;
}

int16_t UniteListe::ReadListe(TKivFile* file) {
    int32_t minimum = 1;
    // One flag byte plus the size of a default unit gives the minimum passed to ReadRecords.
    Unite().DoNeedDiskSpace(minimum);
    const int16_t err = ReadRecords<ElemUnite>(file, static_cast<uint32_t>(minimum));
    return err == kMemoNoMemory ? -1 : err;  // a record could not be reserved
}

uint32_t UniteListe::DialAdd(TKivDoc* document) {
    const Unite* courante = kiv::values::GetUniteServices().UniteDocument(document);
    Unite travail;
    travail.IUnite(courante);

    ElemUnite* record = Construire<ElemUnite>();
    if (record == nullptr) {
        Unlock();
        return 0;
    }
    record->IElemUnite(&travail);

    uint32_t resultat = 0;
    uint32_t existante = 0;
    // The same record serves every round, so after a refused duplicate the dialog reopens on what
    // was just confirmed. Cancelling then returns the duplicate found in the round before, or 0 if
    // there was none.
    for (;;) {
        if (!record->Edit(document)) {
            // Cancelled: the reserved record is dropped.
            record->~ElemUnite();
            resultat = existante;
            break;
        }
        existante = ExisteElem(record);
        if (existante == 0) {
            resultat = AjouterNouveau();
            if (resultat == 0) record->~ElemUnite();
            break;
        }
        if (Question2(kQuestionUniteExiste) == kiv::platform::kCommandOK) {
            record->~ElemUnite();
            resultat = existante;
            break;
        }
    }
    if (resultat != 0) Modified(1);
    Unlock();
    return resultat;
}
