// What the launch registers for reading documents: the real element kinds,
// the styles, the accessory library lists, the named cuts, the named
// drawings and saved view states, the family kinds and the replay.
#pragma once

#include "database/Groupe.h"
#include "database/Regeneration.h"
#include "elements/BddListeGenre.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"
#include "perspective/CoupeListeGenre.h"
#include "views/ListesVues.h"

inline void EnregistrerListesDuLancement() {
    kiv::elements::EnregistrerListesStyles();
    kiv::elements::InstallerElements();
    kiv::elements::InstallerTextes();
    EnregistrerBddListes();
    EnregistrerCoupeListe();
    EnregistrerListesVues();
    EnregistrerGenresFamilles();
    Regeneration::Installer();
}
