// Registers the named cuts with the database's side lists. Called once at
// launch, before the first database is made.
#pragma once

void EnregistrerCoupeListe();
