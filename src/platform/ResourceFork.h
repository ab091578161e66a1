// The resource fork of a file copied from a Mac: Linux keeps no second fork,
// so it is read from where a copy leaves it: an AppleDouble sidecar
// ("._name" beside the file or in a "__MACOSX" folder beside it, as an
// archive made on a Mac unpacks) or a plain "name.rsrc" beside the file.
// The fork holds the standard resource map: resources by four-character
// type and 16-bit number, each with an optional name, in index order.
//
// Everything is big-endian, as the Mac wrote it. A fork that does not hold
// together (offsets or lengths outside its bytes, a map that runs past its
// end) is refused whole with resourceMapErr; nothing is kept from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiv::platform {

constexpr int16_t resFNotFound = -193;    // the file has no resource fork
constexpr int16_t resourceMapErr = -199;  // the fork's map is damaged
constexpr int16_t resNotFound = -192;     // no such resource

class ResourceFork {
public:
    struct Resource {
        uint32_t type = 0;
        int16_t id = 0;
        std::string name;  // Mac Roman, empty when unnamed
        std::vector<uint8_t> data;
    };

    // The fork beside `file` (see above): 0, resFNotFound when there is
    // none, resourceMapErr when it is damaged, or the file's read error.
    int16_t Open(const std::filesystem::path& file);
    // The fork from its bytes: 0 or resourceMapErr (nothing kept).
    int16_t OpenBytes(const uint8_t* bytes, size_t size);
    // An AppleDouble file's bytes: its resource-fork entry, read as above;
    // resFNotFound when it has no such entry.
    int16_t OpenAppleDouble(const uint8_t* bytes, size_t size);
    void Close() { fResources.clear(); }
    bool IsOpen() const { return fOuvert; }

    // Number of resources of a type (Count1Resources).
    int16_t Count(uint32_t type) const;
    // The resource of that type and number; null when absent.
    const Resource* Get(uint32_t type, int16_t id) const;
    // The index-th resource of that type, from 1; null when absent.
    const Resource* GetInd(uint32_t type, int16_t index) const;

    // Where the fork of `file` would be found, the first that exists.
    static std::optional<std::filesystem::path> Sidecar(const std::filesystem::path& file);

private:
    bool fOuvert = false;
    std::vector<Resource> fResources;  // in the map's order
};

// String n (from 1) of a string list ('STR#': a 16-bit count, then Pascal
// strings); none past the end or when the list does not hold together.
std::optional<std::string> GetIndString(const std::vector<uint8_t>& list, int16_t n);

}  // namespace kiv::platform
