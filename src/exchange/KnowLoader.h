// The loaders of drawings of earlier generations. A loader creates no
// element: it reads its whole file into canonical records of twelve kinds,
// packed back to back in one buffer and naming their points by index into
// one shared point array; the importer (ImportAnciens.h) then turns each
// record into an element.
//
// Records are plain bytes, moved as such: every record size is a multiple of
// 8 so that the next record's reals stay aligned.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "foundation/DFlag.h"
#include "foundation/TMemo.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX3.h"
#include "geometry/TAngle.h"
#include "geometry/TMatrice4.h"

class BaseDD;
class LCalque;
class TKivFile;

// The head common to every canonical record.
struct TCanonique {
    int32_t type;      // kind, 1 to 12 (see KnowLoader::kBloc ...)
    int32_t numero;    // entity number, from 10
    int32_t nbPoints;
    int32_t premier;   // index of the first point in the point array
    int32_t calque;    // layer, from 1
};

struct TCanBloc : TCanonique {
    int32_t zero;
    int16_t nbOuvertures;  // openings (kind 2) that follow
    int16_t couleur;       // palette index 0-255
};

struct TCanOuv : TCanonique {
    int32_t zero;
};

struct TCanLine : TCanonique {
    int32_t typeTrait;  // 0-3
    int32_t epaisseur;  // 0-3
    uint32_t couleur;   // 0xRRGGBB
};

struct TCanArc : TCanonique {
    double rayon;
    int32_t typeTrait;
    int32_t epaisseur;
    uint32_t couleur;
};

struct TCanText : TCanonique {
    static constexpr int kTailleTexte = 1024;
    TAngle direction;
    TAngle inclinaison;
    double hauteur;
    double taille2;
    double interligne;
    int32_t inutilise;
    char texte[kTailleTexte];  // Mac Roman, NUL-terminated
    uint32_t couleur;
};

struct TCanDimension : TCanonique {
    double longueur;
    TAngle direction;
    TAngle angle2;
    double hauteurTexte;
    double valeur;
    double decalageTexte;
    int32_t inutilise;
    uint32_t couleur;
};

struct TCanAccessory : TCanonique {
    TAngle orientation;
    double largeur;
    double profondeur;
    int32_t numeroBiblio;
    double echelle;
};

struct TCanArea : TCanonique {
    double espacement;
    TAngle angle;
    XVecteur3 normale;
    double decalage;
    int32_t un;
    int32_t typeTrait;
    int32_t epaisseur;
    uint32_t couleur;
    int16_t genreHachure;  // 0 lines, 1 pattern, 2 and above other
    int16_t motif;
};

// The display routine of a load or an import: mode 0 starts, 1 updates, 2
// ends; the file values are the position, the length, the free memory and
// the records read. True when the user asked to stop.
using ProgressionImport = bool (*)(int16_t mode, const int32_t* fichier, const int32_t* compteurs,
                                   int16_t erreur, const char* titre, void* fenetre);

// The import log "KivImport.txt", open during an import; the loaders write
// their own lines into it.
extern FILE* gImportLog;

class KnowLoader {
public:
    enum : int32_t {
        kBloc = 1, kOuv = 2, kGenre3 = 3, kSegment = 4, kCercle = 5, kArc = 6, kTexte = 7,
        kCotation = 8, kAccessoire = 9, kSurface = 10, kFinGroupe11 = 11, kFinGroupe12 = 12,
    };
    // Point kinds.
    static constexpr int16_t kPointsEntiers = 2;  // Point3
    static constexpr int16_t kPointsReels = 3;    // XPoint3
    // A load that the user stopped.
    static constexpr int16_t kArrete = 1;

    KnowLoader();
    virtual ~KnowLoader();
    KnowLoader(const KnowLoader&) = delete;
    KnowLoader& operator=(const KnowLoader&) = delete;

    // A cleared work area of that size, locked for the loader's life: 0, or
    // 512 without memory.
    int16_t IKnowLoader(TKivFile* file, int32_t tailleTravail);

    virtual int16_t SetTransform(const TMatrice4* m);
    virtual int16_t GetMaxPtCanonic(int32_t* max);
    virtual int16_t ReadInfo();
    virtual int16_t QuickCheck();
    virtual int16_t LoadCanonic(ProgressionImport progression);
    virtual int16_t LoadAnnexeResource(BaseDD* base);
    virtual TCanonique* GetFirst(TCanonique* ignore);
    virtual TCanonique* Goto(TCanonique* ignore, int32_t numero);
    virtual TCanonique* GetNext();
    virtual int32_t GetTblEnt(int32_t genre, uint32_t n, void* out);

    // --- for the format loaders ---
    int16_t EntBufAlloc(int32_t octetsInitiaux, int32_t pasOctets, int16_t genrePoints, int32_t pointsInitiaux,
                        int32_t pasPoints);
    int16_t AlloueEntitee(XPoint3** points, int32_t genre, int32_t nb);
    int16_t AlloueEntitee(Point3** points, int32_t genre, int32_t nb);
    int16_t ValideCurEnt(int32_t n);
    int16_t GetPt(const TCanonique* record, int32_t premier, XPoint3* out, int32_t nb);
    int16_t GetPt(const TCanonique* record, int32_t premier, Point3* out, int32_t nb);
    int32_t GetCurFilePosition();
    int32_t GetFileLength();
    int16_t Close() { return 1; }

    TKivFile* GetFile() const { return fFile; }
    TCanonique* GetCurEnt() const { return fCurEnt; }
    const DFlagDouble* GetCalques() const { return fCalques; }
    bool TransformIdentite() const { return fIdentite; }
    int32_t GetNbEntites() const { return fNbEntites; }

    // Record size and usual point count of a kind; 0 outside 1-12.
    static int32_t TailleGenre(int32_t genre);
    static int32_t PointsGenre(int32_t genre);

    // A loader of the first format that accepts the file, or null.
    static KnowLoader* IsKnowFile(TKivFile* file);
    // The formats IsKnowFile tries, in its order (old Mac 2D, old Mac 3D,
    // old PC 2D, old PC 3D): a slot without a format is passed over.
    using Fabrique = KnowLoader* (*)(TKivFile* file, int16_t* err);
    static constexpr int kNbFormats = 4;
    static void SetFormat(int rang, Fabrique fabrique);
    static Fabrique GetFormat(int rang);

    // The signature text at the start of an old PC file: true with the
    // file kind in both outputs, false (outputs unchanged) otherwise.
    static bool IsOldSigPcPs(const char* text, uint32_t* type, uint32_t* creator);
    // The three signatures, from the resource file "old-pc-signatures.txt"
    // (read at the first test) or from the file given; false when it cannot
    // be read.
    static bool LireSignatures(const std::filesystem::path& file);

    // A record that does not hold together (shorter than its fixed part,
    // indices or counts beyond its tables): the file is refused.
    static constexpr int16_t kEnregistrementFaux = 258;

    // Database units per old unit: the import ratio x 1000, or 1000 when
    // that is 0.
    static double EchelleImport();
    // The clock of the progress display, in sixtieths of a second.
    static int64_t Ticks();

protected:
    // Resets the counters before a load.
    void DebutChargement();
    // The frame of a QuickCheck: the data fork opened when it is closed
    // (else its mark noted), the header at 0 read by `test`, then the fork
    // left as it was found. -2 without work area or fork; else test's code.
    int16_t VerifierSurFourche(int16_t (*test)(KnowLoader& loader));
    // The walk of the 3D formats: it starts only on a block and hands out
    // blocks and openings only.
    TCanonique* PremierBloc(TCanonique* ignore);
    TCanonique* BlocOuOuvertureSuivant();
    // Names the layers 1 to the highest whose flag is on (at most `max`),
    // adding the missing ones: a layer in use takes string n of the list
    // 'STR#' `liste` of the file's resource fork (for n up to `nChaines`),
    // or `prefixe` followed by n - 1 when there is none; a layer not in use
    // an empty name. A drawing copied without its fork keeps the latter.
    // 1 without a layer list, else 0.
    int16_t NommerCalques(LCalque* calques, int32_t max, int16_t liste, int32_t nChaines, const char* prefixe);
    // Where the current record lies in the entity buffer, and the record at
    // such a place (records move when the buffer grows; places do not).
    int32_t PlaceCourante();
    TCanonique* EntiteEn(int32_t place);
    void* fTravail = nullptr;      // the locked work area
    TKivFile* fFile = nullptr;
    DFlagDouble* fCalques = nullptr;
    TCanonique* fCurEnt = nullptr;
    int32_t fNbEntites = 10;       // number of the next record

private:
    void* Reserver(int32_t genre, int32_t nb, int16_t genrePoints);
    template <class P>
    int16_t Copier(const TCanonique* record, int32_t premier, P* out, int32_t nb);

    TMemo fMemoTravail;
    DynBuffer* fEntites = nullptr;
    DynBuffer* fPoints = nullptr;
    int16_t fGenrePoints = 0;
    int32_t fTaillePoint = 0;
    TMatrice4 fTransform;
    bool fIdentite = true;
    int32_t fMaxPoints = 0;
    int32_t fPremierValide = 0;
    int32_t fProchainLibre = 0;
    int32_t fFenetreDebut = 0;
    int32_t fFenetreFin = 0;
    int32_t fCurseur = 0;  // read cursor of the walk, bytes
};
