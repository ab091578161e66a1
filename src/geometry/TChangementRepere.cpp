/*
 * Builds an orthonormal frame from three integer points and converts between its plane coordinates
 * and 3D. InitMatricePassage must answer 0 before either conversion is used for that frame. Going
 * to 3D reads the rows of passage; coming back reads the columns of inverse.
 */
#include "geometry/TChangementRepere.h"

#include "geometry/Arrondi.h"
#include "geometry/PtVecL2.h"

namespace {

// An integer difference, exact in doubles whatever the operands.
double Ecart(int32_t a, int32_t b)
{
    // Widening to 64 bits first keeps the subtraction from overflowing when the operands lie far
    // apart.
    return static_cast<double>(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}

// An integer coordinate plus a rounded offset, saturated at the 32-bit range.
int32_t Decale(int32_t base, double offset)
{
    return TronqueEntier32(static_cast<double>(base) + static_cast<double>(arrondit(offset)));
}

}  // namespace

int16_t TChangementRepere::InitMatricePassage(const Point3* O, const Point3* A, const Point3* B)
{
    origin = *O;
    XVecteur3 U(Ecart(A->x, O->x), Ecart(A->y, O->y), Ecart(A->z, O->z));
    XVecteur3 V(Ecart(B->x, O->x), Ecart(B->y, O->y), Ecart(B->z, O->z));
    XVecteur3 W = U ^ V;

    const double u = U.Norme();
    if (u == 0.0) return 1;
    U = U / u;
    const double w = W.Norme();
    if (w == 0.0) return 1;
    W = W / w;
    // W and U are perpendicular unit vectors, so V needs no scaling. O = (0,0,0), A = (10,0,0), B
    // = (3,4,0) give W = (0,0,1) and V = (0,1,0).
    V = W ^ U;

    passage = TMatrice3(&U, &V, &W);
    return passage.Inverse(&inverse);
}

void TChangementRepere::Passage2DVers3D(const Point2* p, Point3* out) const
{
    const double x = p->x, y = p->y;
    const XVecteur3& U = passage.r0;
    const XVecteur3& V = passage.r1;
    out->x = Decale(origin.x, x * U.x + y * V.x);
    out->y = Decale(origin.y, x * U.y + y * V.y);
    out->z = Decale(origin.z, x * U.z + y * V.z);
}

void TChangementRepere::Passage3DVers2D(const Point3* p, Point2* out) const
{
    const double dx = Ecart(p->x, origin.x);
    const double dy = Ecart(p->y, origin.y);
    const double dz = Ecart(p->z, origin.z);
    // Column 2 of the inverse, the offset along W, is not used, so a point off the plane lands on
    // its perpendicular projection: (3,4,9) gives (3,4) when the frame is the world axes at the
    // origin.
    out->x = arrondit(dx * inverse.Get(0, 0) + dy * inverse.Get(1, 0) + dz * inverse.Get(2, 0));
    out->y = arrondit(dx * inverse.Get(0, 1) + dy * inverse.Get(1, 1) + dz * inverse.Get(2, 1));
}
