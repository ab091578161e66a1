// Light: the lighting of a perspective result.
//
// A light has a source (a point, a direction pointing towards the light, or
// nothing), a clip list of masks bounding its reach, and three shading rules
// (ColorLight): one for the parts outside its reach, one for the parts in its
// shadow and one for the lit parts. Shadowing builds, in one temporary block,
// the masks the run's volumes cast as seen from the source, splits the
// result into lit and shadowed parts with the engine's ordinary visibility
// split, and recolours each part vertex by vertex. Whenever memory falls
// short the whole result is lit plainly instead: it is never lost.
//
// Colours are 0xRRGGBB; the rules work on 16-bit channels (0 to 65535) and
// hold every channel within them.
#pragma once

#include <cstdint>

#include "foundation/Chaine.h"
#include "geometry/PVec3.h"
#include "geometry/PtVecX3.h"

class BDate;
class EqListe;
class Heliodon;
class PersGroupe;
class PersParam;
class PFace4;
class PrmPers;
class TmpBuffer;
class VolGroupe;

enum TypeColorLight : int32_t {
    kLumAucune = 0,            // the current colour, unchanged
    kLumObjet = 1,             // the object's own colour
    kLumFixe = 2,              // the light's colour
    kLumSourcePlusObjet = 3,   // half the light's plus half the own colour
    kLumAttenuee = 4,          // the own colour times the coefficient
    kLumAmplifiee = 5,         // the own colour brought towards white
    kLumDistance = 6,          // the light's colour, fading in with distance
    kLumDistanceCarre = 7,     // the same with the square of the radius
};

// A shading rule.
class ColorLight {
public:
    ColorLight() { Init(); }

    void Init() { InitNoColor(); }
    void InitNoColor() { InitType(kLumAucune, 0); }
    void InitObjetFixe() { InitType(kLumObjet, 0); }
    void InitFixe() { InitType(kLumFixe, 0); }
    void InitFixe(uint32_t couleur) {
        InitFixe();
        SetCouleur(couleur);
    }
    void InitAttenue(int32_t coefficient) { InitType(kLumAttenuee, coefficient); }
    void InitAmplifie(int32_t coefficient) { InitType(kLumAmplifiee, coefficient); }
    void Init(const ColorLight& c) { *this = c; }

    void SetCouleur(uint32_t couleur);
    // Palette colours 1, 7 and 0.
    void SetCouleurStd();
    void SetCouleurGris();
    void SetCouleurNoir();
    uint32_t GetCouleur() const { return fCouleur; }
    const RGBColor& GetCanaux() const { return fRGB; }

    // Position null, copied, a direction, or a point with its radius; the
    // radius 100 but for the point form.
    void SetPosition();
    void SetPosition(const PVec3& p);
    void SetPosition(const XVecteur3& v);
    void SetPosition(const XPoint3& p, double rayon);
    const PVec3& GetPosition() const { return fPosition; }

    // A radius of 0 or less gives 100.
    ColorLight& SetRayon(double rayon);
    ColorLight& SetCoeff(int32_t coefficient) {
        fCoeff = coefficient;
        return *this;
    }
    ColorLight& SetType(TypeColorLight type) {
        fType = type;
        return *this;
    }
    double GetRayon() const { return fRayon; }
    int32_t GetCoeff() const { return fCoeff; }
    int32_t GetType() const { return fType; }
    // The coefficient; a rule of another type is reported (696, 697) and
    // made attenuating (amplifying).
    void SetAttenuation(int32_t coefficient);
    void SetAmplification(int32_t coefficient);

    bool IsType(TypeColorLight type) const { return fType == type; }
    bool IsInactive() const { return fType == kLumAucune; }
    // Rules that ignore distance (types 0 to 5); an unknown type is reported
    // (698) and counts as one.
    bool IsAmbiante() const;

    // The shading query: the colour at a point, given the colour so far and
    // the object's own colour. An unknown type is reported and answers
    // palette colour 2.
    uint32_t GetCouleur(const XPoint3& p, uint32_t courante, uint32_t propre) const;
    // Reduced forms, without point, with one colour serving as both, or
    // with no colour: the types they cannot serve answer palette colour 3.
    uint32_t GetCouleur(uint32_t courante, uint32_t propre) const;
    uint32_t GetCouleur(uint32_t propre) const;
    uint32_t GetCouleurSeule() const;

    // Recolours a result group with this rule.
    void Colorer(PersGroupe& groupe) const;

    // The formulas of the types 4, 5, 3, 6 and 7 on a colour.
    uint32_t GetLumAttenue(uint32_t propre) const;
    uint32_t GetLumAmplifie(uint32_t propre) const;
    uint32_t GetLumSourcePlusObj(uint32_t propre) const;
    uint32_t GetLum1SurX(const XPoint3& p, uint32_t courante) const;
    uint32_t GetLum1SurXX(const XPoint3& p, uint32_t courante) const;

private:
    void InitType(TypeColorLight type, int32_t coefficient);
    uint32_t Distance(const XPoint3& p, uint32_t courante, double diviseur) const;

    PVec3 fPosition;
    double fRayon = 100.0;
    int32_t fCoeff = 0;
    int32_t fType = kLumAucune;
    uint32_t fCouleur = 0;
    RGBColor fRGB{0, 0, 0};
};

class Light {
public:
    // Bytes of the clip list's own area.
    static constexpr uint32_t kTailleClip = 1024;

    Light() { Init(); }
    // A copy builds its own clip list in its own area: no light ever points
    // into another's.
    Light(const Light& autre) { Init(autre); }
    Light& operator=(const Light& autre) {
        if (this != &autre)
            Init(autre);
        return *this;
    }

    // --- initialisers (each replaces the source, the clip list and the
    // three rules) ---
    void Init();
    void InitInfini(const XVecteur3& direction);
    void InitTest();
    void InitPonctuelle(const XPoint3& p);
    void InitSpot(const XPoint3& p, const XVecteur3& axe);
    void InitAmbiante(const PFace4& face);
    void InitInfini(const XVecteur3& direction, const PersParam& param);
    void InitHeliodon(const PersParam& param);
    void InitHeliodon(const Heliodon& h);
    // The sun for a date and a latitude given as a whole number of radians,
    // north 0.
    void InitHeliodon(const BDate& date, int32_t latitude, int32_t attenuation,
                      int32_t amplification);
    void Init(const Light& autre);

    // --- source ---
    void SetSource() { fSource.Init(); }
    void SetSource(const PVec3& p) { fSource.Init(p); }
    void SetSource(const XPoint3& p) { fSource.Init(p); }
    void SetSource(const XVecteur3& v) { fSource.Init(v); }
    const PVec3& GetSource() const { return fSource; }
    // The three rules take the source as position, radius 100.
    void TransmetSource();

    // --- rules ---
    ColorLight& GetCouleurClip() { return fClip; }
    ColorLight& GetCouleurOmbre() { return fOmbre; }
    ColorLight& GetCouleurClaire() { return fClaire; }
    const ColorLight& GetCouleurClip() const { return fClip; }
    const ColorLight& GetCouleurOmbre() const { return fOmbre; }
    const ColorLight& GetCouleurClaire() const { return fClaire; }
    void SetCouleurClip() { fClip.InitNoColor(); }
    void SetCouleurOmbre() { fOmbre.InitNoColor(); }
    void SetCouleurClaire() { fClaire.InitNoColor(); }
    void SetCouleurClip(const ColorLight& c) { fClip.Init(c); }
    void SetCouleurOmbre(const ColorLight& c) { fOmbre.Init(c); }
    void SetCouleurClaire(const ColorLight& c) { fClaire.Init(c); }
    void SetGrisClip() { Gris(fClip); }
    void SetGrisOmbre() { Gris(fOmbre); }
    void SetGrisClaire() { Gris(fClaire); }
    void SetNoirClip() { Noir(fClip); }
    void SetNoirOmbre() { Noir(fOmbre); }
    void SetNoirClaire() { Noir(fClaire); }

    // --- clip list ---
    // The list, or null when the light has none.
    EqListe* GetClip() const;
    // No list, or a list without masks: the light reaches everything.
    bool IsClipVide() const;
    // A new empty list in the light's area (decisive '__VI', a fixed '__PA'
    // global mask).
    void RAZClip();
    // Appends a copy of a mask list; the anti-masks of a face's volume; those
    // of the block between two faces (a list is made first when none).
    void AddClip(const EqListe& liste);
    void AddClip(const PFace4& face);
    void AddClip(const PFace4& bas, const PFace4& haut);
    void SetClip(const PFace4& face);
    void SetClip(const PFace4& bas, const PFace4& haut);
    // The anti-masks of an unbounded cone of the given face count.
    void SetClip(const XPoint3& sommet, const XVecteur3& axe, double angle, int32_t nbFace);
    // The same from a point source; without one only empties the list.
    void SetClip(const XVecteur3& axe, double angle, int32_t nbFace);

    // --- shadowing ---
    // The run's result group shadowed by the run's volumes.
    void Ombrer(PrmPers& prm) const;
    // The result shadowed in place (lit plainly, 735, when no block can hold
    // a copy of it).
    void Ombrer(VolGroupe& volumes, PersGroupe& resultat) const;
    // The destination rebuilt from the source: parts outside the reach, lit
    // parts, shadowed parts; a plainly lit copy of the source whenever memory
    // falls short (728, 730, 0).
    void Ombrer(VolGroupe& volumes, PersGroupe& source, PersGroupe& destination) const;
    // The same in the given block; false when it cannot.
    bool Ombrer(VolGroupe& volumes, PersGroupe& source, PersGroupe& destination,
                TmpBuffer& bloc) const;
    // Bytes the shadowing of the source wants: the volumes' masks and seven
    // times the source.
    static uint32_t GetTailleOmbrage(const VolGroupe& volumes, const PersGroupe& source);
    // The shadow masks seen from the source, in a list placed at the place;
    // null when the room is 1024 bytes or less.
    EqListe* CalculMasqueOmbre(const VolGroupe& volumes, char* place, uint32_t taille) const;
    // The part of the source within the light's reach as a group placed at
    // the place; the part outside goes, with the clip rule, into the
    // destination. Null when the room is 1024 bytes or less.
    PersGroupe* CalculClipOmbre(const PersGroupe& source, PersGroupe& destination, char* place,
                                uint32_t taille) const;

private:
    void Gris(ColorLight& c);
    void Noir(ColorLight& c);
    // Fixed grey outside the reach, then the sun rules: the shadow attenuated,
    // the lit parts amplified (attenuated as well when `nuit`).
    void ReglesSoleil(int32_t attenuation, int32_t amplification, bool nuit);
    // The destination as a plainly lit copy of the source, with the anomaly.
    static void Simple(const PersGroupe& source, PersGroupe& destination, int32_t reference,
                       int32_t ligne);

    PVec3 fSource;
    // Whether the area holds a list: the list is always at the area's start,
    // so the light holds no address of its own.
    bool fAvecClip = false;
    alignas(8) char fZoneClip[kTailleClip];
    ColorLight fClip;
    ColorLight fOmbre;
    ColorLight fClaire;
};

// The light a run's settings ask for, cast on the run's result with its
// shadows: with faces on, shadow mode 1 is the sun of the settings' date
// and place, mode 2 a distant light over the viewer's shoulder
// (DirectionLumiereVue of the observer and the target). False when the
// settings ask for none.
bool EclairerSelonReglages(PrmPers& prm, const PersParam& reglages, const PVec3& obs, const XPoint3& cible);
