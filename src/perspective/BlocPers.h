// The block in a perspective run: its edges and faces, the reveals of its
// openings with the lines where they meet its faces, its pierced volume,
// its own masks, the filters it offers its face meshes, and the sizes a
// run reserves for all of them.
//
// The block's corners come from the element (b0..b3 bottom, t0..t3 top).
// The run's faces are numbered 0 bottom, 1..4 the sides (side n from corner
// n-1 to corner n), 5 top; the element numbers its faces 0..3 sides, 4
// bottom, 5 top. A face the block hands to a child face mesh is drawn by the
// mesh, not here.
//
// Nothing is allocated: records are built in the run buffer, in the
// engine's auxiliary records (emptied after each use) or on the stack.
#pragma once

#include <cstdint>

#include "elements/Bloc.h"
#include "perspective/Attribut.h"
#include "perspective/PersGenre.h"

class EqListe;
class EqPers;
class Ouv;
class PersFac;
class ProcAction;
class PFace4;
class PrmCoupe;
class PrmPers;
class VolBloc;
class VolGroupe;
class VolTrou;
class XPlan;

namespace kiv::perspective {

// Source path and class labels under which the block reports its anomalies.
inline constexpr const char* kFichierPrsBloc = "Source/S2/Pers/S/PrsBloc";
inline constexpr const char* kClasseBloc1 = "Bloc (1)";
inline constexpr const char* kClasseBloc2 = "Bloc (2)";

// The element's perspective attribute (colours, texture, thickness, brush,
// layer, identity), and the same with the run's fixed colours applied.
Attribut AttributPers(ElemBase& e);
Attribut AttributPers(ElemBase& e, const PrmPers& prm);

// What the block needs of its openings: the front and back faces (bottom 0,
// bottom 1, top 1, top 0; bottom 3, bottom 2, top 2, top 3), in the database
// frame, as the opening gives them.
void GetTableauOuv(const Ouv& ouv, XPoint3* avant, XPoint3* arriere);
// The opening's hole on the stack: its pairs, reveals classified by the six
// test planes when given.
void CreeTrouOuv(const Ouv& ouv, VolTrou& trou, const XPlan* tests);

class BlocPers : public PersGenre {
public:
    // Faces of a run: the face of the element standing for run face n.
    static int16_t FaceElement(int32_t n) { return n == 0 ? 4 : (n == 5 ? 5 : int16_t(n - 1)); }
    // The edges in emission order: bottom ring, top ring, verticals, with
    // the bit of the element's visibility word each one needs.
    struct Arete {
        uint8_t debut;  // 0..3 bottom, 4..7 top
        uint8_t fin;
        uint32_t bit;
    };
    static const Arete kAretes[12];
    // The largest side a facet keeps before it is cut in strips.
    static constexpr double kPasFacette = 500000.0;

    int32_t Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks,
                      int32_t arg) override;
    // Where a line crosses the block's material (see BlocInter).
    int32_t Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) override;

    // --- geometry ---
    static void CreeVol(Bloc& b, VolBloc& v);
    // Facets the faces without a face mesh give, plus four per opening.
    static uint32_t GetNbFacPers(Bloc& b);

    // --- objects ---
    static void CreeSegSeul(Bloc& b, PrmPers& prm, const Attribut& a);
    static void CreeFacSeul(Bloc& b, PrmPers& prm, Attribut& a);
    static int16_t CreeSeg(Bloc& b, PrmPers& prm);
    static int16_t CreeFac(Bloc& b, PrmPers& prm);
    static void TableauSeg(Bloc& b, PrmPers& prm, const Attribut& a, Ouv& ouv);
    static void TableauFac(Bloc& b, PrmPers& prm, const Attribut& a, Ouv& ouv);
    static bool TableauObj(Bloc& b, const XPlan* tests, PrmPers& prm, const XPoint3* quatre,
                           const Attribut& fac, const Attribut& seg, Ouv& ouv,
                           const EqListe* filtre, const EqListe* autres);
    static void CreeObjPourUneOuv(Bloc& b, Ouv& ouv, const EqListe* filtre, const Attribut& fac,
                                  const Attribut& seg, PrmPers& prm, const XPlan* tests);
    static void Trouer(Bloc& b, const XPlan* tests, PersFac& f, PrmPers& prm, Ouv& ouv);
    static int16_t CreeObj(Bloc& b, PrmPers& prm);
    static int16_t CreeObjBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous);
    static int16_t CreeObjMasque(Bloc& b, PrmPers& prm);
    static int16_t CreeObjMasqueBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous);
    static int16_t FCreeObj(Bloc& b, PrmPers& prm, unsigned char tous);
    static int16_t FCreeObjMasque(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous);
    // The sections of the block and its family: the block's section faces
    // and slab objects, in a sub-group when it heads a family.
    static int16_t FCreeObjCoupe(Bloc& b, PrmPers& prm);

    // --- volumes with chosen holes, added to a group ---
    static void CreeVolumeS(Bloc& b, const XPlan* tests, VolGroupe& g, Ouv* sauf);
    static void CreeVolumeOuvSauf(Bloc& b, const XPlan* tests, VolGroupe& g, Ouv* sauf);
    static void CreeVolumeOuvS(Bloc& b, const XPlan* tests, VolGroupe& g, Ouv* seule);
    static void CreeVolumeOuvS(Bloc& b, const XPlan* tests, VolGroupe& g, Ouv* seule, int32_t k);

    // --- the run's volume and the block's own masks ---
    static int16_t CreeVolume(Bloc& b, PrmPers& prm);
    static int16_t CreeVolumeBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous);
    static void CreeVolOuv(Bloc& b, VolBloc& v);
    static void CreeVolOuvBis(Bloc& b, VolBloc& v, EqPers* clip, unsigned char tous);
    static void CreeVolOuvCoupe(Bloc& b, VolBloc& v, const PrmCoupe& coupe);
    static void CreeVolOuvCoupeBis(Bloc& b, VolBloc& v, const PrmCoupe& coupe, EqPers* clip,
                                   unsigned char tous);
    static void CreeMasqueBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous);
    static void CreeMasqueSansCoupeBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous);
    static void CreeMasqueInterCoupeBis(Bloc& b, PrmPers& prm, int32_t tranche, EqPers* clip,
                                        unsigned char tous);
    static void CreeMasqueCoupeBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous);
    // The block's face-based mask: its faces turned to the observer less
    // its openings, and the reveals seen, into the run's list.
    static void CreeMasque2(Bloc& b, PrmPers& prm);

    // --- masks of the body and filters ---
    static void CreeMasqueInt(Bloc& b, EqListe& l);
    static void CreeMasqueExt(Bloc& b, EqListe& l);
    static void CreeMasqueFace(Bloc& b, EqListe& l);
    static void CreeMasqueArete(Bloc& b, EqListe& l);
    static void CalculFiltre(Bloc& b, EqListe& l, int16_t code);
    static void CalculFiltreContour(Bloc& b, EqListe& l);
    static void CalculFiltreVoisin(Bloc& b, EqListe& l, int16_t code);
    static void CalculFiltreFaceCachee(Bloc& b, EqListe& l);
    // '__CA' in the block's material, '__VI' outside it or in an opening,
    // '__PA' on a boundary. Every call is tallied (217).
    static int32_t IsInStone(Bloc& b, const XPoint3& p);
    static bool IsTableau(Bloc& b, const XPoint3* quatre);

    // --- the block's primitives for a visitor (explosion, exports) ---
    // The visible pieces of the edges whose bit is set, each after the
    // normal of its two faces; the visible parts of the faces left to no
    // face mesh, each after its normal, with its outline filtered by l2
    // (not in walk mode 2). A warped face goes as four triangles (1030).
    static void DecomposeAretes(Bloc& b, const EqListe& l, ProcAction& action);
    static void DecomposeFaces(Bloc& b, const EqListe& l, const EqListe& l2, ProcAction& action);

    // --- sizes ---
    static uint32_t GetTailleVolume(Bloc& b);
    static uint32_t GetTailleSeg(Bloc& b);
    static uint32_t GetTailleFac(Bloc& b);
    static uint32_t GetTailleObj(Bloc& b, const PrmPers& prm);
    static uint32_t GetTailleMasque(Bloc& b);
    static uint32_t GetTailleMasqueCoupe(Bloc& b, PrmPers& prm);
    static int32_t GetMultiCoupeMasque(Bloc& b, PrmPers& prm);
    static int32_t GetMultiCoupeObj(Bloc& b, PrmPers& prm);
    static void MAJTailles(Bloc& b, PrmPers& prm);
    static void MAJTaillesC(Bloc& b, PrmPers& prm);
};

BlocPers& GetBlocPers();
PersGenre* GenreBlocPers();

// The block's services to the element library, installed at launch.
class ServicesBlocPersKiv : public ServicesBlocPers {
public:
    int16_t DoSegFac34(Bloc& bloc, ProcAction& visiteur) override;
    int16_t DoGreenSegFac34(Bloc& bloc, ProcAction& visiteur, XPlan& plan) override;
    int32_t ExactVoirP(EqListe* masques, const XPoint3& p) override;
};

ServicesBlocPersKiv& GetServicesBlocPersKiv();

}  // namespace kiv::perspective
