/*
 * Reads an old 2D Mac drawing, a header with version and data size followed by big-endian records,
 * into canonical records, and writes such a file from an 'ACC1' resource. ReadInfo checks the
 * header and keeps the size that LoadCanonic later needs; LoadCanonic then draws the records one
 * by one from ReadEl2Dent and makes an entity from each drawable one. They share the Travail area:
 * the record buffer, the bytes consumed since the header and the bytes of the current record still
 * waiting. Attribute records make nothing themselves but set the pen and colour of those that
 * follow. Layer names and settings are loaded apart, by LoadAnnexeResource.
 */
#include "exchange/Old2DMacLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "platform/ResourceFork.h"

namespace {

constexpr int64_t kDelaiProgression = 60;  // ticks
constexpr double kPi = 3.14159265358979323846;
// Characters without the final NUL: a buffer given to ReadEl2Dent for a text needs 256 bytes.
constexpr int32_t kTexteMax = 255;

// Each byte is widened to unsigned before the shift, so a first byte of 128 or more does not
// overflow a signed int. The bytes 0, 0, 1, 44 give 300.
int32_t BE32(const uint8_t* p) {
    return int32_t((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]));
}

// The length in bytes 2 and 3 counts the record's own four leading bytes and cannot exceed 65535.
int32_t Longueur(const uint8_t* p) { return (int32_t(p[2]) << 8) | p[3]; }

// Tenths of a degree into an angle whose interval starts at 0.
TAngle Angle(int32_t dixiemes) { return TAngle(dixiemes * kPi / 1800.0, 0.0); }

// The bytes of the fixed part of each type, and the shortest record of the
// type: a record shorter than that is refused.
constexpr int32_t kFixe[9] = {12, 14, 24, 32, 0, 30, 26, 36, 0};
// Differs from kFixe at types 4 and 8, which have no fixed part there because they are read at
// their full length. No minimum is below 4, so the count left after the first four bytes is not
// negative.
constexpr int32_t kMinimum[9] = {12, 14, 24, 32, 30, 30, 26, 36, 4};
constexpr int32_t kTexteEnLigne = 32;
// Up to this length a polygon is read whole into the buffer; beyond it only the 26 leading bytes
// are, and the vertices wait. With 4 bytes a vertex, 249 vertices make 1022 bytes and are read
// whole, while 250 make 1026 and wait.
constexpr int32_t kPolygoneEnLigne = 1024;
constexpr int32_t kEnteteSurface = 26;

// The layer-settings byte of a layer into its state: 2 visible, 18 active,
// 0 hidden; 0 leaves the state as it is.
int16_t EtatReglage(uint8_t octet) {
    switch (octet) {
        case 2: return ECalque::kVisible;
        case 18: return ECalque::kActif;
        case 0: return ECalque::kCache;
        default: return 0;
    }
}

}  // namespace

int16_t El2Dent::Write(const uint8_t* record, TKivFile* file) {
    // Writes as many bytes as the record itself declares, so the caller must have checked that
    // they are all there, as WriteOutFromACC1 does.
    return file != nullptr ? file->Write(record, Longueur(record)) : -1;
}

int16_t Old2DMacLoader::IOld2DMacLoader(TKivFile* file) {
    const int16_t err = IKnowLoader(file, int32_t(sizeof(Travail)));
    // The work area may be missing after a failed initialization. A size of -1 means that no
    // header has been read, and LoadCanonic refuses it; the buffer is filled with 9, beyond the
    // last record type, 8.
    if (fTravail != nullptr) {
        T()->version = T()->taille = T()->consomme = -1;
        T()->attente = 0;
        std::memset(T()->enreg.octets, 9, sizeof T()->enreg.octets);
    }
    return err;
}

KnowLoader* Old2DMacLoader::Fabriquer(TKivFile* file, int16_t* err) {
    auto* loader = new Old2DMacLoader();
    *err = loader->IOld2DMacLoader(file);
    // The loader is returned even when its initialization failed, so the caller must look at err.
    // Nothing here keeps the object: it is the caller's to delete.
    return loader;
}

int16_t Old2DMacLoader::ReadInfo() {
    if (fTravail == nullptr || fFile == nullptr)
        return kMemoNoMemory;
    DebutChargement();
    uint8_t b[kTailleEntete];
    if (const int16_t err = fFile->Read(b, kTailleEntete); err != 0)
        return err;
    T()->version = BE32(b);
    T()->taille = BE32(b + 4);
    // The size is read as a signed number, so zero and anything from 2^31 up are refused in the
    // same way as a wrong version.
    return T()->version == kVersion && T()->taille > 0 ? 0 : kEnteteRefusee;
}

int16_t Old2DMacLoader::QuickCheck() {
    return VerifierSurFourche([](KnowLoader& l) -> int16_t {
        auto& loader = static_cast<Old2DMacLoader&>(l);
        Travail& t = *loader.T();
        uint8_t b[kTailleEntete];
        int16_t r = loader.fFile->Read(b, kTailleEntete);
        if (r == 0) {
            t.version = BE32(b);
            t.taille = BE32(b + 4);
            if (t.version != kVersion || t.taille <= 0)
                r = -2;
        }
        // The first record must be the current attributes, read whole.
        if (r == 0) {
            // ReadEl2Dent needs both counters at zero: it compares consomme with the size, and
            // would pass over any bytes in attente as the rest of an earlier record.
            t.consomme = 0;
            t.attente = 0;
            Elem2D58* e = nullptr;
            int32_t attente = 0;
            r = loader.ReadEl2Dent(&e, &attente, nullptr, nullptr);
            // An attributes record has a fixed part of 12 bytes, so asking that nothing waits
            // amounts to asking for a length of exactly 12.
            if (r != 0 || e == nullptr || e->Type() != 0 || attente != 0)
                r = -2;
        }
        // Back to the state before any reading, whatever the result.
        t.consomme = -1;
        t.attente = 0;
        return r;
    });
}

int16_t Old2DMacLoader::Lire(void* destination, int32_t n) {
    // An empty request succeeds without touching the file; a type 8 record of 4 bytes, for
    // instance, has nothing left to read after its start.
    if (n <= 0)
        return 0;
    const int16_t err = fFile->Read(destination, n);
    // Counts successful reads alone. Record data must all be read through here, since the end of
    // the drawing is found by comparing this count with the header's size.
    if (err == 0)
        T()->consomme += n;
    return err;
}

int16_t Old2DMacLoader::Sauter() {
    uint8_t rebut[256];
    int16_t err = 0;
    // The bytes are read and dropped in pieces, so that Lire counts them: 600 waiting bytes go as
    // 256, 256 and 88.
    while (T()->attente > 0 && err == 0) {
        const int32_t n = std::min<int32_t>(T()->attente, int32_t(sizeof rebut));
        err = Lire(rebut, n);
        T()->attente -= n;
    }
    // Cleared after an error too, so a later call does not try the same bytes again.
    T()->attente = 0;
    return err;
}

// Works in three ways: with vertex, the next vertex of a waiting polygon; with texte, the waiting
// characters of a text; with neither, the next record. The record returned lies in the loader's
// own buffer and stays valid until the next record is asked for; reading vertices or a text does
// not disturb it.
int16_t Old2DMacLoader::ReadEl2Dent(Elem2D58** record, int32_t* attente, int16_t* vertex, char* texte) {
    if (fTravail == nullptr || fFile == nullptr)
        return kMemoNoMemory;
    Travail& t = *T();
    if (vertex != nullptr) {
        if (t.attente < 4)
            return kEnregistrementFaux;
        uint8_t b[4];
        const int16_t err = Lire(b, 4);
        t.attente -= 4;
        *attente = t.attente;
        if (err == 0) {
            // Two signed big-endian words in file order, the vertical coordinate first: callers
            // take x from vertex[1].
            vertex[0] = int16_t((b[0] << 8) | b[1]);
            vertex[1] = int16_t((b[2] << 8) | b[3]);
        }
        return err;
    }
    if (texte != nullptr) {
        // A longer text is cut, and Sauter passes over the rest so that the next read starts on a
        // record: of 300 waiting characters, 255 are kept and 45 dropped.
        const int32_t n = std::min(t.attente, kTexteMax);
        int16_t err = Lire(texte, n);
        texte[err == 0 ? n : 0] = '\0';
        t.attente -= n;
        if (err == 0)
            err = Sauter();
        *attente = t.attente;
        return err;
    }

    *record = nullptr;
    // What a previous record left unread is passed over first.
    if (const int16_t err = Sauter(); err != 0)
        return err;
    *attente = 0;
    if (t.consomme >= t.taille)
        return kFinDonnees;
    Elem2D58& e = t.enreg;
    if (const int16_t err = Lire(e.octets, 4); err != 0)
        return err;
    const int32_t type = e.Type();
    // An unknown type ends the data just as the announced size does, and LoadCanonic treats both
    // as a normal end: what was read before is kept.
    if (type > 8)
        return kFinDonnees;
    const int32_t longueur = e.Longueur();
    if (longueur < kMinimum[type])
        return kEnregistrementFaux;
    // The part read at once into the buffer. A text of 40 bytes has 32 read here and 8 characters
    // left waiting; types 4 and 8 are read entire.
    int32_t lus = kFixe[type];
    if (type == 3 && longueur > kTexteEnLigne)
        lus = kTexteEnLigne;
    else if (type == 3)
        lus = longueur;
    else if (type == 6)
        lus = longueur > kPolygoneEnLigne ? kEnteteSurface : longueur;
    else if (type == 4 || type == 8)
        lus = longueur;
    // Types 4 and 8 take their length from the file, so it must be checked against the buffer
    // before the read.
    if (lus > Elem2D58::kTailleTampon)
        return kEnregistrementFaux;
    // The rest of a record longer than its fixed part waits: a text's
    // characters, a long polygon's vertices, or bytes passed over.
    t.attente = longueur - lus;
    *record = &e;
    // The first four bytes are already in the buffer; the rest goes behind them.
    const int16_t err = Lire(e.octets + 4, lus - 4);
    if (err != 0)
        return err;
    if (type == 6) {
        // The vertices announced must lie within the record.
        const int32_t n = e.Mot(14);
        // LoadCanonic relies on this when it takes the vertices without checking each one. A
        // record of 42 bytes has 16 after its 26 leading bytes, hence room for 4 vertices at most;
        // the count is a signed word, so a negative one is refused too.
        if (n < 0 || int64_t(n) * 4 > longueur - kEnteteSurface)
            return kEnregistrementFaux;
    }
    *attente = t.attente;
    return 0;
}

int16_t Old2DMacLoader::LoadCanonic(ProgressionImport progression) {
    if (fTravail == nullptr)
        return kMemoNoMemory;
    if (fFile == nullptr || !fFile->IsOpen())
        return kForkFerme;
    // Starts again just after the header, wherever earlier reads left the file.
    if (const int16_t err = fFile->SetDataMark(kTailleEntete, kiv::platform::fsFromStart); err != 0)
        return err;
    const int32_t taille = T()->taille;
    if (taille <= 0)
        return -2;
    DebutChargement();
    const double s = EchelleImport();
    // The buffers start at what the file can hold, not at what its header
    // claims; they grow geometrically.
    const int32_t disponible = std::max<int32_t>(GetFileLength() - kTailleEntete, 64);
    const int32_t initial = std::min(taille, disponible);
    if (const int16_t err = EntBufAlloc(initial, 10240, kPointsReels, std::max(initial / 24, 16), 100); err != 0)
        return err;
    Travail& t = *T();
    t.consomme = 0;
    t.attente = 0;
    const double espacementDefaut = 10.0 * s;
    // The current attributes, in force until the next type 0 record replaces them.
    int32_t typeTrait = 0, epaisseur = 0;
    uint32_t couleur = 0;
    // What the progress callback receives: bytes consumed, total size, an entry left at 0, and the
    // records read. nbLus is another name for the last one, so counting updates it directly.
    int32_t fichier[4] = {0, taille, 0, 0};
    int32_t& nbLus = fichier[3];
    int64_t dernier = Ticks();
    int16_t err = 0;
    bool arrete = false;
    char texte[kTexteMax + 1];
    while (err == 0 && !arrete) {
        Elem2D58* e = nullptr;
        int32_t attente = 0;
        err = ReadEl2Dent(&e, &attente, nullptr, nullptr);
        if (err != 0 || e == nullptr)
            break;
        const int32_t type = e->Type();
        // The file numbers layers from 0, the canonical records from 1.
        const int32_t calque = e->Calque() + 1;
        if (type >= 1)
            ++nbLus;
        // Stays null when a record makes no entity (attributes, an empty polygon, types 7 and 8);
        // the test after the switch relies on it so as not to mark the layer as used.
        XPoint3* p = nullptr;
        switch (type) {
            case 0: {
                const int16_t attributs = e->Mot(4);
                // Bits 0 and 1 hold the line type, bits 2 and 3 the thickness: 13, binary 1101,
                // gives type 1 and thickness 3.
                typeTrait = attributs & 3;
                epaisseur = (attributs >> 2) & 3;
                // Each component is a 16-bit word of which the high byte is kept: FFFF, 8000, 0000
                // in hexadecimal give FF8000. Without the cast to uint16_t a word of 8000 or more
                // would be negative and its sign would spill into the other components.
                couleur = (uint32_t(uint16_t(e->Mot(6)) >> 8) << 16) | (uint32_t(uint16_t(e->Mot(8)) >> 8) << 8) |
                          uint32_t(uint16_t(e->Mot(10)) >> 8);
                break;
            }
            case 1: {
                if ((err = AlloueEntitee(&p, kSegment, 2)) != 0)
                    break;
                auto* r = static_cast<TCanLine*>(fCurEnt);
                // Points are stored with y before x, here and in the other records: words 6 and 8
                // holding 50 and 120 give (120, 50) before scaling.
                p[0] = XPoint3(e->Mot(8) * s, e->Mot(6) * s, 0);
                p[1] = XPoint3(e->Mot(12) * s, e->Mot(10) * s, 0);
                r->typeTrait = typeTrait;
                r->epaisseur = epaisseur;
                r->couleur = couleur;
                r->calque = calque;
                // Called last, once points and fields are filled in, with the same number of
                // points as was asked of AlloueEntitee.
                ValideCurEnt(2);
                break;
            }
            case 2: {
                // Angles in tenths of a degree, brought to between 0 and 3600. The end must not
                // come before the start: 3500 to 100 becomes -100 to 100, a sweep of 20 degrees.
                int32_t a0 = e->Mot(20), a1 = e->Mot(22);
                while (a0 < 0)
                    a0 += 3600;
                while (a0 > 3600)
                    a0 -= 3600;
                while (a1 < 0)
                    a1 += 3600;
                while (a1 > 3600)
                    a1 -= 3600;
                if (a1 < a0)
                    a0 -= 3600;
                // 3600 itself is not folded to 0, so 0 to 3600 still shows a whole turn; equal
                // angles also count as one.
                const bool plein = a1 - a0 == 3600 || a1 == a0;
                if ((err = AlloueEntitee(&p, plein ? kCercle : kArc, 3)) != 0)
                    break;
                auto* r = static_cast<TCanArc*>(fCurEnt);
                const double rayon = e->Mot(18) * s;
                const double cx = e->Mot(16) * s, cy = e->Mot(14) * s;
                // Three points describe the curve. An arc takes its start, middle and end, and the
                // mean is the true middle because the end was made no smaller than the start. For
                // a full circle start and end would coincide, so points at 0, 60 and 120 degrees
                // are used.
                const double t0 = plein ? 0.0 : a0 * kPi / 1800.0;
                const double t2 = plein ? 2 * kPi / 3 : a1 * kPi / 1800.0;
                const double t1 = plein ? kPi / 3 : (t0 + t2) / 2;
                p[0] = XPoint3(cx + rayon * std::cos(t0), cy + rayon * std::sin(t0), 0);
                p[1] = XPoint3(cx + rayon * std::cos(t1), cy + rayon * std::sin(t1), 0);
                p[2] = XPoint3(cx + rayon * std::cos(t2), cy + rayon * std::sin(t2), 0);
                r->rayon = rayon;
                r->typeTrait = typeTrait;
                r->epaisseur = epaisseur;
                r->couleur = couleur;
                r->calque = calque;
                ValideCurEnt(3);
                break;
            }
            case 3: {
                if ((err = AlloueEntitee(&p, kTexte, 1)) != 0)
                    break;
                const int32_t place = PlaceCourante();
                p[0] = XPoint3(e->Mot(16) * s, e->Mot(14) * s, 0);
                texte[0] = '\0';
                // Without waiting characters the text stays empty. Reading them leaves the
                // record's buffer alone, so the words read from e below are still those of this
                // text.
                if (attente > 0)
                    err = ReadEl2Dent(&e, &attente, nullptr, texte);
                auto* r = static_cast<TCanText*>(EntiteEn(place));
                r->direction = Angle(e->Mot(18));
                r->inclinaison = Angle(e->Mot(20));
                r->hauteur = e->Mot(22) * s;
                r->taille2 = e->Mot(24) * s;
                r->interligne = e->Mot(26) * s;
                std::memcpy(r->texte, texte, std::strlen(texte) + 1);
                r->couleur = couleur;
                r->calque = calque;
                ValideCurEnt(1);
                break;
            }
            case 4: {
                if ((err = AlloueEntitee(&p, kCotation, 1)) != 0)
                    break;
                auto* r = static_cast<TCanDimension*>(fCurEnt);
                p[0] = XPoint3(e->Mot(8) * s, e->Mot(6) * s, 0);
                // Lengths are multiplied by the scale, whereas directions go through Angle from
                // tenths of a degree: 900 gives a right angle.
                r->longueur = e->Mot(14) * s;
                r->direction = Angle(e->Mot(16));
                r->angle2 = Angle(e->Mot(18));
                r->hauteurTexte = e->Mot(20) * s;
                r->valeur = e->Mot(22) * s;
                r->decalageTexte = e->Mot(24) * s;
                r->couleur = couleur;
                r->calque = calque;
                ValideCurEnt(1);
                break;
            }
            case 5: {
                if ((err = AlloueEntitee(&p, kAccessoire, 1)) != 0)
                    break;
                auto* r = static_cast<TCanAccessory*>(fCurEnt);
                p[0] = XPoint3(e->Mot(16) * s, e->Mot(14) * s, 0);
                r->orientation = Angle(e->Mot(18));
                r->largeur = e->Mot(20) * s;
                r->profondeur = e->Mot(22) * s;
                // The number of the library element, kept unscaled. The element itself is not
                // looked up here.
                r->numeroBiblio = e->Mot(24);
                r->echelle = s;
                r->calque = calque;
                ValideCurEnt(1);
                break;
            }
            case 6: {
                const int32_t n = e->Mot(14);
                if (n == 0)
                    break;
                if ((err = AlloueEntitee(&p, kSurface, n)) != 0)
                    break;
                const int32_t place = PlaceCourante();
                const int16_t espacement = e->Mot(16), angle = e->Mot(18), decalage = e->Mot(20),
                              genre = e->Mot(22);
                // Nothing waiting means that the whole polygon is in the buffer; otherwise its
                // vertices are read from the file one at a time. ReadEl2Dent has already checked
                // that the count fits the record.
                if (attente == 0) {
                    for (int32_t i = 0; i < n; ++i)
                        p[i] = XPoint3(e->Mot(kEnteteSurface + 4 * i + 2) * s, e->Mot(kEnteteSurface + 4 * i) * s, 0);
                } else {
                    for (int32_t i = 0; i < n && err == 0; ++i) {
                        int16_t v[2] = {0, 0};
                        err = ReadEl2Dent(&e, &attente, v, nullptr);
                        p[i] = XPoint3(v[1] * s, v[0] * s, 0);
                    }
                }
                auto* r = static_cast<TCanArea*>(EntiteEn(place));
                r->normale = XVecteur3(0, 0, 1);
                r->un = 1;
                r->typeTrait = typeTrait;
                r->epaisseur = epaisseur;
                r->couleur = couleur;
                r->genreHachure = genre;
                r->espacement = espacement != 0 ? espacement * s : espacementDefaut;
                // The offset word changes meaning with the kind: for kind 0 it is a length to
                // scale, for kind 1 a pattern number counted from 1, so 5 becomes pattern 4, with
                // the angle set to 45 degrees.
                if (genre == 0) {
                    r->angle = Angle(angle);
                    r->decalage = decalage * s;
                    r->motif = 0;
                } else if (genre == 1) {
                    r->angle = TAngle(kPi / 4, 0.0);
                    r->decalage = 0;
                    r->motif = int16_t(decalage - 1);
                }
                r->calque = calque;
                ValideCurEnt(n);
                break;
            }
            default: break;  // frames and others: nothing is made
        }
        // A canonical record was made: its layer is in use.
        if (err == 0 && p != nullptr)
            fCalques->SetON(uint32_t(calque));
        // An error is reported at once, normal progress only when more than the delay has passed.
        // A true answer ends the loop before the next record.
        if (progression != nullptr && (err != 0 || Ticks() - dernier > kDelaiProgression)) {
            fichier[0] = t.consomme;
            arrete = progression(1, fichier, nullptr, err, nullptr, nullptr);
            dernier = Ticks();
        }
    }
    // Reaching the end of the data is success. A stop asked by the callback is reported only when
    // there is no error, so it cannot hide one.
    if (err == kFinDonnees)
        err = 0;
    if (arrete && err == 0)
        err = kArrete;
    fichier[0] = t.consomme;
    if (progression != nullptr)
        progression(1, fichier, nullptr, err, nullptr, nullptr);
    if (gImportLog != nullptr) {
        if (err != 0)
            std::fprintf(gImportLog, "Loading error : %d at position %ld\n", int(err), long(t.consomme));
        std::fprintf(gImportLog, "Read Objects : \t\t%ld\n", long(nbLus));
    }
    return err;
}

int16_t Old2DMacLoader::LoadLayerNames(LCalque* layers) {
    return NommerCalques(layers, kNbCalques, kListeNoms, kNbCalques, "2D_");
}

int16_t Old2DMacLoader::LoadAnnexeResource(BaseDD* base) {
    LCalque* calques = base != nullptr ? base->GetListeCalque() : nullptr;
    // The names come first, because the settings below are built on the same layer list. The
    // settings are optional: without a list, a file or a resource fork the result is still 0.
    LoadLayerNames(calques);
    LReglageCalque* reglages = base != nullptr ? base->GetReglageCalque() : nullptr;
    if (reglages == nullptr || fFile == nullptr)
        return 0;
    kiv::platform::ResourceFork fork;
    if (fork.Open(fFile->GetPath()) != 0)
        return 0;
    const uint32_t genre = FourCC("eCa2");
    for (int16_t i = 1; i <= fork.Count(genre); ++i) {
        const kiv::platform::ResourceFork::Resource* r = fork.GetInd(genre, i);
        if (r == nullptr)
            continue;
        const uint32_t taille = EReglageCalque::TailleMemoire(kNbCalques);
        // The list provides the room and the object is built in place, so a failed one is
        // destroyed by hand and not deleted. It joins the list only through AjouterNouveau, after
        // its states and name are set.
        void* place = reglages->GetNouveau(taille);
        if (place == nullptr)
            break;
        auto* reglage = ::new (place) EReglageCalque();
        reglage->SetTailleMax(taille);
        if (reglage->IEReglageCalque("", calques, kNbCalques) != 0) {
            reglage->~EReglageCalque();
            break;
        }
        // One byte per layer, byte 0 for layer 1. A resource shorter than the number of layers
        // leaves the remaining ones as IEReglageCalque set them.
        for (uint32_t n = 1; n <= uint32_t(kNbCalques) && n <= r->data.size(); ++n)
            if (const int16_t etat = EtatReglage(r->data[n - 1]); etat != 0)
                *reglage->GetCalquePos(n) = uint16_t(etat);
        reglage->SetName(r->name.c_str());
        reglages->AjouterNouveau();
    }
    reglages->Unlock();
    return 0;
}

TCanonique* Old2DMacLoader::GetFirst(TCanonique* ignore) {
    TCanonique* r = KnowLoader::GetFirst(ignore);
    // A record outside the range gives null, the same answer as having no record; the search does
    // not move on to the next one. GetNext does the same.
    return r != nullptr && r->type >= kGenre3 && r->type <= kFinGroupe12 ? r : nullptr;
}

TCanonique* Old2DMacLoader::GetNext() {
    TCanonique* r = KnowLoader::GetNext();
    return r != nullptr && r->type >= kGenre3 && r->type <= kFinGroupe12 ? r : nullptr;
}

int16_t WriteOutFromACC1(const std::vector<uint8_t>& resource, TKivFile* file) {
    if (file == nullptr)
        return -1;
    // The records written, checked whole before anything is written.
    const size_t fin = resource.size();
    int64_t total = 0;
    std::vector<size_t> places;
    // The records start after the resource's first four bytes. A length under 12 ends the list,
    // while a record running past the end refuses the whole resource before the file is touched.
    for (size_t at = 4; at + 4 <= fin;) {
        const int32_t longueur = Longueur(resource.data() + at);
        if (longueur < 12)
            break;
        if (at + size_t(longueur) > fin)
            return -1;
        const int32_t type = resource[at];
        // Accessories (type 5), type 7 and those above are stepped over by their length and not
        // copied.
        if (type <= 4 || type == 6) {
            total += longueur;
            places.push_back(at);
        }
        at += size_t(longueur);
    }
    // A single attributes record is 12 bytes and draws nothing, so at least 13 are required. The
    // upper limit is that of the signed size ReadInfo reads back.
    if (total < 13 || total > INT32_MAX)
        return -1;
    // The header ReadInfo expects, version then size, both big-endian: a total of 300 ends in the
    // bytes 0, 0, 1, 44.
    const uint8_t entete[8] = {0, 0, 0, uint8_t(Old2DMacLoader::kVersion), uint8_t(total >> 24), uint8_t(total >> 16),
                               uint8_t(total >> 8), uint8_t(total)};
    int16_t err = file->Write(entete, 8);
    for (size_t at : places)
        if (err == 0)
            err = El2Dent::Write(resource.data() + at, file);
    // These four bytes are not counted in the announced size, so ReadEl2Dent stops before reaching
    // them.
    const uint8_t zeros[4] = {0, 0, 0, 0};
    if (err == 0)
        err = file->Write(zeros, 4);
    return err;
}
