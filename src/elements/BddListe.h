// The accessory library lists of a database. Each database keeps three, one
// per kind of accessory: 'ACC3' 3D objects (chunk 'ACC1'), 'HUI3' door and
// window frames (chunk 'HUI1') and 'ACC2' 2D drawings (chunk 'AC21'). An
// entry names a library document; accessories refer to it by its
// identifier, so entries are never removed, only freed (use counter -1)
// and reused later.
//
// A library is loaded as a whole document (the document reader does it,
// through the installed BddListeServices) into a database that the entry
// owns; libraries load their own libraries in turn, at most four levels
// below the document.
//
// Entries stay trivially relocatable: file names are kept as ':' paths and
// the loaded database is held in a table of the library lists, the entry
// keeping only its number there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "foundation/ElemListe.h"
#include "foundation/ListeTrier.h"
#include "foundation/TFileName.h"

class BaseDD;
class TKivDoc;
class TKivFile;
class ElemBddListe;

// What the library lists need of the document subsystem; installed at
// launch. The accessories of a database are reached through the element
// kinds' registry (their library entry number).
class BddListeServices {
public:
    virtual ~BddListeServices() = default;
    // Reads the library document `file` into a database of its own (the
    // nesting depth is already raised) and hands it over in *base: 0; -43
    // when the file does not exist; else the failure of the reader, and
    // then nothing is handed over (a library read in part is no library).
    virtual int16_t ChargerBibliotheque(const TFileName& file, BaseDD** base) = 0;
    // The ':' full path of the document a save is writing: the final file
    // when the save goes through a temporary file, else the file written.
    virtual void FichierSauvegarde(TKivFile* file, char* out);
    // The document's own file; false when it has never been saved.
    virtual bool FichierDocument(TKivDoc* document, TFileName& file) = 0;
    // The application preference for new entries of a list kind: 0
    // relative to the application, 1 to the document, 2 absolute.
    virtual int16_t CheminNouvelleEntree(uint32_t quoi) = 0;

    // The database of the document; null when none.
    virtual BaseDD* GetBaseDocument(TKivDoc* document) = 0;
    // Shows `value` in the document's palette `palette`.
    virtual void MiseAJourPalette(TKivDoc* document, int16_t palette, int32_t value) = 0;
    // Sends the document back to its idle tool (a command posted behind the
    // current event).
    virtual void RetourOutilRepos(TKivDoc* document) = 0;
    // Sets to 0 the library entry that the document's parameters give new
    // accessories of a list kind.
    virtual void OublierBibliothequeParDefaut(TKivDoc* document, uint32_t quoi) = 0;
    // Redraws the document at that level.
    virtual void Tracer(TKivDoc* document, int16_t niveau) = 0;
    // The entry's dialog, showing its short name and path: 'open', 'remo',
    // 'repl', 'upda' or another answer to do nothing.
    virtual uint32_t QuestionEntree(TKivDoc* document, const char* nomCourt, const char* chemin) = 0;
    // Opens `file` as an ordinary document window (after the current
    // event): 0, or the error of reaching the file.
    virtual int16_t OuvrirDocument(const TFileName& file) = 0;
};
// Null until installed; the object stays the caller's.
BddListeServices* GetBddListeServices();

// The entry's dialog of the interface, installed at launch: the answer that
// closed it. None: the services' question is asked instead.
using QuestionEntreeBibliotheque = uint32_t (*)(TKivDoc* document, ElemBddListe& entry);
void SetQuestionEntreeBibliotheque(QuestionEntreeBibliotheque question);
QuestionEntreeBibliotheque GetQuestionEntreeBibliotheque();
void SetBddListeServices(BddListeServices* services);

// The accessories of `base` placed from entry `id` of a list of kind
// `quoi` (frames for 'HUI3', other 3D accessories for 'ACC3', 2D
// accessories for 'ACC2'), dead ones included.
uint32_t CompterAccessoires(BaseDD* base, uint32_t quoi, uint32_t id);

// Library nesting: raised for the time a library document is read.
extern int16_t gProfondeurBibliotheque;
// The deepest nesting at which a library load may still start: a document
// shows libraries at most four levels below itself.
inline constexpr int16_t kProfondeurMaxBibliotheque = 3;

// Missing libraries met while reading, per nesting level.
inline constexpr int kNbNiveauxBibliotheque = kProfondeurMaxBibliotheque + 2;
extern int32_t gElemBddListeNotFound[kNbNiveauxBibliotheque];
// The same by kind of library (3D accessories, door and window frames, 2D
// accessories): [0] those the document itself names, [1] those named by the
// libraries it loads. The reader of a document clears them and tells the
// user.
extern int32_t gAccessoireNotFound[2];
extern int32_t gHuisserieNotFound[2];
extern int32_t gAccessoire2NotFound[2];

class ElemBddListe : public SElemListe {
public:
    // How the file name is kept.
    static constexpr int16_t kRelatifApplication = 0;
    static constexpr int16_t kRelatifDocument = 1;
    static constexpr int16_t kAbsolu = 2;

    static constexpr int32_t kTailleFichier = 260;
    static constexpr int kTailleNomFichier = 256;
    static constexpr const char* kInutilise = "Unused";
    static constexpr const char* kNomEfface = "zzzzzzzzzzzz";

    ElemBddListe();
    // Deletes the loaded database.
    ~ElemBddListe() override;

    // Loads the library (the kind, when not 0, becomes the entry's kind):
    // 0; -1 when nested too deep (every load of the chain above the entry
    // counts, whenever the load is asked), when the file is one of that
    // chain (a library that names itself, directly or through others; the
    // log says so), without file or without a document reader or when the
    // read throws; -43 when the file does not exist;
    // else the reader's error (the entry is then left without database).
    int16_t IElemBddListe(uint32_t quoi);
    // Copies kind, path kind and both file names of another entry; counter
    // 0, nothing loaded. 0.
    int16_t IElemBddListe(const ElemBddListe& other);
    // Sets the library file and the path kind (and the kind when not 0);
    // counter 0, nothing loaded. 0.
    int16_t IElemBddListe(const TFileName& file, int16_t typeChemin, uint32_t quoi);

    // The open dialog on the library file; when the user picks a file it
    // becomes the entry's and is loaded: the load's code, -1 when the user
    // cancels or there is no dialog.
    int16_t SetBddListe();
    // Picks another file for the entry and loads it; true on success.
    bool Edit(TKivDoc* document) override;
    // The entry's dialog and what its answer asks: open the library as a
    // document, free the entry (message 201 when it is in use), pick
    // another file, or reload it. 1.
    bool EditPlus(TKivDoc* document, Liste* list) override;
    // Opens the library file as an ordinary document: 0, or the error.
    int16_t OpenNewDocument();
    // The entry's dialog (the installed one, else the services' question):
    // the answer that closed it, 'open', 'remo', 'repl', 'upda', 'okok' or
    // another. The dialog may change how the file name is kept; it acts on
    // nothing else.
    uint32_t Question(TKivDoc* document);

    // The loaded database; loads it first when there is none. Null when the
    // library cannot be loaded (tried again at the next request, unless
    // it was refused as part of a cycle or as too deep: only an explicit
    // load tries those again).
    BaseDD* GetBase();
    bool IsCharge() const { return fCharge != 0; }

    // Takes over the loaded database of another entry.
    void ReprendreBase(ElemBddListe& other);
    void SetTypeChemin(int16_t kind) { fTypeChemin = kind; }
    void SetQuoi(uint32_t quoi) { fQuoi = quoi; }
    uint32_t GetQuoi() const { return fQuoi; }
    int16_t GetTypeChemin() const { return fTypeChemin; }
    // The reference file becomes `file`, the entry document-relative.
    void SetFileNameRef(const TFileName& file);
    // The library file (not set when the entry has none).
    TFileName GetFichier() const;
    CFSSpec_AC GetFSSpec() const { return GetFichier().GetSpec(); }

    // Names (kTailleNomElem bytes; a freed entry answers kInutilise).
    void GetFullName(char* out);
    void GetPathName(char* out);
    void GetRelatifName(char* out);
    // The entry's key: "{KiV}" and the relative name, "{File}" and it, or
    // the full path.
    void GetName(char* out) override;
    // The last component of the full name behind one blank; `out` is left
    // alone when the name has no ':'.
    void GetShortName(char* out);

    bool EstEffacable() override;
    // Frees an unused entry; false when it is in use.
    int16_t Effacer() override;
    bool IsNotUsed(void* owner) override;
    // Recounts the accessories of the database `owner` that use the entry.
    void MAJNbUsed(void* owner) override;
    // Entry copies made by the list's copy name no database.
    int16_t EClone(Liste* target) override;

    // 0; 1 when the library is missing or cannot be loaded (the entry is
    // kept); -1 when the file cannot be read.
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;

    // Forgets the loaded database without deleting it (a byte copy of the
    // entry must not own its source's database).
    void OublierBase() {
        fBase = 0;
        fCharge = 0;
    }

private:
    void LibererBase();
    bool EstLibre() const { return compteur == -1; }

    uint32_t fQuoi;
    int16_t fTypeChemin;
    char fReference[kPathBufferSize];  // document the name is relative to
    char fFichier[kPathBufferSize];    // the library file's path
    uint32_t fBase;                    // the loaded database's number, 0 none
    unsigned char fCharge;
    unsigned char fRefus;  // the last load was refused for good: cycle or depth
    uint32_t fOrigine;     // the library whose database holds the entry; 0 a document

    // The canonical files of the documents above the entry: the document
    // first, the library that holds the entry last.
    std::vector<std::filesystem::path> ChaineOrigine() const;
};

class BddListe : public ListeTrier {
public:
    static constexpr uint32_t kAcc3 = 0x41434333;  // 'ACC3'
    static constexpr uint32_t kHui3 = 0x48554933;  // 'HUI3'
    static constexpr uint32_t kAcc2 = 0x41434332;  // 'ACC2'
    static constexpr uint32_t kChunkAcc3 = 0x41434331;  // 'ACC1'
    static constexpr uint32_t kChunkHui3 = 0x48554931;  // 'HUI1'
    static constexpr uint32_t kChunkAcc2 = 0x41433231;  // 'AC21'
    // The palettes that show the lists.
    static constexpr int16_t kPaletteAcc3 = 1021;
    static constexpr int16_t kPaletteHui3 = 1022;
    static constexpr int16_t kPaletteAcc2 = 1039;
    // The chunk of a list kind; 0 for another kind.
    static uint32_t ChunkDuType(uint32_t quoi);

    explicit BddListe(uint32_t quoi);
    // A copy, entry by entry; the copies load their libraries on first use.
    explicit BddListe(BddListe* source);
    ~BddListe() override;

    // The database of entry n, loaded on first use; null for 0, beyond the
    // last entry, or when the library cannot be loaded.
    BaseDD* GetAccBase(uint32_t n);
    // Adds a library as an application-relative entry, or answers the
    // entry that has its key: the identifier, 0 when there is no room.
    uint32_t AddAcc(const TFileName& file);
    // Adds a copy of another list's entry unless one has its key: the
    // identifier, 0 when there is no room.
    uint32_t AddElem(ElemBddListe& entry);

    // Recounts every entry's users among the accessories of `base`. The
    // list's own recount without a database does nothing: its records
    // count accessories of a database, not of a document.
    void MAJNbUsed(BaseDD* base);
    void MAJNbUsed() override {}

    // Asks the user for a library file and adds it (into the first freed
    // entry when there is one): the identifier, that of the entry with the
    // same key when there is one; 0 when nothing was added (cancelled, the
    // library cannot be loaded, or document-relative libraries asked of a
    // document never saved: message 442); -1 when no record can be had.
    int32_t SetAccBase(TKivDoc* document);
    uint32_t DialAdd(TKivDoc* document) override;

    // Reloads every library and settles the missing ones with the user
    // (question 1060): locate the file again, remove the library (with the
    // accessories of `base` that use it, after question 1054), skip it, or
    // stop.
    void UpdateAll(BaseDD* base, TKivDoc* document);

    // Replaces the entries by those of the list's chunk (tag already read):
    // 0 when every entry was read, -1 when no entry record can be had;
    // otherwise the first failing code (later entries are read and dropped).
    int16_t ReadListe(TKivFile* file) override;
    int16_t WriteListe(TKivFile* file) { return Liste::WriteListe(file, ChunkDuType(GetType())); }
    using Liste::WriteListe;

    ElemBddListe* GetEntree(uint32_t id) { return static_cast<ElemBddListe*>(GetElement(id)); }

private:
    void OublierBases();
    // The live entry with this key other than `sauf`; 0 when none.
    uint32_t ChercherCle(const char* key, uint32_t sauf);
};
