// Registers the three accessory library lists with the database's side
// lists. Called once at launch, before the first database is made.
#pragma once

void EnregistrerBddListes();
