// Parameter blocks of the manipulation and viewpoint tools, of the work
// plane, of the working box, of the document's window and palette frames, of
// the sort orders of its lists and of its OpenGL display. Same shape as the
// element blocks: members stored in a fixed order with no tag or count, and
// DoNeedDiskSpace adds exactly what Write writes.
#pragma once

#include <cstdint>

#include "foundation/DFlag.h"
#include "foundation/TObject.h"
#include "platform/LongRect.h"
#include "values/ELBDD.h"
#include "values/EValue.h"
#include "values/ElemParam.h"

class TDessin;
class TKivFile;

// Viewpoint tools.
class ProjParam : public TObject {
public:
    ProjParam();
    KIV_PARAM_OPERATIONS

    EULBDD fPas;              // 'pas-' 0..1000000
    EAngle fPasAngle;         // 'angl' 1..30 degrees
    uint8_t fOptions[4];      // 1st 'hori', 2nd 'enav'
};

// Work plane.
class GreenParam : public TObject {
public:
    GreenParam();
    KIV_PARAM_OPERATIONS

    EULBDD fPas;              // 'pas-'
    EAngle fPasAngle;         // 0.01..90 degrees
    int32_t fEntier;
    uint8_t fOptions[3];      // 'uplt', 'uplp', 'uzoo'

    // In memory only.
    EULong fValeur;
    int32_t fModeAffichage;   // 'nogl' 0 no OpenGL display, 'segm' 1 segments, 'face' 2 faces
};

// Widening of blocks.
class ElargirBlocParam : public TObject {
public:
    ElargirBlocParam();
    KIV_PARAM_OPERATIONS

    ELBDD fElargir;           // 'elar'
    EAngle fAngle;            // 'eang'
};

// Selection and manipulation.
class SelectParam : public TObject {
public:
    SelectParam();
    // The count's bounds go back to 1..1000 after it is read.
    KIV_PARAM_OPERATIONS

    ELBDD fSlsh;              // 'slsh'
    ELBDD fSlsb;              // 'slsb'
    EShort fRayon;            // 'snpp' pick radius in pixels, 1..100
    EULong fRepetition;       // 'rept' 1..1000
    EReel fHomX;              // 'homx'
    EReel fHomY;              // 'homy'
    EReel fHomZ;              // 'homz'
    uint8_t fMvwp;            // 'mvwp'
    EAngle fPang;             // 'pang'
    EAngle fRang;             // 'rang'

    // Selection criteria, in memory only.
    uint8_t fCriteres[9];     // 'bcwp', 'bcou', 'bcal', 'bref', 'btxt', 'bcot', 'bbrs', 'btxr', 'bepa'
    EULong fCouleur;          // 'coul'
    EULong fCalque;           // 'lmnu'
    ELong fReference;         // 'refe'
    DFlag fDessins;           // flag 1 only
    DFlag fDessinsTous;       // every flag on
    EULong fStyleTexte;       // 'tsty'
    EULong fStyleCote;        // 'csty'
    EULong fStyleHachure;     // 'hsty'
    EShort fTypeTrait;        // 'txtr'
    EShort fEpaisseur;        // 'epai'

    // The pick radius in database units for a view: the radius in pixels
    // times the view's ratio of database units to pixels. The radius in
    // pixels when the view gives no scale.
    double GetRayonCalage(TDessin* dessin);
};

// Rotation tool.
class RotParam : public TObject {
public:
    RotParam();
    KIV_PARAM_OPERATIONS

    EAngle fAngle;            // 'angl'
    ELBDD fBas;               // 'pbas'
    ELBDD fHaut;              // 'phau'
    EULong fNombre;           // 'nomb' 1..100
};

// Move tool.
class DepParam : public TObject {
public:
    DepParam();
    KIV_PARAM_OPERATIONS

    ELBDD fDepX;              // 'depx'
    ELBDD fDepY;              // 'depy'
    ELBDD fDepZ;              // 'depz'
    ELBDD fLongueur4;
    EULong fNombre;           // 1..100
};

// Working box: only its visibility is stored.
class BaseParam : public TObject {
public:
    BaseParam();
    KIV_PARAM_OPERATIONS

    uint8_t fVisible;         // 'bvis'

    // In memory only: the box the preference page edits.
    ELBDD fXMin, fYMin, fZMin; // 'xMin', 'yMin', 'zMin'
    ELBDD fXMax, fYMax, fZMax; // 'xMax', 'yMax', 'zMax'
};

// Frames of the document's windows and palettes. Frame 8 is shared by every
// document through the application preferences: Write takes it from them,
// Read gives them the frame read.
class WindowParam : public TObject {
public:
    static constexpr int kNbCadres = 10;
    static constexpr int kNbPalettes = 19;
    static constexpr int kCadrePartage = 7;  // frame 8, counted from 0

    WindowParam();
    KIV_PARAM_OPERATIONS

    // Clears every frame and state.
    void Reset();

    CLongRect_AC fCadres[kNbCadres];
    CLongRect_AC fPalettes[kNbPalettes];
    int16_t fEtats[kNbPalettes];
};

// Sort orders of the document's lists.
class TriParam : public TObject {
public:
    TriParam();
    KIV_PARAM_OPERATIONS

    int16_t fTriCalques;      // the layer list
    int16_t fTriDessins;      // the named-drawing list
    int16_t fTriCoupes;       // the list of section settings
};

// OpenGL display; nothing of it is stored.
class OpenGLParam : public ElemParam {
public:
    OpenGLParam();

    int16_t Read(TKivFile*) { return 0; }
    int16_t Write(TKivFile*) { return 0; }
    void DoNeedDiskSpace(int32_t&) {}

    uint8_t fOption1;
    uint8_t fLissage;         // 'slin'
    uint8_t fDirectionnelle;  // 'dirl'
    uint8_t fAcceleration;    // 'accl' hardware acceleration
    ELBDD fLumiereX;          // 'posx'
    ELBDD fLumiereY;          // 'posy'
    ELBDD fLumiereZ;          // 'posz'
    uint8_t fInfini;          // 'infi' light at infinity
    EReel fAmbiante;          // 'ambi' 0.001..10
    EReel fDiffuse;           // 'diff' 0.001..100
    EReel fSpeculaire;        // 'spec' 0.001..100
    EReel fBrillance;         // 'shin' 0.0001..128
    EReel fConstante;         // 'cons' 0.001..100
    EReel fLigne;             // 'line' 0.001..100
};
