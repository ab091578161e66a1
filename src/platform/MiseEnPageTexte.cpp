/*
 * Breaks text into lines and measures it by adding up one advance per character, as the default
 * behind a replaceable layout service. Line breaking works paragraph by paragraph, filling each
 * line as far as it goes before starting the next. Installing a service raises a generation
 * number, by which callers can tell that earlier measurements may be out of date. A separate
 * reader parses a text table that maps font names to lists of families.
 */
#include "platform/MiseEnPageTexte.h"

#include <fstream>

namespace kiv::platform {

namespace {

MiseEnPageAvanceFixe gDefaut;
MiseEnPageTexte* gService = nullptr;
uint32_t gGeneration = 1;

constexpr char16_t kRetour = 13;
constexpr char16_t kSautLigne = 10;

bool EstBlanc(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Carriage returns are trimmed too, so files with CR LF line ends read the same.
std::string Rogne(const std::string& s) {
    size_t a = 0;
    size_t b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    return s.substr(a, b - a);
}

}  // namespace

int32_t MiseEnPageAvanceFixe::Couper(const char16_t* texte, int32_t longueur, const char*, int16_t,
                                     double taille, double largeurLigne, LigneTexte* lignes,
                                     int32_t max) {
    // Null text is treated as empty, which still produces one line of width 0.
    if (texte == nullptr || longueur < 0)
        longueur = 0;
    int32_t n = 0;
    // Blanks at the end of a line do not count in its reported width.
    auto largeur = [&](int32_t a, int32_t b) {
        while (b > a && EstBlanc(texte[b - 1]))
            --b;
        double w = 0.0;
        for (int32_t k = a; k < b; ++k)
            w += Avance(texte[k], taille);
        return w;
    };
    // Lines past `max` are counted but not stored, so a call with null `lignes` just returns how
    // many there are.
    auto ligne = [&](int32_t debut, double w) {
        if (lignes != nullptr && n < max)
            lignes[n] = {debut, w};
        ++n;
    };
    const bool limite = largeurLigne > 0.0;
    int32_t debut = 0;
    for (;;) {
        int32_t fin = debut;
        while (fin < longueur && texte[fin] != kRetour && texte[fin] != kSautLigne)
            ++fin;
        // Soft breaks inside the paragraph [debut, fin).
        int32_t s = debut;
        for (;;) {
            double w = 0.0;
            int32_t k = s;
            int32_t apresBlanc = -1;
            while (k < fin) {
                const double avance = Avance(texte[k], taille);
                // A blank never forces a break; it may hang past the edge. Requiring k > s puts at
                // least one character on each line, without which a very narrow width would loop
                // forever.
                if (limite && k > s && !EstBlanc(texte[k]) && w + avance > largeurLigne)
                    break;
                w += avance;
                ++k;
                if (EstBlanc(texte[k - 1]))
                    apresBlanc = k;
            }
            if (k >= fin) {
                ligne(s, largeur(s, fin));
                break;
            }
            // Breaks after the last blank, or inside the word when the line has none. With
            // advances of 10 and a width of 50, "ab cdef" overflows at 'e'; the line is cut at 3
            // with width 20, and "cdef" follows with width 40.
            const int32_t coupure = apresBlanc > s && apresBlanc <= k ? apresBlanc : k;
            ligne(s, largeur(s, coupure));
            s = coupure;
        }
        if (fin >= longueur)
            break;
        // CR LF counts as one break, while two returns in a row leave an empty line between them.
        int32_t suite = fin + 1;
        if (texte[fin] == kRetour && suite < longueur && texte[suite] == kSautLigne)
            ++suite;
        // A return that ends the text starts no line of its own.
        if (suite >= longueur)
            break;
        debut = suite;
    }
    return n;
}

// Unlike the widths of broken lines, this one includes blanks at the end.
double MiseEnPageAvanceFixe::Largeur(const char*, int16_t, double taille, const char* texte,
                                     int32_t longueur) {
    double w = 0.0;
    for (int32_t k = 0; texte != nullptr && k < longueur; ++k)
        if (texte[k] != '\r' && texte[k] != '\n')
            w += Avance(static_cast<unsigned char>(texte[k]), taille);
    return w;
}

MiseEnPageTexte& GetMiseEnPageTexte() {
    return gService != nullptr ? *gService : gDefaut;
}

void SetMiseEnPageTexte(MiseEnPageTexte* service) {
    gService = service;
    // Rises even when the same service is installed again.
    ++gGeneration;
}

uint32_t GenerationMiseEnPageTexte() {
    return gGeneration;
}

// A file that cannot be opened gives an empty table; blank lines, '#' lines and lines without '='
// are skipped.
std::vector<CorrespondancePolice> LireTablePolices(const std::filesystem::path& fichier) {
    std::vector<CorrespondancePolice> table;
    std::ifstream in(fichier);
    std::string ligne;
    while (in && std::getline(in, ligne)) {
        ligne = Rogne(ligne);
        if (ligne.empty() || ligne[0] == '#')
            continue;
        const size_t egal = ligne.find('=');
        if (egal == std::string::npos)
            continue;
        CorrespondancePolice c;
        c.nom = Rogne(ligne.substr(0, egal));
        if (c.nom.empty() || c.nom.size() > 63)
            continue;
        std::string reste = ligne.substr(egal + 1);
        size_t pos = 0;
        // Empty pieces are dropped, so "A = B, , C" gives B and C. A name with no family after '='
        // still gets its entry.
        while (pos <= reste.size()) {
            size_t virgule = reste.find(',', pos);
            if (virgule == std::string::npos)
                virgule = reste.size();
            std::string f = Rogne(reste.substr(pos, virgule - pos));
            if (!f.empty())
                c.familles.push_back(f);
            pos = virgule + 1;
        }
        table.push_back(std::move(c));
    }
    return table;
}

}  // namespace kiv::platform
