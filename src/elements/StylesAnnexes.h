// The three style lists as side lists of the database: the text, dimension
// and hatch styles, each created with its default styles in every new
// database, copied with the database, read and written as its chunk
// ('STX1', 'SCO1', 'HAC1'), and a style copied from one database into
// another. Called once at launch, before the first database is made.
#pragma once

namespace kiv::elements {

// Registers the three kinds with the database; false when one of them
// could not be registered.
bool EnregistrerListesStyles();
// Removes them (at exit).
void RetirerListesStyles();

}  // namespace kiv::elements
