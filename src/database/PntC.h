// A constrained point: a point or a vector as the user gave it, either free
// or defined by other elements named by their identifiers, and resolved
// against the database each time the history that holds it is replayed.
//
// A plain record, copied as bytes inside element records. In memory both
// identifiers come before both modifiers; the stored form puts the first
// modifier before the second identifier.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class BaseDD;
class ElemBase;
class TKivFile;
class TMatrice4;

enum PntCType : int16_t {
    eIndefini = -1,
    eALaVole = 0,       // free point
    eSurElement = 1,    // point taken on element fId1, not recomputed here
    eVecteur = 2,       // a vector
    eIntersection = 3,  // intersection of elements fId1 and fId2
    ePointNumero = 4,   // numbered point fMod1 of element fId1
    ePointProche = 5,   // point of element fId1 nearest the stored point
    eJamaisDefini = 6,
    eCoupeSegment = 7,  // segment fMod1 of element fId1 cut by the plane (fPt, fVec)
    eSurFace = 8,       // on face fMod1 of element fId1, in the plane (fPt, fVec)
    eCoinProche = 12,   // corner of element fId1 nearest the stored point
};

class PntC {
public:
    // Bytes of the stored form.
    static constexpr int32_t kTailleDisque = 68;
    // Projection flags.
    static constexpr int16_t kProjeter = 1;
    static constexpr int16_t kVerticale = 2;

    PntC() : fType(eIndefini), fProjection(0), fId1(0), fId2(0), fMod1(0), fMod2(0) {}
    PntC(const PntC&) = default;
    PntC& operator=(const PntC&) = default;

    // Free point at p; identifiers and modifiers cleared, vector and
    // projection flags unchanged.
    void Init(const XPoint3* p);
    // Vector point; the other fields unchanged.
    void Init(const XVecteur3* v);
    void Init(PntCType type, const XPoint3* p, uint32_t id1, int32_t mod1, uint32_t id2, int32_t mod2,
              const XVecteur3* v, unsigned char project, unsigned char vertical);

    bool IsVecteur() const { return fType == eVecteur; }
    bool ALaVole() const { return fType == eALaVole; }
    bool IsDefined() const;
    void ForceALaVole();

    int16_t GetType() const { return fType; }
    int16_t GetProjection() const { return fProjection; }
    uint32_t GetId1() const { return fId1; }
    uint32_t GetId2() const { return fId2; }
    int32_t GetMod1() const { return fMod1; }
    int32_t GetMod2() const { return fMod2; }
    void SetId1(uint32_t id) { fId1 = id; }
    void SetId2(uint32_t id) { fId2 = id; }
    void SetMod1(int32_t m) { fMod1 = m; }
    void SetMod2(int32_t m) { fMod2 = m; }
    int16_t GetVec(XVecteur3* out) const;
    // The stored position, unresolved.
    const XPoint3& GetPtStocke() const { return fPt; }
    // Stores the position; never on a vector point nor an undefined point
    // (those calls are ignored).
    void SetPt(const XPoint3* p);

    // Resolves the point against the database (out holds at least the
    // stored point). 0, or the answer of the element queried.
    int16_t GetPt(XPoint3* out, BaseDD* base) const;
    // Moves the point (and the vector as a direction for types 2, 7, 8).
    int16_t Modifier(const TMatrice4* m);

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file) const;
    // The same from the kTailleDisque stored bytes at `p`.
    void Decoder(const unsigned char* p);

private:
    int16_t fType;
    int16_t fProjection;
    XPoint3 fPt;
    XVecteur3 fVec;
    uint32_t fId1;
    uint32_t fId2;
    int32_t fMod1;
    int32_t fMod2;
};

// Intersection point of two elements (segments or circles); 0 with the point,
// -1 for other kinds or no intersection. The drafting elements install it.
using IntersectionElementFonction = int16_t (*)(ElemBase* a, ElemBase* b, XPoint3* out);
void SetIntersectionElement(IntersectionElementFonction fonction);
IntersectionElementFonction GetIntersectionElement();
int16_t IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* out);
