// Builders of the files of earlier generations, field by field and
// big-endian as the Mac wrote them: the 3D drawing (header and 42-byte
// element records), the 2D drawing (header and variable-length records), a
// resource fork with its map, its AppleDouble sidecar and a string list;
// and the PC 3D drawing, little-endian as the PC wrote it. For the tests and
// the fuzz targets' seeds.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace anciens {

struct Octets {
    std::vector<uint8_t> b;
    Octets& BE16(int32_t v) {
        b.push_back(uint8_t((v >> 8) & 0xFF));
        b.push_back(uint8_t(v & 0xFF));
        return *this;
    }
    Octets& BE24(uint32_t v) {
        b.push_back(uint8_t((v >> 16) & 0xFF));
        return BE16(int32_t(v & 0xFFFF));
    }
    Octets& BE32(uint32_t v) {
        BE16(int32_t(v >> 16));
        return BE16(int32_t(v & 0xFFFF));
    }
    Octets& Ajoute(const std::vector<uint8_t>& o) {
        b.insert(b.end(), o.begin(), o.end());
        return *this;
    }
    void PoseBE16(size_t at, int32_t v) {
        b[at] = uint8_t((v >> 8) & 0xFF);
        b[at + 1] = uint8_t(v & 0xFF);
    }
};

inline uint32_t Code(const char (&s)[5]) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
           uint32_t(uint8_t(s[3]));
}

// One element record of a 3D drawing.
struct Element3D {
    struct Coin {
        int16_t x, y, bas, haut;
    };
    Coin coins[4] = {{0, 0, 0, 30}, {100, 0, 0, 30}, {100, 10, 0, 30}, {0, 10, 0, 30}};
    int16_t ouverture = 0;
    // Layer n (1-8) clears bit n - 1 of the 8-bit mask in bits 4-11; 9
    // clears none.
    int16_t masque = int16_t(0xFE << 4);
    int16_t couleur = 5;

    static int16_t MasqueCalque(int n) { return int16_t(((n >= 1 && n <= 8 ? (0xFF & ~(1 << (n - 1))) : 0xFF)) << 4); }

    void Ecrire(Octets& o) const {
        for (const Coin& c : coins)
            o.BE16(c.x).BE16(c.y).BE16(c.bas).BE16(c.haut);
        o.BE16(ouverture).BE16(0).BE16(masque).BE16(couleur).BE16(0);
    }
};

inline std::vector<uint8_t> Fichier3D(int32_t version, int32_t nbBlocs, const std::vector<Element3D>& elements) {
    Octets o;
    o.BE16(version).BE16(nbBlocs);
    for (const Element3D& e : elements)
        e.Ecrire(o);
    return o.b;
}

struct Ressource {
    uint32_t type;
    int16_t id;
    std::string nom;
    std::vector<uint8_t> donnees;
};

inline std::vector<uint8_t> ListeChaines(const std::vector<std::string>& chaines) {
    Octets o;
    o.BE16(int32_t(chaines.size()));
    for (const std::string& s : chaines) {
        o.b.push_back(uint8_t(s.size()));
        o.b.insert(o.b.end(), s.begin(), s.end());
    }
    return o.b;
}

// A resource fork: header, data, then the map (types in order of first
// appearance, their reference lists, the names).
inline std::vector<uint8_t> Fourche(const std::vector<Ressource>& ressources) {
    std::vector<uint32_t> types;
    std::map<uint32_t, std::vector<const Ressource*>> parType;
    for (const Ressource& r : ressources) {
        if (parType.find(r.type) == parType.end())
            types.push_back(r.type);
        parType[r.type].push_back(&r);
    }
    Octets donnees, noms;
    std::map<const Ressource*, std::pair<uint32_t, int32_t>> places;
    for (const Ressource& r : ressources) {
        int32_t nom = -1;
        if (!r.nom.empty()) {
            nom = int32_t(noms.b.size());
            noms.b.push_back(uint8_t(r.nom.size()));
            noms.b.insert(noms.b.end(), r.nom.begin(), r.nom.end());
        }
        places[&r] = {uint32_t(donnees.b.size()), nom};
        donnees.BE32(uint32_t(r.donnees.size())).Ajoute(r.donnees);
    }
    Octets carte;
    for (int i = 0; i < 24; ++i)
        carte.b.push_back(0);
    const size_t tailleTypes = 2 + 8 * types.size();
    size_t refs = tailleTypes;
    Octets listeTypes, listeRefs;
    listeTypes.BE16(int32_t(types.size()) - 1);
    for (uint32_t t : types) {
        const auto& rs = parType[t];
        listeTypes.BE32(t).BE16(int32_t(rs.size()) - 1).BE16(int32_t(refs));
        for (const Ressource* r : rs) {
            listeRefs.BE16(r->id).BE16(places[r].second < 0 ? 0xFFFF : places[r].second);
            listeRefs.b.push_back(0);
            listeRefs.BE24(places[r].first).BE32(0);
        }
        refs += 12 * rs.size();
    }
    carte.BE16(28).BE16(int32_t(28 + tailleTypes + listeRefs.b.size()));
    carte.Ajoute(listeTypes.b).Ajoute(listeRefs.b).Ajoute(noms.b);
    Octets f;
    f.BE32(16).BE32(uint32_t(16 + donnees.b.size())).BE32(uint32_t(donnees.b.size())).BE32(uint32_t(carte.b.size()));
    f.Ajoute(donnees.b).Ajoute(carte.b);
    return f.b;
}

// The AppleDouble sidecar holding the fork as its resource-fork entry.
inline std::vector<uint8_t> AppleDouble(const std::vector<uint8_t>& fourche) {
    Octets o;
    o.BE32(0x00051607).BE32(0x00020000);
    for (int i = 0; i < 16; ++i)
        o.b.push_back(0);
    o.BE16(1).BE32(2).BE32(26 + 12).BE32(uint32_t(fourche.size()));
    return o.Ajoute(fourche).b;
}

// --- 2D drawings ---

// A 2D record: head (type, 0-based layer, length counting the head), then
// the words from offset 4 and the bytes after them. `longueur` overrides
// the length stored in the head.
inline std::vector<uint8_t> Enreg2D(int type, int calque, const std::vector<int16_t>& mots,
                                    const std::vector<uint8_t>& suite = {}, int32_t longueur = -1) {
    Octets o;
    o.b.push_back(uint8_t(type));
    o.b.push_back(uint8_t(calque));
    o.BE16(0);
    for (int16_t m : mots)
        o.BE16(m);
    o.Ajoute(suite);
    o.PoseBE16(2, longueur >= 0 ? longueur : int32_t(o.b.size()));
    return o.b;
}

// The current attributes: line type and weight, colour channels (16 bits).
inline std::vector<uint8_t> Attributs2D(int typeTrait, int epaisseur, uint16_t r, uint16_t v, uint16_t b) {
    return Enreg2D(0, 0, {int16_t(typeTrait | (epaisseur << 2)), int16_t(r), int16_t(v), int16_t(b)});
}
inline std::vector<uint8_t> Segment2D(int calque, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return Enreg2D(1, calque, {0, y1, x1, y2, x2});
}
inline std::vector<uint8_t> Arc2D(int calque, int16_t cx, int16_t cy, int16_t rayon, int16_t a0, int16_t a1) {
    return Enreg2D(2, calque, {0, 0, 0, 0, 0, cy, cx, rayon, a0, a1});
}
// `longueur` overrides the record's length (the characters follow at 32).
inline std::vector<uint8_t> Texte2D(int calque, int16_t x, int16_t y, const std::string& texte, int16_t hauteur = 30,
                                    int16_t direction = 0, int16_t inclinaison = 0, int16_t interligne = 40,
                                    int32_t longueur = -1) {
    return Enreg2D(3, calque, {0, 0, 0, 0, 0, y, x, direction, inclinaison, hauteur, 0, interligne, 0, 0},
                   std::vector<uint8_t>(texte.begin(), texte.end()), longueur);
}
inline std::vector<uint8_t> Cotation2D(int calque, int16_t x, int16_t y, int16_t mesure, int16_t direction,
                                       int16_t hauteur, int16_t decalage) {
    return Enreg2D(4, calque, {0, y, x, 0, 0, mesure, direction, 0, hauteur, 7, decalage, 0, 0});
}
inline std::vector<uint8_t> Accessoire2DAncien(int calque, int16_t x, int16_t y, int16_t orientation,
                                               int16_t largeur, int16_t profondeur, int16_t numero) {
    return Enreg2D(5, calque, {0, 0, 0, 0, 0, y, x, orientation, largeur, profondeur, numero, 0, 0});
}
// A hatched polygon of those vertices (x, y); `n` overrides the count.
inline std::vector<uint8_t> Polygone2D(int calque, const std::vector<std::pair<int16_t, int16_t>>& sommets,
                                       int16_t genre = 0, int16_t espacement = 0, int16_t angle = 0,
                                       int16_t decalage = 0, int32_t n = -1) {
    Octets v;
    for (const auto& [x, y] : sommets)
        v.BE16(y).BE16(x);
    return Enreg2D(6, calque,
                   {0, 0, 0, 0, 0, int16_t(n >= 0 ? n : int32_t(sommets.size())), espacement, angle, decalage, genre,
                    0},
                   v.b);
}
inline std::vector<uint8_t> Cadre2D(int calque) { return Enreg2D(7, calque, std::vector<int16_t>(16, 0)); }
inline std::vector<uint8_t> Autre2D(int calque, int32_t taille) {
    return Enreg2D(8, calque, std::vector<int16_t>(size_t(taille - 4) / 2, 0));
}

// The records after the header; `taille` overrides the record area's size.
inline std::vector<uint8_t> Fichier2D(const std::vector<std::vector<uint8_t>>& records, int32_t version = 4,
                                      int64_t taille = -1) {
    Octets corps;
    for (const auto& r : records)
        corps.Ajoute(r);
    Octets o;
    o.BE32(uint32_t(version)).BE32(uint32_t(taille >= 0 ? taille : int64_t(corps.b.size())));
    return o.Ajoute(corps.b).b;
}

// An 'ACC1' resource: the two sizes, then the records as stored.
inline std::vector<uint8_t> RessourceACC1(int16_t w, int16_t h, const std::vector<std::vector<uint8_t>>& records) {
    Octets o;
    o.BE16(w).BE16(h);
    for (const auto& r : records)
        o.Ajoute(r);
    return o.b;
}

// --- PC 3D drawings (little-endian) ---

struct OctetsPC {
    std::vector<uint8_t> b;
    OctetsPC& LE16(int32_t v) {
        b.push_back(uint8_t(v & 0xFF));
        b.push_back(uint8_t((v >> 8) & 0xFF));
        return *this;
    }
    OctetsPC& LE32(int32_t v) {
        LE16(v & 0xFFFF);
        return LE16((v >> 16) & 0xFFFF);
    }
    OctetsPC& Zeros(size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
};

struct SommetPC {
    int32_t x = 0, y = 0, bas = 0, hauteur = 300;
};
struct BlocPC {
    int16_t sommets[4] = {0, 1, 2, 3};
    int16_t ouverture = 0;  // first opening, 0 none
};
struct OuverturePC {
    SommetPC coins[4];
    int16_t suivante = 0;
};
struct CalquePC {
    std::string nom = "Layer";
    std::vector<BlocPC> blocs;  // records 1 to NB
    std::vector<SommetPC> sommets;  // records 0 to NV
    std::vector<OuverturePC> ouvertures;  // records 1 to NO
    int16_t nbT = 0, nbC = 0;
    // Overrides of the counts stored in the head.
    int32_t nbB = -1, nbV = -1, nbO = -1;
};

// The 50-character signature: the version's digits at 37, 39 and 40.
inline std::string SignaturePC(int version) {
    std::string s(50, ' ');
    s.replace(0, 3, "DAO");
    s[37] = char('0' + version / 100 % 10);
    s[39] = char('0' + version / 10 % 10);
    s[40] = char('0' + version % 10);
    return s;
}

inline std::vector<uint8_t> FichierPC3D(int version, const std::vector<CalquePC>& calques, int32_t bas = 0,
                                        int32_t haut = 1, int32_t nbCalques = -1) {
    OctetsPC o;
    const std::string sig = SignaturePC(version);
    o.b.insert(o.b.end(), sig.begin(), sig.end());
    o.LE16(nbCalques >= 0 ? nbCalques : int32_t(calques.size()));
    o.LE32(1).LE32(2).LE32(3).LE32(4).LE32(5).LE32(bas).LE32(haut).LE32(0);
    for (const CalquePC& c : calques) {
        const int32_t nb = c.nbB >= 0 ? c.nbB : int32_t(c.blocs.size());
        const int32_t nv = c.nbV >= 0 ? c.nbV : int32_t(c.sommets.size()) - 1;
        const int32_t no = c.nbO >= 0 ? c.nbO : int32_t(c.ouvertures.size());
        o.LE16(0);
        std::string nom = c.nom;
        nom.resize(36, '\0');
        o.b.insert(o.b.end(), nom.begin(), nom.end());
        o.LE16(0).LE32(0).LE16(nb).LE16(nv).LE16(no).LE16(c.nbT).LE16(c.nbC);
        if (nb > 0) {
            o.Zeros(32);  // record 0
            for (const BlocPC& bl : c.blocs) {
                for (int16_t s : bl.sommets)
                    o.LE16(s);
                o.Zeros(22).LE16(bl.ouverture);
            }
        }
        if (nv > 0)
            for (const SommetPC& s : c.sommets)
                o.LE32(s.x).LE32(s.y).LE32(s.bas).LE32(s.hauteur).LE16(0);
        if (no > 0) {
            o.Zeros(108);
            for (const OuverturePC& ou : c.ouvertures) {
                for (const auto& k : ou.coins)
                    o.LE32(k.x);
                for (const auto& k : ou.coins)
                    o.LE32(k.y);
                for (const auto& k : ou.coins)
                    o.LE32(k.bas);
                for (const auto& k : ou.coins)
                    o.LE32(k.hauteur);
                o.Zeros(40).LE16(ou.suivante).Zeros(2);
            }
        }
        if (c.nbT > 0)
            o.Zeros(size_t(c.nbT + 1) * 26);
        if (c.nbC > 0)
            o.Zeros(size_t(c.nbC) * 100);
    }
    return o.b;
}

}  // namespace anciens
