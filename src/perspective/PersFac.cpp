/*
 * Builds face results from four corners, three points, a contour or another face, sizes them for
 * the run buffer and converts them to database meshes. The Init methods set attribute, light and
 * contour, and the cut decides which part of the face is visible; the Init0 variants end with
 * everything hidden. Sizes follow the cut's capacity, so the cached size is dropped when the cut
 * changes. Both GetBDDLum methods share Convertir, which meshes the face in its light colour.
 */
#include "perspective/PersFac.h"

#include <cstddef>
#include <new>

#include "perspective/BilanPers.h"
#include "perspective/PFace4.h"
#include "perspective/PersGroupe.h"
#include "perspective/ServicesBDDPers.h"

namespace {

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersFac, "PersFac");
}

}  // namespace

uint32_t PersFac::GetFixe() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return static_cast<uint32_t>(offsetof(PersFac, fCoup));
#pragma GCC diagnostic pop
}

void PersFac::Init() {
    PersObj::Init();
    SetAttribut();
    InitLum();
    for (XPoint3& c : fCoin)
        c = XPoint3(0, 0, 0);
    SetCoupe(kCA);
}

void PersFac::Init(const XPoint3* quatre) {
    SetAttribut();
    InitLum();
    InitContour(quatre);
}

void PersFac::Init(const XPoint3* quatre, const Attribut& a) {
    Init(quatre);
    // Has to come after Init(quatre), which resets the attribute to its default.
    SetAttribut(a);
}

void PersFac::Init(const PFace4& f) {
    Init(f.GetPoints());
}

void PersFac::Init(const PFace4& f, const Attribut& a) {
    Init(f.GetPoints(), a);
}

void PersFac::Init(const XPoint3* contour, int32_t n) {
    SetAttribut();
    InitLum();
    InitContour(contour, n);
}

void PersFac::Init(const XPoint3* contour, int32_t n, const Attribut& a) {
    Init(contour, n);
    SetAttribut(a);
}

void PersFac::Init3(const XPoint3* trois) {
    SetAttribut();
    InitLum();
    SetContour3(trois);
    // Writes the cut directly instead of going through SetCoupe, so the cached size is dropped
    // explicitly afterwards.
    fCoup.InitDemi(2);
    OublieTaille();
}

void PersFac::Init0(const XPoint3* quatre) {
    Init(quatre);
    SetCoupe(kCA);
}

void PersFac::Init0(const XPoint3* quatre, const Attribut& a) {
    Init(quatre, a);
    SetCoupe(kCA);
}

void PersFac::Init0(const PersFac& f) {
    CopieSurface(f);
    SetCoupe(kCA);
}

void PersFac::Init(const PersFac& f) {
    Init(f, f.fCoup);
}

void PersFac::Init(const PersFac& f, const CoupFac& coup) {
    // Both tests allow a face to be initialised from itself or from its own cut; the part already
    // in place is skipped.
    if (&f != this)
        CopieSurface(f);
    if (&coup != &fCoup)
        fCoup.Init(coup);
    OublieTaille();
}

void PersFac::SaveNewDecoupage(PersGroupe& groupe, const CoupFac& coup) const {
    groupe.AjouteFac(*this, coup);
}

// --- sizes --------------------------------------------------------------------------

uint32_t PersFac::CalculTaille() const {
    return StockeTaille(TailleAlignee(GetFixe() + fCoup.GetTailleMax()));
}

uint32_t PersFac::GetTailleCopie() const {
    return EvalueTaille(fCoup.GetNbCoupure());
}

void PersFac::SetTaille(uint32_t taille) {
    PersObj::SetTaille(taille);
    // The comparison keeps the subtraction from wrapping; smaller rooms leave the cut's capacity
    // as it is.
    if (taille >= EvalueTaille())
        fCoup.SetMaxCoupure(CoupFac::GetNbCoupure((taille - GetFixe()) & ~7u));
    OublieTaille();
}

void PersFac::SetVraieTaille() {
    fCoup.SetVraieTaille();
    OublieTaille();
    PersObj::SetTaille(GetTaille());
}

void PersFac::Copie(PersObj* place, uint32_t taille) const {
    PersFac* c = new (place) PersFac();
    // The room is set before Init so that the cut has its capacity when the positions are copied.
    c->SetTaille(taille);
    c->Init(*this);
}

// --- conversion ---------------------------------------------------------------------

uint32_t PersFac::GetTailleBDD() const {
    ServicesBDDPers* services = GetServicesBDDPers();
    if (services == nullptr || EstVide())
        return 0;
    const int32_t b = GetNbSousFacette();
    // Each visible sub-facet takes four points of its own and one face: three sub-facets need room
    // for 12 points and 3 faces.
    return services->TailleMultiFace(4 * b, 0, 0, b);
}

void PersFac::Convertir(BaseDD* base, Projection* projection, bool eclaire, int32_t reference,
                        int32_t ligne) const {
    if (EstVide())
        return;
    // Works on a copy, so the light colour reaches the mesh without changing the face's own
    // attribute.
    Attribut a(GetAttribut());
    if (eclaire)
        a.SetCouleurFac(fLum[0]);
    // The result 1 is reported under the caller's reference and line, which tells the two
    // GetBDDLum variants apart.
    if (MaillageBDD(base, projection, a) == 1)
        Bug(reference, ligne);
}

void PersFac::GetBDDLum(BaseDD* base, unsigned char eclaire) const {
    if (!eclaire) {
        GetBDDSeg(base);
        return;
    }
    if (GetAttribut().EstVide()) {
        Bug(770, __LINE__);
        return;
    }
    Convertir(base, nullptr, true, 311, __LINE__);
}

void PersFac::GetBDDLum(BaseDD* base, Projection* projection, unsigned char eclaire) const {
    if (!eclaire) {
        GetBDDSeg(base, projection);
        return;
    }
    if (GetAttribut().EstVide()) {
        Bug(771, __LINE__);
        return;
    }
    Convertir(base, projection, true, 312, __LINE__);
}
