/*
 * Grows the caller's two corners around the primitives received. Segments and facets give their
 * points, circles and arcs give points derived from their centre and half-axes, and texts are
 * measured by the trace service. fPremier is shared by all of them: while it is set, the next
 * primitive replaces the corners instead of widening them, so their earlier content does not
 * count. If nothing usable arrives, the corners stay as the caller left them and EstPremier stays
 * true.
 */
#include "database/ProcEncombrement.h"

#include <cmath>
#include <cstring>

#include "database/DessinBDD.h"
#include "geometry/Intersection.h"
#include "geometry/TAngle.h"

bool AxesCercle(const XPoint3& a, const XPoint3& b, const XPoint3& c, XPoint3& k, XVecteur3& u, XVecteur3& v,
                int& axe) {
    if (!CentreCercle3Pt(&a, &b, &c, &k)) {
        return false;
    }
    XVecteur3 n = (c - a) ^ (b - c);
    const double r = (k - c).Norme();
    if (n.EstVide()) {
        return false;
    }
    // At the radius's length, the cross products below have the size of the circle. With radius 5
    // and n = (0, 0, 5), u is (0, 5, 0) and v is (5, 0, 0).
    n.Normer(r);
    const double ax = std::fabs(n.x);
    const double ay = std::fabs(n.y);
    const double az = std::fabs(n.z);
    if (az > ax && az > ay) {
        u = n ^ XVecteur3(1, 0, 0);
        v = XVecteur3(0, 1, 0) ^ n;
        axe = 2;
    } else if (ax > ay && ax > az) {
        u = n ^ XVecteur3(0, 1, 0);
        v = XVecteur3(0, 0, 1) ^ n;
        axe = 0;
    } else {
        u = n ^ XVecteur3(0, 0, 1);
        v = XVecteur3(1, 0, 0) ^ n;
        axe = 1;
    }
    return true;
}

ProcEncombrement::ProcEncombrement(XPoint3* min, XPoint3* max) : fPremier(1), fMin(min), fMax(max) {
    fMode = kExplose;
}

void ProcEncombrement::Prend(const XPoint3& p) {
    if (fPremier != 0) {
        *fMin = p;
        *fMax = p;
        fPremier = 0;
        return;
    }
    p.MAJLasso(*fMin, *fMax);
}

int16_t ProcEncombrement::ActionSeg(const XPoint3& p1, const XPoint3& p2) {
    Prend(p1);
    Prend(p2);
    return 0;
}

int16_t ProcEncombrement::ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    Prend(a);
    Prend(b);
    Prend(c);
    return 0;
}

int16_t ProcEncombrement::ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    Prend(a);
    Prend(b);
    Prend(c);
    Prend(d);
    return 0;
}

int16_t ProcEncombrement::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    XPoint3 k;
    XVecteur3 u;
    XVecteur3 v;
    int axe = 0;
    if (!AxesCercle(a, b, c, k, u, v, axe)) {
        // Aligned points make no circle: their own box.
        Prend(a);
        Prend(b);
        Prend(c);
        return 0;
    }
    Prend(k);
    // These are corners of the square around the circle, not points on it: radius 5 about the
    // origin in the xy plane gives -5 to 5 on x and y.
    Prend(k - v - u);
    Prend(k - v + u);
    Prend(k + v + u);
    Prend(k + v - u);
    return 0;
}

int16_t ProcEncombrement::ActionArc(const XPoint3& a0, const XPoint3& b0, const XPoint3& c) {
    XPoint3 a = a0;
    XPoint3 b = b0;
    XPoint3 k;
    XVecteur3 u;
    XVecteur3 v;
    int axe = 0;
    if (!AxesCercle(a, b, c, k, u, v, axe)) {
        Prend(a);
        Prend(b);
        Prend(c);
        return 0;
    }
    const XVecteur3 sens = (a - c) ^ (b - c);
    const double composante = axe == 0 ? sens.x : (axe == 1 ? sens.y : sens.z);
    // Once the ends are ordered, the arc runs from a to b with the angle growing from v towards u.
    // From (5, 0) to (3, 4) through (4, 3) in the xy plane, the z component is -2 and the ends
    // stay; the reverse arc gives 2 and they are swapped.
    if (composante >= 0.0) {
        std::swap(a, b);
    }
    if (fPremier != 0) {
        XPoint3 bas(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z));
        Prend(bas);
    }
    Prend(a);
    Prend(b);
    XVecteur3 s = a - k;
    XVecteur3 e = b - k;
    s.Normer(1.0);
    e.Normer(1.0);
    TAngle debut;
    double angleDebut = 0.0;
    // The component along u is passed first and the one along v second, so that angle 0 lies on v
    // and a quarter turn on u, the order of the quadrant table below.
    debut.SetAnglePente(s * u, s * v, &angleDebut);
    double angleFin = 0.0;
    TAngle fin;
    fin.SetAnglePente(e * u, e * v, &angleFin);
    debut = TAngle(angleDebut, angleDebut);
    fin = TAngle(angleFin, angleDebut);
    // The ends alone miss the bulge of the arc. From (5, 0) to (-5, 0) through (0, 5) both ends
    // have y = 0, and it is k + u, at a quarter turn, that brings y to 5.
    const XPoint3 quadrants[4] = {k + v, k + u, k - v, k - u};
    for (int i = 0; i < 4; ++i) {
        TAngle q(i * TAngle::kPi / 2.0, angleDebut);
        if (q.EstEntre(debut, fin)) {
            Prend(quadrants[i]);
        }
    }
    return 0;
}

int16_t ProcEncombrement::ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                                    double taille1, double, const char* texte) {
    // Returning before fPremier is touched lets the next primitive still set the corners.
    if (hauteur.Norme() == 0.0 || largeur.Norme() == 0.0) {
        return 0;
    }
    // The text extent widens the corners it is given: a first primitive
    // starts from the text's origin, never from what the caller's corners
    // held before.
    if (fPremier != 0) {
        *fMin = origine;
        *fMax = origine;
    }
    kiv::database::GetServicesTrace().EncombrementText(origine, hauteur, largeur, taille1,
                                                       texte != nullptr ? texte : "", fMin, fMax);
    // The service writes the corners without going through Prend, so the flag is cleared here;
    // otherwise the next point would overwrite the text's box.
    fPremier = 0;
    return 0;
}
