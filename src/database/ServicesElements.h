// What the junctions, the replay element and the explosion visitors need of
// the element kinds defined above the database: walls and openings (their
// faces and edges, their junction trims, their edits, their line
// intersections), face meshes, segments, circles and arcs, texts and text
// styles, and the masks of a perspective run. Those libraries install the
// real services at launch; the headless default knows no such element: every
// query fails and every change is refused.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class BaseDD;
class ElemBase;
class EqListe;
class StyleTexte;

namespace kiv::database {

class ServicesElements {
public:
    virtual ~ServicesElements() = default;

    // --- walls (blocks, type 1) and openings (type 6) ---
    // Hides the edges whose bits are in mask.
    virtual void VisibiliteOFF(ElemBase* bloc, uint32_t masque) = 0;
    // Hides or shows one face (0-3 sides, 4 bottom, 5 top).
    virtual void VisibiliteFaceOFF(ElemBase* bloc, int16_t face) = 0;
    virtual void VisibiliteFaceON(ElemBase* bloc, int16_t face) = 0;
    // Trims the father wall against the mother wall for a T junction; false
    // when they cannot be joined (nothing changed).
    virtual bool IntersectionBlocT(ElemBase* pere, ElemBase* mere, int16_t face1, int16_t face2) = 0;
    // Trims both walls against each other for an L junction, working on
    // copies of their geometry written back only on success (each wall keeps
    // its own fields beyond its geometry); may renumber both faces. False
    // when it fails, both walls unchanged.
    virtual bool IntersectionBlocL(ElemBase* pere, ElemBase* mere, int16_t* face1, int16_t* face2) = 0;
    // The intersections of the line from a towards b with the element and
    // its family, as distances from a, at most max; their count, negative on
    // error.
    virtual int32_t FInterDroite(ElemBase* element, const XPoint3& a, const XPoint3& b, double* d,
                                 int32_t max) = 0;
    // The wall and opening edits; 0 on success.
    virtual int16_t Elargir(ElemBase* bloc, const XPoint3& p, double valeur, int16_t face,
                            unsigned char commutateur) = 0;
    virtual int16_t ForceLargeur(ElemBase* bloc, double largeur, int16_t face) = 0;
    virtual int16_t ForceLargeurSym(ElemBase* bloc, double largeur, int16_t face) = 0;
    virtual int16_t ChangeCoin(ElemBase* bloc, const XPoint3& p, int16_t coin) = 0;
    virtual int16_t RotFace(ElemBase* bloc, const XPoint3& p, int16_t n1, int16_t n2) = 0;
    virtual int16_t RotFace(ElemBase* bloc, double angle, int16_t n1, int16_t n2) = 0;
    virtual int16_t ForceFaceAng(ElemBase* bloc, double angle, int16_t n1, int16_t n2,
                                 unsigned char commutateur) = 0;
    virtual int16_t Dep4Faces(ElemBase* ouverture, const XPoint3& p1, const XPoint3& p2) = 0;
    // The face of its father block a face mesh stands for (0 to 5).
    virtual int16_t GetTypeMF(ElemBase* multiFace) = 0;

    // --- segments (type 3) ---
    virtual bool GetExtremites(ElemBase* segment, XPoint3& p1, XPoint3& p2) = 0;
    // Gives a segment both ends (a new one, or the assignment of a working
    // copy: the segment's display lists are then deleted and it names none).
    virtual void SetExtremites(ElemBase* segment, const XPoint3& p1, const XPoint3& p2) = 0;

    // --- circles and arcs (type 10; flag 0x80000000 a full circle) ---
    virtual bool GetPointsCercle(ElemBase* cercle, XPoint3& depart, XPoint3& fin, XPoint3& inter) = 0;
    virtual void SetPointsCercle(ElemBase* cercle, const XPoint3& depart, const XPoint3& fin,
                                 const XPoint3& inter) = 0;

    // --- texts (type 0x1000000D) and text styles ---
    // Sets a new text: its string (non-zero, nothing else set, when it
    // cannot be stored), origin, height and width vectors, attachment point
    // 0 and style index.
    virtual int16_t SetTexte(ElemBase* texte, const char* chaine, const XPoint3& origine,
                             const XVecteur3& hauteur, const XVecteur3& largeur, uint32_t style) = 0;
    // The index of the style in the database's text-style list, added when
    // no equal one is there; 0 when there is none to be had.
    virtual uint32_t AjouterStyleTexte(BaseDD* base, StyleTexte& style) = 0;
    // The text-style index a projected copy of the element gives its texts:
    // the text style of a dimension's style, a text's own style, else 0.
    virtual uint32_t IndexStyleTexte(ElemBase* source) = 0;

    // --- masks of a perspective run ---
    // The visible pieces of the segment a-b against the masks, at most max,
    // written to debuts/fins; their count.
    virtual int32_t PartVisible(EqListe* masques, const XPoint3& a, const XPoint3& b, XPoint3* debuts,
                                XPoint3* fins, int32_t max) = 0;
};

class HeadlessServicesElements : public ServicesElements {
public:
    void VisibiliteOFF(ElemBase*, uint32_t) override {}
    void VisibiliteFaceOFF(ElemBase*, int16_t) override {}
    void VisibiliteFaceON(ElemBase*, int16_t) override {}
    bool IntersectionBlocT(ElemBase*, ElemBase*, int16_t, int16_t) override { return false; }
    bool IntersectionBlocL(ElemBase*, ElemBase*, int16_t*, int16_t*) override { return false; }
    int32_t FInterDroite(ElemBase*, const XPoint3&, const XPoint3&, double*, int32_t) override { return -1; }
    int16_t Elargir(ElemBase*, const XPoint3&, double, int16_t, unsigned char) override { return -1; }
    int16_t ForceLargeur(ElemBase*, double, int16_t) override { return -1; }
    int16_t ForceLargeurSym(ElemBase*, double, int16_t) override { return -1; }
    int16_t ChangeCoin(ElemBase*, const XPoint3&, int16_t) override { return -1; }
    int16_t RotFace(ElemBase*, const XPoint3&, int16_t, int16_t) override { return -1; }
    int16_t RotFace(ElemBase*, double, int16_t, int16_t) override { return -1; }
    int16_t ForceFaceAng(ElemBase*, double, int16_t, int16_t, unsigned char) override { return -1; }
    int16_t Dep4Faces(ElemBase*, const XPoint3&, const XPoint3&) override { return -1; }
    int16_t GetTypeMF(ElemBase*) override { return -1; }
    bool GetExtremites(ElemBase*, XPoint3&, XPoint3&) override { return false; }
    void SetExtremites(ElemBase*, const XPoint3&, const XPoint3&) override {}
    bool GetPointsCercle(ElemBase*, XPoint3&, XPoint3&, XPoint3&) override { return false; }
    void SetPointsCercle(ElemBase*, const XPoint3&, const XPoint3&, const XPoint3&) override {}
    int16_t SetTexte(ElemBase*, const char*, const XPoint3&, const XVecteur3&, const XVecteur3&,
                     uint32_t) override {
        return -1;
    }
    uint32_t AjouterStyleTexte(BaseDD*, StyleTexte&) override { return 0; }
    uint32_t IndexStyleTexte(ElemBase*) override { return 0; }
    // Without a perspective run nothing is cut: the whole segment.
    int32_t PartVisible(EqListe*, const XPoint3& a, const XPoint3& b, XPoint3* debuts, XPoint3* fins,
                        int32_t max) override {
        if (max < 1) return 0;
        debuts[0] = a;
        fins[0] = b;
        return 1;
    }
};

ServicesElements& GetServicesElements();
// The object stays owned by the caller; nullptr restores the default.
void SetServicesElements(ServicesElements* services);

}  // namespace kiv::database
