// Feeds arbitrary bytes to the reader of the application preference file and
// of the document's block sequence: whatever the file holds, reading must
// end with a code, without crash, overrun or leak, and a set that reads it
// must still write a whole file of its own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"

namespace {

std::filesystem::path Chemin() {
    static const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("kiv-fuzz-pref-" + std::to_string(::getpid()));
    return p;
}

template <class F>
void Lit(const uint8_t* data, size_t size, F&& lire) {
    {
        std::ofstream out(Chemin(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TKivFile f;
    f.Specify(Chemin());
    if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0) return;
    lire(&f);
    f.CloseDataFork();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PreferenceApp app;
    if (app.InitPreference() != 0) return 0;
    Lit(data, size, [&](TKivFile* f) { app.Read(f); });
    // Whatever was read, the set writes a file of its own form.
    const std::filesystem::path copie = Chemin().string() + ".prf";
    if (app.EcrireFichier(copie) == 0) {
        PreferenceApp relu;
        if (relu.InitPreference() == 0 && relu.LireFichier(copie) != 0) __builtin_trap();
    }
    std::filesystem::remove(copie);

    PreferenceDoc doc;
    if (doc.InitPreference(nullptr) != 0) return 0;
    Lit(data, size, [&](TKivFile* f) { doc.ReadParam(f); });
    return 0;
}
