/*
 * Gives the kit its console, text conversions, file streams, messages, progress meter and font
 * search. Formatted output, the meter's included, passes through FormatWide, becomes UTF-8 and
 * ends in odPrintConsoleLine, which copies it into room lent by the installed sink. That sink is
 * shared by all callers and not owned here, so it must stay alive until another is set. Fonts must
 * be learnt before they can be answered for: ttfFileNameByDescriptor with an empty typeface caches
 * the face of a file, and later calls search that cache.
 */
#include "platform/dxf/MyServices.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "platform/MiseEnPageTexte.h"
#include "platform/dxf/OdTtfFile.h"

// The console.

namespace {

class DropConsole final : public OdConsoleSink {
public:
    char* lineRoom(size_t) override { return nullptr; }
    void lineWritten(size_t) override {}
};

DropConsole gDrop;
// Never null, because odSetConsoleSink puts the dropping sink in place of null; the calls through
// it rely on this.
OdConsoleSink* gSink = &gDrop;

// Formats into `out` (reused), growing it up to the log's longest line.
void FormatWide(std::wstring& out, const wchar_t* format, va_list args) {
    constexpr size_t kMax = 65536;
    if (out.size() < 256)
        out.resize(256);
    // On a buffer that is too small vswprintf returns a negative value, not the length needed, so
    // the size doubles until the text fits: from 256, a text of 1000 characters takes tries of
    // 256, 512 and 1024. Each try reads its own copy of the arguments, as a used va_list cannot be
    // read again.
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        const int n = std::vswprintf(out.data(), out.size(), format, copy);
        va_end(copy);
        if (n >= 0) {
            out.resize(size_t(n));
            return;
        }
        if (out.size() >= kMax) {
            // Too long or not formattable: what fits, as the log would cut it.
            out.resize(std::wcslen(out.c_str()));
            return;
        }
        out.resize(out.size() * 2);
    }
}

// Appends one code point. Surrogates and values above 0x10FFFF have no UTF-8 form and become
// U+FFFD. In the three-byte case 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | c >> 6));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | c >> 12));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | c >> 18));
        out.push_back(char(0x80 | (c >> 12 & 0x3F)));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

}  // namespace

void odSetConsoleSink(OdConsoleSink* sink) {
    gSink = sink != nullptr ? sink : &gDrop;
}

OdConsoleSink* odConsoleSink() {
    return gSink;
}

OdConsoleSink& odDropConsole() {
    return gDrop;
}

char* odConsoleLineRoom(size_t n) {
    return gSink->lineRoom(n);
}

void odConsoleLineWritten(size_t n) {
    gSink->lineWritten(n);
}

void odPrintConsoleLine(std::string_view line) {
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (char* room = gSink->lineRoom(line.size())) {
        std::memcpy(room, line.data(), line.size());
        gSink->lineWritten(line.size());
    }
}

void odPrintConsoleString(const wchar_t* format, ...) {
    // Both buffers are kept between calls to reuse their memory. Calls must therefore not overlap:
    // one thread at a time, and a sink must not print through this function while it takes a line.
    static std::wstring wide;
    static std::string narrow;
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    FormatWide(wide, format, args);
    va_end(args);
    narrow.clear();
    for (wchar_t c : wide)
        AppendUtf8(narrow, uint32_t(c));
    odPrintConsoleLine(narrow);
}

std::string odWideToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = uint32_t(text[i]);
        // Surrogate pairs carried over from 16-bit text.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            const uint32_t low = uint32_t(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A
                // half without its partner goes on alone and becomes U+FFFD.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::wstring odUtf8ToWide(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = uint8_t(text[i]);
        int extra = -1;
        uint32_t c = 0;
        if (b < 0x80) {
            extra = 0;
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        }
        // The sequence must end inside the text and each following byte must start with the bits
        // 10. Otherwise one U+FFFD stands for the first byte alone and reading resumes at the
        // next: a text ending in E2 82 gives two of them.
        bool ok = extra >= 0 && i + size_t(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const uint8_t t = uint8_t(text[i + size_t(k)]);
            if ((t & 0xC0) != 0x80)
                ok = false;
            else
                c = c << 6 | (t & 0x3F);
        }
        if (!ok) {
            out.push_back(wchar_t(0xFFFD));
            ++i;
            continue;
        }
        out.push_back(wchar_t(c));
        i += size_t(extra) + 1;
    }
    return out;
}

OdUS2W::OdUS2W(const char16_t* text) {
    if (text == nullptr)
        return;
    for (const char16_t* p = text; *p != 0; ++p)
        text_.push_back(wchar_t(*p));
}

OdW2US::OdW2US(const wchar_t* text) {
    if (text == nullptr)
        return;
    for (const wchar_t* p = text; *p != 0; ++p)
        text_.push_back(char16_t(uint32_t(*p) & 0xFFFF));
}

int16_t GetFontIDFromMacFontName(const char* name) {
    if (name == nullptr || *name == '\0')
        return 0;
    return kiv::platform::GetMiseEnPageTexte().NumeroPolice(name);
}

// The system services.

std::unique_ptr<OdStreamBuf> ExSystemServices::createFile(std::string_view name, uint32_t access,
                                                          uint32_t share, uint32_t disposition) {
    // A name that starts with a zero byte, such as a view over a cleared buffer, counts as empty.
    if (name.empty() || name.front() == '\0')
        throw OdError(eNoFileName);
    std::unique_ptr<OdBaseFileBuf> stream;
    if (access & Oda::kFileWrite)
        stream = std::make_unique<OdWrFileBuf>();
    else
        stream = std::make_unique<OdRdFileBuf>();
    stream->open(name, share, access, disposition);
    return stream;
}

bool ExSystemServices::accessFile(std::string_view name, uint32_t access) {
    // Tests access by opening the file and closing it again at once. Whatever createFile throws,
    // an empty name included, becomes false.
    try {
        createFile(name, access, Oda::kShareDenyNo, Oda::kOpenExisting);
        return true;
    } catch (...) {
        return false;
    }
}

int64_t ExSystemServices::getFileSize(std::string_view name) {
    struct stat st {};
    if (::stat(std::string(name).c_str(), &st) != 0)
        return -1;
    return int64_t(st.st_size);
}

std::wstring ExSystemServices::formatMessage(unsigned code, va_list* args) {
    std::wstring out;
    // A negative code arrives here as a large unsigned value, so it is unknown as well, and the
    // cast prints it as negative again. The longest such text takes 36 of the 64 units.
    if (code > unsigned(eModelerError)) {
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"Unknown message (code: %d)", int(code));
        return buffer;
    }
    const std::wstring text = odUtf8ToWide(OdError::message(OdResult(code)));
    if (args == nullptr)
        return text;
    // The message itself is the format. FormatWide works on copies, so the caller's argument list
    // is not used up.
    FormatWide(out, text.c_str(), *args);
    return out;
}

// The host services.

void ExHostAppServices::start(std::string_view displayString) {
    const std::wstring text = odUtf8ToWide(displayString);
    odPrintConsoleString(L"%ls------- Started %ls\n", prefix_.c_str(), text.c_str());
}

void ExHostAppServices::stop() {
    odPrintConsoleString(L"%ls------- Stopped\n", prefix_.c_str());
}

void ExHostAppServices::setLimit(int max) {
    limit_ = max;
    count_ = lastPrinted_ = 0;
    odPrintConsoleString(L"%lsMeter Limit: %d\n", prefix_.c_str(), max);
}

void ExHostAppServices::meterProgress() {
    ++count_;
    // With a limit of 200 each step is 0.5 %, so a line appears at every second step. While the
    // limit is 0 the difference is not a number, the comparison fails and nothing is written.
    const double now = double(count_) / double(limit_) * 100.0;
    const double last = double(lastPrinted_) / double(limit_) * 100.0;
    if (now - last > 0.7) {
        odPrintConsoleString(L"%lsProgress: %2.2lf%%\n", prefix_.c_str(), now);
        lastPrinted_ = count_;
    }
}

// The order matters, as findFile returns the first match: the user's own folders come before the
// system's. The folders need not exist.
std::vector<std::string> ExHostAppServices::fontFolders() const {
    std::vector<std::string> folders;
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (data != nullptr && *data != '\0')
        folders.push_back(std::string(data) + "/fonts");
    else if (home != nullptr && *home != '\0')
        folders.push_back(std::string(home) + "/.local/share/fonts");
    if (home != nullptr && *home != '\0')
        folders.push_back(std::string(home) + "/.fonts");
    folders.push_back("/usr/local/share/fonts");
    folders.push_back("/usr/share/fonts");
    return folders;
}

std::string ExHostAppServices::findFile(std::string_view file, OdDbDatabase* db, FindFileHint hint) {
    std::string found = OdDbHostAppServices::findFile(file, db, hint);
    if (!found.empty() || (hint != kFontFile && hint != kTrueTypeFontFile) || file.empty())
        return found;
    // The name alone, whatever folder the drawing gives (either separator).
    const size_t slash = file.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
    auto same = [&](const std::string& candidate) {
        if (candidate.size() != name.size())
            return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(candidate[i])) !=
                std::tolower(static_cast<unsigned char>(name[i])))
                return false;
        return true;
    };
    namespace fs = std::filesystem;
    for (const std::string& folder : fontFolders()) {
        std::error_code ec;
        // A folder that is missing or cannot be opened yields the end iterator and is passed over.
        // The increment sets the error code anew, so one entry whose status cannot be read does
        // not stop the walk.
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && same(it->path().filename().string()))
                return it->path().string();
        }
    }
    return {};
}

bool ExHostAppServices::getTTFParamFromFile(const std::string& path, OdTtfDescriptor& descriptor) {
    return odTtfDescriptorFromFile(path, descriptor) == eOk;
}

bool ExHostAppServices::ttfFileNameByDescriptor(const OdTtfDescriptor& descriptor, std::string& fileName) {
    // The descriptor given supplies the starting values of the new entry. The file name is left
    // unchanged, and a file that is not found or not readable as a font adds nothing.
    if (descriptor.typeface().empty()) {
        const std::string path = findFile(fileName, nullptr, kTrueTypeFontFile);
        OdTtfDescriptor found = descriptor;
        if (!path.empty() && getTTFParamFromFile(path, found)) {
            found.setFileName(path);
            ttfCache_.push_back(std::move(found));
        }
        return false;
    }
    const std::string& face = descriptor.typeface();
    for (const OdTtfDescriptor& d : ttfCache_) {
        // A family entry "A & B" answers for A as well as for B, whatever style is asked for. The
        // first matching entry wins, so the order of learning counts.
        const bool family = d.typeface().find(" & ") != std::string::npos;
        const bool match = family ? d.typeface().find(face) != std::string::npos
                                  : d.typeface() == face && d.isBold() == descriptor.isBold() &&
                                        d.isItalic() == descriptor.isItalic();
        if (match) {
            fileName = d.fileName();
            return true;
        }
    }
    // A bold request for a face learnt only as regular gets the regular file. The reverse does not
    // hold: a plain request never falls back to a bold or italic entry here.
    if (descriptor.isBold() || descriptor.isItalic()) {
        for (const OdTtfDescriptor& d : ttfCache_) {
            if (d.typeface() == face) {
                fileName = d.fileName();
                return true;
            }
        }
    }
    return false;
}
