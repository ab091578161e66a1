// PersFac: the facet result of a perspective run, what the element
// operations emit for the faces of blocks, meshes and filled contours. It is
// drawn filled, plain or lit, and converts back into one mesh element.
#pragma once

#include <cstdint>

#include "perspective/PersSur.h"

class PFace4;

class PersFac : public PersSur {
public:
    PersFac() { Init(); }
    PersFac(const PersFac& f) : PersSur() { Init(f); }
    PersFac& operator=(const PersFac&) = delete;

    // Bytes in front of the cut record.
    static uint32_t GetFixe();
    static uint32_t EvalueTaille() { return EvalueTaille(CoupFac::kMinCoupure); }
    static uint32_t EvalueTaille(int32_t n) { return TailleAlignee(GetFixe() + CoupFac::EvalueTaille(n)); }

    // Corners at the origin, wholly hidden, attribute reset.
    void Init();
    void Init(uint32_t taille) {
        SetTaille(taille);
        Init();
    }
    void Init(const XPoint3* quatre);
    void Init(const XPoint3* quatre, const Attribut& a);
    void Init(const PFace4& f);
    void Init(const PFace4& f, const Attribut& a);
    void Init(const XPoint3* contour, int32_t n);
    void Init(const XPoint3* contour, int32_t n, const Attribut& a);
    // The triangle of three points.
    void Init3(const XPoint3* trois);
    void Init0(const XPoint3* quatre);
    void Init0(const XPoint3* quatre, const Attribut& a);
    void Init0(const PersFac& f);
    void Init(const PersFac& f);
    void Init(const PersFac& f, const CoupFac& coup);

    CoupFac& Coupure() override { return fCoup; }
    const CoupFac& Coupure() const override { return fCoup; }
    void SaveNewDecoupage(PersGroupe& groupe, const CoupFac& coup) const override;

    uint32_t CalculTaille() const override;
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    uint32_t GetTailleCopie() const override;
    void SetTaille(uint32_t taille) override;
    void SetVraieTaille() override;
    void Copie(PersObj* place, uint32_t taille) const override;
    int32_t GetType() const override { return kPersFac; }

    void Trace(TDessin* dessin) const override { TraceFaceSimple(dessin); }
    void TraceLin(TDessin*) const override {}
    void TraceSur(TDessin* dessin, unsigned char eclaire) const override {
        if (eclaire)
            TraceFaceEclairee(dessin);
        else
            TraceFaceSimple(dessin);
    }

    uint32_t GetTailleBDD() const override;
    void GetBDD(BaseDD* base) const override { Convertir(base, nullptr, false, 311, __LINE__); }
    void GetBDD(BaseDD* base, Projection* projection) const override {
        Convertir(base, projection, false, 312, __LINE__);
    }
    void GetBDDLum(BaseDD* base, unsigned char eclaire) const override;
    void GetBDDLum(BaseDD* base, Projection* projection, unsigned char eclaire) const override;
    void GetBDDSur(BaseDD* base) const override { GetBDD(base); }
    void GetBDDSur(BaseDD* base, Projection* projection) const override { GetBDD(base, projection); }

private:
    // One mesh of the visible sub-facets with more than 2 distinct corners;
    // the lit colour of c0 as face colour when asked.
    void Convertir(BaseDD* base, Projection* projection, bool eclaire, int32_t reference,
                   int32_t ligne) const;

    CoupFac fCoup;
};
