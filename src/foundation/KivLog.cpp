#include "foundation/KivLog.h"

#include "foundation/BDate.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
    if (f != nullptr && !gSessionWritten) {
        std::fprintf(f, "Session : %s\r\n", DateAndTimeStr());
        gSessionWritten = true;
    }
    return f;
}

int WriteLine(const char* format, va_list args, bool flush);

// Held lines wait in the log's own buffer, written there once by their
// writer; they reach the file in blocks.
constexpr size_t kHeldBlock = 1024 * 1024;
std::vector<char> gHeld;
size_t gHeldUsed = 0;   // bytes of held lines in the buffer
size_t gHeldLent = 0;   // room lent for the line being written

void PushHeld() {
    if (gHeldUsed > 0 && gLog != nullptr)
        fwrite_unlocked(gHeld.data(), 1, gHeldUsed, gLog);
    gHeldUsed = 0;
}

void PushHeldAtExit() {
    PushHeld();
    if (gLog != nullptr)
        std::fflush(gLog);
}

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

char* KivLogHeldRoom(size_t n) {
    if (gLog == nullptr)
        gLog = OpenLog();
    if (gLog == nullptr)
        return nullptr;
    if (gHeld.empty()) {
        gHeld.resize(kHeldBlock);
        std::atexit(&PushHeldAtExit);
    }
    const size_t need = n + 2;  // the line and its CR LF
    if (gHeld.size() - gHeldUsed < need) {
        PushHeld();
        if (gHeld.size() < need)
            gHeld.resize(need);
    }
    gHeldLent = n;
    return gHeld.data() + gHeldUsed;
}

int KivLogHeldWritten(size_t n) {
    if (gLog == nullptr || gHeld.empty())
        return 0;
    n = std::min({n, gHeldLent, size_t(kKivLogMaxLine)});
    char* end = gHeld.data() + gHeldUsed + n;
    end[0] = '\r';
    end[1] = '\n';
    gHeldUsed += n + 2;
    gHeldLent = 0;
    return static_cast<int>(n);
}

int KivLogHeldLine(std::string_view line) {
    char* room = KivLogHeldRoom(line.size());
    if (room == nullptr)
        return 0;
    std::memcpy(room, line.data(), line.size());
    return KivLogHeldWritten(line.size());
}

void KivLogFlush() {
    PushHeld();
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
    if (!flush)
        return KivLogHeldLine(line);
    // Held lines go first: the file keeps the order of writing.
    PushHeld();
    std::fwrite(line.data(), 1, line.size(), gLog);
    std::fputs("\r\n", gLog);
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
    PushHeld();
    if (gLog != nullptr)
        std::fclose(gLog);
    gLog = nullptr;
    gLogStarted = false;
    gSessionWritten = false;
}
