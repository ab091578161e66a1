/*
 * Gives the tool option blocks their defaults and limits and defines which of their fields are
 * stored. Each stored block has one Parcourt that hands its fields to a visitor, and reading,
 * writing and measuring share that walk, so its order is the file format. Most blocks take their
 * transfers from a macro; SelectParam and WindowParam write them out because they have work to do
 * around the transfer. WindowParam also exchanges one frame with the application preferences in
 * gPref, which may be null.
 */
#include "values/ProjParam.h"

#include "values/ParamFichier.h"
#include "values/ParamServices.h"
#include "values/PreferenceApp.h"

using kiv::values::CouleurPalette;
using kiv::values::Radians;

// ---------------------------------------------------------------- ProjParam

ProjParam::ProjParam() : fOptions{1, 1, 1, 0} {
    fPas = EULBDD(50000);
    fPas.SetLimits(0, 1000000);
    // Angles are held in radians: 15 degrees is about 0.2618, and the limits of 1 and 30 degrees
    // are about 0.0175 and 0.5236.
    fPasAngle = EAngle(Radians(15));
    fPasAngle.SetLimits(Radians(1), Radians(30));
}

// Adding, removing or moving a call here changes the layout of saved documents and preference
// files alike.
template <class V>
void ProjParam::Parcourt(V& v) {
    v.Valeur(fPas);
    v.Valeur(fPasAngle);
    v.Octets(fOptions, 4);
}

KIV_PARAM_TRANSFERTS_SIMPLES(ProjParam)

// ---------------------------------------------------------------- GreenParam

GreenParam::GreenParam() : fEntier(0), fOptions{1, 0, 0}, fModeAffichage(0) {
    fPas = EULBDD(10000);
    fPasAngle = EAngle(Radians(15));
    // 0.01 to 90 degrees; the lower bound is the double nearest to pi/18000,
    // which 0.01 / 180 * pi misses by one unit in the last place.
    fPasAngle.SetLimits(0.00017453292519943294, Radians(90));
    fValeur = EULong(0);
}

// fModeAffichage and fValeur are not visited, so they are not stored and a read leaves them as
// they are.
template <class V>
void GreenParam::Parcourt(V& v) {
    v.Valeur(fPas);
    v.Valeur(fPasAngle);
    v.Entier(fEntier);
    v.Octets(fOptions, 3);
}

KIV_PARAM_TRANSFERTS_SIMPLES(GreenParam)

// ---------------------------------------------------------------- ElargirBlocParam

ElargirBlocParam::ElargirBlocParam() {
    fElargir = ELBDD(10000);
    fAngle = EAngle(Radians(15));
}

template <class V>
void ElargirBlocParam::Parcourt(V& v) {
    v.Valeur(fElargir);
    v.Valeur(fAngle);
}

KIV_PARAM_TRANSFERTS_SIMPLES(ElargirBlocParam)

// ---------------------------------------------------------------- SelectParam

SelectParam::SelectParam() : fMvwp(1), fCriteres{} {
    fSlsh = ELBDD(400000);
    fSlsb = ELBDD(-100000);
    fRayon = EShort(20);
    fRayon.SetLimits(1, 100);
    fRepetition = EULong(2);
    // Read sets the same bounds again, so a change here has to be made there too.
    fRepetition.SetLimits(1, 1000);
    fHomX = EReel(2);
    fHomY = EReel(2);
    fHomZ = EReel(2);
    fPang = EAngle(Radians(5));
    fRang = EAngle(Radians(30));

    // The search criteria from here to the end of the constructor, like fCriteres, are not visited
    // by Parcourt. They start from these values in each new set and are not saved.
    fCouleur = EULong(CouleurPalette(0));
    fCalque = EULong(1);
    fReference = ELong(0);
    fDessinsTous.SetON(DFlag::kTous);
    fStyleTexte = EULong(1);
    fStyleCote = EULong(1);
    fStyleHachure = EULong(1);
    fTypeTrait = EShort(0);
    fEpaisseur = EShort(0);
}

template <class V>
void SelectParam::Parcourt(V& v) {
    v.Valeur(fRepetition);
    v.Valeur(fHomX);
    v.Valeur(fHomY);
    v.Valeur(fHomZ);
    v.Valeur(fSlsh);
    v.Valeur(fSlsb);
    v.Valeur(fRayon);
    v.Octets(&fMvwp, 1);
    v.Valeur(fPang);
    v.Valeur(fRang);
}

// The limits are put back whether or not the read succeeded, so a damaged block cannot leave other
// bounds on the count. This extra step is why the macro is not used.
int16_t SelectParam::Read(TKivFile* file) {
    const int16_t err = kiv::values::LireParam(*this, file);
    // The stored bounds of the count are not kept.
    fRepetition.SetLimits(1, 1000);
    return err;
}

int16_t SelectParam::Write(TKivFile* file) { return kiv::values::EcrireParam(*this, file); }

void SelectParam::DoNeedDiskSpace(int32_t& size) { kiv::values::MesurerParam(*this, size); }

// Converts the radius from pixels by the drawing's scale, without rounding: 20 pixels with
// multiplier 50 and divisor 4 give 250. Without a drawing, a scale or a usable divisor the plain
// pixel count is returned, so the division by zero cannot occur.
double SelectParam::GetRayonCalage(TDessin* dessin) {
    const double pixels = fRayon.Get();
    int32_t diviseur = 0;
    int32_t multiplicateur = 0;
    if (dessin == nullptr || !kiv::values::GetParamServices().EchelleDessin(dessin, diviseur, multiplicateur) ||
        diviseur == 0)
        return pixels;
    return pixels * static_cast<double>(multiplicateur) / static_cast<double>(diviseur);
}

// ---------------------------------------------------------------- RotParam

RotParam::RotParam() {
    fAngle = EAngle(Radians(15));
    fBas = ELBDD(0);
    fHaut = ELBDD(0);
    fNombre = EULong(2);
    fNombre.SetLimits(1, 100);
}

template <class V>
void RotParam::Parcourt(V& v) {
    v.Valeur(fAngle);
    v.Valeur(fBas);
    v.Valeur(fHaut);
    v.Valeur(fNombre);
}

KIV_PARAM_TRANSFERTS_SIMPLES(RotParam)

// ---------------------------------------------------------------- DepParam

DepParam::DepParam() {
    fDepX = ELBDD(100000);
    fDepY = ELBDD(100000);
    fDepZ = ELBDD(0);
    fLongueur4 = ELBDD(0);
    fNombre = EULong(2);
    fNombre.SetLimits(1, 100);
}

template <class V>
void DepParam::Parcourt(V& v) {
    v.Valeur(fDepX);
    v.Valeur(fDepY);
    v.Valeur(fDepZ);
    v.Valeur(fLongueur4);
    v.Valeur(fNombre);
}

KIV_PARAM_TRANSFERTS_SIMPLES(DepParam)

// ---------------------------------------------------------------- BaseParam

BaseParam::BaseParam() : fVisible(0) {
    fXMin = ELBDD(0);
    fYMin = ELBDD(0);
    fZMin = ELBDD(0);
    fXMax = ELBDD(0);
    fYMax = ELBDD(0);
    fZMax = ELBDD(0);
}

// Only the visibility flag is stored. The six bounds start at zero and are not changed by a read.
template <class V>
void BaseParam::Parcourt(V& v) {
    v.Octets(&fVisible, 1);
}

KIV_PARAM_TRANSFERTS_SIMPLES(BaseParam)

// ---------------------------------------------------------------- WindowParam

WindowParam::WindowParam() { Reset(); }

void WindowParam::Reset() {
    for (CLongRect_AC& r : fCadres) r = CLongRect_AC{};
    for (CLongRect_AC& r : fPalettes) r = CLongRect_AC{};
    for (int16_t& e : fEtats) e = 0;
}

// All the window frames come first, then each palette's frame followed directly by its state. The
// array sizes are part of the format: one palette more would shift everything stored after it.
template <class V>
void WindowParam::Parcourt(V& v) {
    for (CLongRect_AC& r : fCadres) v.Cadre(r);
    for (int i = 0; i < kNbPalettes; ++i) {
        v.Cadre(fPalettes[i]);
        v.Court(fEtats[i]);
    }
}

// The frame read last becomes the shared one, so opening a document also changes what the other
// documents will save.
int16_t WindowParam::Read(TKivFile* file) {
    const int16_t err = kiv::values::LireParam(*this, file);
    // Frame 8 is the one every document shares; a damaged block does not
    // pass its frame on to the other documents.
    if (err == 0 && gPref != nullptr) gPref->fCadrePartage = fCadres[kCadrePartage];
    return err;
}

int16_t WindowParam::Write(TKivFile* file) {
    // The shared frame replaces this block's own copy just before writing, so the member itself
    // changes during a save. Without application preferences the block's own frame is written.
    if (file != nullptr && gPref != nullptr) fCadres[kCadrePartage] = gPref->fCadrePartage;
    return kiv::values::EcrireParam(*this, file);
}

void WindowParam::DoNeedDiskSpace(int32_t& size) { kiv::values::MesurerParam(*this, size); }

// ---------------------------------------------------------------- TriParam

TriParam::TriParam() : fTriCalques(0), fTriDessins(0), fTriCoupes(0) {}

// The stored order is drawings, layers, sections, unlike the order in the constructor. All three
// pass through the same call, so exchanging two would raise no error and only mix up the settings.
template <class V>
void TriParam::Parcourt(V& v) {
    v.Court(fTriDessins);
    v.Court(fTriCalques);
    v.Court(fTriCoupes);
}

KIV_PARAM_TRANSFERTS_SIMPLES(TriParam)

// ---------------------------------------------------------------- OpenGLParam

OpenGLParam::OpenGLParam()
    : fOption1(0), fLissage(1), fDirectionnelle(0), fAcceleration(0), fInfini(1) {
    // This block has no Parcourt, in keeping with its place outside the stored sequence of
    // PreferenceDoc. Each new set therefore starts with these light and material values.
    fLumiereX = ELBDD(-1000000);
    fLumiereY = ELBDD(-3000000);
    fLumiereZ = ELBDD(2000000);
    fAmbiante = EReel(0.5);
    fAmbiante.SetLimits(0.001, 10);
    fDiffuse = EReel(0.2);
    fDiffuse.SetLimits(0.001, 100);
    fSpeculaire = EReel(0.2);
    fSpeculaire.SetLimits(0.001, 100);
    fBrillance = EReel(0);
    fBrillance.SetLimits(0.0001, 128);
    fConstante = EReel(0.1);
    fConstante.SetLimits(0.001, 100);
    fLigne = EReel(0.025);
    fLigne.SetLimits(0.001, 100);
}
