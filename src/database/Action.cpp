/*
 * Replays a stored edit on elements that are already in the database. ExecuteHisto picks a handler
 * from the history's function number; the handler finds the edited element through fIDPere and,
 * for the two junctions, the second one through fIDMere, then checks types and reads the points
 * and values it needs. Wall and opening edits go to the element services, while segment edits and
 * junctions compute the new ends here and write them through RemplacerSegment. The two cut
 * functions at the top supply the geometry of the junctions. A missing target, point or value
 * gives -1 before anything is changed.
 */
#include "database/Action.h"

#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Groupe.h"
#include "database/ServicesBDD.h"
#include "database/ServicesElements.h"
#include "geometry/Intersection.h"
#include "geometry/Plan.h"

using kiv::database::GetServicesElements;

namespace kiv::database {

// Solves (P + t d - Q) . m = 0 for t. With P at the origin, d = (2,0,0), Q = (5,0,0) and m =
// (1,0,0), t = 5/2 = 2.5 and out = (5,0,0). Neither vector needs unit length, and out is left
// untouched when the result is false.
bool CoupeDroitePlan(const XPoint3& P, const XVecteur3& d, const XPoint3& Q, const XVecteur3& m, XPoint3& out) {
    const double dn = d.Norme();
    const double mn = m.Norme();
    if (dn == 0.0 || mn == 0.0) {
        return false;
    }
    const double denom = d * m;
    // Dividing by both lengths makes this a bound on the cosine between d and m, so the test does
    // not depend on how long the vectors are.
    if (std::fabs(denom) <= 1e-12 * dn * mn) {
        return false;
    }
    const double t = ((Q - P) * m) / denom;
    if (!std::isfinite(t)) {
        return false;
    }
    out = P + d * t;
    return true;
}

// Writes the circle as k + r (cos t e1 + sin t e2) and solves the plane's equation for the angle
// t. Both normals are copied and brought to unit length, so callers may pass them at any scale.
// Parallel planes give 0, even when they coincide.
int16_t CoupeCerclePlan(const XPoint3& k, double r, const XVecteur3& nc0, const XPoint3& F, const XVecteur3& m0,
                        XPoint3 out[2]) {
    XVecteur3 nc = nc0;
    XVecteur3 m = m0;
    // Written as !(r > 0.0) so that a NaN radius is refused too.
    if (nc.Norme() == 0.0 || m.Norme() == 0.0 || !(r > 0.0)) {
        return 0;
    }
    nc.Normer(1.0);
    m.Normer(1.0);
    // An orthonormal frame of the circle's plane.
    XVecteur3 e1 = nc.GetOrtho();
    e1.Normer(1.0);
    XVecteur3 e2 = nc ^ e1;
    e2.Normer(1.0);
    // Points k + r (cos t e1 + sin t e2) with (x - F) . m = 0.
    const double A = r * (e1 * m);
    const double B = r * (e2 * m);
    // The equation becomes A cos t + B sin t = C, that is R cos(t - phi) = C with phi = atan2(B,
    // A). For r = 5 about the origin, e1 along x and the plane x = 3: A = 5, B = 0, C = 3, so q =
    // 0.6 and the points are (3, -4) and (3, 4) in the frame e1, e2.
    const double C = -((k - F) * m);
    const double R = std::sqrt(A * A + B * B);
    // R is r times the sine of the angle between the two planes; near zero they are parallel and
    // the division below would be meaningless.
    if (R <= 1e-12 * r) {
        return 0;
    }
    const double q = C / R;
    const double phi = std::atan2(B, A);
    auto point = [&](double t) { return k + e1 * (r * std::cos(t)) + e2 * (r * std::sin(t)); };
    if (std::fabs(q) > 1.0 + 1e-12) {
        return 0;
    }
    // A plane that touches the circle gives one point, at phi when q is near 1 and on the opposite
    // side when q is near -1. This band also catches values of q just above 1, which acos could
    // not take.
    if (std::fabs(std::fabs(q) - 1.0) <= 1e-12) {
        out[0] = point(phi + (q > 0 ? 0.0 : 3.141592653589793));
        return 1;
    }
    const double a = std::acos(q);
    out[0] = point(phi - a);
    out[1] = point(phi + a);
    return 2;
}

}  // namespace kiv::database

namespace {

// A stored real as an integer parameter: truncated, kept within 16 bits.
int16_t Entier(double x) {
    // NaN has to be tested first because it fails both comparisons, and casting it or an
    // out-of-range value would be undefined. Examples: 2.9 gives 2, -2.9 gives -2, 40000 gives
    // 32767.
    if (std::isnan(x)) return 0;
    if (x >= 32767.0) return 32767;
    if (x <= -32768.0) return -32768;
    return static_cast<int16_t>(x);
}

bool Param(Historique* h, uint32_t n, double* out) {
    return h->GetParam(out, n) == 0;
}

// Point n of the history resolved against the database; false when the
// history has no such point.
bool Point(Historique* h, uint32_t n, BaseDD* base, XPoint3* out) {
    // Point numbers start at 1, and the result of GetPt is not looked at, so the range is checked
    // before the call.
    if (n == 0 || n > h->GetNbPntC()) {
        return false;
    }
    h->GetPt(out, n, base);
    return true;
}

// A working copy of a segment replaces it: its display lists go, its ends
// change and it is marked modified.
void RemplacerSegment(ElemBase* seg, const XPoint3& p1, const XPoint3& p2) {
    auto& services = kiv::database::GetServicesBDD();
    // Index 0 means no display list. The index is cleared with the release so that the segment
    // does not keep the number of a list that is gone.
    if (seg->GetIndexGL() != 0) {
        services.SupprimerListeGL(seg->GetIndexGL());
        seg->SetIndexGL(0);
    }
    if (seg->GetIndexGreenGL() != 0) {
        services.SupprimerListeGL(seg->GetIndexGreenGL());
        seg->SetIndexGreenGL(0);
    }
    GetServicesElements().SetExtremites(seg, p1, p2);
    seg->Modified();
}

// The end step of the segment edits: distinct ends replace the segment.
int16_t Remplacer(ElemBase* seg, const XPoint3& p1, const XPoint3& p2) {
    // Equal ends would make a segment without direction; the old segment is then kept as it was.
    if (p1 == p2) {
        return -1;
    }
    RemplacerSegment(seg, p1, p2);
    return 0;
}

}  // namespace

Action::Action() {
    // Action adds no data members to ElemBase, so its record is just the base part followed by the
    // history.
    taille = tailleMax = sizeof(Action);
}

void Action::GetName(char* out) {
    std::strcpy(out, "Action");
}

int32_t Action::GetHistoriquePos() {
    return PositionHistorique(sizeof(Action));
}

// The parents are stored and the flags cleared even when IElemBase reports an error, which is
// passed on to the caller. Clearing comes after IElemBase so that values it may give these flags
// do not survive.
int16_t Action::IAction(BaseDD* base, ElemParam* params, uint32_t idPere, uint32_t idMere) {
    int16_t err = IElemBase(base, params);
    SetIDPere(idPere);
    SetIDMere(idMere);
    FlagOFF(ElemFlag::kIndependant | ElemFlag::kAffichageEcran);
    return err;
}

// A T junction always answers true; every other edit, or an element whose history cannot be read,
// gets the answer of ElemBase.
bool Action::ClnAutorisationMere() {
    Historique* h = nullptr;
    if (GetHistorique(&h) == 0 && h != nullptr && h->GetNumFonction() == kJonctionT) {
        return true;
    }
    return ElemBase::ClnAutorisationMere();
}

int16_t Action::ExecuteHisto(Historique* h) {
    if (h == nullptr) {
        return -1;
    }
    const uint32_t f = h->GetNumFonction();
    switch (f) {
        case kElargirMur:
        case kElargirMurValeur:
        case kForceLargeur:
        case kChangeCoin:
        case kRotFacePoint:
        case kElargirMurValeur2:
        case kRotFaceAngle:
        case kForceFaceAng1:
        case kForceFaceAng0:
        case kForceLargeurSym:
            return EditionMur(h, f);
        case kElargirOuv:
        case kElargirOuv1:
        case kDep4Faces:
            return EditionOuverture(h, f);
        case kJonctionT:
            return JonctionT(h);
        case kJonctionL:
            return JonctionL(h);
        case kAllonger:
        case kDeplacerExtremite:
        case kDeplacerNoeud:
            return EditionSegment(h, f);
        default:
            return -1;
    }
}

// The father must be a block other than this element. Once the inputs are complete, the return
// value is that of the service called.
int16_t Action::EditionMur(Historique* h, uint32_t f) {
    ElemBase* mur = Element(fIDPere);
    if (mur == nullptr || mur == this || mur->GetType() != ElemType::kBloc) {
        return -1;
    }
    auto& s = GetServicesElements();
    XPoint3 p;
    double p1 = 0.0;
    double p2 = 0.0;
    double p3 = 0.0;
    // Every edit needs its own points and values; a history short of them
    // is refused rather than read beyond its end.
    const bool avecPoint = f == kElargirMur || f == kElargirMurValeur || f == kElargirMurValeur2 ||
                           f == kChangeCoin || f == kRotFacePoint;
    if (avecPoint && !Point(h, 1, fBase, &p)) {
        return -1;
    }
    // One value is enough for kElargirMur and kChangeCoin, the three angle edits need three, and
    // the rest need two. The || chain below stops at the first value that cannot be read.
    const uint32_t nbParams = (f == kElargirMur || f == kChangeCoin)                            ? 1
                              : (f == kRotFaceAngle || f == kForceFaceAng1 || f == kForceFaceAng0) ? 3
                                                                                                 : 2;
    if (!Param(h, 1, &p1) || (nbParams >= 2 && !Param(h, 2, &p2)) || (nbParams >= 3 && !Param(h, 3, &p3))) {
        return -1;
    }
    // Marked only after every input has been read, so a refused history leaves the wall unmarked.
    mur->Modified();
    // The first value always goes through as a 16-bit integer. The second is a real for the width
    // edits but an integer for the rotations and forced angles, whose real value comes third.
    switch (f) {
        case kElargirMur:
            return s.Elargir(mur, p, 0.0, Entier(p1), 0);
        case kElargirMurValeur:
        case kElargirMurValeur2:
            return s.Elargir(mur, p, p2, Entier(p1), 0);
        case kForceLargeur:
            return s.ForceLargeur(mur, p2, Entier(p1));
        case kForceLargeurSym:
            return s.ForceLargeurSym(mur, p2, Entier(p1));
        case kChangeCoin:
            return s.ChangeCoin(mur, p, Entier(p1));
        case kRotFacePoint:
            return s.RotFace(mur, p, Entier(p1), Entier(p2));
        case kRotFaceAngle:
            return s.RotFace(mur, p3, Entier(p1), Entier(p2));
        case kForceFaceAng1:
            return s.ForceFaceAng(mur, p3, Entier(p1), Entier(p2), 1);
        // Only kForceFaceAng0 is left here, given the numbers ExecuteHisto sends to this method.
        default:
            return s.ForceFaceAng(mur, p3, Entier(p1), Entier(p2), 0);
    }
}

int16_t Action::EditionOuverture(Historique* h, uint32_t f) {
    ElemBase* ouv = Element(fIDPere);
    if (ouv == nullptr || ouv == this || ouv->GetType() != ElemType::kOuv) {
        return -1;
    }
    auto& s = GetServicesElements();
    XPoint3 a;
    XPoint3 b;
    double face = 0.0;
    double commutateur = 0.0;
    // This edit takes two points and no values, so it is settled before the parameter checks
    // below.
    if (f == kDep4Faces) {
        if (!Point(h, 1, fBase, &a) || !Point(h, 2, fBase, &b)) {
            return -1;
        }
        ouv->Modified();
        return s.Dep4Faces(ouv, a, b);
    }
    if (!Point(h, 1, fBase, &a) || !Param(h, 1, &face) || (f == kElargirOuv && !Param(h, 2, &commutateur))) {
        return -1;
    }
    ouv->Modified();
    // kElargirOuv1 has no stored switch and always uses 1; kElargirOuv takes it from its second
    // value, reduced to 0 or 1.
    const unsigned char sw = f == kElargirOuv1 ? 1 : static_cast<unsigned char>(Entier(commutateur) != 0 ? 1 : 0);
    return s.Elargir(ouv, a, 0.0, Entier(face), sw);
}

int16_t Action::EditionSegment(Historique* h, uint32_t f) {
    ElemBase* seg = Element(fIDPere);
    if (seg == nullptr || seg == this || seg->GetType() != ElemType::kSegment3) {
        return -1;
    }
    auto& s = GetServicesElements();
    XPoint3 e1;
    XPoint3 e2;
    XPoint3 p;
    double bout = 0.0;
    if (!s.GetExtremites(seg, e1, e2) || !Point(h, 1, fBase, &p) || !Param(h, 1, &bout)) {
        return -1;
    }
    // 0 selects the first end and any other integer the second. Entier truncates, so 0.4 still
    // means the first end.
    const bool second = Entier(bout) != 0;
    if (f == kAllonger) {
        // The chosen end moves to the foot of the point on the line.
        const XVecteur3 d = e2 - e1;
        // A segment of zero length has no line to project on; its ends stay equal and Remplacer
        // then refuses with -1.
        if (d.Norme() != 0.0) {
            const XPoint3 pied = p.PlusProcheD(e1, d);
            (second ? e2 : e1) = pied;
        }
        return Remplacer(seg, e1, e2);
    }
    if (f == kDeplacerExtremite) {
        (second ? e2 : e1) = p;
        return Remplacer(seg, e1, e2);
    }
    // Every segment whose end met the old position follows the moved end.
    const XPoint3 ancien = second ? e2 : e1;
    // The edited segment is not treated apart: it is met in this loop like the others, since its
    // own end lies at the old position. Dead segments are passed over.
    BaseDD* base = fBase;
    const bool wasLocked = base->IsLocked();
    const uint32_t n = base->GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* autre = base->GetElem(id);
        if (autre == nullptr || autre->GetType() != ElemType::kSegment3 || autre->Is(ElemFlag::kMort)) {
            continue;
        }
        XPoint3 a1;
        XPoint3 a2;
        if (!s.GetExtremites(autre, a1, a2)) {
            continue;
        }
        // Compared with a tolerance, so ends that differ from the old position only by rounding
        // still follow. At most one end of a segment moves.
        if (a1.EstProcheDe(ancien)) {
            RemplacerSegment(autre, p, a2);
        } else if (a2.EstProcheDe(ancien)) {
            RemplacerSegment(autre, a1, p);
        }
        autre->Modified();
    }
    if (!wasLocked) {
        base->Unlock();
    }
    return 0;
}

// Extends or shortens two segments until their chosen ends meet. Parallel segments make n null, so
// CoupeDroitePlan fails and the result is -1.
int16_t Action::JonctionL(Historique* h) {
    ElemBase* s1 = Element(fIDPere);
    ElemBase* s2 = Element(fIDMere);
    if (s1 == nullptr || s2 == nullptr || s1 == this || s2 == this || s1->GetType() != ElemType::kSegment3 ||
        s2->GetType() != ElemType::kSegment3) {
        return -1;
    }
    auto& s = GetServicesElements();
    XPoint3 a1, a2, b1, b2;
    double bout1 = 0.0;
    double bout2 = 0.0;
    if (!s.GetExtremites(s1, a1, a2) || !s.GetExtremites(s2, b1, b2) || !Param(h, 1, &bout1) ||
        !Param(h, 2, &bout2)) {
        return -1;
    }
    const XVecteur3 d1 = a2 - a1;
    const XVecteur3 d2 = b2 - b1;
    // n is perpendicular to both lines, so the plane through b1 with normal d2 ^ n contains the
    // second line and cuts the first at its point nearest to it. For (0,0,0)-(4,0,0) and
    // (6,2,0)-(6,8,0), t is 1.5 on the first line and -1/3 on the second, and P1 = P2 = (6,0,0).
    // Lines that do not meet get two different points.
    const XVecteur3 n = d1 ^ d2;
    XPoint3 P1;
    XPoint3 P2;
    if (!kiv::database::CoupeDroitePlan(a1, d1, b1, d2 ^ n, P1) ||
        !kiv::database::CoupeDroitePlan(b1, d2, a1, d1 ^ n, P2) || !P1.IsCoherent() || !P2.IsCoherent()) {
        return -1;
    }
    (Entier(bout1) != 0 ? a2 : a1) = P1;
    (Entier(bout2) != 0 ? b2 : b1) = P2;
    // Both results are checked before either segment is written, so a refusal never leaves one of
    // them changed alone.
    if (a1 == a2 || b1 == b2) {
        return -1;
    }
    RemplacerSegment(s1, a1, a2);
    RemplacerSegment(s2, b1, b2);
    return 0;
}

// Moves one end of the father segment onto the mother, which may be a segment, a block or a
// circle; the other end stays fixed.
int16_t Action::JonctionT(Historique* h) {
    ElemBase* seg = Element(fIDPere);
    ElemBase* m = Element(fIDMere);
    if (seg == nullptr || m == nullptr || seg == this || m == this || seg->GetType() != ElemType::kSegment3) {
        return -1;
    }
    auto& s = GetServicesElements();
    XPoint3 e[2];
    double bout = 0.0;
    if (!s.GetExtremites(seg, e[0], e[1]) || !Param(h, 1, &bout)) {
        return -1;
    }
    const int mobile = Entier(bout) != 0 ? 1 : 0;
    // bm refers into e, so assigning to it changes the ends handed to Remplacer, while fixe is a
    // copy.
    XPoint3& bm = e[mobile];
    const XPoint3 fixe = e[1 - mobile];
    const int32_t type = m->GetType();
    if (type == ElemType::kSegment3) {
        XPoint3 m1;
        XPoint3 m2;
        if (!s.GetExtremites(m, m1, m2)) {
            return -1;
        }
        const XVecteur3 d1 = e[1] - e[0];
        const XVecteur3 d2 = m2 - m1;
        const XVecteur3 n = d1 ^ d2;
        XPoint3 cut;
        // Same construction as in JonctionL, for one line only. Parallel lines are not an error
        // here: the end simply stays where it is.
        if (kiv::database::CoupeDroitePlan(e[0], d1, m1, d2 ^ n, cut) && cut.IsCoherent()) {
            bm = cut;
        }
    } else if (type == ElemType::kBloc) {
        constexpr int32_t kMax = 20;
        double d[kMax] = {};
        const int32_t nb = s.FInterDroite(m, fixe, bm, d, kMax);
        if (nb < 0) {
            return -1;
        }
        XVecteur3 dir = bm - fixe;
        if (nb > 0 && dir.Norme() != 0.0) {
            dir.Normer(1.0);
            int32_t meilleur = 0;
            // The count returned may exceed the array, so only the entries that fit are compared.
            const int32_t compte = nb < kMax ? nb : kMax;
            for (int32_t i = 1; i < compte; ++i) {
                if (std::fabs(d[i]) < std::fabs(d[meilleur])) {
                    meilleur = i;
                }
            }
            // The values are signed distances from the fixed end, and the smallest in size wins:
            // with -7, 3 and 12 the end goes 3 units from fixe towards its old place.
            bm = fixe + dir * d[meilleur];
        }
    } else if (type == ElemType::kCercle) {
        XPoint3 dep;
        XPoint3 fin;
        XPoint3 inter;
        XPoint3 k;
        if (!s.GetPointsCercle(m, dep, fin, inter) || !CentreCercle3Pt(&dep, &fin, &inter, &k)) {
            return -1;
        }
        const double r = (dep - k).Norme();
        // Null when the three points are in line, since such points define no circle plane.
        XVecteur3 nc = (inter - dep) ^ (fin - inter);
        if (nc.Norme() == 0.0) {
            return -1;
        }
        nc.Normer(1000.0);
        const XPlan plan(k, nc);
        // Both ends must lie in the circle's plane; otherwise the line would cross that plane at
        // one point at most.
        if (!plan.ContientPresque(e[0]) || !plan.ContientPresque(e[1])) {
            return -1;
        }
        const XVecteur3 dir = bm - fixe;
        XPoint3 pts[2];
        // The plane through fixe that holds both dir and nc meets the circle exactly where the
        // segment's line does. A segment of zero length gives a null normal, hence 0 points and a
        // refusal.
        const int16_t nb = kiv::database::CoupeCerclePlan(k, r, nc, fixe, dir ^ nc, pts);
        if (nb == 0) {
            return -1;
        }
        if (nb == 1) {
            bm = pts[0];
        } else if ((bm - k).Norme() > r + 1e-9) {
            // From outside the circle, the cut nearer the fixed end is taken: with radius 5 about
            // the origin, fixe (-10,0,0) and the end at (-8,0,0), it is (-5,0,0), not (5,0,0).
            bm = (pts[0] - fixe).Norme() < (pts[1] - fixe).Norme() ? pts[0] : pts[1];
        } else {
            // From inside, the first cut serves if it lies ahead of the fixed end and not on it,
            // else the second. With fixe at the centre and the end at (2,0,0), radius 5, the end
            // goes to (5,0,0).
            const bool devant = (pts[0] - fixe) * dir > 0.0;
            bm = devant && !pts[0].EstProcheDe(fixe) ? pts[0] : pts[1];
        }
    }
    return Remplacer(seg, e[0], e[1]);
}
