/*
 * Does the work of the callbacks that a walk over an element's primitives makes, one call per
 * primitive. A visitor is prepared first with its target, plane, reference or zeroed total, and
 * what it gathers is then read back from its own fields or found in the target group, facet or
 * drawing. The outline visitors break primitives into points, and a nonzero answer from a point
 * stops the rest of that primitive. State lives on between walks, so a reused visitor must be
 * prepared again.
 */
#include "perspective/ProcActionP.h"

#include "perspective/BilanPers.h"
#include "perspective/CoupFac.h"
#include "perspective/DessinPers.h"
#include "perspective/PCercle.h"
#include "perspective/PFace4.h"
#include "perspective/PSeg.h"
#include "perspective/PersCer.h"
#include "perspective/PersFac.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"

namespace {

// Only records the anomaly; the caller must still return by itself. The line passed is the
// caller's own __LINE__, so moving code changes what is reported.
void Bug(int32_t reference, int32_t ligne, const char* classe) {
    gBilanPers.SetBug(reference, ligne, kFichierPersProc, classe);
}

}  // namespace

// --- collectors -------------------------------------------------------------------------

int16_t ProcActionSegPers::ActionSeg(const XPoint3& p, const XPoint3& q) {
    if (fGroupe == nullptr) {
        Bug(792, __LINE__, "ProcActionSegPers");
        return 0;
    }
    fGroupe->AjouteSeg(p, q, fAttribut);
    return 0;
}

// The count runs on from walk to walk until RAZ, so a reused counter must be reset or the size
// covers earlier elements too.
uint32_t ProcActionNbSegPers::GetTailleNecessaire() const {
    return static_cast<uint32_t>(fNbSeg) * PersSeg::EvalueTaille();
}

int16_t ProcActionCerPers::ActionSeg(const XPoint3& p, const XPoint3& q) {
    if (fGroupe == nullptr) {
        Bug(793, __LINE__, "ProcActionCerPers");
        return 0;
    }
    fGroupe->AjouteSeg(p, q, fAttribut);
    return 0;
}

int16_t ProcActionCerPers::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    if (fGroupe == nullptr) {
        Bug(794, __LINE__, "ProcActionCerPers");
        return 0;
    }
    PersCer cercle;
    // PersCer takes the third point before the second, here as in ActionArc, where SetCoupe needs
    // the same order. The cut must be set before coup is built, since coup starts from the
    // circle's own cut.
    cercle.Init(a, c, b);
    cercle.SetCoupe(kVI);
    cercle.SetAttribut(fAttribut);
    CoupSegE coup;
    coup.Init(cercle.GetCoupe());
    fGroupe->AjouteCer(cercle, coup);
    return 0;
}

int16_t ProcActionCerPers::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    if (fGroupe == nullptr) {
        Bug(795, __LINE__, "ProcActionCerPers");
        return 0;
    }
    PersCer cercle;
    cercle.Init(a, c, b);
    cercle.SetCoupe(a, c, b);
    cercle.SetAttribut(fAttribut);
    CoupSegE coup;
    coup.Init(cercle.GetCoupe());
    fGroupe->AjouteCer(cercle, coup);
    return 0;
}

uint32_t ProcActionNbCerPers::GetTailleNecessaire() const {
    // Arcs are sized as circles because ActionArc also stores a PersCer: 3 segments, 1 circle and
    // 1 arc need 3 PersSeg sizes and 2 PersCer sizes.
    return static_cast<uint32_t>(fNbSeg) * PersSeg::EvalueTaille() +
           static_cast<uint32_t>(fNbCer) * PersCer::EvalueTaille();
}

// --- concave outline --------------------------------------------------------------------

void ProcActionConcave::Init(PersFac* face) {
    fFace = face;
    if (fFace != nullptr)
        fFace->SetCoupe(kCA);
}

int16_t ProcActionConcave::ActionSeg(const XPoint3& p, const XPoint3& q) {
    if (fFace == nullptr)
        return 0;
    // Each edge contributes one elementary cut, merged into the cut the facet already holds, so
    // the result is complete only once the whole outline has passed.
    CoupFacE elementaire;
    fFace->GetCoupEltContour(elementaire, p, q);
    fFace->Coupure().AjouterConcave(elementaire);
    return 0;
}

// --- nearest point ----------------------------------------------------------------------

int16_t ProcActionPointProche::ActionSeg(const XPoint3& p, const XPoint3& q) {
    const PSeg s(p, q);
    const XPoint3 r = s.GetProche(fReference);
    const double d = (r - fReference).Norme();
    // Init does not reset fDistance; fPremier makes the first segment overwrite it. Distances 5,
    // 3, 3 keep the second segment's point, as the test is strict.
    if (fPremier || d < fDistance) {
        fDistance = d;
        fProche = r;
        fPremier = false;
    }
    return 0;
}

XPoint3 ProcActionPointProche::GetPointProche() const {
    // Without any segment the answer is the reference itself, which looks like a point at distance
    // zero; AUnPoint tells the two cases apart.
    if (fPremier) {
        Bug(812, __LINE__, "ProcActionPointProche");
        return fReference;
    }
    return fProche;
}

// --- measures and drawing ---------------------------------------------------------------

int16_t ActionPerimetre::ActionSeg(const XPoint3& p, const XPoint3& q) {
    fLongueur += (q - p).Norme();
    return 0;
}

int16_t ActionAire::ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    PFace4 f;
    f.Init(a, b, c, d);
    fSurface += f.GetAire();
    return 0;
}

void ActionTrace::Init(TDessin* dessin, const Attribut& a) {
    fDessin = dessin;
    // The brush is selected once here, not per quadrilateral, so it must stay selected on this
    // context until the walk ends.
    a.SelectBrush(dessin);
}

int16_t ActionTrace::ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    if (DessinPers* dp = ContextePers(fDessin)) {
        const XPoint3 quatre[4] = {a, b, c, d};
        dp->FillArea(quatre, 4);
    }
    return 0;
}

// --- outlines ---------------------------------------------------------------------------

int16_t ActionContour::ActionSeg(const XPoint3& p, const XPoint3& q) {
    if (int16_t r = ActionPoint(p))
        return r;
    return ActionPoint(q);
}

int16_t ActionContour::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    if (int16_t r = ActionPoint(a))
        return r;
    if (int16_t r = ActionPoint(b))
        return r;
    return ActionPoint(c);
}

int16_t ActionContour::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    if (int16_t r = ActionPnt(a))
        return r;
    if (int16_t r = ActionPnt(b))
        return r;
    return ActionPnt(c);
}

void FaceEnglobante::Init(const XPlan& plan) {
    fPlan.Init(plan);
    fPremier = true;
}

int16_t FaceEnglobante::ActionPoint(const XPoint3& p) {
    const XPoint2 uv = fPlan.Converti(p);
    if (fPremier) {
        // The first point sets both corners, so values left from an earlier outline don't matter.
        // In plane coordinates, (2, 5) then (4, 1) give the corners (2, 1) and (4, 5).
        fMin = fMax = uv;
        fPremier = false;
    } else {
        uv.MAJLasso(fMin, fMax);
    }
    return 0;
}

int16_t FaceEnglobante::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    PCercle cercle;
    cercle.Init(a, b, c);
    const XPoint3 o = cercle.GetCentre();
    const XVecteur3 h = cercle.GetHoriz();
    const XVecteur3 w = cercle.GetVertic();
    // The corners of the square around the circle stand in for the curve. With radius 2 and axes
    // along the plane's, they reach 2 from the centre; with axes turned 45 degrees they reach
    // about 2.83, so the rectangle may be larger than the tightest one.
    const XPoint3 quatre[4] = {o + h + w, o + h - w, o - h + w, o - h - w};
    for (const XPoint3& p : quatre)
        if (int16_t r = ActionPoint(p))
            return r;
    return 0;
}

int16_t FaceEnglobante::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    PCercle cercle;
    cercle.InitArc(a, b, c);
    const XPoint3 m = cercle.GetMilieuArc();
    const XPoint3 base((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    XVecteur3 v = a - base;
    // An arc higher than its radius is more than a half circle and wider than its chord, so the
    // half width becomes the radius. With radius 5 and half chord 3, the small arc rises 1 and
    // keeps 3, while the large one rises 9 and takes 5.
    if ((m - base).Norme() > cercle.GetRayon())
        v.Normer(cercle.GetRayon());
    const XPoint3 quatre[4] = {m + v, m - v, base + v, base - v};
    for (const XPoint3& p : quatre)
        if (int16_t r = ActionPoint(p))
            return r;
    return 0;
}

bool FaceEnglobante::GetEnglobante(XPoint3* quatre) const {
    if (fPremier)
        return false;
    // The corners follow the rectangle's edge, so the four points form a quadrilateral that does
    // not cross itself.
    quatre[0] = fPlan.Converti(fMin.x, fMin.y);
    quatre[1] = fPlan.Converti(fMin.x, fMax.y);
    quatre[2] = fPlan.Converti(fMax.x, fMax.y);
    quatre[3] = fPlan.Converti(fMax.x, fMin.y);
    return fMax.x != fMin.x && fMax.y != fMin.y;
}
