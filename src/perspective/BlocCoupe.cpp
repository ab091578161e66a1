/*
 * Turns the meeting of a block with the section planes and slabs of a run into result faces and
 * segments. For a plane, a face enclosing the crossings is built, trimmed by the block's volume,
 * given its attributes and added to the run's group; where no face exists, single lines are tried.
 * For a slab, the block's ordinary objects are produced in a sub-run and masked down to the slab.
 * CreeObjCoupeBis drives both in one sub-group, which joins the caller's run at the very end.
 */
#include "perspective/BlocCoupe.h"

#include <new>

#include "elements/Bloc.h"
#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "geometry/PlanProj.h"
#include "perspective/Attribut.h"
#include "perspective/BilanPers.h"
#include "perspective/BlocInter.h"
#include "perspective/EnvelopePers.h"
#include "perspective/EqListe.h"
#include "perspective/PFace4.h"
#include "perspective/PHachure.h"
#include "perspective/PersFac.h"
#include "perspective/PersFace.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmCoupe.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"

namespace kiv::perspective {

namespace {

const char* const kFichier = "Source/S2/Pers/S/PrsBloc";
const char* const kClasse = "Bloc (2)";

// Room of the section face's cut record on the stack, in bytes.
constexpr size_t kOctetsFace = 16384;
constexpr uint32_t kTailleListe = 8192;

void Coins(const Bloc& bloc, XPoint3* b, XPoint3* t) { static_cast<const BlocGeo&>(bloc).GetPtBasHaut(b, t); }

// The crossings of the plane with the twelve edges, in the order bottom
// edge, vertical, top edge for each corner; their count.
int32_t Croisements(const Bloc& bloc, const XPlan& plan, XPoint3* out) {
    XPoint3 b[4], t[4];
    Coins(bloc, b, t);
    return CroisementsHexaedre(b, t, plan, out);
}

// The box of the eight corners is tested first, so a plane that does not straddle it is dismissed
// before any edge is crossed. The face encloses the section and can be larger than it, so
// CoupeFaceVolume has to trim it afterwards.
template <class Face>
bool FaceEnglobante(const Bloc& bloc, Face& face, const XPlan& plan) {
    XPoint3 b[4], t[4];
    Coins(bloc, b, t);
    Envelope e;
    e.Init(4, b);
    e.Ajoute(4, t);
    if (e.VisibleGlobal(plan) != kPA)
        return false;
    face.Init();
    return FaceEnglobanteHexaedre(b, t, plan, face);
}

template <class Face>
void CoupeFace(const VolBloc& volume, Face& face) {
    alignas(16) unsigned char zone[kTailleListe];
    EqListe* l = ::new (zone) EqListe();
    l->Init(kTailleListe, kCA);
    l->AjouteFixe(kPA);
    // What lies outside the block or in one of its holes is hidden.
    volume.CalculEqC(*l);
    face.PartVisible(*l);
    l->~EqListe();
}

}  // namespace

bool FacePose(const Bloc& bloc, PersFace& face, const XPlan& plan) {
    for (int32_t n = 0; n < 6; ++n) {
        PFace4 f;
        Contour1Face(bloc, f, n);
        if (plan.ContientPresque(4, f.GetPoints())) {
            face.Init(f.GetPoints());
            return true;
        }
    }
    return false;
}

bool GrandeFaceCoupe(const Bloc& bloc, PersFace& face, const XPlan& plan) {
    return FaceEnglobante(bloc, face, plan);
}

bool GrandeFaceCoupe(const Bloc& bloc, PersFac& face, const XPlan& plan) {
    return FaceEnglobante(bloc, face, plan);
}

bool AretePose(const Bloc& bloc, PersSeg& seg, const XPlan& plan) {
    XPoint3 b[4], t[4];
    Coins(bloc, b, t);
    XPoint3 aretes[12][2];
    for (int32_t i = 0; i < 4; ++i) {
        // The next corner round, with 3 wrapping to 0. Slots 0 to 3 hold the verticals, 4 to 7 the
        // bottom edges and 8 to 11 the top ones, which sets the order of the search.
        const int32_t s = (i + 1) % 4;
        aretes[i][0] = b[i];
        aretes[i][1] = t[i];
        aretes[4 + i][0] = b[i];
        aretes[4 + i][1] = b[s];
        aretes[8 + i][0] = t[i];
        aretes[8 + i][1] = t[s];
    }
    for (const auto& a : aretes) {
        if (plan.ContientPresque(2, a)) {
            seg.Init(a[0], a[1]);
            return true;
        }
    }
    return false;
}

bool AreteCoupe(const Bloc& bloc, PersSeg& seg, const XPlan& plan) {
    XPoint3 croisements[12];
    const int32_t n = Croisements(bloc, plan, croisements);
    XPoint3 deux[2];
    // A single crossing gives no segment; with two or more, GetFaceAplatie decides whether they
    // lie along a line and supplies its two ends.
    if (n < 2 || !GetFaceAplatie(deux, croisements, n))
        return false;
    seg.Init(deux[0], deux[1]);
    return true;
}

void CoupeFaceVolume(const VolBloc& volume, PersFace& face) { CoupeFace(volume, face); }

void CoupeFaceVolume(const VolBloc& volume, PersFac& face) { CoupeFace(volume, face); }

// Tries for a section face first and falls back on single lines when there is none. A face that is
// found but comes out empty after the cut, as when the plane meets the block wholly within an
// opening, yields nothing and does not lead to the fallback.
void CreeFaceCoupeSeuleBis(const Bloc& bloc, PrmPers& prm, int32_t k, const Attribut& attributFac,
                           const Attribut& attributSeg, const EqListe* filtre) {
    PersGroupe* groupe = prm.GetObjet();
    const PrmCoupe& coupe = prm.GetCoupe();
    if (groupe == nullptr || k < 0 || k >= coupe.GetNbPlan())
        return;
    XPlan plan;
    coupe.GetPlan(plan, k);
    ModifAttribut modif;
    coupe.GetAttributPlan(modif, k);
    // The plane's override for segments, with the run's fixed segment
    // colour when it has one.
    ModifAttribut modifSeg(modif);
    if (prm.IsCouleurSegFixe())
        modifSeg.SetCouleurFixe(prm.GetCouleurSegFixe());
    const bool hachure = modif.GetHachure() != 0;
    // An empty filter is treated like a null one, so the unfiltered calls below are used.
    const EqListe* l = filtre != nullptr && !filtre->EstVide() ? filtre : nullptr;

    // One static buffer serves every call, so this function must not be entered again before the
    // face's destructor at the end has run.
    alignas(16) static unsigned char zoneFace[kOctetsFace];
    PersFace* face = ::new (zoneFace) PersFace();
    face->Init(static_cast<uint32_t>(sizeof zoneFace));
    if (FacePose(bloc, *face, plan) || GrandeFaceCoupe(bloc, *face, plan)) {
        alignas(16) unsigned char zone[kTailleZoneInter];
        VolBloc* v = RemplirVolBloc(bloc, zone);
        // A face lying in the plane is cut as well, which takes the openings out of it.
        CoupeFaceVolume(*v, *face);
        v->~VolBloc();
        if (!face->EstVide()) {
            if (hachure) {
                PHachure h;
                h.Init(modif.GetHachure(), modif.GetBaseHachure());
                face->SetHachure(h);
                face->SetTypeFace(kFaceHachure);
            } else {
                face->SetTypeFace(kFaceSimple);
            }
            if (prm.IsFac()) {
                // The override changes the attribute already on the face, so SetAttribut comes
                // first; the other way round it would be overwritten.
                face->SetAttribut(attributFac);
                face->Modifier(modif);
                groupe->Ajoute(*face);
            } else if (prm.IsSeg() && hachure) {
                // A hatched section still shows its hatch in a run of
                // lines only.
                ModifAttribut m(modif);
                if (prm.IsCouleurSegFixe())
                    m.SetCouleurSegFixe(prm.GetCouleurSegFixe());
                face->SetAttribut(attributFac);
                face->Modifier(m);
                groupe->Ajoute(*face);
            }
            // The same face record now receives the segment attribute, so this step has to follow
            // the adding of the face itself.
            if (prm.IsSeg()) {
                face->SetAttribut(attributSeg);
                face->Modifier(modifSeg);
                if (l != nullptr)
                    face->GetSegContour(*groupe, l);
                else
                    face->GetSegContour(*groupe);
            }
        }
    } else if (prm.IsSeg()) {
        alignas(16) unsigned char zoneSeg[kTailleZoneInter];
        PersSeg* s = ::new (zoneSeg) PersSeg();
        s->SetTaille(kTailleZoneInter);
        if (AretePose(bloc, *s, plan)) {
            s->SetAttribut(attributSeg);
            s->Modifier(modifSeg);
            if (l != nullptr)
                s->PartVisible(*l);
            if (!s->EstVide())
                groupe->AjouteSeg(*s);
        }
        // The record is emptied and given its room again for a second use. The grazing line is
        // looked for whether or not an edge was found, and goes in without the filter.
        s->Init();
        s->SetTaille(kTailleZoneInter);
        if (AreteCoupe(bloc, *s, plan)) {
            s->SetAttribut(attributSeg);
            s->Modifier(modifSeg);
            groupe->AjouteSeg(*s);
        }
        s->~PersSeg();
    }
    face->~PersFace();
}

// Unlike CreeFaceCoupeSeuleBis, it does not look for a face lying in the plane, and it takes the
// outline filter from the block's own volume rather than from the caller.
void CreeFaceCoupeSeule(const Bloc& bloc, PrmPers& prm, int32_t k, const Attribut& attributFac,
                        const Attribut& attributSeg) {
    PersGroupe* groupe = prm.GetObjet();
    const PrmCoupe& coupe = prm.GetCoupe();
    if (groupe == nullptr || k < 0 || k >= coupe.GetNbPlan())
        return;
    XPlan plan;
    coupe.GetPlan(plan, k);
    alignas(16) static unsigned char zoneFacette[kOctetsFace];
    PersFac* f = ::new (zoneFacette) PersFac();
    f->Init(static_cast<uint32_t>(sizeof zoneFacette));
    if (GrandeFaceCoupe(bloc, *f, plan)) {
        alignas(16) unsigned char zone[kTailleZoneInter];
        VolBloc* v = RemplirVolBloc(bloc, zone);
        CoupeFaceVolume(*v, *f);
        ModifAttribut modif;
        coupe.GetAttributPlan(modif, k);
        if (!f->EstVide() && prm.IsFac()) {
            f->SetAttribut(attributFac);
            f->Modifier(modif);
            groupe->Ajoute(*f);
        }
        if (!f->EstVide() && prm.IsSeg()) {
            f->SetAttribut(attributSeg);
            f->Modifier(modif);
            alignas(16) unsigned char zoneListe[kTailleListe];
            EqListe* l = ::new (zoneListe) EqListe();
            l->Init(kTailleListe, kCA);
            l->AjouteFixe(kPA);
            // The volume is still needed here, which is why it is destroyed after the outline and
            // not right after the cut.
            v->MasqueFiltreRaccord(l);
            if (l->EstVide())
                f->GetSegContour(*groupe);
            else
                f->GetSegContour(*groupe, l);
            l->~EqListe();
        }
        v->~VolBloc();
    }
    f->~PersFac();
}

void CreeFaceCoupeBis(const Bloc& bloc, PrmPers& prm, int32_t k, const Attribut& attributFac,
                      const Attribut& attributSeg, const EqListe* filtre) {
    if (!prm.GetCoupe().IsUtilePlan(k)) {
        gBilanPers.SetBug(575, 2253, kFichier, kClasse);
        return;
    }
    CreeFaceCoupeSeuleBis(bloc, prm, k, attributFac, attributSeg, filtre);
}

// The order matters: the sub-run is filled, cut down to the slab, given its overrides, then
// attached to prm. The early returns come before AjouteSousObjet, so they attach nothing.
void CreeObjInterCoupeBis(const Bloc& bloc, PrmPers& prm, int32_t k, ObjetsSansCoupe objets) {
    const PrmCoupe& coupe = prm.GetCoupe();
    if (!coupe.IsUtileInterPlan(k)) {
        gBilanPers.SetBug(576, 2266, kFichier, kClasse);
        return;
    }
    PrmPers p2;
    if (p2.InitSousObjet(prm) == 0) {
        gBilanPers.SetBug(577, 2267, kFichier, kClasse);
        return;
    }
    if (!coupe.IsOpaque(k))
        p2.UnSetFac();
    if (objets != nullptr)
        objets(bloc, p2);
    // Only what lies in the slab stays.
    alignas(16) unsigned char zone[kTailleListe];
    EqListe* l = ::new (zone) EqListe();
    l->Init(kTailleListe, kCA);
    l->AjouteFixe(kPA);
    p2.SetMasque(l);
    coupe.CreeMasqueInterPlan(p2, k);
    p2.CalculVisible();
    // Detached before the list is destroyed, or p2 would keep a pointer to a dead object.
    p2.SetMasque();
    l->~EqListe();
    ModifAttribut modif;
    coupe.GetAttributInter(modif, k);
    p2.ModifierObjet(modif);
    // Applied after the slab's override, so that the run's fixed colour wins on the segments.
    if (prm.IsCouleurSegFixe()) {
        modif.SetCouleurFixe(prm.GetCouleurSegFixe());
        p2.ModifierSeg(modif);
    }
    prm.AjouteSousObjet();
}

void CreeObjCoupeBis(const Bloc& bloc, PrmPers& prm, const Attribut& attributFac, const Attribut& attributSeg,
                     const EqListe* filtre, ObjetsSansCoupe objets) {
    PrmPers p2;
    if (p2.InitSousObjet(prm) == 0) {
        gBilanPers.SetBug(574, 2201, kFichier, kClasse);
        return;
    }
    const PrmCoupe& coupe = prm.GetCoupe();
    // The callees read the section from p2, so the sub-run has to carry the same planes and slabs
    // as prm for k to mean the same there.
    for (int32_t k = 0; k < coupe.GetNbPlan(); ++k)
        if (coupe.IsUtilePlan(k))
            CreeFaceCoupeSeuleBis(bloc, p2, k, attributFac, attributSeg, filtre);
    // Each shown slab opens a sub-run of p2 in turn, so its objects end up in a group nested in
    // the block's own. A slab that fails is reported and the loop goes on.
    for (int32_t k = 0; k < coupe.GetNbInterPlan(); ++k)
        if (coupe.IsUtileInterPlan(k))
            CreeObjInterCoupeBis(bloc, p2, k, objets);
    prm.AjouteSousObjet();
}

}  // namespace kiv::perspective
