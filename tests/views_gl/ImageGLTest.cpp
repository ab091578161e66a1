// Pictures and PDF pages of 2D inserts drawn through OpenGL by Mesa on an X
// server: each lands in its place, the right way up, in its own colours, in
// both OpenGL display modes, clipped to its outline, and matches the picture kept in
// tests/views_gl/data/.
#include <initializer_list>

#include "DessinAccessoire2D.h"
#include "fakes/ImageReference.h"
#include "fakes/PdfMinimal.h"
#include "views/SurfaceGL.h"

using namespace elemtest;

namespace {

constexpr uint32_t kVert = 0x00FF00;
constexpr uint32_t kJaune = 0xFFFF00;
constexpr uint32_t kBlanc = 0xFFFFFF;

class ImageGL : public DessinAccessoire2D {
protected:
    void SetUp() override {
        DessinAccessoire2D::SetUp();
        ASSERT_TRUE(HasOpenGL()) << "no OpenGL on " << QGuiApplication::platformName().toStdString();
    }
    // A 100 x 100 picture in four colours: red top left, green top right,
    // blue bottom left, yellow bottom right.
    void Quadrants() {
        QImage png(100, 100, QImage::Format_RGB32);
        png.fill(QColor(kRouge));
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (x >= 50 || y >= 50)
                    png.setPixel(x, y, y < 50 ? kVert : x < 50 ? kBleu : kJaune);
        ASSERT_TRUE(png.save(QString::fromStdString(path.string()), "PNG"));
    }
    struct Attendu {
        double x, y;
        uint32_t couleur;
    };
    // The colours the view shows at database points.
    void Verifier(uint32_t mode, std::initializer_list<Attendu> points) {
        for (const Attendu& p : points)
            EXPECT_EQ(Pixel(p.x, p.y), p.couleur) << "mode " << mode << " at " << p.x << ", " << p.y;
    }
    void DessinerGL(uint32_t mode) {
        dessin->SetModeAffichage(mode);
        image.fill(Qt::black);
        Dessiner();
        ASSERT_TRUE(dessin->UseOpenGL());
        ASSERT_NE(dessin->GetSurfaceGL(), nullptr);
    }
};

TEST_F(ImageGL, PictureShowsInPlaceTheRightWayUpInBothModes) {
    Quadrants();
    // Fitted into a 400 square from the origin.
    Insert(path, 400, 400);
    for (uint32_t mode : {1u, 2u}) {
        DessinerGL(mode);
        // Beside it, the background.
        Verifier(mode, {{100, 300, kRouge}, {300, 300, kVert}, {100, 100, kBleu}, {300, 100, kJaune},
                        {-100, 200, kBlanc}, {200, 450, kBlanc}});
    }
    ComparerImageReference(image, KIV_TEST_DATA_DIR, "gl-image", 0.01);
}

// The outline keeps its lower-left quarter of the picture, as on screen.
TEST_F(ImageGL, PictureIsClippedToItsOutline) {
    Quadrants();
    Insert(path, 400, 200);
    for (uint32_t mode : {1u, 2u}) {
        DessinerGL(mode);
        // Past the outline, clipped away.
        Verifier(mode, {{100, 100, kBleu}, {190, 20, kBleu}, {300, 300, kBlanc}, {300, 100, kBlanc},
                        {100, 300, kBlanc}});
    }
}

// A picture turned by a quarter turn keeps its quadrants around its centre.
TEST_F(ImageGL, TurnedPictureTurnsAboutItsCentre) {
    Quadrants();
    Accessoire2D* a = Insert(path, 400, 400);
    const uint32_t id = a->GetID();
    a = static_cast<Accessoire2D*>(base->GetElem(id));
    a->SetOrientation(M_PI / 2);
    a->Modified();
    base->Unlock();
    DessinerGL(2);
    // Turned counter-clockwise: the top-left quadrant goes to the bottom left.
    Verifier(2, {{100, 100, kRouge}, {100, 300, kVert}, {300, 100, kBleu}, {300, 300, kJaune}});
}

// Outlines that are not convex keep what the screen keeps: a dart with one
// inward corner (at 300, 100) all of its inside, one whose sides cross (at
// 200, 200) its two triangles and nothing between them, one of no area
// nothing at all. The picture is fitted into a 400 square from the origin.
TEST_F(ImageGL, PictureIsClippedToOutlinesThatAreNotConvex) {
    Quadrants();
    struct Cas {
        const char* nom;
        XPoint3 outline[4];
        std::initializer_list<Attendu> points;
    };
    const Cas cas[] = {
        {"dart", {{0, 0, 0}, {400, 0, 0}, {400, 400, 0}, {300, 100, 0}},
         {{150, 20, kBleu}, {380, 100, kJaune}, {390, 350, kVert}, {100, 200, kBlanc}, {300, 200, kBlanc}}},
        {"crossed", {{0, 0, 0}, {400, 400, 0}, {400, 0, 0}, {0, 400, 0}},
         {{350, 150, kJaune}, {50, 250, kRouge}, {150, 350, kBlanc}, {250, 50, kBlanc}}},
        {"flat", {{0, 0, 0}, {200, 200, 0}, {400, 400, 0}, {100, 100, 0}},
         {{100, 300, kBlanc}, {300, 100, kBlanc}, {150, 100, kBlanc}}},
    };
    const uint32_t id = Insert(path, 400, 400)->GetID();
    for (const Cas& c : cas) {
        auto* a = static_cast<Accessoire2D*>(base->GetElem(id));
        a->GetClipAccessoire2D()->IClipAccessoire2D(4, c.outline);
        a->Modified();
        base->Unlock();
        // The screen first, then both OpenGL modes.
        for (uint32_t mode : {0u, 1u, 2u}) {
            SCOPED_TRACE(c.nom);
            dessin->SetModeAffichage(mode);
            image.fill(Qt::black);
            Dessiner();
            Verifier(mode, c.points);
        }
    }
}

TEST_F(ImageGL, PdfPageShowsItsCropBox) {
    // Black on the left half of the page, white paper on the right.
    const auto pdf = dir / "page.pdf";
    EcrirePdf(pdf, {{{0, 0, 200, 200}, std::nullopt, true}});
    Insert(pdf, 400, 400);
    DessinerGL(2);
    EXPECT_EQ(Pixel(100, 200), 0x000000u);
    EXPECT_EQ(Pixel(300, 200), kBlanc);
    // Only the page: the background beside it and above it.
    EXPECT_EQ(Pixel(-100, 200), kBlanc);
    EXPECT_EQ(Pixel(100, 450), kBlanc);
}

}  // namespace
