/*
 * Keeps what the tool library installs (factory, command handlers, grid snapping, point dialog) in
 * file-wide variables and hands it back to the document and views. Nothing is owned or copied
 * except the handler pairs, so an installed factory must outlive its use.
 */
#include "application/InterfaceFonction.h"

#include "platform/qt/InputState.h"

namespace {

FabriqueFonctions* gFabrique = nullptr;
GestionnaireCommandes gGestionnaires[static_cast<int>(Gestionnaire::kNombre)];
CalageTrame gCalage = nullptr;
EditeurClic gEditeur = nullptr;

}  // namespace

void SetFabriqueFonctions(FabriqueFonctions* fabrique) { gFabrique = fabrique; }
FabriqueFonctions* GetFabriqueFonctions() { return gFabrique; }

const char* TexteCommande(int32_t commande, int32_t etape) {
    const char* t = gFabrique != nullptr ? gFabrique->GetTexte(commande, etape) : "?";
    // Skips leading spaces only, without copying: the result points into the factory's own text
    // and lives as long as it does.
    while (*t == ' ')
        ++t;
    return t;
}

void SetGestionnaireCommandes(Gestionnaire slot, GestionnaireCommandes g) {
    const int i = static_cast<int>(slot);
    if (i >= 0 && i < static_cast<int>(Gestionnaire::kNombre))
        gGestionnaires[i] = g;
}

const GestionnaireCommandes& GetGestionnaireCommandes(Gestionnaire slot) {
    // Static, so that the reference returned for a slot out of range stays valid; both its
    // function pointers are null.
    static const GestionnaireCommandes aucun;
    const int i = static_cast<int>(slot);
    return i >= 0 && i < static_cast<int>(Gestionnaire::kNombre) ? gGestionnaires[i] : aucun;
}

void SetCalageTrame(CalageTrame calage) { gCalage = calage; }
CalageTrame GetCalageTrame() { return gCalage; }

void SetEditeurClic(EditeurClic editeur) { gEditeur = editeur; }
EditeurClic GetEditeurClic() { return gEditeur; }

bool IsControlKeyDown() { return kiv::qt::InputState::Get().CurrentModifiers().control; }
bool DoubleClick() { return kiv::qt::InputState::Get().DoubleClick(); }
