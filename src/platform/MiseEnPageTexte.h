// The system's text layout as the core sees it: the font menu (the stored
// font names of the font table resource, then the installed families), font
// numbers of this run, font ascent and descent, line breaking and line
// widths.
//
// Font names stored in documents are Mac Roman and are mapped to installed
// families through the resource "fonts.txt" (see LireTablePolices). Font
// numbers are this run's own: they identify a family while the program runs
// and are never written to a file.
//
// The headless default knows no font: its menu is empty, no font can be
// measured for its ascent, and it lays texts out with a fixed advance of
// half the text size per character. The application installs the real one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kiv::platform {

// One laid-out line: its start in 16-bit units from the start of the text,
// and its unjustified width in points (trailing blanks and the ending
// return not counted).
struct LigneTexte {
    int32_t debut = 0;
    double largeur = 0.0;
};

// Face bits of a text style.
inline constexpr int16_t kFaceGras = 0x1;
inline constexpr int16_t kFaceItalique = 0x2;
inline constexpr int16_t kFaceSouligne = 0x4;
inline constexpr int16_t kFaceCondense = 0x20;
inline constexpr int16_t kFaceEtendu = 0x40;

class MiseEnPageTexte {
public:
    virtual ~MiseEnPageTexte() = default;

    // The items of the font menu in order, Mac Roman.
    virtual std::vector<std::string> MenuPolices() = 0;
    // The number of the family a name (stored name or installed family)
    // stands for; 0 for a name that is not installed.
    virtual int16_t NumeroPolice(const char* nom) = 0;
    // Ascent and descent of the named font at `taille` points; a name that
    // is not installed is measured with the default font. False when no
    // font can be measured.
    virtual bool AscentDescent(const char* nom, int16_t face, double taille, double& ascent,
                               double& descent) = 0;
    // Lays out the UTF-16 text in the named font (the default font when the
    // name is not installed) at `taille` points. Lines end after each
    // carriage return or line feed (a return followed by a line feed ends
    // one line) and where a line would grow wider than `largeurLigne`
    // points (at a blank when the line has one, else between characters;
    // never before the first character of a line); `largeurLigne` 0 or less
    // means no limit. Writes the first `max` lines to `lignes` and answers
    // the number of lines, at least 1.
    virtual int32_t Couper(const char16_t* texte, int32_t longueur, const char* nom, int16_t face,
                           double taille, double largeurLigne, LigneTexte* lignes, int32_t max) = 0;
    // Width in points of one line of Mac Roman text.
    virtual double Largeur(const char* nom, int16_t face, double taille, const char* texte,
                           int32_t longueur) = 0;
};

// Lays texts out with an advance per character (Avance) and the breaking
// rules of Couper. The headless default: half the size per character.
class MiseEnPageAvanceFixe : public MiseEnPageTexte {
public:
    std::vector<std::string> MenuPolices() override { return {}; }
    int16_t NumeroPolice(const char*) override { return 0; }
    bool AscentDescent(const char*, int16_t, double, double&, double&) override { return false; }
    int32_t Couper(const char16_t* texte, int32_t longueur, const char* nom, int16_t face,
                   double taille, double largeurLigne, LigneTexte* lignes, int32_t max) override;
    double Largeur(const char* nom, int16_t face, double taille, const char* texte,
                   int32_t longueur) override;

protected:
    // The advance of one character (returns and line feeds excluded).
    virtual double Avance(char16_t, double taille) { return taille / 2.0; }
};

// The service in use; the headless default unless another is installed.
// The object given stays the caller's; nullptr restores the default. Each
// change of service gives a new generation number, so that layouts cached
// with an older service are laid out again.
MiseEnPageTexte& GetMiseEnPageTexte();
void SetMiseEnPageTexte(MiseEnPageTexte* service);
uint32_t GenerationMiseEnPageTexte();

// One line of the font table resource: a stored font name (Mac Roman, at
// most 63 characters) and the installed families it stands for, in order of
// preference.
struct CorrespondancePolice {
    std::string nom;
    std::vector<std::string> familles;
};

// Reads the font table resource: one font per line, "Name = Family, Family";
// blank lines and lines starting with '#' are skipped; a line without '=',
// without a name or with a name over 63 characters is skipped. Empty when
// the file cannot be read.
std::vector<CorrespondancePolice> LireTablePolices(const std::filesystem::path& fichier);

}  // namespace kiv::platform
