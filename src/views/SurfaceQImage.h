// The screen back end of the drawing device: a QPainter on the backing image
// of a view.
//
// The image belongs to the view; its device pixel ratio is followed, so that
// device units are the view's logical pixels and a 200 % display gets twice
// the pixels (CreerImageDessin makes such an image). Antialiasing is off.
//
// Stroked paths are not drawn one by one: strokes made under the same pen
// are collected and drawn together when the pen changes, before a fill, and
// at Flush and Fermer. Strokes in one colour over one another give the same
// pixels in either order, so the picture is the one of drawing each stroke
// at once; redrawing a large drawing then costs little more than drawing
// its lines directly.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <string>
#include <vector>

#include "views/SurfaceDessin.h"

// A transparent-free image for a drawing area of width x height device units
// on a display of the given device pixel ratio.
QImage CreerImageDessin(int largeur, int hauteur, double ratioPixels);

class SurfaceQImage : public SurfaceDessin {
public:
    // The image stays the caller's and must outlive the surface.
    explicit SurfaceQImage(QImage* image);
    // Draws with a painter already open on another device (a printed
    // page): each pass saves its state and gives it back; the painter stays
    // the caller's and open.
    explicit SurfaceQImage(QPainter* peintre);
    ~SurfaceQImage() override;
    SurfaceQImage(const SurfaceQImage&) = delete;
    SurfaceQImage& operator=(const SurfaceQImage&) = delete;

    bool Ouvrir() override;
    void Fermer() override;
    void Flush() override;
    void Vider() override;

    void SetTirets(const float* longueurs, int n) override;
    void SetEpaisseur(double epaisseur) override;
    void SetCouleur(uint32_t rgb) override;
    void SetMotif(uint32_t motif) override { fMotif = motif; }

    void DebutChemin() override;
    void Deplacer(double x, double y) override;
    void Ligne(double x0, double y0, double x1, double y1) override;
    void Arc(double cx, double cy, double rayon, double debut, double fin) override;
    void Tracer() override;
    // The pen of the last strokes drawn.
    const QPen& GetPlume() const { return fPlume; }

    void RemplirPolygone(const double* xy, int n) override;
    void RemplirRect(double gauche, double haut, double droite, double bas) override;
    void EffacerRect(double gauche, double haut, double droite, double bas, uint32_t rgb) override;
    // Text is drawn without antialiasing, as the lines are.
    void Texte(const LigneTexteDevice& ligne) override;
    void DebutClip(const double* xy, int n) override;
    void FinClip() override;
    void Image(const QImage& image, const double* coins, bool multiplier) override;
    bool CopierPixels(const QImage& source, const QRect& rect, const QPoint& decalage, const QRegion& masque,
                      uint32_t fond) override;

private:
    // Draws the strokes collected so far with the pen they were made with.
    void DessinerTraits();
    // Before a pen change: the collected strokes are drawn with the old pen.
    void ChangementPlume();
    void MajPlume();

    QImage* fImage;
    uint32_t fMotif = 0;
    QPainter fPainterPropre;
    QPainter& fPainter = fPainterPropre;
    bool fPainterExterne = false;
    // The painter's transform when the pass began (identity on an image).
    QTransform fBase;
    bool fOuverte = false;
    // Clips begun and not yet ended (each one saved the painter's state).
    int fClips = 0;

    // Pen as the back end holds it: dash in device units, width, colour.
    std::vector<qreal> fTirets;
    double fEpaisseur = 1.0;
    uint32_t fCouleur = 0;
    QPen fPlume;
    bool fPlumeAJour = false;

    // Segments of the strokes waiting to be drawn, [0, fDebutChemin), then
    // those of the current path. fSousChemins holds the index of the first
    // segment of each sub-path (a dash runs on along a sub-path).
    std::vector<QLineF> fLignes;
    std::vector<uint32_t> fSousChemins;
    std::size_t fDebutChemin = 0;
    std::size_t fSousCheminsTraces = 0;
    QPointF fPointCourant;
    bool fNouveauSousChemin = true;
    std::vector<QPointF> fPolyligne;
    std::vector<QPointF> fPolygone;

    // The font of the last text line, kept for the next one of the same
    // name and face, and whether the painter has it; the pen of text in the
    // colour it was made for. Text lines thus change no painter state that
    // costs a copy.
    std::string fNomPolice;
    int16_t fFacePolice = -1;
    QFont fPolice;
    bool fPolicePeinte = false;
    QPen fPlumeTexte;
    uint32_t fCouleurTexte = 0xFFFFFFFF;
};
