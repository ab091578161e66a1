/*
 * Finds the short date order by reducing the locale's strftime format to the letters d, m and y in
 * order of appearance, then looking that string up. A pinned value bypasses the locale entirely.
 */
#include "platform/DateOrder.h"

#include <langinfo.h>
#include <locale.h>

#include <string>

namespace kiv::platform {

namespace {
std::optional<int> gPinned;
}

int DateOrderFromFormat(std::string_view format) {
    std::string order;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        char c = format[++i];
        // Skips one flag or modifier between the percent sign and the conversion: "%-d/%m/%Y"
        // gives "dmy", hence 1.
        if (c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0' || c == '^' || c == '#') {
            if (i + 1 >= format.size())
                break;
            c = format[++i];
        }
        switch (c) {
        case 'd': case 'e': order += 'd'; break;
        case 'm': case 'b': case 'B': case 'h': order += 'm'; break;
        case 'y': case 'Y': case 'C': order += 'y'; break;
        case 'D': order += "mdy"; break;  // %m/%d/%y
        case 'F': order += "ymd"; break;  // %Y-%m-%d
        default: break;
        }
    }
    // A missing or repeated field gives a string that matches none of the six, so the result is
    // -1.
    if (order == "mdy") return 0;
    if (order == "dmy") return 1;
    if (order == "ymd") return 2;
    if (order == "myd") return 3;
    if (order == "dym") return 4;
    if (order == "ydm") return 5;
    return -1;
}

int SystemDateOrder() {
    if (gPinned)
        return *gPinned;
    // The locale of the environment, without touching the process locale.
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    // newlocale fails when the environment names a locale that is not installed; the C locale then
    // stands in.
    if (locale == static_cast<locale_t>(nullptr))
        locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return -1;
    const char* format = nl_langinfo_l(D_FMT, locale);
    const int order = DateOrderFromFormat(format != nullptr ? format : "");
    // The format string belongs to the locale object, so it must be parsed before this call.
    freelocale(locale);
    return order;
}

void SetDateOrder(std::optional<int> order) { gPinned = order; }

}  // namespace kiv::platform
