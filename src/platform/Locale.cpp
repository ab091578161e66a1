/*
 * Reads the decimal separator from the environment's numeric locale and serves it through a
 * replaceable locale object.
 */
#include "platform/Locale.h"

#include <langinfo.h>
#include <locale.h>

namespace kiv::platform {

namespace {

char ReadSeparator() {
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    // The string belongs to `loc`, so its byte is copied before freelocale.
    char c = (radix != nullptr && radix[0] != '\0') ? radix[0] : '.';
    freelocale(loc);
    return c;
}

Locale* gLocale = nullptr;

}  // namespace

char SystemLocale::DecimalSeparator() {
    // Read on the first call only; later environment changes are not seen.
    static const char separator = ReadSeparator();
    return separator;
}

Locale& GetLocale() {
    static SystemLocale system;
    return gLocale != nullptr ? *gLocale : system;
}

void SetLocale(Locale* locale) {
    gLocale = locale;
}

}  // namespace kiv::platform
