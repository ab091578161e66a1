// Free functions over small sets of double points and vectors: bounding
// corners, shortest and longest vectors, centres, normals of triangles,
// quadrilaterals and polygons, the plane of a polygon, the validity tests of
// four-point faces, alignment tests, the point at a fixed-point fraction of a
// segment and a sort of segments by height.
//
// Sets come as two to four values one by one, as a pointer to exactly four
// values (the corners of a four-point face), or as a pointer with a count.
// Only Swap, TriSurY and EnlevePapillon change their arguments.
#pragma once

#include <cstdint>

#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class XPlan;

// --- extremes of vectors: Min and Max compare lengths (ties go to the second) ---
XVecteur3 Max(const XVecteur3& a, const XVecteur3& b);
XVecteur3 Min(const XVecteur3& a, const XVecteur3& b);
XVecteur3 Max(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c);
XVecteur3 Min(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c);
XVecteur3 Max(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d);
XVecteur3 Min(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d);
XVecteur3 Max(const XVecteur3* quatre);
XVecteur3 Min(const XVecteur3* quatre);
XVecteur3 Max(const XVecteur3* v, int32_t n);
XVecteur3 Min(const XVecteur3* v, int32_t n);

// Componentwise extremes of vectors.
XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b);
XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b);
XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c);
XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c);
XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d);
XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d);
XVecteur3 MaxLasso(const XVecteur3* quatre);
XVecteur3 MinLasso(const XVecteur3* quatre);
XVecteur3 MaxLasso(const XVecteur3* v, int32_t n);
XVecteur3 MinLasso(const XVecteur3* v, int32_t n);

// --- extremes of points, all componentwise (Min = MinLasso, Max = MaxLasso) ---
XPoint3 MaxLasso(const XPoint3& p, const XPoint3& q);
XPoint3 MinLasso(const XPoint3& p, const XPoint3& q);
XPoint3 Max(const XPoint3& p, const XPoint3& q);
XPoint3 Min(const XPoint3& p, const XPoint3& q);
XPoint3 MaxLasso(const XPoint3& p, const XPoint3& q, const XPoint3& r);
XPoint3 MinLasso(const XPoint3& p, const XPoint3& q, const XPoint3& r);
XPoint3 Max(const XPoint3& p, const XPoint3& q, const XPoint3& r);
XPoint3 Min(const XPoint3& p, const XPoint3& q, const XPoint3& r);
XPoint3 MaxLasso(const XPoint3& p, const XPoint3& q, const XPoint3& r, const XPoint3& s);
XPoint3 MinLasso(const XPoint3& p, const XPoint3& q, const XPoint3& r, const XPoint3& s);
XPoint3 Max(const XPoint3& p, const XPoint3& q, const XPoint3& r, const XPoint3& s);
XPoint3 Min(const XPoint3& p, const XPoint3& q, const XPoint3& r, const XPoint3& s);
XPoint3 MaxLasso(const XPoint3* quatre);
XPoint3 MinLasso(const XPoint3* quatre);
XPoint3 Max(const XPoint3* quatre);
XPoint3 Min(const XPoint3* quatre);
XPoint3 Min(const XPoint3* p, int32_t n);
XPoint3 Max(const XPoint3* p, int32_t n);
XPoint3 MinLasso(const XPoint3* p, int32_t n);
XPoint3 MaxLasso(const XPoint3* p, int32_t n);

// --- centres ---
XPoint3 Milieu(const XPoint3& p, const XPoint3& q);
XPoint3 Milieu(const XPoint3& p, const XPoint3& q, const XPoint3& r);
XPoint3 Milieu(const XPoint3& p0, const XPoint3& p1, const XPoint3& p2, const XPoint3& p3);
XPoint3 Milieu(const XPoint3* quatre);
XPoint3 Milieu(const XPoint3* p, int32_t n);

// --- normals and products (none normalised) ---
XVecteur3 GetNormal(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3);
XVecteur3 GetNormal3(const XPoint3* p);
XVecteur3 GetNormal(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4);
XVecteur3 GetNormalGaranti(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3,
                           const XPoint3& p4);
XVecteur3 GetNormal(const XPoint3* quatre);
XVecteur3 GetNormal(const XPoint3* p, int32_t n);
double Mixte(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c);
XVecteur3 GetDirBissectrice(const XVecteur3& a, const XVecteur3& b);

// --- planes and points ---
void GetPlan(XPlan& plan, const XPoint3* p, int32_t n);
XPoint3 Coupe(const XPoint3& a, const XPoint3& b, int32_t k);
bool IsXYZCommun(const XPoint3& p, const XPoint3& q);
bool IsAligne(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3);
bool IsPresqueAligne(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3);
double Distance(const XPoint2& a, const XPoint2& b);

// --- four-point faces ---
int32_t GetNombreProche(const XPoint3* quatre);
bool EstPapillon(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4);
int32_t EnlevePapillon(XPoint3& p1, XPoint3& p2, XPoint3& p3, XPoint3& p4);
int32_t LigneConcave(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4);
bool EstPresqueCoplanaire(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3,
                          const XPoint3& p4);
bool EstPresqueCoplanaire(const XPoint3* quatre);
bool IsPresqueCoplanaire(const XPoint3* quatre);
bool IsCoherent(const XPoint3* quatre);
bool IsCoherent(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4);

// --- exchanging and sorting ---
void Swap(XPoint3& a, XPoint3& b);
void Swap(XVecteur3& a, XVecteur3& b);
void TriSurY(XPoint3 (*segments)[2], int32_t n);
