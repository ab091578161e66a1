/*
 * Serves numbered string lists from text files, through a replaceable catalogue. The file
 * catalogue reads a whole file and hands it to the parser, which gathers the strings by number
 * before building the list, so lines may come in any order. A missing file and a malformed one
 * both answer as no list.
 */
#include "platform/ResourceCatalogue.h"

#include "platform/Folders.h"
#include "platform/MacRoman.h"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace kiv::platform {

namespace {

ResourceCatalogue* gInstalled = nullptr;

// Converts to Mac Roman first, so that the final cut counts stored bytes, with an escape such as
// "\n" already reduced to one. A backslash before any other character is kept as it stands.
std::string Unescape(std::string_view utf8) {
    const std::string text = Utf8ToMacRoman(utf8);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const char e = text[i + 1];
            if (e == 'r' || e == 'n' || e == 't' || e == '\\') {
                c = e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : '\\';
                ++i;
            }
        }
        out += c;
    }
    if (out.size() > kMaxListString)
        out.resize(kMaxListString);
    return out;
}

}  // namespace

bool ParseStringList(std::string_view text, std::vector<std::string>& out) {
    std::map<int, std::string> strings;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        size_t i = 0;
        long number = 0;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
            number = number * 10 + (line[i] - '0');
            // Tested at each digit, so a long run of digits is refused before `number` can
            // overflow.
            if (number > kMaxListStrings)
                return false;
            ++i;
        }
        if (i == 0 || number < 1)
            return false;
        // Just one separator is consumed; further blanks belong to the text. A number alone on its
        // line gives an empty string.
        if (i < line.size()) {
            if (line[i] != ' ' && line[i] != '\t')
                return false;
            ++i;
        }
        if (!strings.emplace(static_cast<int>(number), Unescape(line.substr(i))).second)
            return false;
    }
    std::vector<std::string> list;
    // Sized by the highest number, which the map keeps last: strings 1 and 4 give four entries,
    // with 2 and 3 empty.
    if (!strings.empty())
        list.resize(static_cast<size_t>(strings.rbegin()->first));
    for (auto& [number, string] : strings)
        list[static_cast<size_t>(number - 1)] = std::move(string);
    out = std::move(list);
    return true;
}

std::optional<std::vector<std::string>> FileResourceCatalogue::StringList(int16_t id) {
    if (id < 0)
        return std::nullopt;
    std::ifstream in(ResourceFile("strings/" + std::to_string(id) + ".txt"), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> list;
    if (!ParseStringList(text.str(), list))
        return std::nullopt;
    return list;
}

ResourceCatalogue& GetResourceCatalogue() {
    static FileResourceCatalogue defaults;
    return gInstalled != nullptr ? *gInstalled : defaults;
}

void SetResourceCatalogue(ResourceCatalogue* catalogue) { gInstalled = catalogue; }

}  // namespace kiv::platform
