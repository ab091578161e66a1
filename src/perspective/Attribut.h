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

class BaseDD;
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

    // Texture -1 or a negative thickness: nothing is drawn.
    bool EstVide() const { return fTexture == -1 || fEpais < 0; }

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
    ModifAttribut() { Init(); }

    // Values as Attribut::Init, every property fixed.
    void Init();
    // Copies the attribute's values, every property fixed.
    void Init(const Attribut& a);
    // Copies another override's values and flags.
    void Init(const ModifAttribut& m);

    void SetFlagsFixe() { SetFlags(1); }
    void SetFlagsVariable() { SetFlags(0); }

    void SetTextureFixe(int32_t t) {
        fValeurs.SetTexture(t);
        fTexture = 1;
    }
    void SetEpaisFixe(int32_t e) {
        fValeurs.SetEpais(e);
        fEpais = 1;
    }
    void SetBrosseFixe(uint32_t b) {
        fValeurs.SetBrosse(b);
        fBrosse = 1;
    }
    void SetLayerFixe(uint32_t l) {
        fValeurs.SetLayer(l);
        fLayer = 1;
    }
    // Stores the colour and fixes both colours.
    void SetCouleurSegFixe(uint32_t c) {
        fValeurs.SetCouleurSeg(c);
        fCouleurSeg = fCouleurFac = 1;
    }
    void SetCouleurFacFixe(uint32_t c) {
        fValeurs.SetCouleurFac(c);
        fCouleurSeg = fCouleurFac = 1;
    }
    void CouleurSegFixe() { fCouleurSeg = 1; }
    void CouleurFacFixe() { fCouleurFac = 1; }
    // Both colours variable: the primitive keeps its colours.
    void CouleurVariable() { fCouleurSeg = fCouleurFac = 0; }
    void TextureVariable() { fTexture = 0; }
    void EpaisVariable() { fEpais = 0; }
    void BrosseVariable() { fBrosse = 0; }
    void LayerVariable() { fLayer = 0; }
    bool IsCouleurFixe() const { return fCouleurSeg != 0 && fCouleurFac != 0; }
    bool IsCouleurSegFixe() const { return fCouleurSeg != 0; }
    bool IsTextureFixe() const { return fTexture != 0; }

    // Writes every fixed value into the attribute.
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
    uint8_t fTexture = 1;
    uint8_t fEpais = 1;
    uint8_t fCouleurSeg = 1;
    uint8_t fCouleurFac = 1;
    uint8_t fBrosse = 1;
    uint8_t fLayer = 1;
    uint8_t fHachure = 1;
};
