// The KiV program.
//
// The window system front end is not there yet: for now the program runs the
// launch and exit routines that exist and reports what it did.
#include <cstdio>

#include "database/BaseDD.h"
#include "database/CopieFamille.h"
#include "database/ElemBase.h"
#include "database/EnvironnementTexte.h"
#include "database/Groupe.h"
#include "database/Regeneration.h"
#include "elements/BddListeGenre.h"
#include "elements/StylesAnnexes.h"
#include "foundation/KivLog.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupeListeGenre.h"
#include "perspective/PFace4.h"
#include "platform/Folders.h"
#include "values/PreferenceApp.h"
#include "values/ResSTR.h"
#include "views/CouleursParam.h"
#include "views/ListesVues.h"

namespace {

void Launch() {
    using namespace kiv::platform;
    Folders& folders = GetFolders();
    std::printf("KiV: launch\n");
    std::printf("  preferences: %s\n", folders.PreferencesFolder().c_str());
    std::printf("  diagnostics: %s\n", folders.DiagnosticFolder().c_str());
    std::printf("  resources:   %s\n", folders.ResourceFolder().c_str());

    KivPrintf("Launch KIV");
    std::printf("  log started: %s\n", DiagnosticFile("KIV.OUT").c_str());
    kiv::views::InstallerCouleursParam();
    std::printf("  colour tables built\n");
    ResSTR_AtLaunch();
    std::printf("  message lists loaded\n");
    if (PreferenceApp::InitGlobalsPrefsKiv() == 0)
        std::printf("  application preferences read: %s\n", PreferenceApp::CheminFichier().c_str());
    else
        std::printf("  application preferences could not be made\n");
    kiv::elements::EnregistrerListesStyles();
    EnregistrerBddListes();
    EnregistrerCoupeListe();
    EnregistrerListesVues();
    EnregistrerGenresFamilles();
    Regeneration::Installer();
    InstallerCopieFamilles();
    BaseDD::SetEcritureEnvironnement(&FileEnteteWriteTexte);
    if (ElemBase::AtLaunch() == 0 && BaseDD::AtLaunch() == 0)
        std::printf("  element classes and the clipboard database ready\n");
    else
        std::printf("  element classes could not be made\n");
    InstallerBilanPers();
    InstallerPFace4();
    std::printf("  geometry anomalies report to the perspective report\n");
}

void Exit() {
    RetirerBilanPers();
    BaseDD::AtExit();
    ElemBase::AtExit();
    kiv::elements::RetirerListesStyles();
    kiv::views::RetirerCouleursParam();
    if (const int16_t err = PreferenceApp::ReleaseGlobalsPrefsKiv(); err != 0)
        std::printf("  application preferences could not be saved (error %d)\n", err);
    else
        std::printf("  application preferences saved\n");
    ResSTR_AtExit();
    KivPrintf("Quit KIV");
    KivLogClose();
    std::printf("KiV: exit\n");
}

}  // namespace

int main() {
    Launch();
    std::printf("KiV: no window system front end yet\n");
    Exit();
    return 0;
}
