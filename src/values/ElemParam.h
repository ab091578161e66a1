// Parameter blocks of the element kinds: what the next new element of each
// kind receives (layer, named drawings, reference, plane, line type and
// weight, colour, dimensions, angles and options). The tools read them when
// they create an element, the tool-option palettes edit them, and the
// document stores them in its preference set.
//
// Every block stores its members in a fixed order with no tag, count or
// padding; DoNeedDiskSpace adds exactly what Write writes, and the readers of
// a block sequence compare that total with a stored size. Lengths are in
// hundredths of a millimetre; EAngle members hold radians.
#pragma once

#include <cstdint>

#include "foundation/DFlag.h"
#include "foundation/TObject.h"
#include "geometry/TAngle.h"
#include "values/ELBDD.h"
#include "values/EValue.h"

class TKivDoc;
class TKivFile;

// The three transfers every stored block declares, and its member list.
#define KIV_PARAM_OPERATIONS                 \
    int16_t Read(TKivFile* file);            \
    int16_t Write(TKivFile* file);           \
    void DoNeedDiskSpace(int32_t& size);     \
    /* The stored members in file order. */  \
    template <class V>                       \
    void Parcourt(V& v);

// The common part of every element block.
class ElemParam : public TObject {
public:
    // Kind numbers of the blocks (fGenre; not stored).
    enum : int16_t {
        kGenreElem = 100,
        kGenreBloc = 101,
        kGenreOuv = 102,
        kGenreSeg = 103,
        kGenreCercle = 104,
        kGenreTexte = 105,
        kGenreCota = 106,
        kGenreAcc3 = 107,
        kGenreHui = 108,
        kGenreAcc2 = 109,
        kGenreContour = 110,
        kGenrePntB = 111,
        kGenreMltFace = 112,
        kGenreRaccord = 113,
    };

    ElemParam();

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    // The default-attribute dialog of the block (reference and named
    // drawings of new elements): true when the user confirmed it. Without
    // the dialogs installed nothing changes (false).
    bool Edit(TKivDoc* document);
    // The message that names the block's kind in that dialog.
    int16_t GetMessage() const;

    EUShort fCalque;        // 'lmnu' layer of new elements
    ELong fReference;       // 'refe'
    DFlag fDrawingFlags;    // 'DRAF' named drawings of new elements
    EULong fNumPlan;        // plane number
    uint8_t fOptions[2];    // the element's two option bytes
    int16_t fGenre;         // kind number, not stored
};

// The default-attribute dialog that ElemParam::Edit opens; the dialogs
// install it at launch.
using EditeurElemParam = bool (*)(TKivDoc* document, ElemParam& block);
void SetEditeurElemParam(EditeurElemParam editor);
EditeurElemParam GetEditeurElemParam();

// Walls, slabs and volumes.
class BlocParam : public ElemParam {
public:
    BlocParam();

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    EULong fCouleur;          // 'coul'
    int32_t fEntier1;
    ELBDD fBase;              // 'basB' base level
    EULBDD fHauteur;          // 'haut' 1..2e20
    EULBDD fLongueur;         // 'long' 1..2e20
    EULBDD fLargeur;          // 'larg' thickness, 1..2e20
    EAngle fAngle;            // 'angl'
    int32_t fEntier2;
    int16_t fCourt;
    int32_t fAlignement;      // 'gauc' 1, 'cent' 2, 'droi' 3
    int32_t fJonctionDebut;   // 'debL' 1, 'deb-' 2, 'debT' 3
    int32_t fJonctionFin;     // 'finL' 1, 'fin-' 2, 'finT' 3
    uint8_t fVert;            // 'vert'
    uint8_t fTransparent;     // 'tran': new blocks get element flag 0x800000
    uint8_t fActa;            // 'acta'
    EAngle fAngle2;           // 'angt'

    // In memory only.
    TAngle fAngleMini;        // -180 degrees, interval from -180
    TAngle fAngleMaxi;        // 179.99 degrees, interval from -180
    EShort fCourt20;
};

// Openings.
class OuvParam : public ElemParam {
public:
    OuvParam();

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    EULBDD fLargeur;          // 'larg' 1..2e20
    EULBDD fHauteur;          // 'haut' 1..2e20
    ELBDD fAllege;            // 'aleg' sill height
    ELBDD fLinteau;           // 'lint' lintel height
    EULBDD fLongueur5;        // 0..2e20
    int32_t fCalcul;          // 'cala' 0, 'calh' 1, 'call' 2: the value computed from the other two
    uint8_t fOptionsOuv[6];   // 5th 'stab', 6th 'dupl'

    // In memory only.
    uint8_t fPtrv;            // 'ptrv'
    uint8_t fVert;            // 'vert'
};

// Construction points.
class PntBParam : public ElemParam {
public:
    PntBParam();

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    ELBDD fForce;             // 'forc'
    EULong fCouleur;          // read without conversion
    ELBDD fPosition;          // 'posi' 2^-63..+infinity
    EReel fProportion;        // 'prop'
    EULong fNombre;           // 'nomb' 2..100
};

// 3D accessories.
class Acc3Param : public ElemParam {
public:
    Acc3Param();

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    EReel fDilX;              // 'dilx'
    EReel fDilY;              // 'dily'
    EReel fDilZ;              // 'dilz'
    EULong fAccessoire;       // 'popa' position in the 3D accessory library list
    ELBDD fPasX;              // 'pasx'
    ELBDD fPasY;              // 'pasy'
    EReel fAngle;             // 'angl' degrees
    EShort fPointInsertion;   // 'inpt'
    uint8_t fVert;            // 'vert'
    uint8_t fOptionsAcc[3];
};

// 2D inserts.
class Acc2Param : public ElemParam {
public:
    Acc2Param();

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    EReel fEchelle;
    EReel fAngle;             // 'angl' degrees
    EULong fInsert;           // 'popd' position in the 2D library list
    EShort fCourt;            // 'popr' the named drawing of the library shown

    // In memory only.
    DFlag fDessins;           // flag 1 off
    EULong fDessin;           // the named cut of the library used (0 none)
    EULong fReglage;          // 'lset' a layer setting
};

// Door and window frames.
class HuiParam : public ElemParam {
public:
    HuiParam();

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    EReel fDilatation;        // 'dila'
    EULong fHuisserie;        // 'poph' position in the frame library list
    EReel fAngle;             // 'angl' degrees
    EShort fPointInsertion;   // 'inpt'
    uint8_t fOptionsHui[4];   // 'xaut', 'yaut', 'zaut', 'bcol'
};

// Face meshes: the common part only.
class MltFaceParam : public ElemParam {
public:
    MltFaceParam();
};

// Segments.
class SegParam : public ElemParam {
public:
    SegParam();

    // The number's bounds go back to 0..100 after it is read.
    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    EShort fTypeTrait;        // 'txtr'
    EShort fEpaisseur;        // 'epai'
    EULong fCouleur;          // 'coul'
    EULBDD fPas;              // 'pas-'
    EULong fNombre;           // 'nomb' 0..100
    EULBDD fLongueur;         // 'long'
    EAngle fAngle;
    int32_t fTypeConstruction; // 'typg' 1, 'typc' 2, 'typd' 3
    int32_t fEntier;
};

// Circles and arcs.
class CercleParam : public ElemParam {
public:
    CercleParam();

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    EShort fTypeTrait;        // 'txtr'
    EShort fEpaisseur;        // 'epai'
    EULong fCouleur;          // 'coul'
    EReel fAngleDebut;        // 'angd' degrees
    EReel fAngleFin;          // 'angf' degrees
    EULBDD fRayon;            // 'rayo'
};

// Polylines, polygons and rooms.
class ContourParam : public ElemParam {
public:
    ContourParam();

    // The text is stored after the number of sides.
    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    EShort fTypeTrait;        // 'txtr'
    EShort fEpaisseur;        // 'epai'
    EULong fHachure;          // 'hach' position in the hatch-style list
    EULong fCouleur;          // 'coul'
    uint8_t fOptionsContour[4]; // 1st 'clos' closes the outline, 4th 'cont'
    EULong fEntier;
    ELBDD fRayon;             // 'rayo'
    ELBDD fHauteur;           // 'haut'
    EVStr fTexte;             // 'text'
    EULong fNbCotes;          // 'plgn' sides of a polygon
    EULong fCouleurInterieure; // 'cint'

    // In memory only.
    uint8_t fUnique;          // 'uni '
};

// Texts.
class TexteParam : public ElemParam {
public:
    TexteParam();

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    EULong fCouleur;          // 'coul'
    EULong fStyle;            // 'styl' position in the text-style list
    ELBDD fHauteur;           // 'hau1'
    uint8_t fAvecHauteur;     // 'hau0'
    EShort fExt0;             // 'ext0'
    EShort fCourt6;
    EShort fCourt7;
    ELBDD fExtv;              // 'extv'
    EShort fAttache;          // 'atch'
    EShort fEncadre;          // 'enca'
    ELBDD fDecalage;          // 'deca'
};

// The text the text tools place and the leaders end on: Mac Roman, at most
// 2047 characters; empty when there is nothing to place. It belongs to no
// parameter block and is not stored; the launch gives it its sample text.
extern EVStr gInputTexte;

// Dimensions.
class CotaParam : public ElemParam {
public:
    CotaParam();

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    EULong fCouleur;
    EULong fStyle;            // 'styl' position in the dimension-style list
    EULBDD fLongueur1;
    EULBDD fLongueur2;
    EULBDD fLongueur3;
    EAngle fAngle;
    uint8_t fHistorique;      // 'hist'
};

// Block junctions; on layer 2 by default.
class RaccordParam : public ElemParam {
public:
    RaccordParam();

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);
    // The stored members in file order, for the transfers.
    template <class V>
    void Parcourt(V& v);

    ELBDD fCoupe;             // 'coup'
    uint8_t fSRac;            // 'srac'
};
