/*
 * Keeps the forms of one typed point in agreement. The database triple x, y, z is the hub: an edit
 * in the work plane is first carried to it by TrvVersRect, an edited distance by SphToOther, and
 * the remaining forms are derived from there. In relative mode the triples are offsets from
 * fReference, so the conversions leave out the plane's origin.
 */
#include "tools/KbdPnt3.h"

#include <cmath>

namespace {

constexpr double kZeroRelatif = 0.001;

// Turns the first two coordinates by -a; exactly 0 leaves them.
void Tourne(XPoint3& p, double a) {
    if (a == 0.0)
        return;
    const double c = std::cos(a), s = std::sin(a);
    // Both results are computed before either is stored, since each needs the old x and y.
    const double x = p.x * c + p.y * s, y = p.y * c - p.x * s;
    p.x = x;
    p.y = y;
}

// Rounding residue becomes an exact 0, which the tests for a missing direction in Spherique and
// Polaire rely on.
double Zero(double v) { return std::fabs(v) < kZeroRelatif ? 0.0 : v; }

}  // namespace

XPoint3 KbdPnt3::GetPoint() const {
    const XPoint3 p = GetXYZ();
    return fMode != 0 ? p : XPoint3(p.x + fReference.x, p.y + fReference.y, p.z + fReference.z);
}

void KbdPnt3::BDD2TRV(XPoint3& p) const {
    auto hauteur = [this](const XPoint3& q) { return fPlan.Distance(q) / 1000.0; };
    if (fMode != 0) {
        const XPoint2 uv = fPlan.Converti(p);
        p = XPoint3(uv.x, uv.y, hauteur(p));
    } else {
        // An offset has no place of its own, so both of its ends are converted and subtracted; the
        // plane's origin cancels out.
        const XPoint3 r(fReference.x, fReference.y, fReference.z);
        const XPoint3 q(r.x + p.x, r.y + p.y, r.z + p.z);
        const XPoint2 a = fPlan.Converti(q), b = fPlan.Converti(r);
        p = XPoint3(Zero(a.x - b.x), Zero(a.y - b.y), Zero(hauteur(q) - hauteur(r)));
    }
    Tourne(p, fAngleTrame);
}

void KbdPnt3::TRV2BDD(XPoint3& p) const {
    // BDD2TRV turns last, so the way back has to undo the turn first.
    Tourne(p, -fAngleTrame);
    XVecteur3 n = fPlan.GetNormal();
    const double l = n.Norme();
    n = l > 0.0 ? n * (1.0 / l) : XVecteur3(0, 0, 0);
    const XPoint3 m = fPlan.Converti(p.x, p.y);
    if (fMode != 0) {
        p = m + n * p.z;
    } else {
        const XVecteur3 d = (m - fPlan.Converti(0.0, 0.0)) + n * p.z;
        p = XPoint3(d.x, d.y, d.z);
    }
}

bool KbdPnt3::Spherique() {
    const double x = fX.Get(), y = fY.Get(), z = fZ.Get();
    const double d = std::sqrt(x * x + y * y + z * z);
    fDistance.Set(d);
    const bool incl = d > 1e-5;
    // The clamp keeps rounding from pushing z / d past 1, where acos gives NaN. At a distance of
    // 1e-5 or less the old inclination stays.
    if (incl)
        fInclinaison.Set(std::acos(std::fmax(-1.0, std::fmin(1.0, z / d))));
    const bool az = !(x == 0.0 && y == 0.0);
    fAzimut.Set(az ? std::atan2(y, x) : 0.0);
    return incl && az;
}

bool KbdPnt3::Polaire() {
    const double u = fU.Get(), v = fV.Get();
    fRayonPlan.Set(std::hypot(u, v));
    const bool dir = !(u == 0.0 && v == 0.0);
    fAnglePlan.Set(dir ? std::atan2(v, u) : 0.0);
    return dir;
}

bool KbdPnt3::RectVersTrv() {
    XPoint3 t = GetXYZ();
    BDD2TRV(t);
    fU.Set(t.x);
    fV.Set(t.y);
    fH.Set(t.z);
    return Polaire();
}

int16_t KbdPnt3::RectToOther() {
    // Both conversions run before the test; joined directly by &&, a missing spherical direction
    // would skip the work-plane form.
    const bool sph = Spherique();
    const bool pol = RectVersTrv();
    return sph && pol ? 0 : -1;
}

void KbdPnt3::TrvVersRect() {
    XPoint3 t(fU.Get(), fV.Get(), fH.Get());
    TRV2BDD(t);
    fX.Set(t.x);
    fY.Set(t.y);
    fZ.Set(t.z);
    Spherique();
}

int16_t KbdPnt3::TrvRectToOther() {
    Polaire();
    TrvVersRect();
    return 0;
}

int16_t KbdPnt3::TrvPolToOther() {
    const double r = fRayonPlan.Get(), a = fAnglePlan.Get();
    fU.Set(r * std::cos(a));
    fV.Set(r * std::sin(a));
    TrvVersRect();
    return 0;
}

int16_t KbdPnt3::SphToOther() {
    const double d = fDistance.Get(), i = fInclinaison.Get(), a = fAzimut.Get();
    fX.Set(d * std::sin(i) * std::cos(a));
    fY.Set(d * std::sin(i) * std::sin(a));
    fZ.Set(d * std::cos(i));
    // Spherique is not called: a distance of 0 would reset the azimuth, and the next distance
    // typed would have lost its direction.
    RectVersTrv();
    return 0;
}

int16_t KbdPnt3::SetMode(uint8_t mode) {
    XPoint3 p = GetXYZ();
    // With a reference x of 1000, an absolute 1500 becomes 500 in mode 0 and 1500 again in mode 1.
    // Asking twice for the same mode shifts the values twice.
    const double s = mode == 0 ? -1.0 : 1.0;
    p = XPoint3(p.x + s * fReference.x, p.y + s * fReference.y, p.z + s * fReference.z);
    fX.Set(Zero(p.x));
    fY.Set(Zero(p.y));
    fZ.Set(Zero(p.z));
    fMode = mode;
    RectToOther();
    return 1;
}

int16_t KbdPnt3::Init(const XPoint3& point, const XPoint3& reference, uint8_t mode, const PlanProj& plan,
                      double angle) {
    fX.Set(point.x);
    fY.Set(point.y);
    fZ.Set(point.z);
    fReference = XVecteur3(reference.x, reference.y, reference.z);
    // The point arrives absolute, so mode 1 must not go through SetMode, which would add the
    // reference to it.
    fMode = 1;
    fPlan = plan;
    // The grid angle first: the work-plane forms are turned by it.
    fAngleTrame = angle;
    if (mode != 1)
        SetMode(mode);
    return RectToOther();
}
