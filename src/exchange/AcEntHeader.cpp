/*
 * Converts the fields of DXF entity records into what an importer needs: colour values, decoded
 * text with its attach point, defining points and array placements. Each GetPt fills the caller's
 * array, which must have room for the number of points it answers, and multiplies coordinates by
 * the given scale. Circles, arcs and dimensions go through Monde to leave the entity's own
 * coordinates, while lines and texts are scaled as they stand. For an array, InitTrans sets a
 * Transformation on its first cell and Iterate moves it on.
 */
#include "exchange/AcEntHeader.h"

#include <cmath>
#include <algorithm>
#include <cstring>

#include "geometry/TAngle.h"
#include "platform/dxf/OdDbObject.h"

namespace {
constexpr double kDeuxPi = 6.283185307179586;
}

// The palette is the drawing kit's own.
int16_t AcEntHeader::ColorIndexToRgb(int32_t index, double& r, double& g, double& b) {
    return OdCmColor::indexToRgb(index, r, g, b) ? 0 : -1;
}

int32_t AcEntHeader::RgbToColorIndex(double r, double g, double b) {
    return OdCmColor::rgbToIndex(r, g, b);
}

int16_t AcEntHeader::RgbToHsv(double r, double g, double b, double& h, double& s, double& v) {
    // A NaN fails these comparisons, so it is refused like a value out of range.
    auto dedans = [](double c) { return c >= 0 && c <= 1; };
    if (!dedans(r) || !dedans(g) || !dedans(b))
        return -1;
    v = std::max({r, g, b});
    if (v == 0) {
        s = 0;
        h = -1;
        return -1;
    }
    const double d = v - std::min({r, g, b});
    s = d / v;
    if (d == 0) {
        h = 0;
        return 0;
    }
    // Each is the component's distance below the largest, as a share of the spread. For 0.2, 0.6,
    // 0.4: v is 0.6, d 0.4, cr 1, cb 0.5; green leads, so h = 2 + 1 - 0.5, or 150 degrees.
    const double cr = (v - r) / d, cg = (v - g) / d, cb = (v - b) / d;
    if (r == v)
        h = cb - cg;
    else if (g == v)
        h = 2 + cr - cb;
    else
        h = 4 + cg - cr;
    h *= 60;
    // Happens when red leads and blue exceeds green: 1, 0, 0.5 gives -30, which becomes 330.
    if (h < 0)
        h += 360;
    return 0;
}

XPoint3 AcEntHeader::Monde(const XPoint3& p, double echelle) const {
    TMatrice4 m;
    m.SetAcadExtru(extrusion.x, extrusion.y, extrusion.z);
    XPoint3 q(p.x * echelle, p.y * echelle, p.z * echelle);
    m.Transforme(&q, 1);
    return q;
}

// The column comes from the horizontal code and the row from the vertical one, with baseline and
// unknown values falling in the middle row. Horizontal 4 with vertical 3 counts as centred at the
// top and gives 2.
int16_t AcTextDesc::AcadToKivAttach(XPoint3* point) const {
    int16_t h = horizontal;
    if (h == 3 || h == 4 || h == 5) {
        if (point != nullptr) {
            point->x -= alignX;
            point->y -= alignY;
        }
        h = 1;
    }
    if (h < 1 || h > 5)
        h = 0;
    switch (h) {
        case 0:
            if (vertical == 0 || vertical > 3)
                return 4;
            return vertical == 1 ? 7 : vertical == 3 ? 1 : 4;
        case 1: return vertical == 1 ? 8 : vertical == 3 ? 2 : 5;
        default: return vertical == 1 ? 9 : vertical == 3 ? 3 : 6;
    }
}

int16_t AcTextDesc::AcadStrToKivStr(const char* source, char* target, size_t capacite, bool* overline,
                                    bool* underline) {
    if (source == nullptr || target == nullptr || overline == nullptr || underline == nullptr || capacite == 0)
        return -1;
    *overline = *underline = false;
    size_t n = 0;
    auto ecrire = [&](char c) {
        // One byte is kept for the final zero. Characters beyond the room are dropped but the scan
        // goes on, so a later %%o or %%u still sets its flag and the answer stays 0.
        if (n + 1 < capacite)
            target[n++] = c;
    };
    for (const char* p = source; *p != 0;) {
        if (p[0] != '%' || p[1] != '%') {
            ecrire(*p++);
            continue;
        }
        p += 2;
        const char c = *p;
        if (c == 0)
            break;  // a text ending in "%%" stops there
        if (c >= '0' && c <= '9') {
            // Up to three digits; the text goes on after them.
            int code = 0;
            // p is still on the first digit here. "%%0651" gives code 65, then an ordinary '1'.
            for (int k = 0; k < 3 && *p >= '0' && *p <= '9'; ++k)
                code = code * 10 + (*p++ - '0');
            ecrire(static_cast<char>(static_cast<unsigned char>(code == 127 ? 161 : code & 0xFF)));
            continue;
        }
        ++p;
        switch (c) {
            case '%': ecrire('%'); break;
            case 'c':
            case 'C': ecrire(static_cast<char>(191)); break;
            case 'd':
            case 'D': ecrire(static_cast<char>(161)); break;
            case 'p':
            case 'P': ecrire(static_cast<char>(177)); break;
            case 'o':
            case 'O': *overline = true; break;
            case 'u':
            case 'U': *underline = true; break;
            default: ecrire('?'); break;
        }
    }
    target[n] = 0;
    return 0;
}

int16_t AcEntLine3D::GetPt(XPoint3* out, double echelle) const {
    out[0] = XPoint3(p1.x * echelle, p1.y * echelle, p1.z * echelle);
    out[1] = XPoint3(p2.x * echelle, p2.y * echelle, p2.z * echelle);
    return 2;
}

int16_t AcEntText::GetPt(XPoint3* out, double echelle) const {
    out[0] = XPoint3(alignement.x * echelle, alignement.y * echelle, alignement.z * echelle);
    out[1] = XPoint3(insertion.x * echelle, insertion.y * echelle, insertion.z * echelle);
    return 2;
}

int16_t AcEntAttDef::GetPt(XPoint3* out, double echelle) const {
    XPoint3 p = insertion;
    desc.AcadToKivAttach(&p);
    out[0] = XPoint3(p.x * echelle, p.y * echelle, p.z * echelle);
    out[1] = XPoint3(alignement.x * echelle, alignement.y * echelle, hauteur);
    return 2;
}

int16_t AcEntCircle::GetPt(XPoint3* out, double echelle) const {
    for (int i = 0; i < 3; ++i) {
        const double a = i * kDeuxPi / 6;
        out[i] = Monde(XPoint3(centre.x + rayon * std::cos(a), centre.y + rayon * std::sin(a), centre.z), echelle);
    }
    return 3;
}

int16_t AcEntArc::GetPt(XPoint3* out, double echelle) const {
    auto ramene = [](double a) {
        a = std::fmod(a, kDeuxPi);
        return a < 0 ? a + kDeuxPi : a;
    };
    double a0 = ramene(debut);
    const double a1 = ramene(fin);
    // An arc that crosses angle zero starts one turn earlier, so that the average falls on it.
    // From 350 to 10 degrees, the start becomes -10 and the middle 0; otherwise the middle would
    // be 180, on the far side.
    if (a1 < a0)
        a0 -= kDeuxPi;
    const double angles[3] = {a0, (a0 + a1) / 2, a1};
    for (int i = 0; i < 3; ++i)
        out[i] = Monde(XPoint3(centre.x + rayon * std::cos(angles[i]), centre.y + rayon * std::sin(angles[i]), centre.z),
                       echelle);
    return 3;
}

int16_t AcEntDimension::GetPt(XPoint3* out, double echelle) const {
    if ((type & 0xF) != 0)
        return -1;
    for (int i = 0; i < 5; ++i)
        out[i] = Monde(points[i], echelle);
    return 5;
}

void AcEntInsert::InitTrans(Transformation& t, const TMatrice4& m, double echelle) const {
    t.espaceColonnes = espaceColonnes * echelle;
    t.espaceRangees = espaceRangees * echelle;
    // Last indices, not counts: a single cell gives 0 and 0, so the first Iterate already answers
    // -1.
    t.derniereColonne = int16_t(colonnes - 1);
    t.derniereRangee = int16_t(rangees - 1);
    t.colonne = t.rangee = 0;
    t.base = m;
    t.base.SetTranslate(insertion.x * echelle, insertion.y * echelle, insertion.z * echelle);
    t.base.SetScale(sx, sy, sz);
    const TAngle a(rotation, 0);
    t.base.SetRotZ(&a);
    t.placement = t.base;
}

int16_t Transformation::Iterate() {
    if (colonne < derniereColonne) {
        ++colonne;
    } else if (rangee < derniereRangee) {
        colonne = 0;
        ++rangee;
    } else {
        return -1;
    }
    // Each cell starts again from base with its whole offset from the first cell, so steps do not
    // pile up. After the last cell the placement stays as it was.
    placement = base;
    placement.SetTranslate(colonne * espaceColonnes, rangee * espaceRangees, 0);
    return 0;
}
