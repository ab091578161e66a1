// A document window's drawing view drawing through OpenGL on an X server:
// the display mode of the document's preferences switches the view between
// screen drawing, OpenGL lines and shaded OpenGL.
#include "DocumentFixture.h"

#include <QImage>

#include "fakes/MaisonGrille.h"
#include "views/ProcDessinGL.h"
#include "views/SurfaceGL.h"
#include "views/TDessin.h"

namespace {

class VueGL : public DocumentFixture {
protected:
    // Pixels of the view's picture that are lit faces: grey, neither white
    // nor black.
    static int Gris(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                const int r = qRed(p), g = qGreen(p), b = qBlue(p);
                n += std::abs(r - g) < 8 && std::abs(g - b) < 8 && r > 60 && r < 235;
            }
        return n;
    }
    static int Encre(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
};

TEST_F(VueGL, TheDisplayModeSwitchesTheView) {
    ASSERT_TRUE(HasOpenGL());
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    maison::Remplit(*doc->GetBase(), 1);
    TKiVView* vue = Vue(doc);
    ASSERT_NE(vue, nullptr);
    vue->resize(400, 300);
    TDessin* dessin = doc->GetDessin();
    const double l = maison::kPiece;
    dessin->SelectPhoto(1, Photo(XPoint3(l / 2, l / 2, 0), XPoint3(-2 * l, -3 * l, 2 * l), 1, 5000, XPoint2(0, 0)));
    dessin->SetAutoScale(doc->GetBase());

    struct Vu {
        int encre;
        int gris;
    };
    const auto dessiner = [&](int32_t mode) {
        doc->SetModeAffichage(mode);
        vue->repaint();
        const QImage& image = *vue->BackingImage();
        return Vu{Encre(image), Gris(image)};
    };
    const Vu ecran = dessiner(0);
    EXPECT_FALSE(dessin->UseOpenGL());
    const Vu ombre = dessiner(2);
    EXPECT_TRUE(dessin->UseOpenGL());
    EXPECT_NE(dessin->GetSurfaceGL(), nullptr);
    const Vu lignes = dessiner(1);
    EXPECT_TRUE(dessin->UseOpenGL());
    // Shaded, the walls are lit grey faces; as lines or on screen, strokes.
    EXPECT_GT(ecran.encre, 1000);
    EXPECT_GT(lignes.encre, 1000);
    EXPECT_GT(ombre.gris, 10 * std::max(ecran.gris, lignes.gris));
    EXPECT_GT(ombre.gris, 5000);
    // Back to the screen.
    const Vu retour = dessiner(0);
    EXPECT_FALSE(dessin->UseOpenGL());
    EXPECT_EQ(retour.encre, ecran.encre);
}

// With OpenGL the launch makes the table of the pictures' texture images.
TEST_F(VueGL, TheLaunchMakesThePicturesImagesTable) {
    ASSERT_TRUE(HasOpenGL());
    ASSERT_TRUE(TableBMPExiste());
    int32_t l = 0, h = 0;
    EXPECT_NE(GetBMPFromPICT(1600, l, h), nullptr);
    EXPECT_EQ(l, 32);
}

}  // namespace
