/*
 * Links the library lists to the documents: most calls check the document for null and forward to
 * it, so a list without a document gets null, false or no effect. Loading a library takes more
 * work, with a second attempt through the importer of older drawings when the detached reader
 * fails. Opening a library as a window is put off to the event loop through the global application
 * object.
 */
#include "application/ServicesBddListeKiv.h"

#include <unistd.h>

#include <QTimer>
#include <new>
#include <string>
#include <system_error>

#include "application/TApplicationKiV.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "platform/PosixPath.h"
#include "values/ElemParam.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"

namespace {

// Back to the idle tool.
constexpr int32_t kCmdOutilRepos = 9998;

}  // namespace

// On failure the caller gets the detached reader's own code, kept in err, whatever stopped the
// second attempt. *base is cleared first, so that a non-null value after the read can only come
// from the reader.
int16_t ServicesBddListeKiv::ChargerBibliotheque(const TFileName& file, BaseDD** base) {
    if (base == nullptr)
        return -1;
    *base = nullptr;
    const std::filesystem::path chemin = file.GetPosixPath();
    if (chemin.empty())
        return -1;
    const int16_t err = DocumentBDD::LireBaseDetachee(chemin, base);
    if (err == 0 || *base != nullptr || TKivDoc::GetImportateurAnciens() == nullptr)
        return err;
    // A library that is not a document may be a drawing of an earlier
    // generation (the old accessories are converted into such drawings):
    // read into a document of its own, then saved and read back as a
    // database of no document (the reading document's lists name it as
    // their owner).
    try {
        TKivDoc lecteur;
        if (TKivDoc::GetImportateurAnciens()(lecteur, chemin) != 0 || lecteur.GetBase() == nullptr)
            return err;
        // The process number keeps two running programs apart and the counter two loads within one
        // program, so no copy overwrites another still in use.
        static uint32_t numero = 0;
        std::error_code ec;
        const std::filesystem::path copie = std::filesystem::temp_directory_path(ec) /
                                            ("kiv-library-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(++numero) + ".kiv");
        if (ec)
            return err;
        int16_t e = DocumentBDD::SaveDocument(*lecteur.GetBase(), copie, false);
        if (e == 0)
            e = DocumentBDD::LireBaseDetachee(copie, base);
        // Removed whether or not the save and the read succeeded; the outcome is already held in
        // e.
        std::filesystem::remove(copie, ec);
        return e == 0 ? 0 : err;
    } catch (const std::bad_alloc&) {
        return err;
    }
}

bool ServicesBddListeKiv::FichierDocument(TKivDoc* document, TFileName& file) {
    if (document == nullptr || document->IsUntitled())
        return false;
    const std::string chemin = kiv::platform::FromPosixPath(document->File());
    return file.IFileName(chemin.c_str(), 0, 0) == 0 || file.IsSet();
}

int16_t ServicesBddListeKiv::CheminNouvelleEntree(uint32_t quoi) {
    if (gPref == nullptr)
        return ElemBddListe::kRelatifApplication;
    const int32_t choix = quoi == BddListe::kAcc2 ? gPref->fChemins2D : gPref->fChemins3D;
    // A stored preference outside the range kRelatifApplication to kAbsolu falls back to
    // kRelatifApplication, so the narrowing cast sees only known values.
    return choix >= ElemBddListe::kRelatifApplication && choix <= ElemBddListe::kAbsolu
               ? static_cast<int16_t>(choix)
               : ElemBddListe::kRelatifApplication;
}

BaseDD* ServicesBddListeKiv::GetBaseDocument(TKivDoc* document) {
    return document != nullptr ? document->GetBase() : nullptr;
}

void ServicesBddListeKiv::MiseAJourPalette(TKivDoc* document, int16_t palette, int32_t) {
    if (document != nullptr)
        document->UpdatePalBibliotheque(palette);
}

void ServicesBddListeKiv::RetourOutilRepos(TKivDoc* document) {
    if (document != nullptr)
        document->PostCommand(kCmdOutilRepos);
}

void ServicesBddListeKiv::OublierBibliothequeParDefaut(TKivDoc* document, uint32_t quoi) {
    PreferenceDoc* prefs = document != nullptr ? document->GetPreferences() : nullptr;
    if (prefs == nullptr)
        return;
    // Only the parameter block that matches the list's kind is reset, and only if it exists;
    // another kind leaves the preferences untouched.
    if (quoi == BddListe::kAcc3 && prefs->fAcc3Param != nullptr)
        prefs->fAcc3Param->fAccessoire.Set(uint32_t(0));
    else if (quoi == BddListe::kHui3 && prefs->fHuiParam != nullptr)
        prefs->fHuiParam->fHuisserie.Set(uint32_t(0));
    else if (quoi == BddListe::kAcc2 && prefs->fAcc2Param != nullptr)
        prefs->fAcc2Param->fInsert.Set(uint32_t(0));
}

void ServicesBddListeKiv::Tracer(TKivDoc* document, int16_t niveau) {
    if (document != nullptr)
        document->Tracer(int32_t(niveau));
}

uint32_t ServicesBddListeKiv::QuestionEntree(TKivDoc*, const char*, const char*) {
    return 0;
}

int16_t ServicesBddListeKiv::OuvrirDocument(const TFileName& file) {
    const std::filesystem::path chemin = file.GetPosixPath();
    if (chemin.empty())
        return -1;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(chemin, ec))
        return -43;
    // The path is captured by value because the lambda runs after this call has returned. The 0
    // below therefore means that the opening is queued, not that it succeeded, and the application
    // is tested again when the timer fires.
    QTimer::singleShot(0, [chemin] {
        if (gApplicationKiV != nullptr)
            gApplicationKiV->OuvrirDocuments({chemin});
    });
    return 0;
}

ServicesBddListeKiv& GetServicesBddListeKiv() {
    static ServicesBddListeKiv services;
    return services;
}
