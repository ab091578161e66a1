// How the system talks to the user: numbered messages and tool names, modal
// alerts and questions, the message line of the front document window, sound
// cues, the option key and the user's name. The dialogs themselves are the
// platform's (platform/UserInteraction.h).
#pragma once

#include <cstdint>

// A numbered string list as the message look-ups read it. The catalogues
// themselves (message list 1999, tool-name list 2000) are created at launch
// and installed with SetKivStringLists.
class KivStringList {
public:
    virtual ~KivStringList() = default;
    virtual int16_t GetNbMax() const = 0;
    // String n (from 1) into `out` (256 bytes).
    virtual void Line(uint16_t n, char* out) = 0;
};

// Installs the catalogues (either may be null: no messages).
void SetKivStringLists(KivStringList* messages, KivStringList* toolNames);

// The text given for a number beyond a list.
inline constexpr const char* kUndefinedMessage = "Undefined Message";

// The text of message n, in a static 256-byte buffer that the next look-up
// overwrites.
const char* GetKivMessage(int16_t n);
int16_t GetKivNbMessage();
// The text of tool name n, in its own static buffer.
const char* GetKivFoncMessage(int16_t n);
int16_t GetKivNbFoncMessage();

// The alert templates and question templates of the system.
inline constexpr int16_t kAlertTemplate = 1000;
inline constexpr int16_t kDebugAlertTemplate = 129;
inline constexpr int16_t kQuestion1Template = 1056;
inline constexpr int16_t kQuestion2Template = 1055;

// Alert texts are formatted here and cut at 255 characters.
inline constexpr int kPrintMessageBufferSize = 256;
extern char gPrintMessageBuffer[kPrintMessageBufferSize];
// Question texts are cut at 511 characters.
inline constexpr int kQuestionBufferSize = 512;

// Message n formatted with printf-style arguments, shown as an alert.
void Alerte(int n, ...);
// A free text as the debugging alert; returns 2.
int16_t PrintMessageDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A question of view template `templateId` showing `text`; opens where the
// previous question was left and returns the command that closed it.
uint32_t QuestionStr(int16_t templateId, const char* text);
// A free text or message n, asked with template 1056.
void Question1(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Question1(int n, ...);
// The same with template 1055, returning the answer.
uint32_t Question2(const char* format, ...) __attribute__((format(printf, 1, 2)));
uint32_t Question2(int n, ...);
// Message n asked with the caller's template.
uint32_t Question(int16_t templateId, int n, ...);
// How many alerts and questions the functions above have shown since
// launch: a caller compares two counts to learn whether the user was told
// something in between.
uint32_t GetKivDialogCount();

// Shows a formatted text in the front document window's message line when
// there is one; returns 0.
int16_t PrintMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Plays the sound cue of `code` (0x10000 the system beep, 0x20000 sound 0,
// 0x30000 sound 133, 0x40000 sound 131, 0x50000 sound 130, 0x60000 sound 134,
// 0x90000 sound 128, others sound 132); a missing sound beeps.
void MessageSonore(int32_t code);

// Whether the option key is down, inverted when the application preferences
// ask to swap it (the hook tells; none: not swapped).
bool IsKivOptionKeyDown();
void SetKivOptionKeySwapHook(bool (*swapped)());
using KivOptionKeySwapHook = bool (*)();
KivOptionKeySwapHook GetKivOptionKeySwapHook();

// The user's name, in a static buffer or in `out` (256 bytes).
const char* GetUserName();
void GetUserName(char* out);
