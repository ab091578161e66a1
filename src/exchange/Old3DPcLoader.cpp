/*
 * Loads a little-endian drawing one layer at a time. LireEntete fills the work area from the file
 * header; LoadLayer then brings a layer's head and its five tables into memory, and Bloc follows
 * the indices inside those tables to build a block and its openings. The tables, their starts in
 * fDebuts and the layer head are overwritten by the next LoadLayer, so the blocks of a layer must
 * be built before moving on. QuickCheck walks the same layer heads without loading any table.
 */
#include "exchange/Old3DPcLoader.h"

#include <cstring>
#include <new>

#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "values/PreferenceApp.h"
#include "values/Unite.h"
#include "values/UniteListe.h"

namespace {

// The cast to int16_t keeps the sign: FF FF gives -1, which the index tests in Bloc then refuse.
int32_t LE16(const uint8_t* p) { return int16_t(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more would not
// fit a signed int once moved by 24.
int32_t LE32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

constexpr int32_t kVersionE = 201;
constexpr int32_t kVersionBornes = 580;
constexpr int32_t kCalquesMax = 255;

}  // namespace

KnowLoader* Old3DPcLoader::Fabriquer(TKivFile* file, int16_t* err) {
    auto* loader = new Old3DPcLoader();
    *err = loader->IOld3DPcLoader(file);
    return loader;
}

KnowLoader* Old2DPcLoader::Fabriquer(TKivFile* file, int16_t* err) {
    // IOld2DPcLoader returns -1 whatever the file, so *err is always -1 here although an object is
    // returned.
    auto* loader = new Old2DPcLoader();
    *err = loader->IOld2DPcLoader(file);
    return loader;
}

int16_t Old3DPcLoader::IOld3DPcLoader(TKivFile* file) {
    const int16_t err = IKnowLoader(file, int32_t(sizeof(Travail)));
    if (fTravail != nullptr) {
        T()->version = -1;
        T()->courant = 0;
    }
    return err;
}

int32_t Old3DPcLoader::Version(const char* s) {
    // Character 38 is not examined: '2', any character, '0', '1' gives 201. The text must have at
    // least 41 readable characters.
    for (int i : {37, 39, 40})
        if (s[i] < '0' || s[i] > '9')
            return -1;
    return 100 * (s[37] - '0') + 10 * (s[39] - '0') + (s[40] - '0');
}

double Old3DPcLoader::Echelle() {
    double d = 1.0;
    UniteListe* unites = gPref != nullptr ? gPref->fUnites : nullptr;
    if (unites == nullptr)
        return d;
    // The lock state is noted before the list is used, so that a list already locked by a caller
    // is left locked.
    const bool verrouillee = unites->IsLocked();
    if (auto* e = static_cast<ElemUnite*>(unites->GetElement(gPref->fUniteCourante.Get())); e != nullptr) {
        // If "1cm" converts to 1000 the scale is 1, if to 500 it is 0.5. A failed conversion or a
        // length that is not positive leaves 1.
        double longueur = 0;
        if (e->GetUnitePtr()->PouceToNum("1cm", &longueur) == 0 && longueur > 0)
            d = longueur / 1000.0;
    }
    if (!verrouillee)
        unites->Unlock();
    return d;
}

int16_t Old3DPcLoader::LireEntete() {
    uint8_t b[kTailleEntete];
    if (const int16_t err = fFile->Read(b, kTailleEntete); err != 0)
        return err;
    Travail& t = *T();
    std::memcpy(t.signature, b, kTailleSignature);
    // The 50 bytes from the file need not end with a zero; the 52-byte array has room for this
    // one.
    t.signature[kTailleSignature] = '\0';
    t.version = Version(t.signature);
    t.nbCalques = LE16(b + 50);
    for (int i = 0; i < 4; ++i)
        t.valeurs[i] = LE32(b + 52 + 4 * i);
    // Fields that an older version lacks get defaults. The bounds 0 and 1 are chosen to pass
    // ReadInfo's test that haut exceeds bas; ReadInfo then sets haut back to 0.
    t.valeurs[4] = t.version >= kVersionE ? LE32(b + 68) : 0;
    t.bas = t.version >= kVersionBornes ? LE32(b + 72) : 0;
    t.haut = t.version >= kVersionBornes ? LE32(b + 76) : 1;
    return 0;
}

int16_t Old3DPcLoader::ReadInfo() {
    if (fTravail == nullptr || fFile == nullptr)
        return kMemoNoMemory;
    DebutChargement();
    if (const int16_t err = LireEntete(); err != 0)
        return err;
    Travail& t = *T();
    if (t.nbCalques < 1 || t.nbCalques > kCalquesMax || t.haut <= t.bas)
        return kEnteteRefusee;
    if (t.version < kVersionBornes)
        t.haut = 0;
    return 0;
}

int16_t Old3DPcLoader::GetLayerHeader(TeteCalque* tete) {
    uint8_t b[kTailleTete];
    if (const int16_t err = fFile->Read(b, kTailleTete); err != 0)
        return err;
    std::memcpy(tete->nom, b + 2, sizeof tete->nom);
    // A name filling all 36 bytes loses its last character to the terminator.
    tete->nom[sizeof tete->nom - 1] = '\0';
    tete->total = 0;
    for (int i = 0; i < 5; ++i) {
        // A negative count is taken as an absent table. Ten blocks take (10 + 1) * 32 = 352 bytes,
        // while ten records of the last table take 1000, without the extra one.
        tete->nb[i] = std::max(LE16(b + 44 + 2 * i), 0);
        // Record 0 of the first four tables is there and not used.
        tete->tailles[i] = tete->nb[i] > 0 ? (tete->nb[i] + (i < 4 ? 1 : 0)) * kTailles[i] : 0;
        tete->total += tete->tailles[i];
    }
    // This limit also bounds what LoadLayer allocates.
    return tete->total >= kTablesMax ? kCalqueTropGrand : 0;
}

int16_t Old3DPcLoader::LoadLayer() {
    Travail& t = *T();
    // Set back to 0 first, so that every error return below leaves no current layer.
    t.courant = 0;
    if (const int16_t err = GetLayerHeader(&t.calque); err != 0)
        return err;
    // The length is checked before the allocation, so a truncated file costs no memory.
    if (const int16_t err = fFile->CheckLength(t.calque.total); err != 0)
        return err;
    try {
        fTables.resize(size_t(t.calque.total));
    } catch (const std::bad_alloc&) {
        return kMemoNoMemory;
    }
    if (const int16_t err = fFile->Read(fTables.data(), t.calque.total); err != 0)
        return err;
    // The tables lie end to end: with sizes 352 and 90, the first three start at 0, 352 and 442.
    int32_t debut = 0;
    for (int i = 0; i < 5; ++i) {
        fDebuts[i] = debut;
        debut += t.calque.tailles[i];
    }
    t.courant = 1;
    return 0;
}

int16_t Old3DPcLoader::QuickCheck() {
    return VerifierSurFourche([](KnowLoader& l) -> int16_t {
        auto& loader = static_cast<Old3DPcLoader&>(l);
        Travail& t = *loader.T();
        int16_t r = loader.LireEntete();
        if (r == 0) {
            uint32_t type = 0, createur = 0;
            KnowLoader::IsOldSigPcPs(t.signature, &type, &createur);
            if (t.version < 0 || t.nbCalques < 1 || t.nbCalques > kCalquesMax)
                r = -2;
        }
        // Every layer's head, its tables passed over.
        for (int32_t c = 0; r == 0 && c < t.nbCalques; ++c) {
            // A local head, so that the check leaves the work area's current layer alone.
            TeteCalque tete;
            r = loader.GetLayerHeader(&tete);
            if (r == 0)
                r = loader.fFile->CheckLength(tete.total);
            // The move is relative to the end of the head just read and lands on the next layer's
            // head.
            if (r == 0)
                r = loader.fFile->SetDataMark(tete.total, kiv::platform::fsFromMark);
        }
        return r;
    });
}

int16_t Old3DPcLoader::Bloc(int32_t b, double d) {
    const TeteCalque& c = T()->calque;
    const uint8_t* bloc = Table(0, b);
    XPoint3* p = nullptr;
    const uint8_t* sommets[4];
    // The corners are resolved before anything is allocated. An index equal to the count is valid
    // because of record 0: with 8 vertices the table has 9 records of 18 bytes, and index 8 covers
    // bytes 144 to 161. An empty table has no record 0 either, hence the test on the count.
    for (int k = 0; k < 4; ++k) {
        const int32_t i = LE16(bloc + 2 * k);
        if (c.nb[1] <= 0 || i < 0 || i > c.nb[1])
            return kEnregistrementFaux;
        sommets[k] = Table(1, i);
    }
    if (const int16_t err = AlloueEntitee(&p, kBloc, 8); err != 0)
        return err;
    for (int k = 0; k < 4; ++k) {
        // The fourth value is a height above the base, not an absolute level: 300 and 2500 at
        // scale 1 put the top at 2800.
        const double x = LE32(sommets[k]) * d, y = LE32(sommets[k] + 4) * d, bas = LE32(sommets[k] + 8) * d;
        p[k] = XPoint3(x, y, bas);
        p[k + 4] = XPoint3(x, y, bas + LE32(sommets[k] + 12) * d);
    }
    auto* r = static_cast<TCanBloc*>(fCurEnt);
    r->nbOuvertures = 0;
    r->couleur = 0;
    r->zero = 0;
    r->calque = 1;
    // The block is found again by its place after each opening, as allocating one may move the
    // buffer and make r stale.
    const int32_t place = PlaceCourante();
    ValideCurEnt(8);
    int32_t o = LE16(bloc + 30);
    // If opening 2 of a table of 3 names itself, three openings are made and the loop ends without
    // error. With an empty table the loop does not run, and the test after it refuses a non-zero
    // number.
    for (int32_t pas = 0; o != 0 && pas < c.nb[2]; ++pas) {
        if (o < 1 || o > c.nb[2])
            return kEnregistrementFaux;
        const uint8_t* ouv = Table(2, o);
        if (const int16_t err = AlloueEntitee(&p, kOuv, 8); err != 0)
            return err;
        for (int k = 0; k < 4; ++k) {
            // An opening groups its values by kind, not by corner: four x, four y, four bases,
            // four heights. Corner 2 reads bytes 8, 24, 40 and 56.
            const double x = LE32(ouv + 4 * k) * d, y = LE32(ouv + 16 + 4 * k) * d, bas = LE32(ouv + 32 + 4 * k) * d;
            p[k] = XPoint3(x, y, bas);
            p[k + 4] = XPoint3(x, y, bas + LE32(ouv + 48 + 4 * k) * d);
        }
        auto* ro = static_cast<TCanOuv*>(fCurEnt);
        ro->zero = 0;
        ro->calque = 1;
        if (TCanonique* pere = EntiteEn(place))
            ++static_cast<TCanBloc*>(pere)->nbOuvertures;
        ValideCurEnt(8);
        o = LE16(ouv + 104);
    }
    // A number beyond the table after the last opening taken is refused too.
    if (o != 0 && (o < 1 || o > c.nb[2]))
        return kEnregistrementFaux;
    return 0;
}

int16_t Old3DPcLoader::LoadCanonic(ProgressionImport) {
    if (fTravail == nullptr)
        return kMemoNoMemory;
    if (fFile == nullptr || !fFile->IsOpen())
        return kForkFerme;
    if (const int16_t err = fFile->SetDataMark(kTailleEntete, kiv::platform::fsFromStart); err != 0)
        return err;
    if (T()->nbCalques <= 0)
        return -2;
    DebutChargement();
    const double d = Echelle();
    if (const int16_t err = EntBufAlloc(28000, 2800, kPointsReels, 1000, 100); err != 0)
        return err;
    int16_t err = 0;
    for (int32_t c = 0; c < T()->nbCalques && err == 0; ++c) {
        err = LoadLayer();
        // Blocks are taken from the last to number 1, record 0 being unused. The test on err
        // matters at the first turn too: a failed LoadLayer may have changed the count already,
        // without loading tables that match it.
        for (int32_t b = T()->calque.nb[0]; b >= 1 && err == 0; --b)
            err = Bloc(b, d);
    }
    return err;
}

TCanonique* Old3DPcLoader::GetFirst(TCanonique* ignore) { return PremierBloc(ignore); }

TCanonique* Old3DPcLoader::GetNext() { return BlocOuOuvertureSuivant(); }
