/*
 * Describes a block by four bottom and four top corners, with an innermost and an outermost point
 * for each of its six faces, and stores its holes one behind the other after it. Init sets the
 * corners and clears the holes, so it comes before the Ajoute calls. Face planes are not kept:
 * they are rebuilt from the corners on demand, turned by a corner of the opposite face, then
 * adjusted to the inner or outer points. The point and opening tests work on those planes.
 */
#include "perspective/VolBloc.h"

#include <initializer_list>
#include <new>

#include "elements/Bloc.h"
#include "geometry/BipO.h"
#include "geometry/PlanProj.h"
#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/EqPers.h"
#include "perspective/Faclip.h"
#include "perspective/PFace4.h"
#include "perspective/PrmPers.h"
#include "perspective/VolTrou.h"

VolBloc::VolBloc() {
    SetNbElem(0);
}

void VolBloc::Init(const XPoint3* bas, const XPoint3* haut) {
    for (int32_t i = 0; i < 4; ++i) {
        fBas[i] = bas[i];
        fHaut[i] = haut[i];
    }
    // Each starting point must be a corner of its own face. Side k joins corners k - 1 and k
    // modulo 4, so side 4 joins 3 and 0 and can start from fHaut[0].
    const XPoint3 extremes[6] = {fBas[0], fBas[0], fBas[1], fBas[2], fHaut[0], fHaut[0]};
    for (int32_t f = 0; f < 6; ++f) {
        fInterieur[f] = extremes[f];
        fExterieur[f] = extremes[f];
        fFace[f] = 1;
    }
    // A face plane is built from three corners only. When the fourth lies off that plane, this
    // step moves the inner or outer point of the face to it.
    Epaissir(0, fBas, 4);
    for (int32_t k = 1; k <= 4; ++k)
        Epaissir(k, fBas[(k + 3) & 3], fBas[k & 3], fHaut[(k + 3) & 3], fHaut[k & 3]);
    Epaissir(5, fHaut, 4);
    OublieTaille();
    SetNbElem(0);
}

void VolBloc::Init(const PFace4& bas, const PFace4& haut) {
    Init(bas.GetPoints(), haut.GetPoints());
}

void VolBloc::InitSansOuv(const Bloc& bloc) {
    XPoint3 bas[4];
    XPoint3 haut[4];
    static_cast<const BlocGeo&>(bloc).GetPtBasHaut(bas, haut);
    SetTailleMini();
    // Only the corners are taken from the bloc, and Init leaves the hole count at 0.
    Init(bas, haut);
}

void VolBloc::Epaissir(int32_t f, const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    const XPoint3 quatre[4] = {a, b, c, d};
    Epaissir(f, quatre, 4);
}

void VolBloc::Epaissir(int32_t f, const XPoint3* pts, int32_t n) {
    if (f < 0 || f > 5 || pts == nullptr)
        return;
    XPlan face;
    XPoint3 reference;
    GetFace(face, f, reference);
    // q has the block's inside on its hidden side and starts from the outer point, so a point it
    // sees lies further out. r is turned the other way and starts from the inner point, so a point
    // it sees lies further in.
    XPlan q(face);
    q.MakeCach(reference);
    q.AjusterCA(fExterieur[f]);
    XPlan r(face);
    r.MakeVisi(reference);
    r.AjusterCA(fInterieur[f]);
    bool qBouge = false;
    bool rBouge = false;
    for (int32_t i = 0; i < n; ++i) {
        if (pts[i].EstVide())
            continue;
        if (q.Voir(pts[i]) == kVI) {
            // The plane moves with each point found, so the loop ends at the farthest. For a top
            // face at height 10, points at 11, 9 and 12 move it to 11, leave it, then move it to
            // 12.
            q.SetOrigine(pts[i]);
            qBouge = true;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        if (pts[i].EstVide())
            continue;
        if (r.Voir(pts[i]) == kVI) {
            r.SetOrigine(pts[i]);
            rBouge = true;
        }
    }
    if (qBouge) {
        q.EcarterP();
        // The origin is read back only after EcarterP has acted on the moved plane; a face that no
        // point moved keeps its old value.
        fExterieur[f] = q.GetOrigine();
    }
    if (rBouge) {
        r.EcarterP();
        fInterieur[f] = r.GetOrigine();
    }
}

void BugVolBloc(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPVolBloc, "VolBloc");
}

// --- holes -----------------------------------------------------------------

template <class A>
void VolBloc::AjouteTrou(int32_t vide, int32_t place, int32_t ligne, int32_t n, A init) {
    // Each Ajoute overload passes its own two anomaly numbers, one for an empty block and one for
    // lack of room, with its own line, so a report tells which overload refused the hole.
    if (EstVide()) {
        BugVolBloc(vide, ligne);
        return;
    }
    if (IsNotTailleDispo(VolTrou::EvalueTaille(n))) {
        BugVolBloc(place, ligne);
        return;
    }
    const uint32_t libre = GetTailleDispo();
    VolTrou* t = new (GetSuivant()) VolTrou();
    // The hole is built in place behind the last one and first receives all the free bytes as its
    // size, measured before construction, so that init has that room to work in.
    t->SetTaille(libre);
    init(*t);
    AjouteLeSuivant();
}

void VolBloc::Ajoute(const XPoint3* debuts, const XPoint3* fins) {
    AjouteTrou(371, 372, __LINE__, 4, [&](VolTrou& t) { t.Init(debuts, fins, 4); });
}

void VolBloc::Ajoute(const XPoint3* debuts, const XPoint3* fins, int32_t n) {
    AjouteTrou(373, 374, __LINE__, n, [&](VolTrou& t) { t.Init(debuts, fins, n); });
}

void VolBloc::Ajoute(int32_t k, const XPoint3* debuts, const XPoint3* fins, int32_t n) {
    AjouteTrou(375, 376, __LINE__, n, [&](VolTrou& t) { t.Init(k, debuts, fins, n); });
}

void VolBloc::Ajoute(const BipO* bips, int32_t n) {
    AjouteTrou(377, 378, __LINE__, n, [&](VolTrou& t) {
        // The planes are computed inside the callback, which runs only once the block has been
        // found not empty and the room sufficient.
        XPlan tests[6];
        FaceTestTableaux(tests);
        t.Init(bips, n);
        t.SetTableaux(tests);
    });
}

void VolBloc::Ajoute(int32_t k, const BipO* bips, int32_t n) {
    AjouteTrou(379, 380, __LINE__, n, [&](VolTrou& t) {
        XPlan tests[6];
        FaceTestTableaux(tests);
        t.Init(k, bips, n);
        t.SetTableaux(tests);
    });
}

// Takes test planes prepared by the caller, so that several holes of one block can share them
// instead of having them rebuilt for each hole.
void VolBloc::Ajoute(const XPlan* tests, const BipO* bips, int32_t n) {
    AjouteTrou(381, 382, __LINE__, n, [&](VolTrou& t) {
        t.Init(bips, n);
        t.SetTableaux(tests);
    });
}

void VolBloc::Ajoute(const XPlan* tests, const BipO* bips, int32_t n, const PrmCoupe& coupe) {
    AjouteTrou(383, 384, __LINE__, n, [&](VolTrou& t) {
        t.Init(bips, n);
        t.SetTableaux(tests, coupe);
    });
}

void VolBloc::Ajoute(const XPlan* tests, int32_t k, const BipO* bips, int32_t n) {
    AjouteTrou(385, 386, __LINE__, n, [&](VolTrou& t) {
        t.Init(k, bips, n);
        t.SetTableaux(tests);
    });
}

void VolBloc::AjouteLeSuivant() {
    // The Ajoute methods return nothing, so a refusal here shows only as an anomaly in the run
    // report.
    if (!AccepteSuivant())
        BugVolBloc(387, __LINE__);
}

const VolTrou* VolBloc::GetNext(const VolTrou* t) const {
    // Holes vary in size, so the next one starts where this one ends. Past the last hole the
    // address must not be read; walks are bounded by GetNbElem().
    return reinterpret_cast<const VolTrou*>(t->GetSuivant());
}

// --- sizes and box ------------------------------------------------------------

uint32_t VolBloc::CalculTaille() const {
    const uint32_t t = SommeMembres(EvalueTaille());
    StockeTailleConteneur(t);
    return t;
}

uint32_t VolBloc::GetTailleMasque() const {
    // If a list takes 40 bytes, the fixed part 20 and the shadow 100, a block without holes needs
    // 160; with holes it needs 2 * 140 + 20 = 300 before the holes' own groups are added.
    const uint32_t ombre = Faclip::EvalueTaille(kNbPlanMax);
    if (GetNbElem() <= 0)
        return EqListe::EvalueTaille() + EqFixe::EvalueTaille() + ombre;
    // The two nested lists: the shadow as A's global, B's constant global
    // and the shadow again, then each hole's see-through group.
    uint32_t t = 2 * (EqListe::EvalueTaille() + ombre) + EqFixe::EvalueTaille();
    PourChaqueTrou([&](const VolTrou& trou) { t = AjouteSature(t, GetTailleTrou(trou)); });
    return t;
}

bool VolBloc::EstVide() const {
    // One collapsed edge among the twelve is enough: a block of no height is empty, and so is one
    // whose base repeats a corner to form a triangle.
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t j = (i + 1) & 3;
        if (fBas[i] == fHaut[i] || fHaut[i] == fHaut[j] || fBas[i] == fBas[j])
            return true;
    }
    return false;
}

void VolBloc::MAJ(Envelope& e) const {
    e.Ajoute(4, fBas);
    e.Ajoute(4, fHaut);
    // The outer points are added because they can lie beyond the eight corners once Epaissir has
    // moved them.
    e.Ajoute(6, fExterieur);
}

Envelope VolBloc::GetVolume() const {
    Envelope e;
    MAJ(e);
    return e;
}

// --- faces ------------------------------------------------------------------------

void VolBloc::GetFace(XPoint3* q, int32_t f) const {
    switch (f) {
        case 0:
            for (int32_t i = 0; i < 4; ++i)
                q[i] = fBas[i];
            return;
        case 5:
            for (int32_t i = 0; i < 4; ++i)
                q[i] = fHaut[i];
            return;
        default: {
            // The corners follow the outline: side 1 gives bottom 0, bottom 1, top 1, top 0, and
            // side 4 starts from corners 3 and 0. Any number other than 0 and 5 lands here, so
            // callers check the range.
            const int32_t a = (f + 3) & 3;
            const int32_t b = f & 3;
            q[0] = fBas[a];
            q[1] = fBas[b];
            q[2] = fHaut[b];
            q[3] = fHaut[a];
        }
    }
}

void VolBloc::GetFace(XPlan& plan, int32_t f, XPoint3& reference) const {
    XPlan six[6];
    CalculFaceS(six);
    plan = six[f];
    // The reference is a corner of the opposite face, which tells the inside from the outside:
    // side 1 joins corners 0 and 1 and takes corner 2.
    reference = f == 0 ? fHaut[0] : (f == 5 ? fBas[0] : fBas[(f + 1) & 3]);
}

bool VolBloc::GetFace(XPoint3* quatre, int32_t f, const XPlan* tranche, int32_t n) const {
    if (f >= 0 && f <= 5) {
        GetFace(quatre, f);
        return true;
    }
    if (f > 7 || f < 0) {
        BugVolBloc(917, __LINE__);
        return false;
    }
    // Faces 6 and 7 are the cuts by tranche[0] and tranche[1]. With n = 1, face 6 is accepted and
    // face 7 is refused.
    if (f >= 6 + n || tranche == nullptr) {
        BugVolBloc(916, __LINE__);
        return false;
    }
    const XPlan& plan = tranche[f - 6];
    // Four turns of three edges cover the twelve edges of the block, each giving at most one
    // point, so the array cannot overflow.
    XPoint3 points[12];
    int32_t k = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t j = (i + 1) & 3;
        const XPoint3 aretes[3][2] = {{fBas[i], fBas[j]}, {fBas[i], fHaut[i]}, {fHaut[i], fHaut[j]}};
        for (const auto& a : aretes)
            if (plan.IntersecS(a[0], a[1], points[k]))
                ++k;
    }
    if (k <= 2) {
        BugVolBloc(918, __LINE__);
        return false;
    }
    // A plane can cross up to six edges of a box, while the caller expects four corners, so the
    // points are reduced to one quadrilateral.
    if (!GetFaceEnglobante(plan, quatre, points, k)) {
        BugVolBloc(919, __LINE__);
        return false;
    }
    return true;
}

void VolBloc::CalculFaceS(XPlan* six) const {
    // These planes have no agreed direction yet. Callers turn them with MakeCachCentre or
    // MakeVisiCentre before asking which side a point is on.
    six[0].Init(fBas[0], fBas[1], fBas[2]);
    for (int32_t k = 1; k <= 4; ++k) {
        const int32_t a = (k + 3) & 3;
        six[k].Init(fBas[a], fBas[k & 3], fHaut[a]);
    }
    six[5].Init(fHaut[0], fHaut[1], fHaut[2]);
}

void VolBloc::MakeCachCentre(XPlan* six) const {
    // Puts the inside of the block on the hidden side of each plane, so that kVI means outside;
    // MakeVisiCentre does the reverse.
    six[0].MakeCach(fHaut[0]);
    for (int32_t k = 1; k <= 4; ++k)
        six[k].MakeCach(fBas[(k + 1) & 3]);
    six[5].MakeCach(fBas[0]);
}

void VolBloc::MakeVisiCentre(XPlan* six) const {
    six[0].MakeVisi(fHaut[0]);
    for (int32_t k = 1; k <= 4; ++k)
        six[k].MakeVisi(fBas[(k + 1) & 3]);
    six[5].MakeVisi(fBas[0]);
}

void VolBloc::CalculFace(XPlan* six) const {
    // The order matters: build the planes, turn them, then adjust them to the inner points, since
    // the adjustment depends on which side is visible. CalculAntiFace turns them the other way and
    // uses the outer points.
    CalculFaceS(six);
    MakeCachCentre(six);
    AjusterIVI(six);
}

void VolBloc::CalculAntiFace(XPlan* six) const {
    CalculFaceS(six);
    MakeVisiCentre(six);
    AjusterEVI(six);
}

void VolBloc::FaceTestTableaux(XPlan* six) const {
    CalculFace(six);
    for (int32_t i = 0; i < 6; ++i)
        six[i].EcarterM();
}

void VolBloc::AjusterICA(XPlan* six) const {
    for (int32_t i = 0; i < 6; ++i)
        six[i].AjusterCA(fInterieur[i]);
}

void VolBloc::AjusterECA(XPlan* six) const {
    for (int32_t i = 0; i < 6; ++i)
        six[i].AjusterCA(fExterieur[i]);
}

void VolBloc::AjusterIVI(XPlan* six) const {
    for (int32_t i = 0; i < 6; ++i)
        six[i].AjusterVI(fInterieur[i]);
}

void VolBloc::AjusterEVI(XPlan* six) const {
    for (int32_t i = 0; i < 6; ++i)
        six[i].AjusterVI(fExterieur[i]);
}

void VolBloc::CalculViFace(const XPlan* six, int32_t* reponses, const PVec3& oeil) {
    for (int32_t i = 0; i < 6; ++i)
        reponses[i] = six[i].Voir(oeil);
}

// --- tests ---------------------------------------------------------------------------

int32_t VolBloc::Voir(const XPlan& plan) const {
    bool vi = false;
    bool ca = false;
    for (int32_t i = 0; i < 4; ++i) {
        for (const XPoint3& p : {fBas[i], fHaut[i]}) {
            // Corners on the plane count for neither side. Four on it and four hidden give kCA;
            // the answer is kPA only when corners lie strictly on both sides.
            const int32_t a = plan.Voir(p);
            vi = vi || a == kVI;
            ca = ca || a == kCA;
            if (vi && ca)
                return kPA;
        }
    }
    return ca ? kCA : kVI;
}

int32_t VolBloc::IsIn(const XPoint3& p) const {
    XPlan six[6];
    CalculFaceS(six);
    MakeCachCentre(six);
    bool sur = false;
    for (const XPlan& plan : six) {
        const int32_t a = plan.Voir(p);
        // One plane is enough to put the point outside, but kPA has to wait for the others: a
        // point level with the bottom face yet far beside the block is on plane 0 and outside a
        // side plane.
        if (a == kVI)
            return kVI;
        sur = sur || a == kPA;
    }
    return sur ? kPA : kCA;
}

int32_t VolBloc::IsInStone(const XPoint3& p) const {
    const int32_t r = IsIn(p);
    if (r == kVI)
        return kVI;
    // Holes are searched only for a point in or on the block. Inside a hole there is no stone,
    // hence kVI. The first hole that answers kCA or kPA ends the walk, so their order counts when
    // holes overlap.
    const VolTrou* t = GetFirst();
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        const int32_t a = t->IsIn(p);
        if (a == kCA)
            return kVI;
        if (a == kPA) {
            BugVolBloc(419, __LINE__);
            return kPA;
        }
        t = GetNext(t);
    }
    BugVolBloc(GetNbElem() > 0 ? 420 : 418, __LINE__);
    return r;
}

bool VolBloc::IsTableau(const XPlan* six, const XPoint3* quatre) {
    for (int32_t i = 0; i < 6; ++i) {
        // A quadrilateral is rejected when a single plane has all four corners beyond it or nearly
        // on it. One lying flat in a face is therefore refused, while one running from the front
        // face to the back face through the block passes.
        bool dehors = true;
        for (int32_t j = 0; j < 4 && dehors; ++j)
            dehors = six[i].ContientPresque(quatre[j]) || six[i].Voir(quatre[j]) == kVI;
        if (dehors)
            return false;
    }
    return true;
}

bool VolBloc::IsTableau(const XPoint3* quatre) const {
    XPlan six[6];
    // Rebuilds the six planes on each call; to test many quadrilaterals, call FaceTestTableaux
    // once and use the form that takes the planes.
    FaceTestTableaux(six);
    return IsTableau(six, quatre);
}
