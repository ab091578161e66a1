/*
 * Converts a list of text styles to a text of "key: value" lines and back, and runs the import and
 * export commands around that. In reading, the first word of a line selects the key and the rest
 * is applied to the current style; only a name line moves on to another style. Names fill the list
 * by position, overwriting existing styles first and appending once these run out. The conversions
 * work on memory alone, the file functions add reading and saving, and TextStylesImportExportText
 * adds the dialogs, the modified mark and the error message.
 */
#include "exchange/FichierStylesTexte.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "elements/StyleTexte.h"
#include "exchange/EcritureTexte.h"
#include "foundation/Alerte.h"
#include "foundation/BDate.h"
#include "foundation/TFileText.h"
#include "foundation/TKivFile.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>

namespace pf = kiv::platform;

namespace {

// Lines are read 253 characters at a time at most, as the format always
// was: a longer line goes on as a line of its own.
constexpr size_t kLigneMax = 253;
constexpr size_t kNomMax = 32;
constexpr size_t kPoliceMax = 64;
constexpr uint32_t kTypeTexte = FourCC("TEXT");
constexpr uint32_t kCreateur = FourCC("KIV1");

bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The words of a line, as scanf's "%s" finds them.
std::string_view Mot(std::string_view ligne, size_t& pos) {
    // On return pos is just past the word, ready for the next call. At the end of the line the
    // word is empty. The view points into the line and is valid only as long as it.
    while (pos < ligne.size() && Blanc(ligne[pos]))
        ++pos;
    const size_t debut = pos;
    while (pos < ligne.size() && !Blanc(ligne[pos]))
        ++pos;
    return ligne.substr(debut, pos - debut);
}

// The rest of the line from its second word, cut at the line's end and at
// `max` characters; empty when the line has no second word.
std::string Reste(std::string_view ligne, size_t apresPremier, size_t max) {
    size_t pos = apresPremier;
    const std::string_view second = Mot(ligne, pos);
    if (second.empty())
        return {};
    // Steps back to where the second word starts, so that blanks inside a value survive: "Name:
    // Times New Roman" gives "Times New Roman", not "Times".
    std::string_view reste = ligne.substr(pos - second.size());
    reste = reste.substr(0, reste.find('\n'));
    // A file saved with carriage returns keeps none in its names.
    while (!reste.empty() && reste.back() == '\r')
        reste.remove_suffix(1);
    return std::string(reste.substr(0, max));
}

// from_chars refuses a leading plus sign, so it is removed first. Characters after the number are
// ignored ("1.5mm" gives 1.5), the decimal sign is a point whatever the locale, and infinities and
// NaN are refused. On failure v keeps its value.
bool Reel(std::string_view mot, double& v) {
    if (!mot.empty() && mot.front() == '+')
        mot.remove_prefix(1);
    double x = 0;
    const auto r = std::from_chars(mot.data(), mot.data() + mot.size(), x);
    if (r.ec != std::errc() || r.ptr == mot.data() || !std::isfinite(x))
        return false;
    v = x;
    return true;
}

// Parsed as a long so that the range can be tested before narrowing: 40000 is refused instead of
// wrapping to a negative number. "12.7" gives 12, and v is untouched on failure.
bool Court(std::string_view mot, int16_t& v) {
    if (!mot.empty() && mot.front() == '+')
        mot.remove_prefix(1);
    long x = 0;
    const auto r = std::from_chars(mot.data(), mot.data() + mot.size(), x);
    if (r.ec != std::errc() || r.ptr == mot.data() || x < std::numeric_limits<int16_t>::min() ||
        x > std::numeric_limits<int16_t>::max())
        return false;
    v = static_cast<int16_t>(x);
    return true;
}

enum class Cle { Style, Nom, PlateForme, Version, Hauteur, Interligne, Rapport, Face, Attache, Encadrement,
                 PoliceMac, PoliceDos, Aucune };
constexpr struct {
    const char* texte;
    Cle cle;
} kCles[] = {{"STYLE[]", Cle::Style},          {"Name", Cle::Nom},
             {"PlateForme", Cle::PlateForme},  {"Version", Cle::Version},
             {"HauteurTexte", Cle::Hauteur},   {"Interligne", Cle::Interligne},
             {"LargeurSurHauteur", Cle::Rapport}, {"Face", Cle::Face},
             {"AttachPt", Cle::Attache},       {"TypeEncadrement", Cle::Encadrement},
             {"MacPoliceName", Cle::PoliceMac}, {"DosPoliceName", Cle::PoliceDos}};

// The word without its last character (the colon) names the key, or the
// beginning of one.
Cle Trouver(std::string_view mot) {
    // The word must not be empty. Its last character is dropped without a look at what it is, so
    // "FIN" is searched as "FI", matches no key and reaches the end test in LireStylesTexte.
    const std::string_view sans = mot.substr(0, mot.size() - 1);
    // The first match in table order wins, so the order settles shared beginnings: "P:" means
    // PlateForme. A one-character word leaves nothing to compare and falls on STYLE[], which the
    // reader skips.
    for (const auto& k : kCles) {
        const std::string_view cle = k.texte;
        // One more than the key's length is enough to detect a word that is too long: "Inter:" is
        // accepted for Interligne with n = 5, while "Interlignes:" gives n = 11 against 10 and is
        // refused.
        const size_t n = std::min(sans.size(), cle.size() + 1);
        if (sans.substr(0, n) == cle.substr(0, std::min(n, cle.size())) && n <= cle.size())
            return k.cle;
    }
    return Cle::Aucune;
}

}  // namespace

namespace kiv::exchange {

// Each style is written under its position in the list, and a missing one leaves a gap in the
// numbers. The reader ignores these numbers and goes by the order of the names. A null date leaves
// the session line without one.
std::string EcrireStylesTexte(STxtListe& liste, const char* date) {
    std::string t;
    t += "//Session : ";
    t += date != nullptr ? date : "";
    t += "\n\n//\tSTYLE[]: number\n";
    EcritureTexte n;
    // Both helpers share one buffer, emptied before each use, and end the line themselves. That is
    // why the label after a number starts with a tab, while the label after a plain text starts
    // with a newline.
    const auto nombre = [&n, &t](double v) {
        n.Vider();
        n.Fixe(v, 3);
        t.append(n.Donnees(), n.Taille());
        t += '\n';
    };
    const auto entier = [&n, &t](int64_t v) {
        n.Vider();
        n.Entier(v);
        t.append(n.Donnees(), n.Taille());
        t += '\n';
    };
    const bool verrouillee = liste.IsLocked();
    for (uint32_t i = 1; i <= liste.GetNbElem(); ++i) {
        StyleTexte* s = liste.GetStyle(i);
        if (s == nullptr)
            continue;
        t += "STYLE[]: ";
        entier(i);
        t += "\tName:\t\t\t\t\t\t";
        t += s->GetNom();
        t += "\n\tPlateForme:\t\t\t\t";
        t += s->GetPlateForme();
        t += "\n\tVersion:\t\t\t\t\t";
        entier(s->GetVersion());
        t += "\tHauteurTexte:\t\t\t";
        nombre(s->GetHauteurTexte());
        t += "\tInterligne:\t\t\t\t";
        nombre(s->GetInterligne());
        t += "\tLargeurSurHauteur:\t";
        nombre(s->GetLargeurSurHauteur());
        t += "\tFace:\t\t\t\t\t\t";
        entier(s->GetFace());
        t += "\tAttachPt:\t\t\t\t";
        entier(s->GetAttachPt());
        t += "\tTypeEncadrement:\t\t";
        entier(s->GetTypeEncadrement());
        t += "\tMacPoliceName:\t\t\t";
        t += s->GetPoliceName('M');
        t += "\n\tDosPoliceName:\t\t\t";
        t += s->GetPoliceName('D');
        t += '\n';
    }
    if (!verrouillee)
        liste.Unlock();
    t += "\nFIN\n";
    return t;
}

// Returns how many names were applied, whether to existing or to new styles. With two styles in
// the list and three names in the text, the first two names go to styles 1 and 2, the third
// appends style 3, and the result is 3.
int32_t LireStylesTexte(STxtListe& liste, const char* texte, size_t taille) {
    const bool verrouillee = liste.IsLocked();
    // Position the next name will take. It moves only when a name is accepted, so it stays in step
    // with the number of names read.
    uint32_t compteur = 1;
    uint32_t courant = 0;  // the style being filled, 0 before the first name
    int32_t nommes = 0;
    size_t pos = 0;
    while (pos < taille) {
        const std::string_view vue = NextTextLine(texte, taille, pos, kLigneMax);
        if (vue.size() < 4)
            continue;
        size_t p = 0;
        const std::string_view mot = Mot(vue, p);
        if (mot.empty() || mot.front() == '/')
            continue;
        const Cle cle = Trouver(mot);
        if (cle == Cle::Aucune) {
            // The end mark stops the reading and whatever follows it is ignored. Other unknown
            // words cost only their own line.
            if (mot.substr(0, 3) == "FIN")
                break;
            continue;
        }
        // Neither line changes the list: the style's number is replaced by the count of names, and
        // the version is not applied.
        if (cle == Cle::Style || cle == Cle::Version)
            continue;
        if (cle == Cle::Nom) {
            const std::string nom = Reste(vue, p, kNomMax);
            if (nom.empty())
                continue;
            if (compteur > liste.GetNbElem()) {
                StyleTexte* s = liste.Construire<StyleTexte>();
                if (s == nullptr)
                    break;
                // The new style was built in the list's own storage and counts as an entry only
                // after this call. When it is refused (id 0) it is destroyed by hand, not deleted,
                // and reading stops with the styles handled so far kept.
                const uint32_t id = liste.AjouterNouveau();
                if (id == 0) {
                    s->~StyleTexte();
                    break;
                }
                courant = id;
            } else {
                courant = compteur;
            }
            ++compteur;
            ++nommes;
            // The style is looked up by id here and again for each value line, so no pointer is
            // held across an append.
            if (StyleTexte* s = liste.GetStyle(courant))
                s->SetName(nom.c_str());
            continue;
        }
        // Values that come before the first name have no style to go to and are dropped.
        StyleTexte* s = courant != 0 ? liste.GetStyle(courant) : nullptr;
        if (s == nullptr)
            continue;
        // A copy of the position, because the font names below are read again from p to get the
        // whole rest of the line and not just one word.
        size_t q = p;
        const std::string_view valeur = Mot(vue, q);
        if (valeur.empty())
            continue;
        double r = 0;
        int16_t e = 0;
        switch (cle) {
            // Only the first character counts, so "Mac" sets 'M'.
            case Cle::PlateForme: s->SetPlateForme(valeur.front()); break;
            // A value that does not parse leaves the style's present one in place, here and in the
            // numeric cases below.
            case Cle::Hauteur: if (Reel(valeur, r)) s->SetHauteurTexte(r); break;
            case Cle::Interligne: if (Reel(valeur, r)) s->SetInterligne(r); break;
            case Cle::Rapport: if (Reel(valeur, r)) s->SetLargeurSurHauteur(r); break;
            case Cle::Face: if (Court(valeur, e)) s->SetFace(e); break;
            case Cle::Attache: if (Court(valeur, e)) s->SetAttachPt(e); break;
            case Cle::Encadrement: if (Court(valeur, e)) s->SetTypeEncadrement(e); break;
            case Cle::PoliceMac: s->SetPoliceName(Reste(vue, p, kPoliceMax).c_str(), 'M'); break;
            case Cle::PoliceDos: s->SetPoliceName(Reste(vue, p, kPoliceMax).c_str(), 'D'); break;
            default: break;
        }
    }
    if (!verrouillee)
        liste.Unlock();
    return nommes;
}

int16_t EcrireFichierStylesTexte(STxtListe& liste, const std::filesystem::path& file) {
    // The whole text is built before the save begins.
    return SaveTextByReplacing(file, ".kivsave", kTypeTexte, kCreateur, EcrireStylesTexte(liste, DateAndTimeStr()));
}

int16_t LireFichierStylesTexte(STxtListe& liste, const std::filesystem::path& file, int32_t* nommes) {
    std::string texte;
    if (const int16_t err =
            ReadWholeFile(file, kTypeTexte, kCreateur, kTailleMaxFichierStyles, kFichierStylesTropGrand, texte);
        err != 0)
        return err;
    // Reached only when the file was read in full, so a read error leaves both the list and the
    // caller's count as they were.
    const int32_t n = LireStylesTexte(liste, texte.data(), texte.size());
    if (nommes != nullptr)
        *nommes = n;
    return 0;
}

int16_t TextStylesImportExportText(TKivDoc& doc, uint32_t mode) {
    BaseDD* base = doc.GetBase();
    // The cast is unchecked: the base's text style list must really be an STxtListe.
    auto* liste = base != nullptr ? static_cast<STxtListe*>(base->GetListeStyleTxt()) : nullptr;
    if (liste == nullptr || (mode != kModeLire && mode != kModeEcrire))
        return 0;
    pf::UserInteraction& ui = pf::GetUserInteraction();
    std::filesystem::path chosen;
    int16_t err = 0;
    if (mode == kModeLire) {
        if (ui.OpenFile("Import text styles from:", {}, chosen) != pf::DialogResult::Chosen)
            return 0;
        int32_t nommes = 0;
        err = LireFichierStylesTexte(*liste, chosen, &nommes);
        // A file without a single usable name changes no style, so the base is not marked.
        if (err == 0 && nommes > 0)
            base->Modified(1);
    } else {
        if (ui.SaveFile(GetKivMessage(kMessageExporterStyles), GetKivMessage(kMessageNomStyles), chosen) !=
            pf::DialogResult::Chosen)
            return 0;
        err = EcrireFichierStylesTexte(*liste, chosen);
    }
    // Errors are shown here as well as returned. A cancelled dialog, a missing list or an unknown
    // mode returns 0 without a message, just like a success.
    if (err != 0)
        Question1("\"%s\" could not be %s (error %d).", chosen.filename().string().c_str(),
                  mode == kModeLire ? "read" : "saved", static_cast<int>(err));
    return err;
}

}  // namespace kiv::exchange
