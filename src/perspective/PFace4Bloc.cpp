/*
 * Answers the building elements' two face tests by loading the four corners into a temporary
 * PFace4, and sets or clears those answers in their hook.
 */
#include "perspective/PFace4Bloc.h"

#include "elements/BlocGeo.h"
#include "perspective/PFace4.h"

bool PFace4EstPresqueCoplanaire(const XPoint3* quatre) {
    PFace4 f;
    f.Init(quatre);
    return f.EstPresqueCoplanaire();
}

bool PFace4EstConvexe(const XPoint3* quatre) {
    PFace4 f;
    f.Init(quatre);
    return f.EstConvexe();
}

void InstallerTestsFace4Bloc() {
    SetTestsFace4(&PFace4EstPresqueCoplanaire, &PFace4EstConvexe);
}

void RetirerTestsFace4Bloc() {
    SetTestsFace4(nullptr, nullptr);
}
