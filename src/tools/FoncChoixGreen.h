// The work-plane tools: the plane of a picked element or block face (32010,
// 32016; the block's middle plane for 32011 and 32019), the reversal of the
// normal by a drag (32018), the plane through three points (32014), the plane
// perpendicular to the current one through a line of two clicks (32012), and
// the current or the horizontal plane moved through a picked point (32251,
// 32239). The release of the press that sets a plane orients its normal: a
// drag up or right turns it toward the viewer, down or left away from it.
#pragma once

#include "tools/FonctionT.h"

class FoncChoixGreen : public FonctionEtat {
public:
    explicit FoncChoixGreen(int16_t commande);

    bool AvecSnapSpecial(uint32_t* masque) override;
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

protected:
    // Sets the work plane with the current origin and the normal of a drag
    // from view point a to view point b; redraws when asked.
    void OrienterNormale(const XPoint2& a, const XPoint2& b, bool tracer);

    XPoint2 fPointClic;  // the click that picked the plane, on the view
};

class FoncChoixSensGreen : public FoncChoixGreen {
public:
    explicit FoncChoixSensGreen(int16_t commande = 32018);
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
};

class FoncGreen3Pt : public FoncChoixGreen {
public:
    explicit FoncGreen3Pt(int16_t commande = 32014);
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
};

class FoncChoixGreenPer : public FonctionEtat {
public:
    explicit FoncChoixGreenPer(int16_t commande = 32012);

    void Reticule(XPoint3& curseur) override;
    int16_t Do2() override;
    int16_t Do3() override;
    int16_t Do() override;

protected:
    XPoint2 fPointClic;  // click 2 on the view
};

class FoncChoixGreenH : public FonctionEtat {
public:
    explicit FoncChoixGreenH(int16_t commande);
    int16_t Do() override;
};

// The characteristic point of a visible element nearest to p along its line
// of sight within the snap radius, else p itself.
XPoint3 PointCaracteristique(BaseDD* base, TDessin* dessin, double rayon, const XPoint3& p);
