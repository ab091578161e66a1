/*
 * Builds, composes and applies 4x4 transforms acting on column vectors. The composing methods
 * create a temporary matrix with the matching Init method and hand it to ProdMat, which multiplies
 * on the right; SetRot and InitSymetriePlan are themselves chains of such products, to be read
 * from the last factor to the first. The Transforme overloads then apply the top three rows to
 * points in place and ignore row 3, which TransformeHomogene alone uses, as a divisor.
 */
#include "geometry/TMatrice4.h"

#include <cmath>
#include <cstring>

#include "geometry/Arrondi.h"
#include "geometry/Parallelepipede.h"
#include "geometry/Plan.h"
#include "geometry/PtVecL2.h"
#include "geometry/PtVecL3.h"
#include "geometry/TAngle.h"

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be private to its source file. It serves both as a length limit in SetRot
// and as the cut-off in Normalise.
const double gToleranceMath = 1e-5;

namespace {

const double kIdentite[4][4] = {
    {1.0, 0.0, 0.0, 0.0},
    {0.0, 1.0, 0.0, 0.0},
    {0.0, 0.0, 1.0, 0.0},
    {0.0, 0.0, 0.0, 1.0},
};

// Clears the corner entry m[3][3] too, so a caller building an affine matrix must set it back to
// 1.
void Zero(double m[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = 0.0;
}

// The 3x3 block of a rotation, from its cosine and sine.
void Rotation(TMatrice4& t, int axe, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    Zero(t.m);
    t.m[3][3] = 1.0;
    // Axis 0 is X, 1 is Y and any other value is Z. A positive quarter turn takes Y to Z, Z to X
    // and X to Y respectively.
    switch (axe) {
    case 0:
        t.m[0][0] = 1.0;
        t.m[1][1] = c;
        t.m[1][2] = -s;
        t.m[2][1] = s;
        t.m[2][2] = c;
        break;
    case 1:
        t.m[0][0] = c;
        // The sine signs look swapped beside the other two cases because the positive turn about Y
        // runs from Z to X: at 90 degrees (0, 0, 1) becomes (1, 0, 0).
        t.m[0][2] = s;
        t.m[1][1] = 1.0;
        t.m[2][0] = -s;
        t.m[2][2] = c;
        break;
    default:
        t.m[0][0] = c;
        t.m[0][1] = -s;
        t.m[1][0] = s;
        t.m[1][1] = c;
        t.m[2][2] = 1.0;
        break;
    }
}

// A matrix whose 3x3 block is given by rows, the rest the identity's.
TMatrice4 Bloc(double a00, double a01, double a02, double a10, double a11, double a12,
               double a20, double a21, double a22)
{
    // The constructor has already set the identity, so row 3 and column 3 need no writing here.
    TMatrice4 t;
    t.m[0][0] = a00;
    t.m[0][1] = a01;
    t.m[0][2] = a02;
    t.m[1][0] = a10;
    t.m[1][1] = a11;
    t.m[1][2] = a12;
    t.m[2][0] = a20;
    t.m[2][1] = a21;
    t.m[2][2] = a22;
    return t;
}

}  // namespace

TMatrice4::TMatrice4()
{
    Identite();
}

void TMatrice4::Identite()
{
    std::memcpy(m, kIdentite, sizeof m);
}

void TMatrice4::InitMatrice4(const double (*a)[4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = a[r][c];
}

void TMatrice4::InitMatrice4(const TMatrice4* o)
{
    // The test avoids a memcpy of the matrix onto itself, as memcpy does not allow overlapping
    // ranges.
    if (o != this) std::memcpy(m, o->m, sizeof m);
}

void TMatrice4::InitMatrice4(const XVecteur3* X, const XVecteur3* Y, const XVecteur3* Z,
                             const XPoint3* O)
{
    Identite();
    m[0][0] = X->x;
    m[1][0] = X->y;
    m[2][0] = X->z;
    m[0][1] = Y->x;
    m[1][1] = Y->y;
    m[2][1] = Y->z;
    m[0][2] = Z->x;
    m[1][2] = Z->y;
    m[2][2] = Z->z;
    m[0][3] = O->x;
    m[1][3] = O->y;
    m[2][3] = O->z;
}

void TMatrice4::InitTranslate(double tx, double ty, double tz)
{
    Identite();
    m[0][3] = tx;
    m[1][3] = ty;
    m[2][3] = tz;
}

void TMatrice4::InitScale(double sx, double sy, double sz)
{
    Zero(m);
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
    m[3][3] = 1.0;
}

void TMatrice4::InitRotX(const TAngle* a)
{
    Rotation(*this, 0, a->GetAngleRadian());
}

void TMatrice4::InitRotY(const TAngle* a)
{
    Rotation(*this, 1, a->GetAngleRadian());
}

void TMatrice4::InitRotZ(const TAngle* a)
{
    Rotation(*this, 2, a->GetAngleRadian());
}

void TMatrice4::InitAcadExtru(const XVecteur3* n)
{
    XVecteur3 N = *n;
    N.Normer(1.0);
    const double seuil = 1.0 / 64.0;
    // The helper axis must not be nearly parallel to N, or W ^ N would be close to null. World Y
    // is taken when both x and y of the unit normal are under the threshold, world Z otherwise. N
    // = (0,0,1) gives X = (1,0,0) and Y = (0,1,0); N = (1,0,0) gives X = (0,1,0) and Y = (0,0,1).
    XVecteur3 W = (std::fabs(N.x) < seuil && std::fabs(N.y) < seuil) ? XVecteur3(0.0, 1.0, 0.0)
                                                                      : XVecteur3(0.0, 0.0, 1.0);
    XVecteur3 X = W ^ N;
    X.Normer(1.0);
    XVecteur3 Y = N ^ X;
    m[0][0] = X.x;
    m[1][0] = X.y;
    m[2][0] = X.z;
    m[0][1] = Y.x;
    m[1][1] = Y.y;
    m[2][1] = Y.z;
    m[0][2] = N.x;
    m[1][2] = N.y;
    m[2][2] = N.z;
}

void TMatrice4::InitSymetriePlan(const XPoint3* P, const XVecteur3* n)
{
    XPlan plan;
    plan.Init(*P, *n);
    XVecteur3 e1, e2, e3;
    plan.GetVecDirH(e1, e2, e3);

    // L takes plane coordinates to world, S flips the third one and T takes world to plane
    // coordinates. T undoes L only if e1, e2, e3 are orthonormal, because it uses their transpose
    // as the inverse. With P = (0,0,5) and e3 = (0,0,1), z = 7 becomes 2, then -2, then 3.
    TMatrice4 L;
    L.InitMatrice4(&e1, &e2, &e3, P);
    TMatrice4 S;
    S.InitScale(1.0, 1.0, -1.0);
    TMatrice4 T = Bloc(e1.x, e1.y, e1.z, e2.x, e2.y, e2.z, e3.x, e3.y, e3.z);
    const XVecteur3 p(P->x, P->y, P->z);
    T.m[0][3] = -(p * e1);
    T.m[1][3] = -(p * e2);
    T.m[2][3] = -(p * e3);

    Identite();
    // T is multiplied in last because the rightmost factor reaches the points first.
    ProdMat(&L);
    ProdMat(&S);
    ProdMat(&T);
}

void TMatrice4::ProdMat(const TMatrice4* M)
{
    // A separate result is needed: row i is still read for later columns, and M may point to this
    // matrix.
    double r[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += m[i][k] * M->m[k][j];
            r[i][j] = s;
        }
    }
    std::memcpy(m, r, sizeof m);
}

void TMatrice4::SetTranslate(double tx, double ty, double tz)
{
    TMatrice4 t;
    t.InitTranslate(tx, ty, tz);
    // The move happens before whatever the matrix already did: after InitScale(2, 2, 2), a
    // translation by 1 along x sends x = 3 to 2 * (3 + 1) = 8.
    ProdMat(&t);
}

void TMatrice4::SetScale(double sx, double sy, double sz)
{
    TMatrice4 t;
    t.InitScale(sx, sy, sz);
    ProdMat(&t);
}

void TMatrice4::SetRotX(const TAngle* a)
{
    TMatrice4 t;
    t.InitRotX(a);
    ProdMat(&t);
}

void TMatrice4::SetRotY(const TAngle* a)
{
    TMatrice4 t;
    t.InitRotY(a);
    ProdMat(&t);
}

void TMatrice4::SetRotZ(const TAngle* a)
{
    TMatrice4 t;
    t.InitRotZ(a);
    ProdMat(&t);
}

void TMatrice4::SetSymetriePlan(const XPoint3* P, const XVecteur3* n)
{
    TMatrice4 t;
    t.InitSymetriePlan(P, n);
    ProdMat(&t);
}

void TMatrice4::SetAcadExtru(double nx, double ny, double nz)
{
    TMatrice4 t;
    const XVecteur3 n(nx, ny, nz);
    t.InitAcadExtru(&n);
    ProdMat(&t);
}

int16_t TMatrice4::SetRot(const XPoint3* P, const XVecteur3* axis, const TAngle* a)
{
    // Set before the length test, so that a refused axis leaves the identity and not the previous
    // transform.
    Identite();
    const double longueur = axis->Norme();
    if (longueur < gToleranceMath || longueur == 0.0) return -1;

    XVecteur3 u = *axis;
    u.Normer(1.0);
    // d is the length of the unit axis seen in the YZ plane. Near X it approaches 0 and the
    // divisions by d below would fail, so the turns about X are skipped and d is forced to 0.
    double d = std::sqrt(u.y * u.y + u.z * u.z);
    const bool selonX = d < gToleranceMath;
    if (selonX) d = 0.0;

    // Read from the last factor, the chain moves P to the origin, turns the axis into the XZ plane
    // (rxInv), then onto +Z (ryInv), rotates by a about Z, and undoes the three steps in reverse.
    // For axis (0, 3, 4), u is (0, 0.6, 0.8), d is 1 and rxInv already gives (0, 0, 1).
    InitTranslate(P->x, P->y, P->z);
    if (!selonX) {
        TMatrice4 rx = Bloc(1.0, 0.0, 0.0, 0.0, u.z / d, u.y / d, 0.0, -u.y / d, u.z / d);
        ProdMat(&rx);
    }
    TMatrice4 ry = Bloc(d, 0.0, u.x, 0.0, 1.0, 0.0, -u.x, 0.0, d);
    ProdMat(&ry);
    SetRotZ(a);
    TMatrice4 ryInv = Bloc(d, 0.0, -u.x, 0.0, 1.0, 0.0, u.x, 0.0, d);
    ProdMat(&ryInv);
    if (!selonX) {
        TMatrice4 rxInv = Bloc(1.0, 0.0, 0.0, 0.0, u.z / d, -u.y / d, 0.0, u.y / d, u.z / d);
        ProdMat(&rxInv);
    }
    SetTranslate(-P->x, -P->y, -P->z);
    return 0;
}

int16_t TMatrice4::SetRot(const XPoint3& P, const XVecteur3& axis, const TAngle& a)
{
    const XPoint3 p = P;
    const XVecteur3 v = axis;
    return SetRot(&p, &v, &a);
}

int16_t TMatrice4::Transforme(XPoint3* pts, uint32_t n) const
{
    for (uint32_t i = 0; i < n; ++i) {
        // The old coordinates are copied first because each of the three results needs them after
        // pts[i].x is overwritten.
        const double x = pts[i].x, y = pts[i].y, z = pts[i].z;
        pts[i].x = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
        pts[i].y = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
        pts[i].z = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
    }
    return 0;
}

int16_t TMatrice4::Transforme(Point3* pts, uint32_t n) const
{
    for (uint32_t i = 0; i < n; ++i) {
        const double x = pts[i].x, y = pts[i].y, z = pts[i].z;
        // Fractions are dropped, not rounded: under a scale of 0.5, 5 becomes 2 and -5 becomes -2.
        pts[i].x = TronqueEntier32(m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3]);
        pts[i].y = TronqueEntier32(m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3]);
        pts[i].z = TronqueEntier32(m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]);
    }
    return 0;
}

int16_t TMatrice4::Transforme(Point2* pts, uint32_t n) const
{
    for (uint32_t i = 0; i < n; ++i) {
        const double x = pts[i].x, y = pts[i].y;
        pts[i].x = TronqueEntier32(m[0][0] * x + m[0][1] * y + m[0][3]);
        pts[i].y = TronqueEntier32(m[1][0] * x + m[1][1] * y + m[1][3]);
    }
    return 0;
}

int16_t TMatrice4::Transforme(Parallelepipede& box) const
{
    const double xs[2] = {box.pMin.x, box.pMax.x};
    const double ys[2] = {box.pMin.y, box.pMax.y};
    const double zs[2] = {box.pMin.z, box.pMax.z};
    // Any corner may supply an extreme after the transform. Turning a box from (0,0) to (2,1) by
    // 90 degrees about Z sends those two corners to (0,0) and (-1,2), which are no longer minimum
    // and maximum; the scan below sorts out the bounds per coordinate.
    XPoint3 coins[8];
    int k = 0;
    for (double x : xs)
        for (double y : ys)
            for (double z : zs) coins[k++] = XPoint3(x, y, z);
    Transforme(coins, 8);
    box.pMin = coins[0];
    box.pMax = coins[0];
    for (int i = 1; i < 8; ++i) {
        const XPoint3& c = coins[i];
        if (c.x < box.pMin.x) box.pMin.x = c.x;
        if (c.y < box.pMin.y) box.pMin.y = c.y;
        if (c.z < box.pMin.z) box.pMin.z = c.z;
        if (c.x > box.pMax.x) box.pMax.x = c.x;
        if (c.y > box.pMax.y) box.pMax.y = c.y;
        if (c.z > box.pMax.z) box.pMax.z = c.z;
    }
    return 0;
}

int16_t TMatrice4::TransformeHomogene(XPoint3* pts, uint32_t n) const
{
    int16_t resultat = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const double x = pts[i].x, y = pts[i].y, z = pts[i].z;
        const double w = m[3][0] * x + m[3][1] * y + m[3][2] * z + m[3][3];
        if (w == 0.0) {
            // The failure is remembered but the loop goes on, so the remaining points are still
            // transformed even though the answer is -1.
            resultat = -1;
            continue;
        }
        pts[i].x = (m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3]) / w;
        pts[i].y = (m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3]) / w;
        pts[i].z = (m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]) / w;
    }
    return resultat;
}

bool TMatrice4::IsIdentite() const
{
    // Comparing bits makes -0.0 differ from 0.0. InitRotZ with angle 0 stores -0.0 in m[0][1] and
    // so fails this test until Normalise has been called.
    return std::memcmp(m, kIdentite, sizeof m) == 0;
}

void TMatrice4::Normalise()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m[r][c]) < gToleranceMath) m[r][c] = 0.0;
}
