/*
 * Finds the resource fork that belongs to a file, checks it and copies its resources into memory.
 * Open picks a sidecar and reads it whole; OpenAppleDouble narrows those bytes to the fork entry,
 * and OpenBytes parses the map. Each of the three empties the object first and fills fResources
 * only once the entire map has passed, so a refused fork leaves no resources. Count, Get and
 * GetInd then search that list in map order, while GetIndString works on the bytes of one
 * resource.
 */
#include "platform/ResourceFork.h"

#include <fstream>

#include "platform/DataFork.h"
#include <system_error>

namespace kiv::platform {

namespace {

// A fork larger than this is not a drawing's: refused rather than read.
constexpr uintmax_t kTailleMax = uintmax_t(64) << 20;
constexpr uint32_t kAppleDoubleMagic = 0x00051607;
constexpr uint32_t kEntreeRessources = 2;

// Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 as an int
// would reach the sign bit. The readers check no bounds; callers do that first.
uint32_t Lire32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t Lire16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t Lire24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]); }

// Whether [debut, debut + n) lies within size bytes.
bool Dedans(uint64_t debut, uint64_t n, size_t size) { return debut <= size && n <= size - debut; }

}  // namespace

std::optional<std::filesystem::path> ResourceFork::Sidecar(const std::filesystem::path& file) {
    const std::filesystem::path dossier = file.parent_path();
    const std::string nom = file.filename().string();
    std::error_code ec;
    // A candidate that cannot be examined counts as absent, because the error code form does not
    // throw, and the next one is tried.
    for (const std::filesystem::path& p :
         {dossier / ("._" + nom), dossier / "__MACOSX" / ("._" + nom), dossier / (nom + ".rsrc")})
        if (std::filesystem::is_regular_file(p, ec))
            return p;
    return std::nullopt;
}

int16_t ResourceFork::Open(const std::filesystem::path& file) {
    Close();
    fOuvert = false;
    const std::optional<std::filesystem::path> p = Sidecar(file);
    if (!p)
        return resFNotFound;
    std::error_code ec;
    const uintmax_t taille = std::filesystem::file_size(*p, ec);
    if (ec)
        return fnfErr;
    if (taille > kTailleMax)
        return resourceMapErr;
    // An empty file reads without error here and is refused afterwards by the size checks.
    std::vector<uint8_t> octets(static_cast<size_t>(taille));
    std::ifstream in(*p, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(octets.data()), std::streamsize(octets.size())))
        return ioErr;
    // The name decides the format: a "._" prefix means an AppleDouble wrapper, otherwise the bytes
    // are the fork itself.
    if (p->filename().string().rfind("._", 0) == 0)
        return OpenAppleDouble(octets.data(), octets.size());
    return OpenBytes(octets.data(), octets.size());
}

int16_t ResourceFork::OpenAppleDouble(const uint8_t* b, size_t size) {
    Close();
    fOuvert = false;
    if (b == nullptr || size < 26 || Lire32(b) != kAppleDoubleMagic)
        return resourceMapErr;
    const uint16_t n = Lire16(b + 24);
    // Entries are 12 bytes each after the 26-byte header, so two entries need a file of at least
    // 50 bytes.
    if (!Dedans(26, uint64_t(n) * 12, size))
        return resourceMapErr;
    for (uint16_t i = 0; i < n; ++i) {
        const uint8_t* e = b + 26 + size_t(i) * 12;
        if (Lire32(e) != kEntreeRessources)
            continue;
        const uint32_t debut = Lire32(e + 4), longueur = Lire32(e + 8);
        if (!Dedans(debut, longueur, size))
            return resourceMapErr;
        // Offsets inside the fork count from its own start, hence the shifted pointer. The first
        // matching entry settles the result.
        return OpenBytes(b + debut, longueur);
    }
    return resFNotFound;
}

int16_t ResourceFork::OpenBytes(const uint8_t* b, size_t size) {
    Close();
    fOuvert = false;
    // Header: data offset, map offset, data length, map length.
    if (b == nullptr || size < 16)
        return resourceMapErr;
    const uint32_t donnees = Lire32(b), carte = Lire32(b + 4), lgDonnees = Lire32(b + 8), lgCarte = Lire32(b + 12);
    // 30 bytes reach just past the two offsets read at 24 and 26 and the two bytes after them.
    if (!Dedans(donnees, lgDonnees, size) || !Dedans(carte, lgCarte, size) || lgCarte < 30)
        return resourceMapErr;
    const uint8_t* m = b + carte;
    const uint16_t offTypes = Lire16(m + 24), offNoms = Lire16(m + 26);
    if (!Dedans(offTypes, 2, lgCarte))
        return resourceMapErr;
    const uint8_t* types = m + offTypes;
    // Counts are stored less one: 0 means one type. The sum is kept in 32 bits so that 0xFFFF
    // becomes 0x10000 instead of wrapping to 0.
    const uint32_t nbTypes = uint32_t(Lire16(types)) + 1;
    // An empty map stores -1.
    if (nbTypes == 0x10000) {
        fOuvert = true;
        return 0;
    }
    if (!Dedans(uint64_t(offTypes) + 2, uint64_t(nbTypes) * 8, lgCarte))
        return resourceMapErr;
    std::vector<Resource> lues;
    // Each reference and each resource's data has its own place in a fork
    // that holds together: type lists that share references, or references
    // that share data, could otherwise make a small fork read as billions
    // of resources.
    uint64_t nbRefs = 0, octetsLus = 0;
    for (uint32_t t = 0; t < nbTypes; ++t) {
        const uint8_t* e = types + 2 + t * 8;
        const uint32_t type = Lire32(e);
        const uint32_t nb = uint32_t(Lire16(e + 4)) + 1;
        // Reference lists are placed from the start of the type list, not of the map: with the
        // type list at 28 and a stored offset of 10, the references start at 38.
        const uint64_t refs = uint64_t(offTypes) + Lire16(e + 6);
        nbRefs += nb;
        // The total runs over all types: a 100-byte map has room for 8 references (96 bytes), so a
        // ninth (108) refuses the fork.
        if (!Dedans(refs, uint64_t(nb) * 12, lgCarte) || nbRefs * 12 > lgCarte)
            return resourceMapErr;
        for (uint32_t r = 0; r < nb; ++r) {
            const uint8_t* ref = m + refs + r * 12;
            Resource res;
            res.type = type;
            res.id = static_cast<int16_t>(Lire16(ref));
            const uint16_t offNom = Lire16(ref + 2);
            if (offNom != 0xFFFF) {
                const uint64_t n = uint64_t(offNoms) + offNom;
                // The length byte must itself lie in the map before it is read to check the
                // characters after it.
                if (!Dedans(n, 1, lgCarte) || !Dedans(n + 1, m[n], lgCarte))
                    return resourceMapErr;
                res.name.assign(reinterpret_cast<const char*>(m + n + 1), m[n]);
            }
            const uint64_t d = uint64_t(Lire24(ref + 5));
            if (!Dedans(d, 4, lgDonnees))
                return resourceMapErr;
            const uint32_t lg = Lire32(b + donnees + d);
            // The 4 length bytes count too, so even empty resources use up the allowance.
            octetsLus += uint64_t(lg) + 4;
            if (!Dedans(d + 4, lg, lgDonnees) || octetsLus > lgDonnees)
                return resourceMapErr;
            res.data.assign(b + donnees + d + 4, b + donnees + d + 4 + lg);
            lues.push_back(std::move(res));
        }
    }
    fResources = std::move(lues);
    fOuvert = true;
    return 0;
}

int16_t ResourceFork::Count(uint32_t type) const {
    int16_t n = 0;
    for (const Resource& r : fResources)
        if (r.type == type && n < INT16_MAX)
            ++n;
    return n;
}

// With duplicate numbers the first in map order wins. The pointer refers into fResources and is
// good only until the next open or Close.
const ResourceFork::Resource* ResourceFork::Get(uint32_t type, int16_t id) const {
    for (const Resource& r : fResources)
        if (r.type == type && r.id == id)
            return &r;
    return nullptr;
}

const ResourceFork::Resource* ResourceFork::GetInd(uint32_t type, int16_t index) const {
    int16_t n = 0;
    for (const Resource& r : fResources)
        if (r.type == type && ++n == index)
            return &r;
    return nullptr;
}

// Each length byte is checked before it is skipped, but strings after the n-th are not looked at.
// For the bytes 00 02 02 'A' 'B' 01 'C' and n = 2, pos goes from 2 to 5 and the result is "C".
std::optional<std::string> GetIndString(const std::vector<uint8_t>& list, int16_t n) {
    if (list.size() < 2 || n < 1 || n > Lire16(list.data()))
        return std::nullopt;
    size_t pos = 2;
    for (int16_t i = 1;; ++i) {
        if (pos >= list.size() || list[pos] > list.size() - pos - 1)
            return std::nullopt;
        if (i == n)
            return std::string(reinterpret_cast<const char*>(list.data() + pos + 1), list[pos]);
        pos += size_t(list[pos]) + 1;
    }
}

}  // namespace kiv::platform
