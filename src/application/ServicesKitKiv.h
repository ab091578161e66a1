// The application's side of the drawing kit: its console writes into the
// session log "KIV.OUT", one entry per console line.
#pragma once

#include <string_view>

// The console sink that the launch installs in the kit.
void EcrireConsoleKit(std::string_view ligne);
