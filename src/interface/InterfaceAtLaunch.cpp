#include "interface/InterfaceAtLaunch.h"

#include "application/TKivDoc.h"
#include "interface/EditClickPt.h"
#include "interface/ElemBddListeQuestion.h"
#include "interface/PalKiVBiblio.h"
#include "elements/BddListe.h"
#include "interface/PalKiV.h"
#include "interface/UBItem.h"
#include "application/InterfaceFonction.h"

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
    return 0;
}
