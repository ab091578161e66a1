/*
 * Answers hiding questions for a bounding envelope by rebuilding its box as a temporary block and
 * letting the block compute planes, equations or a mask. Envelopes without a real box are sorted
 * out first and get a fixed answer, and the "anti" functions give the opposite one. Section faces
 * take another path: the plane is crossed with the box's edges, and a rectangle is laid round the
 * crossings.
 */
#include "perspective/EnvelopePers.h"

#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/PFace4.h"
#include "perspective/PersFac.h"
#include "perspective/PersFace.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"

namespace {

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersElt, "Envelope");
}

// Callers must have excluded empty, new and full envelopes, because the block is built from eight
// real corners.
void BlocDeBoite(const Envelope& e, VolBloc& bloc) {
    XPoint3 bas[4];
    XPoint3 haut[4];
    e.GetBasHaut(bas, haut);
    bloc.SetTailleMini();
    bloc.Init(bas, haut);
}

}  // namespace

int32_t CreeEq(const Envelope& e, XPlan* six) {
    if (e.EstVide() || e.EstNouvelle())
        return kVI;
    if (e.EstPleine())
        return kCA;
    // From here on the box is real; six must have room for the six planes, which are written only
    // on this path.
    VolBloc bloc;
    BlocDeBoite(e, bloc);
    bloc.CalculFace(six);
    return kPA;
}

int32_t CreeAntiEq(const Envelope& e, XPlan* six) {
    if (e.EstVide() || e.EstNouvelle())
        return kCA;
    if (e.EstPleine())
        return kVI;
    VolBloc bloc;
    BlocDeBoite(e, bloc);
    bloc.CalculAntiFace(six);
    return kPA;
}

void CreeEquation(const Envelope& e, EqListe& l, const PVec3& obs) {
    if (e.EstVide() || e.EstNouvelle()) {
        // One fixed answer stands for the whole equation: nothing is hidden, so no planes are
        // needed.
        l.AjouteFixe(kVI);
        return;
    }
    if (e.EstPleine()) {
        l.AjouteFixe(kCA);
        return;
    }
    VolBloc bloc;
    BlocDeBoite(e, bloc);
    bloc.CalculEqV(l, obs);
}

void CreeAntiEquation(const Envelope& e, EqListe& l, const PVec3& obs) {
    if (e.EstVide() || e.EstNouvelle()) {
        l.AjouteFixe(kCA);
        return;
    }
    if (e.EstPleine()) {
        l.AjouteFixe(kVI);
        return;
    }
    VolBloc bloc;
    BlocDeBoite(e, bloc);
    bloc.CalculAntiEqS(l, obs);
}

void CalculMasque(const Envelope& e, PrmPers& prm) {
    EqListe* l = prm.GetMasque();
    if (l == nullptr) {
        Bug(248, __LINE__);
        return;
    }
    if (e.EstVolume()) {
        // The inflation is done on a copy, as the envelope belongs to the caller and must keep its
        // size.
        Envelope gonflee(e);
        gonflee.Gonfle();
        VolBloc bloc;
        BlocDeBoite(gonflee, bloc);
        XPlan plans[VolBloc::kNbPlanMax];
        const int32_t m = bloc.MasqueBlocSeulEnv(prm, plans);
        // Without any mask plane the run still gets an answer: the value for the inside is applied
        // everywhere.
        if (m <= 0) {
            Bug(252, __LINE__);
            l->AjouteFixe(prm.GetCacheInt());
            return;
        }
        l->AjouteFaclip(plans, m, prm.GetCacheInt());
    } else if (e.EstVide()) {
        // The remaining states are reported as anomalies, yet each still adds a fixed answer. A
        // full envelope counts as inside; an empty, point or new one counts as outside.
        Bug(249, __LINE__);
        l->AjouteFixe(prm.GetCacheExt());
    } else if (e.EstPoint()) {
        Bug(250, __LINE__);
        l->AjouteFixe(prm.GetCacheExt());
    } else if (e.EstPleine()) {
        Bug(251, __LINE__);
        l->AjouteFixe(prm.GetCacheInt());
    } else if (e.EstNouvelle()) {
        Bug(534, __LINE__);
        l->AjouteFixe(prm.GetCacheExt());
    }
}

int32_t CroisementsHexaedre(const XPoint3* bas, const XPoint3* haut, const XPlan& plan, XPoint3* out) {
    int32_t n = 0;
    for (int32_t i = 0; i < 4; ++i) {
        // The modulo closes the ring: for i = 3 the edges are bottom 3-0, vertical 3 and top 3-0.
        // Four corners with three edges each cover the twelve edges once.
        const int32_t s = (i + 1) % 4;
        const XPoint3 aretes[3][2] = {{bas[i], bas[s]}, {bas[i], haut[i]}, {haut[i], haut[s]}};
        // The next free slot is offered to each test and kept only on a crossing, so out needs
        // twelve places and the kept points have no gaps.
        for (const auto& a : aretes)
            if (plan.IntersecS(a[0], a[1], out[n]))
                ++n;
    }
    return n;
}

bool FaceEnglobanteHexaedre(const XPoint3* bas, const XPoint3* haut, const XPlan& plan, PersSur& face) {
    XPoint3 croisements[12];
    const int32_t n = CroisementsHexaedre(bas, haut, plan, croisements);
    // One or two crossings give at most a line, which encloses no area. A level plane through an
    // upright box gives four, one for each vertical edge.
    if (n <= 2)
        return false;
    PFace4 englobante;
    if (!englobante.InitFaceEnglobante(plan, croisements, n))
        return false;
    face.InitRectangle(englobante.GetPoints());
    return true;
}

namespace {

template <class Face>
bool FaceCoupeBoite(const Envelope& e, Face& face, const XPlan& plan) {
    // Emptying comes before the tests, so a false answer leaves no former rectangle on the face.
    face.Init();
    // Any answer but kPA puts the box wholly on one side of the plane, so the edges need not be
    // tried.
    if (!e.EstPrete() || e.VisibleGlobal(plan) != kPA)
        return false;
    XPoint3 bas[4];
    XPoint3 haut[4];
    e.GetBasHaut(bas, haut);
    return FaceEnglobanteHexaedre(bas, haut, plan, face);
}

}  // namespace

bool GrandeFaceCoupe(const Envelope& e, PersFac& face, const XPlan& plan) {
    return FaceCoupeBoite(e, face, plan);
}

bool GrandeFaceCoupe(const Envelope& e, PersFace& face, const XPlan& plan) {
    return FaceCoupeBoite(e, face, plan);
}
