/*
 * Holds a point that is either free or tied to elements by identifier, and works out its present
 * position on demand. fType decides which of the other fields count; fPt is both the last known
 * position and the fallback when the reference cannot be resolved. GetPt does the resolving
 * without changing the object. Write, Read and Decoder share one field order and must change
 * together.
 */
#include "database/PntC.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "foundation/TKivFile.h"
#include "geometry/Droite.h"
#include "geometry/Plan.h"
#include "geometry/PlanProj.h"
#include "geometry/TMatrice4.h"

namespace {
// Supplied from outside; until then IntersectionElement answers -1 and intersection points keep
// their stored position.
IntersectionElementFonction gIntersection = nullptr;
}  // namespace

void SetIntersectionElement(IntersectionElementFonction fonction) {
    gIntersection = fonction;
}

IntersectionElementFonction GetIntersectionElement() {
    return gIntersection;
}

int16_t IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* out) {
    if (gIntersection == nullptr || a == nullptr || b == nullptr)
        return -1;
    return gIntersection(a, b, out);
}

void PntC::Init(const XPoint3* p) {
    fType = eALaVole;
    if (p != nullptr)
        fPt = *p;
    fId1 = fId2 = 0;
    fMod1 = fMod2 = 0;
}

void PntC::Init(const XVecteur3* v) {
    fType = eVecteur;
    if (v != nullptr)
        fVec = *v;
}

void PntC::Init(PntCType type, const XPoint3* p, uint32_t id1, int32_t mod1, uint32_t id2, int32_t mod2,
                const XVecteur3* v, unsigned char project, unsigned char vertical) {
    fType = type;
    if (p != nullptr)
        fPt = *p;
    fId1 = id1;
    fMod1 = mod1;
    fId2 = id2;
    fMod2 = mod2;
    if (v != nullptr)
        fVec = *v;
    fProjection = static_cast<int16_t>((project != 0 ? kProjeter : 0) | (vertical != 0 ? kVerticale : 0));
}

// Looks at the identifiers only. A reference whose record is gone still counts as defined, and
// GetPt then answers the stored point.
bool PntC::IsDefined() const {
    switch (fType) {
    case eALaVole:
    case eVecteur:
        return true;
    case eIntersection:
        return fId1 != 0 && fId2 != 0;
    case eSurElement:
    case ePointNumero:
    case ePointProche:
    case eCoupeSegment:
    case eSurFace:
        return fId1 != 0;
    default:
        return false;
    }
}

void PntC::ForceALaVole() {
    if (fType == eALaVole)
        return;
    // fPt is kept, so the point stays at its stored position and merely loses its tie to the
    // elements.
    fType = eALaVole;
    fId1 = fId2 = 0;
    fMod1 = fMod2 = 0;
}

int16_t PntC::GetVec(XVecteur3* out) const {
    if (out != nullptr)
        *out = fVec;
    return 0;
}

void PntC::SetPt(const XPoint3* p) {
    if (p == nullptr || fType == eVecteur || fType == eIndefini)
        return;
    fPt = *p;
}

int16_t PntC::GetPt(XPoint3* out, BaseDD* base) const {
    if (out == nullptr)
        return 0;
    *out = fPt;
    if (base == nullptr)
        return 0;
    // The lock found on entry decides whether the base is unlocked at the end, so a caller's own
    // lock survives.
    bool wasLocked = base->IsLocked();
    int16_t answer = 0;
    bool project = false;
    switch (fType) {
    case eIntersection: {
        ElemBase* a = base->GetElem(fId1);
        ElemBase* b = base->GetElem(fId2);
        if (a != nullptr && b != nullptr) {
            // Works on a copy so that a failed computation leaves the stored point in the answer.
            XPoint3 p = fPt;
            answer = IntersectionElement(a, b, &p);
            if (answer == 0)
                *out = p;
        }
        break;
    }
    case ePointNumero: {
        ElemBase* e = base->GetElem(fId1);
        if (e != nullptr) {
            XPoint3 p = fPt;
            answer = e->GetPt(&p, static_cast<uint32_t>(fMod1));
            if (answer == 0)
                *out = p;
            project = true;
        }
        break;
    }
    case ePointProche: {
        ElemBase* e = base->GetElem(fId1);
        if (e != nullptr) {
            XPoint3 p = fPt;
            e->PointProche(&p);
            *out = p;
            project = true;
        }
        break;
    }
    case eCoupeSegment: {
        ElemBase* e = base->GetElem(fId1);
        if (e != nullptr) {
            XDroite line;
            e->GetSeg(line, static_cast<uint32_t>(fMod1));
            // The plane passes through the stored point with fVec as normal, and the segment
            // counts as an infinite line, so the answer may lie beyond its ends. For a segment
            // from (0, 0, 0) to (10, 0, 0), fPt (12, 3, 0) and fVec (1, 0, 0), it is (12, 0, 0).
            XPlan plane(fPt, fVec);
            XPoint3 p;
            if (static_cast<const XDroiteInfinie&>(line).Intersection(plane, p))
                *out = p;
        }
        break;
    }
    case eSurFace: {
        ElemBase* e = base->GetElem(fId1);
        if (e != nullptr) {
            XPlan face;
            e->GetPlan(face, static_cast<uint32_t>(fMod1));
            if (!face.EstVide()) {
                // The answer is the point nearest to fPt on the line where the face meets the
                // plane through fPt. With the face z = 0, fPt (2, 3, 5) and fVec (1, 0, 0), that
                // is (2, 3, 0). Parallel planes have no such line and leave the stored point.
                XPlan plane(fPt, fVec);
                XDroiteInfinie meet;
                meet.Init(face, plane);
                if (!meet.EstVide())
                    *out = meet.PlusProche(fPt);
            }
        }
        break;
    }
    case eCoinProche: {
        ElemBase* e = base->GetElem(fId1);
        if (e != nullptr) {
            XPoint3 p = fPt;
            XPoint3 near = fPt;
            answer = e->GetPt(&p, e->CoinProche(&near));
            if (answer == 0)
                *out = p;
        }
        break;
    }
    default:
        break;
    }
    // Brings the point found back to the plane through fPt with normal fVec, either along the z
    // axis or at right angles to the plane.
    if (project && (fProjection & kProjeter) != 0) {
        if ((fProjection & kVerticale) != 0) {
            PlanProj frame;
            frame.Init(fPt, fVec);
            *out = frame.Projette(*out, XVecteur3(0.0, 0.0, 1.0));
        } else {
            *out = XPlan(fPt, fVec).Projette(*out);
        }
    }
    if (!wasLocked)
        base->Unlock();
    return answer;
}

int16_t PntC::Modifier(const TMatrice4* m) {
    if (m == nullptr)
        return 0;
    if (fType == eVecteur || fType == eCoupeSegment || fType == eSurFace) {
        // A direction is transformed as the difference of two points, so that a translation
        // cancels out: moved by (5, 0, 0), both ends shift alike and fVec is unchanged.
        XPoint3 ends[2] = {XPoint3(0.0, 0.0, 0.0), XPoint3(fVec.x, fVec.y, fVec.z)};
        m->Transforme(ends, 2);
        fVec = ends[1] - ends[0];
    }
    return m->Transforme(&fPt, 1);
}

int16_t PntC::Write(TKivFile* file) const {
    // The codes are merged with OR, so a non-zero result tells that some write failed but need not
    // be one exact code.
    int16_t err = file->Write(fType);
    err |= file->Write(fProjection);
    err |= file->Write(&fPt, 1);
    XPoint3 v(fVec.x, fVec.y, fVec.z);
    err |= file->Write(&v, 1);
    err |= file->Write(fId1);
    err |= file->Write(fMod1);
    err |= file->Write(fId2);
    err |= file->Write(fMod2);
    return err;
}

// Reads the fields from a packed record: two 16-bit values, six doubles and four 32-bit values, 4
// + 48 + 16 = 68 bytes. The caller must supply them all, as no length is checked.
void PntC::Decoder(const unsigned char* p) {
    fType = TKivFile::I16(p);
    fProjection = TKivFile::I16(p + 2);
    fPt.Init(TKivFile::F64(p + 4), TKivFile::F64(p + 12), TKivFile::F64(p + 20));
    fVec = XVecteur3(TKivFile::F64(p + 28), TKivFile::F64(p + 36), TKivFile::F64(p + 44));
    fId1 = TKivFile::U32(p + 52);
    fMod1 = TKivFile::I32(p + 56);
    fId2 = TKivFile::U32(p + 60);
    fMod2 = TKivFile::I32(p + 64);
}

int16_t PntC::Read(TKivFile* file) {
    // Read into a temporary, so that a failed read leaves this point as it was.
    PntC p;
    int16_t err = file->Read(&p.fType);
    err |= file->Read(&p.fProjection);
    err |= file->Read(&p.fPt, 1);
    XPoint3 v;
    err |= file->Read(&v, 1);
    p.fVec = XVecteur3(v.x, v.y, v.z);
    err |= file->Read(&p.fId1);
    err |= file->Read(&p.fMod1);
    err |= file->Read(&p.fId2);
    err |= file->Read(&p.fMod2);
    if (err == 0)
        *this = p;
    return err;
}
