#include "views/ProcDessinGL.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include "database/ElemBase.h"
#include "elements/Cercle.h"
#include "geometry/Plan.h"
#include "platform/Folders.h"
#include "platform/MacRoman.h"
#include "platform/qt/ImagesExternesQt.h"
#include "views/Couleur.h"
#include "views/InterfaceGL.h"
#include "views/Motifs.h"
#include "views/PoliceRomaine.h"

using kiv::views::GL;

uint16_t gRGB[3] = {0, 0, 0};

namespace {

constexpr uint16_t kStipples[16] = {0xFFFF, 0x00FF, 0x0F0F, 0x3FF9, 0x3FC9, 0x00FF, 0x5FFF, 0x57FF,
                                    0x55FF, 0x5FBF, 0x57DF, 0x55EF, 0x77FF, 0x777F, 0x0002, 0xC000};

// Ten degrees: a circle is 36 chords.
constexpr double kPasCercle = 0.17453292519943295;
// One texture repeat spans 40000 database units, one texel 5000.
constexpr double kTexel = 1.0 / 8.0 / 5000.0;

// Visibility bits an element needs to be drawn.
constexpr uint32_t kVisible = 0x3E0;

// The glyph of a stored (Mac Roman) character: an accented letter takes its
// base letter's; null for what the font does not hold.
const kiv::views::GlypheRomain* Glyphe(unsigned char c) {
    if (c < 0x80)
        return kiv::views::GlypheRomaine(c);
    const QString decompose =
        QString(QChar(kiv::platform::MacRomanToUnicode(c))).normalized(QString::NormalizationForm_D);
    const char16_t base = decompose.isEmpty() ? 0 : decompose.at(0).unicode();
    return base < 0x80 ? kiv::views::GlypheRomaine(static_cast<unsigned char>(base)) : nullptr;
}

void Sommet(const XPoint3& p) {
    GL().Vertex3d(p.x, p.y, p.z);
}

}  // namespace

ProcDessinGL::ProcDessinGL(TDessin* dessin, int32_t mode)
    : ProcDessin(dessin, mode), fOrigineTexture(0.0, 0.0, 0.0), fAxeS(1.0, 0.0, 0.0), fAxeT(0.0, 0.0, 0.0) {
    fGreenFirst = 1;
    fResetRepere = 1;
}

ProcDessinGLS::ProcDessinGLS(TDessin* dessin, int32_t mode) : ProcDessinGL(dessin, mode) {
    fFacesEnLignes = true;
}

int16_t ProcDessinGL::ActionOnElem(ElemBase* element) {
    return element != nullptr && (element->GetFlags() & kVisible) == kVisible ? 1 : 0;
}

uint16_t ProcDessinGL::GetGLTexture(uint32_t type) {
    return type < 16 ? kStipples[type] : static_cast<uint16_t>(type & 0xFFFF);
}

void ProcDessinGL::Rgb16(uint32_t couleur, uint16_t& r, uint16_t& g, uint16_t& b) {
    const RGBColor c = BColor2RGBColor(couleur & 0xFFFFFF);
    r = c.red;
    g = c.green;
    b = c.blue;
}

void ProcDessinGL::PlumeLigne(uint32_t texture, uint32_t epaisseur) {
    fTypeLigne = texture;
    GL().Enable(GL_LINE_STIPPLE);
    GL().LineStipple(static_cast<int>(epaisseur) + 1, GetGLTexture(texture));
}

void ProcDessinGL::ChargerMotif(uint32_t pattern) {
    if (pattern == fPatternCourant)
        return;
    fPatternCourant = pattern;
    // Image rows go from the last pattern row up; a set bit is dark.
    const uint8_t* motif = kiv::views::Motif(pattern);
    for (int r = 0; r < 8; ++r) {
        const uint8_t ligne = motif != nullptr ? motif[7 - r] : 0xFF;
        for (int x = 0; x < 8; ++x) {
            const uint8_t v = (ligne & (0x80 >> x)) != 0 ? 17 : 238;
            fImage[r][x][0] = fImage[r][x][1] = fImage[r][x][2] = v;
            fImage[r][x][3] = 127;
        }
    }
    ++fNbImages;
}

int16_t ProcDessinGL::ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) {
    ChargerMotif(pattern);
    GL().LineWidth(static_cast<float>(epaisseur + 1));
    Rgb16(couleur, gRGB[0], gRGB[1], gRGB[2]);
    // A black pen draws in a light grey (0xEFFF) through this visitor.
    if (gRGB[0] == 0 && gRGB[1] == 0 && gRGB[2] == 0)
        gRGB[0] = gRGB[1] = gRGB[2] = 0xEFFF;
    GL().Color3us(gRGB[0], gRGB[1], gRGB[2]);
    PlumeLigne(texture, epaisseur);
    fCouleurPlume = couleur;
    fPatternPlume = pattern;
    return 0;
}

int16_t ProcDessinGLS::ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) {
    GL().LineWidth(static_cast<float>(epaisseur + 1));
    Rgb16(couleur, gRGB[0], gRGB[1], gRGB[2]);
    GL().Color3us(gRGB[0], gRGB[1], gRGB[2]);
    const float diffuse[4] = {static_cast<float>(gRGB[0]), static_cast<float>(gRGB[1]),
                              static_cast<float>(gRGB[2]), 0.5f};
    GL().Materialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    PlumeLigne(texture, epaisseur);
    // The fills this visitor does draw show their pattern.
    ChargerMotif(pattern);
    fCouleurPlume = couleur;
    fPatternPlume = pattern;
    return 0;
}

int16_t ProcDessinGL::ActionPnt(const XPoint3& p) {
    if (!LigneVisible())
        return 0;
    GL().Begin(GL_POINTS);
    Sommet(p);
    GL().End();
    return 0;
}

int16_t ProcDessinGL::ActionSeg(const XPoint3& p1, const XPoint3& p2) {
    if (!LigneVisible())
        return 0;
    GL().Begin(GL_LINES);
    Sommet(p1);
    Sommet(p2);
    GL().End();
    return 0;
}

int16_t ProcDessinGL::ActionPathLineTo(const XPoint3& p) {
    const XPoint3 depart = fPointChemin;
    fPointChemin = p;
    fDebutChemin = 0;
    return ActionSeg(depart, p);
}

void ProcDessinGL::Cercle(const XPoint3& a, const XPoint3& b, const XPoint3& c, bool plein) {
    if (!LigneVisible())
        return;
    ::Cercle cercle;
    cercle.SetPDep(a);
    cercle.SetPFin(b);
    cercle.SetPInter(c);
    if (plein)
        cercle.FlagON(ElemFlag::kPleinCercle);
    GL().Enable(GL_LINE_STIPPLE);
    GL().Begin(GL_LINES);
    GL().End();
    if (plein) {
        XPoint3 centre;
        cercle.GetCentre(centre);
        const double rayon = cercle.GetRayon();
        XVecteur3 X, Y;
        XPlan(centre, cercle.GetNormal(0)).GetVecDir(X, Y);
        X.Normer(rayon);
        Y.Normer(rayon);
        GL().Begin(GL_LINE_STRIP);
        for (int i = 0; i <= 36; ++i) {
            const double angle = i * kPasCercle;
            Sommet(centre + X * std::cos(angle) + Y * std::sin(angle));
        }
        GL().End();
        return;
    }
    double debut = 0.0, fin = 0.0, pas = 0.0;
    uint32_t n = 0;
    XPoint3 centre;
    XVecteur3 X, Y;
    cercle.GetParam(debut, fin, pas, n, centre, X, Y);
    GL().Begin(GL_LINE_STRIP);
    for (uint32_t i = 0; i <= n; ++i) {
        const double angle = debut + i * pas;
        Sommet(centre + X * std::cos(angle) + Y * std::sin(angle));
    }
    GL().End();
}

int16_t ProcDessinGL::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    Cercle(a, b, c, true);
    return 0;
}

int16_t ProcDessinGL::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    Cercle(a, b, c, false);
    return 0;
}

int16_t ProcDessinGL::ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    GL().Begin(GL_TRIANGLES);
    Sommet(a);
    Sommet(b);
    Sommet(c);
    GL().End();
    return 0;
}

int16_t ProcDessinGL::ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    return ActionFac4T(a, b, c, d);
}

int16_t ProcDessinGLS::ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcDessinGLS::ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

void ProcDessinGL::ResetBMP() {
    fResetRepere = 0;
    fLargeurTexture = 8;
    fHauteurTexture = 8;
    fPixels = &fImage[0][0][0];
    XPlan(XPoint3(0.0, 0.0, 0.0), fNormal).GetVecDir(fAxeS, fAxeT);
    fAxeS.Normer(kTexel);
    fAxeT.Normer(kTexel);
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GL().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

int16_t ProcDessinGL::ActionFac4T(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    if (fResetRepere != 0)
        ResetBMP();
    const bool texture = fPatternCourant != 0 && fPatternCourant != kAucunPattern;
    if (texture) {
        GL().Build2DMipmaps(fLargeurTexture, fHauteurTexture, fPixels);
        GL().Enable(GL_TEXTURE_2D);
    }
    GL().Begin(GL_QUADS);
    for (const XPoint3* p : {&a, &b, &c, &d}) {
        const XVecteur3 v = *p - fOrigineTexture;
        GL().TexCoord2f(static_cast<float>(v * fAxeS), static_cast<float>(v * fAxeT));
        Sommet(*p);
    }
    GL().End();
    GL().Disable(GL_TEXTURE_2D);
    return 0;
}

namespace {

// The picture of an external image or PDF page as a texture image (RGBA,
// rows from the top, at most `cote` pixels a side), and the part of the
// drawn rectangle it covers, as fractions of its width and height: left,
// top, right, bottom. A PDF page shows its crop box, placed within the
// media box when that one is asked for. Null image when nothing can be read.
QImage ImageTexture(const kiv::database::DessinBDD::ImageExterne& image, int cote, double* part) {
    using kiv::qt::ImagesExternesQt;
    part[0] = part[1] = 0.0;
    part[2] = part[3] = 1.0;
    const std::filesystem::path fichier(image.fichier);
    QImage brute;
    if (image.page == 0) {
        brute = ImagesExternesQt::Image(fichier);
    } else {
        double crop[4], media[4];
        if (!ImagesExternesQt::BoitesPDF(fichier, image.page, crop, media))
            return {};
        const double* boite = image.media ? media : crop;
        const double bw = boite[2] - boite[0], bh = boite[3] - boite[1];
        const double cw = crop[2] - crop[0], ch = crop[3] - crop[1];
        if (!(bw > 0.0) || !(bh > 0.0) || !(cw > 0.0) || !(ch > 0.0))
            return {};
        part[0] = (crop[0] - boite[0]) / bw;
        part[2] = (crop[2] - boite[0]) / bw;
        part[1] = (boite[3] - crop[3]) / bh;
        part[3] = (boite[3] - crop[1]) / bh;
        brute = ImagesExternesQt::PagePDF(fichier, image.page, 72.0 * cote / std::max(cw, ch));
    }
    if (brute.isNull())
        return {};
    if (brute.width() > cote || brute.height() > cote)
        brute = brute.scaled(cote, cote, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return brute.convertToFormat(QImage::Format_RGBA8888);
}

// Keeps what follows inside the convex polygon of n points: one clip plane
// per side, across the polygon's plane, from plane 1 on (plane 0 is the
// view's cut). The number of planes enabled; none for a polygon of no area.
int PlansDeClip(const XPoint3* polygone, int n) {
    if (polygone == nullptr || n < 3 || n > 5)
        return 0;
    // The polygon's normal (Newell), turning the sides counter-clockwise.
    XVecteur3 normale(0.0, 0.0, 0.0);
    for (int i = 0; i < n; ++i) {
        const XPoint3& a = polygone[i];
        const XPoint3& b = polygone[(i + 1) % n];
        normale.x += (a.y - b.y) * (a.z + b.z);
        normale.y += (a.z - b.z) * (a.x + b.x);
        normale.z += (a.x - b.x) * (a.y + b.y);
    }
    if (!(normale.Norme() > 0.0))
        return 0;
    int plans = 0;
    for (int i = 0; i < n; ++i) {
        const XPoint3& a = polygone[i];
        const XVecteur3 m = normale ^ (polygone[(i + 1) % n] - a);
        if (!(m.Norme() > 0.0))
            continue;
        const double equation[4] = {m.x, m.y, m.z, -(m.x * a.x + m.y * a.y + m.z * a.z)};
        GL().ClipPlane(GL_CLIP_PLANE1 + static_cast<GLenum>(plans), equation);
        GL().Enable(GL_CLIP_PLANE1 + static_cast<GLenum>(plans));
        ++plans;
    }
    return plans;
}

// Convex pieces whose union is the inside of an outline of n points, as the
// screen fills it: the outline itself when it is convex (or not of four
// points); a four-point outline with one inward corner as the two triangles
// on either side of the diagonal from that corner; one whose sides cross as
// the two triangles that meet at the crossing. The number of pieces, each
// of `nb[i]` points; 0 for an outline of no area.
int MorceauxConvexes(const XPoint3* o, int n, XPoint3 (&morceaux)[2][5], int (&nb)[2]) {
    if (o == nullptr || n < 3 || n > 5)
        return 0;
    auto seul = [&] {
        std::copy(o, o + n, morceaux[0]);
        nb[0] = n;
        return 1;
    };
    if (n != 4)
        return seul();
    // The turn at each corner, against the plane's normal (the strongest
    // turn, which no outline of some area lacks).
    XVecteur3 tours[4];
    XVecteur3 normale(0.0, 0.0, 0.0);
    for (int i = 0; i < 4; ++i) {
        tours[i] = (o[i] - o[(i + 3) % 4]) ^ (o[(i + 1) % 4] - o[i]);
        if (tours[i].Norme() > normale.Norme())
            normale = tours[i];
    }
    if (!(normale.Norme() > 0.0))
        return 0;
    int signe[4], positifs = 0, negatifs = 0;
    for (int i = 0; i < 4; ++i) {
        const double s = tours[i] * normale;
        signe[i] = std::fabs(s) <= 1e-9 * tours[i].Norme() * normale.Norme() ? 0 : s > 0.0 ? 1 : -1;
        positifs += signe[i] > 0;
        negatifs += signe[i] < 0;
    }
    if (positifs == 0 || negatifs == 0)
        return seul();
    auto triangle = [&](int k, const XPoint3& a, const XPoint3& b, const XPoint3& c) {
        morceaux[k][0] = a;
        morceaux[k][1] = b;
        morceaux[k][2] = c;
        nb[k] = 3;
    };
    if (positifs == 1 || negatifs == 1) {
        // The corner that turns the other way is the inward one.
        const int impair = positifs == 1 ? 1 : -1;
        int r = 0;
        while (signe[r] != impair)
            ++r;
        triangle(0, o[r], o[(r + 1) % 4], o[(r + 2) % 4]);
        triangle(1, o[(r + 2) % 4], o[(r + 3) % 4], o[r]);
        return 2;
    }
    // Sides that cross: 0-1 with 2-3, or 1-2 with 3-0.
    for (int k = 0; k < 2; ++k) {
        const XPoint3& a = o[k];
        const XPoint3& b = o[k + 1];
        const XPoint3& c = o[k + 2];
        const XPoint3& d = o[(k + 3) % 4];
        const double den = ((b - a) ^ (d - c)) * normale;
        if (den == 0.0)
            continue;
        const double t = (((c - a) ^ (d - c)) * normale) / den;
        const double u = (((c - a) ^ (b - a)) * normale) / den;
        if (!(t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0))
            continue;
        const XPoint3 x = a + (b - a) * t;
        triangle(0, x, b, c);
        triangle(1, x, d, a);
        return 2;
    }
    return seul();
}

}  // namespace

int16_t ProcDessinGL::ActionImage(const kiv::database::DessinBDD::ImageExterne& image) {
    if (image.fichier == nullptr || !(image.largeur > 0.0) || !(image.hauteur > 0.0))
        return 0;
    // Drawn once unclipped, or once per convex piece of its outline; an
    // outline of no area keeps nothing of it, as on screen.
    XPoint3 morceaux[2][5];
    int nb[2] = {0, 0};
    int pieces = 0;
    if (image.clip != nullptr && image.nbClip > 0) {
        pieces = MorceauxConvexes(image.clip, image.nbClip, morceaux, nb);
        if (pieces == 0)
            return 0;
    }
    double part[4];
    const QImage texture = ImageTexture(image, kCoteTexture, part);
    if (texture.isNull() || texture.width() <= 0 || texture.height() <= 0)
        return 0;
    // The rectangle's top-left corner and its two sides, turned by the
    // orientation.
    const double c = std::cos(image.orientation), s = std::sin(image.orientation);
    const XVecteur3 u(c * image.largeur, s * image.largeur, 0.0);
    const XVecteur3 v(s * image.hauteur, -c * image.hauteur, 0.0);
    const XPoint3 coin = image.centre - u * 0.5 - v * 0.5;
    auto point = [&](double fx, double fy) { return coin + u * fx + v * fy; };

    kiv::views::InterfaceGL& gl = GL();
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.Build2DMipmaps(texture.width(), texture.height(), texture.constBits());
    gl.Enable(GL_TEXTURE_2D);
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.DepthMask(false);
    // Each piece within its own planes; the pieces meet without a gap.
    for (int k = 0; k < std::max(pieces, 1); ++k) {
        const int plans = pieces > 0 ? PlansDeClip(morceaux[k], nb[k]) : 0;
        // Texture rows go from the picture's top.
        gl.Begin(GL_QUADS);
        const double sommets[4][2] = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};
        for (const auto& st : sommets) {
            gl.TexCoord2f(static_cast<float>(st[0]), static_cast<float>(st[1]));
            Sommet(point(part[0] + st[0] * (part[2] - part[0]), part[1] + st[1] * (part[3] - part[1])));
        }
        gl.End();
        for (int i = 0; i < plans; ++i)
            gl.Disable(GL_CLIP_PLANE1 + static_cast<GLenum>(i));
    }
    gl.DepthMask(true);
    if (fFacesEnLignes)
        gl.PolygonMode(GL_FRONT, GL_LINE);
    gl.Disable(GL_TEXTURE_2D);
    // The texture state the patterned fills of other lists draw with; the
    // next one of this visitor sets it again anyway.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    fResetRepere = 1;
    return 0;
}

int16_t ProcDessinGL::ActionNormal(const XVecteur3& normale) {
    fNormal = normale;
    GL().Normal3d(normale.x, normale.y, normale.z);
    fResetRepere = 1;
    return 0;
}

int16_t ProcDessinGL::ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double,
                                double, const char* texte) {
    if (texte == nullptr || !LigneVisible())
        return 0;
    const double h = hauteur.Norme();
    const double l = largeur.Norme();
    if (h == 0.0 || l == 0.0)
        return 0;
    const XVecteur3 x = largeur / l;
    const XVecteur3 y = hauteur / h;
    XVecteur3 z = largeur ^ hauteur;
    if (z.Norme() == 0.0)
        return 0;
    z.Normer(1.0);
    const double m[16] = {x.x, x.y, x.z, 0.0, y.x, y.y, y.z, 0.0, z.x, z.y, z.z, 0.0, origine.x, origine.y, origine.z, 1.0};
    GL().MatrixMode(GL_MODELVIEW);
    GL().PushMatrix();
    GL().MultMatrixd(m);
    const double s = h / kHauteurCellule;
    GL().Scaled(s, s, s);
    // Font units of the cell: the baseline at 0, the cell's top at 119.05.
    const double unite = kHauteurCellule / (kiv::views::kLigneDeBaseRomaine - kiv::views::kHautCelluleRomaine);
    const int8_t(*points)[2] = kiv::views::PointsRomains();
    double x0 = 0.0, y0 = 0.0;
    for (const char* c = texte; *c != '\0'; ++c) {
        if (*c == '\r' || *c == '\n') {
            x0 = 0.0;
            y0 -= kHauteurCellule * 1.5;
            continue;
        }
        const kiv::views::GlypheRomain* g = Glyphe(static_cast<unsigned char>(*c));
        if (g == nullptr)
            continue;
        bool ouvert = false;
        for (int i = 0; i < g->nombre; ++i) {
            const int8_t* p = points[g->debut + i];
            if (p[0] == kiv::views::kLeveRomaine) {
                if (ouvert)
                    GL().End();
                ouvert = false;
                continue;
            }
            if (!ouvert)
                GL().Begin(GL_LINE_STRIP);
            ouvert = true;
            GL().Vertex3d(x0 + p[0] * unite, y0 + (kiv::views::kLigneDeBaseRomaine - p[1]) * unite, 0.0);
        }
        if (ouvert)
            GL().End();
        x0 += g->avance * unite;
    }
    GL().PopMatrix();
    return 0;
}

namespace {

struct ImageBMP {
    int32_t largeur = 0;
    int32_t hauteur = 0;
    std::vector<uint8_t> pixels;
};

// One entry per picture number, empty until its picture is made.
std::unique_ptr<std::vector<std::unique_ptr<ImageBMP>>> gBMPTable;

// The picture drawn on white in a 24-bit image, then R, G, B, 255.
std::unique_ptr<ImageBMP> FaireImage(int16_t numero) {
    const std::filesystem::path fichier =
        kiv::platform::ResourceFile("pictures/" + std::to_string(numero) + ".svg");
    QSvgRenderer rendu(QString::fromStdString(fichier.string()));
    const QSize taille = rendu.defaultSize();
    if (!rendu.isValid() || taille.isEmpty())
        return nullptr;
    QImage rvb(taille, QImage::Format_RGB888);
    if (rvb.isNull())
        return nullptr;
    rvb.fill(Qt::white);
    {
        QPainter peintre(&rvb);
        rendu.render(&peintre);
    }
    auto image = std::make_unique<ImageBMP>();
    image->largeur = taille.width();
    image->hauteur = taille.height();
    image->pixels.resize(size_t(image->largeur) * size_t(image->hauteur) * 4);
    uint8_t* p = image->pixels.data();
    for (int y = 0; y < image->hauteur; ++y) {
        const uchar* ligne = rvb.constScanLine(y);
        for (int x = 0; x < image->largeur; ++x, p += 4) {
            p[0] = ligne[3 * x];
            p[1] = ligne[3 * x + 1];
            p[2] = ligne[3 * x + 2];
            p[3] = 255;
        }
    }
    return image;
}

}  // namespace

void CreerTableBMP() {
    if (gBMPTable == nullptr)
        gBMPTable = std::make_unique<std::vector<std::unique_ptr<ImageBMP>>>(32768);
}

void LibererTableBMP() {
    gBMPTable.reset();
}

bool TableBMPExiste() {
    return gBMPTable != nullptr;
}

const uint8_t* GetBMPFromPICT(int16_t numero, int32_t& largeur, int32_t& hauteur) {
    if (numero <= 0 || gBMPTable == nullptr)
        return nullptr;
    std::unique_ptr<ImageBMP>& entree = (*gBMPTable)[size_t(numero)];
    if (entree == nullptr)
        entree = FaireImage(numero);
    if (entree == nullptr)
        return nullptr;
    largeur = entree->largeur;
    hauteur = entree->hauteur;
    return entree->pixels.data();
}
