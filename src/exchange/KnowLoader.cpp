/*
 * Holds what the loaders of old drawings share: one buffer of packed records, one of points, and
 * the calls that fill and read them. EntBufAlloc makes both buffers and DebutChargement resets the
 * counters; each record then goes through AlloueEntitee, is filled in, and is closed by
 * ValideCurEnt, which numbers it and ties it to its points by index. Readers walk the records with
 * GetFirst and GetNext and fetch points with GetPt, which checks the range and applies the
 * transform. The format table and the old PC signatures are shared by all loaders.
 */
#include "exchange/KnowLoader.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

#include "database/ECalque.h"
#include "foundation/Alerte.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "platform/Folders.h"
#include "platform/ResourceFork.h"
#include "values/PreferenceApp.h"

FILE* gImportLog = nullptr;

namespace {

// Adding 7 and clearing the low three bits rounds up: the 20 bytes of TCanonique become 24.
constexpr int32_t Arrondi8(size_t n) { return int32_t((n + 7) & ~size_t(7)); }

// Indexed by kind, slot 0 being filler. Reserver allocates by this table and GetNext steps by it,
// so both must see the same sizes. Circles and arcs share TCanArc; kinds 3, 11 and 12 carry the
// common head alone.
constexpr int32_t kTailles[13] = {
    0,
    Arrondi8(sizeof(TCanBloc)),
    Arrondi8(sizeof(TCanOuv)),
    Arrondi8(sizeof(TCanonique)),
    Arrondi8(sizeof(TCanLine)),
    Arrondi8(sizeof(TCanArc)),
    Arrondi8(sizeof(TCanArc)),
    Arrondi8(sizeof(TCanText)),
    Arrondi8(sizeof(TCanDimension)),
    Arrondi8(sizeof(TCanAccessory)),
    Arrondi8(sizeof(TCanArea)),
    Arrondi8(sizeof(TCanonique)),
    Arrondi8(sizeof(TCanonique)),
};
// Same indexing as kTailles. These counts are not enforced: Reserver takes whatever number of
// points it is asked for.
constexpr int32_t kPoints[13] = {0, 8, 8, 1, 2, 3, 3, 1, 1, 1, 0, 4, 1};

// Filled through SetFormat; until then IsKnowFile finds nothing to try.
KnowLoader::Fabrique gFormats[KnowLoader::kNbFormats] = {};

// Messages shown when a format is recognised, and when none is.
constexpr int16_t kMessageMac2D = 150;
constexpr int16_t kMessageAutres = 151;
constexpr int16_t kMessageInconnu = 155;

struct Signatures {
    // Tells "not tried yet" from "tried, nothing found", so that a missing file is not looked for
    // at each test.
    bool lues = false;
    std::string deux41[2];
    std::string trois43;
};
Signatures gSignatures;

// The comparison is exact: a matrix off by a rounding error still counts as a transform and is
// applied.
bool EstIdentite(const TMatrice4& m) {
    const TMatrice4 id;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m.m[i][j] != id.m[i][j])
                return false;
    return true;
}

void Convertir(const XPoint3& p, XPoint3& out) { out = p; }
// The casts truncate toward zero: 2.9 gives 2 and -2.9 gives -2.
void Convertir(const XPoint3& p, Point3& out) {
    out.x = static_cast<int32_t>(p.x);
    out.y = static_cast<int32_t>(p.y);
    out.z = static_cast<int32_t>(p.z);
}
void Convertir(const Point3& p, XPoint3& out) { out = XPoint3(p.x, p.y, p.z); }
void Convertir(const Point3& p, Point3& out) { out = p; }

}  // namespace

double KnowLoader::EchelleImport() {
    // A missing preference gives 0.0 and so ends in the same default as a zero ratio; a ratio of
    // 0.5 gives 500.
    const double r = gPref != nullptr && gPref->fImport != nullptr ? gPref->fImport->fRapport.Get() * 1000.0 : 0.0;
    return r != 0.0 ? r : 1000.0;
}

int64_t KnowLoader::Ticks() {
    using namespace std::chrono;
    // Multiplying before dividing keeps the fractions of a second: 50000 microseconds give 3
    // ticks. The steady clock has no fixed origin, so only differences between two calls mean
    // anything.
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000000;
}

int16_t KnowLoader::NommerCalques(LCalque* calques, int32_t max, int16_t liste, int32_t nChaines,
                                  const char* prefixe) {
    if (calques == nullptr)
        return 1;
    int32_t n = 0;
    // Searched downward, so the first flag found on is the highest layer in use.
    for (int32_t c = max; c >= 1 && n == 0; --c)
        if (fCalques != nullptr && fCalques->IsOn(uint32_t(c)))
            n = c;
    if (fFile == nullptr || n == 0)
        return 0;
    kiv::platform::ResourceFork fork;
    // A fork that does not open is no error: chaines stays null and each layer in use gets its
    // name from the prefix.
    const bool ouverte = fork.Open(fFile->GetPath()) == 0;
    const kiv::platform::ResourceFork::Resource* chaines = ouverte ? fork.Get(FourCC("STR#"), liste) : nullptr;
    for (int32_t c = 1; c <= n; ++c) {
        // The list may be shorter than the layer number. A failed addition leaves this inner loop,
        // and the null test below then ends the naming.
        while (calques->GetNbElem() < uint32_t(c))
            if (calques->AddECalque("") == 0)
                break;
        ECalque* calque = calques->GetCalque(uint32_t(c));
        if (calque == nullptr)
            break;
        std::string nom;
        if (fCalques->IsOn(uint32_t(c))) {
            if (chaines != nullptr && c <= nChaines)
                nom = kiv::platform::GetIndString(chaines->data, int16_t(c)).value_or("");
            // Also reached when the string exists but is empty. The number is one less than the
            // layer: with prefix "L", layer 3 becomes "L2".
            if (nom.empty())
                nom = prefixe + std::to_string(c - 1);
        }
        calque->SetName(nom.c_str());
    }
    calques->Unlock();
    return 0;
}

// The range test guards the table index; Reserver and GetNext take the 0 as a refusal.
int32_t KnowLoader::TailleGenre(int32_t genre) { return genre >= 1 && genre <= 12 ? kTailles[genre] : 0; }
int32_t KnowLoader::PointsGenre(int32_t genre) { return genre >= 1 && genre <= 12 ? kPoints[genre] : 0; }

KnowLoader::KnowLoader() = default;

KnowLoader::~KnowLoader() {
    delete fEntites;
    delete fPoints;
    // The work area stays locked from IKnowLoader on, so it is unlocked before being freed. fFile
    // is not deleted, the loader only borrows it.
    if (fMemoTravail.HasBlock()) {
        fMemoTravail.UnlockAll();
        fMemoTravail.Free();
    }
    fTravail = nullptr;
    fTransform.Identite();
    fIdentite = true;
    delete fCalques;
}

int16_t KnowLoader::IKnowLoader(TKivFile* file, int32_t tailleTravail) {
    fFile = file;
    if (fCalques == nullptr) {
        fCalques = new DFlagDouble();
        fCalques->SetOFF(DFlag::kTous);
    }
    // fTravail must be null after a failure, because ReadInfo, GetNext and VerifierSurFourche test
    // it to know whether the loader is usable. A size of 0 or less is reported as lack of memory
    // too.
    if (tailleTravail <= 0 || fMemoTravail.Init(tailleTravail) != 0 || fMemoTravail.Lock(&fTravail) != 0) {
        fTravail = nullptr;
        return kMemoNoMemory;
    }
    return 0;
}

// Only the counters restart, with numbers from 10 and point indices from 0. The buffers keep their
// contents; EntBufAlloc is what replaces them.
void KnowLoader::DebutChargement() {
    fNbEntites = 10;
    fProchainLibre = fFenetreDebut = fFenetreFin = fMaxPoints = 0;
    fCurEnt = nullptr;
}

int32_t KnowLoader::PlaceCourante() {
    char* base = fEntites != nullptr ? static_cast<char*>(fEntites->GetAdresse()) : nullptr;
    return base != nullptr && fCurEnt != nullptr ? int32_t(reinterpret_cast<char*>(fCurEnt) - base) : -1;
}

TCanonique* KnowLoader::EntiteEn(int32_t place) {
    char* base = fEntites != nullptr ? static_cast<char*>(fEntites->GetAdresse()) : nullptr;
    // Only room for the common head is checked. The place must come from PlaceCourante, since an
    // offset into the middle of a record would not be noticed.
    if (base == nullptr || place < 0 || fEntites->GetUtilise() - place < int32_t(sizeof(TCanonique)))
        return nullptr;
    return reinterpret_cast<TCanonique*>(base + place);
}

int16_t KnowLoader::VerifierSurFourche(int16_t (*test)(KnowLoader& loader)) {
    if (fTravail == nullptr || fFile == nullptr)
        return -2;
    const bool ouvert = fFile->IsOpen();
    int32_t marque = 0;
    if (!ouvert) {
        if (fFile->OpenDataFork(kiv::platform::fsRdPerm) != 0)
            return -2;
    } else if (fFile->GetDataMark(&marque) != 0) {
        return -2;
    }
    // A failed seek skips the test but still goes through the restoring below, so the fork is put
    // back either way.
    int16_t r = fFile->SetDataMark(0, kiv::platform::fsFromStart);
    if (r == 0)
        r = test(*this);
    if (ouvert)
        fFile->SetDataMark(marque, kiv::platform::fsFromStart);
    else
        fFile->CloseDataFork();
    return r;
}

// When the window covers all the points, they are transformed once, in place; otherwise the matrix
// is kept and Copier applies it at each read. A null matrix changes nothing.
int16_t KnowLoader::SetTransform(const TMatrice4* m) {
    if (m == nullptr)
        return 0;
    fTransform = *m;
    fIdentite = EstIdentite(fTransform);
    if (!fIdentite && fPoints != nullptr && fFenetreDebut == fPremierValide && fFenetreFin == fProchainLibre) {
        void* base = fPoints->GetAdresse();
        if (base != nullptr && fProchainLibre > 0) {
            if (fGenrePoints == kPointsReels)
                fTransform.Transforme(static_cast<XPoint3*>(base), uint32_t(fProchainLibre));
            else
                fTransform.Transforme(static_cast<Point3*>(base), uint32_t(fProchainLibre));
        }
        // The stored points are already transformed; keeping the matrix would make Copier apply it
        // a second time. A later call therefore acts on the moved points, and passing the identity
        // does not bring the old ones back.
        fTransform.Identite();
        fIdentite = true;
    }
    return 0;
}

// Gives the largest point count of a single record, not the total. It must be asked while the file
// is open; a closed file or a load without points gives -1 and 0 in max.
int16_t KnowLoader::GetMaxPtCanonic(int32_t* max) {
    *max = 0;
    if (fFile == nullptr || !fFile->IsOpen() || fPoints == nullptr)
        return -1;
    *max = fMaxPoints;
    return fMaxPoints == 0 ? -1 : 0;
}

int16_t KnowLoader::ReadInfo() { return fTravail == nullptr ? kMemoNoMemory : -1; }
// A format has to override this to be recognised: IsKnowFile accepts only 0.
int16_t KnowLoader::QuickCheck() { return -1; }
int16_t KnowLoader::LoadCanonic(ProgressionImport) { return -1; }
int16_t KnowLoader::LoadAnnexeResource(BaseDD*) { return 0; }
int32_t KnowLoader::GetTblEnt(int32_t, uint32_t, void*) { return 0; }

TCanonique* KnowLoader::GetFirst(TCanonique*) {
    if (fEntites == nullptr)
        return nullptr;
    fCurseur = 0;
    // A virtual call, so a format that narrows its walk in GetNext narrows the first record too.
    return GetNext();
}

// Searches from the start each time and moves the shared cursor: after a find, GetNext goes on
// with the record that follows.
TCanonique* KnowLoader::Goto(TCanonique* ignore, int32_t numero) {
    for (TCanonique* r = GetFirst(ignore); r != nullptr; r = GetNext())
        if (r->numero == numero)
            return r;
    return nullptr;
}

// Steps by the size of the kind stored in each record: a block (32 bytes) then an opening (24)
// puts the third record at byte 56. The pointer handed out lies inside the buffer and lasts only
// until that grows.
TCanonique* KnowLoader::GetNext() {
    if (fTravail == nullptr || fEntites == nullptr)
        return nullptr;
    const int32_t utilise = fEntites->GetUtilise();
    if (fCurseur < 0 || utilise - fCurseur < int32_t(sizeof(TCanonique)))
        return nullptr;
    auto* base = static_cast<char*>(fEntites->GetAdresse());
    if (base == nullptr)
        return nullptr;
    auto* r = reinterpret_cast<TCanonique*>(base + fCurseur);
    const int32_t taille = TailleGenre(r->type);
    // An unknown kind has size 0 and ends the walk, where stepping by 0 would return the same
    // record for ever. A record cut short by the end of the buffer ends it too.
    if (taille == 0 || utilise - fCurseur < taille)
        return nullptr;
    fCurseur += taille;
    return r;
}

TCanonique* KnowLoader::PremierBloc(TCanonique* ignore) {
    TCanonique* r = KnowLoader::GetFirst(ignore);
    return r != nullptr && r->type == kBloc ? r : nullptr;
}

// Null means the end or a record of another kind. The cursor is already past that record, so the
// caller must take null as the end of its walk.
TCanonique* KnowLoader::BlocOuOuvertureSuivant() {
    TCanonique* r = KnowLoader::GetNext();
    return r != nullptr && (r->type == kBloc || r->type == kOuv) ? r : nullptr;
}

int16_t KnowLoader::EntBufAlloc(int32_t octetsInitiaux, int32_t pasOctets, int16_t genrePoints,
                                int32_t pointsInitiaux, int32_t pasPoints) {
    if (pointsInitiaux == 0)
        return 0;
    const int32_t taillePoint = genrePoints == kPointsReels    ? int32_t(sizeof(XPoint3))
                                : genrePoints == kPointsEntiers ? int32_t(sizeof(Point3))
                                                                : 0;
    // The product is made in 64 bits because the buffer takes an int32_t size: 100 million points
    // of 24 bytes would need 2400000000 bytes, beyond 2147483647.
    if (taillePoint == 0 || octetsInitiaux <= 0 || pointsInitiaux < 0 ||
        int64_t(pointsInitiaux) * taillePoint > INT32_MAX)
        return -1;
    // The former records and points go here, and with them every pointer to them. On failure both
    // members end up null, which the other methods test.
    delete fEntites;
    delete fPoints;
    fEntites = new DynBuffer();
    fPoints = new DynBuffer();
    // Both grow geometrically: a file of a million records fills them in
    // time proportional to its size.
    if (const int16_t err = fEntites->Init(octetsInitiaux, pasOctets, true); err != 0) {
        delete fEntites;
        delete fPoints;
        fEntites = fPoints = nullptr;
        return err;
    }
    if (fPoints->Init(pointsInitiaux * taillePoint, pasPoints * taillePoint, true) != 0) {
        delete fEntites;
        delete fPoints;
        fEntites = fPoints = nullptr;
        return kMemoNoMemory;
    }
    fGenrePoints = genrePoints;
    fTaillePoint = taillePoint;
    return 0;
}

void* KnowLoader::Reserver(int32_t genre, int32_t nb, int16_t genrePoints) {
    // Cleared first, so that after a failed reservation ValideCurEnt refuses instead of counting
    // the previous record again.
    fCurEnt = nullptr;
    const int32_t taille = TailleGenre(genre);
    if (fEntites == nullptr || fPoints == nullptr || taille == 0 || nb < 0 || fGenrePoints != genrePoints)
        return nullptr;
    if (int64_t(nb) * fTaillePoint > INT32_MAX / 2)
        return nullptr;
    // The points first: the record's address must survive.
    void* points = fPoints->Nouveau(nb * fTaillePoint);
    if (points == nullptr)
        return nullptr;
    void* record = fEntites->Nouveau(taille);
    if (record == nullptr)
        return nullptr;
    // Fields a loader does not fill read as zero. The number, point count and first index stay 0
    // until ValideCurEnt.
    std::memset(record, 0, size_t(taille));
    fCurEnt = static_cast<TCanonique*>(record);
    fCurEnt->type = genre;
    return points;
}

// The overload must match the point kind given to EntBufAlloc, else -1; -2 means an unknown kind,
// a bad count or no room. Write the points before the next reservation, which may move them.
int16_t KnowLoader::AlloueEntitee(XPoint3** points, int32_t genre, int32_t nb) {
    if (fTaillePoint != int32_t(sizeof(XPoint3)) || fGenrePoints != kPointsReels) {
        fCurEnt = nullptr;
        return -1;
    }
    void* p = Reserver(genre, nb, kPointsReels);
    *points = static_cast<XPoint3*>(p);
    return p != nullptr || (nb == 0 && fCurEnt != nullptr) ? 0 : -2;
}

int16_t KnowLoader::AlloueEntitee(Point3** points, int32_t genre, int32_t nb) {
    if (fTaillePoint != int32_t(sizeof(Point3)) || fGenrePoints != kPointsEntiers) {
        fCurEnt = nullptr;
        return -1;
    }
    void* p = Reserver(genre, nb, kPointsEntiers);
    *points = static_cast<Point3*>(p);
    return p != nullptr || (nb == 0 && fCurEnt != nullptr) ? 0 : -2;
}

// The first index comes from a running total, not from the address reserved, so n must be the
// count passed to AlloueEntitee and the call made once per record. Records of 2 and 3 points get
// numbers 10 and 11, first indices 0 and 2, and leave 5 as the next free index.
int16_t KnowLoader::ValideCurEnt(int32_t n) {
    if (fCurEnt == nullptr)
        return -1;
    fCurEnt->numero = fNbEntites++;
    fCurEnt->premier = fProchainLibre;
    fCurEnt->nbPoints = n;
    fProchainLibre += n;
    fFenetreFin += n;
    if (n > fMaxPoints)
        fMaxPoints = n;
    return 0;
}

template <class P>
int16_t KnowLoader::Copier(const TCanonique* record, int32_t premier, P* out, int32_t nb) {
    if (fPoints == nullptr || (fGenrePoints != kPointsEntiers && fGenrePoints != kPointsReels))
        return -1;
    if (record == nullptr || out == nullptr || nb < 0)
        return -2;
    // Sums in 64 bits cannot overflow on a damaged record. With a record starting at 10 and
    // holding 4 points, asking 2 from index 2 covers 12 and 13 and passes; asking 3 would reach
    // past 14 and gives -2.
    const int64_t i0 = int64_t(record->premier) + premier;
    const int64_t fin = int64_t(record->premier) + record->nbPoints;
    if (i0 < fPremierValide || i0 > fProchainLibre || (nb >= 2 && i0 + nb > fProchainLibre) ||
        i0 < record->premier || i0 >= fin || i0 + nb > fin)
        return -2;
    const char* base = static_cast<const char*>(fPoints->GetAdresse());
    if (base == nullptr)
        return -3;
    for (int64_t i = i0; i < i0 + nb; ++i) {
        // Tested point by point, so earlier points may already be in out when -3 is returned; the
        // output counts only on 0.
        if (i < fFenetreDebut || i >= fFenetreFin)
            return -3;
        P& sortie = out[i - i0];
        if (fGenrePoints == kPointsReels) {
            // A copy, so that the transform leaves the stored point as it was for the next read.
            XPoint3 p = reinterpret_cast<const XPoint3*>(base)[i];
            if (!fIdentite)
                fTransform.Transforme(&p, 1);
            Convertir(p, sortie);
        } else {
            const Point3& p = reinterpret_cast<const Point3*>(base)[i];
            if (fIdentite) {
                Convertir(p, sortie);
            } else {
                // Computed in reals and converted last, so a real output keeps the fractions the
                // matrix produces.
                XPoint3 x;
                Convertir(p, x);
                fTransform.Transforme(&x, 1);
                Convertir(x, sortie);
            }
        }
    }
    return 0;
}

int16_t KnowLoader::GetPt(const TCanonique* record, int32_t premier, XPoint3* out, int32_t nb) {
    return Copier(record, premier, out, nb);
}

int16_t KnowLoader::GetPt(const TCanonique* record, int32_t premier, Point3* out, int32_t nb) {
    return Copier(record, premier, out, nb);
}

// 0 stands both for the start of the file and for a failure.
int32_t KnowLoader::GetCurFilePosition() {
    int32_t p = 0;
    return fFile != nullptr && fFile->GetDataMark(&p) == 0 ? p : 0;
}

int32_t KnowLoader::GetFileLength() {
    int32_t n = 0;
    return fFile != nullptr && fFile->GetDataLength(&n) == 0 ? n : 0;
}

void KnowLoader::SetFormat(int rang, Fabrique fabrique) {
    if (rang >= 0 && rang < kNbFormats)
        gFormats[rang] = fabrique;
}

KnowLoader::Fabrique KnowLoader::GetFormat(int rang) {
    return rang >= 0 && rang < kNbFormats ? gFormats[rang] : nullptr;
}

// The first format to accept wins, so the order of the slots matters. The caller owns the loader
// returned; those refused are deleted here, even when the factory gave both a loader and an error.
KnowLoader* KnowLoader::IsKnowFile(TKivFile* file) {
    for (int rang = 0; rang < kNbFormats; ++rang) {
        if (gFormats[rang] == nullptr)
            continue;
        int16_t err = 0;
        KnowLoader* loader = gFormats[rang](file, &err);
        if (loader != nullptr && err == 0 && loader->QuickCheck() == 0) {
            PrintMessage("%s", GetKivMessage(rang == 0 ? kMessageMac2D : kMessageAutres));
            return loader;
        }
        delete loader;
    }
    PrintMessage("%s", GetKivMessage(kMessageInconnu));
    return nullptr;
}

bool KnowLoader::LireSignatures(const std::filesystem::path& file) {
    gSignatures = Signatures();
    gSignatures.lues = true;
    std::ifstream in(file);
    if (!in)
        return false;
    // One signature a line, in the order: the two of 41 characters, then
    // the one of 43; lines of other lengths and comments are passed over.
    std::string ligne;
    int n41 = 0;
    while (std::getline(in, ligne)) {
        // Without this, a file with CR LF line ends would give lengths of 42 and 44 and no
        // signature would be kept.
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        if (ligne.empty() || ligne[0] == '#')
            continue;
        if (ligne.size() == 41 && n41 < 2)
            gSignatures.deux41[n41++] = ligne;
        else if (ligne.size() == 43 && gSignatures.trois43.empty())
            gSignatures.trois43 = ligne;
    }
    return true;
}

bool KnowLoader::IsOldSigPcPs(const char* text, uint32_t* type, uint32_t* creator) {
    if (text == nullptr)
        return false;
    if (!gSignatures.lues)
        LireSignatures(kiv::platform::ResourceFile("old-pc-signatures.txt"));
    const std::string t(text);
    for (const std::string& s : gSignatures.deux41)
        if (!s.empty() && t == s) {
            *type = *creator = 0x5710;
            return true;
        }
    const std::string& s3 = gSignatures.trois43;
    // Compares everything after the first three characters, which are free here and choose the
    // kind below: "HUI" followed by the rest of the signature gives 0x5712.
    if (s3.size() < 3 || t.size() < 3 || t.compare(3, std::string::npos, s3, 3, std::string::npos) != 0)
        return false;
    const std::string debut = t.substr(0, 3);
    const uint32_t genre = debut == "DAO" ? 0x5711 : debut == "HUI" ? 0x5712 : debut == "ACC" ? 0x5713 : 0;
    if (genre == 0)
        return false;
    *type = *creator = genre;
    return true;
}
