/*
 * Implements 3x3 matrices stored as three row vectors. Points are multiplied as rows on the left,
 * so after A *= M a point meets the old A first and M second, the reverse of the column convention
 * in TMatrice4. Get reaches entries by index through Ligne and Composant, while the determinant
 * and the inverse read the rows directly.
 */
#include "geometry/TMatrice3.h"

#include "geometry/PtVecL3.h"

namespace {

const XVecteur3& Ligne(const TMatrice3& t, int r)
{
    // Indices are not checked: a value other than 0 or 1 selects the last row, and Composant
    // treats columns the same way.
    return r == 0 ? t.r0 : (r == 1 ? t.r1 : t.r2);
}

double Composant(const XVecteur3& v, int c)
{
    return c == 0 ? v.x : (c == 1 ? v.y : v.z);
}

}  // namespace

TMatrice3::TMatrice3()
{
    Identite();
}

TMatrice3::TMatrice3(double v) : r0(v, v, v), r1(v, v, v), r2(v, v, v) {}

// Reads nine consecutive values, so a must point to at least that many.
TMatrice3::TMatrice3(const double* a)
    : r0(a[0], a[1], a[2]), r1(a[3], a[4], a[5]), r2(a[6], a[7], a[8])
{
}

TMatrice3::TMatrice3(double a1, double a2, double a3, double a4, double a5, double a6,
                     double a7, double a8, double a9)
    : r0(a1, a2, a7), r1(a3, a4, a8), r2(a5, a6, a9)
{
}

TMatrice3::TMatrice3(const XVecteur3* l0, const XVecteur3* l1, const XVecteur3* l2)
    : r0(*l0), r1(*l1), r2(*l2)
{
}

TMatrice3::TMatrice3(const Vecteur3* l0, const Vecteur3* l1, const Vecteur3* l2)
    : r0(l0->x, l0->y, l0->z), r1(l1->x, l1->y, l1->z), r2(l2->x, l2->y, l2->z)
{
}

void TMatrice3::Identite()
{
    r0 = XVecteur3(1.0, 0.0, 0.0);
    r1 = XVecteur3(0.0, 1.0, 0.0);
    r2 = XVecteur3(0.0, 0.0, 1.0);
}

double TMatrice3::Get(int r, int c) const
{
    return Composant(Ligne(*this, r), c);
}

double TMatrice3::Determinant() const
{
    const double m00 = r0.x, m01 = r0.y, m02 = r0.z;
    const double m10 = r1.x, m11 = r1.y, m12 = r1.z;
    const double m20 = r2.x, m21 = r2.y, m22 = r2.z;
    return m00 * m11 * m22 + m02 * m10 * m21 + m01 * m12 * m20 - m11 * m02 * m20 -
           m10 * m01 * m22 - m00 * m12 * m21;
}

TMatrice3& TMatrice3::Transpose(TMatrice3* out)
{
    const TMatrice3 t = *this;  // out may be this matrix
    out->r0 = XVecteur3(t.r0.x, t.r1.x, t.r2.x);
    out->r1 = XVecteur3(t.r0.y, t.r1.y, t.r2.y);
    out->r2 = XVecteur3(t.r0.z, t.r1.z, t.r2.z);
    // Answers the source, not out, so a chained call works on this matrix; it sees the transposed
    // values only when out is this matrix.
    return *this;
}

int16_t TMatrice3::Inverse(TMatrice3* out) const
{
    const double det = Determinant();
    if (det == 0.0) return 1;
    const double m00 = r0.x, m01 = r0.y, m02 = r0.z;
    const double m10 = r1.x, m11 = r1.y, m12 = r1.z;
    const double m20 = r2.x, m21 = r2.y, m22 = r2.z;
    // Entry (r, c) is the signed minor of (c, r) over the determinant. For the diagonal 2, 4, 5
    // the determinant is 40 and the first entry is 20 / 40 = 0.5. The three rows are finished
    // before out is written, so out may be this matrix.
    const XVecteur3 l0((m11 * m22 - m21 * m12) / det, -(m01 * m22 - m21 * m02) / det,
                       (m01 * m12 - m11 * m02) / det);
    const XVecteur3 l1(-(m10 * m22 - m12 * m20) / det, (m22 * m00 - m02 * m20) / det,
                       -(m00 * m12 - m02 * m10) / det);
    const XVecteur3 l2((m10 * m21 - m11 * m20) / det, -(m00 * m21 - m20 * m01) / det,
                       (m11 * m00 - m10 * m01) / det);
    out->r0 = l0;
    out->r1 = l1;
    out->r2 = l2;
    return 0;
}

XPoint3 TMatrice3::operator*(const XPoint3& p) const
{
    return XPoint3(p.x * r0.x + p.y * r1.x + p.z * r2.x, p.x * r0.y + p.y * r1.y + p.z * r2.y,
                   p.x * r0.z + p.y * r1.z + p.z * r2.z);
}

TMatrice3& TMatrice3::operator*=(const TMatrice3& M)
{
    // The product is gathered apart because Get still reads the old rows for later entries, and M
    // may be this matrix.
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k) s += Get(i, k) * M.Get(k, j);
            r[i][j] = s;
        }
    r0 = XVecteur3(r[0][0], r[0][1], r[0][2]);
    r1 = XVecteur3(r[1][0], r[1][1], r[1][2]);
    r2 = XVecteur3(r[2][0], r[2][1], r[2][2]);
    return *this;
}
