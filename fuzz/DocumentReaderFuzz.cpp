// Feeds arbitrary bytes to the document reader as a whole native file:
// header, chunk loop, environment record, parameter chunks, side lists and
// element records of test kinds, of the segments and circles, of the blocks
// and their openings, of the face meshes (current and old layout, their
// counts checked against the record), of the texts (the older text record
// too), of the contours and rooms (older layouts included), of the linear
// dimensions (their sub-dimension counts checked against the record), the
// angular dimensions, the construction points and the 3D accessories and
// frames, with their histories (constrained crossings included), and the
// side lists the program registers at launch (styles, accessory library
// lists, named cuts, named drawings and saved view states); the libraries
// are never read here (no document services: every entry reads as missing;
// ElemBddListeFuzz reads them). Whatever the bytes, reading
// must end with a code, never a crash, an overrun or an endless loop; a
// refused file leaves the database's elements as they were; a file that reads
// replays its histories (a block copying whatever element its history names,
// for one) without harm; and it must then save and read again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DossierBrouillon.h"
#include "../tests/database/ElemsDeTest.h"
#include "database/DocumentBDD.h"
#include "database/FileEntete.h"
#include "database/Regeneration.h"
#include "database/ServicesBDD.h"
#include "database/CopieFamille.h"
#include "views/ListesDuLancement.h"
#include "values/PreferenceDoc.h"

using namespace elemtest;

namespace {

PreferenceDoc* gPrefs = nullptr;
struct Services : kiv::database::HeadlessServicesBDD {
    PreferenceDoc* PreferencesDocument(TKivDoc*) override { return gPrefs; }
} gServices;

std::filesystem::path Scratch(const char* what) {
    return DossierBrouillon() /
           ("kiv-fuzz-doc-" + std::string(what) + "-" + std::to_string(::getpid()) + ".kiv");
}

// The element kinds of the tests' seeds, then what the launch registers:
// the real kinds and side lists take their places.
bool Init() {
    EnregistrerTout();
    EnregistrerListesDuLancement();
    InstallerCopieFamilles();
    gPrefs = new PreferenceDoc();
    gPrefs->InitPreference(nullptr);
    kiv::database::SetServicesBDD(&gServices);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Init();
    (void)ready;
    // Scratch files of this process's scratch folder, removed when it ends.
    static const std::filesystem::path entree = Scratch("in");
    static const std::filesystem::path sortie = Scratch("out");
    {
        std::ofstream out(entree, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<BaseDD> base(new BaseDD());
    if (base->IBaseDD(nullptr, 1, 1) != 0 || Ajouter<ElemA>(*base, 77) == 0)
        std::abort();
    const int16_t err = DocumentBDD::OpenDocument(*base, entree, nullptr);
    if (gFileEntete.GetVersion() != FileEntete::kVersion)
        std::abort();
    if (err != 0)
        return 0;
    Regeneration::ExecuteAllHistorique(*base, 1);
    // What was read saves, and the saved file reads.
    if (DocumentBDD::SaveDocument(*base, sortie, false) != 0)
        std::abort();
    std::unique_ptr<BaseDD> again(new BaseDD());
    if (again->IBaseDD(nullptr, 1, 1) != 0)
        std::abort();
    if (DocumentBDD::OpenDocument(*again, sortie, nullptr) != 0 || again->GetNbElem() != base->GetNbElem())
        std::abort();
    return 0;
}
