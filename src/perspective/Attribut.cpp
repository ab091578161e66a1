/*
 * Fills and copies the drawing values of a primitive and applies overrides to them. An override
 * keeps its values in an Attribut of its own, and Modifier later writes into a target just those
 * whose flag is set. The grey-out pen is static and shared by all overrides, so it has to be set
 * before InitGrisaille copies it. Looking up the origin element takes a database lock, which
 * GetElemParam gives back itself but a direct caller of GetElemOrigine must release.
 */
#include "perspective/Attribut.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "perspective/BilanPers.h"
#include "perspective/DessinPers.h"
#include "values/ParamServices.h"

namespace {
constexpr const char* kFichierPersProc = "Source/S2/Pers/S/PersProc";
}  // namespace

int32_t ModifAttribut::fGrisailleTexture = 1;
int32_t ModifAttribut::fGrisailleEpais = 5;
uint32_t ModifAttribut::fGrisailleBrosse = 0;
// Stays 0 until GrisailleStandard reads the palette; the other three already start at their
// standard values.
uint32_t ModifAttribut::fGrisailleCouleur = 0;

void Attribut::Init() {
    fTexture = 0;
    fEpais = 0;
    fBrosse = 0;
    fCouleurSeg = 0;
    fCouleurFac = 0;
    fLayer = 1;
    fId = 0;
    fSousId = 0;
    fBase = nullptr;
}

void Attribut::InitRoof() {
    Init();
    fCouleurSeg = kiv::values::CouleurPalette(0);
    fCouleurFac = kiv::values::CouleurPalette(4);
}

bool Attribut::EstVideSeg() const {
    return EstVide() || (fId == 0 && fCouleurSeg == kiv::values::CouleurPalette(15));
}

bool Attribut::EstVideFac() const {
    return EstVide() || (fId == 0 && fCouleurFac == kiv::values::CouleurPalette(15));
}

ElemBase* Attribut::GetElemOrigine() const {
    if (fBase == nullptr) {
        gBilanPers.SetBug(143, __LINE__, kFichierPersProc, "Attribut");
        return nullptr;
    }
    return fBase->GetElem(fId);
}

ElemParam Attribut::GetElemParam() const {
    // These defaults stand when no element is found. Without a database the lookup below also logs
    // anomaly 143.
    ElemParam p;
    p.fCalque.Set(1);
    p.fReference.Set(0);
    p.fDrawingFlags.SetOFF(DFlag::kTous);
    p.fNumPlan.Set(0);
    // Only the lookup that found the element took a lock; a missing one
    // leaves the caller's locks as they are.
    if (ElemBase* e = GetElemOrigine()) {
        p.fCalque.Set(e->GetCalque());
        p.fReference.Set(e->GetReference());
        p.fDrawingFlags = e->GetDrawingFlag();
        p.fNumPlan.Set(e->GetNumPlan());
        // Gives back the lock taken by GetElemOrigine, after the last read through e.
        fBase->Unlock();
    }
    return p;
}

// The copy constructor and the assignment both rely on this list and add the drawing flags
// themselves, so a new field has to be copied here too.
void Attribut::Init(const Attribut& a) {
    fTexture = a.fTexture;
    fEpais = a.fEpais;
    fBrosse = a.fBrosse;
    fCouleurSeg = a.fCouleurSeg;
    fCouleurFac = a.fCouleurFac;
    fLayer = a.fLayer;
    fId = a.fId;
    fSousId = a.fSousId;
    fBase = a.fBase;
}

void Attribut::SelectPen(TDessin* dessin) const {
    if (DessinPers* d = ContextePers(dessin))
        d->SelectPen(fTexture, fEpais, fCouleurSeg);
}

void Attribut::SelectBrush(TDessin* dessin) const {
    if (DessinPers* d = ContextePers(dessin))
        d->SelectBrush(fBrosse, fCouleurFac);
}

void ModifAttribut::Init() {
    fValeurs.Init();
    SetFlags(1);
}

void ModifAttribut::Init(const Attribut& a) {
    SetAttribut(a);
    SetFlags(1);
}

void ModifAttribut::Init(const ModifAttribut& m) {
    SetAttribut(m);
    SetFlags(m);
}

void ModifAttribut::SetAttribut(const Attribut& a) {
    fValeurs.Init(a);
    // Init leaves the drawing flags out, so they are copied on their own.
    fValeurs.SetLayerD(a.GetLayerD());
    // Drops the hatch of an earlier use, which the attribute has no value to replace.
    fHachureRef.Init();
}

// Unlike the copy from an Attribut, this leaves the origin (id, sub-id, database) and the drawing
// flags of the stored values as they were.
void ModifAttribut::SetAttribut(const ModifAttribut& m) {
    fValeurs.SetTexture(m.fValeurs.GetTexture());
    fValeurs.SetEpais(m.fValeurs.GetEpais());
    fValeurs.SetBrosse(m.fValeurs.GetBrosse());
    fValeurs.SetCouleurSeg(m.fValeurs.GetCouleurSeg());
    fValeurs.SetCouleurFac(m.fValeurs.GetCouleurFac());
    fValeurs.SetLayer(m.fValeurs.GetLayer());
    fHachureRef.Init(m.fHachureRef);
}

void ModifAttribut::SetFlags(const ModifAttribut& m) {
    fTexture = m.fTexture;
    fEpais = m.fEpais;
    fCouleurSeg = m.fCouleurSeg;
    fCouleurFac = m.fCouleurFac;
    fBrosse = m.fBrosse;
    fLayer = m.fLayer;
    fHachure = m.fHachure;
}

// All six arguments are bytes, so two swapped ones still compile; layer comes before brush here.
void ModifAttribut::SetFlags(uint8_t texture, uint8_t epais, uint8_t couleur, uint8_t layer,
                             uint8_t brosse, uint8_t hachure) {
    fTexture = texture;
    fEpais = epais;
    fCouleurSeg = fCouleurFac = couleur;
    fLayer = layer;
    fBrosse = brosse;
    fHachure = hachure;
}

void ModifAttribut::GrisailleStandard() {
    fGrisailleTexture = 1;
    fGrisailleEpais = 5;
    fGrisailleBrosse = 0;
    fGrisailleCouleur = kiv::values::CouleurPalette(4);
}

// The pen is copied at the time of the call: changing the statics afterwards does not reach
// overrides already set.
void ModifAttribut::InitGrisaille() {
    SetTextureFixe(fGrisailleTexture);
    SetEpaisFixe(fGrisailleEpais);
    SetBrosseFixe(fGrisailleBrosse);
    SetCouleurFixe(fGrisailleCouleur);
    LayerVariable();
}

// Each flag is tested alone. With only the thickness fixed at 3, an attribute of texture 2 and
// thickness 5 becomes texture 2 and thickness 3. The two colours have separate flags, so lines can
// be recoloured while faces keep theirs.
void ModifAttribut::Modifier(Attribut& a) const {
    if (fTexture != 0)
        a.SetTexture(fValeurs.GetTexture());
    if (fEpais != 0)
        a.SetEpais(fValeurs.GetEpais());
    if (fBrosse != 0)
        a.SetBrosse(fValeurs.GetBrosse());
    if (fLayer != 0)
        a.SetLayer(fValeurs.GetLayer());
    if (fCouleurSeg != 0)
        a.SetCouleurSeg(fValeurs.GetCouleurSeg());
    if (fCouleurFac != 0)
        a.SetCouleurFac(fValeurs.GetCouleurFac());
}

bool ModifAttribut::EstVide() const {
    // A fixed hatch alone makes the override non-empty, although Modifier does not write it.
    return fTexture == 0 && fEpais == 0 && fBrosse == 0 && fLayer == 0 && fHachure == 0 &&
           !IsCouleurFixe();
}

bool ModifAttribut::CacheTout() const {
    // A stored -1 counts only while its flag is set, since Modifier would not pass it on
    // otherwise.
    return (fTexture != 0 && fValeurs.GetTexture() == -1) ||
           (fEpais != 0 && fValeurs.GetEpais() == -1);
}
