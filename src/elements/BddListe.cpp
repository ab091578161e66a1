/*
 * Manages lists of references to external library files, from which a document's accessories are
 * drawn. An entry holds the file's name, the way that name is stored (relative to the application,
 * to the document, or absolute), a use count, and a number into a shared table that owns the
 * loaded libraries. Reading a list resolves each name and loads the file through the installed
 * services. A library may hold lists of its own, so the load re-enters this code, and the current
 * depth and origin are kept in globals that are saved and restored around it. The list side avoids
 * duplicate names, reuses freed entries and asks the user what to do about missing files.
 */
#include "elements/BddListe.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemFabrique.h"
#include "elements/LectureListe.h"
#include "foundation/Alerte.h"
#include "elements/ChampNom.h"
#include "foundation/Chaine.h"
#include "foundation/TKivFile.h"
#include "foundation/KivLog.h"
#include "database/DocumentBDD.h"

// Nesting depth of the read in progress. A load sets it to its own level plus one while the
// services read the file, then puts the old value back, even when the read throws.
int16_t gProfondeurBibliotheque = 0;
// Counts of entries whose library was not found or not loaded, indexed by depth. ReadListe clamps
// the index to the array.
int32_t gElemBddListeNotFound[kNbNiveauxBibliotheque] = {};
// For this array and the two after it, index 0 counts what was missing at depth 0 and index 1 what
// was missing at any greater depth.
int32_t gAccessoireNotFound[2] = {};
int32_t gHuisserieNotFound[2] = {};
int32_t gAccessoire2NotFound[2] = {};

namespace {

// Not owned here. While it is null no library can be loaded, and IElemBddListe returns -1.
BddListeServices* gBddListeServices = nullptr;
// When set, it answers in place of the services' own question in ElemBddListe::Question.
QuestionEntreeBibliotheque gQuestionEntree = nullptr;

// UpdateAll asks the user about an entry only when its load returns exactly this code; other
// failures pass without a question.
constexpr int16_t kFichierAbsent = -43;
// Asked when document-relative libraries are wanted of an unsaved document.
constexpr int kMessageDocumentSansFichier = 1180;
// A missing library: what to do (dialog 1060, message 26), and whether to
// remove its accessories (dialog 1054, message 27).
constexpr int16_t kDialogueManquante = 1060;
constexpr int kMessageManquante = 26;
constexpr int16_t kDialogueSuppression = 1054;
constexpr int kMessageSuppression = 27;
constexpr uint32_t kRemplacer = 0x7265706C;  // 'repl'
constexpr uint32_t kRetirer = 0x72656D6F;    // 'remo'
constexpr uint32_t kArreter = 0x73746F70;    // 'stop'
constexpr uint32_t kOuvrir = 0x6F70656E;     // 'open'
constexpr uint32_t kRecharger = 0x75706461;  // 'upda'
// An entry in use cannot be freed.
constexpr int kMessageEntreeUtilisee = 201;

int16_t PaletteDuType(uint32_t quoi) {
    return quoi == BddListe::kHui3 ? BddListe::kPaletteHui3
           : quoi == BddListe::kAcc2 ? BddListe::kPaletteAcc2
                                     : BddListe::kPaletteAcc3;
}

// The loaded libraries, by number (from 1). An entry keeps only the number,
// so that entries stay plain bytes. Each library remembers the documents it
// was loaded below (the document first, the library itself last), so that a
// load asked later from one of its entries still sees the whole chain.
struct Bibliotheque {
    // Owned by the table and deleted only through DetruireBase. It stays null from the reservation
    // until the load has succeeded.
    BaseDD* base = nullptr;
    // Marks the place as taken, even while base is still null, so that a nested load cannot be
    // given the same number.
    bool prise = false;
    std::vector<std::filesystem::path> chaine;
};

// The vector may grow during a nested load, so a reference to one of its elements must not be held
// across a load. Keep the number and index again.
std::vector<Bibliotheque>& Bases() {
    static std::vector<Bibliotheque> bases;
    return bases;
}

// A place for a library about to be read below `chaine`.
uint32_t ReserverBase(std::vector<std::filesystem::path> chaine) {
    std::vector<Bibliotheque>& v = Bases();
    size_t i = 0;
    // Freed places are reused and places are never erased, so the number held by an entry stays
    // valid. With places 1 and 3 taken and 2 free, the next library gets number 2.
    while (i < v.size() && v[i].prise)
        ++i;
    if (i == v.size())
        v.emplace_back();
    v[i].base = nullptr;
    v[i].prise = true;
    v[i].chaine = std::move(chaine);
    // Numbers start at 1 so that 0 in an entry can mean that no library is loaded.
    return static_cast<uint32_t>(i + 1);
}

// Gives null for 0, for a number out of range, and for a place that is reserved but whose read has
// not finished.
BaseDD* BaseNumero(uint32_t n) {
    std::vector<Bibliotheque>& v = Bases();
    return n == 0 || n > v.size() ? nullptr : v[n - 1].base;
}

void DetruireBase(uint32_t n) {
    std::vector<Bibliotheque>& v = Bases();
    if (n == 0 || n > v.size() || !v[n - 1].prise)
        return;
    // The pointer is taken out and the place reset first, because deleting the library destroys
    // its entries, which come back into this function for their own libraries.
    BaseDD* base = v[n - 1].base;
    // Before the delete: the library's own entries go too.
    v[n - 1] = Bibliotheque();
    delete base;
}

// The library being read now (0 while a document is read or nothing is):
// the entries read take it for their origin.
uint32_t gBibliothequeEnLecture = 0;

// Cycles and loads too deep are refused for good: a later request does
// not read the files again.
constexpr unsigned char kRefusCycle = 1;
constexpr unsigned char kRefusProfondeur = 2;

// A file reference made from a ':' path; not set for an empty path.
TFileName Reference(const char* path) {
    TFileName f;
    if (path != nullptr && path[0] != '\0')
        f.IFileName(path, 0, 0);
    return f;
}

bool Existe(const TFileName& f) {
    if (!f.IsSet())
        return false;
    // The error_code form makes a file system error count as a missing file instead of throwing. A
    // folder does not count as existing either.
    std::error_code ec;
    std::filesystem::path p = f.GetPosixPath();
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

void Copier(char* dest, const char* source, size_t size) {
    CopierTexte(dest, source, size);
}

// Every construction point of a library drawn inside another is hidden.
void CacherPointsConstruction(BaseDD* base) {
    constexpr uint32_t kTypePntC = 2;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        ElemBase* e = base->GetElem(id);
        if (e != nullptr && e->GetType() == kTypePntC) {
            e->FlagOFF(0x2000 | 0x20);
            e->FlagON(0x20000);
        }
    }
    base->Unlock();
}

// Runs `action` on every accessory of `base` placed from entry `id` of a
// list of kind `quoi`.
template <class Action>
void PourChaqueAccessoire(BaseDD* base, uint32_t quoi, uint32_t id, Action action) {
    const int32_t type = quoi == BddListe::kAcc2 ? ElemType::kAccessoire2D : ElemType::kAccessoire3D;
    // Kinds kAcc3 and kHui3 share one element type and are told apart by the kPleinCercle flag
    // alone. Without the test on it below, an entry number of one list would also match
    // accessories placed from the other.
    const bool cadre = quoi == BddListe::kHui3;
    const GenreElem* kind = ElemFabrique::Trouver(type);
    if (base == nullptr || kind == nullptr || kind->bibliotheque == nullptr)
        return;
    // The caller's lock state is kept: the base is unlocked at the end only if it was unlocked on
    // entry.
    bool wasLocked = base->IsLocked();
    for (uint32_t n = 1; n <= base->GetNbElem(); ++n) {
        ElemBase* e = base->GetElem(n);
        if (e == nullptr || e->GetType() != type)
            continue;
        if (type == ElemType::kAccessoire3D && e->Is(ElemFlag::kPleinCercle) != cadre)
            continue;
        if (kind->bibliotheque(e) == id)
            action(e);
    }
    if (!wasLocked)
        base->Unlock();
}

// Display lists to rebuild.
constexpr uint32_t kRefaireListes = 0x60000;

}  // namespace

uint32_t CompterAccessoires(BaseDD* base, uint32_t quoi, uint32_t id) {
    // A null base counts as no use. UpdateAll relies on this: a count above 0 also proves that
    // base can be dereferenced.
    if (base == nullptr)
        return 0;
    switch (quoi) {
    case BddListe::kAcc3:
        return base->GetNbUseAcc(id);
    case BddListe::kHui3:
        return base->GetNbUseHui(id);
    case BddListe::kAcc2:
        return base->GetNbUseAcc2D(id);
    default:
        return 0;
    }
}

BddListeServices* GetBddListeServices() {
    return gBddListeServices;
}

void SetBddListeServices(BddListeServices* services) {
    gBddListeServices = services;
}

void BddListeServices::FichierSauvegarde(TKivFile* file, char* out) {
    // The result is a valid empty string even without a file, and Write tests for that before it
    // replaces the entry's reference.
    out[0] = '\0';
    if (file != nullptr)
        file->GetFullName(out);
}

// ---------------------------------------------------------------- entries

ElemBddListe::ElemBddListe()
    : fQuoi(0), fTypeChemin(kRelatifApplication), fReference{}, fFichier{}, fBase(0), fCharge(0), fRefus(0),
      fOrigine(0) {
    taille = tailleMax = sizeof(ElemBddListe);
}

ElemBddListe::~ElemBddListe() {
    LibererBase();
}

void ElemBddListe::LibererBase() {
    // The number is cleared before the library is destroyed, so the entry never holds the number
    // of a place that is already free.
    uint32_t n = fBase;
    fBase = 0;
    fCharge = 0;
    DetruireBase(n);
}

std::vector<std::filesystem::path> ElemBddListe::ChaineOrigine() const {
    // The entry was read from a library that is still loaded, so that library's whole chain is
    // returned, as a copy the caller may extend.
    if (fOrigine != 0 && fOrigine <= Bases().size() && Bases()[fOrigine - 1].prise)
        return Bases()[fOrigine - 1].chaine;
    // An entry of a document: the chain starts with the document's file.
    std::vector<std::filesystem::path> chaine;
    const TFileName document = Reference(fReference);
    std::error_code ec;
    std::filesystem::path p = document.IsSet() ? document.GetPosixPath() : std::filesystem::path();
    if (!p.empty()) {
        // The canonical form makes one file reached by two different paths compare equal, which
        // the cycle test needs. If it cannot be had, the chain starts empty.
        p = std::filesystem::canonical(p, ec);
        if (!ec)
            chaine.push_back(std::move(p));
    }
    return chaine;
}

// Loads the library named by fFichier and returns 0, or a nonzero code on failure. A kind of 0
// keeps the present one. Any library the entry already holds is released only once the new one has
// been read, so a failed reload leaves the old one usable. Each call clears fRefus, so an explicit
// request tries again what GetBase would refuse.
int16_t ElemBddListe::IElemBddListe(uint32_t quoi) {
    if (quoi != 0)
        fQuoi = quoi;
    fRefus = 0;
    if (fFichier[0] == '\0')
        return -1;
    // Every load of the chain counts, whether this one is asked during the
    // read of the document or later, when a library's accessory is drawn.
    std::vector<std::filesystem::path> chaine = ChaineOrigine();
    // The larger of two depths is taken, since the global is back to 0 when a load is asked for
    // later, at drawing time. For an entry of library A, itself loaded from a document, the chain
    // is document then A, size 2, so the level is 1 even then. For an entry of the document the
    // size is 1 and the level 0.
    const int16_t niveau = std::max<int16_t>(gProfondeurBibliotheque, int16_t(chaine.size() > 1 ? chaine.size() - 1 : 0));
    if (niveau > kProfondeurMaxBibliotheque) {
        fRefus = kRefusProfondeur;
        return -1;
    }
    TFileName fichier;
    int16_t err = fichier.IFileName(fFichier, 0, 0);
    if (err == 0 && !Existe(fichier))
        err = kFichierAbsent;
    if (err != 0)
        return err;
    BddListeServices* services = GetBddListeServices();
    if (services == nullptr)
        return -1;
    // The documents of the chain count as being read while this one is, so
    // that a library never starts another load of a file of its chain.
    std::vector<std::unique_ptr<DocumentBDD::LectureEnCours>> marques;
    for (const std::filesystem::path& p : chaine)
        marques.push_back(std::make_unique<DocumentBDD::LectureEnCours>(p));
    // Lifts the marks from the last to the first, the reverse of the order they were set in, which
    // destroying a vector does not promise.
    auto lever = [&marques] {
        while (!marques.empty())
            marques.pop_back();
    };
    std::error_code ec;
    std::filesystem::path canonique = std::filesystem::canonical(fichier.GetPosixPath(), ec);
    // Tested after the chain has been marked, so it catches any ancestor as well as the file
    // itself. If a document loads A and A names the document, the document's path is already
    // marked and the load is refused.
    if (!ec && DocumentBDD::LectureEnCours::EnCours(canonique)) {
        lever();
        fRefus = kRefusCycle;
        KivPrintf("Library %s names itself through its libraries: not loaded", fFichier);
        return -1;
    }
    if (!ec)
        chaine.push_back(std::move(canonique));
    // The place is reserved before the read because the entries read inside the library store its
    // number as their origin and find their chain through it.
    const uint32_t place = ReserverBase(std::move(chaine));
    // The previous values are kept in locals, so nested loads restore them level by level.
    const uint32_t origineAvant = gBibliothequeEnLecture;
    const int16_t profondeurAvant = gProfondeurBibliotheque;
    gBibliothequeEnLecture = place;
    gProfondeurBibliotheque = int16_t(niveau + 1);
    BaseDD* base = nullptr;
    try {
        err = services->ChargerBibliotheque(fichier, &base);
    } catch (const std::exception&) {
        // A read that throws is a failed load; the depth goes back down.
        err = -1;
    }
    gProfondeurBibliotheque = profondeurAvant;
    gBibliothequeEnLecture = origineAvant;
    lever();
    // The reserved place holds no pointer yet, so DetruireBase only frees the place, and a base
    // handed back along with an error has to be deleted separately.
    if (err != 0 || base == nullptr) {
        DetruireBase(place);
        delete base;
        return err != 0 ? err : -1;
    }
    // Only now is the former library dropped. The table is indexed afresh on the next line, since
    // nested loads may have moved its elements.
    LibererBase();
    Bases()[place - 1].base = base;
    fBase = place;
    fCharge = 1;
    return 0;
}

// Copies the names, kind and origin but not the loaded library, which has a single owner. The copy
// loads its own on the first GetBase, or is given one by ReprendreBase. Its use count starts at 0.
int16_t ElemBddListe::IElemBddListe(const ElemBddListe& other) {
    LibererBase();
    fQuoi = other.fQuoi;
    fTypeChemin = other.fTypeChemin;
    Copier(fReference, other.fReference, sizeof fReference);
    Copier(fFichier, other.fFichier, sizeof fFichier);
    fOrigine = other.fOrigine;
    fRefus = 0;
    compteur = 0;
    return 0;
}

// Only records the file; nothing is read until GetBase is called. The origin and the reference
// document are left as they were.
int16_t ElemBddListe::IElemBddListe(const TFileName& file, int16_t typeChemin, uint32_t quoi) {
    LibererBase();
    char path[kPathBufferSize] = {};
    file.GetFileName(path);
    Copier(fFichier, path, sizeof fFichier);
    fTypeChemin = typeChemin;
    if (quoi != 0)
        fQuoi = quoi;
    compteur = 0;
    return 0;
}

int16_t ElemBddListe::SetBddListe() {
    TFileName fichier = GetFichier();
    // If no file is chosen the entry is left untouched. Once one is chosen, the old library is
    // released and the name replaced, even if the new file then fails to load.
    if (fichier.SelectFile(nullptr, nullptr) != 0)
        return -1;
    char path[kPathBufferSize] = {};
    fichier.GetFileName(path);
    LibererBase();
    Copier(fFichier, path, sizeof fFichier);
    return IElemBddListe(0u);
}

bool ElemBddListe::Edit(TKivDoc*) {
    return SetBddListe() == 0;
}

int16_t ElemBddListe::OpenNewDocument() {
    TFileName fichier = GetFichier();
    if (!fichier.IsSet() || !Existe(fichier))
        return kFichierAbsent;
    BddListeServices* services = GetBddListeServices();
    return services != nullptr ? services->OuvrirDocument(fichier) : -1;
}

void SetQuestionEntreeBibliotheque(QuestionEntreeBibliotheque question) {
    gQuestionEntree = question;
}

QuestionEntreeBibliotheque GetQuestionEntreeBibliotheque() {
    return gQuestionEntree;
}

uint32_t ElemBddListe::Question(TKivDoc* document) {
    // The installed function takes precedence. With neither it nor the services the answer is 0,
    // which EditPlus treats as nothing to do.
    if (gQuestionEntree != nullptr)
        return gQuestionEntree(document, *this);
    BddListeServices* services = GetBddListeServices();
    if (services == nullptr)
        return 0;
    char court[kTailleNomElem] = {};
    char chemin[kTailleNomElem] = {};
    GetShortName(court);
    GetPathName(chemin);
    return services->QuestionEntree(document, court, chemin);
}

// Asks the user what to do with the entry and carries it out. The result is true in every case,
// including a refusal or a failed load, so it says nothing about success.
bool ElemBddListe::EditPlus(TKivDoc* document, Liste* list) {
    BddListeServices* services = GetBddListeServices();
    if (services == nullptr)
        return true;
    const uint32_t reponse = Question(document);
    if (reponse == kOuvrir) {
        OpenNewDocument();
    } else if (reponse == kRetirer) {
        // Effacer refuses an entry whose count is not 0, so the count should be current, through
        // MAJNbUsed, before this is reached.
        if (Effacer() != 0) {
            if (list != nullptr) {
                list->Trier(3);
                list->Modified(1);
            }
            // The palette of the list's own kind shows the change.
            services->MiseAJourPalette(document, PaletteDuType(fQuoi), 0);
        } else {
            ::Question(kQuestion1Template, kMessageEntreeUtilisee);
        }
    } else if (reponse == kRemplacer) {
        // The list is marked and the extents are computed again only when the new file was loaded;
        // the redraw below happens either way.
        if (Edit(document)) {
            if (list != nullptr)
                list->Modified(1);
            if (BaseDD* base = services->GetBaseDocument(document))
                base->CalculEncombrement(true);
        }
        services->Tracer(document, 2);
    } else if (reponse == kRecharger) {
        // If the reload fails, the library already in memory stays in use. It also clears an
        // earlier refusal for a cycle or for depth.
        IElemBddListe(fQuoi);
        services->Tracer(document, 2);
    }
    return true;
}

// Loads on demand and returns null when that fails. A file that is merely missing leaves fRefus at
// 0, so the next call tries the disk again; a refusal is remembered and costs nothing more.
BaseDD* ElemBddListe::GetBase() {
    if (BaseDD* base = BaseNumero(fBase))
        return base;
    // A library of a cycle, or too deep below the document, stays missing.
    if (fRefus != 0)
        return nullptr;
    IElemBddListe(0u);
    return BaseNumero(fBase);
}

// Moves the loaded library from other to this entry. The number is cleared in other so that its
// destructor does not destroy the library, and the test against itself keeps an entry from freeing
// what it is about to take.
void ElemBddListe::ReprendreBase(ElemBddListe& other) {
    if (&other == this)
        return;
    LibererBase();
    fBase = other.fBase;
    fCharge = other.fCharge;
    other.fBase = 0;
    other.fCharge = 0;
}

// Besides setting the reference document, this makes the entry document-relative.
void ElemBddListe::SetFileNameRef(const TFileName& file) {
    char path[kPathBufferSize] = {};
    file.GetFileName(path);
    Copier(fReference, path, sizeof fReference);
    fTypeChemin = kRelatifDocument;
}

TFileName ElemBddListe::GetFichier() const {
    return Reference(fFichier);
}

// Here, as in the other name getters, out must have room for kTailleNomElem characters, and a
// freed entry gives the fixed kInutilise text.
void ElemBddListe::GetFullName(char* out) {
    if (out == nullptr)
        return;
    Copier(out, EstLibre() ? kInutilise : fFichier, kTailleNomElem);
}

void ElemBddListe::GetPathName(char* out) {
    if (out == nullptr)
        return;
    if (EstLibre()) {
        Copier(out, kInutilise, kTailleNomElem);
        return;
    }
    char path[kPathBufferSize] = {};
    GetFichier().GetPathName(path);
    Copier(out, path, kTailleNomElem);
}

void ElemBddListe::GetRelatifName(char* out) {
    if (out == nullptr)
        return;
    if (EstLibre()) {
        Copier(out, kInutilise, kTailleNomElem);
        return;
    }
    char path[kPathBufferSize] = {};
    TFileName fichier = GetFichier();
    // A name from which no file reference can be made is given back as it stands. A
    // document-relative entry without a usable reference falls back to its full name below.
    if (!fichier.IsSet()) {
        CopierTexte(path, fFichier, sizeof path);
    } else if (fTypeChemin == kRelatifApplication) {
        fichier.GetFileNameRelatif(path, nullptr);
    } else if (fTypeChemin == kRelatifDocument) {
        TFileName reference = Reference(fReference);
        if (reference.IsSet())
            fichier.GetFileNameRelatif(path, &reference);
        else
            fichier.GetFileName(path);
    } else {
        fichier.GetFileName(path);
    }
    Copier(out, path, kTailleNomElem);
}

// Builds the key by which entries are compared. The prefix keeps apart two files that have the
// same relative name but different starting points: a relative name X gives "{KiV}X" from the
// application and "{File}X" from the document.
void ElemBddListe::GetName(char* out) {
    if (out == nullptr)
        return;
    if (EstLibre()) {
        Copier(out, kInutilise, kTailleNomElem);
        return;
    }
    char relatif[kTailleNomElem] = {};
    GetRelatifName(relatif);
    std::string key;
    if (fTypeChemin == kRelatifApplication)
        key = std::string("{KiV}") + relatif;
    else if (fTypeChemin == kRelatifDocument)
        key = std::string("{File}") + relatif;
    else
        key = fFichier;
    Copier(out, key.c_str(), kTailleNomElem);
}

void ElemBddListe::GetShortName(char* out) {
    if (out == nullptr)
        return;
    char full[kTailleNomElem] = {};
    GetFullName(full);
    if (EstLibre()) {
        Copier(out, full, kTailleNomElem);
        return;
    }
    // Keeps what follows the last colon, with a space in front: "Disk:Lib:Door" gives " Door".
    // Without a colon out is not written at all, so the caller must clear it first, as Question
    // does.
    const char* colon = std::strrchr(full, ':');
    if (colon == nullptr)
        return;
    std::string s = std::string(" ") + (colon + 1);
    Copier(out, s.c_str(), kTailleNomElem);
}

// True only for an entry that is already free, not for one that merely has no users. SetAccBase
// looks for such an entry to reuse, and the other walks skip it.
bool ElemBddListe::EstEffacable() {
    return EstLibre();
}

// Returns 1 when the entry was freed and 0 when it was refused. Only a count of exactly 0 is
// accepted, so an entry already freed, whose count is -1, is refused too. The entry keeps its
// place in the list, so the numbers held by accessories do not shift.
int16_t ElemBddListe::Effacer() {
    if (compteur != 0)
        return 0;
    compteur = -1;
    Copier(fFichier, kNomEfface, sizeof fFichier);
    LibererBase();
    return 1;
}

bool ElemBddListe::IsNotUsed(void*) {
    return false;
}

void ElemBddListe::MAJNbUsed(void* owner) {
    if (owner == nullptr)
        return;
    uint32_t n = CompterAccessoires(static_cast<BaseDD*>(owner), fQuoi, GetID());
    // A freed entry that nothing names stays freed: counting it as a live
    // library with no users would save a phantom library named
    // "zzzzzzzzzzzz" that every later opening reports as missing.
    if (EstLibre() && n == 0)
        return;
    // The count is stored in 24 bits, where 0xFFFFFF stands for a freed entry, so it stops one
    // short of that. Without the limit, 0x1000000 users would be written as 0.
    compteur = n > 0xFFFFFE ? 0xFFFFFE : static_cast<int32_t>(n);
}

int16_t ElemBddListe::EClone(Liste* target) {
    if (target == nullptr)
        return 0;
    bool wasLocked = target->IsLocked();
    // The entry of the same number in the target carries the same library number after a copy. It
    // must forget it, or both entries would destroy one library.
    if (auto* copie = static_cast<ElemBddListe*>(target->GetElement(GetID())))
        copie->OublierBase();
    if (!wasLocked)
        target->Unlock();
    return 0;
}

void ElemBddListe::DoNeedDiskSpace(int32_t& size) {
    size += kTailleFichier;
}

int16_t ElemBddListe::Write(TKivFile* file) {
    if (file == nullptr)
        return -1;
    // The path type goes in the top byte and the count in the lower 24 bits. A count of 5 leaves
    // 0x000005 there, and the -1 of a freed entry becomes 0xFFFFFF.
    uint32_t mot = (static_cast<uint32_t>(fTypeChemin & 0xFF) << 24) | (static_cast<uint32_t>(compteur) & 0xFFFFFF);
    int16_t err = file->Write(mot);
    char reference[kPathBufferSize] = {};
    if (BddListeServices* services = GetBddListeServices())
        services->FichierSauvegarde(file, reference);
    else
        file->GetFullName(reference);
    // The reference is moved to the document being saved before the relative name is computed, so
    // that a document-relative name is measured from where the document will be.
    if (reference[0] != '\0' && !EstLibre())
        Copier(fReference, reference, sizeof fReference);
    char nom[kTailleNomFichier];
    GetRelatifName(nom);
    // The field has a fixed size in the file, so the rest of it is filled with zeros instead of
    // whatever the local buffer held.
    CompleterChaine(nom, kTailleNomFichier, '\0');
    err |= file->Write(nom, kTailleNomFichier);
    return err;
}

// Returns 0 when the entry is usable, 1 when its file was not found or did not load, and -1 when
// the record itself could not be read. With 0 and 1 the entry is complete and ReadListe can keep
// it.
int16_t ElemBddListe::Read(TKivFile* file) {
    if (file == nullptr)
        return -1;
    uint32_t mot = 0;
    char nom[kTailleNomFichier] = {};
    if (file->Read(&mot) != 0 || file->Read(nom, kTailleNomFichier) != 0)
        return -1;
    // The field may be full in the file, so a terminator is forced before it is used as text.
    nom[kTailleNomFichier - 1] = '\0';
    uint32_t bas = mot & 0xFFFFFF;
    // The 24-bit value has no sign, so the mark of a freed entry is turned back into -1 by hand.
    compteur = bas == 0xFFFFFF ? -1 : static_cast<int32_t>(bas);
    fOrigine = gBibliothequeEnLecture;
    fRefus = 0;
    fTypeChemin = static_cast<int16_t>(mot >> 24);

    char reference[kPathBufferSize] = {};
    // The reference is the file being read now, wherever it has been moved to, and not a path
    // stored in the record.
    file->GetFullName(reference);
    Copier(fReference, reference, sizeof fReference);
    TFileName document = Reference(fReference);

    // The forms of the name to try, in order; the second of each pair says
    // whether finding it there makes the entry document-relative.
    enum Forme { kDocument, kApplication, kTel };
    struct Essai {
        Forme forme;
        bool devientRelatif;
    };
    static constexpr Essai kEssaisDocument[] = {{kDocument, false}, {kApplication, false}, {kTel, false}};
    // An entry stored as application-relative is looked for under the application, then by the
    // name as it stands, then from the document. If only the last finds it, its type becomes
    // document-relative, and the next save writes it that way.
    static constexpr Essai kEssaisApplication[] = {{kApplication, false}, {kTel, false}, {kDocument, true}};
    static constexpr Essai kEssaisAbsolu[] = {{kTel, false}, {kDocument, true}};
    const Essai* essais = kEssaisAbsolu;
    size_t nbEssais = 2;
    if (fTypeChemin == kRelatifDocument) {
        essais = kEssaisDocument;
        nbEssais = 3;
    } else if (fTypeChemin == kRelatifApplication) {
        essais = kEssaisApplication;
        nbEssais = 3;
    }
    bool trouve = false;
    // The first form that names an existing file wins. A continue inside the switch goes on to the
    // next form, and an empty name tries none.
    for (size_t i = 0; i < nbEssais && !trouve && nom[0] != '\0'; ++i) {
        char chemin[kPathBufferSize] = {};
        switch (essais[i].forme) {
        case kDocument:
            if (!document.IsSet())
                continue;
            TFileName::GetAbsoluteNameFromRelatifName(nom, chemin, &document);
            break;
        case kApplication:
            TFileName::GetAbsoluteNameFromRelatifName(nom, chemin, nullptr);
            break;
        case kTel:
            CopierTexte(chemin, nom, sizeof chemin);
            break;
        }
        if (chemin[0] == '\0')
            continue;
        TFileName essai;
        if (essai.IFileName(chemin, 0, 0) == 0 && Existe(essai)) {
            char path[kPathBufferSize] = {};
            essai.GetFileName(path);
            Copier(fFichier, path, sizeof fFichier);
            if (essais[i].devientRelatif)
                fTypeChemin = kRelatifDocument;
            trouve = true;
        }
    }
    // The stored name is kept as it was read, so a missing library can still be shown to the user
    // and saved again.
    if (!trouve)
        Copier(fFichier, nom, sizeof fFichier);

    // A freed entry is never loaded. It may return 1 here, which is why ReadListe checks for freed
    // entries before it counts a missing library.
    if (EstLibre())
        return trouve ? 0 : 1;
    if (trouve && IElemBddListe(0u) == 0) {
        if (BaseDD* base = BaseNumero(fBase))
            CacherPointsConstruction(base);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- the list

uint32_t BddListe::ChunkDuType(uint32_t quoi) {
    switch (quoi) {
    case kAcc3:
        return kChunkAcc3;
    case kHui3:
        return kChunkHui3;
    case kAcc2:
        return kChunkAcc2;
    default:
        return 0;
    }
}

BddListe::BddListe(uint32_t quoi) {
    IListe(quoi, nullptr, 0);
}

// The entries are copied together with their library numbers, so the copy must forget them at
// once, before any of its entries can be destroyed; the source remains the owner. A null source
// gives an empty list of kind 0.
BddListe::BddListe(BddListe* source) : BddListe(source != nullptr ? source->GetType() : 0u) {
    if (source != nullptr) {
        I_Liste(source);
        source->Unlock();
        OublierBases();
    }
}

BddListe::~BddListe() {
    Unlock();
}

void BddListe::OublierBases() {
    for (uint32_t id = 1; id <= GetNbElem(); ++id)
        if (ElemBddListe* e = GetEntree(id))
            e->OublierBase();
    Unlock();
}

// May load the library on the way. The entry pointer is used only up to Unlock, while the base
// returned belongs to the shared table and not to the list's memory.
BaseDD* BddListe::GetAccBase(uint32_t n) {
    if (n == 0 || n > GetNbElem())
        return nullptr;
    ElemBddListe* e = GetEntree(n);
    BaseDD* base = e != nullptr ? e->GetBase() : nullptr;
    Unlock();
    return base;
}

uint32_t BddListe::AddAcc(const TFileName& file) {
    char relatif[kPathBufferSize] = {};
    file.GetFileNameRelatif(relatif, nullptr);
    std::string key = std::string("{KiV}") + relatif;
    // Cut to what GetName can hold in a buffer of kTailleNomElem with its terminator, so that a
    // very long name still matches the key of its entry.
    if (key.size() >= static_cast<size_t>(kTailleNomElem))
        key.resize(kTailleNomElem - 1);
    if (uint32_t id = GetNamedElementIndex(key.c_str(), 1))
        return id;
    ElemBddListe* e = Construire<ElemBddListe>();
    if (e == nullptr) {
        Unlock();
        return 0;
    }
    e->IElemBddListe(file, ElemBddListe::kRelatifApplication, GetType());
    uint32_t id = AjouterNouveau();
    // The entry was constructed in memory provided by the list, so when it cannot be added its
    // destructor is called by hand and it is not deleted.
    if (id == 0)
        e->~ElemBddListe();
    else
        Modified(1);
    Unlock();
    return id;
}

// Returns the number of the entry with the same key, or adds a copy under this list's kind. The
// loaded library is not passed on, so the source entry keeps its own.
uint32_t BddListe::AddElem(ElemBddListe& entry) {
    char key[kTailleNomElem] = {};
    entry.GetName(key);
    if (uint32_t id = GetNamedElementIndex(key, 1))
        return id;
    ElemBddListe* e = Construire<ElemBddListe>();
    if (e == nullptr) {
        Unlock();
        return 0;
    }
    e->IElemBddListe(entry);
    e->SetQuoi(GetType());
    uint32_t id = AjouterNouveau();
    if (id == 0)
        e->~ElemBddListe();
    else
        Modified(1);
    Unlock();
    return id;
}

void BddListe::MAJNbUsed(BaseDD* base) {
    DoToAll([](ElemListe* r, void* b) { r->MAJNbUsed(b); }, base);
}

// Returns the number of a live entry with this key, or 0. Passing 0 for sauf excludes nothing,
// since numbers start at 1. Freed entries are skipped because they all give the same name.
uint32_t BddListe::ChercherCle(const char* key, uint32_t sauf) {
    bool wasLocked = IsLocked();
    uint32_t found = 0;
    for (uint32_t id = 1; id <= GetNbElem() && found == 0; ++id) {
        if (id == sauf)
            continue;
        ElemBddListe* e = GetEntree(id);
        if (e == nullptr || e->EstEffacable())
            continue;
        char name[kTailleNomElem] = {};
        e->GetName(name);
        if (std::strcmp(name, key) == 0)
            found = id;
    }
    if (!wasLocked)
        Unlock();
    return found;
}

// Returns the entry's number, 0 when no file was chosen or loaded, and -1 when a new entry could
// not be added.
int32_t BddListe::SetAccBase(TKivDoc* document) {
    // 1. The first freed entry, or a new one.
    uint32_t reprise = 0;
    for (uint32_t id = 1; id <= GetNbElem() && reprise == 0; ++id) {
        ElemBddListe* e = GetEntree(id);
        if (e != nullptr && e->EstEffacable())
            reprise = id;
    }
    Unlock();
    ElemBddListe nouvelle;
    // A new entry is prepared in a local object, so giving up leaves the list unchanged. A freed
    // entry is worked on in place.
    ElemBddListe* e = &nouvelle;
    if (reprise != 0) {
        e = GetEntree(reprise);
    } else {
        nouvelle.SetQuoi(GetType());
        BddListeServices* services = GetBddListeServices();
        int16_t chemin = services != nullptr ? services->CheminNouvelleEntree(GetType()) : 0;
        if (chemin == ElemBddListe::kRelatifDocument) {
            TFileName doc;
            if (services == nullptr || !services->FichierDocument(document, doc)) {
                Question1(kMessageDocumentSansFichier);
                return 0;
            }
            nouvelle.SetFileNameRef(doc);
        } else if (chemin == ElemBddListe::kAbsolu) {
            nouvelle.SetTypeChemin(ElemBddListe::kAbsolu);
        }
    }
    // 2. The file.
    if (e == nullptr || e->SetBddListe() != 0) {
        // SetBddListe also loads the file, so a library that cannot be read ends here as well as a
        // cancelled choice.
        Unlock();
        return 0;
    }
    // 3. An entry of the same key, or this one.
    char key[kTailleNomElem] = {};
    // A freed entry still has a count of -1, and the Effacer below would refuse to free it again
    // unless the count is 0.
    if (reprise != 0)
        e->SetCompteur(0);
    e->GetName(key);
    uint32_t id = ChercherCle(key, reprise);
    if (id != 0) {
        if (reprise != 0)
            e->Effacer();  // freed again
        Unlock();
        return static_cast<int32_t>(id);
    }
    if (reprise != 0) {
        id = reprise;
    } else {
        ElemBddListe* place = Construire<ElemBddListe>();
        if (place == nullptr) {
            Unlock();
            return -1;
        }
        place->IElemBddListe(nouvelle);
        // Hands over the library already read, which saves a second load; otherwise it would be
        // destroyed with the local object on return.
        place->ReprendreBase(nouvelle);
        id = AjouterNouveau();
        if (id == 0) {
            place->~ElemBddListe();
            Unlock();
            return -1;
        }
    }
    Modified(1);
    Unlock();
    return static_cast<int32_t>(id);
}

uint32_t BddListe::DialAdd(TKivDoc* document) {
    int32_t id = SetAccBase(document);
    // Both the cancelled choice and the failure to add become 0 for the caller.
    return id > 0 ? static_cast<uint32_t>(id) : 0;
}

void BddListe::UpdateAll(BaseDD* base, TKivDoc* document) {
    BddListeServices* services = GetBddListeServices();
    const uint32_t quoi = GetType();
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemBddListe* e = GetEntree(id);
        if (e == nullptr || e->EstEffacable())
            continue;
        // This reloads every live entry it reaches, not only the missing ones. An entry that loads
        // is refreshed without a question.
        if (e->IElemBddListe(quoi) != kFichierAbsent)
            continue;
        char avant[kTailleNomElem] = {};
        e->GetFullName(avant);
        uint32_t reponse = Question(kDialogueManquante, kMessageManquante, avant);
        // The entries after this one are then neither reloaded nor asked about.
        if (reponse == kArreter)
            break;
        if (reponse == kRemplacer) {
            e->SetBddListe();
            Modified(1);
            char apres[kTailleNomElem] = {};
            e->GetFullName(apres);
            // If the user cancels the choice the name is unchanged and no accessory needs
            // rebuilding.
            if (std::strcmp(avant, apres) != 0 && CompterAccessoires(base, quoi, id) > 0) {
                PourChaqueAccessoire(base, quoi, id, [](ElemBase* a) { a->FlagON(kRefaireListes); });
                base->Modified(1);
                if (services != nullptr) {
                    services->MiseAJourPalette(document, PaletteDuType(quoi), 0);
                    services->RetourOutilRepos(document);
                }
            }
        } else if (reponse == kRetirer) {
            uint32_t utilisations = CompterAccessoires(base, quoi, id);
            // The second question is asked only if accessories use the library. With 3 uses,
            // agreeing removes them, the count becomes 0 and the entry is freed; declining leaves
            // 3 and Effacer refuses, so the entry stays. With no uses it is freed at once.
            if (utilisations > 0 && Question(kDialogueSuppression, kMessageSuppression) == kRetirer) {
                // Read once before the walk, so that every removal is given the same number.
                // Compacting waits until the walk is over, since the walk goes by element number.
                const uint32_t op = base->GetNOFonc();
                PourChaqueAccessoire(base, quoi, id, [op](ElemBase* a) { a->TuerFamille(op); });
                base->Compacter();
                base->Modified(1);
                if (services != nullptr) {
                    services->OublierBibliothequeParDefaut(document, quoi);
                    services->MiseAJourPalette(document, PaletteDuType(quoi), 0);
                    services->RetourOutilRepos(document);
                }
                utilisations = 0;
            }
            e->SetCompteur(utilisations > 0xFFFFFE ? 0xFFFFFE : static_cast<int32_t>(utilisations));
            e->Effacer();
        }
    }
    Unlock();
}

int16_t BddListe::ReadListe(TKivFile* file) {
    EnteteListe entete;
    // The header is checked before the list is emptied, so a bad header leaves the present entries
    // in place.
    int16_t err = LireEnteteListe(file, entete, ElemBddListe::kTailleFichier);
    if (err != 0)
        return err;
    Unlock();
    Vider();
    // Fixed before the loop and clamped to the counter array: a negative depth counts as 0, and
    // one past the end as the last level.
    const int niveau = gProfondeurBibliotheque < 0                        ? 0
                       : gProfondeurBibliotheque >= kNbNiveauxBibliotheque ? kNbNiveauxBibliotheque - 1
                                                                          : gProfondeurBibliotheque;
    int16_t result = 0;
    for (int32_t i = 0; i < entete.nombre; ++i) {
        // After an error the remaining records are still read and dropped, to move past them in
        // the file, until less than one record is left.
        if (result != 0 && file->CheckLength(ElemBddListe::kTailleFichier) != 0)
            break;  // nothing left to read and drop
        ElemBddListe* e = Construire<ElemBddListe>();
        if (e == nullptr) {
            Unlock();
            return -1;
        }
        e->SetQuoi(GetType());
        int16_t code = e->Read(file);
        // A record that was read but runs past the end of its chunk is treated as a premature end
        // of file.
        if (code == 0 && !DansChunk(file, entete))
            code = kiv::platform::eofErr;
        if (code == 1 && !e->EstEffacable()) {
            ++gElemBddListeNotFound[niveau];
            int32_t* parGenre = GetType() == BddListe::kAcc3   ? gAccessoireNotFound
                                : GetType() == BddListe::kHui3 ? gHuisserieNotFound
                                : GetType() == BddListe::kAcc2 ? gAccessoire2NotFound
                                                               : nullptr;
            if (parGenre != nullptr)
                ++parGenre[niveau == 0 ? 0 : 1];
        }
        // A missing library keeps its entry, because accessories name their library by its number
        // in the list and dropping one would shift those that follow.
        if ((code == 0 || code == 1) && result == 0) {
            if (AjouterNouveau() == 0) {
                e->~ElemBddListe();
                Unlock();
                return -1;
            }
        } else {
            e->~ElemBddListe();
            // Only the first error is kept, and it is returned in place of the end-of-chunk check.
            if (code != 0 && code != 1 && result == 0)
                result = code;
        }
    }
    Unlock();
    if (result != 0)
        return result;
    return FinChunk(file, entete);
}
