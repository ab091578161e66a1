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
#include "perspective/PFace4Bloc.h"
#include "platform/Keyboard.h"
#include "platform/UserInteraction.h"
#include "platform/qt/KeyboardStopPump.h"
#include "platform/qt/QtUserInteraction.h"
#include "values/PreferenceApp.h"
#include "values/ResSTR.h"
#include "views/CouleursParam.h"
#include "views/ListesVues.h"
#include "views/ProjAxo.h"
#include "views/TDessin.h"

#include <QApplication>

#include <memory>

namespace {

// The window system's side of the keyboard poll of long walks and of the
// dialogs, alerts and message line. A service that someone installed before
// the launch (the headless driver of GUI tests) stays in place.
std::unique_ptr<kiv::qt::KeyboardStopPump> gKeyboard;
std::unique_ptr<kiv::qt::QtUserInteraction> gUserInteraction;

void InstallWindowSystem() {
    using namespace kiv::platform;
    if (dynamic_cast<HeadlessKeyboard*>(&GetKeyboard()) != nullptr) {
        // Without an event loop the pump sees no key: the headless answer.
        gKeyboard = std::make_unique<kiv::qt::KeyboardStopPump>();
        SetKeyboard(gKeyboard.get());
    }
    // Dialogs need the widgets' application.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
        &GetUserInteraction() == &GetHeadlessUserInteraction()) {
        gUserInteraction = std::make_unique<kiv::qt::QtUserInteraction>();
        SetUserInteraction(gUserInteraction.get());
    }
}

void RemoveWindowSystem() {
    using namespace kiv::platform;
    if (gUserInteraction && &GetUserInteraction() == gUserInteraction.get())
        SetUserInteraction(nullptr);
    gUserInteraction.reset();
    if (gKeyboard && &GetKeyboard() == gKeyboard.get())
        SetKeyboard(nullptr);
    gKeyboard.reset();
}

}  // namespace

int16_t TKivDoc_AtLaunch() {
    KivPrintf("Launch KIV");
    InstallWindowSystem();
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
    InstallerTestsFace4Bloc();
    kiv::views::InstallerProjections();
    kiv::views::InstallerDessin();
    return 0;
}

int16_t TKivDoc_AtExit() {
    kiv::views::RetirerDessin();
    kiv::views::RetirerProjections();
    RetirerTestsFace4Bloc();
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
    RemoveWindowSystem();
    KivPrintf("Quit KIV");
    KivLogClose();
    return 0;
}
