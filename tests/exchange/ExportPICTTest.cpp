// The picture exports: the bitmap PICT of the view decoded by ImageMagick,
// the vector PICT read back by an opcode walker of its own, the JPEG read
// back by Qt, the 3D scenes that have no writer, and the errors that reach
// the user.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "database/BaseDD.h"
#include "elements/Segment3.h"
#include "elements/Texte.h"
#include "exchange/EchangeAtLaunch.h"
#include "exchange/EchangeFixture.h"
#include "exchange/ExportPICT.h"
#include "exchange/SurfacePICT.h"
#include "fakes/FichierOctets.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "views/TDessin.h"

namespace {

using kiv::platform::kCommandOK;

// What a walk over a version 2 picture finds, opcode by opcode.
struct Lecture {
    bool valide = false;
    std::string erreur;
    int frame[4] = {};  // top, left, bottom, right
    bool version2 = false;
    bool entete = false;
    int clip[4] = {};
    std::vector<uint32_t> fonds, couleurs;  // 0xRRGGBB of RGBBkCol, RGBFgCol
    struct Ligne {
        int x0, y0, x1, y1;
        uint32_t couleur;
    };
    std::vector<Ligne> lignes;
    std::vector<std::string> textes;
    int polygones = 0, arcs = 0;
    bool fin = false;
};

// Reads the picture after the 512 zero bytes of a PICT file.
Lecture Parcourir(const std::vector<uint8_t>& f) {
    Lecture l;
    if (f.size() < 512 + 12) {
        l.erreur = "short";
        return l;
    }
    for (int i = 0; i < 512; ++i)
        if (f[size_t(i)] != 0) {
            l.erreur = "header not zero";
            return l;
        }
    size_t p = 512;
    const auto mot = [&](size_t at) { return int(int16_t(uint16_t(f[at] << 8 | f[at + 1]))); };
    const auto umot = [&](size_t at) { return unsigned(uint16_t(f[at] << 8 | f[at + 1])); };
    const auto couleur = [&](size_t at) {
        return uint32_t((umot(at) >> 8) << 16 | (umot(at + 2) >> 8) << 8 | (umot(at + 4) >> 8));
    };
    for (int i = 0; i < 4; ++i)
        l.frame[i] = mot(p + 2 + 2 * size_t(i));
    p += 10;
    uint32_t fg = 0;
    int penX = 0, penY = 0;
    while (p + 2 <= f.size()) {
        if ((p - 512) % 2 != 0) {
            l.erreur = "opcode at an odd offset";
            return l;
        }
        const unsigned op = umot(p);
        p += 2;
        size_t n = 0;
        const auto reste = [&](size_t k) { return p + k <= f.size(); };
        switch (op) {
        case 0x0011: n = 2; if (reste(2)) l.version2 = umot(p) == 0x02FF; break;
        case 0x0C00: n = 24; l.entete = reste(24) && umot(p) == 0xFFFE; break;
        case 0x0001:
            n = reste(2) ? umot(p) : 0;
            if (n >= 10 && reste(n))
                for (int i = 0; i < 4; ++i)
                    l.clip[i] = mot(p + 2 + 2 * size_t(i));
            break;
        case 0x001A: n = 6; if (reste(6)) l.couleurs.push_back(fg = couleur(p)); break;
        case 0x001B: n = 6; if (reste(6)) l.fonds.push_back(couleur(p)); break;
        case 0x0003: case 0x000D: n = 2; break;
        case 0x0004: n = 1; break;
        case 0x0007: n = 4; break;
        case 0x0020:
            n = 8;
            if (reste(8)) {
                l.lignes.push_back({mot(p + 2), mot(p), mot(p + 6), mot(p + 4), fg});
                penX = mot(p + 6), penY = mot(p + 4);
            }
            break;
        case 0x0021:
            n = 4;
            if (reste(4)) {
                l.lignes.push_back({penX, penY, mot(p + 2), mot(p), fg});
                penX = mot(p + 2), penY = mot(p);
            }
            break;
        case 0x0028:
            n = reste(5) ? 5 + f[p + 4] : 5;
            if (reste(n))
                l.textes.emplace_back(f.begin() + long(p + 5), f.begin() + long(p + n));
            break;
        case 0x002C: n = reste(2) ? 2 + umot(p) : 2; break;
        case 0x0031: n = 8; break;
        case 0x0060: n = 12; ++l.arcs; break;
        case 0x0071: n = reste(2) ? umot(p) : 2; ++l.polygones; break;
        case 0x00FF:
            l.fin = p == f.size();
            l.valide = l.fin;
            if (!l.fin)
                l.erreur = "bytes after the end";
            return l;
        default:
            l.erreur = "unknown opcode " + std::to_string(op);
            return l;
        }
        if (!reste(n)) {
            l.erreur = "truncated";
            return l;
        }
        p += n + (n % 2);
    }
    l.erreur = "no end";
    return l;
}

// The file of a recorded picture: 512 zero bytes, then the picture.
std::vector<uint8_t> Fichier(kiv::exchange::SurfacePICT& s) {
    std::vector<uint8_t> f(512, 0);
    const auto& p = s.Terminer();
    f.insert(f.end(), p.begin(), p.end());
    return f;
}

class ExportPICT : public EchangeFixture {
protected:
    static void Segment(BaseDD* base, const XPoint3& a, const XPoint3& b) {
        Segment3* s = base->Nouveau<Segment3>();
        s->IElemBase(base, nullptr);
        s->SetPt1(a);
        s->SetPt2(b);
        ASSERT_EQ(base->AjouterElement(s, 0, 0), 0);
        base->Unlock();
        base->Modified(1);
    }
    static void Texte(BaseDD* base, const std::u16string& texte) {
        ::Texte* t = base->Nouveau<::Texte>();
        t->IElemBase(base, nullptr);
        t->SetTexte(texte);
        t->SetOrigine({0, 0, 0});
        t->SetVecHauteur({0, 500, 0});
        t->SetVecLargeur({500, 0, 0});
        ASSERT_EQ(base->AjouterElement(t, 0, 0), 0);
        base->Unlock();
    }
    // The document with a segment across its view, drawn.
    TKivDoc* Dessine() {
        TKivDoc* doc = New();
        const Rect2& v = doc->GetDessin()->GetVisible();
        Segment(doc->GetBase(), {v.xMin + 0.1 * (v.xMax - v.xMin), v.yMin + 0.2 * (v.yMax - v.yMin), 0},
                {v.xMin + 0.9 * (v.xMax - v.xMin), v.yMin + 0.7 * (v.yMax - v.yMin), 0});
        doc->Tracer(3);
        return doc;
    }
};

// The bitmap PICT of a drawn view: 512 zero bytes, then a picture that
// ImageMagick decodes to the view's very pixels.
TEST_F(ExportPICT, TheBitmapPictureDecodesToTheViewsPixels) {
    TKivDoc* doc = Dessine();
    const auto fichier = dir / "plan.PICT";
    User().ScriptSaveInFormat(fichier, 0);
    ASSERT_TRUE(doc->Exporter());
    const std::vector<uint8_t> octets = LireOctets(fichier);
    ASSERT_GT(octets.size(), 512u);
    EXPECT_EQ(std::vector<uint8_t>(octets.begin(), octets.begin() + 512), std::vector<uint8_t>(512, 0));

    const auto png = dir / "plan.png";
    const std::string commande = "convert 'pict:" + fichier.string() + "' 'png:" + png.string() + "' 2>&1";
    ASSERT_EQ(std::system(commande.c_str()), 0) << commande;
    QImage lue(QString::fromStdString(png.string()));
    ASSERT_FALSE(lue.isNull());
    const QImage vue = Vue(doc)->BackingImage()->convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(lue.size(), vue.size());
    lue = lue.convertToFormat(QImage::Format_RGB32);
    int differents = 0, encre = 0;
    for (int y = 0; y < vue.height(); ++y)
        for (int x = 0; x < vue.width(); ++x) {
            differents += (lue.pixel(x, y) & 0xFFFFFF) != (vue.pixel(x, y) & 0xFFFFFF);
            encre += (vue.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        }
    EXPECT_EQ(differents, 0);
    EXPECT_GT(encre, 100);  // the segment is there to be compared
}

// Pictures of odd sizes: rows too short to pack, single colours, rows over
// 250 bytes, noise that does not pack. (ImageMagick decides from three
// bytes a pixel where the format decides from the row's four: it reads rows
// two pixels wide as unpacked and rows 63 to 83 pixels wide as counted in
// one byte, so those widths are left out.)
TEST_F(ExportPICT, BitmapsOfEverySizeDecodeExactly) {
    struct Cas {
        int l, h;
        bool bruit;
    } cas[] = {{1, 1, false}, {3, 2, true}, {40, 5, true}, {300, 7, false}, {301, 9, true}, {4095, 2, true}};
    uint32_t graine = 7;
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.l) + "x" + std::to_string(c.h));
        QImage image(c.l, c.h, QImage::Format_RGB32);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.l; ++x) {
                graine = graine * 1103515245u + 12345u;
                image.setPixel(x, y, c.bruit ? (graine >> 8) & 0xFFFFFF : (x < c.l / 2 ? 0x336699 : 0xFFFFFF));
            }
        const auto fichier = dir / ("image-" + std::to_string(c.l) + "x" + std::to_string(c.h) + ".pict");
        TKivFile f;
        f.Specify(fichier);
        ASSERT_EQ(f.CreateFile(), 0);
        ASSERT_EQ(f.OpenDataFork(kiv::platform::fsRdWrPerm), 0);
        EXPECT_EQ(kiv::exchange::WritePICT(&f, kiv::exchange::ImagePICT(image)), 0);
        EXPECT_EQ(f.CloseDataFork(), 0);
        const auto png = dir / "image.png";
        const std::string commande = "convert 'pict:" + fichier.string() + "' 'png:" + png.string() + "' 2>&1";
        ASSERT_EQ(std::system(commande.c_str()), 0);
        const QImage lue = QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(lue.size(), image.size());
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.l; ++x)
                ASSERT_EQ(lue.pixel(x, y) & 0xFFFFFF, image.pixel(x, y) & 0xFFFFFF) << x << "," << y;
    }
    EXPECT_TRUE(kiv::exchange::ImagePICT(QImage()).empty());
    // A row of 4096 pixels no longer fits the pixel map's 14-bit row size.
    QImage large(4096, 1, QImage::Format_RGB32);
    large.fill(0x808080);
    EXPECT_TRUE(kiv::exchange::ImagePICT(large).empty());
}

// The view's preview is reduced so that its larger side is at most the size
// asked, keeping its proportions.
TEST_F(ExportPICT, ThePreviewOfALargeViewIsReducedTo2048) {
    TKivDoc* doc = Dessine();
    TDessin* dessin = doc->GetDessin();
    const QImage vue = *Vue(doc)->BackingImage();
    const QImage p = dessin->PreviewPict(64, 0);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(std::max(p.width(), p.height()), 64);
    EXPECT_NEAR(double(p.width()) / p.height(), double(vue.width()) / vue.height(), 0.05);
    EXPECT_EQ(dessin->PreviewPict(kiv::exchange::kCoteImagePICTMax, 0).size(), vue.size());
    TDessin sansVue;
    EXPECT_TRUE(sansVue.PreviewPict(2048, 0).isNull());
}

// The vector picture of a view without pixels: a 1024 x 1024 frame, the
// version 2 header, the clip to the frame, white and black, the segment at
// its device coordinates, the text's characters and the end. An OpenGL
// view records the same drawing and draws with OpenGL again afterwards.
TEST_F(ExportPICT, TheVectorPictureRecordsTheDrawing) {
    TKivDoc* doc = New();
    BaseDD* base = doc->GetBase();
    const XPoint3 a(-20000, -10000, 0), b(30000, 15000, 0);
    Segment(base, a, b);
    Texte(base, u"Salle \u00E0 manger");
    TDessin dessin;
    ASSERT_EQ(dessin.ITDessinDevice(nullptr, 0, 0), 0);
    dessin.SetDrawArea(1024, 1024);
    const XPoint2 centre(0, 0);
    ASSERT_EQ(dessin.SetScale(&centre, 1, 100, 0), 0);
    DevPointReel d[2];
    const XPoint3 ends[2] = {a, b};
    ASSERT_EQ(dessin.User3ToDeviceCoord(ends, d, 2), 0);
    for (const uint32_t mode : {0u, 2u}) {
        SCOPED_TRACE(mode);
        dessin.SetModeAffichage(mode);
        std::vector<uint8_t> picture;
        ASSERT_TRUE(kiv::exchange::CreatePictHandle(*base, dessin, picture));
        EXPECT_EQ(dessin.GetModeAffichage(), mode);
        EXPECT_EQ(dessin.GetGrafPort(), nullptr);
        std::vector<uint8_t> fichier(512, 0);
        fichier.insert(fichier.end(), picture.begin(), picture.end());
        const Lecture l = Parcourir(fichier);
        ASSERT_TRUE(l.valide) << l.erreur;
        EXPECT_EQ(l.frame[2], 1024);
        EXPECT_EQ(l.frame[3], 1024);
        EXPECT_TRUE(l.version2);
        EXPECT_TRUE(l.entete);
        EXPECT_EQ(std::vector<int>(l.clip, l.clip + 4), (std::vector<int>{0, 0, 1024, 1024}));
        ASSERT_FALSE(l.fonds.empty());
        EXPECT_EQ(l.fonds[0], 0xFFFFFFu);
        ASSERT_FALSE(l.couleurs.empty());
        EXPECT_EQ(l.couleurs[0], 0u);
        ASSERT_EQ(l.lignes.size(), 1u);
        const auto& s = l.lignes[0];
        const bool droit = s.x0 == std::lround(d[0].x) && s.y0 == std::lround(d[0].y) &&
                           s.x1 == std::lround(d[1].x) && s.y1 == std::lround(d[1].y);
        const bool inverse = s.x0 == std::lround(d[1].x) && s.y0 == std::lround(d[1].y) &&
                             s.x1 == std::lround(d[0].x) && s.y1 == std::lround(d[0].y);
        EXPECT_TRUE(droit || inverse) << s.x0 << "," << s.y0 << " " << s.x1 << "," << s.y1;
        ASSERT_EQ(l.textes.size(), 1u);
        EXPECT_EQ(l.textes[0], "Salle \x88 manger");  // Mac Roman
    }
}

// An arc, a filled polygon and a pen change go into the picture as their
// opcodes; a path is written with the pen it is stroked with.
TEST_F(ExportPICT, ArcsPolygonsAndPensAreRecorded) {
    kiv::exchange::SurfacePICT s(200, 100);
    s.SetCouleur(0xFF0000);
    s.SetEpaisseur(3);
    s.DebutChemin();
    s.Ligne(10, 10, 50, 10);
    s.Ligne(50, 10, 50, 60);
    s.SetCouleur(0x00FF00);
    s.Tracer();
    s.DebutChemin();
    s.Arc(100, 50, 20, 0, 3.14159265358979 / 2);
    s.Tracer();
    const double poly[] = {0, 0, 10, 0, 10, 10};
    s.RemplirPolygone(poly, 3);
    const std::vector<uint8_t> f = Fichier(s);
    const Lecture l = Parcourir(f);
    ASSERT_TRUE(l.valide) << l.erreur;
    ASSERT_EQ(l.lignes.size(), 2u);
    EXPECT_EQ(l.lignes[0].couleur, 0x00FF00u);
    EXPECT_EQ(l.lignes[1].x0, 50);
    EXPECT_EQ(l.lignes[1].y0, 10);
    EXPECT_EQ(l.lignes[1].y1, 60);
    EXPECT_EQ(l.arcs, 1);
    EXPECT_EQ(l.polygones, 1);
    EXPECT_EQ(l.frame[2], 100);
    EXPECT_EQ(l.frame[3], 200);
    // The arc's angles: from straight right (90 degrees clockwise from up)
    // a quarter turn counter-clockwise.
    const size_t arc = [&] {
        for (size_t i = 512; i + 14 <= f.size(); i += 2)
            if (f[i] == 0x00 && f[i + 1] == 0x60)
                return i;
        return size_t(0);
    }();
    ASSERT_NE(arc, 0u);
    EXPECT_EQ(int16_t(f[arc + 10] << 8 | f[arc + 11]), 90);
    EXPECT_EQ(int16_t(f[arc + 12] << 8 | f[arc + 13]), -90);
}

// Coordinates beyond the format's 16 bits (a view zoomed in on a large
// drawing): what shows in the frame keeps its place and direction, what lies
// wholly beyond is left out, and arc angles stay those of the arc.
TEST_F(ExportPICT, FarCoordinatesKeepWhatShowsInTheFrame) {
    kiv::exchange::SurfacePICT s(200, 100);
    s.DebutChemin();
    // Through (100, 50) and (0, 0), with an end far beyond the format.
    s.Ligne(100, 50, -200000, -100000);
    // Wholly beyond.
    s.Ligne(-90000, 10, -50000, 10);
    s.Tracer();
    const char16_t loin[] = u"far";
    LigneTexteDevice t;
    t.x = 10;
    t.y = 40000;
    t.taille = 12;
    t.texte = loin;
    t.longueur = 3;
    s.Texte(t);
    // A triangle whose far corner is beyond: its edge through (0, 0) and
    // (100, 50) stays on that line.
    const double poly[] = {0, 0, 100, 0, -200000, -100000};
    s.RemplirPolygone(poly, 3);
    // An arc given at angles many turns on: the same quarter as from 0.
    s.DebutChemin();
    s.Arc(100, 50, 20, 2000 * 3.14159265358979, 2000.5 * 3.14159265358979);
    s.Tracer();
    // A circle too large for the format, through (100, 50): its top quarter
    // as chords near that point.
    s.DebutChemin();
    s.Arc(100, 100000, 99950, 3.14159265358979 / 4, 3 * 3.14159265358979 / 4);
    s.Tracer();
    // An arc of no sweep draws nothing, as on the screen.
    s.DebutChemin();
    s.Arc(100, 50, 20, 1.0, 1.0);
    s.Tracer();
    const std::vector<uint8_t> f = Fichier(s);
    const Lecture l = Parcourir(f);
    ASSERT_TRUE(l.valide) << l.erreur;
    ASSERT_GT(l.lignes.size(), 2u);
    const auto& g = l.lignes[0];
    EXPECT_EQ(g.x0, 100);
    EXPECT_EQ(g.y0, 50);
    // On the line y = x / 2, within the format.
    EXPECT_GE(g.x1, -32768);
    EXPECT_NEAR(double(g.y1), g.x1 / 2.0, 1.0);
    EXPECT_TRUE(l.textes.empty());
    EXPECT_EQ(l.arcs, 1);
    bool auSommet = false;
    for (size_t i = 1; i < l.lignes.size(); ++i) {
        const auto& c = l.lignes[i];
        EXPECT_TRUE(c.y0 >= 50 && c.y1 >= 50 && std::abs(c.x0) <= 32767 && std::abs(c.y1) <= 32767);
        auSommet = auSommet || (std::min(c.x0, c.x1) <= 100 && std::max(c.x0, c.x1) >= 100 && c.y0 <= 52);
    }
    EXPECT_TRUE(auSommet);
    // Every edge of the polygon written lies on a line of the triangle's
    // edges, or along the format's limit.
    size_t q = 0;
    for (size_t i = 512; i + 2 <= f.size(); i += 2)
        if (f[i] == 0x00 && f[i + 1] == 0x71) {
            q = i + 2;
            break;
        }
    ASSERT_NE(q, 0u);
    const auto mot = [&](size_t at) { return int(int16_t(uint16_t(f[at] << 8 | f[at + 1]))); };
    const int n = (mot(q) - 10) / 4;
    ASSERT_GE(n, 3);
    const auto surLigne = [](int x, int y, int k) {
        switch (k) {
        case 0: return y == 0;
        case 1: return std::abs(2.0 * y - x) <= 2.0;
        case 2: return std::abs(y - (x - 100) * 100000.0 / 200100.0) <= 1.0;
        case 3: return x <= -32767;
        default: return y <= -32767;
        }
    };
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const int ya = mot(q + 10 + 4 * size_t(i)), xa = mot(q + 12 + 4 * size_t(i));
        const int yb = mot(q + 10 + 4 * size_t(j)), xb = mot(q + 12 + 4 * size_t(j));
        bool bord = false;
        for (int k = 0; k < 5; ++k)
            bord = bord || (surLigne(xa, ya, k) && surLigne(xb, yb, k));
        EXPECT_TRUE(bord) << "edge " << xa << "," << ya << " to " << xb << "," << yb;
    }
    size_t a = 0;
    for (size_t i = 512; i + 14 <= f.size(); i += 2)
        if (f[i] == 0x00 && f[i + 1] == 0x60)
            a = i;
    ASSERT_NE(a, 0u);
    EXPECT_EQ(((int16_t(f[a + 10] << 8 | f[a + 11]) % 360) + 360) % 360, 90);
    EXPECT_EQ(int16_t(f[a + 12] << 8 | f[a + 13]), -90);
}

// Dashed lines are written as their dashes: the pattern runs on along a
// sub-path and starts again with the next, a dashed arc becomes dashed
// chords, and a solid pen draws whole lines again.
TEST_F(ExportPICT, DashedLinesAreWrittenAsTheirDashes) {
    kiv::exchange::SurfacePICT s(200, 200);
    const float tirets[] = {10.0f, 5.0f};
    s.SetTirets(tirets, 2);
    s.DebutChemin();
    s.Ligne(0, 0, 100, 0);
    s.Ligne(100, 0, 100, 20);
    s.Ligne(0, 50, 12, 50);  // a new sub-path
    s.Tracer();
    s.DebutChemin();
    s.Arc(100, 100, 30, 0, 3.14159265358979);
    s.Tracer();
    s.SetTirets(nullptr, 0);
    s.DebutChemin();
    s.Ligne(0, 150, 100, 150);
    s.Tracer();
    const std::vector<uint8_t> f = Fichier(s);
    const Lecture l = Parcourir(f);
    ASSERT_TRUE(l.valide) << l.erreur;
    std::vector<std::vector<int>> droites, arc;
    for (const auto& g : l.lignes)
        (g.y0 >= 60 && g.y0 <= 100 ? arc : droites).push_back({g.x0, g.y0, g.x1, g.y1});
    const std::vector<std::vector<int>> attendu = {
        {0, 0, 10, 0},   {15, 0, 25, 0},  {30, 0, 40, 0},  {45, 0, 55, 0},    {60, 0, 70, 0},   {75, 0, 85, 0},
        {90, 0, 100, 0}, {100, 5, 100, 15}, {0, 50, 10, 50}, {0, 150, 100, 150}};
    EXPECT_EQ(droites, attendu);
    // Half a circle of 30 is 94 units long: about six dashes, no arc.
    EXPECT_EQ(l.arcs, 0);
    EXPECT_GE(arc.size(), 6u);
    double encre = 0;
    for (const auto& c : arc)
        encre += std::hypot(c[2] - c[0], c[3] - c[1]);
    EXPECT_NEAR(encre, 94.2 * 10 / 15, 8.0);
}

// A character beyond Mac Roman is written as one question mark, whether it
// takes one UTF-16 unit or two.
TEST_F(ExportPICT, TextsBeyondMacRomanKeepOneMarkACharacter) {
    kiv::exchange::SurfacePICT s(200, 100);
    const std::u16string texte = u"a\u4E2D\U0001F600\u00E9b";
    LigneTexteDevice t;
    t.x = 10;
    t.y = 40;
    t.taille = 12;
    t.texte = texte.data();
    t.longueur = int32_t(texte.size());
    s.Texte(t);
    const std::vector<uint8_t> f = Fichier(s);
    const Lecture l = Parcourir(f);
    ASSERT_TRUE(l.valide) << l.erreur;
    ASSERT_EQ(l.textes.size(), 1u);
    EXPECT_EQ(l.textes[0], "a??\x8E" "b");
}

// The view's vector picture through Export…: the frame is the view's size.
TEST_F(ExportPICT, TheViewsVectorPictureHasTheViewsFrame) {
    TKivDoc* doc = Dessine();
    const auto fichier = dir / "plan-vec.PICT";
    User().ScriptSaveInFormat(fichier, 2);
    ASSERT_TRUE(doc->Exporter());
    const Lecture l = Parcourir(LireOctets(fichier));
    ASSERT_TRUE(l.valide) << l.erreur;
    const QSize taille = Vue(doc)->size();
    EXPECT_EQ(l.frame[3], taille.width());
    EXPECT_EQ(l.frame[2], taille.height());
    EXPECT_EQ(l.lignes.size(), 1u);
    EXPECT_TRUE(doc->IsChanged());
}

// JPEG: the view's image at the quality asked, which the next export
// proposes; a cancelled quality dialog writes nothing and says nothing.
TEST_F(ExportPICT, TheJpegIsTheViewsImageAtTheQualityAsked) {
    TKivDoc* doc = Dessine();
    const auto fichier = dir / "plan.jpg";
    User().ScriptSaveInFormat(fichier, 1);
    User().ScriptNumber(35);
    ASSERT_TRUE(doc->Exporter());
    EXPECT_EQ(User().numbersProposed.back(), kiv::exchange::kQualiteJPEGParDefaut);
    const QImage lue(QString::fromStdString(fichier.string()));
    ASSERT_FALSE(lue.isNull());
    const QImage vue = Vue(doc)->BackingImage()->convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(lue.size(), vue.size());
    // The same image encoded at that quality gives the same bytes.
    QByteArray attendu;
    QBuffer tampon(&attendu);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "jpeg");
    ecrivain.setQuality(35);
    ASSERT_TRUE(ecrivain.write(vue));
    const std::vector<uint8_t> octets = LireOctets(fichier);
    EXPECT_EQ(std::string(octets.begin(), octets.end()), attendu.toStdString());

    const auto annule = dir / "annule.jpg";
    User().ScriptSaveInFormat(annule, 1);
    User().ScriptNumber(std::nullopt);
    User().questions.clear();
    EXPECT_FALSE(doc->Exporter());
    EXPECT_EQ(User().numbersProposed.back(), 35);
    EXPECT_FALSE(std::filesystem::exists(annule));
    EXPECT_FALSE(std::filesystem::exists(annule.string() + ".kivsave"));
    EXPECT_TRUE(User().questions.empty());
    EXPECT_EQ(User().PendingAnswers(), 0u);
}

// Formats 9 and 10 reached directly: the unfinished-feature text, nothing
// written, an old file left as it was.
TEST_F(ExportPICT, TheSceneFormatsWriteNothing) {
    TKivDoc* doc = Dessine();
    for (const int16_t format : {TKivDoc::kFormatQ3DB, TKivDoc::kFormatQ3DT}) {
        SCOPED_TRACE(format);
        const auto fichier = dir / "scene.Q3D";
        EcrireOctets(fichier, {'o', 'l', 'd'});
        User().questions.clear();
        User().ScriptQuestion(kCommandOK);
        EXPECT_EQ(doc->DoWrite(fichier, format), TKivDoc::kExportAbandonne);
        ASSERT_EQ(User().questions.size(), 1u);
        EXPECT_EQ(User().questions[0].text, "BaseDD::WriteQd3dFile 291298 A FINIR");
        EXPECT_EQ(LireOctets(fichier), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_FALSE(std::filesystem::exists(fichier.string() + ".kivsave"));
    }
}

// No picture: an empty drawing has no vector picture, a context without a
// view no bitmap and no JPEG; the user is told and no file is made.
TEST_F(ExportPICT, NoPictureIsToldAndNothingIsWritten) {
    TKivDoc* doc = New();
    const auto fichier = dir / "vide.PICT";
    User().ScriptSaveInFormat(fichier, 2);
    User().ScriptQuestion(kCommandOK);
    EXPECT_FALSE(doc->Exporter());
    ASSERT_EQ(User().questions.size(), 1u);
    EXPECT_NE(User().questions[0].text.find("there is no picture to export"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(fichier));

    TDessin sansVue;
    std::vector<uint8_t> picture;
    EXPECT_FALSE(kiv::exchange::CreatePictHandle(*doc->GetBase(), sansVue, picture));
}

// The writers' errors reach the user: with files limited to 520 bytes
// every picture fails to be written whole, Export… says it could not be
// saved and the old file stays.
TEST_F(ExportPICT, WriteErrorsReachTheUser) {
    TKivDoc* doc = Dessine();
    const auto fichier = dir / "limite.pict";
    for (const size_t format : {0u, 1u, 2u}) {
        SCOPED_TRACE(format);
        EcrireOctets(fichier, {'o', 'l', 'd'});
        User().questions.clear();
        User().ScriptSaveInFormat(fichier, format);
        if (format == 1)
            User().ScriptNumber(100);
        User().ScriptQuestion(kCommandOK);
        rlimit avant{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
        auto* signalAvant = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = avant;
        limite.rlim_cur = 520;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        const bool ecrit = doc->Exporter();
        ::setrlimit(RLIMIT_FSIZE, &avant);
        std::signal(SIGXFSZ, signalAvant);
        EXPECT_FALSE(ecrit);
        ASSERT_EQ(User().questions.size(), 1u);
        EXPECT_NE(User().questions[0].text.find("could not be saved"), std::string::npos);
        EXPECT_EQ(LireOctets(fichier), (std::vector<uint8_t>{'o', 'l', 'd'}));
    }

}

// Export… to a full device says it could not be saved.
TEST_F(ExportPICT, AnExportToAFullDeviceSaysSo) {
    const std::filesystem::path plein = AppareilPlein();
    if (plein.empty())
        GTEST_SKIP() << "no full device can be had";
    TKivDoc* doc = Dessine();
    for (const size_t format : {0u, 2u}) {
        SCOPED_TRACE(format);
        User().questions.clear();
        User().ScriptSaveInFormat(plein, format);
        User().ScriptQuestion(kCommandOK);
        EXPECT_FALSE(doc->Exporter());
        ASSERT_EQ(User().questions.size(), 1u);
        EXPECT_NE(User().questions[0].text.find("could not be saved"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_character_file(plein));
    }
}

}  // namespace
