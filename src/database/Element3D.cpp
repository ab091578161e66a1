/*
 * Gives 3D elements their box and colour, and in two further layers a line type, a weight and a
 * brush. Each layer reads and writes its parent's part first, so the stored order is the ElemBase
 * record, reserve word, colour, line type, weight, brush, and both directions must keep it. The
 * box is computed on demand: while kBoiteACalculer is set, a query runs CalculEncombrement first,
 * and SetEncombrement clears the flag.
 */
#include "database/Element3D.h"

#include "database/ServicesBDD.h"
#include "database/TraceFamille.h"
#include "values/ParamServices.h"
#include "foundation/TKivFile.h"
#include "geometry/Plan.h"

Element3D::Element3D() : fReserve3D(0), fCouleur(kiv::values::CouleurPalette(0)) {
    taille = tailleMax = sizeof(Element3D);
}

// The fields change only when every read succeeded. The reserve word is kept so that Write can put
// it back as it was.
int16_t Element3D::Read(TKivFile* file) {
    int16_t err = ElemBase::Read(file);
    int16_t reserve = 0;
    uint32_t colour = 0;
    err |= file->Read(&reserve);
    err |= file->ReadColor(&colour);
    if (err != 0)
        return err;
    fReserve3D = reserve;
    fCouleur = colour;
    Modified();
    return 0;
}

int16_t Element3D::Write(TKivFile* file) {
    int16_t err = ElemBase::Write(file);
    err |= file->Write(fReserve3D);
    err |= file->Write(fCouleur);
    return err;
}

// Does not call the parent's version, so the constant has to cover the whole record, the ElemBase
// part included.
void Element3D::DoNeedDiskSpace(int32_t& size) {
    size += kTailleDisque;
}

bool Element3D::Edit(TKivDoc* document) {
    return kiv::database::GetServicesBDD().EditElement(document, *this);
}

uint32_t Element3D::GetCouleur(unsigned char trueColour) {
    return kiv::database::CouleurElement(*this, fCouleur, trueColour);
}

void Element3D::SetCouleur(uint32_t colour) {
    fCouleur = colour;
}

void Element3D::TraceEncombrement(TDessin* dessin) {
    // A box still to compute is computed first, as for the search.
    XPoint3 min, max;
    if (GetEncombrement(&min, &max) == 0)
        return;
    kiv::database::GetServicesBDD().TraceBoite(dessin, min, max);
}

// Returns 0 and writes neither corner when the box can't be computed. Either pointer may be null
// when only one corner is wanted.
int16_t Element3D::GetEncombrement(XPoint3* min, XPoint3* max) {
    if (Is(ElemFlag::kBoiteACalculer) && CalculEncombrement() == 0)
        return 0;
    if (min != nullptr)
        *min = fBoiteMin;
    if (max != nullptr)
        *max = fBoiteMax;
    return 1;
}

bool Element3D::EstVide() {
    // A box not computed yet is computed first, as GetEncombrement does:
    // an element just built is not empty for want of its box.
    if (Is(ElemFlag::kBoiteACalculer) && CalculEncombrement() == 0)
        return true;
    // Only a box whose two corners coincide is empty; one from (0,0,0) to (5,0,0) is flat but not
    // empty.
    return fBoiteMin == fBoiteMax;
}

// The matrix is ignored here: a kind with geometry has to move it in its own override.
int16_t Element3D::ModifierElem(TMatrice4*, unsigned char) {
    Modified();
    return 1;
}

bool Element3D::IsIn(EqListe* masks) {
    if (masks == nullptr)
        return false;
    // A box still to compute (an element just built or changed) is computed
    // first: a stale box would put the element where it is not.
    XPoint3 min, max;
    if (GetEncombrement(&min, &max) == 0)
        return false;
    // Only the answer kCA counts as in; any other one, like a missing box, gives false.
    return kiv::database::GetServicesBDD().VisibiliteBoite(masks, min, max) == kCA;
}

// A null corner keeps its present value. The flag is cleared all the same, so later queries take
// both corners as they stand.
void Element3D::SetEncombrement(const XPoint3* min, const XPoint3* max) {
    if (min != nullptr)
        fBoiteMin = *min;
    if (max != nullptr)
        fBoiteMax = *max;
    FlagOFF(ElemFlag::kBoiteACalculer);
    NoterBoite();
}

ElementTE::ElementTE() : fTexture(0), fEpaisseur(0) {}

// On failure the line type and weight keep their old values, but the Element3D part may already
// have been replaced.
int16_t ElementTE::Read(TKivFile* file) {
    int16_t err = Element3D::Read(file);
    int16_t texture = 0;
    int16_t epaisseur = 0;
    err |= file->Read(&texture);
    err |= file->Read(&epaisseur);
    if (err != 0)
        return err;
    fTexture = texture;
    fEpaisseur = epaisseur;
    return 0;
}

int16_t ElementTE::Write(TKivFile* file) {
    int16_t err = Element3D::Write(file);
    err |= file->Write(fTexture);
    err |= file->Write(fEpaisseur);
    return err;
}

void ElementTE::DoNeedDiskSpace(int32_t& size) {
    size += kTailleDisque;
}

bool ElementTE::Edit(TKivDoc* document) {
    return kiv::database::GetServicesBDD().EditElement(document, *this);
}

void ElementTE::SetTexture(int16_t lineType) {
    // An unchanged value returns early, so that kListeGL is raised only for a real change;
    // SetEpaisseur and SetBrosse do the same.
    if (lineType == fTexture)
        return;
    FlagON(ElemFlag::kListeGL);
    fTexture = lineType;
}

void ElementTE::SetEpaisseur(int16_t weight) {
    if (weight == fEpaisseur)
        return;
    FlagON(ElemFlag::kListeGL);
    fEpaisseur = weight;
}

ElementTEB::ElementTEB() : fBrosse(1) {}

int16_t ElementTEB::Read(TKivFile* file) {
    int16_t err = ElementTE::Read(file);
    uint32_t brosse = 0;
    err |= file->Read(&brosse);
    if (err != 0)
        return err;
    fBrosse = brosse;
    return 0;
}

int16_t ElementTEB::Write(TKivFile* file) {
    int16_t err = ElementTE::Write(file);
    err |= file->Write(fBrosse);
    return err;
}

void ElementTEB::DoNeedDiskSpace(int32_t& size) {
    size += kTailleDisque;
}

bool ElementTEB::Edit(TKivDoc* document) {
    return kiv::database::GetServicesBDD().EditElement(document, *this);
}

void ElementTEB::SetBrosse(uint32_t brush) {
    if (brush == fBrosse)
        return;
    FlagON(ElemFlag::kListeGL);
    fBrosse = brush;
}
