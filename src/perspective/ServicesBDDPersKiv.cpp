/*
 * Turns service calls into calls of the builders in kiv::perspective or of MultiFace methods,
 * after refusing null pointers. A mesh is made in steps: size its bytes, reserve it with
 * GetMultiFace, zero its counts with SetNbPSFMini, add segments and facets, then hand it over with
 * AjouterMultiFace. InstallerBDDPers makes the single object here the current service, and
 * RetirerBDDPers undoes that.
 */
#include "perspective/ServicesBDDPersKiv.h"

#include "database/BaseDD.h"
#include "elements/Cercle.h"
#include "elements/MultiFace.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "perspective/Attribut.h"
#include "perspective/BaseDDPers.h"
#include "perspective/BlocOuvertureKiv.h"
#include "values/ElemParam.h"

namespace {

ServicesBDDPersKiv gServices;

// Counts the corners that are not close to an earlier one. Corners a, b, b, a give 2: the third
// matches the second and the fourth matches the first.
int32_t NbCoinsDistincts(const XPoint3* q) {
    int32_t n = 0;
    for (int32_t i = 0; i < 4; ++i) {
        bool nouveau = true;
        for (int32_t j = 0; j < i; ++j)
            if (q[i].EstProcheDe(q[j]))
                nouveau = false;
        n += nouveau ? 1 : 0;
    }
    return n;
}

}  // namespace

uint32_t ServicesBDDPersKiv::TailleSeg() { return sizeof(Segment3); }

uint32_t ServicesBDDPersKiv::TaillePntB() { return sizeof(PntB); }

uint32_t ServicesBDDPersKiv::TailleMultiFace(int32_t points, int32_t segments, int32_t triangles, int32_t quads) {
    // A negative count would wrap to a huge value in the unsigned casts below, so it is answered
    // with size 0.
    if (points < 0 || segments < 0 || triangles < 0 || quads < 0)
        return 0;
    return MultiFace::EvalueTaille(static_cast<uint32_t>(points), static_cast<uint32_t>(segments),
                                   static_cast<uint32_t>(triangles), static_cast<uint32_t>(quads));
}

bool ServicesBDDPersKiv::AjouteSeg(BaseDD* base, const XPoint3& a, const XPoint3& b, const Attribut& attribut) {
    if (base == nullptr)
        return false;
    ElemParam params = attribut.GetElemParam();
    return kiv::perspective::AjouteSeg(*base, a, b, attribut, &params) != 0;
}

uint32_t ServicesBDDPersKiv::TailleCercle() { return sizeof(Cercle); }

bool ServicesBDDPersKiv::AjouteCercle(BaseDD* base, const XPoint3* trois, unsigned char plein,
                                      const Attribut& attribut) {
    if (base == nullptr || trois == nullptr)
        return false;
    ElemParam params = attribut.GetElemParam();
    return kiv::perspective::AjouteCercle(*base, trois, plein, attribut, params) != 0;
}

bool ServicesBDDPersKiv::AjoutePntB(BaseDD* base, const XPoint3& p, double force, const Attribut& attribut) {
    if (base == nullptr)
        return false;
    ElemParam params = attribut.GetElemParam();
    return kiv::perspective::AjoutePntB(*base, p, force, attribut, params) != 0;
}

MultiFace* ServicesBDDPersKiv::GetMultiFace(BaseDD* base, uint32_t taille, const Attribut& attribut) {
    return base == nullptr ? nullptr : kiv::perspective::GetMultiFace(*base, taille, attribut);
}

int32_t ServicesBDDPersKiv::SetNbPSFMini(MultiFace* maillage) {
    return maillage == nullptr ? -1 : maillage->SetNbPointSegFac3Fac4(0, 0, 0, 0);
}

void ServicesBDDPersKiv::AjouterSegment(MultiFace* maillage, const XPoint3& a, const XPoint3& b) {
    if (maillage != nullptr)
        maillage->AjouterSegment(a, b);
}

bool ServicesBDDPersKiv::AjouterFacette4(MultiFace* maillage, const XPoint3* quatre) {
    if (maillage == nullptr || quatre == nullptr)
        return false;
    // kEchec alone does not tell a full mesh from a collapsed facet, so the corners are counted on
    // failure. With a, b, b, a the count is 2 and the facet passes as stored; with a, b, c, c it
    // is 3 and the failure is reported.
    if (maillage->AjouterFacette4(quatre) != MultiFace::kEchec)
        return true;
    return NbCoinsDistincts(quatre) < 3;
}

void ServicesBDDPersKiv::AjouterMultiFace(BaseDD* base, MultiFace* maillage, const Attribut& attribut) {
    if (base == nullptr || maillage == nullptr)
        return;
    // The flag, colours and box are set first, so the element is complete when the database
    // receives it.
    maillage->FlagON(0x80000000u);
    maillage->SetCouleur(attribut.GetCouleurFac());
    maillage->SetBrosse(attribut.GetBrosseFac());
    maillage->CalculEncombrement();
    base->AjouterElement(maillage, 0, 0);
    base->Unlock();
}

ServicesBDDPersKiv& GetServicesBDDPersKiv() { return gServices; }

void InstallerBDDPers() {
    SetServicesBDDPers(&gServices);
    SetBlocOuverture(&GetBlocOuvertureKiv());
}

void RetirerBDDPers() {
    // Each service is removed only while it is still the one installed here, so another object set
    // since then stays in place.
    if (GetServicesBDDPers() == &gServices)
        SetServicesBDDPers(nullptr);
    if (GetBlocOuverture() == &GetBlocOuvertureKiv())
        SetBlocOuverture(nullptr);
}
