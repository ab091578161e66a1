/*
 * Sets the starting values of the perspective, section and printing settings and walks their
 * stored members for file transfer. Each class has one Parcourt template that the reader, the
 * writer and the size counter all call, so its order of calls is the file layout. Starting colours
 * are asked of the services in use at construction, so a block built while the headless ones
 * answer gets colour 0. Members missing from Parcourt are not stored; of these, only the shadow
 * menu item is recomputed by a Read.
 */
#include "values/PersParam.h"

#include "values/ParamFichier.h"
#include "values/ParamServices.h"

using kiv::values::CouleurPalette;
using kiv::values::Radians;

// ---------------------------------------------------------------- PersParam

PersParam::PersParam()
    : fSegm(1),
      fCercles(1),
      fPoints(1),
      fMono(0),
      fFace(0),
      fModeOmbre(0),
      fSelc(0),
      fOption10(0),
      fOptionsFin{0, 0, 0, 0, 0, 1},
      fEntier(1),
      fDistances{168000, 168000},
      fAutoCentre(0),
      fAuto(0),
      fAffichePers(0) {
    fCouleur = EULong(CouleurPalette(0));
    fCouleur2 = EULong(CouleurPalette(4));
    fJour = EShort(14);
    fJour.SetLimits(1, 31);
    fMois = EShort(7);
    fMois.SetLimits(1, 12);
    fAnnee = EShort(2000);
    fHeure = EShort(15);
    fHeure.SetLimits(1, 24);
    fMinute = EShort(1);
    fMinute.SetLimits(1, 60);
    // 45 degrees of latitude.
    fLatitude = EAngle(Radians(45));
    fOnbr = EUShort(75);
    fUShort18 = EUShort(0);
    fNord = EAngle(0);
    fVisi = EAngle(Radians(90));
    fPlan = EUShort(0);
    fStig = EUShort(0);
    fDessins.SetON(128);
    fDessins.SetOFF(1);
    for (ELBDD& l : fLongueurs) l = ELBDD(0);
    fMenuOmbre = EUShort(1);
}

// This template is defined in this source file alone, so Read, Write and DoNeedDiskSpace, which
// instantiate it, have to stay here too; elsewhere they would not link.
template <class V>
void PersParam::Parcourt(V& v) {
    v.Octets(&fSegm, 1);
    v.Octets(&fCercles, 1);
    v.Octets(&fPoints, 1);
    v.Octets(&fMono, 1);
    // Valeur rather than Couleur: Couleur would send both colours through ReadEColor, which
    // converts the palette indexes of older files.
    v.Valeur(fCouleur);
    v.Valeur(fCouleur2);
    v.Octets(&fFace, 1);
    v.Octets(&fModeOmbre, 1);
    v.Octets(&fSelc, 1);
    v.Octets(&fOption10, 1);
    v.Valeur(fJour);
    v.Valeur(fMois);
    v.Valeur(fAnnee);
    v.Valeur(fHeure);
    v.Valeur(fMinute);
    v.Valeur(fLatitude);
    v.Valeur(fOnbr);
    v.Valeur(fUShort18);
    v.Valeur(fNord);
    v.Valeur(fVisi);
    v.Valeur(fPlan);
    v.Valeur(fStig);
    v.Octets(fOptionsFin, 6);
    v.Entier(fEntier);
    v.Valeur(fDessins);
}

int16_t PersParam::Read(TKivFile* file) {
    const int16_t err = kiv::values::LireParam(*this, file);
    // fMenuOmbre is not stored, so it is rebuilt from the mode just read: mode 0 gives item 1.
    // This also runs after a failed transfer, which keeps the two in step whatever fModeOmbre then
    // holds.
    fMenuOmbre.Set(static_cast<uint16_t>(fModeOmbre + 1));
    return err;
}

int16_t PersParam::Write(TKivFile* file) { return kiv::values::EcrireParam(*this, file); }

void PersParam::DoNeedDiskSpace(int32_t& size) { kiv::values::MesurerParam(*this, size); }

BDate PersParam::GetDateHeliodon() const {
    // Menu positions become clock values: hours 1..24 give 0..23 and minutes 1..60 give 0..59. The
    // constructor's values give 14 July 2000, 14:00:00.
    return BDate(static_cast<uint16_t>(fAnnee.Get()), static_cast<uint8_t>(fMois.Get()),
                 static_cast<uint8_t>(fJour.Get()), static_cast<uint8_t>(fHeure.Get() - 1),
                 static_cast<uint8_t>(fMinute.Get() - 1), 0);
}

// ---------------------------------------------------------------- CoupeParam

CoupeParam::CoupeParam() {
    static constexpr int16_t kCouleursCategories[kNbCategories] = {0, 7, 3, 4, 5};
    static constexpr int16_t kCouleursPlans[kNbPlans] = {0, 51, 52, 53};
    for (int i = 0; i < kNbCategories; ++i) {
        CategorieCoupe& c = fCategories[i];
        c.fAvecCouleur = i == 1 ? 1 : 0;
        c.fCouleur = EULong(CouleurPalette(kCouleursCategories[i]));
        c.fAvecEpaisseur = 0;
        c.fEpaisseur = EShort(0);
        c.fAvecType = 0;
        c.fType = EShort(0);
        c.fMode = i == 0 ? 3 : 1;
    }
    for (int i = 0; i < kNbPlans; ++i) {
        PlanCoupe& p = fPlans[i];
        p.fAvecCouleur = i == 0 ? 1 : 0;
        p.fCouleur = EULong(CouleurPalette(kCouleursPlans[i]));
        p.fAvecEpaisseur = 1;
        p.fEpaisseur = EShort(1);
        p.fAvecType = 0;
        p.fType = EShort(0);
        // The planes start 50000 apart, at 0, 50000, 100000 and 150000; only plane 0 begins with
        // its colour and hatching switched on.
        p.fDistance = ELBDD(50000.0 * i);
        p.fAvecHachure = i == 0 ? 1 : 0;
        p.fHachure = EULong(i == 0 ? 1 : 0);
        p.fCache = 1;
    }
    fNbPlans = EShort(1);
}

template <class V>
void CoupeParam::Parcourt(V& v) {
    v.Valeur(fNbPlans);
    for (CategorieCoupe& c : fCategories) {
        v.Octets(&c.fAvecCouleur, 1);
        v.Couleur(c.fCouleur);
        v.Octets(&c.fAvecEpaisseur, 1);
        v.Valeur(c.fEpaisseur);
        v.Octets(&c.fAvecType, 1);
        v.Valeur(c.fType);
        v.Entier(c.fMode);
    }
    // All four planes are transferred whatever fNbPlans says, so the layout does not depend on the
    // number in use and the settings of unused planes survive a save.
    for (PlanCoupe& p : fPlans) {
        v.Octets(&p.fAvecCouleur, 1);
        v.Couleur(p.fCouleur);
        v.Octets(&p.fAvecEpaisseur, 1);
        v.Valeur(p.fEpaisseur);
        v.Octets(&p.fAvecType, 1);
        v.Valeur(p.fType);
        v.Valeur(p.fDistance);
        v.Octets(&p.fAvecHachure, 1);
        v.Valeur(p.fHachure);
        v.Octets(&p.fCache, 1);
    }
}

KIV_PARAM_TRANSFERTS_SIMPLES(CoupeParam)

// ---------------------------------------------------------------- PrintingParam

PrintingParam::PrintingParam() : fCadre(0), fScol(0), fSepa(1) {
    static constexpr double kLargeurs[kNbEpaisseurs] = {0.13, 0.19, 0.25, 0.35, 0.5};
    fPagesH = EShort(1);
    fPagesV = EShort(1);
    fCouleurCadre = EULong(CouleurPalette(3));
    for (int i = 0; i < kNbEpaisseurs; ++i) {
        fLargeurs[i] = EReel(kLargeurs[i]);
        // Consecutive palette entries 250 to 254, one for each line weight; the cast is there
        // because 250 + i is an int and CouleurPalette takes an int16_t.
        fCouleurs[i] = EULong(CouleurPalette(static_cast<int16_t>(250 + i)));
    }
}

template <class V>
void PrintingParam::Parcourt(V& v) {
    v.Valeur(fPagesH);
    v.Valeur(fPagesV);
    v.Octets(&fCadre, 1);
    v.Couleur(fCouleurCadre);
    v.Octets(&fScol, 1);
    v.Octets(&fSepa, 1);
    for (int i = 0; i < kNbEpaisseurs; ++i) {
        v.Valeur(fLargeurs[i]);
        v.Couleur(fCouleurs[i]);
    }
}

KIV_PARAM_TRANSFERTS_SIMPLES(PrintingParam)
