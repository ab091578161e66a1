#include "application/AtLaunch.h"

#include "database/BaseDD.h"
#include "database/CopieFamille.h"
#include "database/ElemBase.h"
#include "database/EnvironnementTexte.h"
#include "database/Groupe.h"
#include "database/Regeneration.h"
#include "elements/BddListeGenre.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"
#include "foundation/Alerte.h"
#include "foundation/KivLog.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupeListeGenre.h"
#include "perspective/PFace4.h"
#include "values/PreferenceApp.h"
#include "values/ResSTR.h"
#include "views/CouleursParam.h"
#include "views/ListesVues.h"
#include "views/ProjAxo.h"
#include "views/TDessin.h"

int16_t TKivDoc_AtLaunch() {
    KivPrintf("Launch KIV");
    kiv::views::InstallerCouleursParam();
    ResSTR_AtLaunch();
    if (PreferenceApp::InitGlobalsPrefsKiv() != 0)
        return -1;
    SetKivOptionKeySwapHook(&PreferenceApp::OptionInversee);
    kiv::elements::EnregistrerListesStyles();
    kiv::elements::InstallerElements();
    EnregistrerBddListes();
    EnregistrerCoupeListe();
    EnregistrerListesVues();
    EnregistrerGenresFamilles();
    Regeneration::Installer();
    InstallerCopieFamilles();
    BaseDD::SetEcritureEnvironnement(&FileEnteteWriteTexte);
    if (ElemBase::AtLaunch() != 0 || BaseDD::AtLaunch() != 0)
        return -1;
    InstallerBilanPers();
    InstallerPFace4();
    kiv::views::InstallerProjections();
    kiv::views::InstallerDessin();
    return 0;
}

int16_t TKivDoc_AtExit() {
    kiv::views::RetirerDessin();
    kiv::views::RetirerProjections();
    RetirerBilanPers();
    BaseDD::AtExit();
    ElemBase::AtExit();
    kiv::elements::RetirerElements();
    kiv::elements::RetirerListesStyles();
    RetirerListesVues();
    kiv::views::RetirerCouleursParam();
    SetKivOptionKeySwapHook(nullptr);
    PreferenceApp::ReleaseGlobalsPrefsKiv();
    ResSTR_AtExit();
    KivPrintf("Quit KIV");
    KivLogClose();
    return 0;
}
