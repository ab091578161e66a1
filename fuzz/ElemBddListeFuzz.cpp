// Reads a document whose accessory library lists name libraries beside it,
// as the program opens one, the libraries being read for real: the document
// "doc.kiv" and the library "lib.kiv" lie side by side in a scratch folder.
// The first byte chooses what the rest is: 0 the library, the document being
// the target's own (each of its three lists names the library and the
// document itself); 1 a 32-bit length n, n bytes of the document, then the
// library. Once the document is read, every entry of every database loaded
// is asked for its library again, down the chain, as a redraw of the
// accessories does.
//
// Whatever the bytes: reading ends with a code, never a crash, an overrun or
// an endless loop; a load never starts while the same file is being read; no
// load runs more than four levels below the document, whenever it is asked;
// the depth is back to 0 after every request; the walk of the loaded
// libraries ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/fakes/BddListeServicesMuets.h"
#include "DossierBrouillon.h"
#include "views/ListesDuLancement.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "elements/BddListe.h"
#include "platform/PosixPath.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Dossier() {
    static const fs::path d = [] {
        fs::path p = DossierBrouillon() / "bibliotheques";
        std::error_code ec;
        fs::create_directories(p, ec);
        return p;
    }();
    return d;
}

fs::path Document() { return Dossier() / "doc.kiv"; }
fs::path Librairie() { return Dossier() / "lib.kiv"; }

// The document side of the lists: libraries are read by the database's
// detached reader, as the program reads them.
struct Services : BddListeServicesMuets {
    int16_t ChargerBibliotheque(const TFileName& file, BaseDD** base) override {
        const fs::path chemin = file.GetPosixPath();
        std::error_code ec;
        const fs::path canonique = fs::canonical(chemin, ec);
        // A load of a file of the chain being read, or too deep.
        if ((!ec && DocumentBDD::LectureEnCours::EnCours(canonique)) ||
            gProfondeurBibliotheque > kProfondeurMaxBibliotheque + 1)
            std::abort();
        if (++lectures > 4096)
            std::abort();
        return DocumentBDD::LireBaseDetachee(chemin, base);
    }
    int lectures = 0;
} gServices;

TFileName Reference(const fs::path& p) {
    TFileName f;
    f.IFileName(kiv::platform::FromPosixPath(p).c_str(), 0, 0);
    return f;
}

// The target's own document: each list names the library and the document.
bool EcrireDocument() {
    BaseDD b;
    if (b.IBaseDD(nullptr, 0, 1) != 0)
        return false;
    for (ListeTrier* liste : {b.GetAcc3Liste(), b.GetHuiListe(), b.GetAcc2Liste()}) {
        auto* l = static_cast<BddListe*>(liste);
        if (l == nullptr)
            return false;
        for (const fs::path& p : {Librairie(), Document()}) {
            ElemBddListe* e = l->Construire<ElemBddListe>();
            if (e == nullptr)
                return false;
            e->IElemBddListe(Reference(p), ElemBddListe::kRelatifDocument, l->GetType());
            if (l->AjouterNouveau() == 0)
                return false;
        }
        l->Unlock();
    }
    return DocumentBDD::SaveDocument(b, Document(), false) == 0;
}

bool Init() {
    EnregistrerListesDuLancement();
    SetBddListeServices(&gServices);
    return true;
}

void Ecrire(const fs::path& p, const uint8_t* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Asks every entry of the database for its library, and the libraries' own
// entries in turn, as drawing the accessories does.
void Parcourir(BaseDD* base, int niveau) {
    if (niveau > kProfondeurMaxBibliotheque + 2)
        std::abort();  // deeper than any chain of loads may go
    for (ListeTrier* liste : {base->GetAcc3Liste(), base->GetHuiListe(), base->GetAcc2Liste()}) {
        auto* l = static_cast<BddListe*>(liste);
        if (l == nullptr)
            continue;
        const uint32_t n = l->GetNbElem();
        l->Unlock();
        for (uint32_t id = 1; id <= n; ++id) {
            BaseDD* bib = l->GetAccBase(id);
            if (gProfondeurBibliotheque != 0)
                std::abort();
            if (bib != nullptr)
                Parcourir(bib, niveau + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Init();
    (void)ready;
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    if (mode == 0) {
        static const bool document = EcrireDocument();
        if (!document)
            return 0;
        Ecrire(Librairie(), data, size);
    } else {
        if (size < 4)
            return 0;
        uint32_t n = 0;
        std::memcpy(&n, data, 4);
        data += 4;
        size -= 4;
        if (n > size)
            n = uint32_t(size);
        Ecrire(Document(), data, n);
        Ecrire(Librairie(), data + n, size - n);
    }
    gServices.lectures = 0;
    auto base = std::make_unique<BaseDD>();
    if (base->IBaseDD(nullptr, 0, 1) != 0)
        std::abort();
    int16_t err = 0;
    {
        // The document window marks its file as being read.
        DocumentBDD::LectureEnCours enCours(Document());
        err = DocumentBDD::OpenDocument(*base, Document(), nullptr);
    }
    if (gProfondeurBibliotheque != 0)
        std::abort();
    if (err == 0)
        Parcourir(base.get(), 0);
    // The next input of the first kind finds the target's own document.
    if (mode != 0)
        EcrireDocument();
    return 0;
}
