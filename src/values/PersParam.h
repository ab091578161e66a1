// Settings of the hidden-line perspective and section runs and of printing:
// how a perspective is drawn with the sun's date, hour and place; how the
// parts of a section are drawn; the pages, print frame and printed width and
// colour of each line weight. Stored in the document's preference set.
#pragma once

#include <cstdint>

#include "foundation/BDate.h"
#include "foundation/DFlag.h"
#include "foundation/TObject.h"
#include "values/ELBDD.h"
#include "values/EValue.h"
#include "values/ElemParam.h"

class TKivFile;

// Perspective runs and the sun.
class PersParam : public TObject {
public:
    PersParam();
    // Read also sets the shadow menu item to the shadow mode + 1.
    KIV_PARAM_OPERATIONS

    // The sun's date and time: year, month, day, hour - 1, minute - 1, second 0.
    BDate GetDateHeliodon() const;

    // --- the switches a perspective run reads, by meaning ---
    //
    // The stored block keeps most switches as plain option bytes. The run
    // set-up reads them only through the accessors below:
    //   segments 'segm' (1), circles (2), points (3), fixed segment colour
    //   'mono' (4) with the colour 'coul' (5), grey-out colour (6), faces
    //   'face' (7), only the selection 'selc' (9), view angle 'visi' (20),
    //   working environment 'plan' (21), named cut 'stig' (22), section
    //   switch (23), plane reversal 'sens' (24).
    // The section switch is the option byte a named drawing copies as its
    // section switch: the one four places before the option byte a named
    // drawing keeps last (27); circles and points are the two option bytes
    // after the segments switch that a named drawing copies unchanged.
    static constexpr int kOptionCoupe = 0;
    static constexpr int kOptionSens = 1;

    uint8_t GetSegments() const { return fSegm; }
    uint8_t GetCercles() const { return fCercles; }
    uint8_t GetPoints() const { return fPoints; }
    uint8_t GetFaces() const { return fFace; }
    // The segment colour is fixed when this switch is exactly 1.
    uint8_t GetCouleurSegFixe() const { return fMono; }
    EULong& GetCouleurSeg() { return fCouleur; }
    EULong& GetCouleurGrisaille() { return fCouleur2; }
    uint8_t GetSeulementSelection() const { return fSelc; }
    // The opening of the conical clip, in radians.
    double GetAngleVue() const { return fVisi.Get(); }
    // Number of the saved view state whose work plane a section uses, 0 none.
    uint16_t GetEnvTravail() const { return fPlan.Get(); }
    // Number of the named cut a section uses.
    uint16_t GetCoupeNommee() const { return fStig.Get(); }
    // 1: the run computes with the named section.
    uint8_t GetCoupe() const { return fOptionsFin[kOptionCoupe]; }
    void SetCoupe(uint8_t b) { fOptionsFin[kOptionCoupe] = b; }
    // The plane-reversal switch ('sens'): the section plane taken from a saved
    // view state is used with its normal reversed.
    uint8_t GetInverseNormale() const { return fOptionsFin[kOptionSens]; }
    void SetInverseNormale(uint8_t b) { fOptionsFin[kOptionSens] = b; }

    uint8_t fSegm;            // 'segm'
    uint8_t fCercles;
    uint8_t fPoints;
    uint8_t fMono;            // 'mono'
    EULong fCouleur;          // 'coul', read without conversion
    EULong fCouleur2;         // read without conversion
    uint8_t fFace;            // 'face'
    uint8_t fModeOmbre;       // shadow mode, counted from 0
    uint8_t fSelc;            // 'selc'
    uint8_t fOption10;
    EShort fJour;             // 'mnuJ' 1..31
    EShort fMois;             // 'mnuM' 1..12
    EShort fAnnee;
    EShort fHeure;            // 'mnuH' 1..24, counted from 1
    EShort fMinute;           // 'mnuI' 1..60, counted from 1
    EAngle fLatitude;         // 'lati'
    EUShort fOnbr;            // 'onbr'
    EUShort fUShort18;
    EAngle fNord;             // 'nord' direction of north
    EAngle fVisi;             // 'visi'
    EUShort fPlan;            // 'plan' saved viewpoint in the document's list of view states
    EUShort fStig;            // 'stig' section setting in the document's list
    uint8_t fOptionsFin[6];   // section switch, 'sens', four options
    int32_t fEntier;
    DFlag fDessins;           // named-drawing set: flag 128 on, flag 1 off

    // In memory only.
    ELBDD fLongueurs[12];
    double fDistances[2];
    EUShort fMenuOmbre;       // 'ombr' always the shadow mode + 1
    uint8_t fAutoCentre;      // 'acen'
    uint8_t fAuto;            // 'auto'
    // 'ared': the drawing views show hidden-line runs in place of the plain
    // drawing (with the section switch: perspective or section).
    uint8_t fAffichePers;
    // 'abso': the perspective dialog shows its coordinates absolute (1) or
    // in the work plane's frame (0).
    uint8_t fAbsolu = 1;
};

// One line category of a section.
struct CategorieCoupe {
    uint8_t fAvecCouleur;
    EULong fCouleur;
    uint8_t fAvecEpaisseur;
    EShort fEpaisseur;
    uint8_t fAvecType;
    EShort fType;
    int32_t fMode;            // 1, 2 or 3
};

// One plane of a section.
struct PlanCoupe {
    uint8_t fAvecCouleur;
    EULong fCouleur;
    uint8_t fAvecEpaisseur;
    EShort fEpaisseur;
    uint8_t fAvecType;
    EShort fType;
    ELBDD fDistance;
    uint8_t fAvecHachure;
    EULong fHachure;          // hatch style, 0 no fill; read without conversion
    uint8_t fCache;
};

// How the parts of a section are drawn.
class CoupeParam : public TObject {
public:
    static constexpr int kNbCategories = 5;
    static constexpr int kNbPlans = 4;

    CoupeParam();
    CoupeParam(const CoupeParam&) = default;
    CoupeParam& operator=(const CoupeParam&) = default;
    KIV_PARAM_OPERATIONS

    CategorieCoupe fCategories[kNbCategories]; // 'coi0'..'coi3', 'epi0'..'epi3', 'txi0'..'txi3'
    PlanCoupe fPlans[kNbPlans];                // 'ofs0'.., 'cop0'.., 'epp0'.., 'txp0'.., 'lmn0'.., 'hid0'..
    EShort fNbPlans;                           // 'nbpl' planes in use
};

// Printing.
class PrintingParam : public TObject {
public:
    static constexpr int kNbEpaisseurs = 5;

    PrintingParam();
    KIV_PARAM_OPERATIONS

    EShort fPagesH;           // 'nbph' pages across
    EShort fPagesV;           // 'nbpv' pages down
    uint8_t fCadre;           // 'cadv' frame switch
    EULong fCouleurCadre;     // 'coul'
    uint8_t fScol;            // 'scol'
    uint8_t fSepa;            // 'sepa'
    EReel fLargeurs[kNbEpaisseurs];  // 'epa1'..'epa5' printed width in millimetres
    EULong fCouleurs[kNbEpaisseurs]; // 'col1'..'col5' printed colour
};
