// The element database of one document: the element records packed in one
// data block and reached by identifier, the side lists they refer to by
// index (layers, layer settings, and through ListeAnnexe the styles,
// libraries, named drawings, view states and cut settings), the length
// units, the placement matrix, the document's display and print settings,
// the operation counter that stamps births and deaths, the undo ring and a
// cached bounding box.
//
// An element is made in five moves: GetNouveau (room at the end of the data
// block), construction in place, the kind's initialiser, the construction
// history and its replay, and AjouterElement (number, birth, snapshot).
// Deleting kills; Compacter drops the dead records no history names and
// renumbers every stored identifier.
#pragma once

#include <cstdint>
#include <memory>

#include "database/ListeAnnexe.h"
#include "foundation/DFlag.h"
#include "foundation/Liste.h"
#include "geometry/PtVecX3.h"
#include "geometry/TMatrice4.h"
#include "values/ELBDD.h"
#include "values/EValue.h"

class ActionBDD;
class IndexFamille;
class IndexSpatial;
class ECalque;
class PrmPers;
class TMemo;
class ElemBase;
class LCalque;
class LReglageCalque;
class ListeTrier;
class Projection;
class PersParam;
class RapportPers;
class Unite;

// The stored viewpoint of a document: eye, target, scale and window origin
// (72 bytes in files); its behaviour belongs to the views.
struct PhotoBDD {
    XPoint3 oeil;
    XPoint3 cible;
    int32_t numerateur = 1;
    int32_t denominateur = 1;
    double origineX = 0.0;
    double origineY = 0.0;
};

class EqListe;
class TKivDoc;
class TDessin;

// Counts of the last walk that recomputed the in-window marks: top-level
// elements found in the window, and elements found hidden.
extern int32_t gDebug130598ObjetsDessines;
extern int32_t gDebug130598ObjetsNonDessines;

class BaseDD : public Liste {
public:
    static constexpr uint32_t kTag = 0x42444420;  // 'BDD '
    static constexpr uint32_t kTagUndo = 0x554E5245;  // 'UNRE'
    static constexpr int kNbUndo = 4;
    // The history work zone reserved at launch.
    static constexpr int32_t kTailleZoneHisto = 32000;

    BaseDD();
    // A copy of source: its elements, libraries, undo ring and side lists.
    explicit BaseDD(BaseDD* source);
    ~BaseDD() override;

    int16_t IBaseDD(TKivDoc* owner, unsigned char undoActif, unsigned char complete);

    // --- the list's operations ---
    // The list's compaction, after releasing the display lists of the
    // records it drops; the modification count moves when records go, so
    // that the cached bounding box is computed again.
    int32_t Compacter() override;
    int16_t LClone(Liste* target) override;
    void Modified(unsigned char flag) override;
    // The element reader: the 'DATA' chunk body (the tag already read), read
    // by the document file's reader (DocumentBDD::ReadElements); the list is
    // then marked modified.
    int16_t ReadListe(TKivFile* file) override;
    // The 'DATA' chunk: tag, length, count, every element with its history
    // (DocumentBDD::WriteElements).
    int16_t WriteListe(TKivFile* file, uint32_t tag) override;
    // The stored size of the 'DATA' chunk (DoNeedDataDiskSpace).
    void DoNeedDiskSpace(int32_t& size) override;
    // Adds 12 and every element's stored size with its history.
    void DoNeedDataDiskSpace(int32_t& size);

    // --- class-wide ---
    // Reserves the history work zone and creates the clipboard database.
    static int16_t AtLaunch();
    // The history work zone (kTailleZoneHisto bytes, locked); null before
    // launch.
    static void* GetZoneHisto();
    static void AtExit();
    // Replays every history of a database (installed by the regeneration).
    using RegenerationFonction = int16_t (*)(BaseDD* base);
    static void SetRegeneration(RegenerationFonction fonction);
    static RegenerationFonction GetRegeneration();
    // What to do when the clipboard cannot be allocated at launch (write the
    // environment description).
    using EnvironnementFonction = void (*)();
    static void SetEcritureEnvironnement(EnvironnementFonction fonction);
    static EnvironnementFonction GetEcritureEnvironnement();
    // The property dialogs of a selection of several elements (EditAll;
    // EditAllPntB when every selected element is a reference point): true
    // when something changed. Nothing changes until the dialogs are
    // installed.
    using EditeurSelection = bool (*)(BaseDD& base, TKivDoc* document, bool pointsReference);
    static void SetEditeurSelection(EditeurSelection editeur);
    static EditeurSelection GetEditeurSelection();
    bool EditAll(TKivDoc* document);
    bool EditAllPntB(TKivDoc* document);
    // The database's information dialog: there is none, it shows nothing
    // and answers 0.
    int16_t EditInfo(TKivDoc*) { return 0; }

    int16_t DoPostCreate();
    void Vider();

    // --- adding elements ---
    // Room for a record of `size` bytes at the end of the data block (one
    // counted lock); null when the block cannot grow.
    void* GetNouveau(uint32_t size);
    // Builds an element of kind K in place behind room for a history of
    // that many points and parameters; null when there is no room.
    template <class K>
    K* Nouveau(uint32_t nbPntC = 0, uint32_t nbParam = 0);
    // Adds the element built at the end of the data block: its identifier,
    // -1 when it cannot be added (the list is unchanged). With reserve 1 an
    // undo snapshot is taken first and the element is born at a new
    // operation number.
    int32_t AjouterElement(ElemBase* element, unsigned char reserve, unsigned char lock);
    // Room holding a copy of element id's bytes (not yet added); -1 when
    // there is no room or no element.
    int16_t CreerDupliquer(uint32_t id, ElemBase** out);

    // --- killing and compacting ---
    void Effacer(unsigned char advance);
    void EffaceLiaison();
    void EffaceHist();
    void EffaceAllHist();

    // --- elements ---
    // Element id (one counted lock); null when absent.
    ElemBase* GetElem(uint32_t id);

    // --- indexes the records keep current (IndexFamille.h, IndexSpatial.h) ---
    IndexFamille& GetIndexFamille();
    IndexSpatial& GetIndexSpatial();
    // Record `enfant` now names `parent` as its father or mother.
    // (Inline: without index, as while a document is read, nothing to do.)
    void NoterLien(uint32_t enfant, uint32_t parent) {
        if (fIndexFamille)
            NoterLienIndex(enfant, parent);
    }
    // Record `id`'s box changed or is to be computed again.
    void NoterBoite(uint32_t id) {
        if (fIndexSpatial)
            NoterBoiteIndex(id);
    }
    uint32_t GetNOFonc() const { return noFonc; }
    void SetNOFonc(uint32_t n) { noFonc = n; }
    uint32_t GetNOFoncReserve() const { return noFoncReserve; }
    void SetNOFoncReserve(uint32_t n) { noFoncReserve = n; }

    // --- the perspective run (defined by the perspective library) ---
    // Sizing pass: every eligible top-level element adds its family's
    // estimates to the run; the count of such elements.
    int32_t GetTaillePers(PrmPers& prm);
    // Placing pass: every eligible element builds its volume, masks and
    // primitives in the run buffer, polling for a user stop between elements.
    void GetEltPers(PrmPers* prm);
    void DoPers(ActionBDD& action);
    // A sizing pass through the action record; the bytes to allocate.
    uint32_t GetTailleEltPers(PrmPers* prm);
    uint32_t DoTaillePers(ActionBDD& action);
    // A run over the database: replays the histories, sizes the run,
    // allocates and divides the run buffer in `memoire` (an empty block,
    // left locked for the result), places every element, applies the
    // conical clip and, with `cache`, computes the visibility. 0 done, 1 stopped by the user, 2 not enough memory; *nb
    // receives the number of elements in the run.
    int16_t CalculPers(PrmPers* prm, TMemo* memoire, int32_t* nb, unsigned char cache);
    // The same with a report (null: no messages, no timings), which takes
    // its readings and prints the steps 1 to 3 as the run goes.
    int16_t CalculPers(PrmPers* prm, TMemo* memoire, int32_t* nb, RapportPers* rapport, unsigned char cache);
    // The result of this database's last run (its parameters `prm`) turned
    // into elements of `cible`: the working environments, layers (all made
    // active), hatch, dimension and text styles and the length unit of this
    // database go along. -1, with the target untouched, when there is no
    // result or the target has no room for it; else 0.
    int16_t PersToBaseDD(BaseDD* cible, PrmPers* prm, PersParam* reglages, Projection* projection);

    // --- side lists ---
    ListeTrier* GetAnnexe(Annexe slot) const { return fAnnexes[static_cast<int>(slot)]; }
    // Replaces the list of a slot, deleting the previous one.
    void SetAnnexe(Annexe slot, ListeTrier* list);
    ListeTrier* GetAcc3Liste() const { return GetAnnexe(Annexe::kAcc3); }
    ListeTrier* GetHuiListe() const { return GetAnnexe(Annexe::kHui); }
    ListeTrier* GetAcc2Liste() const { return GetAnnexe(Annexe::kAcc2); }
    ListeTrier* GetListeEnvTrv() const { return GetAnnexe(Annexe::kEnvTrv); }
    ListeTrier* GetDrawingListe() const { return GetAnnexe(Annexe::kDrawing); }
    ListeTrier* GetCoupeListe() const { return GetAnnexe(Annexe::kCoupe); }
    ListeTrier* GetListeStyleCot() const { return GetAnnexe(Annexe::kStyleCot); }
    ListeTrier* GetListeStyleTxt() const { return GetAnnexe(Annexe::kStyleTxt); }
    ListeTrier* GetListeHachure() const { return GetAnnexe(Annexe::kHachure); }
    LReglageCalque* GetReglageCalque() const { return reglageCalque; }
    LCalque* GetListeCalque() const { return listeCalque; }
    Unite* GetUniteLongeur() const { return uniteLongueur; }
    Unite* GetUnite(int kind) const;
    uint32_t GetUniteLongeurIndex() const { return indexUnite; }

    // Replaces the 3D library list pointer (the previous one is not
    // deleted: the caller owns it).
    void SetAcc3BaseListe(ListeTrier* list) { fAnnexes[static_cast<int>(Annexe::kAcc3)] = list; }
    int16_t SetListeCalque(LCalque* list);
    // Clone the given list into the own one, then delete the given list.
    int16_t SetCoupeListe(ListeTrier* list);
    int16_t SetReglageCalque(LReglageCalque* list);

    BaseDD* GetAcc3Base(uint32_t n);
    BaseDD* GetHuiBase(uint32_t n);
    BaseDD* GetAcc2Base(uint32_t n);
    int32_t SetAcc3Base();
    int32_t SetHuiBase();
    int32_t SetAcc2Base();
    void SetAccListeVisibleClip();

    uint32_t CopyStyleTexteFromBase(BaseDD* source, uint32_t n);
    uint32_t CopyStyleCotationFromBase(BaseDD* source, uint32_t n);
    uint32_t CopyStyleHachureFromBase(BaseDD* source, uint32_t n);

    void SetUniteLongeur(uint32_t index);
    // Clamps the list indices the owning document's parameter blocks hold to
    // existing entries of this database's lists.
    void ForceInListe();
    void MAJListeCalque();
    // Whether the owning document's automatic-history switch is on.
    bool HistoriqueAuto();

    using ActionListe = void (*)(Liste* list, void* data);
    // The view-state, cut, three library, layer, dimension-style,
    // text-style, layer-setting, named-drawing and hatch-style lists, in
    // that order; missing lists are passed as null.
    void DoToAllListe(ActionListe action, void* data);

    bool IsModified();

    // --- placement matrix ---
    void SetUseMatrice(unsigned char on) { useMatrice = on; }
    bool UseMatrice() const { return useMatrice != 0; }
    void SetMatrice(const TMatrice4* m, const XVecteur3* scale);
    void GetMatrice(TMatrice4* m, XVecteur3* scale) const;
    // While on, TransformePt first flattens points into the projection's
    // picture (BDDToProj2Z0).
    void SetProjection(Projection* projection, unsigned char on) {
        projection_ = projection;
        projActive = on;
    }
    void TransformePt(XPoint3* p);
    // TransformePt leaves every point as it is.
    bool TransformeIdentite() const { return useMatrice == 0 && (projActive == 0 || projection_ == nullptr); }
    void TransformeVec(XVecteur3* v);
    void TransformeLongueur(double* length);

    // --- drawing ---
    // Draws the database into a view's context: areas first, then lines,
    // each shown top-level element through its family drawing; the
    // in-window marks are recomputed when the view changed. `masque` is a
    // caller's extra mask for this walk (may be null), `flush` the final
    // copy of the picture (1 at once). Stops between elements on Escape, or
    // an arrow key (then the database's box is drawn).
    void Trace(TDessin* dessin, EqListe* masque, unsigned char flush);
    // Rebuilds the view's masks, then draws.
    void TraceBDD(TDessin* dessin);
    // Recomputes, without drawing, which elements lie in the view's window
    // (all with a box, without a view); `origine` first moves the window
    // origin to (0, 0).
    void UpdateScreenClipping(TDessin* dessin, unsigned char origine);
    // The outline of the database's box. Through OpenGL it is recorded into
    // the extents-box list and shown by the frames until the next pass.
    void TraceEncombrement(TDessin* dessin);
    // The visible box (boiteAccMin to boiteAccMax) when it is shown: its
    // edges and a marker at each stored corner, in the box colour of the
    // application preferences. Through OpenGL its twelve edges (no markers)
    // are recorded into the extents-box list, which the frames call only
    // while the box is shown.
    void TraceBoite(TDessin* dessin);

    // --- bounding box and sizes ---
    bool CalculEncombrement(bool mark);
    bool GetEncombrement(XPoint3* min, XPoint3* max);
    int32_t GetNbCalculEncombrement() const { return fNbCalculBoite; }
    uint32_t GetTaille();
    uint32_t GetTailleSelection();
    uint32_t GetNbSelectionFamille();
    uint32_t GetNbSelection(uint32_t from);

    // Elements placed from entry n of the 3D accessory, frame and 2D
    // accessory libraries (through the kinds' library entry number).
    uint32_t GetNbUseAcc(uint32_t n);
    uint32_t GetNbUseHui(uint32_t n);
    uint32_t GetNbUseAcc2D(uint32_t n);

    // --- other ---
    // Asks every face mesh to check itself.
    void ControlBDD();
    // Recomputes the drawing of the 2D accessories marked for it (all of
    // them with `all`).
    void RecalculAcc2(bool all);
    int16_t Chercher() { return 0; }
    int16_t ChercherEncore() { return 0; }
    int16_t SetFileAutoPersParam() { return 0; }
    int16_t ReCalculAutoPers() { return -1; }

    // --- undo (the snapshot ring) ---
    // Takes a snapshot of the element list before a change.
    int16_t ReserveData();
    Liste* GetUndo(int i) const { return (i >= 0 && i < kNbUndo) ? undo[i] : nullptr; }
    int32_t GetNbUndo() const { return nbUndo; }
    int32_t GetNbRedo() const { return nbRedo; }
    bool UndoActif() const { return undoActif != 0; }
    bool ReserveBloquee() const { return reserveBloquee != 0; }
    void SetReserveBloquee(unsigned char on) { reserveBloquee = on; }

    // --- display ---
    bool GLAFaire() const { return glAFaire != 0; }
    void SetGLAFaire(unsigned char on) { glAFaire = on; }
    uint32_t GetGLListe() const { return glListe; }
    void SetGLListe(uint32_t n) { glListe = n; }
    uint32_t GetGLListeVue(int i) const { return (i >= 0 && i < 4) ? glListes[i] : 0; }
    void SetGLListeVue(int i, uint32_t n) {
        if (i >= 0 && i < 4) glListes[i] = n;
    }
    // The grid list is to be recorded again; the extents box is shown.
    bool GLTrameAFaire() const { return glEtats[0] != 0; }
    void SetGLTrameAFaire(unsigned char on) { glEtats[0] = on; }
    bool GLMontreBoite() const { return glEtats[1] != 0; }
    void SetGLMontreBoite(unsigned char on) { glEtats[1] = on; }
    // The modification counter when the database list was last recorded.
    uint32_t GetGLNbModif() const { return glNbModif; }
    void SetGLNbModif(uint32_t n) { glNbModif = n; }
    // Through a view that draws with OpenGL: one frame from the display
    // lists (0 when the view has no OpenGL context, else 1), and the
    // element lists brought up to date with the database list recorded
    // again (the same answers). The mask list is not used.
    int16_t FlushGL(TDessin* dessin, EqListe* masque);
    int16_t CreerGL(TDessin* dessin);
    bool CouleurForcee() const { return couleurForcee != 0; }
    void SetCouleurForcee(unsigned char on, uint32_t colour) {
        couleurForcee = on;
        couleur = colour;
    }
    uint32_t GetCouleurForcee() const { return couleur; }
    uint32_t GetCouleurFond() const { return couleurFond; }
    void SetCouleurFond(uint32_t c) { couleurFond = c; }

    // The document's settings stored with the database.
    ELBDD origineImpressionX;
    ELBDD origineImpressionY;
    EReel echelleImpression;
    int32_t indexPhoto;
    PhotoBDD photo;
    XPoint3 origineTravail;
    XVecteur3 normaleTravail;
    int32_t commandeActive;
    int32_t dessinCourant;
    DFlag dessinsChoisis;
    XPoint3 boiteAccMin;
    XPoint3 boiteAccMax;
    unsigned char boiteAccVisible;

private:
    void I_BaseDD();
    void SupprimerListes();
    uint32_t CopyStyleFromBase(Annexe slot, BaseDD* source, uint32_t n);
    BaseDD* BaseBibliotheque(Annexe slot, uint32_t n);
    uint32_t CompteBibliotheque(int32_t type, bool frame, uint32_t n);
    int32_t EnregistrerDocument(Annexe slot);
    // Kills every child of a selected element whose type is one of those.
    void TuerEnfantsSelection(const int32_t* types, int n);

    XPoint3 boiteMin;
    XPoint3 boiteMax;
    uint32_t noFonc;
    uint32_t noFoncReserve;
    Liste* undo[kNbUndo];
    int32_t nbUndo;
    int32_t nbRedo;
    unsigned char undoActif;
    ListeTrier* fAnnexes[kNbAnnexes];
    uint32_t indexUnite;
    Unite* uniteLongueur;
    Unite* unite2;
    Unite* unite3;
    LReglageCalque* reglageCalque;
    LCalque* listeCalque;
    unsigned char useMatrice;
    TMatrice4 matrice;
    XVecteur3 echelle;
    unsigned char projActive;
    Projection* projection_;
    unsigned char couleurForcee;
    uint32_t couleur;
    uint32_t couleurFond;
    uint32_t glListes[4];
    unsigned char glEtats[3];
    unsigned char reserveBloquee;
    unsigned char glAFaire;
    uint32_t glListe;
    uint32_t glNbModif = 0;
    int32_t compteurBoite;
    int32_t fNbCalculBoite;
    std::unique_ptr<IndexFamille> fIndexFamille;
    std::unique_ptr<IndexSpatial> fIndexSpatial;
    void NoterLienIndex(uint32_t enfant, uint32_t parent);
    void NoterBoiteIndex(uint32_t id);

    // --- undo and redo (database/UndoBDD.h) turn the snapshot ring ---
    friend class UndoBDD;
};

// The clipboard database; null before launch.
extern BaseDD* gPressePapier;

#include "database/ElemBase.h"

template <class K>
K* BaseDD::Nouveau(uint32_t nbPntC, uint32_t nbParam) {
    uint32_t size = nbPntC == 0 && nbParam == 0 ? uint32_t(sizeof(K))
                                                : TailleAvecHistorique(sizeof(K), nbPntC, nbParam);
    if (size == 0)
        return nullptr;
    void* place = GetNouveau(size);
    if (place == nullptr)
        return nullptr;
    K* element = ::new (place) K();
    element->SetTaille(size);
    element->SetTailleMax(size);
    return element;
}
