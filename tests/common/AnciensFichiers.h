// Builders of the files of earlier generations, field by field and
// big-endian as the Mac wrote them: the 3D drawing (header and 42-byte
// element records), a resource fork with its map, its AppleDouble sidecar
// and a string list. For the tests and the fuzz targets' seeds.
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

}  // namespace anciens
