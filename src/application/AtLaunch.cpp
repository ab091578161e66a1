#include "application/AtLaunch.h"
#include "application/CoupeListeDocumentKiv.h"

#include "application/KivKey.h"
#include "application/ServicesBDDKiv.h"
#include "application/ServicesKitKiv.h"
#include "application/ServicesTraceKiv.h"
#include "application/TKivDoc.h"
#include "database/DessinBDD.h"
#include "database/ListesPreferenceBDD.h"
#include "database/ServicesBDD.h"
#include "platform/ImagesExternes.h"
#include "platform/dxf/MyServices.h"
#include "platform/qt/ImagesExternesQt.h"
#include "platform/Folders.h"
#include "platform/Keyboard.h"
#include "platform/UserInteraction.h"
#include "platform/qt/KeyboardStopPump.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/ListDialogs.h"
#include "platform/qt/ListDialogsQt.h"
#include "platform/qt/PrintService.h"
#include "values/ParamServices.h"
#include "values/PreferenceDoc.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cstring>
#include <memory>
#include <string>

#include "database/BaseDD.h"
#include "database/CopieFamille.h"
#include "database/ElemBase.h"
#include "database/EnvironnementTexte.h"
#include "database/Groupe.h"
#include "database/Regeneration.h"
#include "elements/BddListeGenre.h"
#include "application/ServicesBddListeKiv.h"
#include "elements/Fontes.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"
#include "foundation/Alerte.h"
#include "foundation/KivLog.h"
#include "views/ListesDuLancement.h"
#include "perspective/AireContour.h"
#include "perspective/MultiFaceFiltre.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupeListeGenre.h"
#include "perspective/BlocPers.h"
#include "perspective/InitPers.h"
#include "perspective/InstallerPersGenres.h"
#include "perspective/PersGenre.h"
#include "database/ServicesPers.h"
#include "perspective/PFace4.h"
#include "perspective/PFace4Bloc.h"
#include "perspective/PrmPers.h"
#include "views/AffichageGL.h"
#include "views/ProcDessinGL.h"
#include "views/SurfaceGL.h"
#include "views/EnvListe.h"
#include "application/ElemDDocumentKiv.h"
#include "perspective/ServicesBDDPersKiv.h"
#include "platform/Keyboard.h"
#include "platform/UserInteraction.h"
#include "platform/qt/KeyboardStopPump.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/MiseEnPageTexte.h"
#include "platform/qt/MiseEnPageTexteQt.h"
#include "values/PreferenceApp.h"
#include "values/ResSTR.h"
#include "views/ServicesAccessoire2DVues.h"
#include "views/CouleursParam.h"
#include "views/ListesVues.h"
#include "views/ProjAxo.h"
#include "views/ServicesViseurKiv.h"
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
    // The record dialogs, unless a test installed its own.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
        dynamic_cast<HeadlessListDialogs*>(&GetListDialogs()) != nullptr)
        SetListDialogs(&kiv::qt::GetListDialogsQt());
    // The print dialogs, likewise.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
        dynamic_cast<kiv::qt::HeadlessPrintDialogs*>(&kiv::qt::GetPrintDialogs()) != nullptr)
        kiv::qt::SetPrintDialogs(&kiv::qt::GetQtPrintDialogs());
}

void RemoveWindowSystem() {
    using namespace kiv::platform;
    if (&kiv::qt::GetPrintDialogs() == &kiv::qt::GetQtPrintDialogs())
        kiv::qt::SetPrintDialogs(nullptr);
    if (&GetListDialogs() == &kiv::qt::GetListDialogsQt())
        SetListDialogs(nullptr);
    if (gUserInteraction && &GetUserInteraction() == gUserInteraction.get())
        SetUserInteraction(nullptr);
    gUserInteraction.reset();
    if (gKeyboard && &GetKeyboard() == gKeyboard.get())
        SetKeyboard(nullptr);
    gKeyboard.reset();
}

// The system's text layout: fonts, their metrics and line breaking.
kiv::qt::MiseEnPageTexteQt& MiseEnPageQt() {
    static kiv::qt::MiseEnPageTexteQt service;
    return service;
}

}  // namespace

char gNewAsFirtsItem[256];
char gCurrentAsFirtsItem[256];

namespace {

std::string gEchec;

ServicesTraceKiv gServicesTrace;

// The shell's part of the parameter blocks' services, the kind of a
// document, and the fonts of the launch's font table; the rest goes on to
// the services installed before it (the drawing layer's colours).
class ParamServicesKiv : public kiv::values::ParamServices {
public:
    kiv::values::ParamServices* suivants = nullptr;

    uint32_t ColorFromClut(int16_t index) override { return suivants->ColorFromClut(index); }
    bool FontesExistent() override { return gFontes != nullptr && gFontes->EstPret(); }
    int16_t FonteNameToInd(const char* name, EShort* index) override {
        return gFontes != nullptr ? gFontes->NameToInd(name, index) : suivants->FonteNameToInd(name, index);
    }
    int16_t FonteRefToInd(int16_t reference, EShort* index) override {
        return gFontes != nullptr ? gFontes->RefToInd(reference, index) : suivants->FonteRefToInd(reference, index);
    }
    bool EchelleDessin(TDessin* dessin, int32_t& diviseur, int32_t& multiplicateur) override {
        return suivants->EchelleDessin(dessin, diviseur, multiplicateur);
    }
    bool IsLayout(TKivDoc* document) override { return document != nullptr && document->IsLayout(); }
};
ParamServicesKiv gParamServices;

void InstallerParamServices() {
    if (&kiv::values::GetParamServices() == &gParamServices)
        return;
    gParamServices.suivants = &kiv::values::GetParamServices();
    kiv::values::SetParamServices(&gParamServices);
}

void RetirerParamServices() {
    if (&kiv::values::GetParamServices() == &gParamServices)
        kiv::values::SetParamServices(gParamServices.suivants);
}

BaseDD* BaseDuDocumentKiv(TKivDoc* document) { return document != nullptr ? document->GetBase() : nullptr; }

int16_t Echec(const std::string& raison) {
    gEchec = raison;
    KivPrintf("Launch failed: %s", raison.c_str());
    return -1;
}

void CopierMessage(char* out, int16_t n) {
    std::strncpy(out, GetKivMessage(n), 255);
    out[255] = '\0';
}

}  // namespace

const char* TKivDoc_LaunchFailure() { return gEchec.c_str(); }

void SignalerImageRefusee(const char* ligne) {
    KivPrintf("%s", ligne);
}

int16_t TKivDoc_AtLaunch() {
    gEchec.clear();
    KivPrintf("Launch KIV");
    std::error_code ec;
    const std::filesystem::path programme = std::filesystem::read_symlink("/proc/self/exe", ec);
    TKivDoc::WriteJournalES(programme.string().c_str(), "Launch KIV");
    // The drawing kit's progress and the import trace go to the log.
    odSetConsoleSink(&ConsoleKitKiv());
    InstallWindowSystem();
    kiv::views::InstallerCouleursParam();
    InstallerParamServices();
    ResSTR_AtLaunch();
    if (gMess == nullptr || gMess->GetNbMax() == 0)
        return Echec("The message list (strings/1999.txt) could not be read from the resource folder " +
                     kiv::platform::GetFolders().ResourceFolder().string() + ".");
    kiv::platform::SetMiseEnPageTexte(&MiseEnPageQt());
    Fontes_AtLaunch();
    if (PreferenceApp::InitGlobalsPrefsKiv() != 0)
        return Echec("The application preferences could not be set up.");
    SetKivOptionKeySwapHook(&PreferenceApp::OptionInversee);
    // The element kinds and side lists documents hold, as the document
    // readers' fuzz targets register them too.
    EnregistrerListesDuLancement();
    SetBddListeServices(&GetServicesBddListeKiv());
    InstallerCopieFamilles();
    BaseDD::SetEcritureEnvironnement(&FileEnteteWriteTexte);
    if (ElemBase::AtLaunch() != 0 || BaseDD::AtLaunch() != 0)
        return Echec("The element database could not be set up: there is not enough memory.");
    InitKeyTable();
    CopierMessage(gNewAsFirtsItem, 403);
    CopierMessage(gCurrentAsFirtsItem, 422);
    // The perspective engine: its scratch zone, tolerances, grey-out pen and
    // anomaly report. Walls replayed from their histories need the plane
    // tolerance.
    if (InitPers() != 0)
        return Echec("The perspective engine could not take its scratch zone: there is not enough memory.");
    InstallerPFace4();
    InstallerTestsFace4Bloc();
    // The block's edges and faces for explosions and exports, cut by its own
    // masks.
    SetServicesBlocPers(&kiv::perspective::GetServicesBlocPersKiv());
    InstallerAireContour();
    // Face meshes of blocks: their visible part and filtered lines.
    SetServicesMultiFace(&kiv::perspective::GetServicesMultiFaceKiv());
    // Results back into elements, and the openings' block for snapping.
    InstallerBDDPers();
    // Every element kind's side of a run.
    kiv::perspective::InstallerPersGenres();
    kiv::database::SetServicesPers(&kiv::perspective::GetServicesPersKiv());
    kiv::database::SetServicesViseur(&kiv::views::GetServicesViseurKiv());
    kiv::views::InstallerProjections();
    kiv::database::SetServicesBDD(&GetServicesBDDKiv());
    InstallerListesPreference(&BaseDuDocumentKiv);
    // 'ispb': pictures in colour unless the screen shows 8-bit colour.
    if (gPref != nullptr) {
        const QScreen* ecran = QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
        gPref->fSwitches[4] = ecran == nullptr || ecran->depth() != 8 ? 1 : 0;
    }
    kiv::views::InstallerDessin();
    // The pictures' images for OpenGL, made when first asked for.
    if (HasOpenGL())
        CreerTableBMP();
    kiv::database::SetServicesTrace(&gServicesTrace);
    // 2D inserts: picture and PDF sizes, and the library's named drawings.
    kiv::platform::SetImagesExternes(&kiv::qt::GetImagesExternesQt());
    kiv::qt::ImagesExternesQt::SetSignalement(&SignalerImageRefusee);
    kiv::views::InstallerAccessoire2D();
    // The document's side of the named cuts: its settings and the dialog.
    SetCoupeListeDocument(&GetCoupeListeDocumentKiv());
    // A section laid on a saved view state's work plane.
    PrmPers::SetPlanEnvTravail(&EnvListe::PlanDeTravail);
    // The document's side of the named drawings and the saved view states.
    SetElemDDocument(&GetElemDDocumentKiv());
    SetEnvListeDocument(&GetEnvListeDocumentKiv());
    return 0;
}

int16_t TKivDoc_AtExit() {
    if (GetEnvListeDocument() == &GetEnvListeDocumentKiv())
        SetEnvListeDocument(nullptr);
    if (GetElemDDocument() == &GetElemDDocumentKiv())
        SetElemDDocument(nullptr);
    if (PrmPers::GetPlanEnvTravail() == &EnvListe::PlanDeTravail)
        PrmPers::SetPlanEnvTravail(nullptr);
    if (GetCoupeListeDocument() == &GetCoupeListeDocumentKiv())
        SetCoupeListeDocument(nullptr);
    if (&kiv::database::GetServicesTrace() == &gServicesTrace)
        kiv::database::SetServicesTrace(nullptr);
    kiv::views::RetirerAccessoire2D();
    if (&kiv::platform::GetImagesExternes() == &kiv::qt::GetImagesExternesQt())
        kiv::platform::SetImagesExternes(nullptr);
    if (kiv::qt::ImagesExternesQt::GetSignalement() == &SignalerImageRefusee)
        kiv::qt::ImagesExternesQt::SetSignalement(nullptr);
    kiv::views::RetirerDessin();
    LibererTableBMP();
    InstallerListesPreference(nullptr);
    kiv::database::SetServicesBDD(nullptr);
    ClearKeyTable();
    kiv::views::RetirerProjections();
    RetirerTestsFace4Bloc();
    if (&GetServicesBlocPers() == &kiv::perspective::GetServicesBlocPersKiv())
        SetServicesBlocPers(nullptr);
    RetirerBDDPers();
    RetirerAireContour();
    if (&GetServicesMultiFace() == &kiv::perspective::GetServicesMultiFaceKiv())
        SetServicesMultiFace(nullptr);
    if (kiv::database::GetServicesViseur() == &kiv::views::GetServicesViseurKiv())
        kiv::database::SetServicesViseur(nullptr);
    if (&kiv::database::GetServicesPers() == &kiv::perspective::GetServicesPersKiv())
        kiv::database::SetServicesPers(nullptr);
    kiv::perspective::RetirerPersGenres();
    DeleteBufPers();
    RetirerBilanPers();
    BaseDD::AtExit();
    ElemBase::AtExit();
    kiv::elements::RetirerTextes();
    SetBddListeServices(nullptr);
    kiv::elements::RetirerElements();
    kiv::elements::RetirerListesStyles();
    RetirerListesVues();
    RetirerParamServices();
    kiv::views::RetirerCouleursParam();
    SetKivOptionKeySwapHook(nullptr);
    PreferenceApp::ReleaseGlobalsPrefsKiv();
    Fontes_AtExit();
    kiv::platform::SetMiseEnPageTexte(nullptr);
    ResSTR_AtExit();
    RemoveWindowSystem();
    if (odConsoleSink() == &ConsoleKitKiv())
        odSetConsoleSink(nullptr);
    TKivDoc::WriteJournalES(nullptr, "Quit KIV");
    KivPrintf("Quit KIV");
    KivLogClose();
    return 0;
}
