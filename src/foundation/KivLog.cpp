#include "foundation/KivLog.h"

#include "foundation/BDate.h"
#include "platform/Folders.h"

#include <cstdio>
#include <string>

namespace {

FILE* gLog = nullptr;
bool gLogStarted = false;   // the first use of this session has happened
bool gSessionWritten = false;  // the session line is in the file

// The first use of a session replaces the old log; every later one, even
// after a first use that could not open the file, appends to it. The
// session line opens the session's part of the file.
FILE* OpenLog() {
    const std::string path = kiv::platform::DiagnosticFile("KIV.OUT").string();
    FILE* f = std::fopen(path.c_str(), gLogStarted ? "ab" : "wb");
    gLogStarted = true;
    if (f != nullptr)
        std::setvbuf(f, nullptr, _IOFBF, 1024 * 1024);
    if (f != nullptr && !gSessionWritten) {
        std::fprintf(f, "Session : %s\r\n", DateAndTimeStr());
        gSessionWritten = true;
    }
    return f;
}

int WriteLine(const char* format, va_list args, bool flush);

}  // namespace

int KivVPrintf(const char* format, va_list args) {
    return WriteLine(format, args, true);
}

int KivPrintfHeld(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = WriteLine(format, args, false);
    va_end(args);
    return n;
}

int KivLogHeldLine(std::string_view line) {
    if (gLog == nullptr)
        gLog = OpenLog();
    if (gLog == nullptr)
        return 0;
    if (line.size() > size_t(kKivLogMaxLine))
        line = line.substr(0, size_t(kKivLogMaxLine));
    // One thread writes the log: the stream's lock is not needed.
    fwrite_unlocked(line.data(), 1, line.size(), gLog);
    putc_unlocked('\r', gLog);
    putc_unlocked('\n', gLog);
    return static_cast<int>(line.size());
}

void KivLogFlush() {
    if (gLog != nullptr)
        std::fflush(gLog);
}

namespace {

int WriteLine(const char* format, va_list args, bool flush) {
    if (gLog == nullptr)
        gLog = OpenLog();
    if (gLog == nullptr)
        return 0;
    static std::string line;  // keeps its room from line to line
    line.clear();
    if (format != nullptr) {
        va_list copy;
        va_copy(copy, args);
        char small[512];
        const int n = std::vsnprintf(small, sizeof small, format, copy);
        va_end(copy);
        if (n < 0)
            return 0;
        if (static_cast<size_t>(n) < sizeof small) {
            line.assign(small, static_cast<size_t>(n));
        } else {
            const int size = n > kKivLogMaxLine ? kKivLogMaxLine : n;
            line.resize(static_cast<size_t>(size) + 1);
            std::vsnprintf(line.data(), line.size(), format, args);
            line.resize(static_cast<size_t>(size));
        }
    }
    std::fwrite(line.data(), 1, line.size(), gLog);
    std::fputs("\r\n", gLog);
    if (flush)
        std::fflush(gLog);
    return static_cast<int>(line.size());
}

}  // namespace

int KivPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = KivVPrintf(format, args);
    va_end(args);
    return n;
}

void KivLogClose() {
    if (gLog != nullptr)
        std::fclose(gLog);
    gLog = nullptr;
    gLogStarted = false;
    gSessionWritten = false;
}
