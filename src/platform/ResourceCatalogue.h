// The application's numbered text resources: string lists (messages, tool
// names, prompts) read from text files of the resource folder.
//
// A string list n lives in "strings/<n>.txt". Each line is "<number> <text>":
// the number of the string in its list (from 1), one blank or tab, then the
// text; "\r", "\n", "\t" and "\\" are the only escapes. Lines that start with
// '#' and empty lines are ignored. The list's count is its highest number;
// numbers left out hold the empty string. The files are UTF-8; the strings
// are handed out in Mac Roman, as stored texts are, cut at 255 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::platform {

class ResourceCatalogue {
public:
    virtual ~ResourceCatalogue() = default;
    // String list `id`; nothing when there is no such list.
    virtual std::optional<std::vector<std::string>> StringList(int16_t id) = 0;
};

// Reads the lists from the resource folder (platform/Folders.h).
class FileResourceCatalogue : public ResourceCatalogue {
public:
    std::optional<std::vector<std::string>> StringList(int16_t id) override;
};

// The catalogue in use; the file catalogue unless another is installed. The
// object given stays owned by the caller; nullptr restores the default.
ResourceCatalogue& GetResourceCatalogue();
void SetResourceCatalogue(ResourceCatalogue* catalogue);

// The longest string of a list, in bytes.
inline constexpr size_t kMaxListString = 255;
// The most strings a list holds (its count is a 16-bit number).
inline constexpr int kMaxListStrings = 32767;

// Parses the text of a string list. False (and `out` untouched) when a line is
// malformed: no number, a number out of 1..kMaxListStrings, or a number given
// twice.
bool ParseStringList(std::string_view text, std::vector<std::string>& out);

}  // namespace kiv::platform
