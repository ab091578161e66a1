// The face tests of the block's consistency check, taken from PFace4: the
// building elements stand below the perspective library and reach them
// through the hook they declare (SetTestsFace4, elements/BlocGeo.h).
#pragma once

#include "geometry/PtVecX3.h"

// Near coplanarity and convexity of the face of four corners in outline
// order, as PFace4 answers them.
bool PFace4EstPresqueCoplanaire(const XPoint3* quatre);
bool PFace4EstConvexe(const XPoint3* quatre);

// Installs the two tests in the building elements' hook (the launch), or
// removes them.
void InstallerTestsFace4Bloc();
void RetirerTestsFace4Bloc();
