#include "interface/InterfaceAtLaunch.h"

#include "application/TApplicationKiV.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "interface/EditAllP.h"
#include "interface/EditClickPt.h"
#include "interface/ElemDEdit.h"
#include "application/ElemDDocumentKiv.h"
#include "interface/FoncPersEdit.h"
#include "interface/ElemBddListeQuestion.h"
#include "interface/PalKiVBiblio.h"
#include "elements/BddListe.h"
#include "interface/ElemParamEdit.h"
#include "interface/ElementEdit.h"
#include "interface/BatimentEdit.h"
#include "interface/StyleEdit.h"
#include "interface/ListeEdit.h"
#include "elements/StyleCotation.h"
#include "elements/StyleHachure.h"
#include "elements/StyleTexte.h"
#include "elements/Accessoire3D.h"
#include "elements/Bloc.h"
#include "application/ServicesBDDKiv.h"
#include "interface/PalKiVDessin.h"
#include "interface/PalKiVSelection.h"
#include "interface/PalKiV.h"
#include "interface/PalKiVPref.h"
#include "interface/UBItem.h"
#include "interface/PrefApp.h"
#include "interface/PrefLayer.h"
#include "interface/TPdfView.h"
#include "application/InterfaceFonction.h"
#include "tools/FoncPers.h"
#include "values/ElemParam.h"

int16_t TInterface_AtLaunch() {
    InitUBItem();
    // The palette window class, made by the document's palette commands.
    InitUPalKiV();
    // The document's palettes refresh their bound controls through it.
    TKivDoc::SetRafraichirValeurs(&UpdateValue);
    // The press with Control.
    SetEditeurClic(&EditClickPtDialogue);
    // The library palettes and the dialog of a library entry.
    InitPalKiVBiblio();
    SetQuestionEntreeBibliotheque(&ElemBddListeQuestion);
    // The palettes of the drafting and building tools.
    InstallerPalettesDessin();
    // The palettes of selection, view states, projection and OpenGL.
    InstallerPalettesSelection();
    // The default-attribute dialog of the element blocks.
    SetEditeurElemParam(&EditerElemParam);
    // The property dialogs of the elements.
    ServicesBDDKiv::SetEditeurElement(&EditerElement);
    SetEditeurBloc3Z(&BlocEdit3Z);
    SetEditeurHuisserie(&HuiEdit);
    // The style dialogs.
    kiv::elements::SetEditeurStyleTexte(&StyleTexteEdit);
    kiv::elements::SetEditeurStyleCotation(&StyleCotationEdit);
    kiv::elements::SetEditeurStyleHachure(&StyleHachureEdit);
    // The dialogs of layers, layer settings, cut settings and units.
    InstallerEditeursListes();
    // The document's preference windows and their pages.
    InstallerPagesPref();
    SetPagePref(kPageCalques, &PageCalques);
    // The keyboard-shortcut window and its PDF view.
    InitUPdfView();
    TApplicationKiV::SetFenetreRaccourcis([] { DialShortCut(); });
    // The application's preference window and its pages.
    TApplicationKiV::SetOuvreurPageApp(&OuvrirPagePrefApp);
    // The dialog of a selection of several elements.
    BaseDD::SetEditeurSelection(&EditerSelection);
    // The perspective tool's dialog.
    FoncPers::SetDialoguePers(&EditerPers);
    // The named-drawing dialogs.
    ElemDDocumentKiv::SetEditeurDessin(&EditerElemD);
    return 0;
}
