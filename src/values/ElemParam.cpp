/*
 * Gives every parameter block its default values and moves it to and from the data file. A
 * constructor sets the defaults and the kind number, and the block's Parcourt visits the stored
 * members in file order. Reading, writing and measuring all go through that one list, so they
 * cannot disagree on the order. A derived block handles the ElemParam part first, then its own
 * list; face meshes have only the common part. A member left out of the list keeps its value
 * through a read. The attribute dialog is reached through one function pointer shared by all
 * blocks.
 */
#include "values/ElemParam.h"

#include "foundation/Alerte.h"
#include "values/ParamFichier.h"
#include "values/ParamServices.h"

using kiv::values::CouleurPalette;
using kiv::values::Radians;

namespace {

// The default text of new polylines and rooms.
constexpr int16_t kMessageTexteContour = 305;

// Null before any constructor of a global runs, so an early call of Edit simply returns false.
EditeurElemParam gEditeurElemParam = nullptr;

}  // namespace

EVStr gInputTexte("");

// Each block's Read, Write and DoNeedDiskSpace: the base part first, then
// the block's own member list.
#define KIV_PARAM_TRANSFERTS(Bloc)                                                \
    int16_t Bloc::Read(TKivFile* file) {                                          \
        if (file == nullptr) return -1;                                           \
        int16_t err = ElemParam::Read(file);                                      \
        return static_cast<int16_t>(err | kiv::values::LireParam(*this, file));   \
    }                                                                             \
    int16_t Bloc::Write(TKivFile* file) {                                         \
        if (file == nullptr) return -1;                                           \
        int16_t err = ElemParam::Write(file);                                     \
        return static_cast<int16_t>(err | kiv::values::EcrireParam(*this, file)); \
    }                                                                             \
    void Bloc::DoNeedDiskSpace(int32_t& size) {                                   \
        ElemParam::DoNeedDiskSpace(size);                                         \
        kiv::values::MesurerParam(*this, size);                                   \
    }

// ---------------------------------------------------------------- ElemParam

void SetEditeurElemParam(EditeurElemParam editor) { gEditeurElemParam = editor; }

EditeurElemParam GetEditeurElemParam() { return gEditeurElemParam; }

// The null test comes first, so nothing is called when no dialog is installed. The dialog gets the
// block itself, not a copy, and can tell its kind from fGenre.
bool ElemParam::Edit(TKivDoc* document) { return gEditeurElemParam != nullptr && gEditeurElemParam(document, *this); }

// Message numbers do not follow the kind numbers (103 gives 359, 111 gives 373), so a new kind
// needs its own case.
int16_t ElemParam::GetMessage() const {
    // The kinds that have a palette are named by its title.
    switch (fGenre) {
        case kGenreBloc: return 355;
        case kGenreOuv: return 356;
        case kGenreSeg: return 359;
        case kGenreCercle: return 360;
        case kGenreCota: return 361;
        case kGenreRaccord: return 362;
        case kGenreTexte: return 364;
        case kGenreAcc3: return 369;
        case kGenreHui: return 370;
        case kGenreAcc2: return 372;
        case kGenrePntB: return 373;
        case kGenreContour: return 374;
        // Reached by the plain common block and by face meshes, which have no case above.
        default: return 1170;
    }
}

// Runs before the body of each derived constructor, which then replaces kGenreElem with its own
// kind and may change other defaults, as RaccordParam does with the layer.
ElemParam::ElemParam() : fOptions{0, 0}, fGenre(kGenreElem) {
    fCalque = EUShort(1);
    fReference = ELong(0);
    fDrawingFlags = DFlag();
    fNumPlan = EULong(0);
}

// This list is the file layout of the common part, which starts every stored block. Adding or
// moving a member shifts all that follows, in every kind. fGenre is left out, so a read cannot
// change a block's kind.
template <class V>
void ElemParam::Parcourt(V& v) {
    v.Valeur(fCalque);
    v.Valeur(fReference);
    v.Valeur(fDrawingFlags);
    v.Valeur(fNumPlan);
    v.Octets(fOptions, 2);
}

// Here *this is a plain ElemParam, so only the common list is visited even when the object is a
// derived block. The derived transfers rely on this to add their own list without storing it
// twice.
int16_t ElemParam::Read(TKivFile* file) { return kiv::values::LireParam(*this, file); }
int16_t ElemParam::Write(TKivFile* file) { return kiv::values::EcrireParam(*this, file); }
void ElemParam::DoNeedDiskSpace(int32_t& size) { kiv::values::MesurerParam(*this, size); }

// ---------------------------------------------------------------- BlocParam

BlocParam::BlocParam()
    : fEntier1(0),
      fEntier2(0),
      fCourt(0),
      fAlignement(2),
      fJonctionDebut(2),
      fJonctionFin(2),
      fVert(0),
      fTransparent(0),
      fActa(0),
      fAngleMini(Radians(-180), Radians(-180)),
      fAngleMaxi(Radians(179.99), Radians(-180)) {
    fGenre = kGenreBloc;
    fCouleur = EULong(CouleurPalette(0));
    fBase = ELBDD(0);
    // In hundredths of a millimetre: 250000 is 2.5 m, the length below is 1 m and the thickness 40
    // cm. The lower limit of 1 keeps all three above zero.
    fHauteur = EULBDD(250000);
    fHauteur.SetLimits(1, ELBDD::kMaxLongueur);
    fLongueur = EULBDD(100000);
    fLongueur.SetLimits(1, ELBDD::kMaxLongueur);
    fLargeur = EULBDD(40000);
    fLargeur.SetLimits(1, ELBDD::kMaxLongueur);
    // An EAngle holds radians, so 45 degrees goes through Radians first. Angles held in an EReel,
    // as in CercleParam, stay in degrees.
    fAngle = EAngle(Radians(45));
    fAngle2 = EAngle(0);
    fCourt20 = EShort(20);
}

// The limit angles and fCourt20 are absent, so they keep their constructor values after a read.
template <class V>
void BlocParam::Parcourt(V& v) {
    // Couleur is for colours that are converted on reading; Valeur would take the stored number as
    // it is.
    v.Couleur(fCouleur);
    v.Entier(fEntier1);
    v.Valeur(fBase);
    v.Valeur(fHauteur);
    v.Valeur(fLongueur);
    v.Valeur(fLargeur);
    v.Valeur(fAngle);
    v.Entier(fEntier2);
    v.Court(fCourt);
    v.Entier(fAlignement);
    v.Entier(fJonctionDebut);
    v.Entier(fJonctionFin);
    // The three flags are stored as single bytes, and fAngle2 follows them directly without
    // padding.
    v.Octets(&fVert, 1);
    v.Octets(&fTransparent, 1);
    v.Octets(&fActa, 1);
    v.Valeur(fAngle2);
}

// The macro reads the own part even when the common part failed, and ORs the two codes. Nothing is
// put back, so after an error the block may be partly replaced.
KIV_PARAM_TRANSFERTS(BlocParam)

// ---------------------------------------------------------------- OuvParam

OuvParam::OuvParam() : fCalcul(2), fOptionsOuv{0, 0, 0, 1, 0, 0}, fPtrv(0), fVert(0) {
    fGenre = kGenreOuv;
    fLargeur = EULBDD(140000);
    fLargeur.SetLimits(1, ELBDD::kMaxLongueur);
    fHauteur = EULBDD(120000);
    fHauteur.SetLimits(1, ELBDD::kMaxLongueur);
    // The defaults agree with each other: sill 80000 + height 120000 = lintel 200000. That fits
    // fCalcul 2, where the lintel is the computed value.
    fAllege = ELBDD(80000);
    fLinteau = ELBDD(200000);
    fLongueur5 = EULBDD(200000);
    // Unlike the width and height, this length may be 0.
    fLongueur5.SetLimits(0, ELBDD::kMaxLongueur);
}

// fPtrv and fVert are not stored here, although BlocParam and Acc3Param do store their fVert.
template <class V>
void OuvParam::Parcourt(V& v) {
    v.Valeur(fLargeur);
    v.Valeur(fHauteur);
    v.Valeur(fAllege);
    v.Valeur(fLinteau);
    v.Valeur(fLongueur5);
    v.Entier(fCalcul);
    v.Octets(fOptionsOuv, 6);
}

KIV_PARAM_TRANSFERTS(OuvParam)

// ---------------------------------------------------------------- PntBParam

PntBParam::PntBParam() {
    fGenre = kGenrePntB;
    fForce = ELBDD(20000);
    fCouleur = EULong(CouleurPalette(0));
    fPosition = ELBDD(100000);
    // The lower bound is a tiny positive number, so zero and negative positions fall outside the
    // limits.
    fPosition.SetLimits(EValue::gEpsilonAbsReel, EValue::gMaxAbsReel);
    fProportion = EReel(50);
    fNombre = EULong(4);
    // The default of 4 lies within 2..100. The bounds are stored with the number, and no step here
    // sets them again after a read, as SegParam does.
    fNombre.SetLimits(2, 100);
}

template <class V>
void PntBParam::Parcourt(V& v) {
    v.Valeur(fForce);
    v.Valeur(fCouleur);  // stored as a colour already, read as it is
    v.Valeur(fPosition);
    v.Valeur(fProportion);
    v.Valeur(fNombre);
}

KIV_PARAM_TRANSFERTS(PntBParam)

// ---------------------------------------------------------------- Acc3Param

Acc3Param::Acc3Param() : fVert(0), fOptionsAcc{0, 0, 0} {
    fGenre = kGenreAcc3;
    fDilX = EReel(1);
    fDilY = EReel(1);
    fDilZ = EReel(1);
    fAccessoire = EULong(0);
    // Both steps are 100000 hundredths of a millimetre, that is 1 m.
    fPasX = ELBDD(100000);
    fPasY = ELBDD(100000);
    fAngle = EReel(0);
    fPointInsertion = EShort(0);
}

// The four single bytes come last, fVert before the three options.
template <class V>
void Acc3Param::Parcourt(V& v) {
    v.Valeur(fDilX);
    v.Valeur(fDilY);
    v.Valeur(fDilZ);
    v.Valeur(fAccessoire);
    v.Valeur(fPasX);
    v.Valeur(fPasY);
    v.Valeur(fAngle);
    v.Valeur(fPointInsertion);
    v.Octets(&fVert, 1);
    v.Octets(fOptionsAcc, 3);
}

KIV_PARAM_TRANSFERTS(Acc3Param)

// ---------------------------------------------------------------- Acc2Param

Acc2Param::Acc2Param() {
    fGenre = kGenreAcc2;
    fEchelle = EReel(1);
    fAngle = EReel(0);
    fInsert = EULong(1);
    fCourt = EShort(1);
    // fDessins, fDessin and fReglage are not in the list below, so a read leaves them as they
    // were.
    fDessins.SetOFF(1);
    fDessin = EULong(0);
    fReglage = EULong(0);
}

// With the common part apart, this takes 24 + 24 + 12 + 6 = 66 bytes.
template <class V>
void Acc2Param::Parcourt(V& v) {
    v.Valeur(fEchelle);
    v.Valeur(fAngle);
    v.Valeur(fInsert);
    v.Valeur(fCourt);
}

KIV_PARAM_TRANSFERTS(Acc2Param)

// ---------------------------------------------------------------- HuiParam

HuiParam::HuiParam() : fOptionsHui{1, 1, 1, 0} {
    // The first three options start on and the fourth off.
    fGenre = kGenreHui;
    fDilatation = EReel(1);
    fHuisserie = EULong(0);
    fAngle = EReel(0);
    fPointInsertion = EShort(8);
}

// After the common part: 24 + 12 + 24 + 6 for the values and 4 option bytes, 70 bytes in all.
template <class V>
void HuiParam::Parcourt(V& v) {
    v.Valeur(fDilatation);
    v.Valeur(fHuisserie);
    v.Valeur(fAngle);
    v.Valeur(fPointInsertion);
    v.Octets(fOptionsHui, 4);
}

KIV_PARAM_TRANSFERTS(HuiParam)

// ---------------------------------------------------------------- MltFaceParam

MltFaceParam::MltFaceParam() { fGenre = kGenreMltFace; }

// ---------------------------------------------------------------- SegParam

SegParam::SegParam() : fTypeConstruction(3), fEntier(1) {
    fGenre = kGenreSeg;
    fTypeTrait = EShort(0);
    fEpaisseur = EShort(0);
    fCouleur = EULong(CouleurPalette(0));
    fPas = EULBDD(10000);
    fNombre = EULong(1);
    // Read sets the same 0..100 again, so the two places must change together.
    fNombre.SetLimits(0, 100);
    fLongueur = EULBDD(100000);
    fAngle = EAngle(Radians(45));
}

template <class V>
void SegParam::Parcourt(V& v) {
    v.Valeur(fTypeTrait);
    v.Valeur(fEpaisseur);
    v.Couleur(fCouleur);
    v.Valeur(fPas);
    v.Valeur(fNombre);
    v.Valeur(fLongueur);
    v.Valeur(fAngle);
    v.Entier(fTypeConstruction);
    v.Entier(fEntier);
}

// Written out instead of using the macro because of the extra step at the end. That step also runs
// after a failed read; only a null file returns before it.
int16_t SegParam::Read(TKivFile* file) {
    if (file == nullptr) return -1;
    int16_t err = ElemParam::Read(file);
    err |= kiv::values::LireParam(*this, file);
    // The stored bounds of the number are not kept.
    fNombre.SetLimits(0, 100);
    return err;
}

// Same order as Read: common part, then the segment's list. Both parts are attempted even if the
// first fails.
int16_t SegParam::Write(TKivFile* file) {
    if (file == nullptr) return -1;
    int16_t err = ElemParam::Write(file);
    return static_cast<int16_t>(err | kiv::values::EcrireParam(*this, file));
}

void SegParam::DoNeedDiskSpace(int32_t& size) {
    ElemParam::DoNeedDiskSpace(size);
    kiv::values::MesurerParam(*this, size);
}

// ---------------------------------------------------------------- CercleParam

CercleParam::CercleParam() {
    fGenre = kGenreCercle;
    fTypeTrait = EShort(0);
    fEpaisseur = EShort(0);
    fCouleur = EULong(CouleurPalette(0));
    // Degrees, with no call to Radians because the member is an EReel. The default arc runs from
    // -90 to 90, a span of 180 degrees.
    fAngleDebut = EReel(-90);
    fAngleFin = EReel(90);
    fRayon = EULBDD(100000);
}

template <class V>
void CercleParam::Parcourt(V& v) {
    v.Valeur(fTypeTrait);
    v.Valeur(fEpaisseur);
    v.Couleur(fCouleur);
    v.Valeur(fAngleDebut);
    v.Valeur(fAngleFin);
    v.Valeur(fRayon);
}

KIV_PARAM_TRANSFERTS(CercleParam)

// ---------------------------------------------------------------- ContourParam

ContourParam::ContourParam() : fOptionsContour{1, 1, 1, 1}, fUnique(0) {
    fGenre = kGenreContour;
    fTypeTrait = EShort(0);
    fEpaisseur = EShort(0);
    fHachure = EULong(1);
    fCouleur = EULong(CouleurPalette(0));
    fEntier = EULong(0);
    fRayon = ELBDD(40000);
    fHauteur = ELBDD(250000);
    // The text is fetched when the block is built, so the messages must be available by then. A
    // later change of message does not reach existing blocks.
    fTexte.InitStr(GetKivMessage(kMessageTexteContour));
    fNbCotes = EULong(6);
    fCouleurInterieure = EULong(CouleurPalette(0));
}

// fUnique is not in the list and keeps its value through a read.
template <class V>
void ContourParam::Parcourt(V& v) {
    v.Valeur(fTypeTrait);
    v.Valeur(fEpaisseur);
    v.Valeur(fHachure);
    v.Couleur(fCouleur);
    v.Octets(fOptionsContour, 4);
    v.Valeur(fEntier);
    v.Valeur(fRayon);
    v.Valeur(fHauteur);
    v.Valeur(fNbCotes);
    // Takes 2052 bytes even when the text is empty, so the inner colour after it sits at a fixed
    // distance.
    v.Valeur(fTexte);
    v.Couleur(fCouleurInterieure);
}

KIV_PARAM_TRANSFERTS(ContourParam)

// ---------------------------------------------------------------- TexteParam

TexteParam::TexteParam() : fAvecHauteur(0) {
    fGenre = kGenreTexte;
    fCouleur = EULong(CouleurPalette(0));
    fStyle = EULong(1);
    // 20000 is 200 mm; fExtv below starts at twice that, 400 mm.
    fHauteur = ELBDD(20000);
    fExt0 = EShort(1);
    fCourt6 = EShort(0);
    fCourt7 = EShort(0);
    fExtv = ELBDD(40000);
    fAttache = EShort(0);
    fEncadre = EShort(1);
    fDecalage = ELBDD(0);
}

template <class V>
void TexteParam::Parcourt(V& v) {
    v.Couleur(fCouleur);
    v.Valeur(fStyle);
    v.Valeur(fHauteur);
    // One byte in the middle of the list: fExt0 starts on the very next byte of the file.
    v.Octets(&fAvecHauteur, 1);
    v.Valeur(fExt0);
    v.Valeur(fCourt6);
    v.Valeur(fCourt7);
    v.Valeur(fExtv);
    v.Valeur(fAttache);
    v.Valeur(fEncadre);
    v.Valeur(fDecalage);
}

KIV_PARAM_TRANSFERTS(TexteParam)

// ---------------------------------------------------------------- CotaParam

CotaParam::CotaParam() : fHistorique(1) {
    fGenre = kGenreCota;
    fCouleur = EULong(CouleurPalette(0));
    fStyle = EULong(1);
    // The three lengths and the angle start at zero, and no limits are set on them here.
    fLongueur1 = EULBDD(0);
    fLongueur2 = EULBDD(0);
    fLongueur3 = EULBDD(0);
    fAngle = EAngle(0);
}

// The colour goes through Couleur, so it is converted on reading like those of the other drawing
// blocks, PntBParam excepted.
template <class V>
void CotaParam::Parcourt(V& v) {
    v.Couleur(fCouleur);
    v.Valeur(fStyle);
    v.Valeur(fLongueur1);
    v.Valeur(fLongueur2);
    v.Valeur(fLongueur3);
    v.Valeur(fAngle);
    v.Octets(&fHistorique, 1);
}

KIV_PARAM_TRANSFERTS(CotaParam)

// ---------------------------------------------------------------- RaccordParam

RaccordParam::RaccordParam() : fSRac(1) {
    fGenre = kGenreRaccord;
    // Replaces the layer 1 that the ElemParam constructor has just set. The layer belongs to the
    // common part, so a read replaces this default with the stored one.
    fCalque = EUShort(2);
    fCoupe = ELBDD(10000);
}

// The shortest own list: one length and one byte, after the common part.
template <class V>
void RaccordParam::Parcourt(V& v) {
    v.Valeur(fCoupe);
    v.Octets(&fSRac, 1);
}

KIV_PARAM_TRANSFERTS(RaccordParam)
