// Registers the saved view states and the named drawings with the
// database's side lists. Called once at launch, before the first database
// is made.
#pragma once

void EnregistrerListesVues();

// Message naming the first drawing of a document (formatted with 1).
inline constexpr int kMessagePremierDessin = 13;
