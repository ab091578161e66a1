// VolBloc: the masking volume of one block (a wall, slab or volume: a
// hexahedron of four bottom corners b0..b3 and four top corners t0..t3, ti
// above bi), followed in the buffer by one hole (VolTrou) per opening
// through it.
//
// Faces: 0 bottom (b0 b1 b2 b3), 1..4 the sides (side k from b(k-1) to
// b(k)), 5 top (t0 t1 t2 t3); each face plane goes through its first three
// corners. Every face keeps two extreme points, the points of the face
// lying furthest inside and furthest outside the block: they differ from
// the corners only where a face is warped or has been thickened, and every
// mask moves the face planes parallel to themselves through one of them.
//
// The volume also serves on the stack as a plain geometric object: envelope
// masks (a box as a block), light clipping, filters and pick volumes.
#pragma once

#include <cstdint>

#include "geometry/PVec3.h"
#include "perspective/VolPers.h"

class Bloc;
class PFace4;
class PersFac;
class PrmCoupe;
class PrmPers;
class VolTrou;
class BipO;

// Source path under which the block volumes report their anomalies.
inline constexpr const char* kFichierPVolBloc = "Source/S2/Pers/S/PVolBloc";
// Reports anomaly `reference` of the block volume from source line `ligne`.
void BugVolBloc(int32_t reference, int32_t ligne);

class VolBloc : public VolPers {
public:
    // The most planes a block's plane set can hold: its front faces and
    // the silhouette edges between front and back faces. A box yields at
    // most 9; a block whose four sides face the observer while its top and
    // bottom face away yields 12, and no block yields more.
    static constexpr int32_t kNbPlanMax = 12;

    VolBloc();

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(VolBloc)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // --- construction ---

    // The corners, the extreme points of the faces (each face thickened by
    // its own corners), every face on, no hole.
    void Init(const XPoint3* bas, const XPoint3* haut);
    void Init(const PFace4& bas, const PFace4& haut);
    // The block's corners, room shrunk to the header: no hole can follow.
    void InitSansOuv(const Bloc& bloc);
    void SetFace(int32_t f) { fFace[f] = 1; }
    void UnSetFace(int32_t f) { fFace[f] = 0; }
    bool IsFace(int32_t f) const { return fFace[f] != 0; }

    // Widens the pair of extreme points of face f so that the face's slab
    // contains the points (null points are skipped).
    void Epaissir(int32_t f, const XPoint3* pts, int32_t n);
    void Epaissir(int32_t f, const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
    void Epaissir(int32_t f, const XPoint3& p) { Epaissir(f, &p, 1); }

    // --- holes ---

    void Ajoute(const XPoint3* debuts, const XPoint3* fins);
    void Ajoute(const XPoint3* debuts, const XPoint3* fins, int32_t n);
    void Ajoute(int32_t k, const XPoint3* debuts, const XPoint3* fins, int32_t n);
    void Ajoute(const BipO* bips, int32_t n);
    void Ajoute(int32_t k, const BipO* bips, int32_t n);
    void Ajoute(const XPlan* tests, const BipO* bips, int32_t n);
    void Ajoute(const XPlan* tests, const BipO* bips, int32_t n, const PrmCoupe& coupe);
    void Ajoute(const XPlan* tests, int32_t k, const BipO* bips, int32_t n);
    // Accepts the hole built behind the record; anomaly 387 when it does not
    // fit.
    void AjouteLeSuivant();
    const VolTrou* GetFirst() const { return reinterpret_cast<const VolTrou*>(GetSuite(EvalueTaille())); }
    const VolTrou* GetNext(const VolTrou* t) const;

    // --- geometry ---

    XPoint3 GetBas(int32_t i) const { return fBas[i & 3]; }
    XPoint3 GetHaut(int32_t i) const { return fHaut[i & 3]; }
    XPoint3 GetInterieur(int32_t f) const { return fInterieur[f]; }
    XPoint3 GetExterieur(int32_t f) const { return fExterieur[f]; }
    void GetFace(XPoint3* quatre, int32_t f) const;
    // The face plane and a corner off the face.
    void GetFace(XPlan& plan, int32_t f, XPoint3& reference) const;
    // Faces 0..5, or face 6 + j: the section of the block by slab plane j
    // of the n given, as the four-corner face enclosing it.
    bool GetFace(XPoint3* quatre, int32_t f, const XPlan* tranche, int32_t n) const;
    void CalculFaceS(XPlan* six) const;
    void MakeCachCentre(XPlan* six) const;
    void MakeVisiCentre(XPlan* six) const;
    // Outward planes through the inner points; inward planes through the
    // outer points; outward planes through the inner points moved a further
    // tolerance inwards (the reveal tests).
    void CalculFace(XPlan* six) const;
    void CalculAntiFace(XPlan* six) const;
    void FaceTestTableaux(XPlan* six) const;
    void AjusterICA(XPlan* six) const;
    void AjusterECA(XPlan* six) const;
    void AjusterIVI(XPlan* six) const;
    void AjusterI(XPlan* six) const { AjusterIVI(six); }
    void AjusterEVI(XPlan* six) const;
    void AjusterE(XPlan* six) const { AjusterEVI(six); }
    static void CalculViFace(const XPlan* six, int32_t* reponses, const PVec3& oeil);

    // --- tests ---

    int32_t Voir(const XPlan& plan) const override;
    // '__VI' outside, '__PA' on a face, '__CA' strictly inside.
    int32_t IsIn(const XPoint3& p) const;
    // As IsIn, but a point inside a hole is outside ('__VI'); a point in the
    // stone is always reported (420 with holes, 418 without).
    int32_t IsInStone(const XPoint3& p) const;
    // False when the four points lie on or outside one of the six planes.
    static bool IsTableau(const XPlan* six, const XPoint3* quatre);
    bool IsTableau(const XPoint3* quatre) const;

    // --- perspective and section masks ---

    // The block's plane set for the run's observer into at most kNbPlanMax
    // planes: its count, 0 on failure, -1 when the observer stands inside
    // one of the holes.
    int32_t MasqueBlocSeul(PrmPers& prm, XPlan* plans) const;
    // The same for an envelope's box: never -1, the run is not marked.
    int32_t MasqueBlocSeulEnv(PrmPers& prm, XPlan* plans) const;
    void CalculMasque(PrmPers& prm) const override;
    void CalculMasqueInterCoupe(PrmPers& prm, int32_t tranche) const override;
    void CalculMasqueB(PrmPers& prm, const VolTrou& trou) const;
    void CalculMasqueB(PrmPers& prm, const VolTrou& trou, const XPlan* tranche, int32_t m) const;
    void CalculMasqueT(PrmPers& prm, int32_t n, XPlan* region) const;
    void CalculMasqueT(PrmPers& prm, int32_t n, XPlan* region, const XPlan* tranche, int32_t m) const;
    void CalculMasqueC(PrmPers& prm) const;
    void CalculMasqueIPC(PrmPers& prm, int32_t tranche) const;
    void CalculMasqueInOuv(PrmPers& prm) const;
    void CalculMasqueInOuv(PrmPers& prm, int32_t tranche) const;
    // For an eye standing in one of the holes, on the visible side of a
    // section plane: what the block's section face by that plane (its
    // stone, less the holes) hides from the eye, into the run's list.
    void MasqueBlocPlan(PrmPers& prm, const XPlan& plan) const;
    // Keeps visible only the parts of the facet inside the block's stone
    // (outside its holes).
    void CoupeFace(PersFac& face) const;
    // The face-based mask: each face turned to the observer, less its
    // holes, and the reveals the observer sees, as the pyramids they hide.
    void CalculMasque2(PrmPers& prm) const;

    // --- single masks ---

    void CalculAirBag(EqListe& l) const;
    void CalculBigAirBag(EqListe& l) const;
    void CalculAntiAirBag(EqListe& l) const;
    void CalculAntiEqSLarge(EqListe& l) const;
    void CalculCacheExt(EqListe& l) const { CalculAntiEqSLarge(l); }
    void CalculAntiEqSEtroite(EqListe& l) const;
    void CalculCacheFaces(EqListe& l) const;
    void CalculEqCFiltre(EqListe& l) const;
    void CalculMasqueFiltre(EqListe& l) const;
    void CalculAutoCache(EqListe& l) const;
    void CalculEqCS(EqListe& l) const;
    void CalculEqC(EqListe& l) const;
    void CalculEqTS(EqListe& l, int16_t code) const;
    void CalculEqT(EqListe& l, int16_t code) const;
    void CalculCacheAretes(EqListe& l) const;
    void MasqueFiltreRaccord(EqListe* l) const;
    void AntiMasqueFiltreRaccord(EqListe* l) const;
    void CalculFiltreFaceCachee(EqListe& l) const;
    void CalculVEq(EqListe& l, const PVec3& obs) const;
    void CalculAntiEqS(EqListe& l, const PVec3& obs) const;
    void CalculAntiEqLarge(EqListe& l) const;
    void CalculAirBagO(EqListe& l) const;

    // --- volume slots ---

    uint32_t CalculTaille() const override;
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    Envelope GetVolume() const override;
    void MAJ(Envelope& e) const override;
    bool EstVide() const override;
    // Without holes, a list, a fixed mask and a plane mask of kNbPlanMax
    // planes; with holes, the two nested lists and each hole's see-through
    // group with the pyramids of the faces its region reaches.
    uint32_t GetTailleMasque() const override;
    void CalculEqV(EqListe& l, const PVec3& obs) const override;
    void CalculAntiEq(EqListe& l, const PVec3& obs) const override;

private:
    enum class Sens { kSortant, kEntrant };
    enum class Point { kAucun, kInterieurVI, kExterieurVI, kInterieurCA, kExterieurCA };
    // The room of one hole's see-through group.
    uint32_t GetTailleTrou(const VolTrou& trou) const;
    // The six face planes, turned and moved as the masks ask.
    void Plans(XPlan* six, Sens sens, Point point, int32_t ecarts) const;
    // The planes of the six (built as `sens`, `point`, `ecarts`) whose face
    // is switched off, in face order; their number.
    int32_t PlansEteints(XPlan* eteintes, Sens sens, Point point, int32_t ecarts) const;
    void SixPlans(EqListe& l, Sens sens, Point point, int32_t ecarts, bool clip, int32_t vide,
                  int32_t ligne) const;
    int32_t PlansBloc(PrmPers& prm, XPlan* plans, bool enveloppe) const;
    void BorLat(XPlan& plan, const PrmPers& prm, const XPoint3& p1, const XPoint3& p2, const XPoint3& r1,
                const XPoint3& r2) const;
    void BorOuv(const PrmPers& prm, EqListe& cible, const XPoint3* quatre, const XPlan& face, int32_t n,
                const XPlan* region) const;
    void GroupeTrous(PrmPers& prm, int32_t tranche, const XPlan* plans, int32_t e) const;
    int32_t Silhouette(XPlan* plans, int32_t n, const int32_t* vues, const PVec3& obs, int32_t voulu) const;
    // The face planes (built as `sens`, `point`) whose answer for `obs` is
    // not `exclu`, followed by the silhouette planes that answer `exclu`
    // ('__CA' for the block's own mask, '__VI' for its anti-mask); their
    // number.
    int32_t PlansVisibles(XPlan* plans, Sens sens, Point point, int32_t exclu, const PVec3& obs) const;
    template <class F>
    void PourChaqueTrou(F f) const {
        const VolTrou* t = GetFirst();
        for (int32_t i = 0; i < GetNbElem(); ++i) {
            f(*t);
            t = GetNext(t);
        }
    }
    template <class A>
    void AjouteTrou(int32_t vide, int32_t place, int32_t ligne, int32_t n, A init);

    unsigned char fFace[6] = {1, 1, 1, 1, 1, 1};
    XPoint3 fInterieur[6];
    XPoint3 fExterieur[6];
    XPoint3 fBas[4];
    XPoint3 fHaut[4];
};
