// The element services and clean-up checks that the database declares for
// the kinds of the elements library, and the registration of those kinds.
// The launch installs them (InstallerElements) and removes them at exit
// (RetirerElements); each element kind adds its members here.
#pragma once

#include "database/CleanUp.h"
#include "database/ServicesElements.h"

namespace kiv::elements {

class ServicesElementsKiv : public kiv::database::HeadlessServicesElements {
public:
    // Segments: the stored end points.
    bool GetExtremites(ElemBase* segment, XPoint3& p1, XPoint3& p2) override;
    void SetExtremites(ElemBase* segment, const XPoint3& p1, const XPoint3& p2) override;
    // Circles and arcs: the stored start, end and intermediate points.
    bool GetPointsCercle(ElemBase* cercle, XPoint3& depart, XPoint3& fin, XPoint3& inter) override;
    void SetPointsCercle(ElemBase* cercle, const XPoint3& depart, const XPoint3& fin,
                         const XPoint3& inter) override;
    // Face meshes: the face of the father block the mesh stands for; -1 for
    // another element.
    int16_t GetTypeMF(ElemBase* multiFace) override;
};

class VerificationsCleanUpKiv : public kiv::database::VerificationsCleanUp {
public:
    bool CercleCoherent(ElemBase* cercle) override;
    bool SegmentCoherent(ElemBase* segment) override;
};

// The kinds of this library in the database's element registry.
void EnregistrerGenresElements();
void RetirerGenresElements();

// Registers the kinds and installs the services, the checks and the
// intersection of elements; RetirerElements undoes it all.
void InstallerElements();
void RetirerElements();

// The objects InstallerElements installs.
ServicesElementsKiv& GetServicesElementsKiv();
VerificationsCleanUpKiv& GetVerificationsCleanUpKiv();

}  // namespace kiv::elements
