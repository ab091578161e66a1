/*
 * Colours and shadows a perspective result. A Light combines a source, a clip list kept inside the
 * object and three ColorLight rules, for the parts out of reach, in shadow and lit. Ombrer
 * computes the shadow masks from the source, separates what the clip list excludes, splits the
 * remainder into lit and shadowed groups, then recolours each group through the Colorer methods of
 * its surfaces, segments and points. The working objects lie one after another in a single
 * temporary block, so each must be cut to its real size before the next is placed. A failed step
 * falls back to plain lighting.
 */
#include "perspective/Light.h"

#include <memory>
#include <new>

#include "foundation/TMemo.h"
#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/IndexMasques.h"
#include "perspective/Heliodon.h"
#include "perspective/PFace4.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersPnt.h"
#include "perspective/PersSeg.h"
#include "perspective/RapportPers.h"
#include "values/PersParam.h"
#include "perspective/PersSur.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"
#include "perspective/VolCone.h"
#include "perspective/VolFac3.h"
#include "perspective/VolGroupe.h"
#include "values/ParamServices.h"

namespace {

constexpr double kDemiOuvertureSpot = 1.0471975511933334;  // pi / 3
constexpr int32_t kNbFaceSpot = 10;
// The least block worth building masks or groups in.
constexpr uint32_t kTailleMiniBloc = 1024;

void BugColor(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersApel, "ColorLight");
}
void BugLight(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersApel, "Light");
}

uint32_t Palette(int16_t index) {
    return kiv::values::CouleurPalette(index);
}

// The 16-bit channels of a colour, each byte repeated.
RGBColor Canaux(uint32_t c) {
    // Repeating the byte makes the trip through Couleur exact, since that function keeps the high
    // byte: 0x80 becomes 0x8080 (32896) and comes back as 0x80.
    return creeRGB(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                   static_cast<uint8_t>(c));
}

// A channel value held within 0 to 65535.
uint16_t Borne(double v) {
    // Written as a negation so that NaN also gives 0. Both bounds are tested before the cast
    // because converting an out-of-range double to an integer is undefined.
    if (!(v > 0.0))
        return 0;
    if (v >= 65535.0)
        return 65535;
    return static_cast<uint16_t>(v);
}
uint16_t Borne(int64_t v) {
    return v < 0 ? 0 : (v > 65535 ? 65535 : static_cast<uint16_t>(v));
}

uint32_t Couleur(const RGBColor& c) {
    return (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | uint32_t(c.blue >> 8);
}

// Applies f to red, green and blue separately. The function must return a value already held
// within 16 bits, as nothing is clamped afterwards.
template <class F>
uint32_t ParCanal(uint32_t propre, F f) {
    const RGBColor o = Canaux(propre);
    return Couleur(RGBColor{f(o.red), f(o.green), f(o.blue)});
}

// The same with the light's channel alongside.
template <class F>
uint32_t ParCanal(uint32_t couleur, const RGBColor& lumiere, F f) {
    const RGBColor o = Canaux(couleur);
    return Couleur(
        RGBColor{f(lumiere.red, o.red), f(lumiere.green, o.green), f(lumiere.blue, o.blue)});
}

}  // namespace

// --- ColorLight -------------------------------------------------------------

void ColorLight::InitType(TypeColorLight type, int32_t coefficient) {
    // Resets position, radius and colour along with the type, so a colour or position meant for
    // the new rule has to be set after the initialiser, not before.
    fPosition.Init();
    fRayon = 100.0;
    fCoeff = coefficient;
    fType = type;
    SetCouleurStd();
}

void ColorLight::SetCouleur(uint32_t couleur) {
    fCouleur = couleur;
    fRGB = Canaux(couleur);
}

void ColorLight::SetCouleurStd() {
    SetCouleur(Palette(1));
}
void ColorLight::SetCouleurGris() {
    SetCouleur(Palette(7));
}
void ColorLight::SetCouleurNoir() {
    SetCouleur(Palette(0));
}

void ColorLight::SetPosition() {
    fPosition.Init();
    fRayon = 100.0;
}
void ColorLight::SetPosition(const PVec3& p) {
    fPosition.Init(p);
    fRayon = 100.0;
}
void ColorLight::SetPosition(const XVecteur3& v) {
    fPosition.Init(v);
    fRayon = 100.0;
}
void ColorLight::SetPosition(const XPoint3& p, double rayon) {
    fPosition.Init(p);
    SetRayon(rayon);
}

ColorLight& ColorLight::SetRayon(double rayon) {
    // Keeps the radius above zero, which Distance relies on when it divides by it or by its
    // square. NaN fails the comparison too and gives 100.
    fRayon = rayon > 0.0 ? rayon : 100.0;
    return *this;
}

void ColorLight::SetAttenuation(int32_t coefficient) {
    fCoeff = coefficient;
    if (fType != kLumAttenuee) {
        BugColor(696, __LINE__);
        fType = kLumAttenuee;
    }
}

void ColorLight::SetAmplification(int32_t coefficient) {
    fCoeff = coefficient;
    if (fType != kLumAmplifiee) {
        BugColor(697, __LINE__);
        fType = kLumAmplifiee;
    }
}

bool ColorLight::IsAmbiante() const {
    // The range test depends on the enum order: types 0 to 5 ignore distance, 6 and 7 use it.
    if (fType >= kLumAucune && fType <= kLumAmplifiee)
        return true;
    if (fType == kLumDistance || fType == kLumDistanceCarre)
        return false;
    BugColor(698, __LINE__);
    return true;
}

uint32_t ColorLight::GetLumAttenue(uint32_t propre) const {
    // The coefficient is a percentage. With 50, channel 0x8080 (32896) gives 16448, which is
    // 0x4040, so byte 0x80 becomes 0x40. The 64-bit product cannot overflow, and a coefficient
    // above 100 or below 0 is caught by Borne.
    return ParCanal(propre, [&](uint16_t o) { return Borne(int64_t{o} * fCoeff / 100); });
}

uint32_t ColorLight::GetLumAmplifie(uint32_t propre) const {
    // The coefficient is the percentage of the gap to full brightness that gets filled. With 50,
    // channel 32896 has a gap of 32639, gains 16319 and reaches 49215, so byte 0x80 becomes 0xC0.
    // At 100 the result is white, at 0 the colour is unchanged.
    return ParCanal(propre,
                    [&](uint16_t o) { return Borne(int64_t{o} + int64_t{65535 - o} * fCoeff / 100); });
}

uint32_t ColorLight::GetLumSourcePlusObj(uint32_t propre) const {
    return ParCanal(propre, fRGB, [](uint16_t l, uint16_t o) {
        // The mean of two 16-bit channels never exceeds 65535, so no clamp is needed.
        return static_cast<uint16_t>((uint32_t{l} + o) / 2);
    });
}

uint32_t ColorLight::Distance(const XPoint3& p, uint32_t courante, double diviseur) const {
    const double d = fPosition.Distance(p);
    // At the radius or closer, the light's colour replaces the current one outright. Past this
    // test d is greater than a positive radius, so the divisor passed by either caller is
    // positive.
    if (d <= fRayon)
        return fCouleur;
    const double f = d / diviseur;
    // A sum beyond the channel's range stays at full brightness.
    return ParCanal(courante, fRGB, [f](uint16_t l, uint16_t c) { return Borne(l * f + c); });
}

uint32_t ColorLight::GetLum1SurX(const XPoint3& p, uint32_t courante) const {
    return Distance(p, courante, fRayon);
}

uint32_t ColorLight::GetLum1SurXX(const XPoint3& p, uint32_t courante) const {
    return Distance(p, courante, fRayon * fRayon);
}

// Courante is the colour left by earlier rules, propre the object's own colour. Types 1 to 5
// ignore courante, so applying one of them discards earlier shading, while the distance types add
// to it once outside the radius.
uint32_t ColorLight::GetCouleur(const XPoint3& p, uint32_t courante, uint32_t propre) const {
    switch (fType) {
    case kLumAucune: return courante;
    case kLumObjet: return propre;
    case kLumFixe: return fCouleur;
    case kLumSourcePlusObjet: return GetLumSourcePlusObj(propre);
    case kLumAttenuee: return GetLumAttenue(propre);
    case kLumAmplifiee: return GetLumAmplifie(propre);
    case kLumDistance: return GetLum1SurX(p, courante);
    case kLumDistanceCarre: return GetLum1SurXX(p, courante);
    default: BugColor(706, __LINE__); return Palette(2);
    }
}

uint32_t ColorLight::GetCouleur(uint32_t courante, uint32_t propre) const {
    switch (fType) {
    case kLumAucune: return courante;
    case kLumObjet: return propre;
    case kLumFixe: return fCouleur;
    case kLumSourcePlusObjet: return GetLumSourcePlusObj(propre);
    case kLumAttenuee: return GetLumAttenue(propre);
    case kLumAmplifiee: return GetLumAmplifie(propre);
    case kLumDistance:
    case kLumDistanceCarre: return Palette(3);
    default: BugColor(712, __LINE__); return Palette(2);
    }
}

uint32_t ColorLight::GetCouleur(uint32_t propre) const {
    // The type is checked here first so that an unknown one is reported as 715 and not as 712 by
    // the two-colour form. Passing the same colour twice makes kLumAucune return it unchanged.
    if (fType < kLumAucune || fType > kLumDistanceCarre) {
        BugColor(715, __LINE__);
        return Palette(2);
    }
    return GetCouleur(propre, propre);
}

uint32_t ColorLight::GetCouleurSeule() const {
    // Just the fixed type needs neither a point nor an object colour, so the other known types,
    // kLumAucune included, answer palette colour 3.
    if (fType == kLumFixe)
        return fCouleur;
    if (fType < kLumAucune || fType > kLumDistanceCarre) {
        BugColor(721, __LINE__);
        return Palette(2);
    }
    return Palette(3);
}

void ColorLight::Colorer(PersGroupe& groupe) const {
    groupe.Colorer(*this);
}

// --- the result objects' side -----------------------------------------------

void PersSur::Colorer(const ColorLight& regle) {
    // The own colour comes from the attribute and stays the same across rules, while fLum carries
    // the running result. Each corner is evaluated at its own position, so a distance rule can
    // give the four corners different colours.
    const uint32_t propre = GetAttribut().GetCouleurFac();
    for (int32_t i = 0; i < 4; ++i)
        fLum[i] = regle.GetCouleur(fCoin[i], fLum[i], propre);
}

void PersSeg::Colorer(const ColorLight& regle) {
    const uint32_t propre = GetAttribut().GetCouleurSeg();
    fCouleurDeb = regle.GetCouleur(fDeb, fCouleurDeb, propre);
    fCouleurFin = regle.GetCouleur(fFin, fCouleurFin, propre);
}

void PersPnt::Colorer(const ColorLight& regle) {
    // A point has the segment colour of its attribute as its own colour.
    fCouleur = regle.GetCouleur(fPosition, fCouleur, GetAttribut().GetCouleurSeg());
}

// --- Light: initialisers -----------------------------------------------------

void Light::Gris(ColorLight& c) {
    // InitFixe must come first, since it puts the standard colour back and would undo the grey.
    c.InitFixe();
    c.SetCouleurGris();
}

void Light::Noir(ColorLight& c) {
    c.InitFixe();
    c.SetCouleurNoir();
}

// A neutral light: no source, a fresh list without masks, and three rules that leave the current
// colours as they are.
void Light::Init() {
    fSource.Init();
    RAZClip();
    fClip.InitNoColor();
    fOmbre.InitNoColor();
    fClaire.InitNoColor();
}

void Light::InitInfini(const XVecteur3& direction) {
    fSource.Init(direction);
    RAZClip();
    SetGrisClip();
    SetNoirOmbre();
    fClaire.InitNoColor();
}

void Light::InitTest() {
    fSource.Init(XVecteur3(3, 2, 1));
    RAZClip();
    SetGrisClip();
    SetNoirOmbre();
    // Lit parts take the object's own colour here, where the other initialisers with a plain
    // direction or point leave the current colour.
    fClaire.InitObjetFixe();
}

void Light::InitPonctuelle(const XPoint3& p) {
    fSource.Init(p);
    RAZClip();
    SetGrisClip();
    SetNoirOmbre();
    fClaire.InitNoColor();
}

void Light::InitSpot(const XPoint3& p, const XVecteur3& axe) {
    fSource.Init(p);
    SetClip(p, axe, kDemiOuvertureSpot, kNbFaceSpot);
    SetGrisClip();
    SetNoirOmbre();
    fClaire.InitNoColor();
}

void Light::InitAmbiante(const PFace4& face) {
    // There is no source here, so the reach comes from the face's anti-masks alone.
    fSource.Init();
    SetClip(face);
    SetGrisClip();
    SetNoirOmbre();
    fClaire.InitNoColor();
}

void Light::ReglesSoleil(int32_t attenuation, int32_t amplification, bool nuit) {
    // Replaces the shadow and lit rules but leaves the clip rule as the caller set it. At night
    // both rules attenuate with the same coefficient, so shadowed and lit parts are shaded alike.
    ColorLight a;
    a.InitAttenue(attenuation);
    ColorLight b;
    b.InitAmplifie(amplification);
    fOmbre.Init(a);
    fClaire.Init(nuit ? a : b);
}

void Light::InitInfini(const XVecteur3& direction, const PersParam& param) {
    // The heliodon supplies just the two coefficients; the direction is the caller's. InitTest
    // must run before the source and rules are set, because it overwrites both.
    Heliodon h;
    h.Init(param);
    InitTest();
    fSource.Init(direction);
    ReglesSoleil(h.GetAttenuationOmbre(), h.GetAttenuationClaire(), false);
}

void Light::InitHeliodon(const Heliodon& h) {
    InitTest();
    const XVecteur3 d = h.GetDirSoleil(h.GetDate(), h.GetNord());
    fSource.Init(d);
    // The direction points towards the sun, so a negative z means it is below the horizon and
    // selects the night rules.
    ReglesSoleil(h.GetAttenuationOmbre(), h.GetAttenuationClaire(), d.z < 0.0);
}

void Light::InitHeliodon(const PersParam& param) {
    Heliodon h;
    h.Init(param);
    InitHeliodon(h);
}

void Light::InitHeliodon(const BDate& date, int32_t latitude, int32_t attenuation,
                         int32_t amplification) {
    Heliodon h;
    h.Init(date, static_cast<double>(latitude), attenuation, amplification);
    InitHeliodon(h);
}

void Light::Init(const Light& autre) {
    // The other light must not be this one: the new list is constructed at the start of this area
    // before the other's is read. The assignment operator tests for that case before calling.
    fSource.Init(autre.fSource);
    fAvecClip = false;
    if (const EqListe* l = autre.GetClip()) {
        auto* copie = new (fZoneClip) EqListe();
        copie->SetTaille(kTailleClip);
        copie->Init(*l);
        fAvecClip = true;
    }
    fClip.Init(autre.fClip);
    fOmbre.Init(autre.fOmbre);
    fClaire.Init(autre.fClaire);
}

void Light::TransmetSource() {
    // Initialising a rule clears its position, so a distance rule needs this call after both the
    // source and the rule have been set.
    fClip.SetPosition(fSource);
    fOmbre.SetPosition(fSource);
    fClaire.SetPosition(fSource);
}

// --- Light: clip list --------------------------------------------------------

EqListe* Light::GetClip() const {
    if (!fAvecClip)
        return nullptr;
    // The address is worked out from this object at each call and never stored, which keeps it
    // right when the light is copied. The cast lets const shadowing methods pass the list to code
    // taking a mutable one.
    return reinterpret_cast<EqListe*>(const_cast<char*>(fZoneClip));
}

bool Light::IsClipVide() const {
    const EqListe* l = GetClip();
    return l == nullptr || l->EstVide();
}

void Light::RAZClip() {
    // Constructs a new list over the area, dropping any masks added before, and declares the
    // area's 1024 bytes as its size. Pointers obtained earlier from GetClip then refer to the new
    // list.
    auto* l = new (fZoneClip) EqListe();
    l->Init(kVI);
    l->SetTaille(kTailleClip);
    l->AjouteFixe(kPA);
    fAvecClip = true;
}

void Light::AddClip(const EqListe& liste) {
    if (!fAvecClip)
        RAZClip();
    GetClip()->Ajoute(&liste);
}

void Light::AddClip(const PFace4& face) {
    if (!fAvecClip)
        RAZClip();
    VolFac4 v;
    // The anti-masks are written straight into the light's own list with a null position, after
    // whatever it already holds; the SetClip forms empty it first.
    v.Init(face);
    v.CalculAntiEq(*GetClip(), PVec3());
}

void Light::AddClip(const PFace4& bas, const PFace4& haut) {
    if (!fAvecClip)
        RAZClip();
    VolBloc v;
    v.Init(bas, haut);
    v.CalculAntiEqS(*GetClip(), PVec3());
}

void Light::SetClip(const PFace4& face) {
    RAZClip();
    AddClip(face);
}

void Light::SetClip(const PFace4& bas, const PFace4& haut) {
    RAZClip();
    AddClip(bas, haut);
}

void Light::SetClip(const XPoint3& sommet, const XVecteur3& axe, double angle, int32_t nbFace) {
    RAZClip();
    VolCone c;
    // The face count of 4 is provisional: SetNbFace puts the caller's count in its place before
    // the anti-masks are computed.
    c.Init(sommet, axe, angle, 4);
    c.SetInfini();
    c.SetNbFace(nbFace);
    c.CalculAntiEq(*GetClip(), PVec3());
}

void Light::SetClip(const XVecteur3& axe, double angle, int32_t nbFace) {
    if (fSource.IsPoint())
        SetClip(fSource.GetPoint(), axe, angle, nbFace);
    else
        RAZClip();
}

// --- Light: shadows ------------------------------------------------------------

void Light::Simple(const PersGroupe& source, PersGroupe& destination, int32_t reference,
                   int32_t ligne) {
    // Rebuilding from the source replaces whatever a failed attempt had already put in the
    // destination, so callers may come here after partial work.
    destination.Init(source);
    destination.LumiereSimple();
    BugLight(reference, ligne);
}

void Light::Ombrer(PrmPers& prm) const {
    if (prm.GetVolume() == nullptr || prm.GetObjet() == nullptr) {
        BugLight(0, __LINE__);
        return;
    }
    Ombrer(*prm.GetVolume(), *prm.GetObjet());
}

void Light::Ombrer(VolGroupe& volumes, PersGroupe& resultat) const {
    // The split needs separate source and destination groups, so the result is copied to a block,
    // emptied and rebuilt from the copy. The block must exceed 1024 bytes, hence the request of
    // 1032 for a smaller result: one of 300 bytes asks for 1032.
    const uint32_t taille = resultat.GetTaille();
    // A small result still asks for a block worth shadowing in, so that a
    // scene of a few faces is shadowed like any other.
    uint32_t demande = taille > kTailleMiniBloc ? taille : kTailleMiniBloc + 8;
    if (demande > static_cast<uint32_t>(INT32_MAX))
        demande = static_cast<uint32_t>(INT32_MAX);
    TmpBuffer bloc;
    bloc.InitPossible(static_cast<int32_t>(demande));
    const uint32_t obtenu = static_cast<uint32_t>(bloc.GetTaille());
    // InitPossible may give less than asked, so the size obtained is checked against the result
    // itself. The result has not been touched yet, and plain lighting can still be applied to it
    // directly.
    if (bloc.GetPtr() == nullptr || obtenu <= kTailleMiniBloc || obtenu < taille) {
        resultat.LumiereSimple();
        BugLight(735, __LINE__);
        return;
    }
    auto* copie = reinterpret_cast<PersGroupe*>(bloc.GetPtr());
    // The order matters: the copy is completed and cut to its real size before Init empties the
    // original. The capacity is read beforehand so that the emptied group keeps the same room.
    resultat.Copie(copie, obtenu);
    copie->SetVraieTaille();
    const uint32_t place = resultat.GetTailleMax();
    resultat.Init(place);
    Ombrer(volumes, *copie, resultat);
}

uint32_t Light::GetTailleOmbrage(const VolGroupe& volumes, const PersGroupe& source) {
    uint32_t t = volumes.GetTailleMasque();
    // Adding the size seven times through AjouteSature avoids a 32-bit product that could wrap.
    // Masks of 2000 bytes and a source of 5000 give 37000.
    for (int32_t i = 0; i < 7; ++i)
        t = AjouteSature(t, source.GetTaille());
    return t;
}

void Light::Ombrer(VolGroupe& volumes, PersGroupe& source, PersGroupe& destination) const {
    const uint32_t voulu = GetTailleOmbrage(volumes, source);
    const int32_t demande =
        voulu > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(voulu);
    TmpBuffer bloc;
    bloc.InitPossible(demande);
    const uint32_t obtenu = static_cast<uint32_t>(bloc.GetTaille());
    // A short block is reported but still tried, as the size wanted is an estimate; the work is
    // abandoned when the block is missing, too small, or runs out later.
    if (obtenu < voulu)
        BugLight(729, __LINE__);
    if (bloc.GetPtr() == nullptr) {
        Simple(source, destination, 730, __LINE__);
        return;
    }
    if (obtenu <= kTailleMiniBloc) {
        Simple(source, destination, 728, __LINE__);
        return;
    }
    if (!Ombrer(volumes, source, destination, bloc))
        Simple(source, destination, 0, __LINE__);
}

EqListe* Light::CalculMasqueOmbre(const VolGroupe& volumes, char* place, uint32_t taille) const {
    if (taille <= kTailleMiniBloc) {
        BugLight(0, __LINE__);
        return nullptr;
    }
    // The list starts with the whole block as its room, and SetVraieTaille then cuts it to what it
    // uses so that the caller can place the next object right behind it. It lives in the caller's
    // block and must not be deleted or used after that block is gone.
    auto* liste = new (place) EqListe();
    liste->Init(taille, kCA);
    liste->AjouteFixe(kPA);
    PrmPers prm;
    prm.InitSp7(const_cast<VolGroupe*>(&volumes), liste, fSource);
    prm.CalculMasque();
    liste->SetVraieTaille();
    return liste;
}

PersGroupe* Light::CalculClipOmbre(const PersGroupe& source, PersGroupe& destination, char* place,
                                   uint32_t taille) const {
    if (taille <= kTailleMiniBloc) {
        BugLight(0, __LINE__);
        return nullptr;
    }
    auto* groupe = new (place) PersGroupe();
    groupe->Init(taille);
    // Without clip masks nothing is out of reach: the whole source goes on to the shadows and the
    // destination receives nothing at this stage.
    if (IsClipVide()) {
        groupe->Init(source);
    } else {
        PersGroupe* hors = destination.GetSGroupe();
        if (hors == nullptr) {
            BugLight(0, __LINE__);
            return nullptr;
        }
        // The clip list leaves visible what lies within the light's reach:
        // that part goes on to the shadows, the rest takes the clip rule.
        source.PartieVisibleCache(*groupe, *hors, *GetClip());
        // The out-of-reach group is coloured before AjouteLeSuivant takes it into the destination.
        // Doing this here also lets the caller ask for a fresh sub-group for the lit parts.
        hors->Colorer(fClip);
        destination.AjouteLeSuivant();
    }
    groupe->SetVraieTaille();
    return groupe;
}

bool Light::Ombrer(VolGroupe& volumes, PersGroupe& source, PersGroupe& destination,
                   TmpBuffer& bloc) const {
    // The block is filled from the front: masks, then the reached group, then the shadow group in
    // what remains. With 40000 bytes, 6000 of masks and 10000 of reached parts, the shadow group
    // starts at 16000 and has 24000. When this returns false the destination may already hold the
    // out-of-reach parts, so the caller has to rebuild it.
    char* debut = static_cast<char*>(bloc.GetPtr());
    const uint32_t taille = static_cast<uint32_t>(bloc.GetTaille());
    EqListe* masques = CalculMasqueOmbre(volumes, debut, taille);
    if (masques == nullptr) {
        BugLight(0, __LINE__);
        return false;
    }
    const uint32_t tailleMasques = masques->GetTaille();
    // Testing that the used size is below the total comes first, because the unsigned subtraction
    // would otherwise wrap to a huge remainder.
    if (tailleMasques >= taille || taille - tailleMasques <= kTailleMiniBloc) {
        BugLight(0, __LINE__);
        return false;
    }
    PersGroupe* atteint =
        CalculClipOmbre(source, destination, debut + tailleMasques, taille - tailleMasques);
    if (atteint == nullptr) {
        BugLight(0, __LINE__);
        return false;
    }
    const uint32_t utilise = tailleMasques + atteint->GetTaille();
    if (utilise >= taille || taille - utilise < PersGroupe::EvalueTaille()) {
        BugLight(0, __LINE__);
        return false;
    }
    // The split writes two groups at once. The lit one is built in the destination's sub-group and
    // the shadowed one in the block, to be appended after the lit one has been taken in.
    auto* ombre = new (debut + utilise) PersGroupe();
    ombre->Init(taille - utilise);
    PersGroupe* claire = destination.GetSGroupe();
    if (claire == nullptr) {
        BugLight(0, __LINE__);
        return false;
    }
    // Each object meets only the shadow masks whose reach, seen from the
    // light, the index finds over it.
    IndexMasques index;
    // When the index is switched off or cannot be built, the split is given the mask list without
    // it.
    if (IndexMasques::fActif && index.Construire(*masques, *atteint, fSource))
        atteint->PartieVisibleCache(*claire, *ombre, *masques, index);
    else
        atteint->PartieVisibleCache(*claire, *ombre, *masques);
    ombre->Colorer(fOmbre);
    claire->Colorer(fClaire);
    destination.AjouteLeSuivant();
    destination.Ajoute(*ombre);
    return true;
}

bool EclairerSelonReglages(PrmPers& prm, const PersParam& reglages, const PVec3& obs, const XPoint3& cible) {
    if (reglages.fFace == 0 || (reglages.fModeOmbre != 1 && reglages.fModeOmbre != 2))
        return false;
    // The light carries its clip area inside it, over 1024 bytes, and is held on the heap for this
    // call. A failed allocation returns false, as settings that ask for no light do.
    auto lumiere = std::unique_ptr<Light>(new (std::nothrow) Light());
    if (!lumiere)
        return false;
    if (reglages.fModeOmbre == 1)
        lumiere->InitHeliodon(reglages);
    else
        lumiere->InitInfini(DirectionLumiereVue(obs, cible), reglages);
    // True means a light was applied for, not that shadows were made: Ombrer may have fallen back
    // to plain lighting and reports that through the anomalies.
    lumiere->Ombrer(prm);
    return true;
}
