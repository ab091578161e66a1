// Feeds arbitrary bytes to the data file's readers: a file header, a list
// chunk of named records and a colour table. Whatever the bytes, reading
// must end with a code, never a crash, an overrun or an endless loop, and a
// list that refuses a chunk keeps the records it held.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBrouillon.h"
#include "foundation/Liste.h"
#include "foundation/TKivFile.h"
#include "views/Couleur.h"

namespace {

struct NamedRecord : SElemListe {
    char nom[32] = {};
    uint32_t lien = 0;
    NamedRecord() { taille = tailleMax = sizeof(NamedRecord); }
    void GetName(char* out) override { std::strcpy(out, nom); }
    int16_t Read(TKivFile* f) override {
        int16_t err = f->Read(nom, 32);
        nom[31] = '\0';
        err |= f->Read(&lien);
        err |= f->Read(&compteur);
        return err;
    }
};

const std::filesystem::path& Scratch() {
    static const std::filesystem::path p =
        DossierBrouillon() / ("kiv-fuzz-chunk-" + std::to_string(::getpid()) + ".bin");
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(Scratch(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TKivFile f;
    f.Specify(Scratch());
    if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
        return 0;
    FileHead head;
    head.Read(&f);
    (void)head.IsCompatible(head);
    f.SetDataMark(0, kiv::platform::fsFromStart);

    Liste liste;
    liste.IListe(FourCC("FUZZ"), nullptr, 0);
    NamedRecord* kept = liste.Construire<NamedRecord>();
    std::strcpy(kept->nom, "kept");
    liste.AjouterNouveau();
    uint32_t tag = 0;
    if (f.Read(&tag) == 0 && liste.ReadRecords<NamedRecord>(&f, 40) != 0) {
        if (liste.GetNbElem() != 1)
            std::abort();
    }
    liste.Trier(0);
    liste.Compacter();
    f.CloseDataFork();

    ColorTable table;
    ParseColorTable(std::string(reinterpret_cast<const char*>(data), size), table);
    return 0;
}
