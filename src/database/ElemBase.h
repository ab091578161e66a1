// The base of every element record of a document's database: family links,
// use count, layer, plane, flags, birth and death stamps, reference, display
// lists, owning database and named-drawing membership, and the one ordered
// table of virtual operations every element kind overrides.
//
// Records are built in place at the end of the database's data block
// (BaseDD::GetNouveau), reached by identifier, and moved there as bytes:
// they name each other only by identifier. The pointer to the owning
// database is set again whenever the records change block (copies of the
// list, undo). The construction history, when present, lies right behind the
// class's fixed part and the record size includes it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "database/Historique.h"
#include "foundation/DFlag.h"
#include "foundation/ElemListe.h"
#include "geometry/PtVecX3.h"

class BaseDD;
class ElemParam;
class EqListe;
class Liste;
class PersFac;
class PrmPers;
class CreePersK;
class CreePersM;
class EqPers;
class ProcAction;
class ProcDessin;
class TDessin;
class TKivDoc;
class TKivFile;
class TMatrice4;
class Table;
class Viseur;
class XDroite;
class XPlan;

// Flag word of an element.
namespace ElemFlag {
inline constexpr uint32_t kSelection = 0x1;
inline constexpr uint32_t kIndependant = 0x2;
inline constexpr uint32_t kMort = 0x8;
inline constexpr uint32_t kNouveau = 0x10;
inline constexpr uint32_t kGenreAffiche = 0x20;
inline constexpr uint32_t kCalqueAffiche = 0x40;
inline constexpr uint32_t kNonCache = 0x80;
inline constexpr uint32_t kDansDessin = 0x100;
inline constexpr uint32_t kVivant = 0x200;
inline constexpr uint32_t kDansClip = 0x400;
inline constexpr uint32_t kPartieGeneree = 0x800;
inline constexpr uint32_t kBoiteACalculer = 0x1000;
inline constexpr uint32_t kSimplifie = 0x2000;
inline constexpr uint32_t kHistorique = 0x4000;
inline constexpr uint32_t kCalqueActif = 0x8000;
inline constexpr uint32_t kMarqueGeste = 0x10000;
inline constexpr uint32_t kListeGL = 0x20000;
inline constexpr uint32_t kListeGreenGL = 0x40000;
inline constexpr uint32_t kMarquePropagation = 0x400000;
inline constexpr uint32_t kTransparent = 0x800000;
inline constexpr uint32_t kPleinCercle = 0x80000000;
// Combined tests.
inline constexpr uint32_t kAffichageEcran = 0x7E0;
inline constexpr uint32_t kAffichage = 0x3E0;
inline constexpr uint32_t kTestSelection = 0x83E3;
inline constexpr uint32_t kSelectionnable = 0x8002;
// Selectable and shown: the selection test without the selected bit.
inline constexpr uint32_t kSelectionnableAffiche = 0x83E2;
// Independent, shown, inside the clip and on the active layer: what the tools pick.
inline constexpr uint32_t kVisiblesPrincipaux = 0x87E2;
// A new element.
inline constexpr uint32_t kInitial = 0x697F2;
// What Modified() sets.
inline constexpr uint32_t kModifie = 0x1000 | 0x20000 | 0x40000;

static_assert(kAffichage == (kGenreAffiche | kCalqueAffiche | kNonCache | kDansDessin | kVivant));
static_assert(kAffichageEcran == (kAffichage | kDansClip));
static_assert(kSelectionnableAffiche == (kSelectionnable | kAffichage));
static_assert(kTestSelection == (kSelectionnableAffiche | kSelection));
static_assert(kVisiblesPrincipaux == (kIndependant | kAffichageEcran | kCalqueActif));
static_assert(kInitial == (kIndependant | kNouveau | kAffichageEcran | kBoiteACalculer | kCalqueActif | kListeGL |
                           kListeGreenGL));
}  // namespace ElemFlag

// Type codes answered by GetType.
namespace ElemType {
inline constexpr int32_t kAucun = 0;
inline constexpr int32_t kBloc = 1;
inline constexpr int32_t kPntB = 2;
inline constexpr int32_t kSegment3 = 3;
inline constexpr int32_t kAccessoire3D = 5;
inline constexpr int32_t kOuv = 6;
inline constexpr int32_t kGroupe = 7;
inline constexpr int32_t kCercle = 10;
inline constexpr int32_t kRaccordL = 15;
inline constexpr int32_t kRaccordT = 16;
inline constexpr int32_t kRaccord18 = 18;
inline constexpr int32_t kAction = 0x1000;
inline constexpr int32_t kMultiFace = 0x10000004;
inline constexpr int32_t kContour = 0x2000000B;
inline constexpr int32_t kContourPiece = 0x1000010B;
inline constexpr int32_t kCotationL = 0x10C;
inline constexpr int32_t kCotationA = 0x1000020C;
inline constexpr int32_t kTexte = 0x1000000D;
inline constexpr int32_t kAccessoire2D = 0x20000011;
}  // namespace ElemType

class ElemBase : public ElemListe {
public:
    // Stored record sizes of these classes in the file format (32-bit
    // layout); the size word of the stored record holds them (a hint only).
    static constexpr uint32_t kTailleOrigine = 96;
    // Stored bytes of the ElemBase part of a record.
    static constexpr int32_t kTailleDisque = 78;
    // The part Read decodes: the same after the record's type, length and
    // size words.
    static constexpr int32_t kTailleEnteteDisque = kTailleDisque - 12;
    // Working buffer of ExecuteHistos (stored history bytes).
    static constexpr uint32_t kTailleTamponHisto = 6876;

    // Inline: every kind's construction in place, as when a document is
    // read, starts with it.
    ElemBase()
        : fIDPere(0),
          fIDFrereP(0),
          fIDMere(0),
          fIDFrereM(0),
          fIDFils(0),
          fNbUtilisation(0),
          fReserve(0),
          fCalque(0),
          fNumPlan(0),
          fFlags(0),
          fNaissance(0),
          fDeces(0),
          fOptions{0, 0},
          fReference(0),
          fIndexGL(0),
          fIndexGreenGL(0),
          fBase(nullptr) {
        taille = tailleMax = sizeof(ElemBase);
    }
    ~ElemBase() override;

    // --- the list record's operations ---
    void CorrigeID(Table* renumbering) override;
    int16_t EClone(Liste* target) override;
    bool EstEffacable() override;
    bool Edit(TKivDoc* document) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;

    // --- the element operations, in table order ---
    virtual void GetVElemParam(ElemParam* params);
    virtual uint32_t GetCouleur(unsigned char trueColour);
    virtual uint32_t GetCouleurFac();
    virtual uint32_t GetCouleurSeg();
    virtual void SetCouleur(uint32_t colour);
    virtual int16_t GetEpaisseur();
    virtual int16_t GetTexture();
    virtual uint32_t GetBrosse();
    virtual uint32_t GetPattern();
    virtual void SetBrosse(uint32_t brush);
    virtual void SetTexture(int16_t lineType);
    virtual void SetEpaisseur(int16_t weight);
    virtual int16_t DoExplosion(ProcAction& visitor);
    virtual int16_t DoExplosionFamille(ProcAction& visitor);
    virtual int16_t DoExplosionGreenFamille(ProcDessin& visitor);
    virtual int16_t OdWrite(void* writer);
    virtual int16_t OdWriteFamille(void* writer);
    virtual int16_t DoTrace(ProcDessin& visitor);
    virtual int16_t DoTraceFamille(ProcDessin& visitor);
    virtual int16_t DoExplosionGreen(ProcDessin& visitor);
    virtual int16_t DoTraceGreenFamille(ProcDessin& visitor);
    virtual int16_t CoupeGreen(TDessin* dessin);
    virtual void TraceFamille(TDessin* dessin);
    virtual void Trace(TDessin* dessin);
    virtual void TraceEncombrement(TDessin* dessin);
    virtual void TraceGL(ProcDessin* visitor);
    virtual int16_t CalculEncombrement();
    virtual int16_t GetEncombrement(XPoint3* min, XPoint3* max);
    virtual int16_t GetCentreRayonEncombrement(XPoint3* centre, double* radius);
    virtual bool EstVide();
    virtual int16_t ModifierElem(TMatrice4* m, unsigned char selfOnly);
    virtual double DistPtElem(XPoint3* p);
    // Byte offset of the history place behind the fixed part; -1 for none.
    virtual int32_t GetHistoriquePos();
    virtual int16_t ChangeTaille();
    virtual int16_t ExecuteHistos();
    virtual int16_t ExecuteHisto(Historique* history);
    virtual int16_t GetPt(XPoint3* out, uint32_t n);
    virtual uint32_t CoinProche(XPoint3* p);
    virtual int32_t SegProche(XPoint3* p, TDessin* dessin);
    virtual int32_t FaceProche(XPoint3* p, TDessin* dessin, uint32_t options);
    virtual void PointProche(XPoint3* p);
    virtual XVecteur3 VecteurNormal(XVecteur3 v, XPoint3* p);
    virtual void GetPlan(XPlan& plane, uint32_t n);
    virtual bool IsPlan();
    virtual uint32_t GetNbSegment();
    virtual void GetSegment(uint32_t n, XPoint3& a, XPoint3& b);
    virtual uint16_t GetCalque();
    virtual void Tuer(uint32_t op);
    virtual void Ressuciter();
    virtual bool IsIn(EqListe* masks);
    virtual void EffaceHistorique(uint32_t size);
    virtual void EffaceHist(uint32_t op);
    virtual void MakeCln(ElemBase* dest);
    virtual bool ClnAutorisationPere();
    virtual bool ClnAutorisationMere();
    virtual void MajListeAnnexe(BaseDD* other);
    virtual XVecteur3 GetNormal(uint32_t n);
    virtual void GetOrigine(XPoint3* out);

    // --- the perspective operations, in table order; the perspective run
    // supplies their behaviour (see ServicesPers.h) ---
    virtual bool IsChefDeFamille();
    virtual int32_t VisibleGlobal(EqListe& masks);
    virtual int32_t ExactVisibleGlobal(EqListe& masks);
    virtual int32_t InterBip(XPoint3& a, XPoint3& b, double* d, int32_t max);
    virtual int32_t InterBipSO(XPoint3& a, XPoint3& b, double* d, int32_t max);
    virtual int32_t InterDroite(XPoint3& a, XPoint3& b, double* d, int32_t max);
    virtual int32_t InterDroiteCoupe(XPoint3& a, XPoint3& b, double* d, int32_t max, PrmPers* prm);
    virtual int32_t InterBip2(XDroite& line, double* d, int32_t max);
    virtual int32_t InterDroite2(XDroite& line, double* d, int32_t max);
    virtual int32_t IsInSight(Viseur& sight);
    virtual XPoint3 GetPointProche(Viseur& sight);
    virtual double DistanceOeil(Viseur& sight);
    virtual double DistanceLat(Viseur& sight);
    virtual void MAJTailles(PrmPers& prm);
    virtual void MAJTaillesC(PrmPers& prm);
    virtual int32_t GetTailleSeg();
    virtual int32_t GetTailleFac();
    virtual int32_t GetTailleCer();
    virtual int32_t GetTaillePnt();
    virtual int32_t GetTailleObj(PrmPers& prm);
    virtual int32_t GetTailleObjCoupe(PrmPers& prm);
    virtual int32_t GetTailleVolume();
    virtual int32_t GetTailleMasque();
    virtual int32_t GetTailleMasqueCoupe(PrmPers& prm);
    virtual int16_t CreeSeg(PrmPers& prm);
    virtual int16_t CreeFac(PrmPers& prm);
    virtual int16_t CreeCer(PrmPers& prm);
    virtual int16_t CreePnt(PrmPers& prm);
    virtual int16_t CreeObj(PrmPers& prm);
    virtual int16_t CreeObjOrient(PrmPers& prm);
    virtual int16_t CreeVolume(PrmPers& prm);
    virtual int16_t CreeMasque(PrmPers& prm);
    virtual int16_t CreeMasqueGlobal(PrmPers& prm);
    virtual int16_t CreeObjMasque(PrmPers& prm);
    virtual int16_t CreeObjMasqueCoupe(PrmPers& prm);
    virtual bool IsMasqueCoupe(PrmPers& prm);
    virtual int16_t CreeMasqueCoupe(PrmPers& prm);
    virtual int16_t CreeMasqueSansCoupe(PrmPers& prm);
    virtual int16_t CreeMasqueInterCoupe(PrmPers& prm, int32_t slab);
    virtual bool IsObjCoupe(PrmPers& prm);
    virtual int16_t CreeObjCoupe(PrmPers& prm);
    virtual int16_t CreeObjSansCoupe(PrmPers& prm);
    virtual int16_t CreeFaceCoupe(PrmPers& prm, int32_t plane);
    virtual int16_t CreeFaceCoupeSeule(PrmPers& prm, int32_t plane);
    virtual int16_t CoupeFace(PersFac& face);
    virtual int16_t CreeObjInterCoupe(PrmPers& prm, int32_t slab);
    virtual int16_t FCreeObj(PrmPers& prm, unsigned char all);
    virtual int16_t FCreeObjMasque(PrmPers& prm, EqListe* clip, unsigned char on);
    virtual int16_t FCreeObjMasqueCoupe(PrmPers& prm, EqListe* clip, unsigned char on);
    virtual int16_t FCreeObjCoupe(PrmPers& prm);

    // --- links ---
    uint32_t GetIDPere() const { return fIDPere; }
    void SetIDPere(uint32_t id) {
        fIDPere = id;
        NoterLien(id);
    }
    uint32_t GetIDFrereP() const { return fIDFrereP; }
    void SetIDFrereP(uint32_t id) { fIDFrereP = id; }
    uint32_t GetIDMere() const { return fIDMere; }
    void SetIDMere(uint32_t id) {
        fIDMere = id;
        NoterLien(id);
    }
    uint32_t GetIDFrereM() const { return fIDFrereM; }
    void SetIDFrereM(uint32_t id) { fIDFrereM = id; }
    uint32_t GetIDFils() const { return fIDFils; }
    void SetIDFils(uint32_t id) { fIDFils = id; }
    uint32_t* GetIDFrerePPtr() { return &fIDFrereP; }
    uint32_t* GetIDFrereMPtr() { return &fIDFrereM; }

    // --- use count ---
    int32_t GetNbUtilisation() const { return fNbUtilisation; }
    void IncNbUtilisation() { ++fNbUtilisation; }
    void DecNbUtilisation() { --fNbUtilisation; }
    bool IsUsedInHistoric() const { return fNbUtilisation != 0; }

    // --- stamps and attributes ---
    uint32_t GetNaissance() const { return fNaissance; }
    void SetNaissance(uint32_t op) { fNaissance = op; }
    uint32_t GetDeces() const { return fDeces; }
    void SetDeces(uint32_t op) { fDeces = op; }
    uint32_t GetNumPlan() const { return fNumPlan; }
    void SetNumPlan(uint32_t n) { fNumPlan = n; }
    int32_t GetReference() const { return fReference; }
    void SetReference(int32_t r) { fReference = r; }
    uint32_t GetIndexGL() const { return fIndexGL; }
    void SetIndexGL(uint32_t n) { fIndexGL = n; }
    uint32_t GetIndexGreenGL() const { return fIndexGreenGL; }
    void SetIndexGreenGL(uint32_t n) { fIndexGreenGL = n; }
    BaseDD* GetBase() const { return fBase; }
    void SetBase(BaseDD* base) { fBase = base; }
    unsigned char GetOption(int i) const { return (i == 0 || i == 1) ? fOptions[i] : 0; }
    void SetOption(int i, unsigned char v) {
        if (i == 0 || i == 1) fOptions[i] = v;
    }
    int16_t GetReserve() const { return fReserve; }
    uint16_t GetCalquePropre() const { return fCalque; }

    // --- drawing set ---
    DFlag* GetDrawingFlagPtr() { return &fDrawingFlags; }
    void SetDrawingFlags(const DFlag& flags) { fDrawingFlags = flags; }
    DFlag GetDrawingFlag();
    void SetDrawingFlag(uint16_t n, unsigned char on);
    void SetDrawingFlagFamille(uint16_t n, unsigned char on);

    // --- flags ---
    uint32_t GetFlags() const { return fFlags; }
    bool Is(uint32_t mask) const { return (fFlags & mask) == mask; }
    void FlagON(uint32_t mask) {
        fFlags |= mask;
        if ((mask & ElemFlag::kBoiteACalculer) != 0)
            NoterBoite();
    }
    void FlagOFF(uint32_t mask) { fFlags &= ~mask; }
    void FlagONOFF(uint32_t mask) {
        fFlags ^= mask;
        if ((mask & ElemFlag::kBoiteACalculer) != 0)
            NoterBoite();
    }
    void SetFlag(uint32_t mask, bool on) { on ? FlagON(mask) : FlagOFF(mask); }
    void Modified() { FlagON(ElemFlag::kModifie); }
    bool HasHistorique() const { return (fFlags & ElemFlag::kHistorique) != 0; }

    // --- the perspective run: eligibility, family walks and family sizes.
    // These belong to the perspective library, which defines them; only the
    // run and its callers use them. ---
    // A top-level element takes part in a run: not empty, alive, shown in
    // every way (0x7E0), no father nor mother, selected (0x8003) unless
    // `tous`, with a bounding box the clip mask (may be null) does not hide.
    bool IsGoodForPers(EqPers* clip, unsigned char tous);
    // The first five of those tests.
    bool IsGoodForPers();
    // A child is walked: the same tests without father and mother.
    bool IsChildForPers(EqPers* clip, unsigned char tous);
    bool IsTransparent() const { return (fFlags & ElemFlag::kTransparent) != 0; }
    // Some child is not an opening, or is itself a parent: openings without
    // children of their own belong to their block's volume, not to a family.
    bool IsParent();
    // Runs a visitor over the element and its eligible children; a family
    // head works in the sub-record the visitor opens for it.
    void DoFamillePK(PrmPers& prm, CreePersK& visiteur);
    void DoFamilleP(PrmPers& prm, CreePersM& visiteur);
    void FCreeVolume(PrmPers& prm);
    void FCreeMasque(PrmPers& prm);
    void FCreeMasqueCoupe(PrmPers& prm);
    void FCreeObjOrient(PrmPers& prm);
    void FCreeObjSansCoupe(PrmPers& prm);
    void FCreeMasqueSansCoupe(PrmPers& prm);
    void FCreeObjInterCoupe(PrmPers& prm, int32_t tranche);
    void FCreeFaceCoupe(PrmPers& prm, int32_t plan);
    void FCreeMasqueInterCoupe(PrmPers& prm, int32_t tranche);
    // The mask of the family's box, placed in the run's mask list.
    int16_t FCreeMasqueGlobal(PrmPers& prm);
    // Family estimates: the element's own, what a head adds, and its
    // children's.
    uint32_t FGetTailleObj(PrmPers& prm);
    uint32_t FGetTailleObjCoupe(PrmPers& prm);
    uint32_t FGetTailleVolume();
    uint32_t FGetTailleMasque();
    uint32_t FGetTailleMasqueCoupe(PrmPers& prm);
    // Adds the family's estimates to the run: FMAJTailles as they are,
    // FMAJTaillesC with a tenth more each and the larger object estimate.
    void FMAJTailles(PrmPers& prm);
    void FMAJTaillesC(PrmPers& prm);
    // The element or a descendant is cut by the section / masks in it.
    bool FIsObjCoupe(PrmPers& prm);
    bool FIsMasqueCoupe(PrmPers& prm);
    // Crossings of the family with a query: the element's own first, then
    // each child's family after them in the room left (all children, no
    // eligibility test). A child met with no room left records an anomaly
    // and ends the walk. The number written.
    int32_t FInterBip(XPoint3& a, XPoint3& b, double* d, int32_t max);
    int32_t FInterBipSO(XPoint3& a, XPoint3& b, double* d, int32_t max);
    int32_t FInterDroite(XPoint3& a, XPoint3& b, double* d, int32_t max);
    int32_t FInterDroiteCoupe(XPoint3& a, XPoint3& b, double* d, int32_t max, PrmPers* prm);
    int32_t FInterBip2(XDroite& line, double* d, int32_t max);
    int32_t FInterDroite2(XDroite& line, double* d, int32_t max);

    // --- layer ---
    void SetCalque(uint16_t n);
    void SetCalqueFamille(uint16_t n);
    void UpdateCalque();

    // --- parameters ---
    int16_t IElemBase(BaseDD* base, ElemParam* params);
    void SetElemParam(ElemParam* params);
    void GetElemParam(ElemParam* params);

    // --- family ---
    ElemBase* GetFirstEnfant();
    ElemBase* GetFirstEnfant(int32_t type);
    ElemBase* GetNextEnfant(ElemBase* child);
    ElemBase* GetNextEnfant(ElemBase* child, int32_t type);
    uint32_t GetLastEnfantID();
    uint32_t GetNbElemFamille();
    uint32_t GetTailleFamille();
    void MiseAJourFamille(unsigned char repairOthers);
    // Tell the database's indexes that this record's father or mother is
    // now `parent`, that its box is to be read again, or both (a record
    // copied or read over).
    void NoterLien(uint32_t parent);
    void NoterBoite();
    void NoterChangement();
    // The same for the record at identifier `id`.
    void NoterChangement(uint32_t id);
    void TuerFamille(uint32_t op);
    int16_t ModifierFamille(TMatrice4* m, unsigned char selfOnly);
    void EffaceUtilisation();
    void DecNbUtilisationPntC();

    // --- history ---
    // The history's address in *out (the place even without a history); 0
    // with a history, 1 without.
    int16_t GetHistorique(Historique** out);
    uint32_t GetTailleHistorique();
    // Places a new history behind the fixed part. The record must have been
    // allocated for it (see TailleAvecHistorique); -1, changing nothing, when
    // the class has no history place or the record's allocated size is too
    // small.
    int16_t GetNewHistorique(Historique** out, uint32_t numFonction, uint32_t nbPntC, uint32_t nbParam);
    int16_t ReadHistoriques(TKivFile* file);
    // The same with the history place GetHistoriquePos() answers, asked
    // already by the caller; `taille` gets the memory size of the history
    // read (0 without one).
    int16_t ReadHistoriques(TKivFile* file, int32_t pos, uint32_t& taille);
    int16_t WriteHistoriques(TKivFile* file);
    void DoNeedDiskSpaceHistoriques(int32_t& size);
    int16_t WriteElemBase(TKivFile* file);

    // --- geometry ---
    void GetSeg(XDroite& line, uint32_t n);

    // --- class-wide ---
    // Create and delete the copy table of the family copies.
    static int16_t AtLaunch();
    static void AtExit();
    // The family copies install their copy rule (may `element` be copied
    // with its parent `parentId`?) and their table's creation and release.
    using RegleCopie = bool (*)(ElemBase* element, uint32_t parentId);
    using TableCopie = int16_t (*)();
    using TableCopieFin = void (*)();
    static void SetCopieFamilles(RegleCopie regle, TableCopie atLaunch, TableCopieFin atExit);
    static RegleCopie GetRegleCopieFamilles();

    // --- diagnostics ---
    void PrintElem(FILE* out);

    // The element named `id` in this element's database (one counted lock);
    // null when absent.
    ElemBase* Element(uint32_t id) const;

protected:
    ElemBase(const ElemBase& source);
    ElemBase& operator=(const ElemBase& source);

    // Writes the record header (type, length, size word) and the ElemBase
    // fields.
    int16_t WriteEntete(TKivFile* file);

    uint32_t fIDPere;
    uint32_t fIDFrereP;
    uint32_t fIDMere;
    uint32_t fIDFrereM;
    uint32_t fIDFils;
    int32_t fNbUtilisation;
    int16_t fReserve;
    uint16_t fCalque;
    uint32_t fNumPlan;
    uint32_t fFlags;
    uint32_t fNaissance;
    uint32_t fDeces;
    unsigned char fOptions[2];
    int32_t fReference;
    uint32_t fIndexGL;
    uint32_t fIndexGreenGL;
    BaseDD* fBase;
    DFlag fDrawingFlags;
};

// Bounds one walk over a family, nested calls included: each element visited
// spends one step of a budget set from the database's size by the outermost
// walk, and walks nest at most kProfondeurMax deep, so that links that loop
// in a damaged document end the walk instead of running on.
class MarcheFamille {
public:
    static constexpr int kProfondeurMax = 256;

    explicit MarcheFamille(const ElemBase* element);
    ~MarcheFamille();
    MarcheFamille(const MarcheFamille&) = delete;
    MarcheFamille& operator=(const MarcheFamille&) = delete;

    // False once the budget is spent or the walk too deep: the caller stops.
    bool Continuer() const { return fContinuer; }

private:
    bool fContinuer;
};

// Record bytes of a kind of fixed part `fixedSize` with a history of that
// many points and parameters; 0 when too large.
uint32_t TailleAvecHistorique(uint32_t fixedSize, uint32_t nbPntC, uint32_t nbParam);
