/*
 * Translates paths both ways by splitting on one separator, swapping ':' and '/' inside each name
 * and joining with the other. Folder identifiers rest on one process-wide table from positive
 * 32-bit numbers to normalized paths. Asking for an identifier hashes the path, looks for a
 * matching or free entry, and appends a new pair to a preference file; asking for a folder
 * searches memory first, then reads that file again. Reading merges without replacing, so an
 * identifier keeps its first folder until the table is cleared.
 */
#include "platform/PosixPath.h"

#include "platform/Folders.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

namespace kiv::platform {

namespace fs = std::filesystem;

namespace {

// A classic name and a POSIX name differ only in who may hold ':' and '/'.
std::string SwapSeparators(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c == '/')
            c = ':';
        else if (c == ':')
            c = '/';
    }
    return out;
}

// Empty parts are kept, since both callers interpret them: "a::b" gives "a", "" and "b", and an
// empty text gives one empty part. The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

std::string ToPosixPath(std::string_view systemPath) {
    if (systemPath.empty())
        return {};
    if (systemPath.find(':') == std::string_view::npos)
        return SwapSeparators(systemPath);  // a bare name

    // "::Lib:f" loses its first ':', turns the second into "../" and ends as "../Lib/f";
    // "home:ana:" gives "/home/ana/".
    std::string out;
    std::string_view rest = systemPath;
    if (rest.front() == ':') {
        // Relative: the first ':' stays in the current folder, each further
        // one climbs a folder.
        rest.remove_prefix(1);
        while (!rest.empty() && rest.front() == ':') {
            out += "../";
            rest.remove_prefix(1);
        }
    } else {
        out += '/';
    }
    const std::vector<std::string_view> parts = Split(rest, ':');
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty()) {
            // "a::b" climbs inside a path, "a:" ends on a folder.
            if (i + 1 < parts.size())
                out += "../";
            continue;
        }
        out += SwapSeparators(parts[i]);
        if (i + 1 < parts.size())
            out += '/';
    }
    // Reached for ":" alone, which names the current folder; an empty result is left to mean an
    // empty input.
    if (out.empty())
        out.push_back('.');
    return out;
}

std::string FromPosixPath(const fs::path& posixPath) {
    const std::string text = posixPath.generic_string();
    if (text.empty())
        return {};
    const bool absolute = text.front() == '/';
    const bool folder = text.size() > 1 && text.back() == '/';
    std::vector<std::string> names;
    int up = 0;
    for (std::string_view part : Split(text, '/')) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // ".." cancels the name before it. With none left, it is dropped at the root of an
            // absolute path and counted as a climb in a relative one.
            if (!names.empty())
                names.pop_back();
            else if (!absolute)
                ++up;
            continue;
        }
        names.push_back(SwapSeparators(part));
    }
    std::string out;
    // A lone relative name stays bare, but "Lib/f" becomes ":Lib:f", as without the ':' "Lib"
    // would read as the top folder.
    if (!absolute && (up > 0 || names.size() > 1 || folder))
        out += ':';
    out.append(static_cast<size_t>(up), ':');
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += ':';
        out += names[i];
    }
    // "/home" gives "home:", because "home" alone would read back as a bare relative name. For
    // "../" there are no names and the result "::" already stands for the folder.
    if ((folder || (absolute && names.size() == 1)) && !names.empty())
        out += ':';
    return out;
}

// ---------------------------------------------------------------------------
// Folder identifiers.

namespace {

constexpr const char* kFolderTable = "Folders.prf";

struct FolderTable {
    std::map<int32_t, fs::path> byId;
    bool loaded = false;
};

FolderTable& Table() {
    static FolderTable table;
    return table;
}

int32_t HashPath(const std::string& text, uint32_t salt) {
    // FNV-1a, 32 bits.
    uint32_t h = 2166136261u ^ salt;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    h &= 0x7FFFFFFFu;  // positive, as folder identifiers are
    if (h == 0)
        h = 1;
    return static_cast<int32_t>(h);
}

void LoadTable(FolderTable& table) {
    table.loaded = true;
    std::ifstream in(PreferenceFile(kFolderTable), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        // Ten digits are enough for 2147483647 and keep the 64-bit sum below from overflowing
        // before its range is checked.
        if (tab == std::string::npos || tab == 0 || tab > 10)
            continue;
        int64_t id = 0;
        bool ok = true;
        for (size_t i = 0; i < tab; ++i) {
            if (line[i] < '0' || line[i] > '9') {
                ok = false;
                break;
            }
            id = id * 10 + (line[i] - '0');
        }
        if (!ok || id <= 0 || id > 0x7FFFFFFF || tab + 1 >= line.size())
            continue;
        // The first entry for an identifier wins, so reading the file again over a filled table
        // changes no folder already known.
        table.byId.emplace(static_cast<int32_t>(id), fs::path(line.substr(tab + 1)));
    }
}

// Gives one spelling per path, so that "/a/b/", "/a/./b" and "/a/b" hash alike. The work is on the
// text only: symbolic links are not resolved.
fs::path Normal(const fs::path& folder) {
    std::error_code ec;
    fs::path abs = fs::absolute(folder, ec);
    if (ec)
        abs = folder;
    abs = abs.lexically_normal();
    std::string text = abs.generic_string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return fs::path(text);
}

}  // namespace

int32_t FolderIdOf(const fs::path& folder) {
    FolderTable& table = Table();
    if (!table.loaded)
        LoadTable(table);
    const fs::path normal = Normal(folder);
    const std::string text = normal.generic_string();
    // A collision takes the next salt, so that an identifier never names two
    // folders.
    for (uint32_t salt = 0;; ++salt) {
        const int32_t id = HashPath(text, salt);
        auto it = table.byId.find(id);
        if (it != table.byId.end()) {
            if (it->second == normal)
                return id;
            continue;
        }
        table.byId.emplace(id, normal);
        // The table holds one folder per line, so a path containing a line feed is remembered in
        // memory only.
        if (text.find('\n') == std::string::npos) {
            std::ofstream out(PreferenceFile(kFolderTable), std::ios::binary | std::ios::app);
            out << id << '\t' << text << '\n';
        }
        return id;
    }
}

std::optional<fs::path> FolderOfId(int32_t id) {
    FolderTable& table = Table();
    auto it = table.byId.find(id);
    if (it == table.byId.end()) {
        // Read even when already loaded, to find pairs appended to the file since.
        LoadTable(table);
        it = table.byId.find(id);
        if (it == table.byId.end())
            return std::nullopt;
    }
    return it->second;
}

void ForgetFolderIds() {
    Table().byId.clear();
    Table().loaded = false;
}

}  // namespace kiv::platform
