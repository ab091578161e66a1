// The zoom commands (31007 to 31020, 31022, 31044) and the zoom tools: a
// dragged rectangle (31012), a factor around a clicked point (31014 to
// 31017) and a live zoom by dragging up or down (31044).
#pragma once

#include "geometry/Rect2.h"
#include "tools/FonctionT.h"

class TDessin;

// The cursor cross: a horizontal and a vertical line through p across the
// whole visible area, in one path.
void DessinerCroix(TDessin& d, const XPoint2& p);

class FoncZoom : public FonctionEtat {
public:
    FoncZoom();

    bool AvecSnapSpecial(uint32_t* masque) override;
    void Reticule(XPoint3&) override {}
    void Reticule2(XPoint3& curseur) override;
    int16_t Do() override;
    // The rectangle around the middle of a and b grown along one axis to the
    // view's proportions; false when a and b are the same point.
    bool GetRectZoom(Rect2* rect, const XPoint2* a, const XPoint2* b);
};

class FoncZoomP : public FonctionEtat {
public:
    FoncZoomP(int16_t commande = 31014, uint32_t facteur = 0);

    int16_t IFoncZoomP(TKivDoc* doc, uint32_t commande, uint32_t facteur);
    void Reticule(XPoint3&) override {}
    void Reticule2(XPoint3& curseur) override;
    int16_t Do() override;

private:
    // The rectangle the new view will show around p.
    Rect2 RectNouveau(const XPoint2& p);
    uint32_t fFacteur = 0;
};

class FoncZoomD : public FonctionEtat {
public:
    FoncZoomD();

    void Reticule(XPoint3& curseur) override;
    void Reticule2(XPoint3& curseur) override;
    bool AutoFlush() override { return false; }
    int16_t Do() override;

private:
    // The factor of a cursor at view point q.
    double Facteur(const XPoint2& q);
    XPoint2 fCentre;
    int32_t fNum = 1;
    int32_t fDen = 1;
    double fFacteur = 1.0;
};

// The document's zoom command handler: 2 for a number that is not its own.
bool EstCommandeZoom(int16_t commande);
int16_t DoCmdZoom(TKivDoc& doc, int16_t commande);
