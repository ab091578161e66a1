/*
 * Keeps three axis vectors with their lengths cached beside them. Extrait combines the axes with
 * given coordinates, and Converti measures a vector along each axis using the cached lengths, so a
 * change to an axis must be followed by CalculNormes. The two undo each other when the axes are
 * perpendicular and of length 1.
 */
#include "geometry/Triedre.h"

#include "geometry/Plan.h"

namespace {

double Composante(const XVecteur3& v, const XVecteur3& axe, double norme) {
    // A null axis has nothing to measure along.
    if (norme == 0)
        return 0;
    // Divides by the length once, giving a distance along the axis and not a multiple of it:
    // (4,0,0) on axis (2,0,0) gives 8 / 2 = 4.
    return (v * axe) / norme;
}

}  // namespace

void Triedre::CalculNormes() {
    fNormeA = fA.Norme();
    fNormeB = fB.Norme();
    fNormeC = fC.Norme();
}

void Triedre::Init(const Triedre& t) {
    fA = t.fA;
    fB = t.fB;
    fC = t.fC;
    CalculNormes();
}

void Triedre::Init(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c) {
    fA = a;
    fB = b;
    fC = c;
    CalculNormes();
}

void Triedre::Init(const XVecteur3& a, const XVecteur3& b) { Init(a, b, a ^ b); }

// The first two axes need not be perpendicular: v = (3,4,0) keeps b = (1,0,0), and their dot
// product is 3. OrthoNormer squares the frame up.
void Triedre::Init(const XVecteur3& v) {
    XVecteur3 b(1, 0, 0);
    // Along the X axis, (1, 0, 0) would give a null third axis: take the
    // orthogonal vector as for a vector across X.
    if (v.x == 0 || (v.y == 0 && v.z == 0))
        b = v.x != 0 ? XVecteur3(v.y, -v.x, 0) : XVecteur3(0, -v.z, v.y);
    Init(v, b, v ^ b);
}

void Triedre::Init() { Init(XVecteur3(0, 1, 0)); }

void Triedre::Init(const XPlan& p) { Init(p.GetNormal()); }

void Triedre::Normer(double len) {
    fA.Normer(len);
    fB.Normer(len);
    fC.Normer(len);
    CalculNormes();
}

void Triedre::OrthoNormer(double len) {
    // C must come first, from the old B; B is then rebuilt perpendicular to A, whose direction is
    // kept. Normer scales the products and refreshes the lengths.
    fC = fA ^ fB;
    fB = fC ^ fA;
    Normer(len);
}

XVecteur3 Triedre::Extrait(const XVecteur3& v) const { return fA * v.x + fB * v.y + fC * v.z; }

XPoint3 Triedre::Extrait(const XPoint3& p) const {
    const XVecteur3 r = Extrait(XVecteur3(p.x, p.y, p.z));
    return XPoint3(r.x, r.y, r.z);
}

XVecteur3 Triedre::Converti(const XVecteur3& v) const {
    return XVecteur3(Composante(v, fA, fNormeA), Composante(v, fB, fNormeB),
                     Composante(v, fC, fNormeC));
}

XPoint3 Triedre::Converti(const XPoint3& p) const {
    const XVecteur3 r = Converti(XVecteur3(p.x, p.y, p.z));
    return XPoint3(r.x, r.y, r.z);
}

Triedre Triedre::Extrait(const Triedre& t) const {
    Triedre r;
    // Passing through Init gives the new frame lengths that match its converted axes.
    r.Init(Extrait(t.fA), Extrait(t.fB), Extrait(t.fC));
    return r;
}

Triedre Triedre::Converti(const Triedre& t) const {
    Triedre r;
    r.Init(Converti(t.fA), Converti(t.fB), Converti(t.fC));
    return r;
}
