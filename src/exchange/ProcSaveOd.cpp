/*
 * Writes the elements of the current database into a drawing database as lines, arcs, faces,
 * texts, hatches and blocks. KivToOdBase walks the elements, sets the current layer and colour,
 * and hands each family head to OdWriteFamille, which goes down through the children. OdWrite then
 * picks a writer by the element's type, or explodes the element into primitives that come back
 * through the Action methods of ProcSaveOd. Elements that need a block get a writer of their own,
 * copied from the caller's, between StartGroup and FinishGroup. The colour and layer are globals
 * shared by these writers, so they must be set before an entity is created.
 */
#include "exchange/ProcSaveOd.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/Element3D.h"
#include "database/ElemBase.h"
#include "database/Groupe.h"
#include "elements/Accessoire2D.h"
#include "elements/Bloc.h"
#include "elements/Contour.h"
#include "elements/Cotation.h"
#include "elements/Texte.h"
#include "exchange/ConversionACAD.h"
#include "exchange/ExportACAD.h"
#include "foundation/Alerte.h"
#include "geometry/Intersection.h"
#include "platform/MacRoman.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbHatch.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdError.h"

// The colour for the next entities. Couleur sets it for an element and ActionPlume replaces it at
// each pen change during an explosion, so its value depends on what was written last.
OdCmColor gCurOdColor;
// The layer for the next entities, null outside an export. A null id is not passed on to an
// entity.
OdDbObjectId gCurOdLayer;

namespace kiv::exchange {

namespace {

constexpr double kDeuxPi = 2 * std::numbers::pi;

// Must stay in ascending order: OdLineWeight compares a width with the midpoint of each pair of
// neighbours.
const int kPoidsStandard[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                              53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// Positions are scaled to the drawing's units here; lengths such as radii and text heights are
// scaled separately where they are set.
OdGePoint3d Od(const XPoint3& p) {
    return {p.x * gKivToAcadUnits, p.y * gKivToAcadUnits, p.z * gKivToAcadUnits};
}

// Not scaled, unlike a point: the result serves only as a direction, for normals and text
// rotation.
OdGeVector3d OdV(const XVecteur3& v) {
    return {v.x, v.y, v.z};
}

// The angle of v in the plane of x and y, from its two dot products. atan2 answers between minus
// and plus half a turn, so a negative angle is moved up by one turn: a v along -y gives -90
// degrees, returned as 270.
double Angle(const XVecteur3& v, const XVecteur3& x, const XVecteur3& y) {
    double a = std::atan2(v * y, v * x);
    if (a < 0)
        a += kDeuxPi;
    return a;
}

// A text of the system (Mac Roman, or 16-bit Unicode) as a multi-line
// text's contents: line breaks become paragraph ends, and the characters
// that open formatting codes (backslash, braces) are escaped, so that the
// text reads as typed.
std::string Contenu(std::string_view utf8) {
    std::string out;
    // Room for some escapes without growing; a text with more of them still fits, at the cost of a
    // reallocation.
    out.reserve(utf8.size() + utf8.size() / 8);
    // Going byte by byte cannot split a character: in UTF-8 the bytes of a longer character are
    // all above 127, so none of them equals a character tested here.
    for (size_t i = 0; i < utf8.size(); ++i) {
        switch (utf8[i]) {
            case '\r':
            case '\n':
                out += "\\P";
                // A carriage return followed by a line feed is one break, so the line feed is
                // skipped: "a", CR, LF, "b" gives a single paragraph end, while LF, CR gives two.
                if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                    ++i;
                break;
            case '\\':
            case '{':
            case '}':
                out += '\\';
                out += utf8[i];
                break;
            default: out += utf8[i]; break;
        }
    }
    return out;
}

// A multi-line text in the block `owner` (model space when null) with the
// given frame: its normal is direction × height, its angle measured in the
// drawing's own axes of that normal (those its readers use).
void MText(OdDbDatabase* db, OdDbObjectId owner, const XPoint3& origine, const XVecteur3& hauteur,
           const XVecteur3& largeur, const std::string& contenu, OdDbObjectId style, double largeurParagraphe) {
    auto* t = db->appendEntity<OdDbMText>(owner);
    t->setLocation(Od(origine));
    // The cross product is zero when either vector is null or the two are parallel; the text then
    // lies flat, facing up Z, since a null vector has no direction to normalise.
    XVecteur3 n = largeur ^ hauteur;
    if (n.Norme() == 0)
        n = XVecteur3(0, 0, 1);
    n.Normer(1.0);
    // The axes are derived from the normal alone, so the rotation below must be measured against
    // them and not against the world's X. A null direction has no angle and counts as 0.
    const OdGeOcs ocs(OdV(n));
    t->setNormal(ocs.zAxis);
    const OdGeVector3d d = OdV(largeur);
    t->setRotation(d.length() > 0 ? std::atan2(d.dotProduct(ocs.yAxis), d.dotProduct(ocs.xAxis)) : 0.0);
    t->setTextHeight(hauteur.Norme() * gKivToAcadUnits * gKivToAcadTextHeight);
    // A width of 0 means no paragraph width: it is left unset.
    if (largeurParagraphe != 0)
        t->setWidth(largeurParagraphe * gKivToAcadUnits);
    t->setContents(contenu);
    t->setAttachment(OdDbMText::kTopLeft);
    if (!style.isNull())
        t->setTextStyle(style);
    if (!gCurOdLayer.isNull())
        t->setLayer(gCurOdLayer);
    t->setColor(gCurOdColor);
}

}  // namespace

// The texture is the index in the table. Entry 0 is also the answer for a value outside 1 to 15,
// negative ones included, so the table is not read past its ends.
const char* GetOdLineName(int32_t texture) {
    static const char* const kNoms[] = {"CONTINUOUS",     "HIDDEN",         "HIDDEN2",        "ACAD_ISO10W100",
                                        "PHANTOM",        "HIDDENX2",       "ACAD_ISO10W100", "ACAD_ISO12W100",
                                        "ACAD_ISO14W100", "ACAD_ISO11W100", "ACAD_ISO13W100", "ACAD_ISO15W100",
                                        "ACAD_ISO08W100", "ACAD_ISO09W100", "ACAD_ISO07W100", "ACAD_ISO02W100"};
    return texture >= 1 && texture <= 15 ? kNoms[texture] : kNoms[0];
}

// Rounds to the nearest standard weight, a tie going to the heavier one. 22 is below 22.5, the
// middle of 20 and 25, and gives 20; 22.5 gives 25. A negative width gives 0, and one of 205.5 or
// more gives the last entry, 211.
int OdLineWeight(double largeur) {
    constexpr int n = int(std::size(kPoidsStandard));
    for (int i = 0; i + 1 < n; ++i)
        if (largeur < (kPoidsStandard[i] + kPoidsStandard[i + 1]) / 2.0)
            return kPoidsStandard[i];
    return kPoidsStandard[n - 1];
}

// Only pens 0 to 4 have a thickness. The parameter is unsigned, so a negative pen arrives as a
// huge number and falls into the other case, weight 0.
int OdLineWeightPlume(uint32_t plume) {
    return OdLineWeight(plume < 5 ? gOD_Thickness[plume] : 0.0);
}

}  // namespace kiv::exchange

using namespace kiv::exchange;
namespace platform = kiv::platform;

// --- the writer ---

ProcSaveOd::ProcSaveOd(BaseDD* base, OdDbDatabase* db) : ProcExplose(base), fDb(db) {}

// A second writer that starts with the pen state and the block of the first. Its own StartGroup
// then changes only its own fields, so the first goes on writing where it was. The colour and
// layer are not copied because they are global.
ProcSaveOd::ProcSaveOd(const ProcSaveOd& other, bool inBlock) : ProcExplose(other) {
    fDb = other.fDb;
    fLineWeight = other.fLineWeight;
    fRefOwner = other.fRefOwner;
    fCurrentBlock = other.fCurrentBlock;
    fTexture = other.fTexture;
    fInBlock = inBlock;
}

// Gives an entity the current pen. Called once the geometry is set; faces and multi-line texts do
// without it and set only their colour and layer.
void ProcSaveOd::Trait(OdDbEntity& e) const {
    e.setColor(gCurOdColor);
    e.setLineWeight(OdDb::LineWeight(fLineWeight));
    // Without a current layer the entity stays on layer "0".
    if (!gCurOdLayer.isNull())
        e.setLayer(gCurOdLayer);
    e.setLinetype(GetLineName());
}

// The block's id is used only when the writer is in a block and one has been started; otherwise
// entities go to model space.
OdDbObjectId ProcSaveOd::Owner() const {
    return fInBlock && !fCurrentBlock.isNull() ? fCurrentBlock : fDb->getModelSpaceId();
}

const char* ProcSaveOd::GetLineName() const {
    return GetOdLineName(fTexture);
}

// Takes effect on the entities created afterwards; those already written keep their attributes.
// The base class is told as well. The pattern has no use in this writer itself.
int16_t ProcSaveOd::ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) {
    ProcExplose::ActionPlume(texture, epaisseur, couleur, pattern);
    fTexture = static_cast<int16_t>(texture);
    gCurOdColor = KivToOdColor(couleur);
    fLineWeight = OdLineWeightPlume(epaisseur);
    return 0;
}

// Creates the block, places a reference to it in fRefOwner, and sends the following entities into
// the block. The block comes first because the reference needs its id. fRefOwner becomes model
// space only if nothing had set it.
void ProcSaveOd::StartGroup(const char* name) {
    if (fRefOwner.isNull())
        fRefOwner = fDb->getModelSpaceId();
    OdDbBlockTableRecord* block = fDb->addBlock(name);
    fCurrentBlock = block->objectId();
    auto* ref = fDb->appendEntity<OdDbBlockReference>(fRefOwner);
    ref->setBlockTableRecord(fCurrentBlock);
    fInBlock = true;
}

int16_t ProcSaveOd::ActionSeg(const XPoint3& p1, const XPoint3& p2) {
    try {
        auto* l = fDb->appendEntity<OdDbLine>(Owner());
        l->setStartPoint(Od(p1));
        l->setEndPoint(Od(p2));
        l->setThickness(0);
        Trait(*l);
    } catch (...) {
        // A primitive the kit refuses is dropped.
    }
    return 0;
}

int16_t ProcSaveOd::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    try {
        XPoint3 centre;
        // Three points that define no circle, such as aligned ones, write nothing.
        if (!CentreCercle3Pt(&a, &b, &c, &centre))
            return 0;
        // The normal follows the turning order of a, b, c: counterclockwise points seen from above
        // give a normal pointing up.
        XVecteur3 n = (b - a) ^ (c - b);
        n.Normer(1.0);
        auto* e = fDb->appendEntity<OdDbCircle>(Owner());
        e->setCenter(Od(centre));
        e->setRadius((b - centre).Norme() * gKivToAcadUnits);
        e->setNormal(OdV(n));
        e->setThickness(0);
        Trait(*e);
    } catch (...) {
    }
    return 0;
}

// The parameters come as start, end, then a point between them, which tells which of the two arcs
// joining the ends is meant.
int16_t ProcSaveOd::ActionArc(const XPoint3& depart, const XPoint3& fin, const XPoint3& inter) {
    try {
        XPoint3 a = depart, b = fin;
        const XPoint3& m = inter;
        // With both ends at the same place there is no chord to fall back on and no arc to tell
        // apart, so nothing is written.
        if (a.x == b.x && a.y == b.y && a.z == b.z)
            return 0;
        XVecteur3 n = (m - a) ^ (b - m);
        XPoint3 centre;
        if (n.Norme() == 0 || !CentreCercle3Pt(&a, &m, &b, &centre))
            return ActionSeg(a, b);  // aligned points: the chord
        n.Normer(1.0);
        XVecteur3 x, y, z, xa, ya, za;
        GetRepere(n, x, y, z);
        GetRepereACAD(n, xa, ya, za);
        // Where the two frames built on the normal face opposite ways, the arc is turned over:
        // flipping the normal reverses the sense of rotation, and swapping the ends keeps the same
        // curve. The drawing's axes must then be computed again from the new normal.
        if (z * za < 0) {
            std::swap(a, b);
            n = n * -1.0;
        }
        // Angles in the drawing's own axes of the normal, those the file
        // stores them in.
        GetRepereACAD(n, xa, ya, za);
        const double r = (m - centre).Norme();
        const double ta = Angle(a - centre, xa, ya);
        const double tb = Angle(b - centre, xa, ya);
        const double tm = Angle(m - centre, xa, ya);
        // The counterclockwise way from one angle to another, within one turn: from 350 to 10
        // degrees the difference is -340, which becomes 20.
        auto sweep = [](double from, double to) {
            double s = to - from;
            return s < 0 ? s + kDeuxPi : s;
        };
        // An arc is stored counterclockwise from start to end, so the ends are exchanged when the
        // middle point is not met on the way from a to b. With a at 350 and b at 30 degrees, a
        // middle at 10 gives 20 <= 40 and the order stays; a middle at 100 gives 110 > 40, and the
        // arc runs from 30 to 350.
        const bool direct = sweep(ta, tm) <= sweep(ta, tb);
        auto* e = fDb->appendEntity<OdDbArc>(Owner());
        e->setCenter(Od(centre));
        e->setRadius(r * gKivToAcadUnits);
        e->setNormal(OdV(n));
        e->setStartAngle(direct ? ta : tb);
        e->setEndAngle(direct ? tb : ta);
        e->setThickness(0);
        Trait(*e);
    } catch (...) {
    }
    return 0;
}

// A triangle is a face whose fourth corner repeats the third.
int16_t ProcSaveOd::ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    return Face(a, b, c, c, true);
}

int16_t ProcSaveOd::ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    return Face(a, b, c, d, false);
}

int16_t ProcSaveOd::Face(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d, bool triangle) {
    try {
        auto* f = fDb->appendEntity<OdDbFace>(Owner());
        f->setVertexAt(0, Od(a));
        f->setVertexAt(1, Od(b));
        f->setVertexAt(2, Od(c));
        f->setVertexAt(3, Od(d));
        if (triangle)
            f->makeEdgeInvisibleAt(3);
        // Faces take no line weight or line type.
        f->setColor(gCurOdColor);
        if (!gCurOdLayer.isNull())
            f->setLayer(gCurOdLayer);
    } catch (...) {
    }
    return 0;
}

int16_t ProcSaveOd::ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double,
                              double, const char* texte) {
    // The text is turned from Mac Roman into UTF-8 before Contenu escapes it. A null text counts
    // as empty, and the last argument, 0, leaves the paragraph width unset.
    try {
        const OdDbObjectId style = KivToOdTextStyle(fDb, GetStyle());
        // The text is drawn from its base line, and the multi-line text
        // hangs from its top: raised by its height along the upright, its
        // first line sits where it is drawn.
        MText(fDb, Owner(), origine + hauteur * gKivToAcadTextHeight, hauteur, largeur,
              Contenu(platform::MacRomanToUtf8(texte != nullptr ? texte : "")), style, 0);
    } catch (...) {
    }
    return 0;
}

// --- the 2D insert's writer ---

ProcSaveOdGClip::ProcSaveOdGClip(const ProcSaveOd& other, const XPoint3* contour, int n) : ProcSaveOd(other, true) {
    // Fewer than three points enclose nothing: fNb is then 0, which the methods below take as no
    // clipping. Points after the fourth are ignored, as fContour holds four.
    fNb = contour != nullptr && n >= 3 ? std::min(n, 4) : 0;
    for (int i = 0; i < fNb; ++i)
        fContour[i] = contour[i];
}

// Works in plan, ignoring z, in two passes: first whether the point lies on a side, then an
// even-odd count of the sides crossed.
bool ProcSaveOdGClip::Dedans(double x, double y) const {
    // A point on a side is inside: the outline belongs to what the insert
    // shows, and its own sides come through this writer.
    for (int i = 0, j = fNb - 1; i < fNb; j = i++) {
        const XPoint3& a = fContour[j];
        const XPoint3& b = fContour[i];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double l2 = ex * ex + ey * ey;
        // Two equal neighbouring points make a side of no length, which would divide by zero
        // below.
        if (!(l2 > 0))
            continue;
        // Where the point projects on the side: 0 at a, 1 at b. Outside that range the nearest
        // place is a corner, which the neighbouring sides also test.
        const double u = ((x - a.x) * ex + (y - a.y) * ey) / l2;
        if (u < 0 || u > 1)
            continue;
        const double px = a.x + u * ex - x, py = a.y + u * ey - y;
        // Both members are squared, so the tolerance is a billionth of the side's length: 0.000001
        // for a side of 1000. It absorbs the rounding of points computed on the outline.
        if (px * px + py * py <= 1e-18 * l2)
            return true;
    }
    bool dedans = false;
    for (int i = 0, j = fNb - 1; i < fNb; j = i++) {
        const XPoint3& a = fContour[i];
        const XPoint3& b = fContour[j];
        // Counts the sides crossed by a ray going towards +x. Testing one end with > and comparing
        // the answers counts a corner shared by two sides once when the outline passes through the
        // ray's height. A horizontal side fails the first test, so the division never meets a zero
        // height.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            dedans = !dedans;
    }
    return dedans;
}

// Cuts the segment at each crossing with the outline, then keeps the pieces whose middle is
// inside. For a square from 0 to 10 and a segment from x = -5 to 15 at y = 5, the cuts are 0,
// 0.25, 0.75 and 1; only the middle piece is kept, from x = 0 to 10.
int16_t ProcSaveOdGClip::ActionSeg(const XPoint3& p1, const XPoint3& p2) {
    if (fNb == 0)
        return ProcSaveOd::ActionSeg(p1, p2);
    // The parameters where the segment crosses the outline's sides, in plan
    // (at most one a side, between the two ends).
    constexpr int kCotes = int(sizeof fContour / sizeof fContour[0]);
    // Room for the two ends and one crossing a side. The first value is the segment's start.
    double t[kCotes + 2] = {0.0};
    int nt = 1;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const int nb = std::min(fNb, kCotes);
    for (int i = 0, j = nb - 1; i < nb; j = i++) {
        const XPoint3& a = fContour[j];
        const XPoint3& b = fContour[i];
        const double ex = b.x - a.x, ey = b.y - a.y;
        // Zero when the segment is parallel to the side, or has no length in plan. A segment
        // upright in z thus gets no cut and is kept or dropped whole by its middle.
        const double d = dx * ey - dy * ex;
        if (d == 0)
            continue;
        // u is the crossing's place along the segment, v its place along the side, both from 0 to
        // 1.
        const double u = ((a.x - p1.x) * ey - (a.y - p1.y) * ex) / d;
        const double v = ((a.x - p1.x) * dy - (a.y - p1.y) * dx) / d;
        // u excludes the segment's ends, which are in the list anyway. v includes the side's ends,
        // so passing through a corner can add the same value twice; the piece of no length between
        // them is skipped below.
        if (u > 0 && u < 1 && v >= 0 && v <= 1)
            t[nt++] = u;
    }
    t[nt++] = 1.0;
    // A handful of values: sorted in place.
    for (int a = 1; a < nt; ++a) {
        const double v = t[a];
        int b = a;
        for (; b > 0 && t[b - 1] > v; --b)
            t[b] = t[b - 1];
        t[b] = v;
    }
    auto at = [&](double u) { return XPoint3(p1.x + u * dx, p1.y + u * dy, p1.z + u * (p2.z - p1.z)); };
    // Consecutive inside pieces are written as one line.
    double debut = -1;
    for (int k = 0; k + 1 < nt; ++k) {
        if (t[k + 1] <= t[k])
            continue;
        const XPoint3 milieu = at((t[k] + t[k + 1]) / 2);
        if (Dedans(milieu.x, milieu.y)) {
            if (debut < 0)
                debut = t[k];
        } else if (debut >= 0) {
            // The base class's method is named outright: a plain call would come back to this one
            // and clip again.
            ProcSaveOd::ActionSeg(at(debut), at(t[k]));
            debut = -1;
        }
    }
    // A run still open reaches the segment's end. The original points are used where they apply,
    // so a segment wholly inside keeps its exact coordinates.
    if (debut >= 0)
        ProcSaveOd::ActionSeg(debut == 0 ? p1 : at(debut), p2);
    return 0;
}

int16_t ProcSaveOdGClip::ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                                   double taille1, double taille2, const char* texte) {
    // A text is not cut: it is kept or dropped whole, according to its origin.
    if (fNb != 0 && !Dedans(origine.x, origine.y))
        return 0;
    return ProcSaveOd::ActionTxt(origine, hauteur, largeur, taille1, taille2, texte);
}

namespace kiv::exchange {

// --- the element writers ---

int16_t CreateOdMText(OdDbDatabase* db, Texte& texte, OdDbObjectId owner) {
    const XVecteur3 largeur = texte.GetVecLargeur();
    const XVecteur3 hauteur = texte.GetVecHauteur();
    const int16_t cadre = texte.GetEncadrement();
    // The framing is set to 1 only while the corners are read, because the first corner must be
    // the one the multi-line text hangs from. The element's own framing is put back at once.
    texte.SetEncadrement(1);
    XPoint3 coins[4];
    texte.Get4Pt(coins);
    texte.SetEncadrement(cadre);
    const OdDbObjectId style = KivToOdTextStyle(db, texte.GetStyleIndex());
    MText(db, owner, coins[0], hauteur, largeur, Contenu(odWideToUtf8(OdUS2W(texte.GetTexte().c_str()).str())),
          style, texte.GetLargeurParagraphe());
    return 0;
}

int16_t OdWriteAccessoire2D(Accessoire2D& insert, ProcSaveOd& writer) {
    XPoint3 contour[4];
    int n = 0;
    // Without a clip, n stays 0 and the writer lets everything through.
    if (const ClipAccessoire2D* clip = insert.GetClipAccessoire2D()) {
        n = int(std::min<uint32_t>(clip->GetNbPt(), ClipAccessoire2D::kNbPoints));
        for (int i = 0; i < n; ++i)
            contour[i] = clip->GetPt(uint32_t(i));
    }
    ProcSaveOdGClip g(writer, contour, n);
    // The identifier in the name keeps the blocks of two inserts apart, and the prefix keeps them
    // apart from other kinds of element.
    g.StartGroup(("AccDra" + std::to_string(insert.GetID())).c_str());
    insert.DoExplosion(g);
    // Goes into the same block, so it must come before FinishGroup.
    insert.DoExplosionClip(g);
    g.FinishGroup();
    return 0;
}

int16_t OdWriteBloc(Bloc& bloc, void* writer) {
    auto* w = static_cast<ProcSaveOd*>(writer);
    if (w == nullptr)
        return 0;
    // A writer of its own: the writer given (a group's) goes on writing
    // into its block afterwards.
    ProcSaveOd g(*w, true);
    g.StartGroup(("Bloc" + std::to_string(bloc.GetID())).c_str());
    const int16_t r = GetServicesBlocPers().DoSegFac34(bloc, g);
    g.FinishGroup();
    return r;
}

namespace {

int16_t OdWriteContour(Contour& contour, ProcSaveOd& writer) {
    ProcSaveOd g(writer, true);
    g.StartGroup(("Cont" + std::to_string(contour.GetID())).c_str());
    OdDbDatabase* db = g.GetDatabase();
    // Found again by its name, which must stay identical to the one given to StartGroup above.
    const OdDbObjectId block = g.GetDatabase()->blockTable().getAt("Cont" + std::to_string(contour.GetID()));
    const int32_t nb = contour.GetNbPt();
    std::vector<OdGePoint3d> points;
    points.reserve(size_t(std::max(nb, 0)));
    for (int32_t i = 0; i < nb; ++i) {
        XPoint3 p;
        // A point that cannot be read is left out, and the outline joins its neighbours.
        if (contour.GetPt(&p, uint32_t(i)) == 0)
            points.push_back(Od(p));
    }
    // Read now because the flag is switched off further down for the hatching and must be restored
    // from this value.
    const bool trace = contour.Is(Contour::kTrace);
    if (trace && !points.empty()) {
        try {
            auto* pl = db->appendEntity<OdDb3dPolyline>(block);
            pl->setVertices(points);
            if (contour.Is(Contour::kFerme))
                pl->makeClosed();
            pl->setColor(gCurOdColor);
            const int16_t plume = contour.GetEpaisseur();
            pl->setLineWeight(OdDb::LineWeight(OdLineWeight(plume >= 0 && plume < 5 ? gOD_Thickness[plume] : 0.0)));
            pl->setLinetype(GetOdLineName(contour.GetTexture()));
            if (!gCurOdLayer.isNull())
                pl->setLayer(gCurOdLayer);
        } catch (...) {
        }
    }
    // A solid fill takes precedence over a hatching: a contour with both flags gets only the solid
    // one.
    if (contour.Is(Contour::kCouleurPleine)) {
        if (points.size() >= 3) {
            try {
                auto* h = db->appendEntity<OdDbHatch>(block);
                h->setAssociative(false);
                h->setPattern(OdDbHatch::kPreDefined, "SOLID");
                h->setHatchStyle(0);
                // The fill has its own colour, apart from the outline's current one.
                h->setColor(KivToOdColor(contour.GetCouleurInt()));
                std::vector<OdGePoint2d> boucle;
                boucle.reserve(points.size());
                for (const OdGePoint3d& p : points)
                    boucle.push_back({p.x, p.y});
                h->appendLoop(OdDbHatch::kExternal, boucle);
                if (!gCurOdLayer.isNull())
                    h->setLayer(gCurOdLayer);
            } catch (...) {
            }
        }
    } else if (contour.Is(Contour::kRempli)) {
        // The hatching, without the outline, in a block of its own (a
        // contour without fill makes none).
        contour.FlagOFF(Contour::kTrace);
        // Failures are caught here so that the outline flag is restored below in every case;
        // otherwise the export would leave the contour changed in the database.
        try {
            ProcSaveOd h(g, true);
            h.StartGroup(("Hach" + std::to_string(contour.GetID())).c_str());
            contour.DoExplosion(h);
            h.FinishGroup();
        } catch (...) {
        }
        if (trace)
            contour.FlagON(Contour::kTrace);
    }
    g.FinishGroup();
    return 0;
}

// The current colour of an element: its own.
void Couleur(ElemBase& element) {
    // An element that is not an Element3D stores no colour and takes that of value 0.
    auto* e3 = dynamic_cast<Element3D*>(&element);
    gCurOdColor = KivToOdColor(e3 != nullptr ? e3->GetCouleurStockee() : 0);
}

// Writes the children of a family head, each in its own colour (the layer
// is the family's: a member's layer is its head's).
int16_t Enfants(ElemBase& element, ProcSaveOd& writer) {
    int16_t r = 0;
    // The guard is asked before going down; when it refuses, the children are left out. It stays
    // alive during the whole walk, nested families included.
    MarcheFamille marche(&element);
    if (marche.Continuer())
        for (ElemBase* c = element.GetFirstEnfant(); c != nullptr; c = element.GetNextEnfant(c)) {
            // Set again for each child, since the explosion of the one before may have left
            // another pen colour.
            Couleur(*c);
            r |= OdWriteFamille(*c, writer);
        }
    return r;
}

// A family in a block of its own: the head's output, then the children's.
int16_t OdWriteFamilleBloc(ElemBase& element, ProcSaveOd& writer, const char* prefixe) {
    ProcSaveOd g(writer, true);
    g.StartGroup((prefixe + std::to_string(element.GetID())).c_str());
    // Both calls receive g and not the caller's writer, so the head and its children are gathered
    // in the new block.
    int16_t r = OdWrite(element, g);
    r |= Enfants(element, g);
    g.FinishGroup();
    return r;
}

}  // namespace

// The first matching type decides. Texts, contours, blocks and 2D inserts have writers of their
// own; any other element is exploded into primitives drawn through the writer.
int16_t OdWrite(ElemBase& element, ProcSaveOd& writer) {
    if (auto* t = dynamic_cast<Texte*>(&element))
        return CreateOdMText(writer.GetDatabase(), *t, writer.Owner());
    if (auto* c = dynamic_cast<Contour*>(&element))
        return OdWriteContour(*c, writer);
    if (auto* b = dynamic_cast<Bloc*>(&element))
        return b->OdWrite(&writer);
    if (auto* a = dynamic_cast<Accessoire2D*>(&element))
        return OdWriteAccessoire2D(*a, writer);
    return element.DoExplosion(writer);
}

int16_t OdWriteFamille(ElemBase& element, ProcSaveOd& writer) {
    // Groups and dimensions are tested first, so the simplified flag below does not concern them:
    // their children are written whatever it says.
    if (dynamic_cast<Groupe*>(&element) != nullptr)
        return OdWriteFamilleBloc(element, writer, "Group");
    if (dynamic_cast<Cotation*>(&element) != nullptr)
        return OdWriteFamilleBloc(element, writer, "Cot");
    int16_t r = OdWrite(element, writer);
    // A simplified element is represented by its own output alone, without its children.
    if (element.Is(ElemFlag::kSimplifie))
        return r;
    return r | Enfants(element, writer);
}

// Answers 0, or -1 when there is no database on either side or when an OdError stopped the walk.
// What was written before the error stays in the drawing.
int16_t KivToOdBase(OdDbDatabase* db) {
    BaseDD* base = gNewKivBDD;
    if (base == nullptr || db == nullptr)
        return -1;
    // Remembered so that the base is unlocked at the end only if it was not locked on entry; a
    // caller's own lock is kept.
    const bool etaitVerrouillee = base->IsLocked();
    ProcSaveOd writer(base, db);
    int16_t resultat = 0;
    const uint32_t nb = base->GetNbElem();
    // Identifiers start at 1, so the last one equals the count.
    for (uint32_t id = 1; id <= nb; ++id) {
        ElemBase* e = base->GetElem(id);
        // Only living, displayed heads pass. An element with a father or a mother is skipped
        // because OdWriteFamille reaches it from its head; writing it here too would double it.
        if (e == nullptr || e->Is(ElemFlag::kMort) || !e->Is(ElemFlag::kAffichage) ||
            e->Is(ElemFlag::kPartieGeneree) || e->GetIDPere() != 0 || e->GetIDMere() != 0)
            continue;
        try {
            // Set once for each head, before anything is written, and kept for its whole family.
            gCurOdLayer = KivToOdLayer(db, e->GetCalque());
            Couleur(*e);
            OdWriteFamille(*e, writer);
        } catch (const OdError& err) {
            // The description is passed as an argument, not as the format, so a percent sign in it
            // is shown as it is.
            Question1("%s", err.description().c_str());
            resultat = -1;
            break;
        }
    }
    if (!etaitVerrouillee)
        base->Unlock();
    // The identifier belongs to this drawing, so it must not remain for entities of a later one.
    gCurOdLayer = {};
    return resultat;
}

}  // namespace kiv::exchange
