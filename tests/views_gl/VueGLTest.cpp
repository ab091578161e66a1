// A document window's drawing view drawing through OpenGL on an X server:
// the display mode of the document's preferences switches the view between
// screen drawing, OpenGL lines and shaded OpenGL.
#include "DocumentFixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>

#include "exchange/EchangeAtLaunch.h"
#include "tools/OutilsAtLaunch.h"

#include "application/FenetreOpenGLKiV.h"
#include "fakes/EnregistreurGL.h"
#include "fakes/MaisonGrille.h"
#include "fakes/QtTestApplication.h"
#include "platform/qt/InputState.h"
#include "views/AffichageGL.h"
#include "views/ProcDessinGL.h"
#include "views/SurfaceGL.h"
#include "views/TDessin.h"
#include "database/BaseDD.h"
#include "values/PreferenceDoc.h"
#include "values/Trame.h"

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
    // A document of one room seen from above at an angle, in a 400 x 300
    // view; null when it cannot be made.
    TKivDoc* Maison() {
        TKivDoc* doc = New();
        if (doc == nullptr || Vue(doc) == nullptr)
            return nullptr;
        maison::Remplit(*doc->GetBase(), 1);
        Vue(doc)->resize(400, 300);
        TDessin* dessin = doc->GetDessin();
        const double l = maison::kPiece;
        dessin->SelectPhoto(1, Photo(XPoint3(l / 2, l / 2, 0), XPoint3(-2 * l, -3 * l, 2 * l), 1, 5000, XPoint2(0, 0)));
        dessin->SetAutoScale(doc->GetBase());
        return doc;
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
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    TKiVView* vue = Vue(doc);
    TDessin* dessin = doc->GetDessin();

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

// The bitmap PICT and the JPEG of a shaded OpenGL view are the view's
// shaded picture, and recording the vector picture leaves the view drawing
// through OpenGL.
TEST_F(VueGL, PictureExportsOfAnOpenGLViewShowItsShading) {
    ASSERT_TRUE(HasOpenGL());
    ASSERT_EQ(TEchange_AtLaunch(), 0);
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    TKiVView* vue = Vue(doc);
    TDessin* dessin = doc->GetDessin();
    doc->SetModeAffichage(2);
    vue->repaint();
    ASSERT_TRUE(dessin->UseOpenGL());
    const QImage shade = vue->BackingImage()->convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(Gris(shade), 5000);

    auto& user = (*driver)->User();
    const auto pict = dir / "ombre.pict";
    user.ScriptSaveInFormat(pict, 0);
    ASSERT_TRUE(doc->Exporter());
    const auto png = dir / "ombre.png";
    const std::string commande = "convert 'pict:" + pict.string() + "' 'png:" + png.string() + "' 2>&1";
    ASSERT_EQ(std::system(commande.c_str()), 0) << commande;
    const QImage bitmap = QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
    const QImage apres = vue->BackingImage()->convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(bitmap.size(), apres.size());
    int differents = 0;
    for (int y = 0; y < apres.height(); ++y)
        for (int x = 0; x < apres.width(); ++x)
            if ((bitmap.pixel(x, y) & 0xFFFFFF) != (apres.pixel(x, y) & 0xFFFFFF)) {
                if (differents++ < 5)
                    ADD_FAILURE() << x << "," << y << " " << std::hex << bitmap.pixel(x, y) << " " << apres.pixel(x, y)
                                  << " before " << shade.pixel(x, y);
            }
    EXPECT_EQ(differents, 0);
    EXPECT_GT(Gris(bitmap), 5000);

    const auto jpeg = dir / "ombre.jpg";
    user.ScriptSaveInFormat(jpeg, 1);
    user.ScriptNumber(95);
    ASSERT_TRUE(doc->Exporter());
    const QImage jpg(QString::fromStdString(jpeg.string()));
    ASSERT_EQ(jpg.size(), apres.size());
    EXPECT_GT(Gris(jpg.convertToFormat(QImage::Format_RGB32)), 5000);

    const auto vec = dir / "ombre-vec.pict";
    user.ScriptSaveInFormat(vec, 2);
    ASSERT_TRUE(doc->Exporter());
    EXPECT_GT(std::filesystem::file_size(vec), 512u + 40u);
    EXPECT_TRUE(dessin->UseOpenGL());
    vue->repaint();
    EXPECT_GT(Gris(vue->BackingImage()->convertToFormat(QImage::Format_RGB32)), 5000);
    TEchange_AtExit();
}

}  // namespace

namespace {

// Pixels of pure red, the grid's colour in the test below.
int Rouges(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    return n;
}

// The grid shown in a view drawn through OpenGL: its points are recorded in
// the grid's list under the elements; hidden, the list is not called. On
// screen the same grid draws the same way.
TEST_F(VueGL, TheShownGridDrawsItsPointsThroughItsList) {
    ASSERT_TRUE(HasOpenGL());
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    TKiVView* vue = Vue(doc);
    Trame& trame = *doc->GetPreferences()->fTrame;
    trame.fCouleur.Set(0xFF0000u);
    trame.fPasU.Set(maison::kPiece / 20);
    trame.fPasV.Set(maison::kPiece / 20);
    trame.fNombre.Set(40u);
    const auto rouges = [&](int32_t mode, uint8_t montre) {
        trame.fVisible = montre;
        doc->SetModeAffichage(mode);
        vue->repaint();
        return Rouges(*vue->BackingImage());
    };
    EXPECT_EQ(rouges(1, 0), 0);
    const int gl = rouges(1, 1);
    EXPECT_GT(gl, 200);
    EXPECT_NE(doc->GetBase()->GetGLListeVue(0), 0u);
    EXPECT_FALSE(doc->GetBase()->GLTrameAFaire());
    EXPECT_EQ(rouges(1, 0), 0);
    EXPECT_GT(rouges(0, 1), 200);
}

// The cursor cross and the active tool's feedback over a view drawn through
// OpenGL go on the overlay above the view's picture: no OpenGL call and no
// redraw at a movement, the picture left as the last frame made it, and
// the cross seen over it. The feedback list of the frames stays empty.
TEST_F(VueGL, TheCrossOverAnOpenGLViewIsOnTheOverlay) {
    ASSERT_TRUE(HasOpenGL());
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    TKiVView* vue = Vue(doc);
    ASSERT_EQ(TOutils_AtLaunch(), 0);
    for (const int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        doc->SetModeAffichage(mode);
        vue->BecomeTarget();
        vue->repaint();
        ASSERT_TRUE(doc->GetDessin()->UseOpenGL());
        ASSERT_EQ(doc->DoMenuChoice(1200), 0);  // a segment
        const QImage image = vue->BackingImage()->convertToFormat(QImage::Format_RGB32);
        const int32_t traces = vue->NbTraces();
        {
            EnregistreurGL gl;
            vue->DoReticule(QPoint(200, 150), false);
            vue->DoReticule(QPoint(120, 90), false);
            EXPECT_TRUE(gl.appels.empty()) << gl.appels.front().nom;
        }
        EXPECT_EQ(TKiVView::OverlayView(), vue);
        EXPECT_EQ(vue->BackingImage()->convertToFormat(QImage::Format_RGB32), image);
        EXPECT_EQ(vue->NbTraces(), traces);
        // The window shows the picture with the cross over it.
        ASSERT_NE(TKiVView::OverlayWindow(), nullptr);
        const QImage vu = vue->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(vu.size(), image.size());
        int croix = 0;
        for (int y = 0; y < vu.height(); ++y)
            for (int x = 0; x < vu.width(); ++x)
                croix += vu.pixel(x, y) != image.pixel(x, y);
        EXPECT_GT(croix, 50);
        EXPECT_LT(croix, vu.width() * vu.height() / 10);
    }
    TOutils_AtExit();
}

// The separate OpenGL window: the drawing lit at the size of the drawing
// area (green where no pen colours it), once; spun, a frame at each step of its timer with the
// observer turned, until a press in it tells the timings. Closed, it takes
// its list with it.
TEST_F(VueGL, TheOpenGLWindowShowsTheDrawingOnceOrSpinning) {
    ASSERT_TRUE(HasOpenGL());
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    TKiVView* vue = Vue(doc);
    vue->repaint();
    // Events for up to `n` hundredths of a second, until `fini`.
    const auto attendre = [](const std::function<bool()>& fini, int n = 300) {
        for (int i = 0; i < n && !fini(); ++i) {
            QEventLoop boucle;
            QTimer::singleShot(10, &boucle, &QEventLoop::quit);
            boucle.exec();
        }
        return fini();
    };
    int32_t largeur = 0, hauteur = 0;
    doc->GetDessin()->GetGLWidthHeight(&largeur, &hauteur);

    ASSERT_TRUE(doc->DisplayOpenGLWindow(false));
    FenetreOpenGLKiV* une = FenetreOpenGLKiV::Courante();
    ASSERT_NE(une, nullptr);
    EXPECT_NE(kiv::views::gKIVList, 0u);
    EXPECT_EQ(une->Image().size(), QSize(largeur, hauteur));
    EXPECT_GT(Gris(une->Image()), 2000);
    EXPECT_FALSE(une->Tourne());
    attendre([] { return false; }, 15);
    EXPECT_EQ(une->Images(), 1);
    const QImage premiere = une->Image().copy();

    // The observer turns through the tools' command.
    ASSERT_EQ(TOutils_AtLaunch(), 0);
    const XPoint3 oeil = doc->GetDessin()->GetObsClic();
    ASSERT_TRUE(doc->DisplayOpenGLWindow(true));
    FenetreOpenGLKiV* spin = FenetreOpenGLKiV::Courante();
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->Tourne());
    EXPECT_TRUE(attendre([spin] { return spin->Images() >= 4; }));
    EXPECT_FALSE(doc->GetDessin()->GetObsClic() == oeil);
    EXPECT_NE(spin->Image(), premiere);
    EXPECT_GT(Gris(spin->Image()), 2000);
    QMouseEvent presse(QEvent::MouseButtonPress, QPointF(10, 10), spin->mapToGlobal(QPointF(10, 10)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(spin, &presse);
    EXPECT_FALSE(spin->Tourne());
    const std::string message = gAfficheMessageBuffer;
    EXPECT_EQ(message.rfind("OpenGL window: set-up ", 0), 0u) << message;
    const std::string taille = std::to_string(largeur) + " x " + std::to_string(hauteur) + " pixels.";
    EXPECT_NE(message.find(taille), std::string::npos) << message;
    const int32_t images = spin->Images();
    attendre([] { return false; }, 15);
    EXPECT_EQ(spin->Images(), images);

    spin->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FenetreOpenGLKiV::Courante(), nullptr);
    EXPECT_EQ(kiv::views::gKIVList, 0u);
    TOutils_AtExit();
}

// The live zoom (31044) in a view drawn through OpenGL: after its first
// click every movement shows the drawing at the scale it would give, one
// frame replayed from the lists, and puts the view's scale back.
TEST_F(VueGL, TheLiveZoomShowsEachMovementThroughTheLists) {
    ASSERT_TRUE(HasOpenGL());
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    TKiVView* vue = Vue(doc);
    ASSERT_EQ(TOutils_AtLaunch(), 0);
    doc->SetModeAffichage(2);
    vue->BecomeTarget();
    vue->repaint();
    TDessin* dessin = doc->GetDessin();
    ASSERT_TRUE(dessin->UseOpenGL());
    XPoint2 centre;
    int32_t n = 0, d = 0;
    dessin->GetEchelle(centre, n, d);
    const QImage avant = vue->BackingImage()->copy();
    ASSERT_EQ(doc->DoMenuChoice(31044), 0);
    kiv::qt::InputState::Get().SetButtonDown(false);
    vue->DoReticule(QPoint(200, 150), false);
    vue->DoMouseCommand(QPoint(200, 150), Qt::LeftButton, {});
    const int32_t traces = vue->NbTraces();
    const uint32_t liste = doc->GetBase()->GetGLListe();
    vue->DoReticule(QPoint(200, 60), false);
    EXPECT_GT(vue->NbTraces(), traces);
    EXPECT_NE(*vue->BackingImage(), avant);
    EXPECT_EQ(doc->GetBase()->GetGLListe(), liste);
    XPoint2 c2;
    int32_t n2 = 0, d2 = 0;
    dessin->GetEchelle(c2, n2, d2);
    EXPECT_EQ(n2, n);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(c2, centre);
    kiv::qt::InputState::Get().Reset();
    TOutils_AtExit();
}

// Run by the test below in a process of its own: the shared context made,
// then an exit without releasing it, as when the X connection is lost.
TEST(ContexteGL, DISABLED_SortieSansLiberer) {
    TestQApplication();
    ASSERT_TRUE(HasOpenGL());
    ASSERT_NE(kiv::views::CreerSurfaceGL(), nullptr);
    std::exit(0);
}

// A program that exits with the shared OpenGL context still made ends
// cleanly, never crashing in the exit's destructors.
TEST(ContexteGL, AnExitWithTheContextStillMadeEndsCleanly) {
    TestQApplication();
    ASSERT_TRUE(HasOpenGL());
    const std::string commande = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                 "' --gtest_also_run_disabled_tests --gtest_filter=ContexteGL.DISABLED_SortieSansLiberer"
                                 " > /dev/null 2>&1";
    const int etat = std::system(commande.c_str());
    ASSERT_TRUE(WIFEXITED(etat)) << etat;
    EXPECT_EQ(WEXITSTATUS(etat), 0);
}

}  // namespace
