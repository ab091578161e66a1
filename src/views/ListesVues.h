// Registers the saved view states and the named drawings with the
// database's side lists: how the database makes, copies and reads them, how
// it gives the named drawings their size totals, and how its consistency
// check resets their planes. Called once at launch, before the first
// database is made; RetirerListesVues at exit.
#pragma once

#include <cstddef>

void EnregistrerListesVues();
void RetirerListesVues();

// Message naming the first drawing of a document (formatted with 1).
inline constexpr int kMessagePremierDessin = 13;

// Message n of the message table formatted with one integer, into `out`
// (`size` bytes). A text whose conversions are other than a single %d, %i,
// %u or %ld is taken as it stands.
void FormaterMessageEntier(int n, long value, char* out, size_t size);
