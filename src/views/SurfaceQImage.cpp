#include "views/SurfaceQImage.h"

#include "views/Motifs.h"
#include "views/TraceurLignes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/MiseEnPageTexte.h"
#include "platform/qt/MiseEnPageTexteQt.h"

namespace {

QColor Couleur(uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

// Largest gap between an arc and its chords, in device units.
constexpr double kEcartArc = 0.25;
constexpr int kMaxCordesArc = 1024;
// Segments of strokes held before they are drawn.
constexpr std::size_t kMaxTraitsEnAttente = 1 << 16;

}  // namespace

QImage CreerImageDessin(int largeur, int hauteur, double ratioPixels) {
    if (!(ratioPixels > 0.0))
        ratioPixels = 1.0;
    QImage image(std::max(0, static_cast<int>(std::ceil(largeur * ratioPixels))),
                 std::max(0, static_cast<int>(std::ceil(hauteur * ratioPixels))),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratioPixels);
    image.fill(Qt::white);
    return image;
}

SurfaceQImage::SurfaceQImage(QImage* image) : fImage(image) {
    fLignes.reserve(4096);
    fSousChemins.reserve(1024);
}

SurfaceQImage::SurfaceQImage(QPainter* peintre)
    : fImage(nullptr), fPainter(peintre != nullptr ? *peintre : fPainterPropre), fPainterExterne(peintre != nullptr) {
    fLignes.reserve(4096);
    fSousChemins.reserve(1024);
}

SurfaceQImage::~SurfaceQImage() {
    if (fOuverte)
        Fermer();
}

bool SurfaceQImage::Ouvrir() {
    if (fOuverte)
        return true;
    if (fPainterExterne) {
        if (!fPainter.isActive())
            return false;
        fPainter.save();
        fBase = fPainter.transform();
    } else if (fImage == nullptr || fImage->isNull() || !fPainter.begin(fImage)) {
        return false;
    }
    fPainter.setRenderHint(QPainter::Antialiasing, false);
    fPainter.setBrush(Qt::NoBrush);
    fOuverte = true;
    fPlumeAJour = false;
    fPolicePeinte = false;
    DebutChemin();
    return true;
}

void SurfaceQImage::Fermer() {
    if (!fOuverte)
        return;
    DebutChemin();
    DessinerTraits();
    for (; fClips > 0; --fClips)
        fPainter.restore();
    if (fPainterExterne)
        fPainter.restore();
    else
        fPainter.end();
    fOuverte = false;
}

void SurfaceQImage::Flush() {
    if (fOuverte)
        DessinerTraits();
}

void SurfaceQImage::Vider() {
    if (!fOuverte || fImage == nullptr)
        return;
    DebutChemin();
    fLignes.clear();
    fSousChemins.clear();
    fDebutChemin = fSousCheminsTraces = 0;
    QPainter::CompositionMode mode = fPainter.compositionMode();
    fPainter.setCompositionMode(QPainter::CompositionMode_Source);
    fPainter.fillRect(QRectF(QPointF(0, 0), fImage->deviceIndependentSize()), Qt::transparent);
    fPainter.setCompositionMode(mode);
}

void SurfaceQImage::ChangementPlume() {
    DessinerTraits();
    fPlumeAJour = false;
}

void SurfaceQImage::SetTirets(const float* longueurs, int n) {
    ChangementPlume();
    fTirets.clear();
    for (int i = 0; i < n; ++i)
        fTirets.push_back(longueurs[i]);
}

void SurfaceQImage::SetEpaisseur(double epaisseur) {
    if (epaisseur == fEpaisseur)
        return;
    ChangementPlume();
    fEpaisseur = epaisseur;
}

void SurfaceQImage::SetCouleur(uint32_t rgb) {
    if (rgb == fCouleur && fPlumeAJour)
        return;
    ChangementPlume();
    fCouleur = rgb;
}

void SurfaceQImage::MajPlume() {
    if (fPlumeAJour)
        return;
    double largeur = fEpaisseur > 0.0 ? fEpaisseur : 1.0;
    fPlume = QPen(QBrush(Couleur(fCouleur)), largeur, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (!fTirets.empty()) {
        // Qt counts dash lengths in pen widths.
        QList<qreal> motif;
        motif.reserve(static_cast<qsizetype>(fTirets.size()));
        for (qreal l : fTirets)
            motif.append(l / largeur);
        fPlume.setDashPattern(motif);
        fPlume.setDashOffset(0.0);
    }
    fPainter.setPen(fPlume);
    fPlumeAJour = true;
}

void SurfaceQImage::DebutChemin() {
    fLignes.resize(fDebutChemin);
    fSousChemins.resize(fSousCheminsTraces);
    fNouveauSousChemin = true;
}

void SurfaceQImage::Deplacer(double x, double y) {
    fPointCourant = QPointF(x, y);
    fNouveauSousChemin = true;
}

void SurfaceQImage::Ligne(double x0, double y0, double x1, double y1) {
    if (fNouveauSousChemin || fPointCourant.x() != x0 || fPointCourant.y() != y0) {
        fSousChemins.push_back(static_cast<uint32_t>(fLignes.size()));
        fNouveauSousChemin = false;
    }
    fLignes.emplace_back(x0, y0, x1, y1);
    fPointCourant = QPointF(x1, y1);
}

void SurfaceQImage::Arc(double cx, double cy, double rayon, double debut, double fin) {
    if (!(rayon > 0.0) || !std::isfinite(rayon))
        return;
    double balayage = fin - debut;
    if (!std::isfinite(debut) || !std::isfinite(balayage))
        return;
    // Counter-clockwise from debut to fin: a negative sweep is taken modulo a
    // turn, and more than a turn draws the circle once.
    constexpr double k2Pi = 6.283185307179586;
    if (balayage < 0.0)
        balayage = std::fmod(balayage, k2Pi);
    if (balayage < 0.0)
        balayage += k2Pi;
    balayage = std::min(balayage, k2Pi);
    if (balayage == 0.0)
        return;
    debut = std::fmod(debut, k2Pi);
    double pas = rayon > kEcartArc ? 2.0 * std::acos(1.0 - kEcartArc / rayon) : balayage;
    int n = static_cast<int>(std::ceil(balayage / pas));
    n = std::clamp(n, 1, kMaxCordesArc);
    double x0 = cx + rayon * std::cos(debut), y0 = cy - rayon * std::sin(debut);
    for (int i = 1; i <= n; ++i) {
        double a = debut + balayage * i / n;
        double x1 = cx + rayon * std::cos(a), y1 = cy - rayon * std::sin(a);
        Ligne(x0, y0, x1, y1);
        x0 = x1;
        y0 = y1;
    }
}

void SurfaceQImage::Tracer() {
    // The path joins the strokes waiting for the current pen; its segments
    // were already collected in place.
    fDebutChemin = fLignes.size();
    fSousCheminsTraces = fSousChemins.size();
    fNouveauSousChemin = true;
    // Large batches gain nothing more and only hold memory.
    if (fDebutChemin >= kMaxTraitsEnAttente)
        DessinerTraits();
}

void SurfaceQImage::DessinerTraits() {
    if (fDebutChemin == 0)
        return;
    if (fOuverte) {
        MajPlume();
        if (fTirets.empty() && fPlume.widthF() <= 1.0) {
            // A thin solid line has no joins and no dashes: the strokes draw
            // as independent segments, stored straight into the picture
            // where that is all the painter would do.
            if (std::optional<TraceurLignes> traceur = TraceurLignes::Sur(fPainter, fPlume))
                traceur->Tracer(fLignes.data(), fDebutChemin);
            else
                fPainter.drawLines(fLignes.data(), static_cast<int>(fDebutChemin));
        } else {
            for (std::size_t s = 0; s < fSousCheminsTraces; ++s) {
                std::size_t debut = fSousChemins[s];
                std::size_t fin = s + 1 < fSousCheminsTraces ? fSousChemins[s + 1] : fDebutChemin;
                fPolyligne.clear();
                fPolyligne.push_back(fLignes[debut].p1());
                for (std::size_t i = debut; i < fin; ++i)
                    fPolyligne.push_back(fLignes[i].p2());
                fPainter.drawPolyline(fPolyligne.data(), static_cast<int>(fPolyligne.size()));
            }
        }
    }
    // The current path stays, moved to the front.
    std::size_t reste = fLignes.size() - fDebutChemin;
    std::copy(fLignes.begin() + static_cast<std::ptrdiff_t>(fDebutChemin), fLignes.end(),
              fLignes.begin());
    fLignes.resize(reste);
    std::size_t resteSous = fSousChemins.size() - fSousCheminsTraces;
    for (std::size_t i = 0; i < resteSous; ++i)
        fSousChemins[i] =
            fSousChemins[fSousCheminsTraces + i] - static_cast<uint32_t>(fDebutChemin);
    fSousChemins.resize(resteSous);
    fDebutChemin = fSousCheminsTraces = 0;
}

void SurfaceQImage::RemplirPolygone(const double* xy, int n) {
    if (!fOuverte || n < 3)
        return;
    DessinerTraits();
    fPolygone.clear();
    for (int i = 0; i < n; ++i)
        fPolygone.emplace_back(xy[2 * i], xy[2 * i + 1]);
    fPainter.save();
    fPainter.setPen(Qt::NoPen);
    if (const uint8_t* motif = kiv::views::Motif(fMotif)) {
        // The set bits of the pattern in the colour, the others left as
        // they were; the pattern is laid from the picture's origin.
        QImage tuile(8, 8, QImage::Format_ARGB32_Premultiplied);
        const QRgb encre = Couleur(fCouleur).rgba();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tuile.setPixel(x, y, (motif[y] & (0x80 >> x)) != 0 ? encre : 0u);
        fPainter.setBrushOrigin(0.0, 0.0);
        fPainter.setBrush(QBrush(tuile));
    } else {
        fPainter.setBrush(Couleur(fCouleur));
    }
    fPainter.drawPolygon(fPolygone.data(), n, Qt::WindingFill);
    fPainter.restore();
}

void SurfaceQImage::RemplirRect(double gauche, double haut, double droite, double bas) {
    if (!fOuverte)
        return;
    DessinerTraits();
    fPainter.fillRect(QRectF(QPointF(gauche, haut), QPointF(droite, bas)).normalized(),
                      Couleur(fCouleur));
}

void SurfaceQImage::EffacerRect(double gauche, double haut, double droite, double bas,
                                uint32_t rgb) {
    if (!fOuverte)
        return;
    DessinerTraits();
    fPainter.fillRect(QRectF(QPointF(gauche, haut), QPointF(droite, bas)).normalized(),
                      Couleur(rgb));
}

namespace {

// Pixel size at which the characters are drawn before the transform scales
// them.
constexpr int kTaillePolice = 100;

QFont PoliceTexte(const char* nom, int16_t face) {
    QFont police;
    if (nom != nullptr) {
        auto* qt = dynamic_cast<kiv::qt::MiseEnPageTexteQt*>(&kiv::platform::GetMiseEnPageTexte());
        if (qt != nullptr)
            kiv::qt::TryToSetFontTo(*qt, police, nom);
    }
    police.setPixelSize(kTaillePolice);
    police.setHintingPreference(QFont::PreferNoHinting);
    police.setStyleStrategy(QFont::NoAntialias);
    kiv::qt::SetFace(police, face);
    return police;
}

}  // namespace

void SurfaceQImage::Texte(const LigneTexteDevice& ligne) {
    if (!fOuverte || ligne.texte == nullptr || ligne.longueur <= 0 || !(ligne.taille > 0.0))
        return;
    const double sinus = std::fabs(std::sin(ligne.inclinaison));
    if (!(sinus > 1e-9) || !(ligne.etirement > 0.0))
        return;
    DessinerTraits();
    // The characters are read where the caller keeps them: pieces of the
    // line are views on them, never copies.
    const QChar* caracteres = reinterpret_cast<const QChar*>(ligne.texte);
    auto morceau = [caracteres](qsizetype debut, qsizetype n) {
        return QString::fromRawData(caracteres + debut, n);
    };
    const char* nom = ligne.police != nullptr ? ligne.police : "";
    if (fFacePolice != ligne.face || fNomPolice != nom) {
        fPolice = PoliceTexte(ligne.police, ligne.face);
        fNomPolice = nom;
        fFacePolice = ligne.face;
        fPolicePeinte = false;
    }
    if (!fPolicePeinte) {
        fPainter.setFont(fPolice);
        fPolicePeinte = true;
    }
    if (fCouleurTexte != fCouleur) {
        fPlumeTexte = QPen(Couleur(fCouleur));
        fCouleurTexte = fCouleur;
    }
    const QFontMetricsF mesure(fPolice);

    // Character space (x along the baseline, y down, at kTaillePolice) to
    // device: the baseline at `angle`, the upright at `angle + inclinaison`.
    const double s = ligne.taille / kTaillePolice;
    const double haut = ligne.angle + ligne.inclinaison;
    const QTransform t(s * ligne.etirement * std::cos(ligne.angle),
                       -s * ligne.etirement * std::sin(ligne.angle), -s * std::cos(haut) / sinus,
                       s * std::sin(haut) / sinus, ligne.x, ligne.y);
    const double voulue =
        ligne.justification > 0.0 ? ligne.justification / (s * ligne.etirement) : 0.0;
    // A justified line ends at its last visible character: the blanks a
    // broken line keeps at its end are neither drawn nor spread. Blanks
    // that start it stay with its first word.
    qsizetype fin = ligne.longueur;
    qsizetype tete = 0;
    if (voulue > 0.0) {
        while (fin > 0 && caracteres[fin - 1] == QLatin1Char(' '))
            --fin;
        if (fin == 0)
            return;
        while (caracteres[tete] == QLatin1Char(' '))
            ++tete;
    }
    const QString texte = morceau(0, fin);

    fPainter.setTransform(t * fBase);
    fPainter.setPen(fPlumeTexte);
    const double naturelle = mesure.horizontalAdvance(texte);
    const qsizetype blancs = QStringView(texte).mid(tete).count(QLatin1Char(' '));
    if (voulue > 0.0 && blancs > 0) {
        // The line is spread at its blanks (the last line of a paragraph
        // too, which Qt's own justification leaves as it is).
        const double ajout = (voulue - naturelle) / static_cast<double>(blancs);
        const double blanc = mesure.horizontalAdvance(QLatin1Char(' '));
        double x = 0.0;
        qsizetype debut = 0;
        for (qsizetype i = tete; i <= fin; ++i) {
            if (i == fin || caracteres[i] == QLatin1Char(' ')) {
                const QString mot = morceau(debut, i - debut);
                fPainter.drawText(QPointF(x, 0.0), mot);
                x += mesure.horizontalAdvance(mot);
                if (i < fin)
                    x += blanc + ajout;
                debut = i + 1;
            }
        }
    } else if (voulue > 0.0 && fin > 1) {
        // Without blanks, between the characters.
        const double ajout = (voulue - naturelle) / static_cast<double>(fin - 1);
        double x = 0.0;
        for (qsizetype i = 0; i < fin; ++i) {
            fPainter.drawText(QPointF(x, 0.0), morceau(i, 1));
            x += mesure.horizontalAdvance(caracteres[i]) + ajout;
        }
    } else {
        fPainter.drawText(QPointF(0.0, 0.0), texte);
    }
    // Back to the strokes' state.
    fPainter.setTransform(fBase);
    if (fPlumeAJour)
        fPainter.setPen(fPlume);
}

void SurfaceQImage::DebutClip(const double* xy, int n) {
    if (!fOuverte || xy == nullptr || n < 3)
        return;
    DessinerTraits();
    QPolygonF contour;
    for (int i = 0; i < n; ++i)
        contour << QPointF(xy[2 * i], xy[2 * i + 1]);
    QPainterPath chemin;
    chemin.addPolygon(contour);
    chemin.closeSubpath();
    fPainter.save();
    fPainter.setClipPath(chemin, fPainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    ++fClips;
}

void SurfaceQImage::FinClip() {
    if (!fOuverte || fClips == 0)
        return;
    DessinerTraits();
    fPainter.restore();
    // The painter is back to the pen and font it had when the clip began,
    // which need not be those chosen inside it: both are set again at the
    // next stroke or text.
    fPlumeAJour = false;
    fPolicePeinte = false;
    --fClips;
}

void SurfaceQImage::Image(const QImage& image, const double* coins, bool multiplier) {
    if (!fOuverte || image.isNull() || coins == nullptr)
        return;
    DessinerTraits();
    // The image's unit square onto the parallelogram.
    const double w = image.width(), h = image.height();
    const QTransform pose((coins[2] - coins[0]) / w, (coins[3] - coins[1]) / w, (coins[4] - coins[0]) / h,
                          (coins[5] - coins[1]) / h, coins[0], coins[1]);
    fPainter.save();
    fPainter.setTransform(pose, true);
    fPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (multiplier)
        fPainter.setCompositionMode(QPainter::CompositionMode_Multiply);
    fPainter.drawImage(QPointF(0.0, 0.0), image);
    fPainter.restore();
}

bool SurfaceQImage::CopierPixels(const QImage& source, const QRect& rect, const QPoint& decalage,
                                 const QRegion& masque, uint32_t fond) {
    if (!fOuverte || source.isNull() || rect.isEmpty())
        return false;
    DessinerTraits();
    const QRect cible = rect.translated(decalage);
    // The source rectangle in the picture's own pixels.
    const double ratio = source.devicePixelRatio() > 0.0 ? source.devicePixelRatio() : 1.0;
    const QRectF pixels(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
    fPainter.save();
    fPainter.setClipRegion(masque, Qt::IntersectClip);
    fPainter.drawImage(QRectF(cible), source, pixels);
    const QRegion reste = masque.subtracted(QRegion(cible));
    if (!reste.isEmpty()) {
        fPainter.setClipRegion(reste, Qt::ReplaceClip);
        fPainter.fillRect(reste.boundingRect(), Couleur(fond));
    }
    fPainter.restore();
    return true;
}
