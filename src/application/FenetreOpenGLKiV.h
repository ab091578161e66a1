// The separate OpenGL window of a document: the whole database recorded
// once into one display list and shown lit in plain green, in a window of
// its own the size of the document's drawing area. Shown once, or spun: the
// observer turns one step about the vertical through the target at every
// frame, paced by a timer, until a press in the window; the document's
// message line then tells the set-up time, the time per frame and the size.
// No menu opens it. The window belongs to the document's main window and
// goes with it.
#pragma once

#include <cstdint>
#include <memory>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "geometry/PtVecX3.h"

class SurfaceGL;
class SurfaceQImage;
class TKivDoc;

class FenetreOpenGLKiV : public QWidget {
public:
    // The time between two frames of a spin.
    static constexpr int kIntervalleMs = 15;
    // The message of the spin's timings.
    static constexpr int16_t kMessageDuree = 228;

    // The window of `doc` over `surface`, whose context is current and
    // whose list is recorded (the window shown before, if any, already
    // closed); `debut` the microseconds when the request came.
    FenetreOpenGLKiV(TKivDoc& doc, std::unique_ptr<SurfaceGL> surface, int32_t largeur, int32_t hauteur, bool tourne,
                     uint64_t debut);
    ~FenetreOpenGLKiV() override;
    FenetreOpenGLKiV(const FenetreOpenGLKiV&) = delete;
    FenetreOpenGLKiV& operator=(const FenetreOpenGLKiV&) = delete;

    // The window shown now, or null.
    static FenetreOpenGLKiV* Courante();

    int32_t Images() const { return fImages; }
    bool Tourne() const { return fTimer.isActive(); }
    const QImage& Image() const { return fImage; }
    // One frame now (the timer's step).
    void Image1();
    // Ends a spin and tells its timings.
    void Arreter();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    TKivDoc* fDoc;
    std::unique_ptr<SurfaceGL> fSurface;
    QImage fImage;
    std::unique_ptr<SurfaceQImage> fCible;
    int32_t fLargeur, fHauteur;
    bool fSpin;
    uint64_t fDebut, fPret = 0;
    XPoint3 fBas, fHaut;
    int32_t fImages = 0;
    QTimer fTimer;
};
