// The coordinate read-out of a tool (window 1002) and the label of the snap
// beside the cursor cross.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class BaseDD;
class Fonction;
class PntC;
class TDessin;
class TKivDoc;
class Unite;
namespace kiv::qt {
class TWindow;
}

// Room for the longest snap label (two names of 255 characters).
inline constexpr size_t kTailleEtiquette = 2 * 256 + 8;

// The label of a snapped point by its kind ("R", "E Segment", "X a b"...),
// or "" for a free point, an unknown kind or a named element that no longer
// exists. Leaves the database as locked as it found it.
void EtiquetteSnap(const PntC& c, BaseDD* base, char* out, size_t capacite);

// A length (database units) as the read-out shows it: in the length unit,
// or as a plain whole number without one; "********" for a length beyond the
// world or one the unit cannot write.
std::string TexteLongueur(double v, Unite* unite);
// The view's scale as the read-out shows it ("1 / 50").
std::string TexteEchelle(int32_t num, int32_t den);

// The texts of the read-out, each as shown in its field.
struct LectureCoord {
    std::string x3, y3, z3;  // '3xxx' '3yyy' '3zzz': along the database axes
    std::string zoom;        // 'zoom': the view's scale
    std::string x2, y2, z2;  // '2xxx' '2yyy' '2zzz': along the turned work-plane axes, height
    std::string d;           // 'dddd': the distance
    std::string a;           // 'aaaa': the direction in the work plane, degrees
};

// The read-out of p against the reference ref, in the work plane of the
// drawing context, with the grid angle (radians) and the length unit (none:
// plain numbers). `trav` gives the work-plane coordinates of p and ref;
// `hauteur` the signed height of p above the work plane.
LectureCoord CalculLectureCoord(const XPoint3& p, const XPoint3& ref, double angleTrame, const XPoint2& travP,
                                const XPoint2& travRef, double hauteur, int32_t num, int32_t den, Unite* unite,
                                bool layout);

// Shows the drawing's current scale in the document's read-out palette, if
// it is open; the other fields wait for the cursor.
void EcrireEchelleLectureCoord(TKivDoc& doc, TDessin& dessin);

// Fills window 1002 for the point p of tool T.
void EcrireLectureCoord(Fonction& T, TKivDoc& doc, TDessin& dessin, const XPoint3& p, kiv::qt::TWindow& fenetre);
