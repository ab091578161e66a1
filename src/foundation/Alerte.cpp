/*
 * Turns message numbers or printf formats into text and hands it to the platform's UserInteraction
 * as alerts, questions or a message line. A numbered message is first copied from the installed
 * catalogue, then formatted into a fixed buffer, then converted from Mac Roman to UTF-8 on its way
 * out. The question functions all end in QuestionStr, which holds the dialog position and, like
 * the two alert functions, raises the dialog count. SetKivStringLists has to run first, otherwise
 * each look-up gives the undefined text.
 */
#include "foundation/Alerte.h"

#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

char gPrintMessageBuffer[kPrintMessageBufferSize];

namespace {

namespace ui = kiv::platform;

KivStringList* gMessages = nullptr;
KivStringList* gToolNames = nullptr;
bool (*gOptionKeySwapped)() = nullptr;

// Where the user left the last question.
std::optional<ui::DialogLocation> gQuestionLocation;
uint32_t gDialogCount = 0;

// Numbers run from 1 to GetNbMax. Number 0 gives an empty text when a list is installed; without a
// list even 0 gives the undefined text. `buffer` must hold 256 bytes.
const char* Lookup(KivStringList* list, int16_t n, char* buffer) {
    if (list == nullptr || n < 1 || n > list->GetNbMax()) {
        std::snprintf(buffer, 256, "%s", n == 0 && list != nullptr ? "" : kUndefinedMessage);
        return buffer;
    }
    buffer[0] = 0;
    list->Line(static_cast<uint16_t>(n), buffer);
    // Ends the text whatever Line wrote, so a string that fills the buffer is cut at 255
    // characters.
    buffer[255] = 0;
    return buffer;
}

std::string ToUser(const char* macRoman) { return ui::MacRomanToUtf8(macRoman); }

// Formats into a buffer of `size` bytes, cut when longer.
void FormatInto(char* out, size_t size, const char* format, va_list args) {
    if (format == nullptr) {
        out[0] = 0;
        return;
    }
    // A negative result is an encoding error, after which the buffer's content can't be relied on,
    // so it becomes an empty text.
    if (std::vsnprintf(out, size, format, args) < 0)
        out[0] = 0;
}

// The message used as a format; a copy, since formatting may look up others.
std::string MessageFormat(int n) {
    // A local buffer rather than GetKivMessage's static one: a caller may pass GetKivMessage's
    // result as a %s argument, and that text must survive this look-up.
    char text[256];
    return Lookup(gMessages, static_cast<int16_t>(n), text);
}

// Uses up `args`; the variadic caller keeps the va_start and va_end pair and must not read the
// list again afterwards.
uint32_t AskV(int16_t templateId, const char* format, va_list args) {
    char text[kQuestionBufferSize];
    FormatInto(text, sizeof text, format, args);
    return QuestionStr(templateId, text);
}

}  // namespace

void SetKivStringLists(KivStringList* messages, KivStringList* toolNames) {
    gMessages = messages;
    gToolNames = toolNames;
}

// Messages and tool names have separate static buffers, so one of each can be held at the same
// time, but not two messages.
const char* GetKivMessage(int16_t n) {
    static char buffer[256];
    return Lookup(gMessages, n, buffer);
}

int16_t GetKivNbMessage() { return gMessages != nullptr ? gMessages->GetNbMax() : 0; }

const char* GetKivFoncMessage(int16_t n) {
    static char buffer[256];
    return Lookup(gToolNames, n, buffer);
}

int16_t GetKivNbFoncMessage() { return gToolNames != nullptr ? gToolNames->GetNbMax() : 0; }

// The arguments must match the conversions in the catalogue string; the compiler can't check them
// as it does for the literal formats.
void Alerte(int n, ...) {
    const std::string format = MessageFormat(n);
    va_list args;
    va_start(args, n);
    FormatInto(gPrintMessageBuffer, sizeof gPrintMessageBuffer, format.c_str(), args);
    va_end(args);
    ++gDialogCount;
    ui::GetUserInteraction().Alert(kAlertTemplate, ToUser(gPrintMessageBuffer));
}

int16_t PrintMessageDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatInto(gPrintMessageBuffer, sizeof gPrintMessageBuffer, format, args);
    va_end(args);
    ++gDialogCount;
    ui::GetUserInteraction().Alert(kDebugAlertTemplate, ToUser(gPrintMessageBuffer));
    return 2;
}

uint32_t GetKivDialogCount() { return gDialogCount; }

// The first question gets an empty location; each later one gets the place where the last closed,
// whatever its template. A null text is asked as an empty one.
uint32_t QuestionStr(int16_t templateId, const char* text) {
    ui::DialogLocation closedAt;
    ++gDialogCount;
    const uint32_t answer = ui::GetUserInteraction().Question(
        templateId, ToUser(text != nullptr ? text : ""), gQuestionLocation, closedAt);
    gQuestionLocation = closedAt;
    return answer;
}

void Question1(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AskV(kQuestion1Template, format, args);
    va_end(args);
}

void Question1(int n, ...) {
    const std::string format = MessageFormat(n);
    va_list args;
    va_start(args, n);
    AskV(kQuestion1Template, format.c_str(), args);
    va_end(args);
}

uint32_t Question2(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const uint32_t answer = AskV(kQuestion2Template, format, args);
    va_end(args);
    return answer;
}

uint32_t Question2(int n, ...) {
    const std::string format = MessageFormat(n);
    va_list args;
    va_start(args, n);
    const uint32_t answer = AskV(kQuestion2Template, format.c_str(), args);
    va_end(args);
    return answer;
}

uint32_t Question(int16_t templateId, int n, ...) {
    const std::string format = MessageFormat(n);
    va_list args;
    va_start(args, n);
    const uint32_t answer = AskV(templateId, format.c_str(), args);
    va_end(args);
    return answer;
}

// Formats into its own buffer and leaves the dialog count alone, so a message line neither
// overwrites the last alert text nor counts as a dialog.
int16_t PrintMessage(const char* format, ...) {
    char text[kPrintMessageBufferSize];
    va_list args;
    va_start(args, format);
    FormatInto(text, sizeof text, format, args);
    va_end(args);
    ui::GetUserInteraction().ShowMessageLine(ToUser(text));
    return 0;
}

void MessageSonore(int32_t code) {
    int16_t sound = 132;
    switch (code) {
    case 0x10000: sound = ui::kSystemBeep; break;
    case 0x20000: sound = 0; break;
    case 0x30000: sound = 133; break;
    case 0x40000: sound = 131; break;
    case 0x50000: sound = 130; break;
    case 0x60000: sound = 134; break;
    case 0x90000: sound = 128; break;
    default: break;
    }
    ui::UserInteraction& user = ui::GetUserInteraction();
    // The beep is the fallback for the other sounds; when the beep itself fails it isn't tried
    // again.
    if (!user.PlaySound(sound) && sound != ui::kSystemBeep)
        user.PlaySound(ui::kSystemBeep);
}

bool IsKivOptionKeyDown() {
    const bool down = ui::GetUserInteraction().OptionKeyDown();
    const bool swapped = gOptionKeySwapped != nullptr && gOptionKeySwapped();
    // An exclusive or: with the swap on, a released key reads as down and a pressed one as up.
    return down != swapped;
}

void SetKivOptionKeySwapHook(bool (*swapped)()) { gOptionKeySwapped = swapped; }
KivOptionKeySwapHook GetKivOptionKeySwapHook() { return gOptionKeySwapped; }

// The platform's UTF-8 name becomes Mac Roman, the encoding ToUser expects back, and is cut at 255
// bytes.
void GetUserName(char* out) {
    if (out == nullptr)
        return;
    const std::string name = ui::Utf8ToMacRoman(ui::GetUserInteraction().UserName());
    std::snprintf(out, 256, "%s", name.c_str());
}

const char* GetUserName() {
    static char buffer[256];
    GetUserName(buffer);
    return buffer;
}
