#include "geometry/PtInOnRgn.h"

#include <cfloat>

#include "geometry/Arrondi.h"

namespace {

void Boite(const XPoint2* poly, uint16_t n, XPoint2& lo, XPoint2& hi)
{
    lo = poly[0];
    hi = poly[0];
    for (uint16_t i = 1; i < n; ++i) {
        const XPoint2& v = poly[i];
        if (v.x < lo.x) lo.x = v.x;
        if (v.y < lo.y) lo.y = v.y;
        if (v.x > hi.x) hi.x = v.x;
        if (v.y > hi.y) hi.y = v.y;
    }
}

// The slope of an offset seen from the point; a vertical one is the largest
// finite double, positive when the vertex's two quadrant bits are equal.
double Pente(int32_t dx, int32_t dy, bool X, bool Y)
{
    if (dx == 0) return X == Y ? DBL_MAX : -DBL_MAX;
    return static_cast<double>(dy) / static_cast<double>(dx);
}

}  // namespace

bool PtInOnRgn(const XPoint2* P, const XPoint2* poly, uint16_t n, const XPoint2* lo,
               const XPoint2* hi)
{
    if (P->x < lo->x || P->x > hi->x || P->y < lo->y || P->y > hi->y) return false;
    if (n == 0) return false;

    const uint32_t m = (poly[0].x == poly[n - 1].x && poly[0].y == poly[n - 1].y) ? n - 1u : n;

    int32_t pdx = TronqueEntier32(poly[0].x - P->x);
    int32_t pdy = TronqueEntier32(poly[0].y - P->y);
    if (pdx == 0 && pdy == 0) return true;
    if (m < 2) return false;  // a single point, and P is not on it

    // A zero offset of the start takes its bit from the last vertex.
    const int32_t ldx = TronqueEntier32(poly[m - 1].x - P->x);
    const int32_t ldy = TronqueEntier32(poly[m - 1].y - P->y);
    bool pX = pdx != 0 ? pdx > 0 : ldx >= 0;
    bool pY = pdy != 0 ? pdy > 0 : ldy > 0;

    // Crossing parities of the half-axes +x, -x, +y, -y.
    bool xPlus = false, xMoins = false, yPlus = false, yMoins = false;

    for (uint32_t i = 1; i <= m; ++i) {
        const XPoint2& v = poly[i == m ? 0 : i];
        const int32_t dx = TronqueEntier32(v.x - P->x);
        const int32_t dy = TronqueEntier32(v.y - P->y);

        if (dx == 0 && dy == 0) return true;  // on a vertex
        if (static_cast<double>(pdx) * dx < 0.0 && dy == 0 && pdy == 0) return true;
        if (static_cast<double>(pdy) * dy < 0.0 && dx == 0 && pdx == 0) return true;

        const bool X = dx != 0 ? dx > 0 : pX;
        const bool Y = dy != 0 ? dy > 0 : pY;

        if (X == pX) {
            if (Y != pY) {
                // Crosses the x axis on the side of the start.
                if (pX)
                    xPlus = !xPlus;
                else
                    xMoins = !xMoins;
            }
        } else if (Y == pY) {
            // Crosses the y axis on the side of the start.
            if (pY)
                yPlus = !yPlus;
            else
                yMoins = !yMoins;
        } else {
            // Jumps to the opposite quadrant: the slopes tell which two
            // half-axes the edge crosses.
            const double s1 = Pente(pdx, pdy, pX, pY);
            const double s2 = Pente(dx, dy, X, Y);
            if (s1 == s2) return true;  // on the edge
            bool bas;   // crosses -y rather than +y
            bool plus;  // crosses +x rather than -x
            if (pX && pY) {
                bas = s1 < s2;
                plus = bas;
            } else if (pX) {
                bas = s1 < s2;
                plus = !bas;
            } else if (pY) {
                bas = s2 < s1;
                plus = !bas;
            } else {
                bas = s2 < s1;
                plus = bas;
            }
            if (bas)
                yMoins = !yMoins;
            else
                yPlus = !yPlus;
            if (plus)
                xPlus = !xPlus;
            else
                xMoins = !xMoins;
        }

        pdx = dx;
        pdy = dy;
        pX = X;
        pY = Y;
    }
    return xPlus && xMoins && yPlus && yMoins;
}

bool PtInOnRgn(const XPoint2* P, const XPoint2* poly, uint16_t n)
{
    if (n == 0) return false;
    XPoint2 lo, hi;
    Boite(poly, n, lo, hi);
    return PtInOnRgn(P, poly, n, &lo, &hi);
}

uint16_t PtOutRgn(const XPoint2* P, const XPoint2* poly, uint16_t n, const XPoint2* lo,
                  const XPoint2* hi)
{
    uint16_t code = 0;
    if (P->x < lo->x)
        code |= kRgnXBas;
    else if (P->x > hi->x)
        code |= kRgnXHaut;
    if (P->y < lo->y)
        code |= kRgnYBas;
    else if (P->y > hi->y)
        code |= kRgnYHaut;
    if (code != 0) return code;
    return PtInOnRgn(P, poly, n, lo, hi) ? kRgnDedans : 0;
}

uint16_t PtOutRgn(const XPoint2* P, const XPoint2* poly, uint16_t n)
{
    if (n == 0) return 0;
    XPoint2 lo, hi;
    Boite(poly, n, lo, hi);
    return PtOutRgn(P, poly, n, &lo, &hi);
}
