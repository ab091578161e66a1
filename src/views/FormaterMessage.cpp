#include <cstdio>
#include <string>

#include "foundation/Alerte.h"
#include "views/ListesVues.h"

void FormaterMessageEntier(int n, long value, char* out, size_t size) {
    const char* format = GetKivMessage(static_cast<int16_t>(n));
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
        std::string f = format;
        // Every conversion reads a long.
        for (size_t i = 0; (i = f.find('%', i)) != std::string::npos; i += 2) {
            if (f[i + 1] == '%')
                continue;
            if (f[i + 1] != 'l')
                f.insert(i + 1, "l");
            break;
        }
        std::snprintf(out, size, f.c_str(), value);
    } else {
        std::snprintf(out, size, "%s", format);
    }
}

