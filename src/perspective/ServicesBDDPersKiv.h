// ServicesBDDPersKiv: the engine's real conversion of results into
// database elements (segments, construction points and face meshes), over
// the builders of BaseDDPers.h; installed at launch.
#pragma once

#include "perspective/ServicesBDDPers.h"

class ServicesBDDPersKiv : public ServicesBDDPers {
public:
    uint32_t TailleSeg() override;
    uint32_t TaillePntB() override;
    uint32_t TailleMultiFace(int32_t points, int32_t segments, int32_t triangles, int32_t quads) override;
    bool AjouteSeg(BaseDD* base, const XPoint3& a, const XPoint3& b, const Attribut& attribut) override;
    uint32_t TailleCercle() override;
    bool AjouteCercle(BaseDD* base, const XPoint3* trois, unsigned char plein, const Attribut& attribut) override;
    bool AjoutePntB(BaseDD* base, const XPoint3& p, double force, const Attribut& attribut) override;
    MultiFace* GetMultiFace(BaseDD* base, uint32_t taille, const Attribut& attribut) override;
    int32_t SetNbPSFMini(MultiFace* maillage) override;
    void AjouterSegment(MultiFace* maillage, const XPoint3& a, const XPoint3& b) override;
    // False only when the mesh had no room: a quadrilateral whose corners
    // all merge is dropped, as the mesh does, and counts as stored.
    bool AjouterFacette4(MultiFace* maillage, const XPoint3* quatre) override;
    void AjouterMultiFace(BaseDD* base, MultiFace* maillage, const Attribut& attribut) override;
};

ServicesBDDPersKiv& GetServicesBDDPersKiv();

// Installs the conversion services and the openings' search services of
// the database, and takes them out again.
void InstallerBDDPers();
void RetirerBDDPers();
