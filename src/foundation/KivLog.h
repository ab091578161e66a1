// The session log "KIV.OUT" in the diagnostic folder.
//
// The first line written in a session creates the file anew (an old log is
// replaced) and begins it with "Session : " and the date and time. Every line
// ends with CR LF. The file stays open for the session; when it cannot be
// opened the line is lost and the next one tries again, appending to the
// file (an old log is then kept, and the session line follows it).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string_view>

// The system's own log writer, in place of the standard printf: every
// diagnostic line of KiV goes through it. Formats one line into the log. Returns the number of characters of the line
// written (without its CR LF); 0 when the log could not be opened.
int KivPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int KivVPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Like KivPrintf, but the line may stay in the log's 1 MiB buffer instead of
// reaching the file at once: for long runs of diagnostic lines (the drawing
// kit's trace), which would otherwise cost a write to the file each. The
// next KivPrintf, KivLogFlush or KivLogClose pushes held lines out, in order,
// as does the end of the program.
int KivPrintfHeld(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a line given as it is, not as a format.
int KivLogHeldLine(std::string_view line);
// A held line written straight into the log's buffer: KivLogHeldRoom lends
// room for a line of up to n characters (null when the log cannot be
// opened: the line is lost), KivLogHeldWritten takes the first n characters
// written there as the line, cut to the longest line, and ends it with
// CR LF. It returns the characters kept.
char* KivLogHeldRoom(size_t n);
int KivLogHeldWritten(size_t n);
// Pushes held lines into the file.
void KivLogFlush();

// Closes the log; the next line starts a new session and a new file.
void KivLogClose();

// The longest line the log takes; longer ones are cut.
inline constexpr int kKivLogMaxLine = 65535;
