/*
 * Formats one message of the table with one integer: the text is scanned first, and snprintf gets
 * it as its format only when it holds exactly one plain integer conversion.
 */
#include <cstdio>

#include "foundation/Alerte.h"
#include "views/ListesVues.h"

void FormaterMessageEntier(int n, long value, char* out, size_t size) {
    const char* format = GetKivMessage(static_cast<int16_t>(n));
    // The terminator is written before anything else, so a missing message leaves an empty string;
    // out needs at least one byte.
    out[0] = '\0';
    if (format == nullptr)
        return;
    int conversions = 0;
    bool sur = true;
    for (const char* c = format; *c != '\0'; ++c) {
        if (*c != '%')
            continue;
        if (c[1] == '%') {
            ++c;
            continue;
        }
        const char* d = c + 1;
        if (*d == 'l')
            ++d;
        if (*d == '\0') {
            sur = false;
            break;
        }
        if (*d == 'd' || *d == 'i' || *d == 'u')
            ++conversions;
        else
            sur = false;
        c = d;
    }
    if (sur && conversions == 1) {
        // The conversion made to read a long.
        char f[512];
        size_t j = 0;
        bool fait = false;
        // A pass writes at most two characters, so j ends at 511 or less and the terminator fits.
        for (const char* c = format; *c != '\0' && j + 2 < sizeof f; ++c) {
            f[j++] = *c;
            if (*c == '%' && !fait) {
                if (c[1] == '%') {
                    f[j++] = *++c;
                    continue;
                }
                // The argument is a long: "%d" becomes "%ld", while "%ld" is copied unchanged.
                if (c[1] != 'l')
                    f[j++] = 'l';
                fait = true;
            } else if (*c == '%' && c[1] == '%') {
                f[j++] = *++c;
            }
        }
        f[j] = '\0';
        std::snprintf(out, size, f, value);
    } else {
        std::snprintf(out, size, "%s", format);
    }
}
