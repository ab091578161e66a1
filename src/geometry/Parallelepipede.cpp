/*
 * Keeps axis-aligned boxes as two corners, grows and shifts them, tests points against them and
 * projects them to a rectangle. Both box classes share the component helpers and the eight-corner
 * projection. The tests rely on pMin not exceeding pMax on each axis; the initialisers order the
 * corners, and growth keeps that order. Growth only widens existing bounds, so a box must be
 * initialised from real points first.
 */
#include "geometry/Parallelepipede.h"

#include "geometry/Projection.h"
#include "geometry/Rect2.h"

namespace {

XPoint3 MinComposant(const XPoint3& p, const XPoint3& q)
{
    // (1, 5, 2) and (3, 4, 2) give (1, 4, 2), a corner that may be neither input.
    return XPoint3(p.x < q.x ? p.x : q.x, p.y < q.y ? p.y : q.y, p.z < q.z ? p.z : q.z);
}

XPoint3 MaxComposant(const XPoint3& p, const XPoint3& q)
{
    return XPoint3(p.x > q.x ? p.x : q.x, p.y > q.y ? p.y : q.y, p.z > q.z ? p.z : q.z);
}

// The rectangle of the eight projected corners: the first sets it, each
// further one grows it.
void RectangleProjete(const XPoint3& lo, const XPoint3& hi, Projection* proj, Rect2* R)
{
    const double xs[2] = {lo.x, hi.x};
    const double ys[2] = {lo.y, hi.y};
    const double zs[2] = {lo.z, hi.z};
    bool premier = true;
    for (double x : xs) {
        for (double y : ys) {
            for (double z : zs) {
                // Projecting pMin and pMax alone would not do: depending on the view, any of the
                // eight corners can land on the rectangle's border.
                XPoint2 q = proj->Projette(XPoint3(x, y, z));
                if (premier) {
                    // Starting from the first projected corner keeps the caller's previous
                    // rectangle out of the result.
                    R->IRect2(&q, &q);
                    premier = false;
                } else {
                    R->AddPnt2(&q);
                }
            }
        }
    }
}

}  // namespace

void Parallelepipede::Init(const XPoint3* P, const XPoint3* Q)
{
    pMin = MinComposant(*P, *Q);
    pMax = MaxComposant(*P, *Q);
}

void Parallelepipede::AddPnt3(const XPoint3* P)
{
    if (P->x < pMin.x) pMin.x = P->x;
    if (P->y < pMin.y) pMin.y = P->y;
    if (P->z < pMin.z) pMin.z = P->z;
    if (P->x > pMax.x) pMax.x = P->x;
    if (P->y > pMax.y) pMax.y = P->y;
    if (P->z > pMax.z) pMax.z = P->z;
}

void Parallelepipede::AddParallelepipede(const Parallelepipede* B)
{
    // A box reduced to one point counts as empty, so a B holding only (9, 9, 9) widens nothing; a
    // lone point has to go through AddPnt3.
    if (B->IsEmpty()) return;
    if (B->pMin.x < pMin.x) pMin.x = B->pMin.x;
    if (B->pMin.y < pMin.y) pMin.y = B->pMin.y;
    if (B->pMin.z < pMin.z) pMin.z = B->pMin.z;
    if (B->pMax.x > pMax.x) pMax.x = B->pMax.x;
    if (B->pMax.y > pMax.y) pMax.y = B->pMax.y;
    if (B->pMax.z > pMax.z) pMax.z = B->pMax.z;
}

void Parallelepipede::Move(double dx, double dy, double dz)
{
    pMin.x += dx;
    pMin.y += dy;
    pMin.z += dz;
    pMax.x += dx;
    pMax.y += dy;
    pMax.z += dz;
}

bool Parallelepipede::Pnt3In(const XPoint3* P) const
{
    return pMin.x <= P->x && P->x <= pMax.x && pMin.y <= P->y && P->y <= pMax.y &&
           pMin.z <= P->z && P->z <= pMax.z;
}

bool Parallelepipede::Pnt3Out(const XPoint3* P) const
{
    // The opposite of Pnt3In for ordinary numbers. A point whose coordinates are all not-a-number
    // gets false from both.
    return P->x < pMin.x || P->x > pMax.x || P->y < pMin.y || P->y > pMax.y ||
           P->z < pMin.z || P->z > pMax.z;
}

bool Parallelepipede::IsEmpty() const
{
    return pMin == pMax;
}

void Parallelepipede::Parallelepipede2Rect2(Projection* proj, Rect2* R) const
{
    RectangleProjete(pMin, pMax, proj, R);
}

bool Parallelepipede::operator==(const Parallelepipede& b) const
{
    return pMin == b.pMin && pMax == b.pMax;
}

void Volume::IVolume(const XPoint3* P, const XPoint3* Q)
{
    pMin = MinComposant(*P, *Q);
    pMax = MaxComposant(*P, *Q);
}

void Volume::AddPoint3(const XPoint3* P)
{
    pMin = MinComposant(pMin, *P);
    pMax = MaxComposant(pMax, *P);
}

void Volume::Move(const XVecteur3* v)
{
    pMin.x += v->x;
    pMin.y += v->y;
    pMin.z += v->z;
    pMax.x += v->x;
    pMax.y += v->y;
    pMax.z += v->z;
}

uint16_t Volume::Point3In(const XPoint3* P) const
{
    uint16_t code = 0;
    // The else keeps the two bits of an axis exclusive. A point below in x and above in z gives
    // 0x1 | 0x20 = 0x21; two points sharing a bit lie beyond the same face, so the segment between
    // them misses the box.
    if (P->x < pMin.x)
        code |= kVolumeXBas;
    else if (P->x > pMax.x)
        code |= kVolumeXHaut;
    if (P->y < pMin.y)
        code |= kVolumeYBas;
    else if (P->y > pMax.y)
        code |= kVolumeYHaut;
    if (P->z < pMin.z)
        code |= kVolumeZBas;
    else if (P->z > pMax.z)
        code |= kVolumeZHaut;
    return code;
}

bool Volume::IsEmpty() const
{
    return pMin == pMax;
}

void Volume::GetRect(Projection* proj, Rect2* R) const
{
    RectangleProjete(pMin, pMax, proj, R);
}

bool Volume::operator==(const Volume* v) const
{
    return pMin == v->pMin && pMax == v->pMax;
}
