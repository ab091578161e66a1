// Reshaping a block while every face stays planar: a face sloped about one
// of its edges, a face turned about the edge parallel to another, an edge
// moved through a point, and the side of a block nearest to a point.
//
// An edge e moves the same way in every edit: a line is found for the new
// edge, and e's two corners slide into the planes of the faces at its ends.
// The two faces sharing e keep their hinges (the edges parallel to e) and so
// stay planar.
#include <cmath>

#include "database/DessinBDD.h"
#include "database/ServicesBDD.h"
#include "elements/Bloc.h"
#include "elements/Section.h"
#include "geometry/Droite.h"
#include "geometry/Plan.h"

using kiv::database::Contexte;
using kiv::database::DessinBDD;

namespace {

// Checked while still signed, before the casts to uint32_t. The edge methods of BlocGeo return
// without filling their outputs when the number is out of range.
bool AreteValide(int16_t e) {
    return e >= 0 && e < int16_t(BlocGeo::kNbSegment);
}

bool FaceValide(int16_t f) {
    return f >= 0 && f < int16_t(BlocGeo::kNbFace);
}

XPoint3 Milieu(const XPoint3& a, const XPoint3& b) {
    return XPoint3((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

}  // namespace

// Puts edge e on the line where planA and planB meet. Callers pass the planes wanted for the two
// faces sharing e, and their order does not matter. Answers 0, or -1 with the corners as they
// were.
int16_t Bloc::DeplacerArete(int16_t e, const XPlan& planA, const XPlan& planB, bool modifie) {
    XDroiteInfinie ligne;
    ligne.Init(planA, planB);
    uint32_t bouts[2];
    GetFaceExtremiteSeg(uint32_t(e), bouts);
    XPlan planS;
    XPlan planE;
    // Both end planes are taken before any corner moves. bouts[0] is the face at the edge's first
    // corner and bouts[1] the one at its second, the order GetSegPt uses, so s and f go to the
    // right ends.
    GetPlan(planS, bouts[0]);
    GetPlan(planE, bouts[1]);
    XPoint3 s;
    XPoint3 f;
    // Parallel planes give no line, and a line parallel to an end face never meets it; both cases
    // are refused with nothing written.
    if (ligne.EstVide() || !ligne.Intersection(planS, s) || !ligne.Intersection(planE, f))
        return -1;
    XPoint3* S = nullptr;
    XPoint3* E = nullptr;
    // S and E point into the block's own corners: writing through them moves the block, hence the
    // saved copies for the way back.
    GetSegPt(&S, &E, uint32_t(e));
    const XPoint3 ancienS = *S;
    const XPoint3 ancienE = *E;
    *S = s;
    *E = f;
    if (modifie)
        Modified();
    // The coherence test looks at the stored corners, so the move has to be made first and undone
    // when it is refused.
    if (!IsCoherent()) {
        *S = ancienS;
        *E = ancienE;
        return -1;
    }
    Modified();
    return 0;
}

// Gives face f a slope about edge e, the angle being in radians and counted from the horizontal.
// With oppose set, the face opposite f takes the same slope. The work is done on a copy, so a
// refusal leaves the block as it was.
int16_t Bloc::ForceFaceAng(const double* angle, int16_t e, int16_t f, unsigned char oppose) {
    if (angle == nullptr || !AreteValide(e) || !FaceValide(f))
        return -1;
    const double a = *angle;
    BlocGeo copie(*this);
    XPoint3 S;
    XPoint3 E;
    copie.GetSegment(uint32_t(e), S, E);
    XPoint3 o1;
    XPoint3 o2;
    copie.GetSegment(GetSegOpposeFace(uint32_t(e), uint32_t(f)), o1, o2);
    const XPoint3 Mo = Milieu(o1, o2);
    const XPoint3 Me = Milieu(S, E);
    const XVecteur3 z(0.0, 0.0, 1.0);
    // Horizontal and perpendicular to the edge. It is flipped according to the side on which the
    // middle of the opposite edge lies, so the sign of the angle means the same whichever way the
    // edge runs.
    XVecteur3 v = z ^ (E - S);
    v.Normer(1.0);
    if (XPlan(Me, v).Sens(Mo) > 0)
        v = v * -1.0;
    // Angle 0 gives n = z and a level face; a quarter turn gives n = v and an upright one. n has
    // no part along a level edge, so such an edge stays in the new plane.
    const XVecteur3 n = v * std::sin(a) + z * std::cos(a);
    bool reussi = copie.AjusteSurPlan(XPlan(Me, n), f, 0) != 0;
    if (oppose != 0) {
        uint32_t faces[2];
        GetFaceLateralSeg(uint32_t(e), faces);
        // h is the other face sharing e. Its edge opposite e belongs to the face opposite f, and
        // that edge's midpoint is where the parallel plane is laid.
        const uint32_t h = faces[0] == uint32_t(f) ? faces[1] : faces[0];
        XPoint3 l1;
        XPoint3 l2;
        copie.GetSegment(GetSegOpposeFace(uint32_t(e), h), l1, l2);
        reussi &= copie.AjusteSurPlan(XPlan(Milieu(l1, l2), n), int16_t(GetFaceOppose(uint32_t(f))), 0) != 0;
    }
    if (!reussi || !copie.IsCoherent())
        return -1;
    // The display lists are dropped only once the new shape is accepted; an index of 0 means there
    // is none.
    auto& services = kiv::database::GetServicesBDD();
    if (fIndexGL != 0)
        services.SupprimerListeGL(fIndexGL);
    if (fIndexGreenGL != 0)
        services.SupprimerListeGL(fIndexGreenGL);
    // Only the BlocGeo part is assigned, so the members Bloc adds keep their values.
    BlocGeo::operator=(copie);
    Modified();
    return 0;
}

// Turns face f by an angle in radians about its edge parallel to e, while the other face sharing e
// keeps its plane. f must be one of the two faces that share e.
int16_t Bloc::RotFace(const double* angle, int16_t e, int16_t f) {
    if (angle == nullptr || !AreteValide(e))
        return -1;
    uint32_t faces[2];
    uint32_t charnieres[2];
    GetFaceLateralSeg(uint32_t(e), faces);
    GetSegLateral(uint32_t(e), charnieres);
    int k = -1;
    if (f == int16_t(faces[0]))
        k = 0;
    else if (f == int16_t(faces[1]))
        k = 1;
    if (k < 0)
        return -1;
    XPoint3 h1;
    XPoint3 h2;
    // charnieres[k] is the edge of faces[k] parallel to e, the two tables being in the same order,
    // so k selects the hinge that goes with f.
    GetSegment(charnieres[k], h1, h2);
    XPoint3 S;
    XPoint3 E;
    GetSegment(uint32_t(e), S, E);
    const XPoint3 M = Milieu(S, E);
    const XPoint3 Q = M.PlusProcheD(h1, h2);
    const XVecteur3 u = M - Q;
    XVecteur3 N = GetNormal(uint32_t(f));
    N.Normer(u.Norme());
    // The middle of e turns about its foot Q on the hinge. N has the length of u, so the radius is
    // kept: for u of 2000, a quarter turn puts Mp 2000 from Q along the normal. Mp only fixes the
    // new plane; the edge itself ends where that plane cuts the other face.
    const XPoint3 Mp = Q + u * std::cos(*angle) + N * std::sin(*angle);
    const XPlan tourne(Mp, h1, h2);
    XPlan autre;
    GetPlan(autre, faces[1 - k]);
    return DeplacerArete(e, tourne, autre, false);
}

int16_t Bloc::RotFace(const XPoint3* p, int16_t e, int16_t f) {
    if (p == nullptr || !AreteValide(e))
        return -1;
    uint32_t faces[2];
    uint32_t charnieres[2];
    GetFaceLateralSeg(uint32_t(e), faces);
    GetSegLateral(uint32_t(e), charnieres);
    int k = -1;
    if (f == int16_t(faces[0]))
        k = 0;
    else if (f == int16_t(faces[1]))
        k = 1;
    if (k < 0)
        return -1;
    XPoint3 h1;
    XPoint3 h2;
    GetSegment(charnieres[k], h1, h2);
    XPlan plans[2];
    // The plane of f is the one through its hinge and p. The edge goes where it cuts the unchanged
    // other face, so the edge passes through p only if p lies in that face.
    plans[k] = XPlan(*p, h1, h2);
    GetPlan(plans[1 - k], faces[1 - k]);
    return DeplacerArete(e, plans[0], plans[1], true);
}

int16_t Bloc::ChangeCoin(const XPoint3* p, int16_t e) {
    if (p == nullptr || !AreteValide(e))
        return -1;
    uint32_t charnieres[2];
    GetSegLateral(uint32_t(e), charnieres);
    XPoint3 a1;
    XPoint3 a2;
    XPoint3 b1;
    XPoint3 b2;
    GetSegment(charnieres[0], a1, a2);
    GetSegment(charnieres[1], b1, b2);
    // Both faces sharing e turn about their hinges until they contain p, so the line where they
    // meet, the new edge, goes through p.
    return DeplacerArete(e, XPlan(*p, a1, a2), XPlan(*p, b1, b2), true);
}

unsigned char Bloc::CoteSelectionner(XPoint3* p, TDessin* dessin, int16_t* face) {
    DessinBDD* contexte = Contexte(dessin);
    if (p == nullptr || contexte == nullptr)
        return 0;
    // In a vertical projection the face comes from FaceProche, and the answer is 0 even though
    // *face has been set.
    if (contexte->IsProjVerticale()) {
        if (face != nullptr)
            *face = int16_t(FaceProche(p, dessin, 0));
        return 0;
    }
    XPoint3 origine;
    XVecteur3 normale;
    contexte->GetPlanTravail(origine, normale);
    Section section;
    section.Init(origine, normale);
    ElemSec pieces[Section::kNbPieceBloc];
    // The block is cut by the work plane and p is compared with the pieces of the outline; if the
    // plane misses the block, the answer is 0 and *face is not touched.
    const int32_t n = section.Coupe(*this, pieces, Section::kNbPieceBloc);
    double meilleure = 2e20;
    unsigned char choisi = 0;
    for (int32_t i = 0; i < n; ++i) {
        const XPoint3 q = p->PlusProche(pieces[i].GetDebut(), pieces[i].GetFin());
        const double d = Distance(q, *p) / 100.0;
        // The strict comparison keeps the first of two pieces at the same distance, as at a corner
        // they share.
        if (d < meilleure) {
            meilleure = d;
            if (face != nullptr)
                *face = int16_t(pieces[i].GetFace());
            choisi = 1;
        }
    }
    return choisi;
}
