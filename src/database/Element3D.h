// The geometric element bases: Element3D (bounding box and colour, base of
// every geometric element), ElementPlat (planar), ElementTE (line type and
// line weight), ElementTEB (brush) and ElementTx (texts and dimensions).
#pragma once

#include "database/ElemBase.h"

// Builds up the data that geometric elements share in layers, each adding its own fields below
// those of its parent. The layers that add fields override the same Read, Write, DoNeedDiskSpace
// and Edit, so a new stored field touches all four and the size constants. The box is a cached
// value: SetEncombrement fills it and clears its recompute flag, and a derived class may raise the
// flag again when it has no box to offer.
class Element3D : public ElemBase {
public:
    static constexpr uint32_t kTailleOrigine = 152;
    static constexpr int32_t kTailleDisque = 84;

    Element3D();

    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    bool Edit(TKivDoc* document) override;
    uint32_t GetCouleur(unsigned char trueColour) override;
    void SetCouleur(uint32_t colour) override;
    void TraceEncombrement(TDessin* dessin) override;
    int16_t GetEncombrement(XPoint3* min, XPoint3* max) override;
    bool EstVide() override;
    int16_t ModifierElem(TMatrice4* m, unsigned char selfOnly) override;
    bool IsIn(EqListe* masks) override;

    int16_t IElement3D(BaseDD* base, ElemParam* params) { return IElemBase(base, params); }
    // Stores both corners and clears the box-to-recompute flag.
    void SetEncombrement(const XPoint3* min, const XPoint3* max);
    // Hands back the field as it stands, without the trueColour choice that GetCouleur takes.
    uint32_t GetCouleurStockee() const { return fCouleur; }
    int16_t GetReserve3D() const { return fReserve3D; }

protected:
    // These corners count only while the recompute flag is clear.
    XPoint3 fBoiteMin;
    XPoint3 fBoiteMax;
    int16_t fReserve3D;
    uint32_t fCouleur;
};

class ElementPlat : public Element3D {
public:
    ElementPlat() = default;
};

class ElementTE : public ElementPlat {
public:
    static constexpr uint32_t kTailleOrigine = 156;
    // Element3D's 84 bytes plus two 16-bit fields: 84 + 2 + 2 = 88.
    static constexpr int32_t kTailleDisque = 88;

    ElementTE();

    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    bool Edit(TKivDoc* document) override;
    int16_t GetTexture() override { return fTexture; }
    int16_t GetEpaisseur() override { return fEpaisseur; }
    void SetTexture(int16_t lineType) override;
    void SetEpaisseur(int16_t weight) override;
    // False although the class derives from ElementPlat, so a planar kind below it must override
    // this again.
    bool IsPlan() override { return false; }

protected:
    int16_t fTexture;
    int16_t fEpaisseur;
};

class ElementTEB : public ElementTE {
public:
    static constexpr uint32_t kTailleOrigine = 160;
    // The 88 bytes of ElementTE plus the 32-bit brush make 92.
    static constexpr int32_t kTailleDisque = 92;

    ElementTEB();

    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    bool Edit(TKivDoc* document) override;
    uint32_t GetBrosse() override { return fBrosse; }
    void SetBrosse(uint32_t brush) override;

protected:
    uint32_t fBrosse;
};

// Derives from ElementPlat and not from ElementTE, so it carries no line type, weight or brush
// field.
class ElementTx : public ElementPlat {
public:
    ElementTx() = default;
};
