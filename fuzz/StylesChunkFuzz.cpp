// Feeds arbitrary bytes to the readers of the three style list chunks (the
// first byte chooses text, dimension or hatch styles). Whatever the bytes,
// reading ends with a code, never a crash, an overrun or an endless loop; a
// list that refuses a chunk keeps the styles it held; a chunk that is read
// is written back and read again to the same number of styles and names.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBrouillon.h"
#include "elements/StyleCotation.h"
#include "elements/StyleHachure.h"
#include "elements/StyleTexte.h"
#include "foundation/TKivFile.h"

namespace {

std::filesystem::path Scratch(const char* what) {
    return DossierBrouillon() /
           ("kiv-fuzz-styles-" + std::string(what) + "-" + std::to_string(::getpid()) + ".bin");
}

std::string Noms(Liste& l) {
    std::string all;
    for (uint32_t id = 1; id <= l.GetNbElem(); ++id) {
        char n[kTailleNomElem] = {};
        l.GetElement(id)->GetName(n);
        if (std::memchr(n, '\0', 32) == nullptr)
            std::abort();
        all += n;
        all += '\n';
    }
    l.Unlock();
    return all;
}

template <class L>
void Essai(const uint8_t* data, size_t size) {
    const auto in = Scratch("in");
    {
        std::ofstream out(in, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    L liste;
    liste.IListe(L::kTag, nullptr, 10);
    liste.InitStylesDefaut();
    const std::string avant = Noms(liste);
    TKivFile f;
    f.Specify(in);
    if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
        return;
    int16_t err = liste.ReadListe(&f);
    f.CloseDataFork();
    if (err != 0) {
        if (Noms(liste) != avant)
            std::abort();
        return;
    }
    const std::string lu = Noms(liste);

    const auto again = Scratch("again");
    std::filesystem::remove(again);
    TKivFile w;
    w.Specify(again);
    w.CreateFile();
    w.OpenDataFork(kiv::platform::fsRdWrPerm);
    err = liste.WriteListe(&w, L::kChunk);
    w.CloseDataFork();
    if (err != 0)
        std::abort();
    L relue;
    relue.IListe(L::kTag, nullptr, 10);
    TKivFile r;
    r.Specify(again);
    r.OpenDataFork(kiv::platform::fsRdPerm);
    uint32_t tag = 0;
    err = r.Read(&tag);
    err |= relue.ReadListe(&r);
    r.CloseDataFork();
    if (err != 0 || tag != L::kChunk || (liste.GetNbElem() != 0 && Noms(relue) != lu))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    switch (data[0] % 3) {
    case 0:
        Essai<STxtListe>(data + 1, size - 1);
        break;
    case 1:
        Essai<SCotListe>(data + 1, size - 1);
        break;
    default:
        Essai<SHachureListe>(data + 1, size - 1);
        break;
    }
    return 0;
}
