/*
 * Keeps a widget that is never shown on screen, as owner of a printer context and holder of the
 * page size set for it.
 */
#include "application/TKiVViewPrint.h"

#include "application/TKivDoc.h"

TKiVViewPrint::TKiVViewPrint() {
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
    fDessin = std::make_unique<TDessinPrinter>();
    fDessin->SetImprimante(1);
    fDessin->ITDessinDevice(this, 0, 0);
}

TKiVViewPrint::~TKiVViewPrint() = default;

void TKiVViewPrint::SetTaille(int32_t largeur, int32_t hauteur) {
    fLargeur = largeur;
    fHauteur = hauteur;
}

// Null while no document is set.
PreferenceDoc* TKiVViewPrint::GetPreference() {
    return fDoc != nullptr ? fDoc->GetPreferences() : nullptr;
}
