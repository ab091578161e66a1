// The primitive visitor. Every element describes itself as a stream of
// primitives (pen changes, points, segments, paths, circles, arcs, triangles,
// quadrilaterals, text styles, texts and normals) sent to a visitor; what the
// visitor does with them decides the job (drawing, explosion, boxes, ...).
//
// Visitors are short-lived values made on the stack for one walk or one
// family. Every operation answers a 16-bit code, 0 when done.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class ElemBase;
class StyleTexte;

class ProcAction {
public:
    // Walk modes.
    static constexpr int32_t kExplose = 1;
    static constexpr int32_t kExploseFaces = 2;
    static constexpr int32_t kTrace = 3;

    ProcAction();
    virtual ~ProcAction();

    // 1 to accept the record in the database walk, 0 to skip it.
    virtual int16_t ActionOnElem(ElemBase* element);
    virtual int16_t ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern);
    virtual int16_t ActionPnt(const XPoint3& p);
    virtual int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2);
    virtual int16_t ActionPathStart();
    virtual int16_t ActionPathMoveTo(const XPoint3& p);
    virtual int16_t ActionPathLineTo(const XPoint3& p);
    virtual int16_t ActionPathEnd();
    // Full circle through three points.
    virtual int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c);
    // Arc from start a to end b through c.
    virtual int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c);
    virtual int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c);
    virtual int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
    // Textured quadrilateral: ActionFac4 with the same points.
    virtual int16_t ActionFac4T(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
    // The text style of the texts that follow.
    virtual int16_t ActionStyleTxt(StyleTexte& style);
    virtual int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                              double taille1, double taille2, const char* texte);
    virtual int16_t ActionNormal(const XVecteur3& normale);

    int32_t GetMode() const { return fMode; }
    void SetMode(int32_t mode) { fMode = mode; }
    const XVecteur3& GetNormal() const { return fNormal; }
    // The own-colour switch, passed by elements to GetCouleur.
    unsigned char GetCouleurPropre() const { return fCouleurPropre; }
    void SetCouleurPropre(unsigned char on) { fCouleurPropre = on; }
    const XPoint3& GetPointChemin() const { return fPointChemin; }

protected:
    ProcAction(const ProcAction&) = default;
    ProcAction& operator=(const ProcAction&) = default;

    int32_t fMode;
    XVecteur3 fNormal;
    unsigned char fCouleurPropre;
    XPoint3 fPointChemin;
};
