/*
 * Serves the perspective engine for face meshes: it tests them against masks, finds where lines
 * cross them, estimates buffer sizes, and turns them into drawn primitives, volumes and masks.
 * Operation and Requete receive an operation code and route it to the matching method, leaving
 * unknown codes to PersGenre. The methods take the mesh as an argument and walk its segments,
 * triangles and quads through shared helpers. Results go to the groups and lists reached through
 * PrmPers, to the caller's position array, or to a ProcAction. The creation methods return 0
 * whether or not they added something, so their result cannot serve as a success test.
 */
#include "perspective/MultiFacePers.h"

#include <new>

#include "database/BaseDD.h"
#include "database/ProcAction.h"
#include "elements/Bloc.h"
#include "geometry/Droite.h"
#include "geometry/Envelope.h"
#include "geometry/PVX.h"
#include "geometry/PlanProj.h"
#include "geometry/PtVecBDD.h"
#include "perspective/Attribut.h"
#include "perspective/BilanPers.h"
#include "perspective/BlocPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PersFac.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"
#include "perspective/VolFac3.h"
#include "perspective/VolGroupe.h"

namespace kiv::perspective {

namespace {

// The line is a parameter because __LINE__ has to be expanded at the place that detects the
// problem; expanded here it would give the same number for all reports.
void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPrsMltFc, "MultiFace");
}

// Triangles come first, then quads. The points sit in a local array that is gone after the call,
// so a callback must copy what it wants to keep. The walk cannot be stopped: a callback that has
// finished must ignore the remaining facets itself.
template <class F3, class F4>
void PourChaqueFacette(MultiFace& m, F3 f3, F4 f4) {
    const uint32_t n3 = m.GetNbFacette3();
    for (uint32_t i = 0; i < n3; ++i) {
        XPoint3 p[3];
        m.GetFacette3(i, p);
        f3(p);
    }
    const uint32_t n4 = m.GetNbFacette4();
    for (uint32_t i = 0; i < n4; ++i) {
        XPoint3 p[4];
        m.GetFacette4(i, p);
        f4(p);
    }
}

Envelope Boite(MultiFace& m) {
    XPoint3 lo, hi;
    m.GetEncombrement(&lo, &hi);
    Envelope e;
    e.InitMinMax(lo, hi);
    return e;
}

// Sizes are unsigned but Operation returns a signed value, so large ones are capped instead of
// turning negative: 3000000000 comes back as 2147483647.
int32_t Borne(uint32_t t) {
    return t > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(t);
}

}  // namespace

// --- queries ----------------------------------------------------------------------------

int32_t MultiFacePers::ExactVisibleGlobal(MultiFace& m, EqListe& l) {
    // The sum is made in 64 bits so that large counts cannot wrap round to 0 and pass for an empty
    // mesh. An empty mesh is reported and answered as kVI.
    if (uint64_t(m.GetNbSegment()) + m.GetNbFacette3() + m.GetNbFacette4() == 0) {
        Bug(171, __LINE__);
        return kVI;
    }
    // kND stands for no verdict yet, and is replaced by the first verdict received.
    int32_t r = kND;
    bool fini = false;
    // Merges the verdicts of the primitives. The common verdict holds while they agree; one kPA,
    // or one that differs, settles the result. For example kVI, kVI, kCA gives kPA at the third,
    // and fini then spares the remaining visibility tests.
    const auto Compte = [&](int32_t v) {
        if (fini)
            return;
        if (r == kND)
            r = v;
        if (v == kPA || v != r) {
            r = kPA;
            fini = true;
        }
    };
    PourChaqueSegment(m, [&](const XPoint3& a, const XPoint3& b) {
        const XPoint3 deux[2] = {a, b};
        if (!fini)
            Compte(l.ExactVoirB(deux));
    });
    PourChaqueFacette(
        m,
        [&](const XPoint3* p) {
            if (!fini)
                Compte(l.ExactVoirNP(3, p));
        },
        [&](const XPoint3* p) {
            if (!fini)
                Compte(l.ExactVoirNP(4, p));
        });
    // Still no verdict after the whole walk, which means that the tests themselves answered kND;
    // the mesh is then treated like an empty one.
    if (r == kND) {
        Bug(172, __LINE__);
        return kVI;
    }
    return r;
}

// Intersects the line with the plane of each facet, then keeps the point if the facet's own clip
// does not reject it. `borne` also requires the point to lie within the line's limits, `presque`
// selects the tolerant point test, and `trierToujours` asks for sorted output. Returns the number
// of positions written, which cannot exceed `max`.
int32_t MultiFacePers::Inter(MultiFace& m, const XDroite& ligne, bool borne, bool presque,
                             bool trierToujours, double* positions, int32_t max) {
    if (positions == nullptr || max <= 0 || !AvecFacettes(m))
        return 0;
    // One clip built in stack storage serves all facets, which avoids an allocation per facet.
    // SetTaille must come before the first use, since it tells the clip how much room it has.
    alignas(8) char zone[512];
    Faclip* clip = new (zone) Faclip();
    clip->SetTaille(sizeof(zone));
    int32_t n = 0;
    bool plein = false;
    const auto Essai = [&](const XPlan& plan, auto& vol) {
        if (plein)
            return;
        XPoint3 p;
        if (!ligne.IntersectionInfinie(plan, p))
            return;
        if (borne && !ligne.Contient(p))
            return;
        if (vol.EstVide())
            return;
        vol.CalculEqC(*clip);
        const int32_t r = presque ? clip->VoirPresque(p) : clip->VoirP(p);
        // Anything but kCA is a hit, so a point on the edge shared by two facets can be recorded
        // once for each of them.
        if (r == kCA)
            return;
        positions[n++] = ligne.GetPosition(p);
        // Once the array is full the later facets are skipped. The hits kept are therefore the
        // first `max` in walking order, not the nearest ones along the line.
        plein = n >= max;
    };
    PourChaqueFacette(
        m,
        [&](const XPoint3* t) {
            XPlan plan;
            plan.Init(t[0], t[1], t[2]);
            VolFac3 v;
            v.Init(t);
            Essai(plan, v);
        },
        [&](const XPoint3* q) {
            XPlan plan;
            plan.Init4(q);
            VolFac4 v;
            v.Init(q);
            Essai(plan, v);
        });
    // A full array is sorted even when the caller did not ask for it. Otherwise, without
    // trierToujours, positions stay in walking order and may contain doubles.
    if (trierToujours || plein)
        n = TriSansDouble(n, positions);
    return n;
}

// Works on the finite line from a to b with the tolerant test; the caller must not count on sorted
// positions.
int32_t MultiFacePers::InterBip(MultiFace& m, const XPoint3& a, const XPoint3& b, double* positions,
                                int32_t max) {
    XDroite d;
    d.InitFini(a, b);
    return Inter(m, d, true, true, false, positions, max);
}

// Keeps the limits carried by the line itself, uses the strict point test and sorts the result.
int32_t MultiFacePers::InterBip2(MultiFace& m, const XDroite& ligne, double* positions,
                                 int32_t max) {
    return Inter(m, ligne, true, false, true, positions, max);
}

// Rebuilding the line from a point and its direction, with `borne` false, lets hits beyond the
// original ends count. Positions are measured on the rebuilt line.
int32_t MultiFacePers::InterDroite2(MultiFace& m, const XDroite& ligne, double* positions,
                                    int32_t max) {
    XDroite d;
    d.Init(ligne.GetPoint(), ligne.GetPoint() + ligne.GetDir());
    return Inter(m, d, false, false, true, positions, max);
}

int32_t MultiFacePers::InterDroiteCoupe(MultiFace& m, const XPoint3& a, const XPoint3& b,
                                        double* positions, int32_t max, PrmPers* prm) {
    XDroite d;
    d.Init(a, b);
    const int32_t n = InterDroite2(m, d, positions, max);
    if (prm == nullptr)
        return n;
    // Removes in place the hits hidden by the section. k never passes i, so no unread position is
    // overwritten and the order is kept: if the second of three hits is hidden, the third moves to
    // index 1 and 2 is returned.
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i)
        if (prm->GetCoupe().IsAffichable(d.GetPointPosition(positions[i])) != kCA)
            positions[k++] = positions[i];
    return k;
}

// --- sizes ------------------------------------------------------------------------------

uint32_t MultiFacePers::GetTailleSeg(MultiFace& m) {
    return FoisSature(m.GetNbSegment(), PersSeg::EvalueTaille());
}

uint32_t MultiFacePers::GetTailleFac(MultiFace& m) {
    // Triangles and quads are charged the same facet size; adding the counts in 64 bits keeps the
    // sum from wrapping.
    return FoisSature(uint64_t(m.GetNbFacette3()) + m.GetNbFacette4(), PersFac::EvalueTaille());
}

uint32_t MultiFacePers::GetTailleVolume(MultiFace& m) {
    if (!AvecFacettes(m))
        return 0;
    // Beyond the room for each facet, one more element is reserved, as large as the bigger of a
    // VolFac4 and a VolGroupe. Two triangles and three quads thus need two VolFac3, three VolFac4
    // and that extra one.
    const uint32_t groupe = VolGroupe::EvalueTaille();
    const uint32_t convexe = VolFac4::EvalueTaille() > groupe ? VolFac4::EvalueTaille() : groupe;
    return AjouteSature(AjouteSature(FoisSature(m.GetNbFacette3(), VolFac3::EvalueTaille()),
                                     FoisSature(m.GetNbFacette4(), VolFac4::EvalueTaille())),
                        convexe);
}

uint32_t MultiFacePers::GetTailleMasque(MultiFace& m) {
    if (!AvecFacettes(m))
        return 0;
    // A fixed part covers the list and one clip of 11, then each triangle counts one clip of 4 and
    // each quad two. Two triangles and three quads give 2 + 2 * 3 = 8 clips of 4.
    return AjouteSature(
        EqListe::EvalueTaille() + Faclip::EvalueTaille(11),
        FoisSature(uint64_t(m.GetNbFacette3()) + 2ull * m.GetNbFacette4(), Faclip::EvalueTaille(4)));
}

uint32_t MultiFacePers::GetTailleMasqueCoupe(MultiFace& m, PrmPers& prm) {
    const uint32_t t = GetTailleMasque(m);
    if (t == 0 || prm.IsCacheSansCoupe())
        return t;
    // With a section, the full mask size is counted once per domain met by the mesh's bounding
    // box: three domains need three times t, and none needs 0.
    const int32_t d = prm.GetCoupe().GetNbDomaine3D(Boite(m));
    return d <= 0 ? 0 : FoisSature(uint64_t(d), t);
}

// --- primitives -------------------------------------------------------------------------

namespace {

void Segments(MultiFace& m, PersGroupe& g, const Attribut& a) {
    MultiFacePers::PourChaqueSegment(
        m, [&](const XPoint3& p, const XPoint3& q) { g.AjouteSeg(p, q, a); });
}

void Facettes(MultiFace& m, PersGroupe& g, const Attribut& a) {
    PourChaqueFacette(
        m, [&](const XPoint3* t) { g.AjouteFac3(t, a); },
        [&](const XPoint3* q) { g.AjouteFac(q, a); });
}

}  // namespace

// Segment attributes depend on both the mesh and the parameters, while facet attributes come from
// the mesh alone.
int16_t MultiFacePers::CreeSeg(MultiFace& m, PrmPers& prm) {
    if (prm.GetObjet() != nullptr)
        Segments(m, *prm.GetObjet(), AttributPers(m, prm));
    return 0;
}

int16_t MultiFacePers::CreeFac(MultiFace& m, PrmPers& prm) {
    if (prm.GetObjet() != nullptr)
        Facettes(m, *prm.GetObjet(), AttributPers(m));
    return 0;
}

int16_t MultiFacePers::CreeObjSansCoupe(MultiFace& m, PrmPers& prm) {
    if (m.EstVide() || (!prm.IsSeg() && !prm.IsFac()))
        return 0;
    // The primitives are put in a sub-object opened inside prm, which AjouteSousObjet attaches to
    // the parent once it is filled. If it cannot be opened, nothing is added.
    PrmPers p2;
    if (p2.InitSousObjet(prm) == 0) {
        Bug(181, __LINE__);
        return 0;
    }
    if (p2.IsSeg())
        Segments(m, *p2.GetObjet(), AttributPers(m, prm));
    if (p2.IsFac())
        Facettes(m, *p2.GetObjet(), AttributPers(m));
    prm.AjouteSousObjet();
    return 0;
}

int16_t MultiFacePers::CreeObjCoupe(MultiFace& m, PrmPers& prm) {
    if (m.EstVide() || (!prm.IsSeg() && !prm.IsFac()))
        return 0;
    PrmPers p2;
    if (p2.InitSousObjet(prm) == 0) {
        Bug(180, __LINE__);
        return 0;
    }
    // The cut faces and the slices between planes all go through p2, so they end up in one
    // sub-object. Planes and slices the section marks as unused are passed over.
    const PrmCoupe& coupe = prm.GetCoupe();
    for (int32_t k = 0; k < coupe.GetNbPlan(); ++k)
        if (coupe.IsUtilePlan(k))
            m.CreeFaceCoupe(p2, k);
    for (int32_t k = 0; k < coupe.GetNbInterPlan(); ++k)
        if (coupe.IsUtileInterPlan(k))
            m.CreeObjInterCoupe(p2, k);
    prm.AjouteSousObjet();
    return 0;
}

int16_t MultiFacePers::CreeFaceCoupeSeule(MultiFace& m, PrmPers& prm, int32_t k) {
    if (m.EstVide() || (!prm.IsSeg() && !prm.IsFac()) || prm.GetObjet() == nullptr)
        return 0;
    // The group is prepared in the place following the object's current content and does not
    // belong to the object until AjouteLeSuivant is called at the end.
    PersGroupe* g = prm.GetObjet()->GetSGroupe();
    if (g == nullptr) {
        Bug(182, __LINE__);
        return 0;
    }
    XPlan plan;
    prm.GetCoupe().GetPlan(plan, k);
    const Attribut seg = AttributPers(m, prm);
    const Attribut fac = AttributPers(m);
    if (prm.IsSeg())
        PourChaqueSegment(m, [&](const XPoint3& a, const XPoint3& b) {
            const XPoint3 deux[2] = {a, b};
            if (plan.ContientPresque(2, deux))
                g->AjouteSeg(a, b, seg);
        });
    // A facet can contribute twice: as a facet when it lies in the plane, and as a segment where
    // the plane meets its contour. The two depend on separate flags, so one may be asked without
    // the other.
    const auto Facette = [&](const XPoint3* p, int32_t n) {
        if (prm.IsFac() && plan.ContientPresque(n, p)) {
            if (n == 3)
                g->AjouteFac3(p, fac);
            else
                g->AjouteFac(p, fac);
        }
        if (prm.IsSeg()) {
            XPoint3 deux[2];
            if (GetBipointContour(plan, deux, p, n))
                g->AjouteSeg(deux[0], deux[1], seg);
        }
    };
    PourChaqueFacette(
        m, [&](const XPoint3* t) { Facette(t, 3); }, [&](const XPoint3* q) { Facette(q, 4); });
    // Leaving before AjouteLeSuivant abandons the empty group, so a plane that misses the mesh
    // leaves nothing in the object.
    if (g->GetNbElem() == 0)
        return 0;
    // The plane's own attributes are applied to the group once it is filled, over those given to
    // the single elements.
    ModifAttribut mod;
    prm.GetCoupe().GetAttributPlan(mod, k);
    g->Modifier(mod);
    prm.GetObjet()->AjouteLeSuivant();
    return 0;
}

// --- volume and masks -------------------------------------------------------------------

int16_t MultiFacePers::CreeVolume(MultiFace& m, PrmPers& prm) {
    VolGroupe* g = prm.GetVolume();
    if (!AvecFacettes(m) || g == nullptr)
        return 0;
    // Room for a group is checked before the sub-group is taken; if it is lacking, the mesh
    // contributes no volume.
    if (g->IsNotTailleDispo(VolGroupe::EvalueTaille()))
        return 0;
    VolGroupe* s = g->GetSGroupe();
    if (s == nullptr)
        return 0;
    s->SetProprio(int32_t(m.GetID()));
    PourChaqueFacette(
        m, [&](const XPoint3* t) { s->AjouteFac3(t); },
        [&](const XPoint3* q) { s->AjouteFac4(q); });
    g->AjouteLeSuivant();
    return 0;
}

namespace {

// Common frame of the mask builders: opens a sub-list, puts the mesh's global mask in it, lets m3
// or m4 add the masks of each facet, then attaches the list to prm. The two reference numbers tell
// the callers apart in the reports.
template <class Masque3, class Masque4>
int16_t Masques(MultiFace& m, PrmPers& prm, int32_t refObs, int32_t refListe, Masque3 m3,
                Masque4 m4) {
    if (!MultiFacePers::AvecFacettes(m))
        return 0;
    if (prm.GetObs().IsNul()) {
        Bug(refObs, __LINE__);
        return 0;
    }
    PrmPers sous;
    if (sous.InitSousMasque(prm, prm.GetCacheInt(), m.GetID()) == 0) {
        Bug(refListe, __LINE__);
        return 0;
    }
    m.CreeMasqueGlobal(sous);
    PourChaqueFacette(
        m,
        [&](const XPoint3* t) {
            VolFac3 v;
            v.Init(t);
            m3(v, sous);
        },
        [&](const XPoint3* q) {
            VolFac4 v;
            v.Init(q);
            m4(v, sous);
        });
    prm.AjouteSousMasque();
    return 0;
}

}  // namespace

int16_t MultiFacePers::CreeMasque(MultiFace& m, PrmPers& prm) {
    // Being generic, the one lambda serves both VolFac3 and VolFac4. The parameters' IsCacheInt
    // decides between the facet's view equations and their opposite form.
    const auto Vue = [](auto& v, PrmPers& p) {
        if (p.GetMasque() == nullptr)
            return;
        if (p.IsCacheInt())
            v.CalculEqV(*p.GetMasque(), p.GetObs());
        else
            v.CalculAntiEq(*p.GetMasque(), p.GetObs());
    };
    return Masques(m, prm, 174, 175, Vue, Vue);
}

int16_t MultiFacePers::CreeMasqueSansCoupe(MultiFace& m, PrmPers& prm) {
    const auto Run = [](auto& v, PrmPers& p) { v.CalculMasque(p); };
    return Masques(m, prm, 176, 177, Run, Run);
}

int16_t MultiFacePers::CreeMasqueInterCoupe(MultiFace& m, PrmPers& prm, int32_t tranche) {
    // The slice number is captured by value and passed on with each facet, as Masques itself knows
    // nothing of slices.
    const auto Tranche = [tranche](auto& v, PrmPers& p) { v.CalculMasqueInterCoupe(p, tranche); };
    return Masques(m, prm, 178, 179, Tranche, Tranche);
}

bool MultiFacePers::IsMasqueCoupe(MultiFace& m, PrmPers& prm) {
    if (!AvecFacettes(m))
        return false;
    return prm.GetCoupe().IsOpaque(Boite(m)) != kVI;
}

int16_t MultiFacePers::CreeMasqueCoupe(MultiFace& m, PrmPers& prm) {
    if (!AvecFacettes(m))
        return 0;
    const PrmCoupe& coupe = prm.GetCoupe();
    // The bounding box decides for the whole mesh: kVI means no mask, kCA means the uncut masks
    // will do. Otherwise each opaque slice gets its own sub-list, so with slices 0 and 2 opaque
    // out of three, two are built.
    const int32_t r = coupe.IsOpaque(Boite(m));
    if (r == kVI)
        return 0;
    if (r == kCA)
        return CreeMasqueSansCoupe(m, prm);
    for (int32_t k = 0; k < coupe.GetNbInterPlan(); ++k)
        if (coupe.IsOpaque(k))
            CreeMasqueInterCoupe(m, prm, k);
    return 0;
}

// --- the geometry visitor ---------------------------------------------------------------

int16_t MultiFacePers::DoSegFac34(MultiFace& m, ProcAction& action) {
    int16_t r = 0;
    // Keeps the last non-zero answer without stopping the visit: answers 0, 2, 0, 5, 0 return 5.
    const auto Garde = [&](int16_t v) {
        if (v != 0)
            r = v;
    };
    // When the father is a block, its face normal is sent once, ahead of the geometry, and holds
    // for the whole mesh. The facets then send no normal of their own.
    bool commune = false;
    BaseDD* base = m.GetBase();
    if (m.GetIDPere() != 0 && base != nullptr) {
        ElemBase* pere = base->GetElem(m.GetIDPere());
        base->Unlock();
        if (pere != nullptr && pere->GetType() == ElemType::kBloc) {
            commune = true;
            Garde(
                action.ActionNormal(static_cast<Bloc*>(pere)->GetNormal(uint32_t(m.GetTypeMF()))));
        }
    }
    // Segments are left out only when the normal is common and the action is in mode 2; a mesh
    // without a father block sends them in all modes.
    if (!commune || action.GetMode() != 2)
        PourChaqueSegment(
            m, [&](const XPoint3& a, const XPoint3& b) { Garde(action.ActionSeg(a, b)); });
    PourChaqueFacette(
        m,
        [&](const XPoint3* t) {
            if (!commune)
                Garde(action.ActionNormal(GetNormal3(t).GetUnitaire()));
            Garde(action.ActionFac3(t[0], t[1], t[2]));
        },
        [&](const XPoint3* q) {
            // A quad's normal comes from the plane fitted to its four points, whereas a triangle's
            // comes directly from its three corners.
            if (!commune) {
                XPlan plan;
                plan.Init4(q);
                Garde(action.ActionNormal(plan.GetNormal().GetUnitaire()));
            }
            Garde(action.ActionFac4(q[0], q[1], q[2], q[3]));
        });
    return r;
}

// --- the kind ---------------------------------------------------------------------------

int32_t MultiFacePers::Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks,
                                 int32_t arg) {
    // The cast is unchecked: the caller must pass an element that really is a MultiFace.
    MultiFace& m = static_cast<MultiFace&>(element);
    // The plain sizes depend on the mesh alone, so they are answered before the test on prm and
    // work with a null one.
    switch (op) {
        case OpPers::kGetTailleSeg:
            return Borne(GetTailleSeg(m));
        case OpPers::kGetTailleFac:
            return Borne(GetTailleFac(m));
        case OpPers::kGetTailleVolume:
            return Borne(GetTailleVolume(m));
        case OpPers::kGetTailleMasque:
            return Borne(GetTailleMasque(m));
        default:
            break;
    }
    if (prm == nullptr)
        return PersGenre::Operation(op, element, prm, masks, arg);
    switch (op) {
        case OpPers::kGetTailleMasqueCoupe:
            return Borne(GetTailleMasqueCoupe(m, *prm));
        case OpPers::kCreeSeg:
            return CreeSeg(m, *prm);
        case OpPers::kCreeFac:
            return CreeFac(m, *prm);
        case OpPers::kCreeVolume:
            return CreeVolume(m, *prm);
        case OpPers::kCreeMasque:
            return CreeMasque(m, *prm);
        case OpPers::kIsMasqueCoupe:
            return IsMasqueCoupe(m, *prm) ? 1 : 0;
        case OpPers::kCreeMasqueCoupe:
            return CreeMasqueCoupe(m, *prm);
        case OpPers::kCreeMasqueSansCoupe:
            return CreeMasqueSansCoupe(m, *prm);
        case OpPers::kCreeMasqueInterCoupe:
            return CreeMasqueInterCoupe(m, *prm, arg);
        case OpPers::kCreeObjCoupe:
            return CreeObjCoupe(m, *prm);
        case OpPers::kCreeObjSansCoupe:
            return CreeObjSansCoupe(m, *prm);
        case OpPers::kCreeFaceCoupeSeule:
            return CreeFaceCoupeSeule(m, *prm, arg);
        default:
            return PersGenre::Operation(op, element, prm, masks, arg);
    }
}

int32_t MultiFacePers::Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) {
    MultiFace& m = static_cast<MultiFace&>(element);
    switch (op) {
        case OpPers::kExactVisibleGlobal:
            // Without a mask list there is nothing to test against, so the caller's own default is
            // returned.
            return q.masks != nullptr ? ExactVisibleGlobal(m, *q.masks) : q.defaut;
        case OpPers::kInterBip:
        case OpPers::kInterBipSO:
            return q.a != nullptr && q.b != nullptr ? InterBip(m, *q.a, *q.b, q.positions, q.max)
                                                    : 0;
        case OpPers::kInterDroite: {
            if (q.a == nullptr || q.b == nullptr)
                return 0;
            XDroite d;
            d.Init(*q.a, *q.b);
            return InterDroite2(m, d, q.positions, q.max);
        }
        // A null q.prm is allowed here: the crossings are then returned without the section
        // filter.
        case OpPers::kInterDroiteCoupe:
            return q.a != nullptr && q.b != nullptr
                       ? InterDroiteCoupe(m, *q.a, *q.b, q.positions, q.max, q.prm)
                       : 0;
        case OpPers::kInterBip2:
            return q.droite != nullptr ? InterBip2(m, *q.droite, q.positions, q.max) : 0;
        case OpPers::kInterDroite2:
            return q.droite != nullptr ? InterDroite2(m, *q.droite, q.positions, q.max) : 0;
        default:
            return PersGenre::Requete(op, element, q);
    }
}

// One instance, built on first use, is shared by all callers; they must not delete it.
MultiFacePers& GetMultiFacePers() {
    static MultiFacePers genre;
    return genre;
}

PersGenre* GenreMultiFacePers() {
    return &GetMultiFacePers();
}

}  // namespace kiv::perspective
