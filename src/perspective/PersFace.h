// PersFace: the typed face result of a perspective run. Its face type
// decides how it draws and converts: a simple face is a filled mesh, a
// hatched face (section faces, filled contours) draws with its hatch style,
// a text face draws its text where wholly visible, a dimension face draws
// its dimension again; a contour face neither draws nor converts.
#pragma once

#include <cstdint>

#include "perspective/PCotation.h"
#include "perspective/PHachure.h"
#include "perspective/PTexte.h"
#include "perspective/PersSur.h"

enum TypePersFace : int32_t {
    kFaceSimple = 0,
    kFaceHachure = 1,
    kFaceContour = 4,
    kFaceTexte = 5,
    kFaceCotation = 6,
};

class ElemBase;

class PersFace : public PersSur {
public:
    PersFace() { Init(); }
    PersFace(const PersFace& f) : PersSur() { Init(f); }
    PersFace& operator=(const PersFace&) = delete;

    static uint32_t GetFixe();
    static uint32_t EvalueTaille() { return EvalueTaille(CoupFac::kMinCoupure); }
    static uint32_t EvalueTaille(int32_t n) { return TailleAlignee(GetFixe() + CoupFac::EvalueTaille(n)); }

    void Init();
    void Init(uint32_t taille) {
        SetTaille(taille);
        Init();
    }
    void Init(const XPoint3* quatre);
    void Init(const XPoint3* quatre, const Attribut& a);
    void Init0(const XPoint3* quatre);
    void Init0(const XPoint3* quatre, const Attribut& a);
    void Init0(const PersFace& f);
    void Init(const PersFace& f);
    void Init(const PersFace& f, const CoupFac& coup);

    TypePersFace GetTypeFace() const { return fTypeFace; }
    void SetTypeFace(TypePersFace t) { fTypeFace = t; }
    void SetFaceSimple() { fTypeFace = kFaceSimple; }
    void SetContour() { fTypeFace = kFaceContour; }
    void SetTexte() { fTypeFace = kFaceTexte; }
    void SetCotation() { fTypeFace = kFaceCotation; }
    bool IsFaceSimple() const { return fTypeFace == kFaceSimple; }
    bool IsContour() const { return fTypeFace == kFaceContour; }
    bool IsTexte() const { return fTypeFace == kFaceTexte; }
    bool IsCotation() const { return fTypeFace == kFaceCotation; }
    void SetHachure(const PHachure& h) { fHachure.Init(h); }
    const PHachure& GetHachure() const { return fHachure; }
    void MAJTexte(const PTexte& t) { fTexte.Init(t); }
    const PTexte& GetPTexte() const { return fTexte; }
    void MAJCotation(const TMatrice4& m) { fCotation.SetMatrice(m); }
    const PCotation& GetPCotation() const { return fCotation; }

    // A hatched face whose style is an opaque fill; one whose style is of
    // any other kind, or can no longer be found (deleted), is a true hatch.
    bool IsContourBitMap() const;
    bool IsVraieHachure() const;

    CoupFac& Coupure() override { return fCoup; }
    const CoupFac& Coupure() const override { return fCoup; }
    void SaveNewDecoupage(PersGroupe& groupe, const CoupFac& coup) const override;

    uint32_t CalculTaille() const override;
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    uint32_t GetTailleCopie() const override;
    void SetTaille(uint32_t taille) override;
    void SetVraieTaille() override;
    void Copie(PersObj* place, uint32_t taille) const override;
    int32_t GetType() const override { return kPersFace; }

    void Trace(TDessin* dessin) const override;
    void TraceLin(TDessin* dessin) const override;
    void TraceSur(TDessin* dessin, unsigned char eclaire) const override;
    // The visible sub-facets filled with the face's hatch style, the outline
    // closed (TraceHachure) or not (TraceFaceCoupe).
    void TraceHachure(TDessin* dessin) const { TraceHachureContour(dessin, true); }
    void TraceFaceCoupe(TDessin* dessin) const { TraceHachureContour(dessin, false); }

    uint32_t GetTailleBDD() const override;
    void GetBDD(BaseDD* base) const override;
    void GetBDD(BaseDD* base, Projection* projection) const override;
    void GetBDDLum(BaseDD* base, unsigned char) const override { GetBDDSeg(base); }
    void GetBDDLum(BaseDD* base, Projection* projection, unsigned char) const override {
        GetBDDSeg(base, projection);
    }
    void GetBDDSur(BaseDD* base) const override;
    void GetBDDSur(BaseDD* base, Projection* projection) const override;
    void GetBDDLin(BaseDD* base) const override;
    void GetBDDLin(BaseDD* base, Projection* projection) const override;

    // The mesh of the visible sub-facets (codes 776, 777; projected 774, 775).
    void GetFaceSimple(BaseDD* base, Projection* projection) const;
    // One four-point contour with the face's hatch per visible sub-facet
    // (code 773; projected 772).
    void GetFaceCoupe(BaseDD* base, Projection* projection) const;
    // A copy of the origin text at the face's placement: without a
    // projection added as it is, with one flattened into the projection.
    void GetFaceTexte(BaseDD* base, Projection* projection) const;
    // The origin dimension copied into the database through the projection
    // (none: kept in space).
    void GetFaceCotation(BaseDD* base, Projection* projection) const;
    // The origin text (only when the face is wholly visible) or dimension
    // drawn at the face's placement.
    void TraceFaceSupport(TDessin* dessin) const;

    // The origin element of a text, contour or dimension face, with one
    // counted lock on its database; null (codes 314, 313, 315) on a face of
    // another type.
    ElemBase* GetTexte() const { return Origine(kFaceTexte, 314, __LINE__); }
    ElemBase* GetContour() const { return Origine(kFaceContour, 313, __LINE__); }
    ElemBase* GetCotation() const { return Origine(kFaceCotation, 315, __LINE__); }

private:
    // The origin element when the face has the type, else anomaly `code`
    // reported at the asking line.
    ElemBase* Origine(TypePersFace type, int32_t code, int32_t ligne) const;
    // Genre of the face's hatch style; -1 when it cannot be found.
    int32_t GenreHachure() const;
    void TraceHachureContour(TDessin* dessin, bool ferme) const;

    TypePersFace fTypeFace = kFaceSimple;
    PHachure fHachure;
    PTexte fTexte;
    PCotation fCotation;
    CoupFac fCoup;
};
