/*
 * Presents a dimension to a perspective run as one flat face around its bounding box, and never as
 * a mask. Operation answers sizes and creations, with CreeSeg doing the drawing, and leaves other
 * requests to the text element's class. GetContour supplies the four corners both for drawing and
 * for the exact visibility query. GetSupportArc stands apart and describes the arc of an angular
 * dimension.
 */
#include "perspective/CotationPers.h"

#include <cmath>

#include "database/BaseDD.h"
#include "elements/Cotation.h"
#include "elements/CotationA.h"
#include "geometry/TMatrice4.h"
#include "geometry/PVec3.h"
#include "geometry/Plan.h"
#include "geometry/PlanProj.h"
#include "perspective/BilanPers.h"
#include "perspective/BlocPers.h"
#include "perspective/CerclePers.h"
#include "perspective/EqListe.h"
#include "perspective/PCercle.h"
#include "perspective/PersFace.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"

namespace kiv::perspective {

namespace {

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersBDDC, "Cotation");
}

}  // namespace

bool CotationPers::GetContour(Cotation& c, XPoint3* quatre) {
    XPlan plan;
    c.GetPlan(plan, 0);
    XPoint3 bmin, bmax;
    c.GetEncombrement(&bmin, &bmax);
    if (BaseDD* base = c.GetBase()) {
        base->TransformePt(&bmin);
        base->TransformePt(&bmax);
    }
    XPoint3 huit[8];
    // The three low bits of k choose the minimum or maximum on x, y and z, which covers the eight
    // corners of the box: k = 5 is binary 101 and gives (max x, min y, max z).
    for (int k = 0; k < 8; ++k)
        huit[k] = XPoint3((k & 1) ? bmax.x : bmin.x, (k & 2) ? bmax.y : bmin.y, (k & 4) ? bmax.z : bmin.z);
    return GetFaceEnglobante(plan, quatre, huit, 8);
}

int16_t CotationPers::CreeSeg(Cotation& c, PrmPers& prm) {
    PersGroupe* g = prm.GetObjet();
    if (g == nullptr) {
        Bug(579, __LINE__);
        return 0;
    }
    // Seen in profile the face would shrink to a line, so nothing is emitted and 0 is returned as
    // for a normal result.
    if (VueDeProfil(c, prm.GetObs()))
        return 0;
    XPoint3 quatre[4];
    GetContour(c, quatre);
    TMatrice4 m;
    if (BaseDD* base = c.GetBase()) {
        XVecteur3 echelle;
        base->GetMatrice(&m, &echelle);
    }
    g->AjouteFaceC(quatre, AttributPers(c, prm), m);
    return 0;
}

void CotationPers::GetSupportArc(CotationA& c, PCercle& out) {
    const XPoint3 o = c.GetOrigine();
    const XPoint3 e = c.GetExtremite();
    const XPoint3 centre = c.GetCentre();
    XVecteur3 n = c.GetNormal(0);
    const XVecteur3 r = o - centre;
    out.Init(centre, n, r.Norme());
    n.Normer(1.0);
    const double a = c.GetAngle();
    // The middle point tells which of the two arcs between the ends is meant. It is r turned by
    // half the angle about n, in radians; n must have length 1 by now, or the sine term would be
    // scaled. With r = (2,0,0), n = (0,0,1) and an angle of pi, it lies at centre + (0,2,0).
    const XPoint3 m = centre + r * std::cos(a / 2) + (n ^ r) * std::sin(a / 2);
    out.SetCoupe(o, m, e);
}

int32_t CotationPers::Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) {
    Cotation& c = static_cast<Cotation&>(element);
    switch (op) {
        case OpPers::kGetTailleSeg:
            return static_cast<int32_t>(PersFace::EvalueTaille());
        case OpPers::kCreeMasque:
        case OpPers::kCreeMasqueCoupe:
        case OpPers::kCreeMasqueSansCoupe:
        case OpPers::kCreeMasqueInterCoupe:
        case OpPers::kIsMasqueCoupe:
            return 0;
        default:
            break;
    }
    if (prm == nullptr)
        return ElementTxPers::Operation(op, element, prm, masks, arg);
    switch (op) {
        case OpPers::kGetTailleObj:
            // The condition matches the one used for creation below, so room is asked for exactly
            // when a face may be emitted.
            return prm->IsSeg() || prm->IsCer() ? static_cast<int32_t>(PersFace::EvalueTaille()) : 0;
        case OpPers::kCreeSeg:
            return CreeSeg(c, *prm);
        case OpPers::kCreeObj:
        case OpPers::kCreeObjOrient:
        case OpPers::kCreeObjMasque:
            return prm->IsSeg() || prm->IsCer() ? CreeSeg(c, *prm) : 0;
        case OpPers::kCreeObjMasqueCoupe:
            // Since the dimension masks nothing, only the object half of this request is passed
            // on.
            return ElementTxPers::Operation(OpPers::kCreeObjCoupe, element, prm, masks, arg);
        default:
            return ElementTxPers::Operation(op, element, prm, masks, arg);
    }
}

int32_t CotationPers::Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) {
    if (op == OpPers::kExactVisibleGlobal && q.masks != nullptr) {
        XPoint3 quatre[4];
        GetContour(static_cast<Cotation&>(element), quatre);
        return q.masks->ExactVoir4P(quatre);
    }
    return PersGenre::Requete(op, element, q);
}

PersGenre* GenreCotationPers() {
    static CotationPers genre;
    return &genre;
}

}  // namespace kiv::perspective
