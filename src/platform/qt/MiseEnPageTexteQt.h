// The system's text layout on Qt: the font menu from the font table
// resource and QFontDatabase, font metrics from QFontMetricsF, line breaking
// and line widths from QTextLayout. Fonts are measured at a large pixel size
// and scaled, so that widths do not depend on the screen's resolution or on
// hinting. Without a QGuiApplication it answers as the headless default.
#pragma once

#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <filesystem>

#include "platform/MiseEnPageTexte.h"

class QTextLayout;

namespace kiv::qt {

class MiseEnPageTexteQt : public platform::MiseEnPageAvanceFixe {
public:
    // The font table resource read on first use: `table`, or the resource
    // "fonts.txt" when empty.
    explicit MiseEnPageTexteQt(std::filesystem::path table = {});

    std::vector<std::string> MenuPolices() override;
    int16_t NumeroPolice(const char* nom) override;
    bool AscentDescent(const char* nom, int16_t face, double taille, double& ascent,
                       double& descent) override;
    int32_t Couper(const char16_t* texte, int32_t longueur, const char* nom, int16_t face,
                   double taille, double largeurLigne, platform::LigneTexte* lignes,
                   int32_t max) override;
    double Largeur(const char* nom, int16_t face, double taille, const char* texte,
                   int32_t longueur) override;

    // The installed family a font name (Mac Roman) stands for; empty when
    // none is installed.
    QString Famille(const char* nom);
    // The font of a name and face at the measuring size (the default font
    // when the name is not installed).
    QFont Police(const char* nom, int16_t face);

    // Pixel size at which fonts are measured.
    static constexpr int kTailleMesure = 1024;

private:
    bool Pret();

    std::filesystem::path fTable;
    bool fLu = false;
    std::vector<platform::CorrespondancePolice> fCorrespondances;
    QStringList fFamilles;
};

// Sets the family of a font name (Mac Roman) on `police`; a name that is
// not installed leaves it as it was (false).
bool TryToSetFontTo(MiseEnPageTexteQt& service, QFont& police, const char* nom);
// The face bits of a text style on a font: bold, italic, underline,
// condensed and extended (outline and shadow have no equivalent).
void SetFace(QFont& police, int16_t face);
// The four corners (left-top, right-top, right-bottom, left-bottom) of the
// image of the characters [start, start + length) of a laid-out one-line
// layout drawn at (x, y) with the line turned by `rotation` degrees: each
// corner (a, b) of the unturned image becomes (a cos t + b sin t + x,
// b cos t - a sin t + y).
void MeasureRotatedTextImage(const QTextLayout& layout, int start, int length, double x, double y,
                             double rotation, QPointF coins[4]);

}  // namespace kiv::qt
