// The records of DXF entities as the earlier importers described them, with
// their conversions: drawing colour indices to red, green and blue and
// back, red, green and blue to hue, saturation and value, text attachments
// and the "%%" control codes of DXF texts, the defining points of each
// entity kind, and the placements of an array insertion.
//
// Colours are reals from 0 to 1; a colour index is the DXF palette's, 0 to
// 255. Angles are in radians.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/PtVecX3.h"
#include "geometry/TMatrice4.h"

class AcEntHeader {
public:
    // 0, or -1 for an index outside 0 to 255.
    static int16_t ColorIndexToRgb(int32_t index, double& r, double& g, double& b);
    // The nearest palette index (greys only for equal components; 255 is
    // answered as 7); -1 for a component outside 0 to 1.
    static int32_t RgbToColorIndex(double r, double g, double b);
    // 0; -1 for a component outside 0 to 1, or for black (s 0, h -1).
    static int16_t RgbToHsv(double r, double g, double b, double& h, double& s, double& v);

    int32_t couleur = 256;
    // The extrusion direction of the entity's own coordinates.
    XVecteur3 extrusion{0, 0, 1};

protected:
    // A point of the entity's own coordinates in the world, scaled.
    XPoint3 Monde(const XPoint3& p, double echelle) const;
};

// The justification of a text and its alignment point.
struct AcTextDesc {
    int16_t horizontal = 0;  // 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
    int16_t vertical = 0;    // 0 baseline, 1 bottom, 2 middle, 3 top
    double alignX = 0, alignY = 0;

    // The system's attach point (1 top left ... 9 bottom right); aligned,
    // middle and fit texts move the given point by minus the alignment
    // point, then count as centred.
    int16_t AcadToKivAttach(XPoint3* point = nullptr) const;
    // Copies a DXF text into `target` (up to `capacite` bytes with the end),
    // replacing its "%%" codes: %%% gives '%', %%c 191, %%d 161, %%p 177,
    // %%o and %%u set their flags, "%%" and up to three digits the
    // character of that code (127 gives 161), anything else '?'. A text
    // ending in "%%" stops there. -1 when an argument is null.
    static int16_t AcadStrToKivStr(const char* source, char* target, size_t capacite, bool* overline,
                                   bool* underline);
};

struct AcEntLine3D : AcEntHeader {
    XPoint3 p1, p2;
    // The two ends; answers the number of points.
    int16_t GetPt(XPoint3* out, double echelle) const;
};

struct AcEntText : AcEntHeader {
    XPoint3 insertion, alignement;
    double hauteur = 0;
    std::string texte;
    // The alignment point, then the insertion point.
    int16_t GetPt(XPoint3* out, double echelle) const;
    const char* GetCStrPtr() const { return texte.c_str(); }
};

struct AcEntAttDef : AcEntText {
    AcTextDesc desc;
    int16_t flags = 0;  // 1 invisible
    // The insertion point moved by the attachment rule, then the alignment
    // point with the text height as third value.
    int16_t GetPt(XPoint3* out, double echelle) const;
    // Null for an invisible attribute.
    const char* GetCStrPtr() const { return (flags & 1) != 0 ? nullptr : texte.c_str(); }
};

struct AcEntAttrib : AcEntAttDef {};

struct AcEntCircle : AcEntHeader {
    XPoint3 centre;
    double rayon = 0;
    // Three points at 0, 60 and 120 degrees of the circle's own plane.
    int16_t GetPt(XPoint3* out, double echelle) const;
};

struct AcEntArc : AcEntCircle {
    double debut = 0, fin = 0;
    // The start, the middle and the end of the arc.
    int16_t GetPt(XPoint3* out, double echelle) const;
};

struct AcEntDimension : AcEntHeader {
    int16_t type = 0;
    XPoint3 points[5];
    // The definition points (5); -1 for a type whose low four bits are not 0.
    int16_t GetPt(XPoint3* out, double echelle) const;
};

class Transformation;

struct AcEntInsert : AcEntHeader {
    XPoint3 insertion;
    double sx = 1, sy = 1, sz = 1, rotation = 0;
    int16_t colonnes = 1, rangees = 1;
    double espaceColonnes = 0, espaceRangees = 0;
    // The array's placements from the given matrix and scale.
    void InitTrans(Transformation& t, const TMatrice4& m, double echelle) const;
};

// The placements of an array insertion, cell by cell along each row.
class Transformation {
public:
    TMatrice4 placement;
    TMatrice4 base;
    double espaceColonnes = 0, espaceRangees = 0;
    int16_t derniereColonne = 0, derniereRangee = 0;
    int16_t colonne = 0, rangee = 0;

    // The next cell: 0, or -1 after the last one.
    int16_t Iterate();
    // The placement becomes the base.
    void InitTrans() { base = placement; }
};
