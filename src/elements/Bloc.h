// The block: walls, slabs and free volumes. A hexahedron of eight corners
// (BlocGeo) stored in the database under type 1, with a composition value
// carried along for the tools and a visibility word whose bit e tells
// whether edge e is drawn (bits 0-3 the bottom ring, 4-7 the verticals, 8-11
// the top ring). A block is the father of the openings cut into it, of the
// face meshes that stand for its faces and of its junctions; junctions hide
// the edges of the faces they join by clearing bits of the word.
//
// The corners come from the construction history (walls along a line, of a
// given length or placed by an insertion point, blocks over a quadrilateral
// or over the third of a triangle, rotated copies of another block) and are
// reshaped by the face and corner edits, which the replay element repeats.
#pragma once

#include <cstdint>
#include <type_traits>

#include "elements/BlocGeo.h"

class BlocParam;
class TKivDoc;
class EqListe;
class XPlan;

class Bloc : public BlocGeo {
public:
    // The stored record size of the file format (Element3D 152, corners 192, two
    // words), written as the record's size word.
    static constexpr uint32_t kTailleOrigine = 352;
    // Bytes the block adds to the Element3D part on file.
    static constexpr int32_t kTailleDisquePropre = 200;
    // All edges drawn: what the constructors, the clean-up and every replay
    // set, and what the initialisers from points or another block set.
    static constexpr uint32_t kVisibiliteTout = 0x3ffff;
    static constexpr uint32_t kVisibiliteInit = 0xfffff;

    // Function numbers of the block histories.
    enum : uint32_t {
        kMur = 1000,
        kMur2 = 1001,
        kQuadrilatere = 1003,
        kMurCentre = 1004,
        kMurInsertion = 1005,
        kMurDepart = 1012,
        kTiers = 1020,
        kTiersPlans = 1021,
        kTiers2 = 1022,
        kTiersPlans2 = 1023,
        kQuadrilaterePlans = 1024,
        kCopieTournee = 11014,
    };

    Bloc();
    // An axis-parallel box on two opposite corners (temporary blocks that
    // never enter a database).
    Bloc(const XPoint3& a, const XPoint3& b);
    ~Bloc() override = default;

    // --- initialisers ---
    // The element's attributes from the block parameters, the transparency
    // flag from their transparency byte.
    int16_t IBloc(BaseDD* base, BlocParam* params);
    // Four bottom and four top corners; params may be null.
    int16_t IBloc(const XPoint3* bas, const XPoint3* haut, BaseDD* base, ElemParam* params, uint32_t composition);
    // The other block's geometry and composition.
    int16_t IBloc(Bloc& autre);

    // --- the element operations ---
    int32_t GetType() override { return ElemType::kBloc; }
    void GetName(char* out) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    void GetVElemParam(ElemParam* params) override;
    void SetCouleur(uint32_t colour) override;
    int16_t DoExplosion(ProcAction& visitor) override;
    // The drawing-exchange export of the block (see SetExportBlocOd).
    int16_t OdWrite(void* writer) override;
    int16_t DoTrace(ProcDessin& visitor) override;
    int16_t DoExplosionGreen(ProcDessin& visitor) override;
    int16_t CoupeGreen(TDessin* dessin) override;
    void TraceFamille(TDessin* dessin) override;
    void Trace(TDessin* dessin) override;
    // 0 from inside the block or within 1 unit of its surface, else 2e20.
    double DistPtElem(XPoint3* p) override;
    int32_t GetHistoriquePos() override { return int32_t(sizeof(Bloc)); }
    int16_t ExecuteHisto(Historique* history) override;
    // The nearest characteristic point (0 to 26), the lowest on a tie.
    uint32_t CoinProche(XPoint3* p) override;
    // A block offers no projection of a point onto itself.
    void PointProche(XPoint3*) override {}
    void Ressuciter() override;
    // In when at least four corners lie inside the selection volume.
    bool IsIn(EqListe* masks) override;
    // The visible edges as corner pairs: bottom ring, top ring, verticals.
    uint32_t GetSegIndice(uint32_t* debut, uint32_t* fin) override;

    // The nearest corner (0 to 7), the lowest on a tie.
    uint32_t CoinProche8(XPoint3* p);

    // --- fields ---
    uint32_t GetComposition() const { return fComposition; }
    void SetComposition(uint32_t c) { fComposition = c; }
    uint32_t GetVisibilite() const { return fVisibilite; }
    void VisibiliteON(uint32_t bits) { fVisibilite |= bits; }
    void VisibiliteOFF(uint32_t bits) { fVisibilite &= ~bits; }
    bool VisibiliteIs(uint32_t bits) const { return (fVisibilite & bits) == bits; }
    // The four edge bits of a face; a face above 5 (or below 0) changes
    // nothing.
    void VisibiliteFaceON(int16_t face);
    void VisibiliteFaceOFF(int16_t face);
    // The edge bits of face 0 to 5; 0 for another number.
    static uint32_t BitsFace(int16_t face);

    // --- children ---
    ElemBase* GetFirstOuverture();
    ElemBase* GetNextOuverture(ElemBase* ouverture);
    uint32_t GetNbOuverture();
    // The first face-mesh child standing for face n; null when none.
    ElemBase* GetEnfantMultiFace(int16_t n);
    // The junction child on face n (15, 16 or 18, the junction in *out); 0
    // when none. A junction's face is the low byte of its side code. A T
    // junction (16, 18) that reaches the block only as its mother counts
    // only with `coteMere`.
    int32_t GetEnfantRaccord(int16_t n, ElemBase** out, unsigned char coteMere);
    // A straight junction child joins face n of this block to face m of
    // `autre`: a relation of type 18, or a type-16 one carrying flag
    // 0x80000000 (straight junctions are always stored with it, T junctions
    // never).
    bool ExisteEnfantRaccord0(int16_t n, ElemBase* autre, int16_t m);
    uint32_t GetNbEnfantRacT(int16_t n);

    // --- construction from history: 0, -1, or the OR of the read codes ---
    int16_t FCreaBloc(Historique* h);
    int16_t FCreaBloc2Pt(Historique* h);
    int16_t FCreaBlocCentre(Historique* h);
    int16_t FCreaBloc4Pt(Historique* h);
    int16_t FCreaBloc4PtBF(Historique* h);
    int16_t FCreaBloc3Pt(Historique* h);
    int16_t FCreaBloc3PtBF(Historique* h);
    int16_t FCreaBlocRotVal(Historique* h);

    // --- face and corner edits (angles in radians): 0, or -1 with the
    // corners as they were ---
    // Slopes face f about edge e by the angle from the horizontal; with
    // `oppose` the opposite face takes the same slope.
    int16_t ForceFaceAng(const double* angle, int16_t e, int16_t f, unsigned char oppose);
    // Turns face f about its edge parallel to e, by an angle or until it
    // passes through a point.
    int16_t RotFace(const double* angle, int16_t e, int16_t f);
    int16_t RotFace(const XPoint3* p, int16_t e, int16_t f);
    // Moves edge e so that it passes through p.
    int16_t ChangeCoin(const XPoint3* p, int16_t e);
    // Gives vertical edges a, b and c (0 to 3, distinct) the lengths ha,
    // hb and hc along themselves; the fourth top corner slides along its
    // edge onto the plane of the three new ones. 0, or -1 with the corners
    // as they were (edges not distinct, a length not positive, an edge
    // parallel to that plane, or a result that is not coherent).
    int16_t Hauteurs3Z(int16_t a, int16_t b, int16_t c, double ha, double hb, double hc);
    // The height dialog of the three vertical edges, the installed editor
    // (false, nothing changed, without one): true when confirmed.
    bool Edit3Z(TKivDoc* document, int16_t a, int16_t b, int16_t c);
    // The side of the block nearest to p in the view: 1 when a section
    // piece of the work plane was chosen (*face written), else 0.
    unsigned char CoteSelectionner(XPoint3* p, TDessin* dessin, int16_t* face);

    // Calls f on each child in order (openings, face meshes, junctions);
    // where f answers a bool, false ends the walk. A walk ends after as many
    // steps as the database has elements, so that looping links in a
    // damaged document end it.
    template <class F>
    void PourEnfants(F f) {
        uint32_t garde = GetNbPasEnfants();
        for (ElemBase* c = GetFirstEnfant(); c != nullptr && garde > 0; c = GetNextEnfant(c), --garde) {
            if constexpr (std::is_void_v<std::invoke_result_t<F&, ElemBase*>>)
                f(c);
            else if (!f(c))
                return;
        }
    }

private:
    // The most steps a walk over the children takes: the database's count
    // of elements (0 without a database).
    uint32_t GetNbPasEnfants() const;
    // The wall shared by the wall histories: base line a-b, up vector, width,
    // base offset, height, alignment and inclination (hundredths of a
    // degree). `insertion` (null for a base-line wall) makes the face fits
    // use the horizontal plane through it.
    int16_t Mur(const XPoint3& a, const XPoint3& b, const XVecteur3& U, double largeur, double base,
                double hauteur, int32_t alignement, double inclinaison, const XPoint3* insertion);
    // Moves edge e onto the line where the two planes meet (S and E slide
    // into the planes of the faces at its ends). `modifie` marks the block
    // modified even when the result is refused.
    int16_t DeplacerArete(int16_t e, const XPlan& planA, const XPlan& planB, bool modifie);

    uint32_t fComposition;
    uint32_t fVisibilite;
};

// The element as a block; null when it is none or null.
inline Bloc* EnBloc(ElemBase* e) {
    return e != nullptr && e->GetType() == ElemType::kBloc ? static_cast<Bloc*>(e) : nullptr;
}

// What the block needs of the perspective run, which installs it: its edges,
// faces and children cut by the block's own masks, its section face on a
// plane, and the visibility of a point against the first mask of a
// selection list. Without a run nothing is emitted and no point is inside a
// selection volume.
class ServicesBlocPers {
public:
    virtual ~ServicesBlocPers() = default;
    // The visible edge pieces (not in walk mode 2), the visible parts of the
    // faces (not for a transparent block), the openings' pieces and the
    // face meshes' primitives; the last non-zero result of the meshes.
    virtual int16_t DoSegFac34(Bloc& bloc, ProcAction& visiteur) = 0;
    // The parts of the block's section face on the plane that its exterior
    // leaves visible; 0.
    virtual int16_t DoGreenSegFac34(Bloc& bloc, ProcAction& visiteur, XPlan& plan) = 0;
    // '__VI' or '__CA' for the point against the list's first mask.
    virtual int32_t ExactVoirP(EqListe* masques, const XPoint3& p) = 0;
};

class HeadlessServicesBlocPers : public ServicesBlocPers {
public:
    int16_t DoSegFac34(Bloc&, ProcAction&) override { return 0; }
    int16_t DoGreenSegFac34(Bloc&, ProcAction&, XPlan&) override { return 0; }
    int32_t ExactVoirP(EqListe*, const XPoint3&) override;
};

ServicesBlocPers& GetServicesBlocPers();
// The object stays owned by the caller; nullptr restores the default.
void SetServicesBlocPers(ServicesBlocPers* services);

// What the block needs of the drawing-exchange export, which installs it: the
// block written on the export's writer as a named block of its edges and
// faces. Without the export nothing is written and 0 is answered.
using ExportBlocOd = int16_t (*)(Bloc& bloc, void* writer);
void SetExportBlocOd(ExportBlocOd exporter);
ExportBlocOd GetExportBlocOd();

// The height dialog of three vertical edges that the interface installs.
using EditeurBloc3Z = bool (*)(TKivDoc* document, Bloc& bloc, int16_t a, int16_t b, int16_t c);
void SetEditeurBloc3Z(EditeurBloc3Z editeur);
EditeurBloc3Z GetEditeurBloc3Z();
