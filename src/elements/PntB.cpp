/*
 * Implements a point element whose place is stored or worked out from a construction history.
 * ExecuteHisto writes the stored position and the force; GetPnt then passes a copy of that
 * position through the database's transform, and drawing, picking, bounding box and mask test all
 * start from its result. The force is a plain length that the transform does not touch, so the
 * cross and the box keep their size under it. Moving the point goes either to the stored position
 * or to the history.
 */
#include "elements/PntB.h"

#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/ProcAction.h"
#include "database/ServicesBDD.h"
#include "elements/Cercle.h"
#include "elements/Segment3.h"
#include "foundation/TKivFile.h"
#include "geometry/TMatrice4.h"
#include "values/ElemParam.h"
#include "values/ParamServices.h"

namespace {

constexpr int32_t kVI = 0x5F5F5649;  // '__VI'

// u rescaled to length x: the null vector stays null, a negative length
// reverses it.
XVecteur3 A(XVecteur3 u, double x) {
    u.Normer(x);
    return u;
}

}  // namespace

bool PntB::Edit(TKivDoc* document) {
    return kiv::database::GetServicesBDD().EditElement(document, *this);
}

PntB::PntB() : fPosition(0.0, 0.0, 0.0), fCouleur(kiv::values::CouleurPalette(0)), fForce(0.0) {
    taille = tailleMax = sizeof(PntB);
}

void PntB::GetName(char* out) {
    std::strcpy(out, "Point");
}

int16_t PntB::IPntB(const XPoint3& position, BaseDD* base, ElemParam* params, double force) {
    const int16_t err = IElemBase(base, params);
    fPosition = position;
    fForce = force;
    return err;
}

XPoint3 PntB::GetPnt() {
    XPoint3 p = fPosition;
    if (fBase != nullptr)
        fBase->TransformePt(&p);
    return p;
}

// The order of the tests sets the priority: the caller's request for the own colour, then the
// selection colour, then a colour forced by the database, then the own colour again.
uint32_t PntB::GetCouleur(unsigned char propre) {
    if (propre != 0)
        return fCouleur;
    if (Is(ElemFlag::kSelection))
        return kiv::database::GetServicesTrace().CouleurSelection();
    if (fBase != nullptr && fBase->CouleurForcee())
        return fBase->GetCouleurForcee();
    return fCouleur;
}

int16_t PntB::GetPt(XPoint3* out, uint32_t n) {
    if (n != 0)
        return -1;
    *out = GetPnt();
    return 0;
}

int16_t PntB::GetEncombrement(XPoint3* min, XPoint3* max) {
    const XPoint3 p = GetPnt();
    const XVecteur3 f(fForce, fForce, fForce);
    *min = p - f;
    *max = p + f;
    return 1;
}

double PntB::DistPtElem(XPoint3* p) {
    const double d = Distance(*p, GetPnt());
    // Inside the force radius the answer is 0, outside it is the full distance to the centre. With
    // a force of 5, a pick 4 away gives 0 and one 7 away gives 7, not 2.
    return d <= fForce ? 0.0 : d;
}

bool PntB::IsIn(EqListe* masks) {
    if (masks == nullptr)
        return false;
    const XPoint3 p = GetPnt();
    // The box tested has no size: both corners are the point itself, so the force plays no part in
    // the mask test.
    return kiv::database::GetServicesBDD().VisibiliteBoite(masks, p, p) != kVI;
}

int16_t PntB::ModifierElem(TMatrice4* m, unsigned char force) {
    Historique* h = nullptr;
    // With force equal to 1 the history is not even looked up. Otherwise a point that has a
    // history passes the matrix to it and leaves fPosition alone here, as the position is derived
    // from that history.
    if (force == 1 || GetHistorique(&h) != 0)
        m->Transforme(&fPosition, 1);
    else
        h->Modifier(m);
    return 1;
}

void PntB::GetVElemParam(ElemParam* params) {
    if (params == nullptr)
        return;
    // The kind is checked before the cast because only a PntBParam has the force field; the
    // general attributes are filled in for other kinds too.
    if (params->fGenre == ElemParam::kGenrePntB)
        static_cast<PntBParam*>(params)->fForce.Set(fForce);
    GetElemParam(params);
}

// --- drawing ---

int16_t PntB::DoExplosion(ProcAction& visitor) {
    if (!Is(ElemFlag::kAffichageEcran))
        return 0;
    visitor.ActionPlume(0, 0, GetCouleur(visitor.GetCouleurPropre()), 0);
    const XPoint3 p = GetPnt();
    const double s = fForce;
    visitor.ActionSeg(XPoint3(p.x - s, p.y, p.z), XPoint3(p.x + s, p.y, p.z));
    visitor.ActionSeg(XPoint3(p.x, p.y - s, p.z), XPoint3(p.x, p.y + s, p.z));
    visitor.ActionSeg(XPoint3(p.x, p.y, p.z - s), XPoint3(p.x, p.y, p.z + s));
    return 0;
}

void PntB::Trace(TDessin* dessin) {
    if (!Is(ElemFlag::kAffichageEcran))
        return;
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return;
    auto& services = kiv::database::GetServicesTrace();
    if (Is(ElemFlag::kSelection)) {
        contexte->SelectPen(0, 0, services.CouleurSelection());
        if (services.BoiteSelection()) {
            XPoint3 lo, hi;
            GetEncombrement(&lo, &hi);
            kiv::database::GetServicesBDD().TraceBoite(dessin, lo, hi);
        }
    } else {
        contexte->SelectPen(0, 0, kiv::values::CouleurPalette(0));
    }
    contexte->DrawPntB(GetPnt(), fForce);
}

// --- construction ---

int16_t PntB::ExecuteHisto(Historique* h) {
    const uint32_t fonction = h->GetNumFonction();
    // Both locals start from the current state. Read codes are or-ed into one result, and the
    // force is stored before the function number is examined, so it applies to each construction.
    XPoint3 P1 = fPosition;
    double R1 = fForce;
    int16_t code = h->GetPt(&P1, 1, fBase);
    code |= h->GetParam(&R1, 1);
    fForce = R1;
    switch (fonction) {
        case kAuPoint:
            fPosition = P1;
            return code;
        case kDistance:
        case kPourcentage:
        case kFraction: {
            XPoint3 P2 = P1;
            double R2 = 0.0;
            code |= h->GetPt(&P2, 2, fBase);
            code |= h->GetParam(&R2, 2);
            const XVecteur3 d = P2 - P1;
            // From P1 = (0,0,0) to P2 = (10,0,0): distance 30 lands at x = 30, beyond P2;
            // percentage 30 gives 10 / 100 * 30 = 3; fraction 4 gives 10 / 4 = 2.5. A negative
            // value goes the other way from P1.
            double l = R2;
            if (fonction == kPourcentage) {
                l = d.Norme() / 100.0 * R2;
            } else if (fonction == kFraction) {
                // One zeroth of the way is no point.
                if (R2 == 0.0)
                    return -1;
                l = d.Norme() / R2;
            }
            fPosition = P1 + A(d, l);
            return code;
        }
        case kSurElement: {
            double p = 0.0;
            code |= h->GetParam(&p, 2);
            PntC* c = nullptr;
            if (h->GetPntCPtr(&c, 1) != 0 || c == nullptr || c->GetId1() == 0 || fBase == nullptr)
                return -1;
            // The lock state is noted before the element is fetched, so that the base is unlocked
            // at the end only if it was not locked on entry. The element pointer is not used after
            // that unlock.
            const bool verrouillee = fBase->IsLocked();
            ElemBase* e = c->GetId1() <= fBase->GetNbElem() ? fBase->GetElem(c->GetId1()) : nullptr;
            int16_t answer = -1;
            if (e != nullptr && e->GetType() == ElemType::kSegment3) {
                auto* s = static_cast<Segment3*>(e);
                const XPoint3 a = s->GetPt1();
                const XVecteur3 d = s->GetPt2() - a;
                // The percentage is not clamped: on a segment of length 8, 25 gives 2 from the
                // first end, and 150 gives 12, past the second.
                fPosition = a + A(d, d.Norme() / 100.0 * p);
                answer = code;
            } else if (e != nullptr && e->GetType() == ElemType::kCercle) {
                auto* k = static_cast<Cercle*>(e);
                double a0 = 0.0, a1 = 0.0, increment = 0.0;
                uint32_t pas = 0;
                XPoint3 C;
                XVecteur3 X, Y;
                k->GetParam(a0, a1, increment, pas, C, X, Y);
                // On a full circle the factor is 2 pi / 100, so 25 is a quarter turn from a0. On
                // an arc the percentage runs from a0 to a1: from 1 to 3 radians, 50 gives 2.
                const double t = k->Is(ElemFlag::kPleinCercle) ? a0 + 0.06283185307179587 * p
                                                                : a0 + (a1 - a0) / 100.0 * p;
                // Rescaling to the radius means only the direction of the X and Y combination
                // matters, not its length.
                fPosition = C + A(X * std::cos(t) + Y * std::sin(t), k->GetRayon());
                answer = code;
            }
            if (!verrouillee)
                fBase->Unlock();
            return answer;
        }
        default:
            return -1;
    }
}

// --- file ---

int16_t PntB::Write(TKivFile* file) {
    int16_t err = ElemBase::Write(file);
    err |= file->Write(fForce);
    err |= file->Write(&fPosition, 1);
    err |= file->Write(fCouleur);
    return err;
}

int16_t PntB::Read(TKivFile* file) {
    int16_t err = ElemBase::Read(file);
    // Force, position, colour: the same order as in Write, which must change together with this
    // and with the size counted in DoNeedDiskSpace.
    err |= file->Read(&fForce);
    err |= file->Read(&fPosition, 1);
    err |= file->ReadColor(&fCouleur);
    return err;
}

void PntB::DoNeedDiskSpace(int32_t& size) {
    ElemBase::DoNeedDiskSpace(size);
    size += kTailleDisquePropre;
}
