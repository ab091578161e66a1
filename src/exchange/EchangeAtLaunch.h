// What the exchange library installs into the document at launch: the
// writers of the VRML, HPGL/2, quantity take-off and picture exports (and
// the 3D-scene formats' stand-in, which writes nothing), the text-style
// file and the DWG/DXF reader. The program entry runs it after the tools'
// launch, and the exit before the tools' exit.
#pragma once

#include <cstdint>

class TKivDoc;
class TKivFile;

int16_t TEchange_AtLaunch();
void TEchange_AtExit();

namespace kiv::exchange {

// The document's side of each writer (what the launch installs).
int16_t ExporterVRML(TKivDoc& doc, TKivFile* file);
int16_t ExporterHPGL2(TKivDoc& doc, TKivFile* file);
int16_t ExporterMetre(TKivDoc& doc, TKivFile* file);

}  // namespace kiv::exchange
