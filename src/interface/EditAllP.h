// The dialog of a selection of several elements: each attribute has an
// apply box, and on OK only the attributes whose box is on are written into
// every selected element, and as chosen into the openings of selected
// blocks, their frames and the generated children. A selection of
// construction points alone gets a shorter dialog with their force.
#pragma once

#include <QPoint>

#include <cstdint>

#include "foundation/DFlag.h"
#include "values/ELBDD.h"
#include "values/EValue.h"

class BaseDD;
class ElemBase;
class TKivDoc;

namespace kiv::qt {
class TView;
}

inline constexpr int16_t kTemplateEditAll = 1040;
inline constexpr int16_t kTemplateEditAllPntB = 1079;

// Where both dialogs were last left; (0, 0) until placed.
extern QPoint gBaseDDEditLocation;

// The apply record of one run of the dialog.
class EditAllP {
public:
    EditAllP();

    // Fills the values from `first` (the selected element with the lowest
    // identifier) and the document's default styles.
    void Remplir(ElemBase& first, TKivDoc* document);
    // Writes the attributes whose box is on into one element.
    void SetElem(ElemBase* e);
    // Writes them into the generated descendants of `e`, depth first.
    void SetProthese(ElemBase* e);
    // Every selected element of `base`, in identifier order, with the
    // openings and frames of its blocks as the boxes ask.
    void Appliquer(BaseDD& base);

    unsigned char fCouleurOn = 0, fCalqueOn = 0, fReferenceOn = 0, fStyleTexteOn = 0, fStyleCoteOn = 0,
                  fBrosseOn = 0, fTextureOn = 0, fEpaisseurOn = 0;
    unsigned char fElements = 1, fOuvertures = 1, fHuisseries = 1;
    unsigned char fTransparenceOn = 0, fForceOn = 0, fHistoire = 0;

    EULong fCouleur;
    EULong fCalque;
    ELong fReference;
    DFlag fDessins;
    DFlag fIndetermines;
    EULong fStyleTexte;
    EULong fStyleCote;
    EULong fBrosse;
    EShort fTexture;
    EShort fEpaisseur;
    unsigned char fTransparence = 0;
    ELBDD fForce;
};

// The selected element (every bit of 0x83E3) with the lowest identifier;
// null when none.
ElemBase* PremierSelectionne(BaseDD& base);

// The installed editor of a selection (BaseDD::EditAll and EditAllPntB):
// false, without a window, when nothing is selected, and for Cancel.
bool EditerSelection(BaseDD& base, TKivDoc* document, bool pointsReference);

// 'celm', 'couv', 'chui': the 'DRAF' list computes its states again for the
// families the three boxes include.
void ActionCheck(kiv::qt::TView* control);
