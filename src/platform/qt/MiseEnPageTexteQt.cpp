/*
 * Measures text and breaks it into lines with Qt's fonts, for font names and texts given in Mac
 * Roman. A name is resolved to an installed family through the table first, then by direct match,
 * and Police turns it into a font of one fixed measuring size whose results are scaled to the size
 * asked for. Everything rests on Pret, which loads the table and the family list; while it says
 * no, measuring and line breaking go to the fixed-advance base class.
 */
#include "platform/qt/MiseEnPageTexteQt.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <cstring>

#include "platform/Folders.h"
#include "platform/MacRoman.h"

namespace kiv::qt {

namespace {

constexpr char16_t kRetour = 13;
constexpr char16_t kSautLigne = 10;

QString DepuisMacRoman(const char* texte, int32_t longueur) {
    QString s;
    s.reserve(longueur);
    for (int32_t i = 0; i < longueur; ++i)
        s.append(QChar(platform::MacRomanToUnicode(static_cast<unsigned char>(texte[i]))));
    return s;
}

QString DepuisMacRoman(const char* texte) {
    return texte == nullptr ? QString() : DepuisMacRoman(texte, int32_t(std::strlen(texte)));
}

}  // namespace

MiseEnPageTexteQt::MiseEnPageTexteQt(std::filesystem::path table) : fTable(std::move(table)) {}

bool MiseEnPageTexteQt::Pret() {
    // The font database needs the application object. Returning before fLu is set lets a later
    // call still load the lists once that object exists.
    if (QGuiApplication::instance() == nullptr)
        return false;
    if (!fLu) {
        // The lists are read once per object, so families installed afterwards are not seen by it.
        fLu = true;
        fCorrespondances = platform::LireTablePolices(
            fTable.empty() ? platform::ResourceFile("fonts.txt") : fTable);
        fFamilles = QFontDatabase::families();
    }
    return true;
}

QString MiseEnPageTexteQt::Famille(const char* nom) {
    if (nom == nullptr || !Pret())
        return {};
    // A name listed in the table is settled there: its first installed family wins, and if none is
    // installed the answer is empty, even if a family has the very name asked for.
    for (const auto& c : fCorrespondances)
        if (c.nom == nom) {
            for (const std::string& f : c.familles) {
                const QString famille = QString::fromStdString(platform::MacRomanToUtf8(f));
                if (fFamilles.contains(famille, Qt::CaseInsensitive))
                    return famille;
            }
            return {};
        }
    const QString voulu = DepuisMacRoman(nom);
    // An exact match is tried over the whole list before case is ignored, so two families
    // differing only in case stay distinct.
    if (fFamilles.contains(voulu))
        return voulu;
    for (const QString& f : fFamilles)
        if (f.compare(voulu, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

std::vector<std::string> MiseEnPageTexteQt::MenuPolices() {
    std::vector<std::string> menu;
    if (!Pret())
        return menu;
    for (const auto& c : fCorrespondances)
        menu.push_back(c.nom);
    for (const QString& f : fFamilles) {
        const std::string utf8 = f.toStdString();
        const std::string mac = platform::Utf8ToMacRoman(utf8);
        // A family whose name has no Mac Roman form cannot be named in a
        // document.
        if (platform::MacRomanToUtf8(mac) == utf8)
            menu.push_back(mac);
    }
    return menu;
}

// The number is the family's position in fFamilles plus one, leaving 0 for an unknown font. It
// therefore depends on the fonts installed.
int16_t MiseEnPageTexteQt::NumeroPolice(const char* nom) {
    const QString famille = Famille(nom);
    if (famille.isEmpty())
        return 0;
    // Stopping at index 32765 makes 32766 the largest number, which fits in int16_t. Case is
    // ignored because Famille may return the table's spelling rather than the installed one.
    for (qsizetype i = 0; i < fFamilles.size() && i < 32766; ++i)
        if (fFamilles[i].compare(famille, Qt::CaseInsensitive) == 0)
            return int16_t(i + 1);
    return 0;
}

// Each attribute is set or cleared, so nothing of the font's former face remains. If both width
// bits are set, condensed wins.
void SetFace(QFont& police, int16_t face) {
    police.setBold((face & platform::kFaceGras) != 0);
    police.setItalic((face & platform::kFaceItalique) != 0);
    police.setUnderline((face & platform::kFaceSouligne) != 0);
    if ((face & platform::kFaceCondense) != 0)
        police.setStretch(QFont::Condensed);
    else if ((face & platform::kFaceEtendu) != 0)
        police.setStretch(QFont::Expanded);
    else
        police.setStretch(QFont::Unstretched);
}

// When the name resolves to no family, `police` is left as it was; Police then goes on with Qt's
// default font.
bool TryToSetFontTo(MiseEnPageTexteQt& service, QFont& police, const char* nom) {
    const QString famille = service.Famille(nom);
    if (famille.isEmpty())
        return false;
    police.setFamily(famille);
    return true;
}

QFont MiseEnPageTexteQt::Police(const char* nom, int16_t face) {
    QFont police;
    TryToSetFontTo(*this, police, nom);
    police.setPixelSize(kTailleMesure);
    // Hinting would round glyph shapes to the pixel grid at the measuring size, and scaling would
    // carry that error into every other size.
    police.setHintingPreference(QFont::PreferNoHinting);
    police.setKerning(true);
    SetFace(police, face);
    return police;
}

bool MiseEnPageTexteQt::AscentDescent(const char* nom, int16_t face, double taille, double& ascent,
                                      double& descent) {
    if (!Pret())
        return MiseEnPageAvanceFixe::AscentDescent(nom, face, taille, ascent, descent);
    const QFontMetricsF m(Police(nom, face));
    ascent = m.ascent() * taille / kTailleMesure;
    descent = m.descent() * taille / kTailleMesure;
    return ascent + descent > 0.0;
}

double MiseEnPageTexteQt::Largeur(const char* nom, int16_t face, double taille, const char* texte,
                                  int32_t longueur) {
    if (!Pret())
        return MiseEnPageAvanceFixe::Largeur(nom, face, taille, texte, longueur);
    if (texte == nullptr || longueur <= 0)
        return 0.0;
    const QFontMetricsF m(Police(nom, face));
    return m.horizontalAdvance(DepuisMacRoman(texte, longueur)) * taille / kTailleMesure;
}

// Returns the number of lines found, which can exceed `max`; only the first `max` are stored, and
// a null `lignes` just counts. Each line is stored as its start in the whole text and its width at
// size `taille`.
int32_t MiseEnPageTexteQt::Couper(const char16_t* texte, int32_t longueur, const char* nom,
                                  int16_t face, double taille, double largeurLigne,
                                  platform::LigneTexte* lignes, int32_t max) {
    // Written as a negation so that a NaN size is refused too.
    if (!Pret() || !(taille > 0.0))
        return MiseEnPageAvanceFixe::Couper(texte, longueur, nom, face, taille, largeurLigne,
                                            lignes, max);
    if (texte == nullptr || longueur < 0)
        longueur = 0;
    const QFont police = Police(nom, face);
    const double echelle = taille / kTailleMesure;
    const bool limite = largeurLigne > 0.0;
    // QTextLayout keeps widths in 26.6 fixed point: stay well inside it.
    const double largeurPx = limite ? std::min(largeurLigne / echelle, 1.0e7) : 1.0e7;
    int32_t n = 0;
    auto ligne = [&](int32_t debut, double w) {
        if (lignes != nullptr && n < max)
            lignes[n] = {debut, w};
        ++n;
    };
    QTextOption options;
    options.setWrapMode(limite ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    int32_t debut = 0;
    for (;;) {
        // Each turn handles one paragraph, from `debut` to the next return, line feed or end of
        // text.
        int32_t fin = debut;
        while (fin < longueur && texte[fin] != kRetour && texte[fin] != kSautLigne)
            ++fin;
        if (fin == debut) {
            // An empty paragraph still takes a line: with returns as breaks, "A", two returns and
            // "B" give lines starting at 0, 2 and 3.
            ligne(debut, 0.0);
        } else {
            QTextLayout layout(QString(reinterpret_cast<const QChar*>(texte + debut), fin - debut),
                               police);
            layout.setTextOption(options);
            layout.beginLayout();
            for (;;) {
                QTextLine l = layout.createLine();
                if (!l.isValid())
                    break;
                l.setLineWidth(largeurPx);
                // Qt counts from the start of the paragraph, so `debut` is added to get a position
                // in the whole text.
                ligne(debut + int32_t(l.textStart()), l.naturalTextWidth() * echelle);
            }
            layout.endLayout();
        }
        if (fin >= longueur)
            break;
        int32_t suite = fin + 1;
        // A return followed by a line feed is one break, not two.
        if (texte[fin] == kRetour && suite < longueur && texte[suite] == kSautLigne)
            ++suite;
        // A break that ends the text opens no further line: "A" and a return give one line.
        if (suite >= longueur)
            break;
        debut = suite;
    }
    return n < 1 ? 1 : n;
}

// Gives the corners of the box around a range of the layout's first line, turned about the start
// of its baseline, which lands on (x, y). Without any line the box is empty and the four corners
// fall on that point.
void MeasureRotatedTextImage(const QTextLayout& layout, int start, int length, double x, double y,
                             double rotation, QPointF coins[4]) {
    QRectF r;
    if (layout.lineCount() > 0) {
        const QTextLine l = layout.lineAt(0);
        const double a = l.cursorToX(start);
        const double b = l.cursorToX(start + length);
        // In right-to-left text the end of the range can lie left of its start, hence the min and
        // max.
        r = QRectF(QPointF(std::min(a, b), -l.ascent()), QPointF(std::max(a, b), l.descent()));
    }
    const QPointF k[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    const double t = rotation * M_PI / 180.0;
    const double c = std::cos(t);
    const double s = std::sin(t);
    // With y pointing down, a positive angle turns counterclockwise on screen: at 90 degrees the
    // point (10, 0) goes to (x, y - 10). The order stays top left, top right, bottom right, bottom
    // left of the unturned box.
    for (int i = 0; i < 4; ++i)
        coins[i] = QPointF(k[i].x() * c + k[i].y() * s + x, k[i].y() * c - k[i].x() * s + y);
}

}  // namespace kiv::qt
