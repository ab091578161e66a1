// What the core needs of the user's locale: the decimal separator of numbers
// shown to the user. Numbers in files always use the C locale; nothing here
// touches the process-wide locale.
#pragma once

namespace kiv::platform {

class Locale {
public:
    virtual ~Locale() = default;
    // First byte of the decimal separator of user-facing numbers.
    virtual char DecimalSeparator() = 0;
};

// The user's locale, from the environment (LC_ALL, LC_NUMERIC, LANG), read
// once through its own locale object.
class SystemLocale : public Locale {
public:
    char DecimalSeparator() override;
};

// A fixed separator; for tests and headless runs.
class FixedLocale : public Locale {
public:
    explicit FixedLocale(char separator) : fSeparator(separator) {}
    char DecimalSeparator() override { return fSeparator; }

private:
    char fSeparator;
};

// The locale in use; the system's unless another is installed. The object
// given stays owned by the caller; nullptr restores the default.
Locale& GetLocale();
void SetLocale(Locale* locale);

}  // namespace kiv::platform
