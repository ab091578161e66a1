// Feeds arbitrary bytes as the user's PostScript prologue and epilogue: a
// drawing pass of the printing context copies them line by line up to a
// line holding "FIN", whatever they hold (no crash, no sanitizer report).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "DossierBrouillon.h"
#include "platform/Folders.h"
#include "views/TDessinPrinter.h"

namespace {

class Dossier : public kiv::platform::Folders {
public:
    explicit Dossier(std::filesystem::path d) : fD(std::move(d)) {}
    std::filesystem::path PreferencesFolder() override { return fD; }
    std::filesystem::path DiagnosticFolder() override { return fD; }
    std::filesystem::path ResourceFolder() override { return fD; }
    std::filesystem::path ApplicationFolder() override { return fD; }

private:
    std::filesystem::path fD;
};

class Compteur : public SortiePostScript {
public:
    void Ecrire(const char*, std::size_t n) override { octets += n; }
    std::size_t octets = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dossier =
        DossierBrouillon() / ("kiv-fuzz-prologue-" + std::to_string(::getpid()));
    static Dossier dossiers(dossier);
    std::filesystem::create_directories(dossier);
    kiv::platform::SetFolders(&dossiers);
    for (const char* nom : {"PS_BEGIN.KIV", "PS_END.KIV"}) {
        std::FILE* f = std::fopen((dossier / nom).c_str(), "wb");
        if (f == nullptr)
            return 0;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    SurfaceMuette muette;
    Compteur sortie;
    TDessinPrinter dessin;
    dessin.SetImprimante(1);
    dessin.ITDessinDevice(nullptr, 0, 0);
    dessin.SetDrawArea(100, 100);
    dessin.GetDrawPort(&muette, 0);
    dessin.SetSortiePostScript(&sortie);
    PS_USE_POSTSCRIPT = 1;
    dessin.BeginDrawing(0);
    dessin.EndDrawing(nullptr);
    kiv::platform::SetFolders(nullptr);
    return 0;
}
