// The box visitor: the bounding box of the primitives an element sends, for
// the element kinds whose box is the box of their drawing.
#pragma once

#include "database/ProcAction.h"

class ProcEncombrement : public ProcAction {
public:
    // The two corners are the caller's; they are written as primitives come.
    ProcEncombrement(XPoint3* min, XPoint3* max);

    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;
    int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double taille1,
                      double taille2, const char* texte) override;

    // True until the first primitive.
    bool EstPremier() const { return fPremier != 0; }

private:
    // Widens the box by p; the first point sets both corners.
    void Prend(const XPoint3& p);

    unsigned char fPremier;
    XPoint3* fMin;
    XPoint3* fMax;
};

// The centre k of the circle through a, b and c, and two in-plane half-axes
// u and v: the normal n = (c - a) x (b - c) at the radius's length crossed
// with the coordinate axis nearest it, and the coordinate axis that chose
// them (0 x, 1 y, 2 z). For a circle in a coordinate plane u and v are the
// radius along the other two axes. False when the points are aligned.
bool AxesCercle(const XPoint3& a, const XPoint3& b, const XPoint3& c, XPoint3& k, XVecteur3& u, XVecteur3& v,
                int& axe);
