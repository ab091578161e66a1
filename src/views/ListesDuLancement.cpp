/*
 * Runs the launch registrations in one fixed sequence: styles, elements and texts first, then the
 * side lists, the family kinds and, last, the replay.
 */
#include "views/ListesDuLancement.h"

#include "database/Groupe.h"
#include "database/Regeneration.h"
#include "elements/BddListeGenre.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"
#include "perspective/CoupeListeGenre.h"
#include "views/ListesVues.h"

void EnregistrerListesDuLancement() {
    kiv::elements::EnregistrerListesStyles();
    kiv::elements::InstallerElements();
    kiv::elements::InstallerTextes();
    EnregistrerBddListes();
    EnregistrerCoupeListe();
    EnregistrerListesVues();
    EnregistrerGenresFamilles();
    Regeneration::Installer();
}
