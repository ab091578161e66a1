// Feeds arbitrary bytes to the reader of a whole document preference file
// (header, the parameter blocks, 'LSTP', the named styles of a document's
// database and 'FINI'), restored over a document's set as the command does.
// Whatever the bytes, the reading ends with a code, never a crash, an
// overrun or an endless loop; a file that is refused leaves the set as it
// was; whatever was read, the set saves a file that restores.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DossierBrouillon.h"
#include "database/BaseDD.h"
#include "database/ListesPreferenceBDD.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"
#include "values/PreferenceDoc.h"
#include "values/PreferenceDocFichier.h"

namespace {

BaseDD* gBase = nullptr;

std::vector<char> Octets(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Init() {
    static DossiersBrouillon dossiers;
    kiv::platform::SetFolders(&dossiers);
    kiv::elements::EnregistrerListesStyles();
    kiv::elements::InstallerElements();
    gBase = new BaseDD();
    if (gBase->IBaseDD(nullptr, 0, 1) != 0)
        std::abort();
    gBase->Unlock();
    // The document of every set is the one database of the target.
    InstallerListesPreference([](TKivDoc*) { return gBase; });
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Init();
    (void)ready;
    {
        std::ofstream out(PreferenceDocFichier::Chemin("fuzz.prf"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PreferenceDoc prefs;
    if (prefs.InitPreference(nullptr) != 0)
        return 0;
    // The set as it stands, saved.
    if (PreferenceDocFichier::SaveDocumentPrefs(prefs, "avant.prf") != 0)
        std::abort();
    const std::vector<char> avant = Octets(PreferenceDocFichier::Chemin("avant.prf"));
    const int16_t err = PreferenceDocFichier::RestoreDocumentPrefs(prefs, "fuzz.prf");
    if (PreferenceDocFichier::SaveDocumentPrefs(prefs, "apres.prf") != 0)
        std::abort();
    if (err != 0 && Octets(PreferenceDocFichier::Chemin("apres.prf")) != avant)
        std::abort();
    PreferenceDoc relu;
    if (relu.InitPreference(nullptr) != 0 || PreferenceDocFichier::RestoreDocumentPrefs(relu, "apres.prf") != 0)
        std::abort();
    return 0;
}
