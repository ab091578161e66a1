// Registers the run operations of every element kind that has its own
// (see PersGenre.h), and removes them again.
#pragma once

namespace kiv::perspective {

void InstallerPersGenres();
void RetirerPersGenres();

}  // namespace kiv::perspective
