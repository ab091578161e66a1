/*
 * Turns the menu text into menus and items, and maps Command-key combinations to fixed menu
 * positions. ChargerMenusKiV reads the file and passes its text to LireMenusKiV, which cuts it
 * into lines; LireLigne then interprets each one with a Lecteur and adds to the last menu opened.
 * Reading is all or nothing: one refused line empties the result. CommandKeyMenuItem stands apart
 * and uses its own tables, not the menus read.
 */
#include "application/MenusKiV.h"

#include "platform/Folders.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Limits on what a menu file may hold: 1,048,576 bytes, 64 menus, 256 items in each menu,
// separators included.
constexpr size_t kTailleMax = 1 << 20;
constexpr size_t kMaxMenus = 64;
constexpr size_t kMaxItems = 256;

// A cursor over one line. It moves only forward, and a failed read does not put it back, so the
// caller must give up the line. It holds a view: the text has to outlive it.
class Lecteur {
public:
    explicit Lecteur(std::string_view l) : fL(l) {}
    void Blancs() {
        while (fP < fL.size() && (fL[fP] == ' ' || fL[fP] == '\t'))
            ++fP;
    }
    bool Fin() {
        Blancs();
        return fP >= fL.size();
    }
    bool Mot(std::string& out) {
        Blancs();
        const size_t d = fP;
        while (fP < fL.size() && fL[fP] != ' ' && fL[fP] != '\t')
            ++fP;
        out.assign(fL.substr(d, fP - d));
        return !out.empty();
    }
    template <class T>
    bool Nombre(T& out, T min, T max) {
        std::string m;
        if (!Mot(m))
            return false;
        long long v = 0;
        const auto r = std::from_chars(m.data(), m.data() + m.size(), v);
        // The whole word must be a number within the range, checked before it is narrowed to T:
        // "12a" is refused, and so is 40000 for a maximum of 32767.
        if (r.ec != std::errc() || r.ptr != m.data() + m.size() || v < min || v > max)
            return false;
        out = static_cast<T>(v);
        return true;
    }
    bool Texte(std::string& out) {
        Blancs();
        if (fP >= fL.size() || fL[fP] != '"')
            return false;
        ++fP;
        out.clear();
        while (fP < fL.size() && fL[fP] != '"') {
            // A backslash may stand only before a quote or another backslash, and the character
            // after it is kept as it is; any other escape refuses the line.
            if (fL[fP] == '\\') {
                if (++fP >= fL.size() || (fL[fP] != '"' && fL[fP] != '\\'))
                    return false;
            }
            out += fL[fP++];
        }
        if (fP >= fL.size())
            return false;
        ++fP;
        return true;
    }

private:
    std::string_view fL;
    size_t fP = 0;
};

bool LireLigne(std::string_view ligne, std::vector<MenuKiV>& menus) {
    Lecteur l(ligne);
    // Blank lines and lines whose first visible character is # are accepted and add nothing. A #
    // further on is no comment: after "separator" it refuses the line.
    if (l.Fin() || ligne.find_first_not_of(" \t") == std::string_view::npos ||
        ligne[ligne.find_first_not_of(" \t")] == '#')
        return true;
    std::string mot;
    l.Mot(mot);
    if (mot == "menu") {
        MenuKiV m;
        if (menus.size() >= kMaxMenus || !l.Nombre<int16_t>(m.numero, 1, 32767) || !l.Texte(m.titre) || !l.Fin())
            return false;
        menus.push_back(std::move(m));
        return true;
    }
    if (menus.empty() || menus.back().items.size() >= kMaxItems)
        return false;
    if (mot == "separator") {
        ItemMenuKiV it;
        // A separator has no number in the text, so it takes the next place in order: after three
        // entries its position is 4. An item's position is the one written, not checked against
        // its neighbours.
        it.position = static_cast<int16_t>(menus.back().items.size() + 1);
        menus.back().items.push_back(it);
        // The separator is already added when trailing text refuses the line; LireMenusKiV clears
        // the menus then, so it does not remain.
        return l.Fin();
    }
    if (mot != "item")
        return false;
    ItemMenuKiV it;
    if (!l.Nombre<int16_t>(it.position, 1, 32767) || !l.Nombre<int32_t>(it.commande, 1, 0x7FFFFFFF) ||
        !l.Texte(it.texte))
        return false;
    if (!l.Fin()) {
        if (!l.Mot(mot) || mot != "key" || !l.Texte(it.touches) || !l.Fin())
            return false;
    }
    menus.back().items.push_back(std::move(it));
    return true;
}

}  // namespace

bool LireMenusKiV(std::string_view texte, std::vector<MenuKiV>& menus, int* ligneFautive) {
    menus.clear();
    if (texte.size() > kTailleMax) {
        if (ligneFautive != nullptr)
            *ligneFautive = 0;
        return false;
    }
    int n = 0;
    while (!texte.empty()) {
        ++n;
        const size_t fin = texte.find('\n');
        std::string_view ligne = texte.substr(0, fin);
        texte = fin == std::string_view::npos ? std::string_view{} : texte.substr(fin + 1);
        // Drops the carriage return of a file with CRLF line ends, which would otherwise be read
        // as part of the last word.
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.remove_suffix(1);
        if (!LireLigne(ligne, menus)) {
            menus.clear();
            if (ligneFautive != nullptr)
                *ligneFautive = n;
            return false;
        }
    }
    return true;
}

std::vector<MenuKiV> ChargerMenusKiV() {
    std::ifstream in(kiv::platform::ResourceFile("menus.txt"), std::ios::binary);
    std::vector<MenuKiV> menus;
    if (!in)
        return menus;
    std::string texte;
    char buf[4096];
    // The last read usually falls short of the buffer and fails, yet its bytes count: gcount keeps
    // them.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        texte.append(buf, static_cast<size_t>(in.gcount()));
        if (texte.size() > kTailleMax)
            return menus;
    }
    LireMenusKiV(texte, menus);
    return menus;
}

bool CommandKeyMenuItem(bool shift, bool option, bool control, char key, int16_t& menu, int16_t& item) {
    struct Ligne {
        char key;
        int16_t menu, item;
    };
    auto chercher = [&](std::initializer_list<Ligne> table) {
        for (const Ligne& l : table)
            if (l.key == key) {
                menu = l.menu;
                item = l.item;
                return true;
            }
        return false;
    };
    // Comes before the tables, so that Shift held as well does not turn this into the Shift entry
    // for d.
    if (control && option && key == 'd') {
        menu = 6;
        item = 1;
        return true;
    }
    // The tables are tried in the order Shift, Option, Control, and the first match wins: Shift
    // and Option with a give menu 3 item 10, not item 11. Without a match, menu and item stay
    // untouched.
    if (shift && chercher({{'a', 3, 10}, {'d', 8, 1}, {'e', 6, 6}, {'n', 66, 2}, {'p', 2, 11}, {'r', 6, 4},
                           {'s', 2, 6}, {'w', 6, 3}, {'z', 6, 9}}))
        return true;
    if (option && chercher({{'a', 3, 11}, {'b', 3, 15}, {'c', 5, 4}, {'m', 5, 3}, {'n', 5, 1}, {'p', 5, 7},
                            {'u', 5, 6}, {'w', 5, 5}, {'z', 3, 2}}))
        return true;
    if (control && chercher({{'a', 6, 7}, {'e', 3, 24}}))
        return true;
    return false;
}
