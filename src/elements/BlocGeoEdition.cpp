// Moving the faces of a block or an opening: a face is carried onto a new
// plane by sliding its four corners along the four edges that leave it, so
// that the hexahedron keeps its topology. The other moves are built on it.
#include <cstdint>

#include "database/ServicesBDD.h"
#include "elements/BlocGeo.h"
#include "geometry/Droite.h"
#include "geometry/Plan.h"

namespace {

// The new position of `coin` on the line through a and b cut by the plane;
// false, the corner kept, when the line is parallel to the plane.
bool Glisser(const XPoint3& a, const XPoint3& b, const XPlan& plan, XPoint3& coin) {
    XDroiteInfinie ligne;
    ligne.Init(a, b);
    XPoint3 p;
    if (ligne.EstVide() || !ligne.Intersection(plan, p))
        return false;
    coin = p;
    return true;
}

bool FaceValide(int16_t face) {
    return face >= 0 && face < int16_t(BlocGeo::kNbFace);
}

}  // namespace

int16_t BlocGeo::AjusteSurPlan(const XPlan& plan, int16_t face, unsigned char verifier) {
    // Negative numbers are no face: nothing to move.
    if (face < 0)
        return 0;
    BlocGeo copie(*this);
    bool trouve = true;
    if (face <= 3) {
        const uint32_t n = uint32_t(face);
        const uint32_t n1 = (n + 1) & 3;
        const uint32_t n2 = (n + 2) & 3;
        const uint32_t n3 = (n + 3) & 3;
        trouve &= Glisser(fBas[n], fBas[n3], plan, copie.fBas[n]);
        trouve &= Glisser(fBas[n1], fBas[n2], plan, copie.fBas[n1]);
        trouve &= Glisser(fHaut[n], fHaut[n3], plan, copie.fHaut[n]);
        if (!Glisser(fHaut[n1], fHaut[n2], plan, copie.fHaut[n1]))
            return 0;
    } else {
        // Face 4 moves the bottom corners along the verticals; any higher
        // number the top corners.
        XPoint3* cible = face == 4 ? copie.fBas : copie.fHaut;
        for (int i = 0; i < 4; ++i)
            trouve &= Glisser(fBas[i], fHaut[i], plan, cible[i]);
    }
    if (!trouve || (verifier != 0 && !copie.IsCoherent()))
        return 0;
    // The display lists drawn from the old corners go.
    auto& services = kiv::database::GetServicesBDD();
    if (fIndexGL != 0)
        services.SupprimerListeGL(fIndexGL);
    if (fIndexGreenGL != 0)
        services.SupprimerListeGL(fIndexGreenGL);
    *this = copie;
    return 1;
}

int16_t BlocGeo::Elargir(const XPoint3& p, double distance, int16_t face, unsigned char lesDeux) {
    if (!FaceValide(face))
        return -1;
    XPlan plan;
    GetPlan(plan, uint32_t(face));
    if (distance == 0.0) {
        distance = plan.DistanceAlgebrique(p);
        plan.SetOrigine(p);
    } else {
        plan.Ecarter(distance);
    }
    if (lesDeux != 0) {
        XPlan oppose;
        GetPlanOppose(oppose, uint32_t(face));
        oppose.Ecarter(-distance);
        if (AjusteSurPlan(oppose, int16_t(GetFaceOppose(uint32_t(face))), 1) == 0)
            return -1;
    }
    if (AjusteSurPlan(plan, face, 1) == 0) {
        plan.Ecarter(-100.0);
        if (AjusteSurPlan(plan, face, 1) == 0)
            return -1;
    }
    Modified();
    return 0;
}

int16_t BlocGeo::ForceLargeur(double largeur, int16_t face) {
    if (!(largeur >= 1.0))
        return 1;
    if (!FaceValide(face))
        return 1;
    XPlan plan;
    GetPlan(plan, uint32_t(face));
    XVecteur3 n = plan.GetNormal();
    n.Normer(largeur);
    const XPlan cible(plan.GetOrigine() - n, n);
    const int16_t ok = AjusteSurPlan(cible, int16_t(GetFaceOppose(uint32_t(face))), 1);
    Modified();
    return ok != 0 ? 0 : 1;
}

int16_t BlocGeo::ForceLargeurSym(double largeur, int16_t face) {
    if (!(largeur >= 1.0))
        return 1;
    if (!FaceValide(face))
        return 1;
    const uint32_t f = uint32_t(face);
    const uint32_t o = GetFaceOppose(f);
    XVecteur3 v = GetNormal(f) - GetNormal(o);
    v.Normer(largeur / 2.0);
    XPoint3 c;
    GetPt(&c, 26);
    const int16_t a = AjusteSurPlan(XPlan(c + v, v), int16_t(f), 1);
    const int16_t b = AjusteSurPlan(XPlan(c - v, v), int16_t(o), 1);
    Modified();
    return (a == 0 && b == 0) ? 1 : 0;
}

int16_t BlocGeo::Dep4Faces(const XPoint3& depart, const XPoint3& arrivee) {
    // Face `f` carried by the displacement's component along its normal,
    // its plane taken from the block as it is now.
    auto deplacer = [&](uint32_t f) {
        XPlan plan;
        GetPlan(plan, f);
        plan.Ecarter(plan.DistanceAlgebrique(arrivee) - plan.DistanceAlgebrique(depart));
        return AjusteSurPlan(plan, int16_t(f), 1) != 0;
    };
    constexpr uint32_t kPaires[2][2] = {{1, 3}, {4, 5}};
    for (const auto& paire : kPaires) {
        if (deplacer(paire[0])) {
            if (!deplacer(paire[1]))
                return -1;
        } else if (!deplacer(paire[1]) || !deplacer(paire[0])) {
            return -1;
        }
    }
    if (!IsCoherent())
        return -1;
    Modified();
    return 0;
}

XDroiteInfinie BlocGeo::Direction(int16_t face) {
    XDroiteInfinie axe;
    if (!FaceValide(face)) {
        axe.Init(XPoint3(0.0, 0.0, 0.0), XVecteur3(0.0, 0.0, 0.0));
        return axe;
    }
    XPoint3 b[4];
    XPoint3 t[4];
    GetPtBasHaut(b, t);
    XVecteur3 somme(0.0, 0.0, 0.0);
    auto ajouter = [&](XVecteur3 v) {
        v.Normer(1000.0);
        somme += v;
    };
    XPoint3 centre;
    if (face == 4 || face == 5) {
        for (int i = 0; i < 4; ++i)
            ajouter(face == 4 ? t[i] - b[i] : b[i] - t[i]);
        GetPt(&centre, face == 4 ? 20 : 25);
    } else {
        const int n = face;
        const int n1 = (n + 1) & 3;
        const int n2 = (n + 2) & 3;
        const int n3 = (n + 3) & 3;
        ajouter(b[n1] - b[n2]);
        ajouter(t[n1] - t[n2]);
        ajouter(t[n] - t[n3]);
        ajouter(b[n] - b[n3]);
        GetPt(&centre, uint32_t(21 + n));
    }
    somme.Normer(1000.0);
    axe.Init(centre, somme);
    return axe;
}
