// Feeds arbitrary bytes to the reader of the application preference file and
// of the document's block sequence: whatever the file holds, reading must
// end with a code, without crash, overrun or leak, and a set that reads it
// must still write a whole file of its own.
//
// The files are scratch files of the process's scratch folder, in memory
// where the system offers a memory folder, and never synced: an input costs
// no disk round trip.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBrouillon.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"

namespace {

namespace fs = std::filesystem;

fs::path Chemin(const char* what) {
    return DossierBrouillon() / ("pref-" + std::string(what));
}

template <class F>
void Lit(const fs::path& chemin, F&& lire) {
    TKivFile f;
    f.Specify(chemin);
    if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0) return;
    lire(&f);
    f.CloseDataFork();
}

// Writes the set into a scratch file as the preference file holds it; the
// OR of the codes.
int16_t Ecrit(PreferenceApp& app, const fs::path& chemin) {
    kiv::platform::DeleteDataFile(chemin);
    TKivFile f;
    f.Specify(chemin);
    int16_t err = f.CreateFile();
    if (err == 0) err = f.OpenDataFork(kiv::platform::fsRdWrPerm);
    if (err != 0) return err;
    err = app.Write(&f);
    err |= f.CloseDataFork();
    return err;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The two scratch files of this process, removed when it ends.
    static const struct Brouillons {
        fs::path entree = Chemin("in");
        fs::path copie = Chemin("out");
        ~Brouillons() {
            std::error_code ec;
            fs::remove(entree, ec);
            fs::remove(copie, ec);
        }
    } brouillons;
    const fs::path& entree = brouillons.entree;
    const fs::path& copie = brouillons.copie;
    {
        std::ofstream out(entree, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PreferenceApp app;
    if (app.InitPreference() != 0) return 0;
    Lit(entree, [&](TKivFile* f) { app.Read(f); });
    // Whatever was read, the set writes a file of its own form.
    if (Ecrit(app, copie) == 0) {
        PreferenceApp relu;
        if (relu.InitPreference() == 0 && relu.LireFichier(copie) != 0) __builtin_trap();
    }

    PreferenceDoc doc;
    if (doc.InitPreference(nullptr) != 0) return 0;
    Lit(entree, [&](TKivFile* f) { doc.ReadParam(f); });
    return 0;
}
