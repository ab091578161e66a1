/*
 * Converts bounded values to and from text and enforces their limits, for the real, integer and
 * text kinds built on EValue. Typed text goes through LitNombre, which yields a double; the
 * integer kinds then clamp it to their limits and truncate it, while a real takes it as read.
 * Output goes the other way through TexteReel or TexteEntier into CopieTexte, which checks the
 * caller's buffer. The low half of fType holds the kind and the high half gathers errors until
 * Init or a matching typed read clears them. EVStr builds on the numeric kinds: its conversions
 * parse its text through a temporary value of the wanted kind.
 */
#include "values/EValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/MacRoman.h"
#include "platform/Locale.h"

// Shared by all values: it governs how reals are read and written and how Lisible tests a text.
// The SetStr of the integer kinds does not consult it.
bool EValue::gUseVirgule = true;

const char* const gInValReel = "%lf";
const char* const gOutValReel = "%Lf";
const char* const gInValLong = "%lf";
const char* const gOutValLong = "%ld";
const char* const gInValShort = "%lf";
const char* const gOutValShort = "%d";
const char* const gInValULong = "%lf";
const char* const gOutValULong = "%lu";
const char* const gInValUShort = "%lf";
const char* const gOutValUShort = "%d";
// Shared by all EVStr objects. A write through an index out of range lands here and stays, so a
// later read out of range sees that character.
char EVStr::gTrashChar = 0;

namespace {

// Integer bounds are stored by truncation toward zero; out-of-range doubles
// saturate so that the conversion is always defined.
template <class T>
T Tronque(double x) {
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    // A NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(x)) return 0;
    // For example, as int16_t 40000 gives 32767 and -2.9 gives -2; as uint16_t -0.5 gives 0.
    if (x <= lo) return std::numeric_limits<T>::min();
    if (x >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(x);
}

template <class T>
std::string TexteEntier(T value) {
    // The longest 32-bit text, "-2147483648", takes 11 characters, so the conversion cannot run
    // out of room.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

// SetLimits of the integer and text kinds.
template <class T>
int32_t BornesEntieres(double min, double max, double minAbs, double maxAbs, uint32_t& type, T& fMin,
                       T& fMax) {
    // Refused limits leave the old ones and the error bits untouched. Equal limits are refused
    // too, and NaN needs its own test because it would pass the comparison.
    if (std::isnan(min) || std::isnan(max) || min >= max) return -1;
    // Limits beyond the kind are narrowed and flagged, yet the call still succeeds: -5 to 100 on
    // an EUShort stores 0 to 100, sets kErreurMin and returns 0.
    if (min < minAbs) {
        min = minAbs;
        type |= EValue::kErreurMin;
    }
    if (max > maxAbs) {
        max = maxAbs;
        type |= EValue::kErreurMax;
    }
    // Only the limits change here. A value already stored may now lie outside them until the next
    // Set or SetStr.
    fMin = Tronque<T>(min);
    fMax = Tronque<T>(max);
    return 0;
}

// SetStr of the integer kinds: read a double, clamp it to the bounds, then
// truncate it to the kind. Unreadable text keeps the value.
template <class T>
int32_t TexteEntierVersValeur(const char* text, double min, double max, uint32_t& type, T& value,
                              bool (*lit)(std::string_view, double&)) {
    // A null text is no input at all: neither the value nor the error bits change.
    if (text == nullptr) return 0;
    double x = 0;
    // The reader comes in as a pointer because LitNombre is protected: the members may name it,
    // this free function may not. A NaN counts as unreadable, since clamping would let it through.
    if (!lit(text, x) || std::isnan(x)) {
        type |= EValue::kErreurTexte;
        return 0;
    }
    type &= ~EValue::kErreurTexte;
    // Clamping comes before truncation and raises no error bit. With limits 0 to 10, "12.7" gives
    // 10 and "3.9" gives 3; an infinity ends at a limit.
    if (x > max)
        x = max;
    else if (x < min)
        x = min;
    const T old = value;
    value = Tronque<T>(x);
    return value != old ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------- EValue

EValue::~EValue() { fType = kTypeAucun; }

int32_t EValue::Init() {
    fType = kTypeAucun;
    // The base class has no value to initialise, so it answers with the error bit as its result;
    // fType itself stays without a kind or an error.
    return static_cast<int32_t>(kErreurType);
}

int32_t EValue::SetStr(const char*) { return 0; }

int32_t EValue::SetUniStr(std::string_view utf8) {
    const std::string text = kiv::platform::Utf8ToMacRoman(utf8);
    // SetStr is virtual, so the derived class does the parsing. It takes a zero-terminated text,
    // so a zero byte inside the input ends it.
    return SetStr(text.c_str());
}

int32_t EValue::SetLimits(double, double) { return 0; }
double EValue::Min() { return 0; }
double EValue::Max() { return 0; }
double EValue::Epsilon() { return 2147483647.0; }
double EValue::MinAbs() { return 0; }
double EValue::MaxAbs() { return 0; }
double EValue::EpsilonAbs() { return 2147483647.0; }
int32_t EValue::Get(char*, size_t) { return static_cast<int32_t>(kErreurType); }
std::string EValue::GetUniString() { return std::string(); }

bool EValue::Lisible(std::string_view utf8) {
    // The tag alone decides. EULong and EUShort are covered because they carry the tags of ELong
    // and EShort.
    switch (fType & kMasqueType) {
        case kTypeReel:
        case kTypeLong:
        case kTypeShort:
        case kTypeAngle:
            break;
        default:
            return true;
    }
    std::string texte = kiv::platform::Utf8ToMacRoman(utf8);
    if (gUseVirgule) Virgule2Point(texte);
    size_t i = 0;
    while (i < texte.size() && (texte[i] == ' ' || (texte[i] >= '\t' && texte[i] <= '\r'))) ++i;
    if (i < texte.size() && texte[i] == '+') ++i;
    const char* debut = texte.data() + i;
    const char* fin = texte.data() + texte.size();
    double x = 0;
    const auto [ptr, ec] = std::from_chars(debut, fin, x, std::chars_format::general);
    // Stricter than LitNombre: a number too large or too small for a double is refused here, where
    // LitNombre turns it into an infinity or a zero. "inf" and "nan" are refused as well.
    if (ptr == debut || ec != std::errc() || !std::isfinite(x)) return false;
    // Blanks may follow the number but nothing else: "12 " passes and "12 mm" fails.
    for (const char* c = ptr; c != fin; ++c)
        if (!(*c == ' ' || (*c >= '\t' && *c <= '\r'))) return false;
    return true;
}

int32_t EValue::InitStr(const char* text) {
    // Both calls are virtual. The Init of the derived kinds here also resets the limits and error
    // bits, so limits set earlier are lost and must be set again afterwards.
    Init();
    return SetStr(text) & 0xFF;
}

bool EValue::VerifieType(uint32_t tag) {
    if ((fType & kMasqueType) == tag) {
        // Storing the bare tag also wipes a pending kErreurTexte or limit error. Code that wants
        // to know of these must look at GetType before the typed read.
        fType = tag;
        return true;
    }
    fType |= kErreurType;
    return false;
}

void EValue::Point2Virgule(std::string& text) {
    // The locale is asked at each call, so a changed separator takes effect at the next
    // conversion.
    if (kiv::platform::GetLocale().DecimalSeparator() != ',') return;
    std::replace(text.begin(), text.end(), '.', ',');
}

void EValue::Virgule2Point(std::string& text) {
    if (kiv::platform::GetLocale().DecimalSeparator() != ',') return;
    std::replace(text.begin(), text.end(), ',', '.');
}

void EValue::Point2Virgule(char* text) {
    if (text == nullptr || kiv::platform::GetLocale().DecimalSeparator() != ',') return;
    for (; *text != 0; ++text)
        if (*text == '.') *text = ',';
}

void EValue::Virgule2Point(char* text) {
    if (text == nullptr || kiv::platform::GetLocale().DecimalSeparator() != ',') return;
    for (; *text != 0; ++text)
        if (*text == ',') *text = '.';
}

int32_t EValue::CopieTexte(std::string_view text, char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) return kTexteTropLong;
    // The terminator needs a byte of its own: a text of 5 characters needs a capacity of 6. A text
    // that does not fit is dropped whole, not cut, so that a shortened number is never taken for
    // the real one.
    if (text.size() >= capacity) {
        out[0] = 0;
        return kTexteTropLong;
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = 0;
    return 0;
}

bool EValue::LitNombre(std::string_view text, double& value) {
    size_t i = 0;
    // Blanks as the C locale's isspace knows them.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool plus = false;
    // from_chars does not accept a leading '+', so it is skipped by hand.
    if (i < text.size() && text[i] == '+') {
        plus = true;
        ++i;
    }
    // Without this test "+-5" would be read as -5, because the '+' is already gone.
    if (plus && i < text.size() && text[i] == '-') return false;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    double x = 0;
    auto [ptr, ec] = std::from_chars(first, last, x, std::chars_format::general);
    // Nothing was consumed, so there is no number here and the caller's variable stays as it was.
    // Text behind a number is no error: "12abc" reads as 12.
    if (ptr == first) return false;
    // from_chars leaves x unset in this case but still moves ptr past the number, so the result is
    // rebuilt from the characters read.
    if (ec == std::errc::result_out_of_range) {
        // As strtod: too large gives an infinity, too small a zero.
        const std::string_view number(first, static_cast<size_t>(ptr - first));
        const size_t e = number.find_first_of("eE");
        // A negative exponent marks the number as too small: "1e-400" becomes 0 and "-1e400"
        // becomes minus infinity.
        const bool petit = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        const bool negatif = !number.empty() && number[0] == '-';
        if (petit)
            x = negatif ? -0.0 : 0.0;
        else
            x = negatif ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        return false;
    }
    value = x;
    return true;
}

// ---------------------------------------------------------------- EReel

EReel::EReel() { fType = kTypeReel; }

// The value is stored as given; the limits still span the whole range at this point.
EReel::EReel(double value) : fValue(value) { fType = kTypeReel; }

int32_t EReel::Init() {
    fType = kTypeReel;
    fValue = 0;
    fMin = gMinAbsReel;
    fMax = gMaxAbsReel;
    return 0;
}

std::string EReel::TexteReel(double value) {
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, which fits.
    char buffer[kTailleTexteReel + 8];
    // Rounds to six decimals, so 0.1234567 gives "0.123457" and reading the text back may not
    // restore the exact value.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string();
    if (gUseVirgule) Point2Virgule(text);
    return text;
}

int32_t EReel::Get(char* out, size_t capacity) {
    // Tests the tag directly instead of calling VerifieType, so writing the text neither clears
    // nor sets error bits. A derived class with another tag needs its own Get.
    if ((fType & kMasqueType) != kTypeReel) return static_cast<int32_t>(kErreurType);
    return CopieTexte(TexteReel(fValue), out, capacity);
}

int32_t EReel::SetStr(const char* text) {
    if (text == nullptr) return 0;
    std::string copie(text);
    // Works on the copy, which keeps the caller's text unchanged.
    if (gUseVirgule) Virgule2Point(copie);
    double x = 0;
    if (!LitNombre(copie, x)) {
        fType |= kErreurTexte;
        return 0;
    }
    fType &= ~kErreurTexte;
    const double old = fValue;
    // The limits are not applied here, unlike in Set and in the integer kinds.
    fValue = x;
    return (fValue == old) ? 0 : 1;  // a NaN counts as a change
}

int32_t EReel::SetLimits(double min, double max) {
    // Infinite limits are accepted, since they are the absolute ones of a real; for that reason no
    // limit error can arise here.
    if (std::isnan(min) || std::isnan(max) || min >= max) return -1;
    fMin = min;
    fMax = max;
    return 0;
}

int32_t EReel::Set(double x) {
    // Min and Max are virtual, so limits overridden in a derived class count. A NaN fails both
    // tests and is stored as it is.
    if (x > Max())
        fValue = Max();
    else if (x < Min())
        fValue = Min();
    else
        fValue = x;
    return 0;
}

// A read through the wrong kind gives 0, which looks like a stored 0; only kErreurType in GetType
// tells them apart.
EReel::operator double() { return VerifieType(kTypeReel) ? fValue : 0; }

// ---------------------------------------------------------------- ELong

ELong::ELong() { fType = kTypeLong; }
ELong::ELong(int32_t value) : fValue(value) { fType = kTypeLong; }

int32_t ELong::Init() {
    fType = kTypeLong;
    fValue = 0;
    fMin = INT32_MIN;
    fMax = INT32_MAX;
    return 0;
}

int32_t ELong::SetStr(const char* text) {
    return TexteEntierVersValeur(text, Min(), Max(), fType, fValue, &EValue::LitNombre);
}

int32_t ELong::SetLimits(double min, double max) {
    return BornesEntieres(min, max, gMinAbsLong, gMaxAbsLong, fType, fMin, fMax);
}

int32_t ELong::Get(char* out, size_t capacity) {
    if ((fType & kMasqueType) != kTypeLong) return static_cast<int32_t>(kErreurType);
    return CopieTexte(TexteEntier(fValue), out, capacity);
}

int32_t ELong::Set(int32_t x) {
    // A double holds any 32-bit integer exactly, so the comparison with the limits loses nothing.
    const double v = x;
    if (v > Max())
        fValue = Tronque<int32_t>(Max());
    else if (v < Min())
        fValue = Tronque<int32_t>(Min());
    else
        fValue = x;
    return 0;
}

ELong::operator int32_t() { return VerifieType(kTypeLong) ? fValue : 0; }

// ---------------------------------------------------------------- EULong

EULong::EULong() { fType = kTypeLong; }
EULong::EULong(uint32_t value) : fValue(value) { fType = kTypeLong; }

int32_t EULong::Init() {
    // Same tag as ELong: the tag gives the width, not the sign, so VerifieType cannot tell the two
    // apart.
    fType = kTypeLong;
    fValue = 0;
    fMin = 0;
    fMax = UINT32_MAX;
    return 0;
}

int32_t EULong::SetStr(const char* text) {
    return TexteEntierVersValeur(text, Min(), Max(), fType, fValue, &EValue::LitNombre);
}

int32_t EULong::SetLimits(double min, double max) {
    return BornesEntieres(min, max, gMinAbsULong, gMaxAbsULong, fType, fMin, fMax);
}

int32_t EULong::Get(char* out, size_t capacity) {
    if ((fType & kMasqueType) != kTypeLong) return static_cast<int32_t>(kErreurType);
    return CopieTexte(TexteEntier(fValue), out, capacity);
}

int32_t EULong::Set(uint32_t x) {
    // The unsigned range up to 4294967295 is also exact in a double.
    const double v = x;
    if (v > Max())
        fValue = Tronque<uint32_t>(Max());
    else if (v < Min())
        fValue = Tronque<uint32_t>(Min());
    else
        fValue = x;
    return 0;
}

EULong::operator uint32_t() { return VerifieType(kTypeLong) ? fValue : 0; }

// ---------------------------------------------------------------- EShort

EShort::EShort() { fType = kTypeShort; }
EShort::EShort(int16_t value) : fValue(value) { fType = kTypeShort; }

int32_t EShort::Init() {
    fType = kTypeShort;
    fValue = 0;
    fMin = INT16_MIN;
    fMax = INT16_MAX;
    return 0;
}

int32_t EShort::SetStr(const char* text) {
    return TexteEntierVersValeur(text, Min(), Max(), fType, fValue, &EValue::LitNombre);
}

int32_t EShort::SetLimits(double min, double max) {
    return BornesEntieres(min, max, gMinAbsShort, gMaxAbsShort, fType, fMin, fMax);
}

int32_t EShort::Get(char* out, size_t capacity) {
    if ((fType & kMasqueType) != kTypeShort) return static_cast<int32_t>(kErreurType);
    return CopieTexte(TexteEntier(fValue), out, capacity);
}

int32_t EShort::Set(int16_t x) {
    const double v = x;
    if (v > Max())
        fValue = Tronque<int16_t>(Max());
    else if (v < Min())
        fValue = Tronque<int16_t>(Min());
    else
        fValue = x;
    return 0;
}

EShort::operator int16_t() { return VerifieType(kTypeShort) ? fValue : 0; }

// ---------------------------------------------------------------- EUShort

EUShort::EUShort() { fType = kTypeShort; }
EUShort::EUShort(uint16_t value) : fValue(value) { fType = kTypeShort; }

int32_t EUShort::Init() {
    fType = kTypeShort;
    fValue = 0;
    fMin = 0;
    fMax = UINT16_MAX;
    return 0;
}

int32_t EUShort::SetStr(const char* text) {
    return TexteEntierVersValeur(text, Min(), Max(), fType, fValue, &EValue::LitNombre);
}

int32_t EUShort::SetLimits(double min, double max) {
    return BornesEntieres(min, max, gMinAbsUShort, gMaxAbsUShort, fType, fMin, fMax);
}

int32_t EUShort::Get(char* out, size_t capacity) {
    if ((fType & kMasqueType) != kTypeShort) return static_cast<int32_t>(kErreurType);
    return CopieTexte(TexteEntier(fValue), out, capacity);
}

int32_t EUShort::Set(uint16_t x) {
    const double v = x;
    if (v > Max())
        fValue = Tronque<uint16_t>(Max());
    else if (v < Min())
        fValue = Tronque<uint16_t>(Min());
    else
        fValue = x;
    return 0;
}

EUShort::operator uint16_t() { return VerifieType(kTypeShort) ? fValue : 0; }

// ---------------------------------------------------------------- EVStr

EVStr::EVStr() { fType = kTypeStr; }

EVStr::EVStr(const char* text) {
    fType = kTypeStr;
    // Init runs first, so the text is stored under the full length limits of 0 to 2047.
    InitStr(text);
}

size_t EVStr::Longueur() const { return strnlen(fTexte, kTailleTexte - 1); }

int32_t EVStr::Init() {
    fType = kTypeStr;
    // Clears the whole field, not just the first byte, to keep the rule that bytes behind the text
    // are zero.
    std::memset(fTexte, 0, sizeof fTexte);
    fMinLg = 0;
    fMaxLg = 2047;
    return 0;
}

int32_t EVStr::SetStr(const char* text) {
    if (text == nullptr) return 0;
    // The new text is built apart from fTexte, so it can be compared with the old one and the
    // source may even lie inside fTexte.
    char nouveau[kTailleTexte] = {};
    const size_t n = strnlen(text, kTailleTexte);
    // At most 2047 characters are taken whatever the limit, so the last byte of the zeroed buffer
    // remains as terminator.
    const size_t max = std::min<size_t>(fMaxLg, kTailleTexte - 1);
    const size_t min = std::min<size_t>(fMinLg, max);
    if (n > max)
        std::memcpy(nouveau, text, max);
    else if (n < min)
        std::memset(nouveau, '0', min);
    else
        std::memcpy(nouveau, text, n);
    const bool change = std::strcmp(nouveau, fTexte) != 0;
    // The bytes behind the terminator stay zero so that stored texts are
    // always the same for the same value.
    std::memcpy(fTexte, nouveau, sizeof fTexte);
    return change ? 1 : 0;
}

void EVStr::Couper(size_t n) {
    // A length of 2048 or more leaves the text alone; 0 empties it.
    if (n < kTailleTexte) std::memset(fTexte + n, 0, kTailleTexte - n);
}

int32_t EVStr::SetLimits(double min, double max) {
    // The limits count characters. The present text is not cut to them; they apply from the next
    // SetStr.
    return BornesEntieres(min, max, gMinAbsStr, gMaxAbsStr, fType, fMinLg, fMaxLg);
}

int32_t EVStr::Get(char* out, size_t capacity) {
    if ((fType & kMasqueType) != kTypeStr) return static_cast<int32_t>(kErreurType);
    return CopieTexte(std::string_view(fTexte, Longueur()), out, capacity);
}

int32_t EVStr::GetSTexte(char* out, int16_t n) {
    if ((fType & kMasqueType) != kTypeStr) return static_cast<int32_t>(kErreurType);
    if (out == nullptr || n <= 0) return 0;
    std::memset(out, 0, static_cast<size_t>(n));
    // The copy may fill out completely, so the caller must use n and not look for a terminator.
    std::memcpy(out, fTexte, std::min(Longueur(), static_cast<size_t>(n)));
    return 0;
}

char* EVStr::operator[](int i) {
    // The last byte is the terminator of the longest text: it is never
    // handed out, so that the text always ends inside its field.
    if (i >= 0 && i <= Max() && i < static_cast<int>(kTailleTexte) - 1) return &fTexte[i];
    return &gTrashChar;
}

int32_t EVStr::Set(double x) {
    // Resets the length limits as well, so a narrow limit set earlier cannot cut the number.
    Init();
    // TexteReel may write a decimal comma; reading back through EReel translates it again, so the
    // pair agrees as long as locale and gUseVirgule stay the same.
    SetStr(EReel::TexteReel(x).c_str());
    return 0;
}

int32_t EVStr::Set(int16_t x) {
    Init();
    SetStr(TexteEntier(x).c_str());
    return 0;
}

int32_t EVStr::Set(int32_t x) {
    Init();
    SetStr(TexteEntier(x).c_str());
    return 0;
}

template <class V, class R>
R EVStr::Lit(uint32_t tag) {
    // On success this also clears older error bits, so those found afterwards come from this read.
    if (!VerifieType(kTypeStr)) return 0;
    V temp;
    // The temporary starts with the full limits of its kind, so "70000" read as int16_t gives
    // 32767 without an error.
    temp.InitStr(fTexte);
    // An empty or unreadable text shows up here as kErreurTexte. The bits are taken before the
    // value is read and passed on to the text below.
    const uint32_t erreurs = temp.GetType() & ~kMasqueType;
    if (erreurs != 0) {
        // A read of the text that runs into an error is a misuse of the
        // text value as well.
        fType |= erreurs | kErreurType;
        return 0;
    }
    if ((temp.GetType() & kMasqueType) != tag) return 0;
    return temp.Get();
}

EVStr::operator double() { return Lit<EReel, double>(kTypeReel); }
EVStr::operator int16_t() { return Lit<EShort, int16_t>(kTypeShort); }
EVStr::operator int32_t() { return Lit<ELong, int32_t>(kTypeLong); }
// Uses the tag shared with ELong. The lower limit of 0 applies, so "-5" gives 0 without an error.
EVStr::operator uint32_t() { return Lit<EULong, uint32_t>(kTypeLong); }
EVStr::operator uint16_t() { return Lit<EUShort, uint16_t>(kTypeShort); }
