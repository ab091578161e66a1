// The application's side of the drawing kit: its console writes into the
// session log "KIV.OUT", one entry per console line, each line written
// straight into the log's buffer.
#pragma once

#include "platform/dxf/MyServices.h"

// The console sink that the launch installs in the kit.
OdConsoleSink& ConsoleKitKiv();
