// What the exchange library installs into the document at launch: the
// writers of the VRML, HPGL/2, quantity take-off and picture exports (and
// the 3D-scene formats' stand-in, which writes nothing), the text-style
// file, the DWG/DXF reader, the readers of earlier drawings and point
// files, and the file commands' handler. The program entry runs it after the tools'
// launch, and the exit before the tools' exit.
#pragma once

#include <cstdint>
#include <filesystem>

#include "application/InterfaceFonction.h"

class TKivDoc;
class TKivFile;

int16_t TEchange_AtLaunch();
void TEchange_AtExit();

namespace kiv::exchange {

// The document's side of each writer (what the launch installs).
int16_t ExporterVRML(TKivDoc& doc, TKivFile* file);
int16_t ExporterHPGL2(TKivDoc& doc, TKivFile* file);
int16_t ExporterMetre(TKivDoc& doc, TKivFile* file);
// The reader of File > Import…'s point files: 0 when points were added.
int16_t LirePointsImport(TKivDoc& doc, const std::filesystem::path& file);
// The handler of the file commands (DoCmdFile).
GestionnaireCommandes GestionnaireFichier();

}  // namespace kiv::exchange
