/*
 * Shows a document's database in an OpenGL window of its own, still or turning.
 * DisplayOpenGLWindow closes the window shown before, prepares a surface, records the display list
 * and builds the new window, whose constructor draws the first frame. Image1 makes each frame: it
 * prepares the surface, draws the list and exchanges the result into fImage, which paintEvent
 * copies to the screen. The old window frees its list as it goes, so it has to be deleted before
 * the new list is recorded.
 */
#include "application/FenetreOpenGLKiV.h"

#include <QMouseEvent>
#include <QPainter>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/Alerte.h"
#include "platform/Clock.h"
#include "platform/qt/TWindow.h"
#include "views/AffichageGL.h"
#include "views/SurfaceGL.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin.h"

namespace {

// The one window shown; a new one takes its place.
FenetreOpenGLKiV* gFenetre = nullptr;

// The turn of the observer about the vertical through the target.
constexpr int32_t kCmdTourneObservateur = 32212;

}  // namespace

FenetreOpenGLKiV* FenetreOpenGLKiV::Courante() { return gFenetre; }

FenetreOpenGLKiV::FenetreOpenGLKiV(TKivDoc& doc, std::unique_ptr<SurfaceGL> surface, int32_t largeur, int32_t hauteur,
                                   bool tourne, uint64_t debut)
    : QWidget(doc.GetKiVWin(), Qt::Window),
      fDoc(&doc),
      fSurface(std::move(surface)),
      fImage(largeur, hauteur, QImage::Format_ARGB32_Premultiplied),
      fLargeur(largeur),
      fHauteur(hauteur),
      fSpin(tourne),
      fDebut(debut) {
    gFenetre = this;
    // Closing deletes the object, as does the end of the parent window, so a pointer to it must
    // not be kept; Courante gives the live one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(doc.Title()));
    setFixedSize(largeur, hauteur);
    fImage.fill(Qt::white);
    fCible = std::make_unique<SurfaceQImage>(&fImage);
    // The set-up time ends here; what follows counts in the time per frame that Arreter works out.
    fPret = kiv::platform::GetClock().Microseconds();
    // The extents as they are, not enlarged.
    BaseDD& base = *doc.GetBase();
    base.CalculEncombrement(false);
    base.GetEncombrement(&fBas, &fHaut);
    fTimer.setInterval(kIntervalleMs);
    QObject::connect(&fTimer, &QTimer::timeout, this, [this] { Image1(); });
    Image1();
    if (fSpin)
        fTimer.start();
}

FenetreOpenGLKiV::~FenetreOpenGLKiV() {
    fTimer.stop();
    // A display list can be freed only with its context current. fSurface is a member, destroyed
    // after this body, so the context still exists here.
    if (fSurface != nullptr && fSurface->RendreCourant())
        kiv::views::LibererKIVList();
    if (gFenetre == this)
        gFenetre = nullptr;
}

void FenetreOpenGLKiV::Image1() {
    TDessin* dessin = fDoc->GetDessin();
    if (dessin == nullptr || fSurface == nullptr || !fSurface->Preparer(fLargeur, fHauteur)) {
        fTimer.stop();
        return;
    }
    // The first frame keeps the observer where it stands; the turn starts with the second.
    if (fSpin && fImages > 0) {
        fDoc->DoMenuCommand(kCmdTourneObservateur);
        // The document's view may have drawn meanwhile: this window's
        // buffer again.
        if (!fSurface->Preparer(fLargeur, fHauteur)) {
            fTimer.stop();
            return;
        }
    }
    kiv::views::PrepareFenetreGL(*fDoc->GetBase(), *dessin);
    kiv::views::MatricesFenetreGL(*dessin, fLargeur, fHauteur, fBas, fHaut);
    kiv::views::Draw();
    if (fCible->Ouvrir()) {
        fSurface->Echanger(fCible.get(), fLargeur, fHauteur);
        fCible->Fermer();
    }
    ++fImages;
    update();
}

void FenetreOpenGLKiV::Arreter() {
    // A still window, or a spin already ended, has no timings to tell, so a second press shows no
    // message.
    if (!fTimer.isActive())
        return;
    fTimer.stop();
    const uint64_t maintenant = kiv::platform::GetClock().Microseconds();
    const long preparation = static_cast<long>((fPret - fDebut) / 1000);
    // Microseconds become whole milliseconds, then are shared among the frames: 3,000,000 over 120
    // frames gives 25. The test avoids a division by zero when no frame was drawn.
    const long parImage = fImages > 0 ? static_cast<long>((maintenant - fPret) / 1000 / uint64_t(fImages)) : 0;
    fDoc->AfficheMessage(GetKivMessage(kMessageDuree), preparation, parImage, static_cast<long>(fLargeur),
                         static_cast<long>(fHauteur));
}

void FenetreOpenGLKiV::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPointF(0, 0), fImage);
}

void FenetreOpenGLKiV::mousePressEvent(QMouseEvent* event) {
    Arreter();
    event->accept();
}

bool TKivDoc::DisplayOpenGLWindow(bool spin) {
    if (!HasOpenGL())
        return false;
    const uint64_t debut = kiv::platform::GetClock().Microseconds();
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || GetBase() == nullptr || GetKiVWin() == nullptr)
        return false;
    int32_t largeur = 0, hauteur = 0;
    dessin->GetGLWidthHeight(&largeur, &hauteur);
    // The window shown before goes first, with its list.
    delete FenetreOpenGLKiV::Courante();
    std::unique_ptr<SurfaceGL> surface = kiv::views::CreerSurfaceGL();
    // The surface must be prepared before Init_KiV records the list into its context.
    if (surface == nullptr || !surface->Preparer(largeur, hauteur))
        return false;
    kiv::views::Init_KiV(*GetBase(), *dessin);
    auto* fenetre = new FenetreOpenGLKiV(*this, std::move(surface), largeur, hauteur, spin, debut);
    fenetre->show();
    return true;
}
