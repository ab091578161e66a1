// Feeds arbitrary bytes to the reader of the folder table ("Folders.prf",
// identifier TAB path per line), then asks it for the identifiers its lines
// name and for a new folder's; the same bytes are then read as the
// last-opened-document file ("LastOpen.prf", which names a folder of that
// table). Whatever the bytes, the reading ends without crash or overrun; a
// folder always gets a positive identifier that names it back, never
// another folder's; the last-opened name fits its 64 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBrouillon.h"
#include "foundation/TFileName.h"
#include "platform/PosixPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DossiersBrouillon dossiers;
    kiv::platform::SetFolders(&dossiers);
    const std::string texte(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(kiv::platform::PreferenceFile("Folders.prf"), std::ios::binary | std::ios::trunc);
        out.write(texte.data(), static_cast<std::streamsize>(texte.size()));
    }
    kiv::platform::ForgetFolderIds();
    // Every number at the start of a line, asked for.
    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos)
            fin = texte.size();
        int64_t id = 0;
        for (size_t i = debut; i < fin && i < debut + 10 && texte[i] >= '0' && texte[i] <= '9'; ++i)
            id = id * 10 + (texte[i] - '0');
        if (id > 0 && id <= INT32_MAX)
            (void)kiv::platform::FolderOfId(static_cast<int32_t>(id));
        debut = fin + 1;
    }
    // A folder the table may already hold under another name.
    const std::filesystem::path dossier = DossierBrouillon() / "un" / "dossier";
    const int32_t id = kiv::platform::FolderIdOf(dossier);
    if (id <= 0)
        std::abort();
    const auto retour = kiv::platform::FolderOfId(id);
    if (!retour || *retour != dossier.lexically_normal())
        std::abort();
    {
        std::ofstream out(kiv::platform::PreferenceFile("LastOpen.prf"), std::ios::binary | std::ios::trunc);
        out.write(texte.data(), static_cast<std::streamsize>(texte.size()));
    }
    int16_t volume = 0;
    int32_t folder = 0;
    unsigned char nom[256] = {};
    if (GetLastOpen(&volume, &folder, nom) == 0 && (nom[0] == 0 || nom[0] > 63))
        std::abort();
    kiv::platform::SetFolders(nullptr);
    return 0;
}
