// Feeds arbitrary bytes to the chunk readers of the saved view states, the
// named drawings (current and both older layouts), the named cuts and the
// accessory library lists (the first byte chooses). Whatever the bytes,
// reading ends with a code, never a crash, an overrun or an endless loop,
// and leaves the list unlocked; a chunk read whole is written back and
// read again to the same names.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBrouillon.h"
#include "elements/BddListe.h"
#include "foundation/TKivFile.h"
#include "perspective/CoupeListe.h"
#include "views/DListe.h"
#include "views/EnvListe.h"

namespace {

std::filesystem::path Scratch(const char* what) {
    return DossierBrouillon() /
           ("kiv-fuzz-annexes-" + std::string(what) + "-" + std::to_string(::getpid()) + ".bin");
}

std::string Noms(Liste& l) {
    std::string all;
    for (uint32_t id = 1; id <= l.GetNbElem(); ++id) {
        char n[kTailleNomElem];
        std::memset(n, 0x55, sizeof n);
        l.GetElement(id)->GetName(n);
        if (std::memchr(n, '\0', sizeof n) == nullptr)
            std::abort();
        all += n;
        all += '\n';
    }
    l.Unlock();
    return all;
}

template <class L, class Lire>
void Essai(L& liste, const uint8_t* data, size_t size, uint32_t chunk, Lire lire) {
    const auto in = Scratch("in");
    {
        std::ofstream out(in, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TKivFile f;
    f.Specify(in);
    if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
        return;
    int16_t err = lire(liste, &f);
    f.CloseDataFork();
    if (liste.IsLocked())
        std::abort();
    if (err != 0 || chunk == 0)
        return;
    const std::string lu = Noms(liste);

    const auto again = Scratch("again");
    std::filesystem::remove(again);
    TKivFile w;
    w.Specify(again);
    w.CreateFile();
    w.OpenDataFork(kiv::platform::fsRdWrPerm);
    if (liste.WriteListe(&w, chunk) != 0)
        std::abort();
    w.CloseDataFork();
    TKivFile r;
    r.Specify(again);
    r.OpenDataFork(kiv::platform::fsRdPerm);
    uint32_t tag = 0;
    r.Read(&tag);
    L relue(liste.GetType());
    if (relue.ReadListe(&r) != 0 || Noms(relue) != lu)
        std::abort();
}

struct Env : EnvListe {
    explicit Env(uint32_t) {}
};
struct Dessins : DListe {
    explicit Dessins(uint32_t) {}
};
struct Coupes : CoupeListe {
    explicit Coupes(uint32_t) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t choix = data[0] % 6;
    ++data;
    --size;
    switch (choix) {
    case 0: {
        Env l(0);
        Essai(l, data, size, EnvListe::kChunk, [](Env& x, TKivFile* f) { return x.ReadListe(f); });
        break;
    }
    case 1: {
        Dessins l(0);
        Essai(l, data, size, DListe::kChunk, [](Dessins& x, TKivFile* f) { return x.ReadListe(f); });
        break;
    }
    case 2: {
        Dessins l(0);
        Essai(l, data, size, DListe::kChunk, [](Dessins& x, TKivFile* f) { return x.ReadListe220405(f); });
        break;
    }
    case 3: {
        Dessins l(0);
        Essai(l, data, size, DListe::kChunk, [](Dessins& x, TKivFile* f) { return x.ReadListe260300(f); });
        break;
    }
    case 4: {
        Coupes l(0);
        Essai(l, data, size, CoupeListe::kChunk, [](Coupes& x, TKivFile* f) { return x.ReadListe(f); });
        break;
    }
    default: {
        BddListe l(BddListe::kAcc3);
        Essai(l, data, size, 0, [](BddListe& x, TKivFile* f) { return x.ReadListe(f); });
        break;
    }
    }
    return 0;
}
