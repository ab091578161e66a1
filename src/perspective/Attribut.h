// Attribut: the drawing attribute of every perspective primitive, and
// ModifAttribut, an override that replaces some of its properties.
//
// An attribute holds the pen and fill values of a primitive, its layer and
// named-drawing flags and the identity of the database element it comes
// from. Texture, thickness and brush serve lines and faces alike; only the
// colours are separate. An override holds the same values plus one "fixed"
// flag per property: a fixed property replaces the attribute's own, a
// variable one leaves it.
#pragma once

#include <cstdint>

#include "foundation/DFlag.h"
#include "perspective/PHachure.h"
#include "values/ElemParam.h"

class BaseDD;
class ElemBase;
class TDessin;

class Attribut {
public:
    Attribut() { Init(); }
    Attribut(const Attribut& a) : fDessins(a.fDessins) { Init(a); }
    Attribut& operator=(const Attribut& a) {
        Init(a);
        fDessins = a.fDessins;
        return *this;
    }

    // Texture, thickness, brush and colours 0, layer 1, no origin; the
    // drawing flags are left as they are.
    void Init();
    // Copies every field but the drawing flags.
    void Init(const Attribut& a);

    // As Init, with the palette's colour 0 for lines and 4 for faces.
    void InitRoof();

    // Texture -1 or a negative thickness: nothing is drawn.
    bool EstVide() const { return fTexture == -1 || fEpais < 0; }
    // Also empty: a line (face) in the palette's colour 15, the background,
    // that comes from no element.
    bool EstVideSeg() const;
    bool EstVideFac() const;

    // Bytes of the record.
    static uint32_t GetTaille() { return sizeof(Attribut); }

    int32_t GetTexture() const { return fTexture; }
    int32_t GetEpais() const { return fEpais; }
    uint32_t GetBrosse() const { return fBrosse; }
    uint32_t GetCouleurSeg() const { return fCouleurSeg; }
    uint32_t GetCouleurFac() const { return fCouleurFac; }
    uint32_t GetLayer() const { return fLayer; }
    const DFlag& GetLayerD() const { return fDessins; }
    uint32_t GetId() const { return fId; }
    int32_t GetSousId() const { return fSousId; }
    BaseDD* GetBase() const { return fBase; }
    // Lines and faces share texture, thickness and brush.
    int32_t GetTextureSeg() const { return fTexture; }
    int32_t GetTextureFac() const { return fTexture; }
    int32_t GetEpaisSeg() const { return fEpais; }
    int32_t GetEpaisFac() const { return fEpais; }
    uint32_t GetBrosseSeg() const { return fBrosse; }
    uint32_t GetBrosseFac() const { return fBrosse; }
    void SetTextureSeg(int32_t t) { fTexture = t; }
    void SetTextureFac(int32_t t) { fTexture = t; }
    void SetEpaisSeg(int32_t e) { fEpais = e; }
    void SetEpaisFac(int32_t e) { fEpais = e; }
    void SetBrosseSeg(uint32_t b) { fBrosse = b; }
    void SetBrosseFac(uint32_t b) { fBrosse = b; }

    // The element the primitive comes from, with one counted lock on the
    // database; null when it is gone, and anomaly 143 without a database.
    ElemBase* GetElemOrigine() const;
    // The creation parameters of an element made from the primitive: the
    // origin element's layer, reference, named drawings and plane, or layer
    // 1, reference 0, no drawing and plane 0 without one.
    ElemParam GetElemParam() const;

    Attribut& SetTexture(int32_t t) {
        fTexture = t;
        return *this;
    }
    Attribut& SetEpais(int32_t e) {
        fEpais = e;
        return *this;
    }
    Attribut& SetBrosse(uint32_t b) {
        fBrosse = b;
        return *this;
    }
    void SetCouleurSeg(uint32_t c) { fCouleurSeg = c; }
    void SetCouleurFac(uint32_t c) { fCouleurFac = c; }
    void SetCouleur(uint32_t c) { fCouleurSeg = fCouleurFac = c; }
    void SetLayer(uint32_t l) { fLayer = l; }
    void SetLayerD(const DFlag& d) { fDessins = d; }
    void SetId(uint32_t id) { fId = id; }
    void SetSousId(int32_t s) { fSousId = s; }
    void SetBase(BaseDD* b) { fBase = b; }

    // Pen (texture, thickness, segment colour) and brush (brush, face
    // colour) of the view's drawing context.
    void SelectPen(TDessin* dessin) const;
    void SelectBrush(TDessin* dessin) const;

private:
    int32_t fTexture;
    int32_t fEpais;
    uint32_t fBrosse;
    uint32_t fCouleurSeg;
    uint32_t fCouleurFac;
    uint32_t fLayer;
    DFlag fDessins;
    uint32_t fId;
    int32_t fSousId;
    BaseDD* fBase;
};

class ModifAttribut {
public:
    // Run-wide grey-out pen: texture, thickness, brush and colour given to
    // every primitive of a run whose observer stands inside a wall.
    static int32_t fGrisailleTexture;
    static int32_t fGrisailleEpais;
    static uint32_t fGrisailleBrosse;
    static uint32_t fGrisailleCouleur;
    // Texture 1, thickness 5, brush 0, the palette's colour 4.
    static void GrisailleStandard();

    ModifAttribut() {
        fHachureRef.Init();
        Init();
    }

    // Bytes of the record.
    static uint32_t GetTaille() { return sizeof(ModifAttribut); }

    // Values as Attribut::Init, every property fixed; the hatch is left.
    void Init();
    // Copies the attribute's values, every property fixed.
    void Init(const Attribut& a);
    // Copies another override's pen values, hatch and flags.
    void Init(const ModifAttribut& m);
    // Values as Attribut::Init; flags untouched.
    void SetAttribut() { fValeurs.Init(); }
    // Copies every field of the attribute; no hatch.
    void SetAttribut(const Attribut& a);
    // Copies the pen values (texture, thickness, brush, colours, layer)
    // and the hatch of another override.
    void SetAttribut(const ModifAttribut& m);

    void SetFlags() { SetFlags(1); }
    void SetFlagsFixe() { SetFlags(1); }
    void SetFlagsVariable() { SetFlags(0); }
    void SetFlags(const ModifAttribut& m);
    // In this order: texture, thickness, both colours, layer, brush, hatch.
    void SetFlags(uint8_t texture, uint8_t epais, uint8_t couleur, uint8_t layer, uint8_t brosse,
                  uint8_t hachure);

    // Texture, thickness, brush and both colours fixed to the run-wide
    // grey-out pen; layer variable; hatch flag and layer value left.
    void InitGrisaille();

    // --- per property: Set...Fixe stores and fixes, ...Fixe fixes (or sets
    // the flag to the byte), ...Variable frees, Get... with a default
    // answers the stored value only when fixed ---

    void SetTextureFixe(int32_t t) {
        fValeurs.SetTexture(t);
        fTexture = 1;
    }
    void TextureFixe() { fTexture = 1; }
    void TextureFixe(uint8_t b) { fTexture = b; }
    void TextureVariable() { fTexture = 0; }
    bool IsTextureFixe() const { return fTexture != 0; }
    int32_t GetTexture() const { return fValeurs.GetTexture(); }
    int32_t GetTexture(int32_t defaut) const { return fTexture != 0 ? fValeurs.GetTexture() : defaut; }

    void SetEpaisFixe(int32_t e) {
        fValeurs.SetEpais(e);
        fEpais = 1;
    }
    void EpaisFixe() { fEpais = 1; }
    void EpaisFixe(uint8_t b) { fEpais = b; }
    void EpaisVariable() { fEpais = 0; }
    bool IsEpaisFixe() const { return fEpais != 0; }
    int32_t GetEpais() const { return fValeurs.GetEpais(); }
    int32_t GetEpais(int32_t defaut) const { return fEpais != 0 ? fValeurs.GetEpais() : defaut; }

    void SetBrosseFixe(uint32_t b) {
        fValeurs.SetBrosse(b);
        fBrosse = 1;
    }
    void BrosseFixe() { fBrosse = 1; }
    void BrosseFixe(uint8_t b) { fBrosse = b; }
    void BrosseVariable() { fBrosse = 0; }
    bool IsBrosseFixe() const { return fBrosse != 0; }
    uint32_t GetBrosse() const { return fValeurs.GetBrosse(); }
    uint32_t GetBrosse(uint32_t defaut) const { return fBrosse != 0 ? fValeurs.GetBrosse() : defaut; }

    void SetLayerFixe(uint32_t l) {
        fValeurs.SetLayer(l);
        fLayer = 1;
    }
    void LayerFixe() { fLayer = 1; }
    void LayerFixe(uint8_t b) { fLayer = b; }
    void LayerVariable() { fLayer = 0; }
    bool IsLayerFixe() const { return fLayer != 0; }
    uint32_t GetLayer() const { return fValeurs.GetLayer(); }
    uint32_t GetLayer(uint32_t defaut) const { return fLayer != 0 ? fValeurs.GetLayer() : defaut; }

    // Storing either colour fixes both; CouleurSegFixe() and
    // CouleurFacFixe() fix only their own.
    void SetCouleurSegFixe(uint32_t c) {
        fValeurs.SetCouleurSeg(c);
        fCouleurSeg = fCouleurFac = 1;
    }
    void CouleurSegFixe() { fCouleurSeg = 1; }
    void CouleurSegFixe(uint8_t b) { fCouleurSeg = b; }
    void CouleurSegVariable() { fCouleurSeg = 0; }
    bool IsCouleurSegFixe() const { return fCouleurSeg != 0; }
    uint32_t GetCouleurSeg() const { return fValeurs.GetCouleurSeg(); }
    uint32_t GetCouleurSeg(uint32_t defaut) const {
        return fCouleurSeg != 0 ? fValeurs.GetCouleurSeg() : defaut;
    }

    void SetCouleurFacFixe(uint32_t c) {
        fValeurs.SetCouleurFac(c);
        fCouleurSeg = fCouleurFac = 1;
    }
    void CouleurFacFixe() { fCouleurFac = 1; }
    void CouleurFacFixe(uint8_t b) { fCouleurFac = b; }
    void CouleurFacVariable() { fCouleurFac = 0; }
    bool IsCouleurFacFixe() const { return fCouleurFac != 0; }
    uint32_t GetCouleurFac() const { return fValeurs.GetCouleurFac(); }
    uint32_t GetCouleurFac(uint32_t defaut) const {
        return fCouleurFac != 0 ? fValeurs.GetCouleurFac() : defaut;
    }

    // Both colours at once.
    void SetCouleurFixe(uint32_t c) {
        fValeurs.SetCouleur(c);
        fCouleurSeg = fCouleurFac = 1;
    }
    void CouleurFixe() { fCouleurSeg = fCouleurFac = 1; }
    void CouleurFixe(uint8_t b) { fCouleurSeg = fCouleurFac = b; }
    // Both colours variable: the primitive keeps its colours.
    void CouleurVariable() { fCouleurSeg = fCouleurFac = 0; }
    bool IsCouleurFixe() const { return fCouleurSeg != 0 && fCouleurFac != 0; }

    // The hatch reference, and with its flag.
    void SetHachure(uint32_t style, BaseDD* base) { fHachureRef.Init(style, base); }
    void SetHachureFixe(uint32_t style, BaseDD* base) {
        fHachureRef.Init(style, base);
        fHachure = 1;
    }
    void HachureFixe() { fHachure = 1; }
    void HachureFixe(uint8_t b) { fHachure = b; }
    void HachureVariable() { fHachure = 0; }
    bool IsHachureFixe() const { return fHachure != 0; }
    uint32_t GetHachure() const { return fHachureRef.GetStyle(); }
    uint32_t GetHachure(uint32_t defaut) const { return fHachure != 0 ? fHachureRef.GetStyle() : defaut; }
    BaseDD* GetBaseHachure() const { return fHachureRef.GetBase(); }

    // Writes every fixed value into the attribute (the hatch excepted).
    void Modifier(Attribut& a) const;
    // Nothing is overridden (a lone colour flag does not count).
    bool EstVide() const;
    // The override hides everything: a fixed texture or thickness of -1.
    bool CacheTout() const;

private:
    void SetFlags(uint8_t v) {
        fTexture = fEpais = fCouleurSeg = fCouleurFac = fBrosse = fLayer = fHachure = v;
    }

    Attribut fValeurs;
    PHachure fHachureRef;
    uint8_t fTexture = 1;
    uint8_t fEpais = 1;
    uint8_t fCouleurSeg = 1;
    uint8_t fCouleurFac = 1;
    uint8_t fBrosse = 1;
    uint8_t fLayer = 1;
    uint8_t fHachure = 1;
};
