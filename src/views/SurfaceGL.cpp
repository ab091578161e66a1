/*
 * Renders views offscreen through one lazily created OpenGL context that all surfaces share.
 * Courant creates that context on first need and makes it current; each surface adds only its own
 * framebuffer. A frame runs from Preparer, which binds the buffer, through the caller's drawing to
 * Echanger, which reads the pixels back and draws them on the target. HasOpenGL must accept before
 * a surface is created.
 */
#include "views/SurfaceGL.h"

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include "views/SurfaceDessin.h"

uint8_t gUseOpenGL = 1;

namespace {

// The shared context and the surface it is made current on. Never
// destroyed with the program's statics: a program that exits without
// releasing it (its X connection lost, say) would delete them after Qt's
// own statics are gone; the launch's exit releases them.
struct Partage {
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> contexte;
};
Partage& gPartage = *new Partage();
// The first probe's result is kept, failure included, even after LibererContexteGL.
int gProbe = -1;  // -1 not probed, 0 no OpenGL, 1 OpenGL

bool PlateformeFenetree() {
    // Without a QGuiApplication there is no platform to ask, so this test comes first.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    return QGuiApplication::platformName() != QStringLiteral("offscreen") &&
           QGuiApplication::platformName() != QStringLiteral("minimal");
}

bool Courant() {
    if (gPartage.contexte == nullptr) {
        if (!PlateformeFenetree())
            return false;
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        format.setDepthBufferSize(24);
        auto surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(format);
        surface->create();
        auto contexte = std::make_unique<QOpenGLContext>();
        contexte->setFormat(format);
        if (!surface->isValid() || !contexte->create())
            return false;
        // Stored only once both are usable: a failed attempt leaves the shared pair empty, and a
        // later call starts afresh.
        gPartage.surface = std::move(surface);
        gPartage.contexte = std::move(contexte);
    }
    return gPartage.contexte->makeCurrent(gPartage.surface.get());
}

class SurfaceGLQt final : public SurfaceGL {
public:
    ~SurfaceGLQt() override {
        if (fTampon != nullptr && Courant())
            fTampon.reset();
        else
            (void)fTampon.release();  // its context is gone with it
    }

    bool RendreCourant() override { return Courant(); }

    bool Preparer(int32_t largeur, int32_t hauteur) override {
        if (largeur <= 0 || hauteur <= 0 || !Courant())
            return false;
        // The buffer is kept from frame to frame while the size is unchanged; going from 800x600
        // to 801x600 rebuilds it.
        if (fTampon == nullptr || fTampon->width() != largeur || fTampon->height() != hauteur) {
            fTampon.reset();
            fTampon = std::make_unique<QOpenGLFramebufferObject>(
                largeur, hauteur, QOpenGLFramebufferObject::CombinedDepthStencil);
            if (!fTampon->isValid()) {
                fTampon.reset();
                return false;
            }
        }
        if (!fTampon->bind())
            return false;
        // The viewport belongs to the shared context, so another view may have left its own size
        // there.
        glViewport(0, 0, largeur, hauteur);
        return true;
    }

    void Echanger(SurfaceDessin* cible, double largeur, double hauteur) override {
        if (fTampon == nullptr || !Courant())
            return;
        glFinish();
        const QImage image = fTampon->toImage();
        if (cible == nullptr || image.isNull())
            return;
        // Top-left, top-right and bottom-left corners: for 800 by 600 they are (0,0), (800,0) and
        // (0,600). The image is stretched to fit if its pixel size differs.
        const double coins[6] = {0.0, 0.0, largeur, 0.0, 0.0, hauteur};
        cible->Image(image, coins, false);
    }

private:
    std::unique_ptr<QOpenGLFramebufferObject> fTampon;
};

}  // namespace

bool HasOpenGL() {
    if (gUseOpenGL == 0)
        return false;
    if (gProbe < 0)
        gProbe = Courant() ? 1 : 0;
    return gProbe == 1;
}

namespace kiv::views {

std::unique_ptr<SurfaceGL> CreerSurfaceGL() {
    // The stored probe may outlive a released context, so Courant is called again to recreate it.
    if (!HasOpenGL() || !Courant())
        return nullptr;
    return std::make_unique<SurfaceGLQt>();
}

bool RendreCourantGL() {
    // Testing the pointer first keeps Courant from creating a context just to release lists.
    return gPartage.contexte != nullptr && Courant();
}

void LibererContexteGL() {
    if (gPartage.contexte != nullptr)
        gPartage.contexte->doneCurrent();
    // The context goes before the surface it was current on.
    gPartage.contexte.reset();
    gPartage.surface.reset();
}

}  // namespace kiv::views
