/*
 * Answers the operations a perspective run sends to texts, construction points, groups, junctions
 * and openings, and turns an opening's geometry into segments, facets and hole volumes. Each
 * `Operation` is a dispatcher that settles what it knows and passes the rest to its base genre.
 * For texts and points the dispatch has two stages: answers that can do without run parameters
 * come first, then a null `prm` is sent to the base, and only then are the parameters used to
 * build. The genre classes add no fields, so one shared instance of each serves all elements.
 */
#include "perspective/GenresPers.h"

#include <algorithm>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "elements/Ouv.h"
#include "elements/PntB.h"
#include "elements/StyleTexte.h"
#include "elements/Texte.h"
#include "geometry/BipO.h"
#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/PTexte.h"
#include "database/ProcAction.h"
#include "perspective/PersFac.h"
#include "perspective/PersFace.h"
#include "perspective/PersSeg.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersPnt.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"
#include "perspective/VolTrou.h"

namespace kiv::perspective {

namespace {

constexpr const char* kFichierBDDD = "Source/S2/Pers/S/PersBDDD";

// Limits a size instead of just casting it: 3,000,000,000 comes back as 2,147,483,647, where a
// plain cast to int32_t would give a negative size.
int32_t Borne(uint64_t n) {
    return n > uint64_t{INT32_MAX} ? INT32_MAX : static_cast<int32_t>(n);
}

}  // namespace

// --- texts ---------------------------------------------------------------------

int32_t TextePers::Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) {
    // The cast is unchecked, so this genre must only be attached to elements that really are
    // `Texte`.
    auto& texte = static_cast<Texte&>(e);
    switch (op) {
    // The four corners of the frame stand for the whole text. Without masks nothing can hide it,
    // so the answer is kPA and the geometry is not even fetched.
    case OpPers::kExactVisibleGlobal: {
        if (masks == nullptr)
            return kPA;
        XPoint3 coins[4];
        texte.Get4Pt(coins);
        return masks->ExactVoir4P(coins);
    }
    // The first term is widened to 64 bits before the addition, so the sum cannot wrap before
    // `Borne` limits it.
    case OpPers::kGetTailleSeg:
        return Borne(uint64_t{PersFace::EvalueTaille()} + PersGroupe::EvalueTaille());
    // The test on `prm` is the one kCreeObj makes below: a size is announced for just those runs
    // that build the text. A null `prm` gives 0.
    case OpPers::kGetTailleObj:
        return prm != nullptr && (prm->IsSeg() || prm->IsCer()) ? e.GetTailleSeg() : 0;
    // A text hides nothing and has no volume. These answers come before the null test on `prm`, so
    // they hold with or without run parameters.
    case OpPers::kGetTailleVolume:
    case OpPers::kGetTailleMasque:
    case OpPers::kGetTailleMasqueCoupe:
    case OpPers::kCreeMasque:
    case OpPers::kCreeMasqueCoupe:
    case OpPers::kCreeMasqueSansCoupe:
    case OpPers::kCreeMasqueInterCoupe:
    case OpPers::kIsMasqueCoupe:
        return 0;
    default:
        break;
    }
    // The cases below dereference `prm`, so an operation that arrives without it must leave here.
    if (prm == nullptr)
        return ElementTxPers::Operation(op, e, prm, masks, arg);
    switch (op) {
    // Builds the one text face in the current group. Having no group to receive it is an anomaly,
    // reported as 683, and leaves nothing built.
    case OpPers::kCreeSeg: {
        PersGroupe* g = prm->GetObjet();
        if (g == nullptr) {
            gBilanPers.SetBug(683, __LINE__, kFichierBDDD, "Texte");
            return 0;
        }
        // Comes before the corners and drawing parameters are fetched, so a rejected text costs no
        // more work and leaves the group untouched.
        if (VueDeProfil(e, prm->GetObs()))
            return 0;
        XPoint3 coins[4];
        texte.Get4Pt(coins);
        StyleTexte style;
        XPoint3 origine;
        XVecteur3 hauteur;
        XVecteur3 largeur;
        double interligne = 0.0;
        double paragraphe = 0.0;
        texte.GetParamDessin(style, &origine, &hauteur, &largeur, &interligne, &paragraphe);
        PTexte t;
        t.Init(origine, hauteur, largeur, paragraphe);
        g->AjouteFaceT(coins, GetAttributPers(e, *prm), t);
        return 0;
    }
    case OpPers::kCreeObj:
        if (prm->IsSeg() || prm->IsCer())
            e.CreeSeg(*prm);
        return 0;
    // Orientation and masking change nothing in how a text is built: the request goes back to the
    // element as an ordinary build with the same parameters.
    case OpPers::kCreeObjOrient:
    case OpPers::kCreeObjMasque:
        return e.CreeObj(*prm);
    case OpPers::kCreeObjMasqueCoupe:
        return e.CreeObjCoupe(*prm);
    default:
        return ElementTxPers::Operation(op, e, prm, masks, arg);
    }
}

// --- construction points -----------------------------------------------------

int32_t PntBPers::Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) {
    // As for texts, the cast is unchecked: the element must be a `PntB`.
    auto& pnt = static_cast<PntB&>(e);
    switch (op) {
    case OpPers::kExactVisibleGlobal:
        return masks != nullptr ? masks->ExactVoirP(pnt.GetPnt()) : kPA;
    case OpPers::kGetTaillePnt:
        return static_cast<int32_t>(PersPnt::EvalueTaille());
    // The size is non-zero only if the run asks for points, the same condition under which the
    // creation cases below add one.
    case OpPers::kGetTailleObj:
        return prm != nullptr && prm->IsPnt() ? e.GetTaillePnt() : 0;
    // A point covers no area, so it yields no mask of any kind and needs no room for one.
    case OpPers::kGetTailleMasque:
    case OpPers::kGetTailleMasqueCoupe:
    case OpPers::kCreeMasque:
    case OpPers::kCreeMasqueGlobal:
    case OpPers::kCreeMasqueCoupe:
    case OpPers::kCreeMasqueSansCoupe:
    case OpPers::kCreeMasqueInterCoupe:
    case OpPers::kIsMasqueCoupe:
        return 0;
    default:
        break;
    }
    // This must stay ahead of the next line, which binds a reference through `prm`.
    if (prm == nullptr)
        return PersGenre::Operation(op, e, prm, masks, arg);
    const PrmCoupe& coupe = prm->GetCoupe();
    // The one place where a point enters the group. The section cases pass a modifier, which
    // changes a local copy of the element's attributes, so the element keeps its own. A missing
    // group is passed over silently, whereas a text reports it.
    auto ajoute = [&](const ModifAttribut* m) {
        if (prm->GetObjet() == nullptr)
            return;
        Attribut a = GetAttributPers(e, *prm);
        if (m != nullptr)
            m->Modifier(a);
        prm->GetObjet()->AjoutePnt(pnt.GetPnt(), a);
    };
    switch (op) {
    // A negative size is raised to 0 before the conversion to unsigned; otherwise -1 would be
    // added as 4,294,967,295.
    case OpPers::kMAJTailles:
    case OpPers::kMAJTaillesC:
        prm->MAJTaiObj(static_cast<uint32_t>(std::max(0, e.GetTailleObj(*prm))));
        return 0;
    case OpPers::kCreePnt:
        ajoute(nullptr);
        return 0;
    case OpPers::kCreeObj:
    case OpPers::kCreeObjOrient:
    case OpPers::kCreeObjMasque:
    case OpPers::kCreeObjSansCoupe:
        if (prm->IsPnt())
            e.CreePnt(*prm);
        return 0;
    case OpPers::kCreeObjMasqueCoupe:
        return e.CreeObjCoupe(*prm);
    // A point cannot be cut in two, so the section either keeps it or drops it. Only kVI gives 0,
    // and kCreeObjCoupe below builds the point only on a non-zero answer.
    case OpPers::kIsObjCoupe:
        return coupe.IsAffichable(pnt.GetPnt()) != kVI ? 1 : 0;
    case OpPers::kCreeObjCoupe:
        if (e.IsObjCoupe(*prm) && prm->IsPnt())
            e.CreePnt(*prm);
        return 0;
    // Draws the point as part of section plane number `arg`: it must lie on that plane and takes
    // the plane's attributes instead of its plain ones.
    case OpPers::kCreeFaceCoupeSeule: {
        if (!prm->IsPnt())
            return 0;
        XPlan plan;
        coupe.GetPlan(plan, arg);
        // The test allows a tolerance because computed coordinates seldom satisfy a plane equation
        // exactly.
        if (!plan.ContientPresque(pnt.GetPnt()))
            return 0;
        ModifAttribut m;
        coupe.GetAttributPlan(m, arg);
        ajoute(&m);
        return 0;
    }
    // The tests run in order: points wanted, plane `arg` of use, then the position against that
    // plane. Only a position answered kCA is drawn, with the intersection's attributes laid over
    // the element's.
    case OpPers::kCreeObjInterCoupe: {
        if (!prm->IsPnt() || !coupe.IsUtileInterPlan(arg) || coupe.IsInInterPlan(pnt.GetPnt(), arg) != kCA)
            return 0;
        ModifAttribut m;
        coupe.GetAttributInter(m, arg);
        ajoute(&m);
        return 0;
    }
    default:
        return PersGenre::Operation(op, e, prm, masks, arg);
    }
}

// --- groups ----------------------------------------------------------------------

int32_t GroupePers::Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) {
    switch (op) {
    // A group is judged by its children: the first one whose answer is not kND settles it as kPA,
    // and the remaining children are not asked.
    case OpPers::kExactVisibleGlobal: {
        if (masks == nullptr)
            return kPA;
        BaseDD* base = e.GetBase();
        // Bounds the walk by the number of elements in the base, so a chain of children that loops
        // back on itself still ends. A group without a base gets 0 and visits no child.
        uint32_t garde = base != nullptr ? base->GetNbElem() : 0;
        for (ElemBase* c = e.GetFirstEnfant(); c != nullptr && garde-- > 0; c = e.GetNextEnfant(c))
            if (c->ExactVisibleGlobal(*masks) != kND)
                return kPA;
        // Reached when no visited child gave an answer, which includes a group without children.
        // The case is reported as 528 and the group counts as kVI.
        gBilanPers.SetBug(528, __LINE__, kFichierBDDD, "Groupe");
        return kVI;
    }
    // Only the enclosing `PersGroupe` is counted here, whichever kind of primitive is asked for.
    case OpPers::kGetTailleSeg:
    case OpPers::kGetTailleFac:
    case OpPers::kGetTailleCer:
        return static_cast<int32_t>(PersGroupe::EvalueTaille());
    // Answering 0 here keeps these operations away from the base genre. kCreeFaceCoupeSeule,
    // kIsObjCoupe and kIsMasqueCoupe are not in this list and do reach the base, unlike for
    // openings.
    case OpPers::kGetTailleObj:
    case OpPers::kGetTailleVolume:
    case OpPers::kGetTailleMasque:
    case OpPers::kGetTailleMasqueCoupe:
    case OpPers::kCreeObj:
    case OpPers::kCreeObjOrient:
    case OpPers::kCreeVolume:
    case OpPers::kCreeMasque:
    case OpPers::kCreeObjMasque:
    case OpPers::kCreeObjMasqueCoupe:
    case OpPers::kCreeMasqueCoupe:
    case OpPers::kCreeMasqueSansCoupe:
    case OpPers::kCreeMasqueInterCoupe:
    case OpPers::kCreeObjCoupe:
    case OpPers::kCreeObjSansCoupe:
    case OpPers::kCreeFaceCoupe:
    case OpPers::kCreeObjInterCoupe:
        return 0;
    default:
        return PersGenre::Operation(op, e, prm, masks, arg);
    }
}

// --- junctions -------------------------------------------------------------------

int32_t RelationPers::Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) {
    switch (op) {
    // The answer is constant and ignores `masks`, even a null one, where texts, points and groups
    // would answer kPA.
    case OpPers::kExactVisibleGlobal:
        return kCA;
    // The oriented and masked forms are sent back to the element as plain builds, and kCreeObj
    // itself answers 0 below. `prm` is tested because it is dereferenced.
    case OpPers::kCreeObjOrient:
    case OpPers::kCreeObjMasque:
        return prm != nullptr ? e.CreeObj(*prm) : 0;
    case OpPers::kCreeObjMasqueCoupe:
        return prm != nullptr ? e.CreeObjCoupe(*prm) : 0;
    // kCreeVolume is missing from this list, so it goes to the base genre.
    case OpPers::kGetTailleSeg:
    case OpPers::kGetTailleFac:
    case OpPers::kGetTailleObj:
    case OpPers::kCreeObj:
    case OpPers::kCreeMasque:
    case OpPers::kIsMasqueCoupe:
    case OpPers::kCreeMasqueCoupe:
    case OpPers::kCreeMasqueSansCoupe:
    case OpPers::kCreeMasqueInterCoupe:
    case OpPers::kIsObjCoupe:
    case OpPers::kCreeObjCoupe:
    case OpPers::kCreeObjSansCoupe:
    case OpPers::kCreeFaceCoupe:
    case OpPers::kCreeFaceCoupeSeule:
    case OpPers::kCreeObjInterCoupe:
        return 0;
    default:
        return PersGenre::Operation(op, e, prm, masks, arg);
    }
}

// --- openings --------------------------------------------------------------------

int32_t OuvPers::Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) {
    // The opening's shape reaches the run through the `CreeVol` functions further down, so the
    // usual build and mask requests answer 0. kExactVisibleGlobal and kCreeObjMasqueCoupe are not
    // listed and go to the base genre.
    switch (op) {
    case OpPers::kGetTailleObj:
    case OpPers::kCreeObj:
    case OpPers::kCreeObjOrient:
    case OpPers::kCreeVolume:
    case OpPers::kCreeMasque:
    case OpPers::kCreeObjMasque:
    case OpPers::kCreeMasqueCoupe:
    case OpPers::kCreeMasqueSansCoupe:
    case OpPers::kCreeMasqueInterCoupe:
    case OpPers::kCreeObjCoupe:
    case OpPers::kCreeObjSansCoupe:
    case OpPers::kCreeFaceCoupe:
    case OpPers::kCreeFaceCoupeSeule:
    case OpPers::kCreeObjInterCoupe:
    case OpPers::kIsMasqueCoupe:
    case OpPers::kIsObjCoupe:
        return 0;
    default:
        return PersGenre::Operation(op, e, prm, masks, arg);
    }
}

void CreeSegReticule(Ouv& ouv, PersGroupe& groupe) {
    // Must come before the first segment is added: from then on the group is no longer empty and
    // would keep its former attributes.
    if (groupe.GetNbElem() == 0)
        groupe.SetAttribut(GetAttributPers(ouv));
    const Attribut a = GetAttributPers(ouv);
    XPoint3 av[4];
    XPoint3 ar[4];
    ouv.PointsAvAr(av, ar);
    for (int i = 0; i < 4; ++i) {
        // The mask wraps the index: after corner 3 comes 4 & 3 = 0, which closes the front and
        // back outlines.
        const int j = (i + 1) & 3;
        groupe.AjouteSeg(av[i], ar[i], a);
        groupe.AjouteSeg(av[i], av[j], a);
        groupe.AjouteSeg(ar[i], ar[j], a);
    }
}

namespace {

// Passes the outline pieces a contour mask leaves on to the visitor.
class ContourMasque : public ProcAction {
public:
    ContourMasque(const EqListe& masque, ProcAction& suite, const Attribut& a)
        : fMasque(masque), fSuite(suite), fAttribut(a) {}
    // With an empty mask the segment goes straight on and the visitor's own result is returned.
    // Otherwise the visible pieces are sent one by one and the result is 0, whatever the visitor
    // answered.
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override {
        if (fMasque.EstVide())
            return fSuite.ActionSeg(p1, p2);
        PersSeg s;
        s.Init(p1, p2, fAttribut);
        fMasque.PartVisible(s);
        if (s.EstVide())
            return 0;
        // One segment can give several calls: if its middle third is hidden, the visitor receives
        // the first third and then the last.
        for (int32_t n = 0; n < s.GetNbSousElement(); ++n)
            fSuite.ActionSeg(s.GetDebutSousElement(n), s.GetFinSousElement(n));
        return 0;
    }

private:
    // Both references are borrowed, so the mask and the visitor must outlive this object; the
    // attributes are copied.
    const EqListe& fMasque;
    ProcAction& fSuite;
    Attribut fAttribut;
};

}  // namespace

void Decompose(Ouv& ouv, EqListe& faces, EqListe& contours, ProcAction& action) {
    BipO bip[4];
    // Each face is stretched between two neighbouring edges, so anything but four edges is refused
    // before the visitor is called.
    if (ouv.GetTableau(bip, 4) != 4)
        return;
    // Runs parallel to the loop index: the face between edges 0 and 1 takes normal 4, the next
    // takes 1, then 5 and 3. A change in the order of the edges must be made here too.
    static constexpr uint32_t kNormales[4] = {4, 1, 5, 3};
    const Attribut a = GetAttributPers(ouv);
    ContourMasque contour(contours, action, a);
    for (int i = 0; i < 4; ++i) {
        const BipO& b = bip[i];
        const BipO& c = bip[(i + 1) & 3];
        // Goes along the starts and returns along the ends, so the corners follow the outline.
        // Swapping the last two would give a crossed quadrilateral.
        const XPoint3 quatre[4] = {b.GetDeb(), c.GetDeb(), c.GetFin(), b.GetFin()};
        PersFac f;
        f.Init(quatre, a);
        if (!faces.EstVide())
            faces.PartVisible(f);
        // The normal is announced before the face's pieces, so the visitor already has it when
        // they arrive.
        action.ActionNormal(ouv.GetNormal(kNormales[i]) * -1.0);
        f.BalayageSousFac(action);
        if (action.GetMode() != 2)
            f.BalayageContour(contour);
    }
}

// Builds the same four quadrilaterals as `Decompose`, but whole: no mask is applied, and they go
// straight into the group.
void CreeFacX(Ouv& ouv, PersGroupe& groupe) {
    BipO bip[4];
    if (ouv.GetTableau(bip, 4) != 4)
        return;
    const Attribut a = GetAttributPers(ouv);
    for (int i = 0; i < 4; ++i) {
        const BipO& b = bip[i];
        const BipO& c = bip[(i + 1) & 3];
        const XPoint3 quatre[4] = {b.GetDeb(), c.GetDeb(), c.GetFin(), b.GetFin()};
        groupe.AjouteFac(quatre, a);
    }
}

void CreeVol(Ouv& ouv, VolTrou& trou) {
    BipO bip[4];
    ouv.GetTableau(bip, 4);
    trou.Init(bip, 4);
    trou.SetID(ouv.GetID());
}

void CreeVol(Ouv& ouv, VolTrou& trou, int32_t exclue) {
    BipO bip[4];
    ouv.GetTableau(bip, 4);
    trou.Init(exclue, bip, 4);
    trou.SetID(ouv.GetID());
}

// The planes are set on a hole that the first call has already initialised from the edges, so the
// order of the two calls matters.
void CreeVol(Ouv& ouv, const XPlan* six, VolTrou& trou) {
    CreeVol(ouv, trou);
    trou.SetTableaux(six);
}

// Unlike the `VolTrou` forms, this one does not pass on the opening's ID: the block receives only
// planes and edges.
void CreeVol(Ouv& ouv, const XPlan* six, VolBloc& bloc) {
    BipO bip[4];
    ouv.GetTableau(bip, 4);
    bloc.Ajoute(six, bip, 4);
}

void CreeVol(Ouv& ouv, const XPlan* six, VolBloc& bloc, int32_t exclue) {
    BipO bip[4];
    ouv.GetTableau(bip, 4);
    bloc.Ajoute(six, exclue, bip, 4);
}

void CreeVol(Ouv& ouv, const XPlan* six, VolBloc& bloc, const PrmCoupe& coupe) {
    BipO bip[4];
    ouv.GetTableau(bip, 4);
    bloc.Ajoute(six, bip, 4, coupe);
}

// The block computes its own six planes before the hole is appended. They sit in a local array,
// valid only for the duration of the call.
void CreeVol(Ouv& ouv, VolBloc& bloc) {
    XPlan six[6];
    bloc.FaceTestTableaux(six);
    CreeVol(ouv, six, bloc);
}

void CreeVol(Ouv& ouv, VolBloc& bloc, int32_t exclue) {
    XPlan six[6];
    bloc.FaceTestTableaux(six);
    CreeVol(ouv, six, bloc, exclue);
}

// The genre is constructed on the first call and the same address is returned afterwards. Callers
// share it and must not delete it; the four functions below work alike.
PersGenre* GetTextePers() {
    static TextePers genre;
    return &genre;
}
PersGenre* GetPntBPers() {
    static PntBPers genre;
    return &genre;
}
PersGenre* GetGroupePers() {
    static GroupePers genre;
    return &genre;
}
PersGenre* GetRelationPers() {
    static RelationPers genre;
    return &genre;
}
PersGenre* GetOuvPers() {
    static OuvPers genre;
    return &genre;
}

}  // namespace kiv::perspective
