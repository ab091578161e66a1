// The program's whole launch, as main runs it: the dialog controls' classes
// first, then the document launch, the tools' and the exchange's. Every hook or service a lower library
// declares stands in one of the lists below: installed by the launch (and
// checked to be the program's own, not merely something), left at a default
// that already is the program's own, or still waiting for what builds it
// (and checked to be still the default, so that whoever builds it moves it
// to the installed ones). Nothing here installs a fake.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "application/AtLaunch.h"
#include "application/TApplicationKiV.h"
#include "application/TKiVView.h"
#include "application/TKiVWin.h"
#include "application/CoupeListeDocumentKiv.h"
#include "application/ElemDDocumentKiv.h"
#include "application/InterfaceFonction.h"
#include "application/ServicesBDDKiv.h"
#include "application/ServicesKitKiv.h"
#include "application/ServicesBddListeKiv.h"
#include "application/ServicesTraceKiv.h"
#include "application/TKivDoc.h"
#include "application/BSmallIcon.h"
#include "application/TCommandKiV.h"
#include "application/TPictButton.h"
#include "interface/PalKiV.h"
#include "interface/PalKiVPref.h"
#include "interface/PrefApp.h"
#include "interface/TPdfView.h"
#include "database/BaseDD.h"
#include "database/CleanUp.h"
#include "database/CopieBDD.h"
#include "database/DessinBDD.h"
#include "database/ElemBase.h"
#include "database/EnvironnementTexte.h"
#include "database/KbArret.h"
#include "database/ElemFabrique.h"
#include "database/ListeAnnexe.h"
#include "database/PntC.h"
#include "database/Recherche.h"
#include "database/ServicesBDD.h"
#include "database/ServicesElements.h"
#include "database/ServicesPers.h"
#include "database/ServicesViseur.h"
#include "database/VueSnap.h"
#include "elements/Accessoire2D.h"
#include "elements/Bloc.h"
#include "elements/BlocGeo.h"
#include "elements/BddListe.h"
#include "elements/CotationL.h"
#include "elements/IndexStyles.h"
#include "elements/MesurePolice.h"
#include "elements/MultiFace.h"
#include "exchange/ImportAnciens.h"
#include "exchange/LoadBiblioAcc.h"
#include "exchange/Old2DMacLoader.h"
#include "exchange/KnowLoader.h"
#include "exchange/Old3DMacLoader.h"
#include "exchange/Old3DPcLoader.h"
#include "elements/ServicesContour.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StyleCotation.h"
#include "elements/StyleTexte.h"
#include "exchange/ConversionACAD.h"
#include "exchange/EchangeAtLaunch.h"
#include "exchange/ExportPICT.h"
#include "exchange/FichierStylesTexte.h"
#include "exchange/ExportACAD.h"
#include "exchange/ProcSaveOd.h"
#include "fakes/QtTestApplication.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/BButton.h"
#include "interface/BColor.h"
#include "interface/BInsertPt.h"
#include "interface/BPopItem.h"
#include "interface/BCheckBox.h"
#include "interface/BPopMenu.h"
#include "interface/BRadio.h"
#include "interface/TKiVCalqueList.h"
#include "interface/TKiVDisclosureTriangle.h"
#include "interface/TKiVDrawingFlagList.h"
#include "interface/UBItem.h"
#include "foundation/Alerte.h"
#include "foundation/Chaine.h"
#include "foundation/TKivFile.h"
#include "interface/BEditVal.h"
#include "interface/BSlider.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/UBItem.h"
#include "geometry/Anomalie.h"
#include "geometry/PlanProj.h"
#include "geometry/Projection.h"
#include "perspective/AireContour.h"
#include "perspective/BlocPers.h"
#include "perspective/CoupeListe.h"
#include "perspective/DessinPers.h"
#include "perspective/InitPers.h"
#include "perspective/MultiFaceFiltre.h"
#include "perspective/PersGenre.h"
#include "perspective/PrmPers.h"
#include "perspective/ServicesBDDPers.h"
#include "perspective/ServicesBDDPersKiv.h"
#include "platform/Clock.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdRxSystemServices.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDwgReader.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/Folders.h"
#include "platform/ImagesExternes.h"
#include "platform/Keyboard.h"
#include "platform/ListDialogs.h"
#include "platform/Locale.h"
#include "platform/MiseEnPageTexte.h"
#include "platform/ResourceCatalogue.h"
#include "platform/UserInteraction.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/ImagesExternesQt.h"
#include "platform/qt/KeyboardStopPump.h"
#include "platform/qt/ListDialogsQt.h"
#include "platform/qt/MiseEnPageTexteQt.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/PrintService.h"
#include "platform/qt/QtUserInteraction.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FoncDefineGrid.h"
#include "interface/EditClickPt.h"
#include "interface/ElemBddListeQuestion.h"
#include "interface/PalKiVBiblio.h"
#include "interface/ElemParamEdit.h"
#include "interface/ElementEdit.h"
#include "interface/BatimentEdit.h"
#include "interface/ListeEdit.h"
#include "interface/StyleEdit.h"
#include "elements/Accessoire3D.h"
#include "elements/StyleHachure.h"
#include "perspective/ElemCoupe.h"
#include "values/UniteServices.h"
#include "interface/PalKiVDessin.h"
#include "interface/EditAllP.h"
#include "interface/PalKiVSelection.h"
#include "interface/FoncPersEdit.h"
#include "interface/ElemDEdit.h"
#include "application/ElemDDocumentKiv.h"
#include "tools/FoncPers.h"
#include "tools/FoncCrCercle.h"
#include "tools/FoncCouperBloc.h"
#include "tools/OutilsAtLaunch.h"
#include "values/ParamServices.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDocFichier.h"
#include "values/UniteListe.h"
#include "values/UniteServices.h"
#include "views/AffichageGL.h"
#include "views/Couleur.h"
#include "views/InterfaceGL.h"
#include "views/ProcDessinGL.h"
#include "views/SurfaceGL.h"
#include "views/TDessinDevice.h"
#include "views/ElemD.h"
#include "views/EnvListe.h"
#include "views/ProjAxo.h"
#include "views/ServicesAccessoire2DVues.h"
#include "views/ServicesViseurKiv.h"

namespace {

// One hook: its name and the check that what is in place is right.
struct Crochet {
    // Goes into the failure message, so it must identify the hook without the rest of the entry.
    const char* nom;
    // Run by the tests after SetUp has done the launch, not while the list is being built. True
    // means the right implementation is in place.
    std::function<bool()> juste;
};

// One hook still waiting: its name, what will build it, and the check that
// the default is still in place (none for one answer of a service whose
// other answers are installed: its headless answer cannot be told apart).
struct CrochetEnAttente {
    const char* nom;
    // Printed together with the name when the check fails, so whoever installed the hook sees
    // which piece of work this entry was waiting for.
    const char* quoi;
    // True while nothing has been installed. It may be left empty, and the test then skips the
    // entry, so an empty check keeps the hook on the list without proving anything about it.
    std::function<bool()> defaut;
};

// Compares the exact dynamic type of the object behind the reference. An object of a class derived
// from Reel does not match, so a test double that inherits from the real service is told apart
// from it.
template <class Reel, class T>
bool Est(T& objet) {
    return typeid(objet) == typeid(Reel);
}

// The class registry makes a view of class C for `signature`.
template <class C>
bool Fabrique(uint32_t signature) {
    // The cast is made before the view is deleted, as it reads the live object. A null answer from
    // Make gives a null cast and so false, and deleting null does nothing. Unlike Est, a class
    // derived from C is accepted here. The caller owns the view that Make returns, hence the
    // delete.
    kiv::qt::TView* v = kiv::qt::ClassRegistry::Get().Make(signature);
    const bool juste = dynamic_cast<C*>(v) != nullptr;
    delete v;
    return juste;
}

// The hooks the launch installs with the program's own implementation.
std::vector<Crochet> Installes() {
    using namespace kiv;
    // The entries check with different strength. Where the program's own object or function can be
    // named, its address or exact type is compared; where only "not null" is asked, the entry
    // proves that something is installed but not what. When adding a hook, prefer the address or
    // the type, since a stray replacement would pass a null test.
    return {
        // The window system.
        {"Keyboard", [] { return Est<qt::KeyboardStopPump>(platform::GetKeyboard()); }},
        {"UserInteraction", [] { return Est<qt::QtUserInteraction>(platform::GetUserInteraction()); }},
        {"ListDialogs", [] { return &platform::GetListDialogs() == &qt::GetListDialogsQt(); }},
        {"PrintDialogs", [] { return &qt::GetPrintDialogs() == &qt::GetQtPrintDialogs(); }},
        {"MiseEnPageTexte", [] { return Est<qt::MiseEnPageTexteQt>(platform::GetMiseEnPageTexte()); }},
        {"ImagesExternes", [] { return &platform::GetImagesExternes() == &qt::GetImagesExternesQt(); }},
        {"ImagesExternesQt::Signalement (the session log)",
         [] { return qt::ImagesExternesQt::GetSignalement() == &SignalerImageRefusee; }},
        // The view classes windows are made of: the shell's and the dialog
        // controls' of the interface library.
        {"ClassRegistry (the shell's views)",
         [] { return Fabrique<TKiVWin>(TKiVWin::kSignature) && Fabrique<TKiVView>(TKiVView::kSignature); }},
        {"ClassRegistry (the dialog controls)",
         [] {
             // Evaluation runs from left to right and stops at the first false, so a failure names
             // the whole entry and not the control at fault. For the up-down control and the
             // changing static text only the registration is asked with Has; the others are really
             // made, cast to their class and deleted again.
             return UBItemInitialise() && Fabrique<BEditVal>(kSignatureBEditVal) &&
                    Fabrique<BSlider>(kSignatureBSlider) &&
                    kiv::qt::ClassRegistry::Get().Has(kSignatureBUpDownControl) &&
                    kiv::qt::ClassRegistry::Get().Has(kSignatureBChangeStaticText) &&
                    Fabrique<BButton>(kSignatureBButton) && Fabrique<BRadio>(kSignatureBRadio) &&
                    Fabrique<BRadio1>(kSignatureBRadio1) && Fabrique<BCheckBox>(kSignatureBCheckBox) &&
                    Fabrique<BCheckBoxField>(kSignatureBCheckBoxField) && Fabrique<BPopMenu>(kSignatureBPopMenu) &&
                    Fabrique<BPopMenuAttach>(kSignatureBPopMenuAttach) &&
                    Fabrique<BCmdPopMenu>(kSignatureBCmdPopMenu) && Fabrique<BColor>(kSignatureBColor) &&
                    Fabrique<BSelBr>(kSignatureBSelBr) && Fabrique<BSelEp>(kSignatureBSelEp) &&
                    Fabrique<BSelTx>(kSignatureBSelTx) && Fabrique<BInsertPt>(kSignatureBInsertPt) &&
                    Fabrique<BExtCot>(kSignatureBExtCot) &&
                    Fabrique<BListElemListe>(kSignatureBListElemListe) &&
                    Fabrique<TKiVListPrefView>(kSignatureTKiVListPrefView) &&
                    Fabrique<TKiVCalqueList>(kSignatureTKiVCalqueList) &&
                    Fabrique<TKiVDrawingFlagList>(kSignatureTKiVDrawingFlagList) &&
                    Fabrique<TKiVDrawingFlagList0>(kSignatureTKiVDrawingFlagList0) &&
                    Fabrique<TKiVDrawingFlagList2>(kSignatureTKiVDrawingFlagList2) &&
                    Fabrique<TKiVDrawingFlagList3>(kSignatureTKiVDrawingFlagList3) &&
                    Fabrique<TKiVDisclosureTriangle>(kSignatureTKiVDisclosureTriangle);
         }},
        // Picture buttons, small icons and the palette window: templates
        // name them, and the palette commands reach a document from them.
        {"ClassRegistry (InitUPictButton, InitUIconKiV, InitUPalKiV)",
         [] {
             // Some classes give their signature as a constant, while the radio, diamond and arrow
             // buttons are asked for by their four characters. Either way the number must be the
             // one the class was registered under, or Make cannot find it.
             return Fabrique<TPictButton>(kSignaturePictButton) &&
                    Fabrique<TPictButtonState>(kSignaturePictButtonSt) &&
                    Fabrique<TPictRadio>(platform::FourCharCode("ptbr")) &&
                    Fabrique<TPictDiamond>(platform::FourCharCode("pctd")) &&
                    Fabrique<TPictArrow>(platform::FourCharCode("pcta")) && Fabrique<BSmallIcon>(BSmallIcon::kClasse) &&
                    Fabrique<PalKiV>(PalKiV::kSignature);
         }},
        {"Palette commands 32236, 32237 (named for the message line)",
         [] {
             // "?" is taken as the answer for a command without a name, so any other text passes.
             // The check does not look at the wording.
             return std::string(TexteCommande(kCmdOuvrirPalette, 0)) != "?" &&
                    std::string(TexteCommande(kCmdTaillePalette, 0)) != "?";
         }},
        // Values and preferences: the shell's parameter services go on to the
        // drawing layer's colours.
        {"RafraichirValeurs (the bound controls' refresh)",
         [] { return TKivDoc::GetRafraichirValeurs() == &UpdateValue; }},
        {"ParamServices",
         [] {
             // Three conditions together: the service is not the headless one nor derived from it,
             // it says that fonts exist, and its colour 1 equals what the drawing layer's
             // ColorFromClut gives. The last one shows that the call really goes on to the palette
             // and not to a constant.
             auto& s = values::GetParamServices();
             return dynamic_cast<values::HeadlessParamServices*>(&s) == nullptr && s.FontesExistent() &&
                    s.ColorFromClut(1) == ColorFromClut(1);
         }},
        {"KivStringLists", [] { return GetKivMessage(403)[0] != '\0'; }},
        {"KivOptionKeySwapHook", [] { return GetKivOptionKeySwapHook() == &PreferenceApp::OptionInversee; }},
        // The unit records' number of the application's unit: the preferences'.
        {"NumeroUniteApplication",
         [] {
             // Both pointers are tested before use, so a missing hook or missing preferences give
             // a plain failure and not a crash. The function is then called and its answer
             // compared with the preference, which proves the link and not merely the presence of
             // a function.
             ElemUnite::NumeroUniteFonction f = ElemUnite::GetNumeroUniteApplication();
             return f != nullptr && gPref != nullptr && f() == gPref->fUniteCourante.Get();
         }},
        {"ListesDuDocument", [] { return GetFonctionListesDuDocument() != nullptr; }},
        // The element database.
        {"ServicesBDD", [] { return &database::GetServicesBDD() == &GetServicesBDDKiv(); }},
        // The kinds a document's file holds: every element kind and every
        // side list.
        {"ElemFabrique (every element kind)",
         [] {
             // The kinds are listed by hand, so a new element kind must be added here as well or
             // its missing registration goes unnoticed. One kind without a factory fails the whole
             // entry.
             for (int32_t t : {ElemType::kBloc, ElemType::kPntB, ElemType::kSegment3, ElemType::kAccessoire3D,
                               ElemType::kOuv, ElemType::kGroupe, ElemType::kCercle, ElemType::kRaccordL,
                               ElemType::kRaccordT, ElemType::kAction, ElemType::kMultiFace,
                               ElemType::kContour, ElemType::kContourPiece, ElemType::kCotationL,
                               ElemType::kCotationA, ElemType::kTexte, ElemType::kAccessoire2D})
                 if (ElemFabrique::Trouver(t) == nullptr)
                     return false;
             return true;
         }},
        {"ListeAnnexe (every side list's kind)",
         [] {
             // Unlike the element kinds above, this runs over the whole range below kNbAnnexes, so
             // a side list added to the enumeration is checked without touching the test.
             for (int i = 0; i < kNbAnnexes; ++i)
                 if (ListeAnnexe::Genre(static_cast<Annexe>(i)) == nullptr)
                     return false;
             return true;
         }},
        {"ServicesBDD::SupprimerListeGL (the OpenGL display's)",
         [] { return dynamic_cast<views::ServicesBDDGL*>(&database::GetServicesBDD()) != nullptr; }},
        {"OdConsoleSink (the session log)", [] { return odConsoleSink() == &ConsoleKitKiv(); }},
        {"ServicesTrace", [] { return Est<ServicesTraceKiv>(database::GetServicesTrace()); }},
        {"ServicesElements", [] { return &database::GetServicesElements() == &elements::GetServicesElementsKiv(); }},
        {"VerificationsCleanUp",
         [] { return &database::GetVerificationsCleanUp() == &elements::GetVerificationsCleanUpKiv(); }},
        {"ServicesAccessoire", [] { return GetServicesAccessoire() == &elements::GetServicesAccessoireKiv(); }},
        {"ServicesCotationL", [] { return GetServicesCotationL() == &elements::GetServicesCotationLKiv(); }},
        {"CopieCotationProjetee", [] { return GetCopieCotationProjetee() != nullptr; }},
        {"IntersectionElement", [] { return GetIntersectionElement() != nullptr; }},
        {"TexteContient", [] { return GetTexteContient() != nullptr; }},
        {"Regeneration", [] { return BaseDD::GetRegeneration() != nullptr; }},
        {"EcritureEnvironnement", [] { return BaseDD::GetEcritureEnvironnement() == static_cast<BaseDD::EnvironnementFonction>(&FileEnteteWriteTexte); }},
        {"CopieFamilles", [] { return ElemBase::GetRegleCopieFamilles() != nullptr; }},
        {"ServicesPers", [] { return &database::GetServicesPers() == &perspective::GetServicesPersKiv(); }},
        {"ServicesViseur", [] { return database::GetServicesViseur() == &views::GetServicesViseurKiv(); }},
        {"ConvertisseurDessin", [] { return database::GetConvertisseurDessin() != nullptr; }},
        {"ConvertisseurVueSnap", [] { return database::GetConvertisseurVueSnap() != nullptr; }},
        {"BlocOuverture", [] { return GetBlocOuverture() != nullptr; }},
        // Drafting and building elements.
        {"BddListeServices", [] { return GetBddListeServices() == &GetServicesBddListeKiv(); }},
        {"IndexStyles", [] { return Est<elements::IndexStylesKiv>(elements::GetIndexStyles()); }},
        {"MesurePolice", [] { return Est<elements::MesurePoliceMiseEnPage>(elements::GetMesurePolice()); }},
        {"ServicesContour",
         [] { return &elements::GetServicesContour() == &GetServicesContourPers(); }},
        {"ServicesBlocPers", [] { return &GetServicesBlocPers() == &perspective::GetServicesBlocPersKiv(); }},
        {"ServicesMultiFace", [] { return &GetServicesMultiFace() == &perspective::GetServicesMultiFaceKiv(); }},
        {"ServicesAccessoire2D",
         [] { return &GetServicesAccessoire2D() == &views::GetServicesAccessoire2DVues(); }},
        {"TestsFace4", [] { return GetTestPresqueCoplanaire() != nullptr && GetTestConvexe() != nullptr; }},
        // Geometry and the perspective engine.
        {"FaceQuadHook", [] { return GetFaceQuadHook() != nullptr; }},
        {"ServiceProjection", [] { return GetServiceProjection() == &views::ServiceProjectionAxo(); }},
        {"AnomalieRapport", [] { return typeid(GetAnomalieRapport()) != typeid(AnomalieRapport); }},
        {"ServicesBDDPers", [] { return GetServicesBDDPers() == &GetServicesBDDPersKiv(); }},
        {"PersGenre",
         [] {
             // Two kinds, the block and the segment, are asked as samples of the registration; the
             // other kinds are not checked here.
             return perspective::GetPersGenre(ElemType::kBloc) != nullptr &&
                    perspective::GetPersGenre(ElemType::kSegment3) != nullptr;
         }},
        {"ConvertisseurDessinPers", [] { return GetConvertisseurDessinPers() != nullptr; }},
        {"HexOutput", [] { return GetHexOutput() != nullptr; }},
        // The pictures' OpenGL images: made at launch wherever OpenGL is.
        {"Picture table (OpenGL images)", [] { return TableBMPExiste() == HasOpenGL(); }},
        {"ColorConversion", [] { return GetColorConversion() != nullptr; }},
        // Views and the document.
        {"CoupeListeDocument", [] { return GetCoupeListeDocument() == &GetCoupeListeDocumentKiv(); }},
        {"ElemDDocument", [] { return GetElemDDocument() == &GetElemDDocumentKiv(); }},
        {"EnvListeDocument", [] { return GetEnvListeDocument() == &GetEnvListeDocumentKiv(); }},
        {"PlanEnvTravail", [] { return PrmPers::GetPlanEnvTravail() == &EnvListe::PlanDeTravail; }},
        // The tools and the exchange.
        {"FabriqueFonctions", [] { return GetFabriqueFonctions() == &GetFabriqueFonctionsKiv(); }},
        {"FabriqueFonctions: the selection, manipulation and chain rotation tools",
         [] {
             // The numbers are not a continuous run: 11006, 11009 and 11011 are not asked for.
             // Connait only tells whether the factory knows the number; no tool is made.
             for (int16_t c : {316, 9996, 9997, 11000, 11001, 11002, 11003, 11004, 11005, 11007, 11008, 11010,
                               11012, 11013, 11014, 11015, 11016, 11017, 11018, 11019, 11020})
                 if (!GetFabriqueFonctions()->Connait(c)) return false;
             return true;
         }},
        {"CalageTrame (the drawing grid's snap)", [] { return GetCalageTrame() == &CalerTrame; }},
        {"EditeurClic (the typed-point dialog)", [] { return GetEditeurClic() == &EditClickPtDialogue; }},
        {"FenetreRaccourcis (the keyboard-shortcut window, 31053) and its PDF view 'vpdf'",
         [] {
             // The window hook is only tested for presence, but its PDF view is really made,
             // because the window cannot be built from a template whose view class is not
             // registered.
             return TApplicationKiV::GetFenetreRaccourcis() != nullptr &&
                    Fabrique<TPdfView>(platform::FourCharCode("vpdf"));
         }},
        {"EditeurElemParam (the default-attribute dialog)",
         [] { return GetEditeurElemParam() == &EditerElemParam; }},
        {"EditeurBloc3Z (the edge-height dialog)", [] { return GetEditeurBloc3Z() == &BlocEdit3Z; }},
        {"EditeurHuisserie (the frame dialog)", [] { return GetEditeurHuisserie() == &HuiEdit; }},
        {"EditeurStyleTexte (the text-style dialog)",
         [] { return elements::GetEditeurStyleTexte() == &StyleTexteEdit; }},
        {"EditeurStyleCotation (the dimension-style dialog)",
         [] { return elements::GetEditeurStyleCotation() == &StyleCotationEdit; }},
        {"EditeurStyleHachure (the hatch-style dialog)",
         [] { return elements::GetEditeurStyleHachure() == &StyleHachureEdit; }},
        {"ServicesBDD::EditCalque, EditReglageCalque (the layer and layer-setting dialogs)",
         [] {
             // The layer and the layer setting have separate editors; both must be in place for
             // the entry to pass.
             return ServicesBDDKiv::GetEditeurCalque() == &CalqueEdit &&
                    ServicesBDDKiv::GetEditeurReglageCalque() == &ReglageCalqueEdit;
         }},
        {"EditeurCoupe (the cut-setting dialog)", [] { return GetEditeurCoupe() == &CoupeEdit; }},
        {"UniteServices (the unit dialog)",
         [] { return !Est<values::HeadlessUniteServices>(values::GetUniteServices()); }},
        {"PalKiV builders of the drafting and building palettes",
         [] {
             // Each palette number must lead to its own builder function, compared by address. Two
             // builders swapped between palettes would fail here, where a test for "not null"
             // would let them through.
             return PalKiV::GetBuilder(1003) == &InitPalBloc && PalKiV::GetBuilder(1004) == &InitPalOuv &&
                    PalKiV::GetBuilder(1008) == &InitPalRaccord && PalKiV::GetBuilder(1064) == &InitPalRaccordSeg &&
                    PalKiV::GetBuilder(1012) == &InitPalSeg && PalKiV::GetBuilder(1013) == &InitPalCer &&
                    PalKiV::GetBuilder(1014) == &InitPalCot && PalKiV::GetBuilder(1018) == &InitPalDeformerBloc &&
                    PalKiV::GetBuilder(1023) == &InitPalTexte && PalKiV::GetBuilder(1047) == &InitPalPntB &&
                    PalKiV::GetBuilder(1048) == &InitPalContour;
         }},
        {"GestionnaireCommandes",
         [] {
             // The handlers are checked in three ways. These five only need some function that
             // treats their commands; the circle and the cut below must also recognise commands
             // with their own test function; the file handler must be the one the exchange library
             // supplies.
             for (Gestionnaire g : {Gestionnaire::kSegment, Gestionnaire::kCercle, Gestionnaire::kPlan,
                                    Gestionnaire::kZoom, Gestionnaire::kPers})
                 if (GetGestionnaireCommandes(g).traiter == nullptr)
                     return false;
             // This looks at connait, the function that tells whether a command belongs to the
             // handler, whereas the loop above looked at traiter, which carries it out. A handler
             // needs the first to be right for commands to reach the second.
             if (GetGestionnaireCommandes(Gestionnaire::kCercle).connait != &EstCommandeCercle)
                 return false;
             if (GetGestionnaireCommandes(Gestionnaire::kCoupe).connait != &EstCommandeCoupe)
                 return false;
             // GestionnaireFichier() hands back the exchange library's own handler, so comparing
             // the traiter of both shows that the exchange's launch has installed it.
             return GetGestionnaireCommandes(Gestionnaire::kFile).traiter ==
                    kiv::exchange::GestionnaireFichier().traiter;
         }},
        {"ImportateurAnciens (and the loaders it tries)",
         [] {
             // Loaders are found by position, so the check ties each one to its slot: 0 for the 2D
             // Mac loader and 1 for the 3D Mac loader. The entry below does the same for slots 2
             // and 3, so a loader inserted at the front would make both entries fail.
             return TKivDoc::GetImportateurAnciens() == &kiv::exchange::LireAnciens &&
                    KnowLoader::GetFormat(0) == &Old2DMacLoader::Fabriquer &&
                    KnowLoader::GetFormat(1) == &Old3DMacLoader::Fabriquer;
         }},
        {"KnowLoader formats of File > Import… (old PC drawings)",
         [] {
             // Kept apart from slots 0 and 1 so that a failure tells whether the Mac or the PC
             // loaders are out of place.
             return KnowLoader::GetFormat(2) == &Old2DPcLoader::Fabriquer &&
                    KnowLoader::GetFormat(3) == &Old3DPcLoader::Fabriquer;
         }},
        {"ImportercAccessory (and its old libraries)",
         [] { return kiv::exchange::GetImportercAccessory() == &kiv::exchange::ImportercAccessory; }},
        {"LecteurImport (earlier drawings, point files)",
         [] {
             // Each format number has its own reader. Both are compared by address, so swapping
             // the two would be caught even though neither is null.
             return TKivDoc::GetLecteurImport(TKivDoc::kFormatAncien) == &kiv::exchange::ImporterAncien &&
                    TKivDoc::GetLecteurImport(TKivDoc::kFormatPointsTexte) == &kiv::exchange::LirePointsImport;
         }},
        {"Exporteur (every written format)",
         [] {
             // One row for each format and its writer. The two Q3D formats share a single function
             // on purpose of this table, so WriteQd3dFile appears twice. DWG has no row: it stands
             // in the waiting list, where its writer is expected to be null.
             const std::pair<int16_t, TKivDoc::Exporteur> ecrivains[] = {
                 {TKivDoc::kFormatPICTbmp, &exchange::WritePICTbmpFile},
                 {TKivDoc::kFormatJPEG, &exchange::WriteJPGFile},
                 {TKivDoc::kFormatPICTvec, &exchange::WritePICTvecFile},
                 {TKivDoc::kFormatMetre, &exchange::ExporterMetre},
                 {TKivDoc::kFormatHPGL2, &exchange::ExporterHPGL2},
                 {TKivDoc::kFormatQ3DB, &exchange::WriteQd3dFile},
                 {TKivDoc::kFormatQ3DT, &exchange::WriteQd3dFile},
                 {TKivDoc::kFormatVRML, &exchange::ExporterVRML},
                 {TKivDoc::kFormatDXF, &exchange::ExporterDXF},
                 {TKivDoc::kFormatDXFBinaire, &exchange::ExporterDXFBinaire},
             };
             // A format with no writer answers something other than the expected address, so a
             // missing writer and a wrong one both end here. The format number itself is not
             // reported.
             for (const auto& [format, ecrivain] : ecrivains)
                 if (TKivDoc::GetExporteur(format) != ecrivain)
                     return false;
             return true;
         }},
        {"FichierStylesTexte",
         [] { return TKivDoc::GetFichierStylesTexte() == &exchange::TextStylesImportExportText; }},
        {"PontDWG (the DWG and DXF import)", [] { return TKivDoc::GetPontDWG() == &exchange::ODRead; }},
        {"OdDbDatabase::setDwgReader (the DWG converter, stopped by the read's Escape)",
         [] {
             // Two links are needed: the database must use the exchange's reader, and that reader
             // must carry the stop function. With the first alone, a conversion would run but
             // Escape would not reach it.
             return OdDbDatabase::dwgReader() == &exchange::LecteurDWG() &&
                    exchange::LecteurDWG().stopHook() == &exchange::ArretDWG;
         }},
        {"ExportBlocOd (the DXF export of blocks)", [] { return GetExportBlocOd() == &exchange::OdWriteBloc; }},
    };
}

// The hooks whose default is already the program's own: the launch leaves
// them alone, and nothing may have replaced them.
std::vector<Crochet> DefautsDuProgramme() {
    using namespace kiv;
    // Two forms of default appear here. Some services always have an object, so its exact type or
    // address is compared. For others a null hook is the normal state and means that the owner
    // falls back on its own behaviour, so null is the right answer and not a gap.
    return {
        {"Folders (the XDG folders)", [] { return Est<platform::XdgFolders>(platform::GetFolders()); }},
        {"Locale (the system's)", [] { return Est<platform::SystemLocale>(platform::GetLocale()); }},
        {"Clock (the system's)", [] { return Est<platform::SystemClock>(platform::GetClock()); }},
        {"ResourceCatalogue (the resource files)",
         [] { return Est<platform::FileResourceCatalogue>(platform::GetResourceCatalogue()); }},
        {"ColorTableSource (the resource tables)",
         [] { return Est<ResourceColorTables>(GetColorTableSource()); }},
        {"PointsSurOuverture (the database's own search)",
         [] { return GetPointsSurOuverture() == nullptr; }},
        {"RejeuHistoriques (the regeneration)", [] { return GetRejeuHistoriques() == nullptr; }},
        {"KbArretIntervalleSource (the application preferences)",
         [] { return GetKbArretIntervalleSource() == nullptr; }},
        {"SourceFreeMem (the system's available memory)", [] { return GetSourceFreeMem() == nullptr; }},
        // The kit's system services are given by the import for the time of
        // one conversion: none outside it.
        {"odInitialize (the drawing kit's system services, per conversion)",
         [] {
             // The absence of services can only be seen through the exception:
             // odrxSystemServices() throws an OdError when none is set. Only that type is caught,
             // so another kind of exception is not mistaken for the expected state.
             try {
                 odrxSystemServices();
             } catch (const OdError&) {
                 return true;
             }
             // Reached when the call returned normally, which means that system services are still
             // in place outside a conversion.
             return false;
         }},
        {"ModalDialogs (the window system's)", [] { return Est<qt::EventLoopModalDialogs>(qt::GetModalDialogs()); }},
        {"InterfaceGL (the system's OpenGL and GLU)", [] { return &views::GL() == &views::InterfaceGLSysteme(); }},
        // The library palettes' refresh and the dialog of a library entry.
        {"TKivDoc::RafraichirBibliotheque (the library palettes)",
         [] { return TKivDoc::GetRafraichirBibliotheque() == &RafraichirPaletteBibliotheque; }},
        {"ServicesBDD::EditElement (the drafting element dialogs)",
         [] { return ServicesBDDKiv::GetEditeurElement() == &EditerElement; }},
        {"ElemBddListe::Question (the library entry's dialog 1058)",
         [] { return GetQuestionEntreeBibliotheque() == &ElemBddListeQuestion; }},
        // Only tests install one, to fail on a control a window lacks; the
        // program reads the binding helpers' answers.
        {"LiaisonManqueeHook (none)", [] { return !GetLiaisonManqueeHook(); }},
        // The document's preference windows and their pages.
        {"TKivDoc::OuvreurPage (the preference pages)", [] { return TKivDoc::GetOuvreurPage() == &OuvrirPagePref; }},
        {"TApplicationKiV::OuvreurPageApp (the application's preference window 'PRFA')",
         [] { return TApplicationKiV::GetOuvreurPageApp() == &OuvrirPagePrefApp; }},
        {"ElemDDocumentKiv::EditeurDessin (the named-drawing dialogs 1009 and 1063)",
         [] { return ElemDDocumentKiv::GetEditeurDessin() == &EditerElemD; }},
        {"FoncPers::DialoguePers (the perspective dialog 1024)",
         [] { return FoncPers::GetDialoguePers() == &EditerPers; }},
        {"BaseDD::EditeurSelection (the dialogs of a selection of several elements)",
         [] { return BaseDD::GetEditeurSelection() == &EditerSelection; }},
        {"PalKiV builders of the selection, view and OpenGL palettes",
         [] {
             // Compared by function address as for the drafting palettes, but kept in this list
             // because the launch is expected to leave these builders as they are.
             return PalKiV::GetBuilder(1010) == &InitPalSel && PalKiV::GetBuilder(1026) == &InitPalSel2 &&
                    PalKiV::GetBuilder(1025) == &InitPalRot && PalKiV::GetBuilder(1015) == &InitPalGreen &&
                    PalKiV::GetBuilder(1019) == &InitPalProj && PalKiV::GetBuilder(1065) == &InitPalSelCrit &&
                    PalKiV::GetBuilder(1068) == &InitPalOpenGL;
         }},
    };
}

// The hooks whose real side is not built yet, with what builds it.
std::vector<CrochetEnAttente> EnAttente() {
    using namespace kiv;
    // When a writer is installed for this format, the check turns false and the test asks for the
    // entry to be moved. The entry then belongs in Installes(), as a row of the export table with
    // the address of its writer.
    return {
        {"Exporteur (DWG)", "a DWG writer (the drawing kit writes DXF only)",
         [] { return TKivDoc::GetExporteur(TKivDoc::kFormatDWG) == nullptr; }},
    };
}

// Runs the whole launch before each test and the matching exits after it, so that each test sees
// the hooks as a fresh launch leaves them. The steps follow the order of the libraries: classes
// and interface first, then the drawing system, the document, the tools and the exchange. The
// exits go the other way round. The hooks are shared by the whole process, so a test that left
// them installed would change what the next one finds.
class ProgramLaunch : public testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before any widget or window exists, and the checks of
        // the class registry make real views.
        TestQApplication();
        // Registers the classes before the steps below, so that a window made from a template
        // during the launch can find them. It gives no code to check.
        InitUClassesKiV();
        // A failed ASSERT leaves SetUp at once and GoogleTest then skips the test body, so no hook
        // is judged after half a launch. TearDown still runs in that case, so the exits may follow
        // a launch that stopped early.
        ASSERT_EQ(TInterface_AtLaunch(), 0);
        ASSERT_EQ(TDessinDevice::InitDessinSystem(), 0);
        // The document launch comes before the tools' and the exchange's, and TearDown undoes them
        // in the opposite order. A new launch step should keep to this pairing.
        ASSERT_EQ(TKivDoc_AtLaunch(), 0);
        ASSERT_EQ(TOutils_AtLaunch(), 0);
        ASSERT_EQ(TEchange_AtLaunch(), 0);
    }
    void TearDown() override {
        // Last installed, first removed: the exchange and the tools let go of their hooks while
        // the document's services are still in place.
        TEchange_AtExit();
        TOutils_AtExit();
        // EXPECT and not ASSERT, so the drawing system is released below even when the document's
        // exit reports an error.
        EXPECT_EQ(TKivDoc_AtExit(), 0);
        TDessinDevice::ReleaseDessinSystem();
    }
};

TEST_F(ProgramLaunch, EveryInstalledHookIsTheProgramsOwn) {
    // EXPECT in the loop lets it go on after a failure, so one run names every hook that is wrong
    // and not just the first.
    for (const Crochet& c : Installes())
        EXPECT_TRUE(c.juste()) << c.nom << " is not the program's own after the launch";
}

// The DWG bridge finds its converter and a Node.js that runs it.
TEST_F(ProgramLaunch, TheDwgBridgeFindsItsConverter) {
    // Depends on the machine as well as on the code: an empty path means the converter script was
    // not found, and the message tells how to install it.
    EXPECT_FALSE(OdDwgReader::converterScript().empty())
        << "the DWG converter is not installed: run tools/install-deps (npm ci in tools/dwg)";
    // The major version is compared as a number, so 18 fails while 20 and 22 pass. Nothing is
    // converted here; the test only shows that the tools for it are present.
    EXPECT_GE(OdDwgReader::nodeMajorVersion(OdDwgReader::nodeProgram()), 20)
        << "the DWG converter needs Node.js 20 or later on PATH";
}

// Templates name the dialog controls by their signatures: the classes are
// registered before the launch makes any window.
TEST_F(ProgramLaunch, TheDialogControlClassesAreRegistered) {
    // Asked separately from the registry, so that a failure tells whether the initialisation as a
    // whole or a single class is missing.
    EXPECT_TRUE(UBItemInitialise());
    const kiv::qt::ClassRegistry& registre = kiv::qt::ClassRegistry::Get();
    // A small sample of signatures, tested by Has alone without making a view; Installes() goes
    // further and makes most of the controls. The loop reports a missing one by its number in
    // hexadecimal.
    for (const uint32_t signature : {kiv::platform::FourCharCode("btbv"), kSignatureBEditVal,
                                     kSignatureBUpDownControl, kSignatureBChangeStaticText, kSignatureBSlider})
        EXPECT_TRUE(registre.Has(signature)) << std::hex << signature;
}

TEST_F(ProgramLaunch, HooksWhoseDefaultIsTheProgramsOwnAreLeftInPlace) {
    // The reverse of the test of installed hooks: a failure here means that the launch or some
    // library has put something in the place of a default.
    for (const Crochet& c : DefautsDuProgramme())
        EXPECT_TRUE(c.juste()) << c.nom << " was replaced";
}

// A hook of this list that the launch starts installing belongs with the
// installed ones (and its check there).
TEST_F(ProgramLaunch, HooksStillWaitingAreStillTheDefault) {
    for (const CrochetEnAttente& c : EnAttente()) {
        // An empty std::function is false here. Calling one would throw std::bad_function_call, so
        // entries without a check have to be passed over.
        if (c.defaut) {
            // A failure is not a defect in the new hook but a reminder: the entry has to move to
            // Installes() with a check that recognises the real implementation.
            EXPECT_TRUE(c.defaut()) << c.nom << " (" << c.quoi << ") is now installed: move it to the installed hooks";
        }
    }
}

// The exit removes what the launch installed: the database's, the tools'
// and the exchange's hooks fall back to their defaults.
TEST(ProgramExit, TheExitRemovesTheInstalledHooks) {
    // A plain TEST without the fixture, because the exits are the thing under test: they must run
    // inside the body, before the checks, and the fixture's TearDown would run them a second time.
    // Only the document, the tools and the exchange are launched, the three whose exits are called
    // below.
    TestQApplication();
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
    ASSERT_EQ(TOutils_AtLaunch(), 0);
    ASSERT_EQ(TEchange_AtLaunch(), 0);
    // The same order as the fixture's TearDown: the exchange, then the tools, then the document.
    // The checks below are made only after all three.
    TEchange_AtExit();
    TOutils_AtExit();
    ASSERT_EQ(TKivDoc_AtExit(), 0);
    // This getter returns a reference, so there is no null to look for. The test asks that the
    // object answered is no longer the program's own.
    EXPECT_NE(&kiv::database::GetServicesBDD(), &GetServicesBDDKiv());
    // Here the state without a launch is a null pointer, so null is compared directly. The same
    // holds for the DWG reader, the grid's snap and the document's import and export hooks below.
    EXPECT_EQ(GetFabriqueFonctions(), nullptr);
    EXPECT_EQ(OdDbDatabase::dwgReader(), nullptr);
    EXPECT_EQ(GetCalageTrame(), nullptr);
    // One format stands for the export table and, below, one for the import readers; the other
    // formats are not asked again.
    EXPECT_EQ(TKivDoc::GetExporteur(TKivDoc::kFormatVRML), nullptr);
    EXPECT_EQ(TKivDoc::GetFichierStylesTexte(), nullptr);
    EXPECT_EQ(TKivDoc::GetImportateurAnciens(), nullptr);
    EXPECT_EQ(TKivDoc::GetLecteurImport(TKivDoc::kFormatAncien), nullptr);
    // The handler is returned as a record and not as a pointer, so its removal shows in the null
    // traiter function. The file handler and the cut handler are both asked.
    EXPECT_EQ(GetGestionnaireCommandes(Gestionnaire::kFile).traiter, nullptr);
    EXPECT_EQ(GetGestionnaireCommandes(Gestionnaire::kCoupe).traiter, nullptr);
    // Compared by type, as at launch: once the document's exit is done, the interaction service
    // must no longer be exactly the Qt one.
    EXPECT_FALSE(Est<kiv::qt::QtUserInteraction>(kiv::platform::GetUserInteraction()));
    EXPECT_EQ(GetCoupeListeDocument(), nullptr);
    // Only asks that the session log's function is gone; what the hook holds afterwards is left
    // open.
    EXPECT_NE(kiv::qt::ImagesExternesQt::GetSignalement(), &SignalerImageRefusee);
}

}  // namespace
