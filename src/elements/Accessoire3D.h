// The 3D accessory (type 5): a library object placed by three direction
// vectors (scaled axes: a length of 1000 is scale 1), turned about the
// vertical through an insertion point of the object's box, and repeated on
// a grid of up to repeat count X by repeat count Y copies. With the frame
// flag it is a door or window frame, child of an opening, fitted to it.
//
// Constructions from history (function numbers below) compute the vectors,
// the steps and the repeat counts from the history's points and values.
#pragma once

#include <cstdint>

#include "elements/Accessoire.h"
#include "geometry/TMatrice4.h"

class Bloc;
class Historique;

class Accessoire3D : public Accessoire {
public:
    // The stored record size of the file format, written as the record's size word.
    static constexpr uint32_t kTailleOrigine = 540;
    // Bytes the 3D accessory adds to the Element3D part on file, the
    // accessory's own 28 included.
    static constexpr int32_t kTailleDisque3D = 194;

    // Element flags.
    static constexpr uint32_t kMiroir = 0x40000000;      // mirrored frame
    static constexpr uint32_t kAjusteZ = 0x20000000;     // fit Z to the opening
    static constexpr uint32_t kAjusteY = 0x10000000;     // fit Y
    static constexpr uint32_t kAjusteX = 0x8000000;      // fit X
    static constexpr uint32_t kCouleurPropre = 0x2000000;
    static constexpr uint32_t kGardeZ = 0x200000;        // keep the size along Z
    static constexpr uint32_t kGardeY = 0x100000;        // under a scaled placement
    static constexpr uint32_t kGardeX = 0x80000;

    // Function numbers of the histories.
    enum : uint32_t {
        kParVecteurs = 1700,
        kLigne = 1701,
        kPlan = 1702,
        kDeuxPoints = 1703,
        kTroisPointsProportionnel = 1704,
        kTroisPointsLibre = 1705,
        kLigneRepartie = 1709,
        kHuisserie = 1750,
    };

    // The most copies a construction gives along one axis.
    static constexpr uint32_t kMaxRepetitions = 100;

    Accessoire3D();
    Accessoire3D(const Accessoire3D& source) = default;
    Accessoire3D& operator=(const Accessoire3D& source) = default;

    // --- the element operations ---
    int32_t GetType() override { return ElemType::kAccessoire3D; }
    void GetName(char* out) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    // The scales, steps, orientation, insertion point and library entry
    // into 3D accessory parameters, then the common ones.
    void GetVElemParam(ElemParam* params) override;
    // Per copy, the library database runs the visitor over its elements
    // placed for that copy; nothing without a library. 0.
    int16_t DoExplosion(ProcAction& visitor) override;
    // On a view: the selected accessory's box first; then, simplified
    // (0x2000), the box of the library object per copy; otherwise the
    // library drawn per copy, in the selection colour when selected.
    void Trace(TDessin* dessin) override;
    // The box of every corner repetition of the library's box: 1 when one
    // was found, 0 (the stored box kept) without a library.
    int16_t CalculEncombrement() override;
    // Centre: point 27; radius: the sum of the distances along each axis
    // from there to point 1.
    int16_t GetCentreRayonEncombrement(XPoint3* centre, double* radius) override;
    int16_t ModifierElem(TMatrice4* m, unsigned char force) override;
    // 0 inside the bounding box, else the distance to point 27.
    double DistPtElem(XPoint3* p) override;
    int32_t GetHistoriquePos() override { return int32_t(sizeof(Accessoire3D)); }
    // Replays the history: the construction's code; -1 for an unknown
    // function or a parameter that is not a number, is infinite or lies
    // beyond the 32-bit integers (nothing is changed then).
    int16_t ExecuteHisto(Historique* history) override;
    // 0 the origin; 1 to 27 the box points 0 to 26 of the first copy; -1
    // above.
    int16_t GetPt(XPoint3* out, uint32_t n) override;
    uint32_t CoinProche(XPoint3* p) override;
    void PointProche(XPoint3* p) override;
    // A frame in an opening keeps its history.
    void EffaceHist(uint32_t op) override;
    // Carries the library entry over into this database's list.
    void MajListeAnnexe(BaseDD* source) override;
    double GetOrientation() override { return fOrientation; }
    // In a perspective run an accessory with a child heads a family, whatever
    // its own father (a frame lies in its opening).
    bool IsChefDeFamille() override;

    // --- fields ---
    XVecteur3 GetDirX() const { return fDirX; }
    XVecteur3 GetDirY() const { return fDirY; }
    XVecteur3 GetDirZ() const { return fDirZ; }
    void SetDirX(const XVecteur3& v) { fDirX = v; }
    void SetDirY(const XVecteur3& v) { fDirY = v; }
    void SetDirZ(const XVecteur3& v) { fDirZ = v; }
    XVecteur3 GetPasX() const { return fPasX; }
    XVecteur3 GetPasY() const { return fPasY; }
    XVecteur3 GetPasZ() const { return fPasZ; }
    void SetPasX(const XVecteur3& v) { fPasX = v; }
    void SetPasY(const XVecteur3& v) { fPasY = v; }
    void SetLLH(double longueur, double largeur, double hauteur);
    void SetOrientation(double degres) { fOrientation = degres; }
    uint32_t GetNbRepX() const { return fNbRepX; }
    uint32_t GetNbRepY() const { return fNbRepY; }
    uint32_t GetNbRepZ() const { return fNbRepZ; }
    // The counts the copies are made for: as stored, but at most what a
    // construction gives, so that a damaged record cannot ask for billions
    // of copies.
    uint32_t GetNbRepXBorne() const { return fNbRepX < kMaxRepetitions ? fNbRepX : kMaxRepetitions; }
    uint32_t GetNbRepYBorne() const { return fNbRepY < kMaxRepetitions ? fNbRepY : kMaxRepetitions; }
    void SetNbRep(uint32_t x, uint32_t y) {
        fNbRepX = x;
        fNbRepY = y;
    }
    int16_t GetInsertPtType() const { return fInsertType; }
    void SetInsertPtType(int16_t type) { fInsertType = type; }

    // --- placement ---
    // The library object's box in library coordinates, rebuilt first when
    // the box is to recompute: 0; 1 (the block untouched) when it had to be
    // rebuilt without a library.
    int16_t GetBoiteAcc(Bloc& bloc);
    // Placement of copy (i, j) with the scale vector of a placed owning
    // database (the keep-size flags divide by it).
    void GetMatriceTrans(TMatrice4* m, int32_t i, int32_t j, const XVecteur3& echelle);

    // The repetition loop: BeforeLoop prepares the library database (false
    // without one), InLoop sets it for copy (i, j), AfterLoop restores it.
    struct EtatBoucle {
        BaseDD* bib = nullptr;
        unsigned char mode = 0;
        TMatrice4 matrice;
        XVecteur3 echelle;
    };
    bool BeforeLoop(EtatBoucle& etat);
    // An accessory whose library holds nothing: a marker at the middle of
    // its box and the message saying the library is empty.
    void TraceBibliothequeVide(TDessin* dessin);
    static constexpr int16_t kMessageBibliothequeVide = 283;
    static constexpr double kDiagonaleVide = 250000.0;
    void InLoop(EtatBoucle& etat, int32_t i, int32_t j);
    void AfterLoop(EtatBoucle& etat);

    // --- constructions and frames ---
    int16_t FCreaAcces(Historique* h);
    int16_t FCreaAccesLigne(Historique* h);
    int16_t FCreaAccesLigneD(Historique* h) { return FCreaAccesLigne(h); }
    int16_t FCreaAccesPlan(Historique* h);
    int16_t FCreaAcces2Pt(Historique* h);
    int16_t FCreaAcces3Pt(Historique* h);
    int16_t FCreaHuisserie(Historique* h);
    // Rescales the directions the fit flags ask for to the father opening.
    void CalculVecteurDirAuto();
    // Turns the accessory so that its direction Z is vertical.
    void OptionVerticale();
    // Mirrors a frame in its opening; odd steps also turn it half a turn.
    void RotHui(int32_t etape);
    // Turns a frame and its opening a quarter turn in the wall plane.
    void Rot2Hui(int32_t etape);
    // The frame's dialog, the installed editor (false, nothing changed,
    // without one): true when confirmed.
    virtual bool HuiEdit(TKivDoc* document);

    // The count rule: q clamped into [0, 4294967295] (NaN as 0), truncated,
    // plus one in 32-bit arithmetic, at most 100.
    static uint32_t NbRepetitions(double q);
    // Exchanges a and b in *type.
    static void PermuteInsertPt(int16_t* type, int16_t a, int16_t b);

private:
    void FinLibre();
    // The library size from its defined box or its bounding box; false
    // without a library.
    bool TailleBibliotheque(XVecteur3& taille);

    XVecteur3 fDirX;
    XVecteur3 fDirY;
    XVecteur3 fDirZ;
    XVecteur3 fPasX;
    XVecteur3 fPasY;
    XVecteur3 fPasZ;
    double fOrientation;
    uint32_t fNbRepX;
    uint32_t fNbRepY;
    uint32_t fNbRepZ;
    int16_t fInsertType;
    XPoint3 fBoiteBas[4];
    XPoint3 fBoiteHaut[4];
};

// The frame dialog that the interface installs.
using EditeurHuisserie = bool (*)(TKivDoc* document, Accessoire3D& cadre);
void SetEditeurHuisserie(EditeurHuisserie editeur);
EditeurHuisserie GetEditeurHuisserie();
