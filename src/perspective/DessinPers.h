// DessinPers: what the result objects of a perspective run draw with.
//
// Result objects draw through the 3D drawing context of a view (`TDessin`),
// which belongs to the views library above the engine. The engine only knows
// the context by name: the views library installs, at launch, the converter
// that gives the DessinPers of a TDessin*. Without a converter the result
// objects draw nothing.
#pragma once

#include <cstdint>

#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class Attribut;
class BaseDD;
class TDessin;

class DessinPers {
public:
    virtual ~DessinPers() = default;

    // Pen (line type, weight, colour) and brush (pattern, colour).
    virtual void SelectPen(int32_t texture, int32_t epais, uint32_t couleur) = 0;
    virtual void SelectBrush(uint32_t brosse, uint32_t couleur) = 0;
    // A segment between two points of the database's space, projected but
    // not clipped by the context's mask.
    virtual void DrawSegSansClip(const XPoint3& a, const XPoint3& b) = 0;
    // The arc from a to b through m, or (plein) the circle through the
    // three points, projected by the context.
    virtual void DrawArc(const XPoint3&, const XPoint3&, const XPoint3&, bool) {}
    // A construction point at p with the given force, drawn as a temporary
    // construction-point element made with the attribute's element
    // parameters.
    virtual void DrawPntB(const XPoint3& p, double force, const Attribut& attribut) = 0;

    // Feedback paths: the view coordinates of a point by the context's
    // projection, their device coordinates, and a path of n segments
    // (skip 1: each segment starts a new stroke).
    virtual XPoint2 Projette(const XPoint3& p) = 0;
    virtual XPoint2 UserToDeviceCoord(const XPoint2& p) = 0;
    virtual void StartPath() = 0;
    virtual void DrawSegRc(const XPoint2* debuts, const XPoint2* fins, int32_t n,
                           unsigned char saut) = 0;
    virtual void EndPath() = 0;
    // A filled polygon of n points of the database's space with the current
    // brush, clipped and projected by the context.
    virtual void FillArea(const XPoint3*, int32_t) {}
    // A result face filled with a hatch style of its database (a temporary
    // four-point contour drawn by the context).
    virtual void DrawHachure(const XPoint3*, uint32_t, BaseDD*, bool) {}
};

using ConvertisseurDessinPers = DessinPers* (*)(TDessin* dessin);
// nullptr removes the converter.
void SetConvertisseurDessinPers(ConvertisseurDessinPers convertisseur);
ConvertisseurDessinPers GetConvertisseurDessinPers();
// The DessinPers of a view's TDessin; null for null or without a converter.
DessinPers* ContextePers(TDessin* dessin);
