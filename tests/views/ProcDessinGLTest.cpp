// The OpenGL visitors through a recording OpenGL table: pens and stipples,
// colours, circles and arcs, faces and patterned quadrilaterals, texts in
// the stroke font.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "fakes/EnregistreurGL.h"
#include "fakes/QtTestApplication.h"
#include "fakes/ScratchFile.h"
#include "views/Motifs.h"
#include "views/ProcDessinGL.h"

namespace {

// The vertex counts of each primitive begun with `mode`.
std::vector<int> Sommets(const EnregistreurGL& gl, GLenum mode) {
    std::vector<int> r;
    bool dedans = false;
    for (const AppelGL& a : gl.appels) {
        if (a.nom == "Begin") {
            dedans = a.args[0] == mode;
            if (dedans)
                r.push_back(0);
        } else if (a.nom == "End") {
            dedans = false;
        } else if (dedans && a.nom == "Vertex3d") {
            ++r.back();
        }
    }
    return r;
}

TEST(ProcDessinGL, LineTypesGiveTheirStipplesAndWidthsTheFactor) {
    struct Cas {
        uint32_t type;
        uint16_t motif;
    };
    for (const Cas c : {Cas{0, 0xFFFF}, Cas{1, 0x00FF}, Cas{13, 0x777F}, Cas{14, 0x0002}, Cas{15, 0xC000},
                        Cas{20, 0x0014}, Cas{0x12345, 0x2345}}) {
        for (int shaded = 0; shaded < 2; ++shaded) {
            EnregistreurGL gl;
            ProcDessinGL ombre(nullptr, 2);
            ProcDessinGLS lignes(nullptr, 1);
            ProcDessinGL& v = shaded ? ombre : static_cast<ProcDessinGL&>(lignes);
            v.ActionPlume(c.type, 2, 0x102030, 0);
            EXPECT_TRUE(gl.Appele("LineStipple", {3, double(c.motif)})) << c.type << " " << shaded;
            EXPECT_TRUE(gl.Appele("LineWidth", {3})) << c.type;
            EXPECT_TRUE(gl.Appele("Enable", {GL_LINE_STIPPLE}));
        }
    }
}

TEST(ProcDessinGL, BlackIsAVeryDarkGreyOnlyInTheShadedVisitor) {
    EnregistreurGL gl;
    ProcDessinGL ombre(nullptr, 2);
    ombre.ActionPlume(0, 0, 0x000000, 0);
    EXPECT_TRUE(gl.Appele("Color3us", {0xEFFF, 0xEFFF, 0xEFFF}));
    ombre.ActionPlume(0, 0, 0xFF8000, 0);
    EXPECT_TRUE(gl.Appele("Color3us", {0xFFFF, 0x8080, 0}));
    gl.Vider();
    ProcDessinGLS lignes(nullptr, 1);
    lignes.ActionPlume(0, 0, 0x000000, 0);
    EXPECT_TRUE(gl.Appele("Color3us", {0, 0, 0}));
    EXPECT_TRUE(gl.Appele("Materialfv", {GL_FRONT, GL_DIFFUSE, 0, 0, 0, 0.5}));
}

TEST(ProcDessinGL, ACircleIsThirtySixChordsAndAnArcItsOwnSteps) {
    EnregistreurGL gl;
    ProcDessinGL v(nullptr, 2);
    v.ActionCer({1000, 0, 0}, {-1000, 0, 0}, {0, 1000, 0});
    EXPECT_EQ(Sommets(gl, GL_LINE_STRIP), std::vector<int>{37});
    // Every vertex lies on the circle, and the strip closes.
    const auto sommets = gl.De("Vertex3d");
    for (const AppelGL& s : sommets)
        EXPECT_NEAR(std::hypot(s.args[0], s.args[1]), 1000.0, 1e-6);
    EXPECT_NEAR(sommets.front().args[0], sommets.back().args[0], 1e-6);
    EXPECT_NEAR(sommets.front().args[1], sommets.back().args[1], 1e-6);

    // A half circle: 18 steps of ten degrees, 19 vertices from end to end.
    gl.Vider();
    v.ActionArc({1000, 0, 0}, {-1000, 0, 0}, {0, 1000, 0});
    EXPECT_EQ(Sommets(gl, GL_LINE_STRIP), std::vector<int>{19});
    const auto arc = gl.De("Vertex3d");
    EXPECT_NEAR(arc.front().args[0], 1000.0, 1e-6);
    EXPECT_NEAR(arc.back().args[0], -1000.0, 1e-6);
}

TEST(ProcDessinGL, TheLineVisitorDrawsOnlyPatternedQuadrilaterals) {
    const XPoint3 a(0, 0, 0), b(1000, 0, 0), c(1000, 1000, 0), d(0, 1000, 0);
    EnregistreurGL gl;
    ProcDessinGLS lignes(nullptr, 1);
    lignes.ActionFac3(a, b, c);
    lignes.ActionFac4(a, b, c, d);
    EXPECT_TRUE(gl.appels.empty());
    lignes.ActionFac4T(a, b, c, d);
    EXPECT_EQ(Sommets(gl, GL_QUADS), std::vector<int>{4});

    gl.Vider();
    ProcDessinGL ombre(nullptr, 2);
    ombre.ActionFac3(a, b, c);
    ombre.ActionFac4(a, b, c, d);
    EXPECT_EQ(Sommets(gl, GL_TRIANGLES), std::vector<int>{3});
    EXPECT_EQ(Sommets(gl, GL_QUADS), std::vector<int>{4});
}

TEST(ProcDessinGL, PatternZeroDrawsNoTextureAndAPatternIsLoadedOnce) {
    const XPoint3 a(0, 0, 0), b(1000, 0, 0), c(1000, 1000, 0), d(0, 1000, 0);
    EnregistreurGL gl;
    ProcDessinGL v(nullptr, 2);
    v.ActionNormal({0, 0, 1});
    v.ActionPlume(0, 0, 0x808080, 0);
    v.ActionFac4T(a, b, c, d);
    EXPECT_FALSE(gl.Appele("Enable", {GL_TEXTURE_2D}));
    EXPECT_EQ(gl.Nombre("Build2DMipmaps"), 0u);

    gl.Vider();
    v.ActionPlume(0, 0, 0x808080, 2);
    const uint32_t images = v.GetNbImages();
    v.ActionPlume(1, 1, 0x404040, 2);
    EXPECT_EQ(v.GetNbImages(), images);
    v.ActionFac4T(a, b, c, d);
    EXPECT_TRUE(gl.Appele("Enable", {GL_TEXTURE_2D}));
    EXPECT_TRUE(gl.Appele("Build2DMipmaps", {8, 8}));
    EXPECT_TRUE(gl.Appele("Disable", {GL_TEXTURE_2D}));
    // The texture frame: one repeat every 40000 units along the plane.
    const auto coords = gl.De("TexCoord2f");
    ASSERT_EQ(coords.size(), 4u);
    EXPECT_NEAR(std::hypot(coords[1].args[0], coords[1].args[1]), 1000.0 / 40000.0, 1e-7);
}

// The texture of a pattern number is that number's 8 x 8 pattern, rows
// from the last up, set bits dark, half transparent.
TEST(ProcDessinGL, ThePatternImageIsTheSharedPatternOfThatNumber) {
    EnregistreurGL gl;
    ProcDessinGL v(nullptr, 2);
    for (uint32_t n = 1; n < kiv::views::kNbMotifs; ++n) {
        v.ActionPlume(0, 0, 0, n);
        const uint8_t* motif = kiv::views::Motif(n);
        ASSERT_NE(motif, nullptr);
        const uint8_t* image = v.GetImage();
        for (int r = 0; r < 8; ++r)
            for (int x = 0; x < 8; ++x) {
                const uint8_t* px = image + (r * 8 + x) * 4;
                const bool sombre = (motif[7 - r] & (0x80 >> x)) != 0;
                EXPECT_EQ(px[0], sombre ? 17 : 238) << n << " " << r << " " << x;
                EXPECT_EQ(px[3], 127);
            }
    }
}

TEST(ProcDessinGL, TextsDrawTheStrokeFontScaledToTheirHeight) {
    EnregistreurGL gl;
    ProcDessinGL v(nullptr, 2);
    v.ActionTxt({0, 0, 0}, {0, 119.05, 0}, {50, 0, 0}, 0, 0, "AB");
    EXPECT_TRUE(gl.Appele("Scaled", {1, 1, 1}));
    EXPECT_EQ(gl.Nombre("PushMatrix"), 1u);
    EXPECT_EQ(gl.Nombre("PopMatrix"), 1u);
    EXPECT_GE(gl.Nombre("Begin"), 2u);
    // The capital A stands on the baseline and reaches about 100 units.
    double haut = 0, bas = 1e9;
    for (const AppelGL& s : gl.De("Vertex3d")) {
        haut = std::max(haut, s.args[1]);
        bas = std::min(bas, s.args[1]);
    }
    EXPECT_NEAR(bas, 0.0, 1e-9);
    EXPECT_NEAR(haut, 100.0, 1.0);

    gl.Vider();
    v.ActionTxt({0, 0, 0}, {0, 1190.5, 0}, {1, 0, 0}, 0, 0, "A");
    EXPECT_TRUE(gl.Appele("Scaled", {10, 10, 10}));

    // An accented letter (Mac Roman, as stored) draws its base letter.
    const auto sommets = [&](const char* texte) {
        gl.Vider();
        v.ActionTxt({0, 0, 0}, {0, 119.05, 0}, {50, 0, 0}, 0, 0, texte);
        return gl.De("Vertex3d").size();
    };
    EXPECT_EQ(sommets("\x8E"), sommets("e"));  // é
    EXPECT_EQ(sommets("\x83"), sommets("E"));  // É
    EXPECT_GT(sommets("e"), 0u);

    // No up or no baseline vector: nothing at all.
    gl.Vider();
    v.ActionTxt({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 0, "A");
    v.ActionTxt({0, 0, 0}, {0, 1, 0}, {0, 0, 0}, 0, 0, "A");
    EXPECT_TRUE(gl.appels.empty());
}

TEST(ProcDessinGL, LineTypeSixteenDrawsNoLine) {
    EnregistreurGL gl;
    ProcDessinGL v(nullptr, 2);
    v.ActionPlume(16, 0, 0, 0);
    gl.Vider();
    v.ActionSeg({0, 0, 0}, {1, 1, 0});
    v.ActionPnt({0, 0, 0});
    v.ActionCer({1, 0, 0}, {-1, 0, 0}, {0, 1, 0});
    v.ActionTxt({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0, 0, "A");
    EXPECT_EQ(gl.Nombre("Vertex3d"), 0u);
    // Faces still fill.
    v.ActionFac3({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(gl.Nombre("Vertex3d"), 3u);
}

}  // namespace

#include <QImage>

#include "views/SurfaceQImage.h"
#include "views/TDessin2D.h"

namespace {

// A pattern number fills the same 8 x 8 pattern on screen as in the OpenGL
// texture: set bits in the pen's colour on screen, dark in the texture.
TEST(ProcDessinGL, ScreenAndOpenGLShowOnePatternPerNumber) {
    QImage image = CreerImageDessin(64, 64, 1.0);
    SurfaceQImage surface(&image);
    TDessin2D dessin;
    ASSERT_EQ(dessin.ITDessinDevice(nullptr, 0, 0), 0);
    dessin.SetDrawArea(64, 64);
    dessin.GetDrawPort(&surface, 0);
    EnregistreurGL gl;
    ProcDessinGL v(nullptr, 2);
    for (uint32_t n = 0; n < kiv::views::kNbMotifs; ++n) {
        SCOPED_TRACE(n);
        image.fill(Qt::white);
        dessin.BeginDrawing(0);
        dessin.SelectBrush(n, 0x000000);
        const XPoint2 carre[4] = {XPoint2(-1000, -1000), XPoint2(1000, -1000), XPoint2(1000, 1000),
                                  XPoint2(-1000, 1000)};
        dessin.FillArea(carre, 4);
        dessin.EndDrawing(nullptr);
        v.ActionPlume(0, 0, 0, n);
        const uint8_t* texture = v.GetImage();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool ecran = qRed(image.pixel(16 + x, 16 + y)) < 128;
                const bool gl = texture[((7 - y) * 8 + x) * 4] < 128;
                EXPECT_EQ(ecran, gl) << x << " " << y;
            }
    }
}

TEST(ProcDessinGL, PicturesBecomeTextureImagesKeptPerNumber) {
    TestQApplication();
    int32_t l = -1, h = -1;
    // No table before launch made it.
    LibererTableBMP();
    EXPECT_EQ(GetBMPFromPICT(1600, l, h), nullptr);

    CreerTableBMP();
    for (const int16_t n : {int16_t(0), int16_t(-3), int16_t(1234)})
        EXPECT_EQ(GetBMPFromPICT(n, l, h), nullptr) << n;
    EXPECT_EQ(l, -1);

    // The picture is a 32 x 32 frame: dark strokes on white, opaque.
    const uint8_t* p = GetBMPFromPICT(1600, l, h);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(l, 32);
    ASSERT_EQ(h, 32);
    int sombres = 0;
    for (int i = 0; i < l * h; ++i) {
        EXPECT_EQ(p[4 * i + 3], 255);
        sombres += p[4 * i] < 128 && p[4 * i + 1] < 128 && p[4 * i + 2] < 128;
    }
    EXPECT_EQ(p[0], 255);  // the top left corner is background
    EXPECT_GT(sombres, 20);
    // Made once: the second call answers the same image.
    int32_t l2 = 0, h2 = 0;
    EXPECT_EQ(GetBMPFromPICT(1600, l2, h2), p);
    EXPECT_EQ(l2, 32);
    EXPECT_EQ(h2, 32);

    LibererTableBMP();
    EXPECT_EQ(GetBMPFromPICT(1600, l, h), nullptr);
}

}  // namespace

namespace {

class ImageProcDessinGL : public ::testing::Test, protected ScratchFile {
protected:
    ImageProcDessinGL() : ScratchFile("kiv-image-gl", "grande.png") {}
    void SetUp() override { TestQApplication(); }
};

// A picture is one textured quadrilateral at most 1024 texels a side,
// clipped by one plane per side of its outline (never the view's cut plane
// 0), and every state it changes is given back: the clip planes, depth
// writes, texturing, the texture's repeat and shading and, for the line
// visitor, outlined front faces. A file that cannot be read draws nothing.
TEST_F(ImageProcDessinGL, APictureIsOneClippedTexturedQuadAndGivesItsStateBack) {
    QImage png(3000, 1500, QImage::Format_RGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(QString::fromStdString(path.string()), "PNG"));
    const std::string chemin = path.string();
    const XPoint3 outline[4] = {{0, 0, 0}, {0, 500, 0}, {500, 500, 0}, {500, 0, 0}};
    kiv::database::DessinBDD::ImageExterne image;
    image.fichier = chemin.c_str();
    image.centre = XPoint3(500, 250, 0);
    image.largeur = 1000;
    image.hauteur = 500;
    image.clip = outline;
    image.nbClip = 4;

    EnregistreurGL gl;
    ProcDessinGLS lignes(nullptr, 1);
    ProcDessinGL ombre(nullptr, 2);
    for (ProcDessinGL* v : {static_cast<ProcDessinGL*>(&lignes), &ombre}) {
        gl.Vider();
        v->ActionImage(image);
        EXPECT_EQ(Sommets(gl, GL_QUADS), std::vector<int>{4});
        EXPECT_TRUE(gl.Appele("Build2DMipmaps", {1024, 512}));
        EXPECT_EQ(gl.Nombre("ClipPlane"), 4u);
        for (GLenum p = GL_CLIP_PLANE1; p <= GL_CLIP_PLANE4; ++p) {
            EXPECT_TRUE(gl.Appele("Enable", {double(p)}));
            EXPECT_TRUE(gl.Appele("Disable", {double(p)}));
        }
        EXPECT_FALSE(gl.Appele("Enable", {double(GL_CLIP_PLANE0)}));
        EXPECT_FALSE(gl.Appele("Disable", {double(GL_CLIP_PLANE0)}));
        EXPECT_TRUE(gl.Appele("Disable", {double(GL_TEXTURE_2D)}));
        ASSERT_FALSE(gl.De("DepthMask").empty());
        EXPECT_EQ(gl.De("DepthMask").back().args, std::vector<double>{1});
        const bool lignesRendues = gl.Appele("PolygonMode", {double(GL_FRONT), double(GL_LINE)});
        EXPECT_EQ(lignesRendues, v == &lignes);
        // The patterned fills of the lists called after it repeat and shade
        // their texture.
        ASSERT_FALSE(gl.De("TexEnvi").empty());
        EXPECT_EQ(gl.De("TexEnvi").back().args[2], double(GL_MODULATE));
        const std::vector<AppelGL> wraps = gl.De("TexParameteri");
        ASSERT_GE(wraps.size(), 2u);
        for (size_t i = wraps.size() - 2; i < wraps.size(); ++i)
            EXPECT_EQ(wraps[i].args[2], double(GL_REPEAT));
    }

    gl.Vider();
    const std::string absent = (dir / "absent.png").string();
    image.fichier = absent.c_str();
    ombre.ActionImage(image);
    EXPECT_TRUE(gl.appels.empty());
}

}  // namespace
