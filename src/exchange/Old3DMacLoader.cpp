/*
 * Turns a run of 42-byte big-endian element records into canonical blocks and openings. ReadInfo
 * decodes the header into the work area, and LoadCanonic relies on the block count left there
 * before it seeks back to the first record. Lire allocates a canonical record and fills its eight
 * points; LoadCanonic then sets the remaining fields and commits it with ValideCurEnt. The
 * `ouverture` word of the record just read decides whether the next one is an opening of the same
 * block or a new block.
 */
#include "exchange/Old3DMacLoader.h"

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "platform/ResourceFork.h"
#include "values/PreferenceApp.h"

namespace {

// The bytes are joined by hand, so the result does not depend on the processor's byte order; FF FE
// gives -2.
int16_t Mot(const unsigned char* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }

constexpr int64_t kDelaiProgression = 60;  // ticks
constexpr int16_t kListeNoms = 240;
constexpr int32_t kCalquesMax = 9;

}  // namespace

int16_t Elem3D58::Read(TKivFile* file) {
    if (file == nullptr)
        return -1;
    unsigned char b[kTaille];
    if (const int16_t err = file->Read(b, kTaille); err != 0)
        return err;
    // Corner k fills bytes 8k to 8k+7: corner 2 starts at 16 and has its upper height at 22. The
    // five single words follow from byte 32.
    for (int k = 0; k < 4; ++k) {
        coins[k].x = Mot(b + 8 * k);
        coins[k].y = Mot(b + 8 * k + 2);
        coins[k].bas = Mot(b + 8 * k + 4);
        coins[k].haut = Mot(b + 8 * k + 6);
    }
    ouverture = Mot(b + 32);
    reserve1 = Mot(b + 34);
    masqueCalque = Mot(b + 36);
    couleur = Mot(b + 38);
    reserve2 = Mot(b + 40);
    return 0;
}

int32_t Elem3D58::Calque() const {
    // Each named value is a byte with one bit clear, and the layer is that bit's rank plus one:
    // 251 is 11111011, bit 2 clear, so layer 3. With no bit clear (255) or several, the record
    // goes to layer 9.
    switch ((uint16_t(masqueCalque) >> 4) & 0xFF) {
        case 254: return 1;
        case 253: return 2;
        case 251: return 3;
        case 247: return 4;
        case 239: return 5;
        case 223: return 6;
        case 191: return 7;
        case 127: return 8;
        default: return 9;
    }
}

int16_t Old3DMacLoader::IOld3DMacLoader(TKivFile* file) {
    const int16_t err = IKnowLoader(file, int32_t(sizeof(Entete)));
    // The work area is tested rather than err, as it may be missing after a failure. The -1 count
    // makes LoadCanonic refuse with -2 when no header has been read.
    if (fTravail != nullptr)
        E()->version = E()->nbBlocs = -1;
    return err;
}

KnowLoader* Old3DMacLoader::Fabriquer(TKivFile* file, int16_t* err) {
    // The loader is returned even when *err is not 0, so the caller has to look at *err and still
    // has an object to release.
    auto* loader = new Old3DMacLoader();
    *err = loader->IOld3DMacLoader(file);
    return loader;
}

int16_t Old3DMacLoader::ReadInfo() {
    if (fTravail == nullptr || fFile == nullptr)
        return kMemoNoMemory;
    DebutChargement();
    unsigned char b[kTailleEntete];
    if (const int16_t err = fFile->Read(b, kTailleEntete); err != 0)
        return err;
    E()->version = Mot(b);
    E()->nbBlocs = Mot(b + 2);
    // Taken as unsigned, a negative version such as -1 becomes 65535 and is refused with the too
    // recent ones. A count of 0 passes here; QuickCheck and LoadCanonic refuse it.
    return uint16_t(E()->version) > kVersionMax || E()->nbBlocs < 0 ? kEnteteRefusee : 0;
}

int16_t Old3DMacLoader::QuickCheck() {
    return VerifierSurFourche([](KnowLoader& l) -> int16_t {
        auto& loader = static_cast<Old3DMacLoader&>(l);
        unsigned char b[kTailleEntete];
        int16_t r = loader.fFile->Read(b, kTailleEntete);
        if (r == 0 && (uint16_t(Mot(b)) > kVersionMax || Mot(b + 2) < 1))
            r = -2;
        if (r == 0) {
            // The work area is filled only once both values are accepted; one element record must
            // then be readable too.
            loader.E()->version = Mot(b);
            loader.E()->nbBlocs = Mot(b + 2);
            Elem3D58 e;
            r = e.Read(loader.fFile);
        }
        return r;
    });
}

int16_t Old3DMacLoader::Lire(int32_t genre, Elem3D58& e, double s) {
    XPoint3* points = nullptr;
    // Allocation comes first, so a failed read leaves a current entity that is never committed:
    // callers must not call ValideCurEnt after an error.
    int16_t err = AlloueEntitee(&points, genre, 8);
    if (err == 0)
        err = e.Read(fFile);
    if (err != 0)
        return err;
    // The bottom ring, then the top ring.
    for (int k = 0; k < 4; ++k) {
        // Both heights are absolute. Corner 1 gives point 1 at `bas` and point 5 at `haut`, with
        // the same x and y.
        const Elem3D58::Coin& c = e.coins[k];
        points[k] = XPoint3(c.x * s, c.y * s, c.bas * s);
        points[k + 4] = XPoint3(c.x * s, c.y * s, c.haut * s);
    }
    return 0;
}

int16_t Old3DMacLoader::LoadCanonic(ProgressionImport progression) {
    if (fTravail == nullptr)
        return kMemoNoMemory;
    if (fFile == nullptr || !fFile->IsOpen())
        return kForkFerme;
    if (const int16_t err = fFile->SetDataMark(kTailleEntete, kiv::platform::fsFromStart); err != 0)
        return err;
    const int32_t nbBlocs = E()->nbBlocs;
    if (nbBlocs < 1)
        return -2;
    // A count the data cannot hold is refused before anything is made.
    if (fFile->CheckLength(int64_t(nbBlocs) * Elem3D58::kTaille) != 0)
        return kiv::platform::eofErr;
    DebutChargement();
    const double s = EchelleImport();
    if (const int16_t err = EntBufAlloc(28000, 2800, kPointsReels, 1000, 100); err != 0)
        return err;
    // What the progress function receives: position, file length, a slot left at 0, and the number
    // of records read, kept up to date through nbLus.
    int32_t fichier[4] = {GetCurFilePosition(), GetFileLength(), 0, 0};
    int32_t& nbLus = fichier[3];
    int64_t dernier = Ticks();
    int16_t err = 0;
    bool arrete = false;
    for (int32_t b = 0; b < nbBlocs && err == 0 && !arrete; ++b) {
        Elem3D58 e;
        if ((err = Lire(kBloc, e, s)) != 0)
            break;
        auto* bloc = static_cast<TCanBloc*>(fCurEnt);
        // Colour and layer must be taken from e now, because the opening loop reads its records
        // into the same e.
        bloc->couleur = int16_t(e.couleur & 0xFF);
        bloc->nbOuvertures = 0;
        bloc->zero = 0;
        bloc->calque = e.Calque();
        fCalques->SetON(uint32_t(bloc->calque));
        ++nbLus;
        // Noted while the block is still the current entity, before ValideCurEnt commits it.
        const int32_t place = PlaceCourante();
        ValideCurEnt(8);
        // The header counts blocks only. A block with two openings is three records whose
        // `ouverture` words are, for example, 1, 1, 0, and adds 3 to nbLus.
        while (e.ouverture != 0 && err == 0) {
            if ((err = Lire(kOuv, e, s)) != 0)
                break;
            auto* ouv = static_cast<TCanOuv*>(fCurEnt);
            ouv->zero = 0;
            // The block's record may have moved as the buffer grew.
            TCanonique* pere = EntiteEn(place);
            ouv->calque = pere != nullptr ? pere->calque : 9;
            if (pere != nullptr)
                ++static_cast<TCanBloc*>(pere)->nbOuvertures;
            ++nbLus;
            ValideCurEnt(8);
        }
        // Reached between blocks, so a stop request never leaves a block without its remaining
        // openings. An error met in an opening is reported without waiting for the delay.
        if (progression != nullptr && (err != 0 || Ticks() - dernier > kDelaiProgression)) {
            fichier[0] = GetCurFilePosition();
            arrete = progression(1, fichier, nullptr, err, nullptr, nullptr);
            dernier = Ticks();
        }
    }
    // A real error takes precedence over the user's stop.
    if (arrete && err == 0)
        err = kArrete;
    fichier[0] = GetCurFilePosition();
    // The closing report is made whatever the outcome; its answer is ignored, since nothing is
    // left to stop.
    if (progression != nullptr)
        progression(1, fichier, nullptr, err, nullptr, nullptr);
    if (gImportLog != nullptr) {
        if (err != 0)
            std::fprintf(gImportLog, "Loading error : %d at position %ld\n", int(err), long(fichier[0]));
        std::fprintf(gImportLog, "Read Objects : \t\t%ld\n", long(nbLus));
    }
    return err;
}

int16_t Old3DMacLoader::LoadAnnexeResource(BaseDD* base) {
    return NommerCalques(base != nullptr ? base->GetListeCalque() : nullptr, kCalquesMax, kListeNoms, 8, "3D_");
}

TCanonique* Old3DMacLoader::GetFirst(TCanonique* ignore) { return PremierBloc(ignore); }

TCanonique* Old3DMacLoader::GetNext() { return BlocOuOuvertureSuivant(); }
