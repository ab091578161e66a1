// The drawing layer's part of the parameter blocks' services: the colours of
// the palette through which default colours are named. Installed at start-up
// together with the palette tables.
#pragma once

namespace kiv::views {

// Builds the palette tables and makes the parameter blocks take their
// palette colours from them. RetirerCouleursParam puts the headless services
// back.
void InstallerCouleursParam();
void RetirerCouleursParam();

}  // namespace kiv::views
