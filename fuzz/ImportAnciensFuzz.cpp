// Feeds arbitrary bytes to the import of earlier drawings into a document
// of the launched program. The first byte chooses:
// 0: the rest is a 2D or 3D Mac drawing and its resource fork (a big-endian
//    16-bit length, that many bytes of data fork, the rest the fork beside
//    it), opened as a document opens a file that is not its own: the earlier
//    formats in turn through the importer, then the layers named from the
//    fork;
// 1: the rest is a list of canonical records, one after another (kind,
//    layer, point count, points as big-endian 16-bit triples, then the raw
//    bytes of the kind's fields), walked by the importer so that every
//    creator meets whatever reals a loader of an old file could hand it;
//    the fields a loader bounds (line types and weights 0-3, palette
//    indices 0-255, texts of at most 255 characters) are bounded here too.
// Whatever the bytes, the import ends with a code, never a crash, an
// overrun or an endless loop; a drawing the loaders refuse adds nothing.
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DossierBrouillon.h"
// Qt's fonts keep the font configuration library's caches for the life of
// the process: the tests' leak suppressions hold here too.
#include "../tests/common/LeakSuppressions.cpp"
#include "application/AtLaunch.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "exchange/EchangeAtLaunch.h"
#include "exchange/ImportAnciens.h"
#include "exchange/KnowLoader.h"
#include "exchange/Old2DMacLoader.h"
#include "exchange/Old3DMacLoader.h"
#include "platform/DataFork.h"
#include "foundation/TKivFile.h"
#include "platform/UserInteraction.h"

namespace {

bool Init() {
    // The program's folders are the scratch folder's; the window system is
    // Qt's offscreen one.
    const std::string dossier = DossierBrouillon().string();
    ::setenv("XDG_CONFIG_HOME", (dossier + "/config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dossier + "/state").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char nom[] = "fuzz_ImportAnciensFuzz";
    static char* argv[] = {nom, nullptr};
    new QApplication(argc, argv);
    if (TKivDoc_AtLaunch() != 0 || TEchange_AtLaunch() != 0)
        std::abort();
    // No dialog waits for a user: the old accessory library is asked of
    // the headless service, never given, and its accessories passed over.
    kiv::platform::SetUserInteraction(nullptr);
    kiv::platform::GetHeadlessUserInteraction().onUnscripted = [](const std::string&) {};
    return true;
}

void Ecrire(const std::filesystem::path& p, const uint8_t* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// The records of the input, made through the protocol as a format's loader
// makes them.
class ChargeurOctets : public KnowLoader {
public:
    ChargeurOctets(const uint8_t* data, size_t size) : fData(data), fSize(size) {
        fFichier.OpenMemoire();
        IKnowLoader(&fFichier, 16);
    }
    int16_t ReadInfo() override {
        DebutChargement();
        return 0;
    }
    int16_t LoadCanonic(ProgressionImport) override {
        DebutChargement();
        if (const int16_t err = EntBufAlloc(64, 64, kPointsReels, 4, 4); err != 0)
            return err;
        while (fPos + 3 <= fSize) {
            const int32_t genre = fData[fPos] % 12 + 1;
            const int32_t calque = fData[fPos + 1];
            const int32_t n = fData[fPos + 2] % 17;
            fPos += 3;
            XPoint3* points = nullptr;
            if (AlloueEntitee(&points, genre, n) != 0)
                return -2;
            for (int32_t i = 0; i < n; ++i)
                points[i] = XPoint3(Mot() * 10.0, Mot() * 10.0, Mot() * 10.0);
            TCanonique* r = GetCurEnt();
            auto* octets = reinterpret_cast<uint8_t*>(r);
            const size_t tete = sizeof(TCanonique), taille = size_t(TailleGenre(genre));
            const size_t pris = std::min(taille - tete, fSize - fPos);
            std::memcpy(octets + tete, fData + fPos, pris);
            fPos += pris;
            r->calque = calque;
            Borner(r, genre);
            ValideCurEnt(n);
        }
        return 0;
    }

private:
    int16_t Mot() {
        if (fPos + 2 > fSize) {
            fPos = fSize;
            return 0;
        }
        const auto v = int16_t((fData[fPos] << 8) | fData[fPos + 1]);
        fPos += 2;
        return v;
    }
    static void Borner(TCanonique* r, int32_t genre) {
        switch (genre) {
            case kBloc: static_cast<TCanBloc*>(r)->couleur &= 0xFF; break;
            case kSegment: {
                auto* l = static_cast<TCanLine*>(r);
                l->typeTrait &= 3;
                l->epaisseur &= 3;
                break;
            }
            case kCercle:
            case kArc: {
                auto* a = static_cast<TCanArc*>(r);
                a->typeTrait &= 3;
                a->epaisseur &= 3;
                break;
            }
            case kTexte: static_cast<TCanText*>(r)->texte[255] = '\0'; break;
            case kSurface: {
                auto* s = static_cast<TCanArea*>(r);
                s->typeTrait &= 3;
                s->epaisseur &= 3;
                s->genreHachure = int16_t(s->genreHachure & 0x7FFF);
                s->motif = int16_t(s->motif & 0x7FFF);
                break;
            }
            default: break;
        }
    }

    const uint8_t* fData;
    size_t fSize;
    size_t fPos = 0;
    TKivFile fFichier;
};

// Whether one of the Mac loaders reads the whole file into records.
bool Accepte(const std::filesystem::path& chemin) {
    for (KnowLoader::Fabrique fabrique : {&Old2DMacLoader::Fabriquer, &Old3DMacLoader::Fabriquer}) {
        TKivFile f(0, 0);
        f.Specify(chemin);
        if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
            return false;
        int16_t err = 0;
        const std::unique_ptr<KnowLoader> loader(fabrique(&f, &err));
        const bool lu = err == 0 && loader->ReadInfo() == 0 && loader->LoadCanonic(nullptr) == 0;
        f.CloseDataFork();
        if (lu)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Init();
    (void)ready;
    if (size < 1)
        return 0;
    // Each input's log starts afresh.
    kiv::exchange::NouveauJournalImport();
    const std::unique_ptr<TKivDoc> doc = std::make_unique<TKivDoc>();
    BaseDD* base = doc->GetBase();
    const uint32_t avant = base->GetNbElem();
    if (data[0] == 0) {
        static const std::filesystem::path chemin = DossierBrouillon() / "ancien";
        static const std::filesystem::path fourche = DossierBrouillon() / "ancien.rsrc";
        const size_t n = size >= 3 ? std::min(size_t((data[1] << 8) | data[2]), size - 3) : 0;
        Ecrire(chemin, data + std::min<size_t>(3, size), n);
        std::filesystem::remove(fourche);
        if (size > 3 + n)
            Ecrire(fourche, data + 3 + n, size - 3 - n);
        // A drawing both loaders refuse adds nothing. (One they accept may
        // stop on an element that cannot be made, keeping those before.)
        if (kiv::exchange::LireAnciens(*doc, chemin) != 0 && base->GetNbElem() != avant && !Accepte(chemin))
            std::abort();
    } else {
        ChargeurOctets loader(data + 1, size - 1);
        kiv::exchange::Importer(*doc, loader);
    }
    return 0;
}
