/*
 * Answers a perspective run's requests about contours: room needed, segments, facets and masks.
 * Operation first serves the requests that need no run parameters, then those that do, and hands
 * the rest to the base class. The creators walk the contour with visitor objects or edge by edge
 * and write into the group or mask list that PrmPers carries. A mask member is taken from its
 * list, filled, then accepted with AjouteLeSuivant, in that order. The services at the end reuse
 * the clip code on a list placed in memory supplied by the caller.
 */
#include "perspective/ContourPers.h"

#include <new>

#include "database/BaseDD.h"
#include "elements/Contour.h"
#include "elements/StyleHachure.h"
#include "geometry/Envelope.h"
#include "geometry/PVec3.h"
#include "geometry/Plan.h"
#include "geometry/PtVecBDD.h"
#include "perspective/AireContour.h"
#include "perspective/Attribut.h"
#include "perspective/BilanPers.h"
#include "perspective/BlocPers.h"
#include "perspective/CerclePers.h"
#include "perspective/CoupSeg.h"
#include "perspective/EqConcave.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PersFac.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"
#include "perspective/ProcActionP.h"

namespace kiv::perspective {

namespace {

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersBDDC, "Contour");
}

// Sizes are summed in 64 bits and bounded here before they become a signed 32-bit answer. Two
// sizes of 2147483647 add up to 4294967294, which a plain cast would turn into -2; here the result
// is 2147483647.
int32_t Borne(uint64_t t) {
    return t > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(t);
}

// Calls f(a, b) for each edge of the first sub-element's closed outline.
template <class F>
int32_t PourChaqueArete(Contour& c, F f) {
    SousElContour* s = nullptr;
    if (!c.GetSousElem(nullptr, &s))
        return 0;
    const int32_t n = Contour::NbPointsStockes(s);
    if (n < 2)
        return 0;
    XPoint3 premier, a;
    c.GetPnt(s, premier, 0);
    a = premier;
    for (int32_t i = 1; i <= n; ++i) {
        // The last pass keeps b on the first point, which closes the outline: four points give
        // (p0,p1), (p1,p2), (p2,p3), (p3,p0). If the last stored point repeats the first, that
        // closing edge has zero length.
        XPoint3 b = premier;
        if (i < n)
            c.GetPnt(s, b, i);
        f(a, b);
        a = b;
    }
    return n;
}

}  // namespace

// --- kinds of fill ----------------------------------------------------------------------

int32_t ContourPers::GenreStyle(Contour& c) {
    StyleHachure style;
    // A contour whose style is not found must be treated the same way everywhere: CreeObj then
    // draws it with segments, and IsOpaque keeps it from masking.
    return c.GetStyle(style) ? style.GetGenre() : StyleHachure::kHachure;
}

bool ContourPers::IsOpaque(Contour& c) {
    if ((c.GetFlags() & Contour::kRempli) == 0)
        return false;
    StyleHachure style;
    return c.GetStyle(style) && style.GetGenre() == StyleHachure::kMotif;
}

bool ContourPers::IsHachure(Contour& c) {
    if ((c.GetFlags() & Contour::kRempli) == 0)
        return false;
    StyleHachure style;
    return !c.GetStyle(style) || style.GetGenre() == StyleHachure::kHachure;
}

// --- plane, face and attribute ----------------------------------------------------------

bool ContourPers::GetPlanSupport(Contour& c, XPlan& plan) {
    if (!c.IsPlan())
        return false;
    c.GetPlan(plan, 0);
    // A contour may pass IsPlan and still give a plane with an empty normal, which cannot carry a
    // face, so it is refused too.
    return !plan.GetNormal().EstVide();
}

bool ContourPers::GetFaceEnglobante(Contour& c, XPoint3* quatre) {
    XPlan plan;
    if (!GetPlanSupport(c, plan)) {
        Bug(201, __LINE__);
        return false;
    }
    // The visitor needs the plane before the walk and gives the four points after it. On a false
    // answer quatre must not be used.
    FaceEnglobante v;
    v.Init(plan);
    if (c.DoExplosionContour(v) != 0) {
        Bug(748, __LINE__);
        return false;
    }
    return v.GetEnglobante(quatre);
}

void ContourPers::SetAttributHachure(Contour& c, Attribut& a) {
    a.Init();
    // Solid colour is tested before the style because it needs none. Segments and facets then take
    // their colours from two separate settings of the contour, whereas a style gives one colour.
    if ((c.GetFlags() & Contour::kCouleurPleine) != 0) {
        a.SetTexture(0);
        a.SetEpais(0);
        a.SetBrosse(0);
        a.SetLayer(c.GetCalque());
        a.SetCouleurSeg(c.GetCouleur(0));
        a.SetCouleurFac(c.GetCouleurInt());
        return;
    }
    StyleHachure style;
    if (!c.GetStyle(style)) {
        // Without a style the contour's ordinary attribute replaces the hatching one, so the
        // caller can go on after the report.
        a = AttributPers(c);
        Bug(747, __LINE__);
        return;
    }
    a.SetTexture(style.GetTypeTrait());
    a.SetEpais(style.GetEpaisseur());
    a.SetBrosse(static_cast<uint32_t>(style.GetMotif()));
    a.SetLayer(c.GetCalque());
    a.SetCouleur(style.GetCouleur(nullptr, 1));
}

bool ContourPers::Converti(Contour& c, PersFac& f) {
    XPoint3 quatre[4];
    if (!GetFaceEnglobante(c, quatre))
        return false;
    Attribut a;
    SetAttributHachure(c, a);
    f.Init(quatre, a);
    // f starts as the whole enclosing face, and the walk then carves it edge by edge. If the walk
    // fails, f already holds a face that may be only partly carved, so a caller must drop it on
    // false, as CreeFac does.
    ProcActionConcave v;
    v.Init(&f);
    if (c.DoExplosionContour(v) != 0) {
        Bug(0, __LINE__);
        return false;
    }
    return true;
}

bool ContourPers::GetProche(Contour& c, XPoint3& p) {
    ProcActionPointProche v;
    v.Init(p);
    // A failed walk is reported but does not end the search: a point found before the failure
    // still counts. p is both the point to start from and the result, and keeps its value when
    // false is returned.
    if (c.DoExplosionContourBase(v) != 0)
        Bug(749, __LINE__);
    if (!v.AUnPoint())
        return false;
    p = v.GetPointProche();
    return true;
}

// --- masks ------------------------------------------------------------------------------

void ContourPers::GetFac(Contour& c, EqListe& l, const XPoint3& oeil, const XVecteur3& v) {
    EqConcave* m = l.GetSEqConcave();
    if (m == nullptr) {
        Bug(0, __LINE__);
        return;
    }
    // The order of these two states is what separates a mask from a clip: GetClip passes the same
    // pair reversed and walks the same edges.
    m->SetVue(kCA, kVI);
    PourChaqueArete(c, [&](const XPoint3& a, const XPoint3& b) { m->AjouteFaceContour(a, b, oeil, v); });
    l.AjouteLeSuivant();
}

void ContourPers::GetFac(Contour& c, EqListe& l, const XVecteur3& dir, const XVecteur3& v) {
    EqConcave* m = l.GetSEqConcave();
    if (m == nullptr) {
        Bug(0, __LINE__);
        return;
    }
    m->SetVue(kCA, kVI);
    PourChaqueArete(c, [&](const XPoint3& a, const XPoint3& b) { m->AjouteFaceContour(a, b, dir, v); });
    l.AjouteLeSuivant();
}

int32_t ContourPers::GetClip(Contour& c, EqListe& l, const XPoint3& oeil, const XVecteur3& v) {
    EqConcave* m = l.GetSEqConcave();
    if (m == nullptr) {
        Bug(942, __LINE__);
        return 0;
    }
    m->SetVue(kVI, kCA);
    PourChaqueArete(c, [&](const XPoint3& a, const XPoint3& b) {
        // An edge of zero length has no direction from which to build a face, so it is reported
        // and left out. It occurs, for instance, when the last stored point repeats the first.
        if (a == b)
            Bug(943, __LINE__);
        else
            m->AjouteFaceContour(a, b, oeil, v);
    });
    // The member is accepted even when no edge was kept, so the count is the caller's way to
    // notice an empty clip; ConstruireMasque relies on it.
    const int32_t n = m->GetNbElem();
    l.AjouteLeSuivant();
    return n;
}

int32_t ContourPers::GetClip(Contour& c, EqListe& l, const XVecteur3& dir, const XVecteur3& v) {
    EqConcave* m = l.GetSEqConcave();
    if (m == nullptr) {
        Bug(940, __LINE__);
        return 0;
    }
    m->SetVue(kVI, kCA);
    PourChaqueArete(c, [&](const XPoint3& a, const XPoint3& b) {
        if (a == b)
            Bug(941, __LINE__);
        else
            m->AjouteFaceContour(a, b, dir, v);
    });
    const int32_t n = m->GetNbElem();
    l.AjouteLeSuivant();
    return n;
}

void ContourPers::CreeMasque(Contour& c, EqListe& l, const PVec3& obs) {
    SousElContour* s = nullptr;
    if (!c.GetSousElem(nullptr, &s) || Contour::NbPointsStockes(s) < 2)
        return;
    XPoint3 p0, p1;
    c.GetPnt(s, p0, 0);
    c.GetPnt(s, p1, 1);
    // The first edge serves as the test direction for the concave mask, which is why at least two
    // points are required.
    const XVecteur3 e = p0 - p1;
    const XVecteur3 n = c.GetNormal(0);
    if (!obs.IsNul()) {
        // With an eye point the view line runs from the eye to the first corner; a parallel view
        // has one direction everywhere. A zero product with the normal means the plane is seen
        // exactly edge-on: normal (0,0,1) and direction (1,0,0) give 0, and no mask is added.
        const XVecteur3 v = obs.IsVecteur() ? obs.GetXVecteur() : p0 - obs.GetXPoint();
        if (n * v == 0)
            return;
    }
    XPlan plan;
    plan.Init(p0, n);
    plan.MakeVisi(obs);
    plan.EcarterM();
    // Two members limit the hiding: the plane, added here, keeps what lies in front of the contour
    // visible, and the outline mask added next keeps what lies beside it visible. Without an
    // observer, the contour's normal serves as the view direction.
    l.AjouteFaclip(&plan, 1, kCA);
    if (obs.IsPoint())
        GetFac(c, l, obs.GetXPoint(), e);
    else if (obs.IsVecteur())
        GetFac(c, l, obs.GetXVecteur(), e);
    else
        GetFac(c, l, n, e);
}

namespace {

// An opaque contour with an outline, facing an observer of the run: the
// only kind that masks. Seen edge-on, the contour hides nothing.
bool MasqueVu(Contour& c, const PrmPers& prm) {
    if (!ContourPers::IsOpaque(c))
        return false;
    const PVec3 obs = prm.GetObs();
    if (obs.IsNul() || prm.GetMasque() == nullptr)
        return false;
    SousElContour* s = nullptr;
    if (!c.GetSousElem(nullptr, &s) || Contour::NbPointsStockes(s) < 1)
        return false;
    XPoint3 p0;
    c.GetPnt(s, p0, 0);
    // This test also turns away views that are nearly edge-on, where the list version of
    // CreeMasque stops only on a product of exactly zero. Such a contour is thus dropped before a
    // group is opened for it.
    const XVecteur3 v = obs.IsVecteur() ? obs.GetXVecteur() : p0 - obs.GetXPoint();
    return !c.GetNormal(0).EstPresqueOrtho(v);
}

}  // namespace

int16_t ContourPers::CreeMasque(Contour& c, PrmPers& prm) {
    if (!MasqueVu(c, prm))
        return 0;
    const PVec3 obs = prm.GetObs();
    // The group belongs to the run's mask list and takes effect once it is accepted, after
    // CreeMasque has filled it. If no group can be had, the contour is reported and hides nothing;
    // the return value is 0 either way.
    EqListe* sous = prm.GetMasque()->GetSGroupe(kVI, kPA);
    if (sous == nullptr) {
        Bug(0, __LINE__);
        return 0;
    }
    sous->SetProprio(static_cast<int32_t>(c.GetID()));
    CreeMasque(c, *sous, obs);
    prm.GetMasque()->AjouteLeSuivant();
    return 0;
}

int16_t ContourPers::CreeMasqueCoupe(Contour& c, PrmPers& prm) {
    if (!MasqueVu(c, prm))
        return 0;
    const PVec3 obs = prm.GetObs();
    XPoint3 quatre[4];
    if (!GetFaceEnglobante(c, quatre))
        return 0;
    Attribut a;
    SetAttributHachure(c, a);
    PersFac face;
    // The face is the enclosing one, not yet limited to the outline. The outline comes in later
    // through the second inner group.
    face.Init(quatre, a);
    {
        // What the section takes away, in a list opened behind the run's
        // and never accepted: the face keeps only what the section leaves.
        PrmPers coupe;
        if (!coupe.InitSousMasque(prm, kVI)) {
            Bug(0, __LINE__);
            return 0;
        }
        coupe.GetMasque()->AjouteFixe(kPA);
        prm.GetCoupe().CreeMasqueGlobal(coupe);
        face.PartVisible(*coupe.GetMasque());
    }
    if (face.EstVide())
        return 0;
    // Hidden where both hide: behind what remains of the face, and behind
    // the contour's plane inside its outline.
    EqListe& liste = *prm.GetMasque();
    EqListe* tout = liste.GetSGroupe(kVI, kPA);
    if (tout == nullptr) {
        Bug(0, __LINE__);
        return 0;
    }
    tout->SetProprio(static_cast<int32_t>(c.GetID()));
    // Both inner groups are accepted into tout before tout is accepted into the run's list. An
    // early return here leaves tout unaccepted, so a mask made of the remaining face alone, which
    // would also hide outside the outline, does not take effect.
    EqListe* reste = tout->GetSGroupe(kCA, kPA);
    if (reste == nullptr) {
        Bug(0, __LINE__);
        return 0;
    }
    face.CreeMasque(*reste, obs);
    tout->AjouteLeSuivant();
    EqListe* contour = tout->GetSGroupe(kVI, kPA);
    if (contour == nullptr) {
        Bug(0, __LINE__);
        return 0;
    }
    CreeMasque(c, *contour, obs);
    tout->AjouteLeSuivant();
    liste.AjouteLeSuivant();
    return 0;
}

// --- sizes ------------------------------------------------------------------------------

uint32_t ContourPers::GetTailleSeg(Contour& c) {
    // One visitor counts both walks, so the answer covers outline and hatching together. The
    // outline is counted without looking at kTrace, which CreeSeg does require, so the size may
    // exceed what gets written. A failed walk is reported and the count reached so far is kept.
    ProcActionNbSegPers compte;
    if (c.DoExplosionContour(compte) != 0)
        Bug(750, __LINE__);
    if ((c.GetFlags() & Contour::kRempli) != 0 && c.DoExplosion(compte) != 0)
        Bug(751, __LINE__);
    return compte.GetTailleNecessaire();
}

uint32_t ContourPers::GetTailleFac(Contour& c) {
    return static_cast<uint32_t>(Borne(uint64_t(c.GetNbPt()) * PersFac::EvalueTaille()));
}

uint32_t ContourPers::GetTailleCer(Contour& c) {
    uint64_t t = 0;
    SousElContour* s = nullptr;
    // A null s asks for the first sub-element, and each call then moves s to the next. Every arc
    // counts for two segments, so a run of 3 arcs adds 6; a negative count adds none.
    while (c.GetSousElem(s, &s))
        if (s->genre == Contour::kArcs)
            t += 2 * uint64_t(s->nb > 0 ? s->nb : 0) * PersSeg::EvalueTaille();
    return static_cast<uint32_t>(Borne(t));
}

uint32_t ContourPers::GetTailleMasque(Contour& c) {
    const uint64_t n = c.GetNbPt() > 0 ? uint64_t(c.GetNbPt()) : 0;
    // The terms follow what CreeMasque puts in a group: the list itself, a clip of one plane, and
    // a concave member with one face per outline point.
    return static_cast<uint32_t>(Borne(EqListe::EvalueTaille() + Faclip::EvalueTaille(1) + EqConcave::EvalueTaille() +
                                       n * EqFaceC::EvalueTaille(3)));
}

uint32_t ContourPers::GetTailleMasqueCoupe(Contour& c, PrmPers& prm) {
    XPoint3 bmin, bmax;
    c.GetEncombrement(&bmin, &bmax);
    Envelope e;
    e.InitMinMax(bmin, bmax);
    // The room grows with the number of section domains found for the contour's bounding box: 3
    // domains ask for three times the plain mask, and none asks for nothing.
    const int32_t domaines = prm.GetCoupe().GetNbDomaine3D(e);
    if (domaines <= 0)
        return 0;
    return static_cast<uint32_t>(Borne(uint64_t(domaines) * GetTailleMasque(c)));
}

// --- primitives -------------------------------------------------------------------------

int16_t ContourPers::CreeSeg(Contour& c, PrmPers& prm) {
    PersGroupe* g = prm.GetObjet();
    if (g == nullptr) {
        Bug(681, __LINE__);
        return 0;
    }
    ProcActionSegPers v;
    v.SetBuffer(g);
    // Outline and hatching share the visitor but not the attribute, which is replaced between the
    // two walks. A failed outline walk returns before any hatching. Pattern fills are left to
    // CreeFac.
    if ((c.GetFlags() & Contour::kTrace) != 0) {
        v.SetAttribut(AttributPers(c, prm));
        if (c.DoExplosionContour(v) != 0) {
            Bug(752, __LINE__);
            return 0;
        }
    }
    if ((c.GetFlags() & Contour::kRempli) != 0 && GenreStyle(c) != StyleHachure::kMotif) {
        Attribut a;
        SetAttributHachure(c, a);
        v.SetAttribut(a);
        if (c.DoExplosion(v) != 0)
            Bug(682, __LINE__);
    }
    return 0;
}

int16_t ContourPers::CreeFac(Contour& c, PrmPers& prm) {
    PersGroupe* g = prm.GetObjet();
    if (g == nullptr)
        return 0;
    PersFac f;
    if (Converti(c, f))
        g->Ajoute(f);
    return 0;
}

int16_t ContourPers::CreeCer(Contour& c, PrmPers& prm) {
    PersGroupe* g = prm.GetObjet();
    if (g == nullptr) {
        Bug(203, __LINE__);
        return 0;
    }
    const Attribut a = AttributPers(c, prm);
    SousElContour* s = nullptr;
    while (c.GetSousElem(s, &s)) {
        if (s->genre != Contour::kArcs)
            continue;
        // The chords through the run's points, two per arc, each joined to
        // the one before; the first starts where it ends.
        const int32_t n = Contour::NbPointsStockes(s);
        XPoint3 precedent;
        c.GetPnt(s, precedent, 0);
        for (int32_t i = 0; i < n; ++i) {
            XPoint3 p;
            c.GetPnt(s, p, i);
            g->AjouteSeg(precedent, p, a);
            precedent = p;
        }
    }
    return 0;
}

int16_t ContourPers::CreeObj(Contour& c, PrmPers& prm) {
    // Segments and facet go into one sub-object, which is accepted into prm only after both have
    // been written. A run asking for circles also goes through CreeSeg, so it receives segments
    // here.
    PrmPers sous;
    if (!sous.InitSousObjet(prm)) {
        Bug(145, __LINE__);
        return 0;
    }
    const int32_t genre = GenreStyle(c);
    if (prm.IsSeg() || prm.IsCer())
        CreeSeg(c, sous);
    if (prm.IsFac() && (c.GetFlags() & Contour::kRempli) != 0 && genre == StyleHachure::kMotif)
        CreeFac(c, sous);
    prm.AjouteSousObjet();
    return 0;
}

int32_t ContourPers::ExactVisibleGlobal(Contour& c, EqListe& l) {
    SousElContour* s = nullptr;
    while (c.GetSousElem(s, &s)) {
        const int32_t n = Contour::NbPointsStockes(s);
        if (n == 0)
            continue;
        XPoint3 precedent;
        c.GetPnt(s, precedent, 0);
        // Only chords between consecutive stored points are tested, without a closing edge. The
        // first one to answer anything but kND settles the result as kPA; kVI, with a report, is
        // left for a contour where none does, including one without points.
        for (int32_t i = 1; i < n; ++i) {
            XPoint3 deux[2] = {precedent, precedent};
            c.GetPnt(s, deux[1], i);
            if (l.ExactVoirB(deux) != kND)
                return kPA;
            precedent = deux[1];
        }
    }
    Bug(527, __LINE__);
    return kVI;
}

// --- dispatch ---------------------------------------------------------------------------

int32_t ContourPers::Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) {
    Contour& c = static_cast<Contour&>(element);
    switch (op) {
        // These requests depend on the contour alone, so they are answered before prm is tested
        // and work with a null prm.
        case OpPers::kGetTailleSeg:
            return Borne(GetTailleSeg(c));
        case OpPers::kGetTailleFac:
            return Borne(GetTailleFac(c));
        case OpPers::kGetTailleCer:
            return Borne(GetTailleCer(c));
        case OpPers::kGetTailleVolume:
        case OpPers::kCreeVolume:
        case OpPers::kIsMasqueCoupe:
        case OpPers::kCreeMasqueSansCoupe:
        case OpPers::kCreeMasqueInterCoupe:
            return 0;
        case OpPers::kGetTailleMasque:
            return Borne(GetTailleMasque(c));
        default:
            break;
    }
    if (prm == nullptr)
        return ElementPlatPers::Operation(op, element, prm, masks, arg);
    switch (op) {
        case OpPers::kGetTailleObj: {
            uint64_t t = 0;
            // The total is an upper estimate: facets are counted whatever the fill, while CreeObj
            // makes one only for a pattern fill.
            if (prm->IsSeg() || prm->IsCer())
                t += GetTailleSeg(c);
            if (prm->IsFac())
                t += GetTailleFac(c);
            return Borne(t);
        }
        case OpPers::kGetTailleMasqueCoupe:
            return Borne(GetTailleMasqueCoupe(c, *prm));
        case OpPers::kCreeSeg:
            return CreeSeg(c, *prm);
        case OpPers::kCreeFac:
            return CreeFac(c, *prm);
        case OpPers::kCreeCer:
            return CreeCer(c, *prm);
        case OpPers::kCreeObj:
            return CreeObj(c, *prm);
        case OpPers::kCreeObjOrient:
            return IsOpaque(c) ? CreeObj(c, *prm) : 0;
        case OpPers::kCreeMasque:
            return CreeMasque(c, *prm);
        case OpPers::kCreeObjMasque:
            // CreeObj returns 0 on every path, so ignoring its result loses nothing, and the mask
            // is attempted even if the drawing failed.
            CreeObj(c, *prm);
            return CreeMasque(c, *prm);
        case OpPers::kCreeObjMasqueCoupe:
            CreeObj(c, *prm);
            return CreeMasqueCoupe(c, *prm);
        case OpPers::kCreeMasqueCoupe:
            return CreeMasqueCoupe(c, *prm);
        default:
            return ElementPlatPers::Operation(op, element, prm, masks, arg);
    }
}

int32_t ContourPers::Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) {
    if (op == OpPers::kExactVisibleGlobal && q.masks != nullptr)
        return ExactVisibleGlobal(static_cast<Contour&>(element), *q.masks);
    return PersGenre::Requete(op, element, q);
}

PersGenre* GenreContourPers() {
    // One instance is built on the first call and shared afterwards; callers must not delete it.
    static ContourPers genre;
    return &genre;
}

}  // namespace kiv::perspective

// --- the contours' hatching and measuring services ---------------------------------------

using kiv::perspective::ContourPers;

bool ServicesContourPers::ConstruireMasque(Contour& c, void* zone, size_t taille, const XVecteur3& n,
                                           const XVecteur3& y) {
    // The list's Init takes a 32-bit size, so a larger zone is refused rather than truncated.
    if (zone == nullptr || taille > UINT32_MAX)
        return false;
    // A clip missing some of its edges would count inside and outside
    // wrongly and let hatch lines out of the outline: without room for a
    // piece per edge, no hatching.
    SousElContour* s = nullptr;
    if (!c.GetSousElem(nullptr, &s))
        return false;
    const uint64_t besoin = uint64_t(EqListe::EvalueTaille()) + EqFixe::EvalueTaille() +
                            EqConcave::EvalueTailleContour(Contour::NbPointsStockes(s));
    if (besoin > taille)
        return false;
    // A constant partial member and the outline as a clip: the list hides
    // what the clip hides, the outside.
    EqListe* l = new (zone) EqListe();
    // The list sits at the very start of the zone, where Decouper and VoirBoite find it again by a
    // cast. The memory remains the caller's.
    l->Init(static_cast<uint32_t>(taille), kCA);
    l->AjouteFixe(kPA);
    return ContourPers::GetClip(c, *l, n, y) > 0;
}

int32_t ServicesContourPers::Decouper(void* zone, const XPoint3& a, const XPoint3& b, XPoint3* debuts, XPoint3* fins,
                                      int32_t max) {
    if (zone == nullptr || max <= 0)
        return 0;
    // The cast checks nothing: the zone must hold a list for which ConstruireMasque answered true.
    const EqListe* l = static_cast<const EqListe*>(zone);
    const XPoint3 deux[2] = {a, b};
    CoupSegE coup;
    l->Couper(deux, coup);
    if (coup.VisibleGlobal() == kVI) {
        debuts[0] = a;
        fins[0] = b;
        return 1;
    }
    if (coup.VisibleGlobal() == kCA)
        return 0;
    const int32_t n = coup.GetNbSousSegment();
    int32_t k = 0;
    // The arrays need room for max entries, and pieces beyond that are dropped without a report: 5
    // sub-segments with max 3 give the first 3. Coupe turns each position along the segment into a
    // point between a and b.
    for (int32_t i = 0; i < n && k < max; ++i) {
        debuts[k] = Coupe(a, b, coup.GetDebutSousSegment(i));
        fins[k] = Coupe(a, b, coup.GetFinSousSegment(i));
        ++k;
    }
    return k;
}

int32_t ServicesContourPers::VoirBoite(void* zone, const XPoint3* coins) {
    // No zone counts as hidden, in line with Decouper, which then gives no piece.
    if (zone == nullptr)
        return kCA;
    return static_cast<const EqListe*>(zone)->Voir4P(coins);
}

bool ServicesContourPers::Proche(Contour& c, XPoint3* p) {
    return p != nullptr && ContourPers::GetProche(c, *p);
}
