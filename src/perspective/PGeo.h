// PGeo: common base of the perspective engine's plain geometry values
// (MultiPnt, PSeg, PCercle, PFace4, PContour, ...). They have no virtual
// operations, no owner and no size protocol: they live on the stack or as
// members of other records, never alone on the free store (class-level new
// answers null, placement new the storage given, delete does nothing).
#pragma once

#include "geometry/PVX.h"

class PGeo {
public:
    KIV_PAS_SUR_LE_TAS
};

// Source path under which the geometry values report their anomalies.
inline constexpr const char* kFichierPersGeo = "Source/S2/Pers/S/PersGeo";
