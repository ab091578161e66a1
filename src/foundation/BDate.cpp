/*
 * Keeps calendar dates, writes the current or a given date and time as text, and measures
 * durations in microseconds. The clock is read through the platform's GetClock; LocalNow splits
 * its time into local fields, and Format turns such fields into text in the user's time locale.
 * BDate holds full years and months from 1, while the free functions DateVals and DateStr keep the
 * C library's counting, years from 1900 and months from 0. Durations are 64-bit counts split into
 * two 32-bit halves, which the PrecTime functions join, subtract and break into units.
 */
#include "foundation/BDate.h"

#include "foundation/Chaine.h"
#include "foundation/KivLog.h"
#include "foundation/TKivFile.h"
#include "platform/Clock.h"
#include "platform/DateOrder.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <locale.h>
#include <string>

// Microseconds in a hundredth, a tenth, a second, a minute and an hour. The hour, 3,600,000,000,
// still fits in 32 bits, whose limit is 4,294,967,295; a day would not.
const uint32_t gPrecTimeToCs = 10000;
const uint32_t gPrecTimeToDs = 10 * gPrecTimeToCs;
const uint32_t gPrecTimeToS = 100 * gPrecTimeToCs;
const uint32_t gPrecTimeToM = 6000 * gPrecTimeToCs;
const uint32_t gPrecTimeToH = 360000 * gPrecTimeToCs;

namespace {

void BlankLineEnds(char* text) {
    RemplacerCaract(text, '\r', ' ');
    RemplacerCaract(text, '\n', ' ');
}

std::tm LocalNow() {
    const std::time_t now = kiv::platform::GetClock().Now();
    std::tm fields{};
    // A time that can't be converted gives all-zero fields, which BDate::Now turns into year 1900,
    // month 1, day 0.
    if (localtime_r(&now, &fields) == nullptr)
        fields = std::tm{};
    return fields;
}

// The user's time locale (the environment's), for the texts the user reads.
locale_t TimeLocale() {
    // Made once at the first call and kept for the whole run, so a later change of the
    // environment's locale isn't seen. The "C" locale stands in when the environment names one
    // that can't be loaded.
    static locale_t locale = [] {
        locale_t l = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
        if (l == static_cast<locale_t>(nullptr))
            l = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
        return l;
    }();
    return locale;
}

// `out` must hold kDateTextSize bytes. A null or empty format gives an empty text, and so does a
// result too long for the buffer, since strftime then returns 0.
void Format(char* out, const char* format, const std::tm& fields) {
    if (format == nullptr || format[0] == 0) {
        out[0] = 0;
        return;
    }
    const locale_t locale = TimeLocale();
    const size_t n = locale != static_cast<locale_t>(nullptr)
                         ? strftime_l(out, kDateTextSize, format, &fields, locale)
                         : std::strftime(out, kDateTextSize, format, &fields);
    out[n] = 0;  // strftime leaves `out` undefined when the text does not fit
    BlankLineEnds(out);
}

}  // namespace

// ---------------------------------------------------------------------------
// BDate

BDate::BDate() : fAn(0), fMois(0), fJour(0), fHeure(0), fMinute(0), fSeconde(0) {}

BDate::BDate(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute,
             uint8_t second)
    : fAn(year), fMois(month), fJour(day), fHeure(hour), fMinute(minute), fSeconde(second) {}

BDate::~BDate() = default;

// Stores the fields as given, with no range check, so a caller can set month 0 or day 0, as the
// default constructor does.
void BDate::Set(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute,
                uint8_t second) {
    fAn = year;
    fMois = month;
    fJour = day;
    fHeure = hour;
    fMinute = minute;
    fSeconde = second;
}

void BDate::Now() {
    const std::tm t = LocalNow();
    // The C library counts years from 1900 and months from 0: fields 124 and 0 become 2024 and 1.
    Set(static_cast<uint16_t>(t.tm_year + 1900), static_cast<uint8_t>(t.tm_mon + 1),
        static_cast<uint8_t>(t.tm_mday), static_cast<uint8_t>(t.tm_hour),
        static_cast<uint8_t>(t.tm_min), static_cast<uint8_t>(t.tm_sec));
}

bool BDate::operator==(const BDate& o) const {
    return fAn == o.fAn && fMois == o.fMois && fJour == o.fJour && fHeure == o.fHeure &&
           fMinute == o.fMinute && fSeconde == o.fSeconde;
}

// Compares from the year down to the second; the first field that differs decides. It uses the
// same six fields as ==, so two dates are equal exactly when neither is less than the other.
bool BDate::operator<(const BDate& o) const {
    if (fAn != o.fAn) return fAn < o.fAn;
    if (fMois != o.fMois) return fMois < o.fMois;
    if (fJour != o.fJour) return fJour < o.fJour;
    if (fHeure != o.fHeure) return fHeure < o.fHeure;
    if (fMinute != o.fMinute) return fMinute < o.fMinute;
    return fSeconde < o.fSeconde;
}

void BDate::GetShortDateTexte(char* out) const {
    if (out == nullptr)
        return;
    const int m = fMois, d = fJour, y = fAn;
    // For 5 March 2024, order 0 gives 03/05/2024, order 1 gives 05/03/2024 and order 2 gives
    // 2024/03/05.
    switch (kiv::platform::SystemDateOrder()) {
    case 0: std::snprintf(out, kShortDateSize, "%02d/%02d/%04d", m, d, y); break;
    case 1: std::snprintf(out, kShortDateSize, "%02d/%02d/%04d", d, m, y); break;
    case 2: std::snprintf(out, kShortDateSize, "%04d/%02d/%02d", y, m, d); break;
    case 3: std::snprintf(out, kShortDateSize, "%02d/%04d/%02d", m, y, d); break;
    case 4: std::snprintf(out, kShortDateSize, "%02d/%04d/%02d", d, y, m); break;
    case 5: std::snprintf(out, kShortDateSize, "%04d/%02d/%02d", y, d, m); break;
    default: out[0] = 0; break;  // an unknown order gives no text, never garbage
    }
}

// ---------------------------------------------------------------------------
// Current date and time as text

const char* DateAndTimeStr() {
    static char text[kDateTextSize];
    const std::time_t now = kiv::platform::GetClock().Now();
    char buffer[64];  // ctime_r needs 26 bytes
    if (ctime_r(&now, buffer) == nullptr)
        buffer[0] = 0;
    std::snprintf(text, sizeof text, "%s", buffer);
    // ctime_r ends its text with a newline, which would otherwise show up in the user's text.
    BlankLineEnds(text);
    return text;
}

void DateAndTimeStr(char* date, char* time) {
    // One reading of the clock serves both texts, so they can't fall on either side of midnight.
    // Either pointer may be null.
    const std::tm now = LocalNow();
    if (date != nullptr)
        Format(date, "%x", now);
    if (time != nullptr)
        Format(time, "%X", now);
}

void TimeStr(char* out, const char* format) {
    if (out == nullptr) {
        KivPrintf("TimeStr:NULL string!");
        return;
    }
    Format(out, format, LocalNow());
}

void DateStr(char* out, const char* format) {
    if (out == nullptr) {
        KivPrintf("DateStr:NULL string!");
        return;
    }
    Format(out, format, LocalNow());
}

void TimeStr(char* out, int hour, int minute, int second, const char* format) {
    if (out == nullptr) {
        KivPrintf("TimeStr:NULL string!");
        return;
    }
    // Only the time fields are filled; a format that asks for date parts would print those of the
    // zeroed fields.
    std::tm fields{};
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    Format(out, format, fields);
}

void DateStr(char* out, int year, int month, int day, const char* format) {
    if (out == nullptr) {
        KivPrintf("DateStr:NULL string!");
        return;
    }
    std::tm fields{};
    // Taken as the C library counts them, which is also what DateVals returns: 124, 0, 5 means 5
    // January 2024. A BDate's year and month need 1900 and 1 taken off first.
    fields.tm_year = year;
    fields.tm_mon = month;
    fields.tm_mday = day;
    Format(out, format, fields);
}

// Null pointers are skipped. Year and month come out uncorrected, unlike in BDate::Now, and
// `extra` is always 0.
void DateVals(int* year, int* month, int* day, int* hour, int* minute, int* second, int* extra) {
    const std::tm t = LocalNow();
    if (year) *year = t.tm_year;
    if (month) *month = t.tm_mon;
    if (day) *day = t.tm_mday;
    if (hour) *hour = t.tm_hour;
    if (minute) *minute = t.tm_min;
    if (second) *second = t.tm_sec;
    if (extra) *extra = 0;
}

// ---------------------------------------------------------------------------
// Precise time

void GetPrecTime(UnsignedWide* t) {
    if (t != nullptr)
        *t = U64ToWide(kiv::platform::GetClock().Microseconds());
}

// The result is b minus a, so the earlier time goes first.
void PrecTimeDiff(UnsignedWide a, UnsignedWide b, UnsignedWide* out) {
    if (out != nullptr)
        *out = U64ToWide(WideToU64(b) - WideToU64(a));  // modulo 2^64, as the halves borrow
}

// `out` gets b minus a with its sign, negative when b is the earlier. The return value is the
// difference of the high halves alone, with no borrow from the low ones: from hi 0, lo 4294967295
// to hi 1, lo 0, `out` is 1 and the function returns 1.
int32_t PrecTimeDiff(UnsignedWide a, UnsignedWide b, double* out) {
    const int64_t high = int64_t(b.hi) - int64_t(a.hi);
    if (out != nullptr)
        *out = double(high) * 4294967296.0 + (double(b.lo) - double(a.lo));
    return static_cast<int32_t>(static_cast<uint32_t>(b.hi - a.hi));
}

// Exact up to 2^53 microseconds; beyond that a double rounds.
double PrecTimeToReel(UnsignedWide t) { return double(t.hi) * 4294967296.0 + double(t.lo); }

// Counts the low half only: a duration of 2^32 microseconds or more gives 0.
uint32_t PrecTimeToCs(UnsignedWide t) { return t.hi != 0 ? 0 : t.lo / gPrecTimeToCs; }

void PrecTimeConvert(UnsignedWide t, uint32_t* hours, uint32_t* minutes, uint32_t* seconds,
                     uint32_t* tenths, uint32_t* hundredths) {
    // The whole 64-bit count is divided, so that durations beyond 2^32
    // microseconds (71 minutes) keep their minutes and seconds.
    const uint64_t total = WideToU64(t);
    // Each remainder feeds the next smaller unit. For 3,723,450,000 microseconds: 1 hour leaves
    // 123,450,000, 2 minutes leave 3,450,000, 3 seconds leave 450,000, then 4 tenths and 5
    // hundredths. The remainder is reduced even when a pointer is null, so skipping one unit
    // doesn't change the others.
    const uint64_t h = total / gPrecTimeToH;
    uint64_t r = total % gPrecTimeToH;
    // The largest 64-bit count holds about 5.1 billion hours, more than 32 bits can, so the hours
    // stop at the maximum instead of wrapping.
    if (hours) *hours = h > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(h);
    if (minutes) *minutes = static_cast<uint32_t>(r / gPrecTimeToM);
    r %= gPrecTimeToM;
    if (seconds) *seconds = static_cast<uint32_t>(r / gPrecTimeToS);
    r %= gPrecTimeToS;
    if (tenths) *tenths = static_cast<uint32_t>(r / gPrecTimeToDs);
    r %= gPrecTimeToDs;
    if (hundredths) *hundredths = static_cast<uint32_t>(r / gPrecTimeToCs);
}

char* PrecTimeFormat(UnsignedWide t, char* out) {
    if (out == nullptr)
        return out;
    uint32_t h = 0, m = 0, s = 0, ds = 0, cs = 0;
    PrecTimeConvert(t, &h, &m, &s, &ds, &cs);
    // Tenths and hundredths join into one number, 4 and 5 giving 45. Leading zero units are left
    // out but inner ones stay, as in 1 h 0 mn 3 s 45 ''.
    const uint32_t c = 10 * ds + cs;
    if (h != 0)
        std::snprintf(out, kPrecTimeTextSize, "%u h %u mn %u s %u ''", h, m, s, c);
    else if (m != 0)
        std::snprintf(out, kPrecTimeTextSize, "%u mn %u s %u ''", m, s, c);
    else if (s != 0)
        std::snprintf(out, kPrecTimeTextSize, "%u s %u ''", s, c);
    else
        std::snprintf(out, kPrecTimeTextSize, "%u ''", c);
    return out;
}

// ---------------------------------------------------------------------------
// Stored form

int16_t BDate::Read(TKivFile* file) {
    if (file == nullptr)
        return -1;
    uint16_t year = 0;
    unsigned char b[5] = {};
    // The order is year, month, day, hour, minute, second and must stay the same as in Write.
    // Error codes are combined with or, so a nonzero result tells that some read failed, not which
    // one.
    int16_t err = file->Read(&year);
    for (unsigned char& c : b)
        err |= file->Read(&c);
    if (err != 0)
        return err;  // a short read leaves the date as it was
    Set(year, b[0], b[1], b[2], b[3], b[4]);
    return 0;
}

int16_t BDate::Write(TKivFile* file) const {
    if (file == nullptr)
        return -1;
    // The later fields are still written after a failure; the caller learns of it only from the
    // combined code.
    int16_t err = file->Write(fAn);
    err |= file->Write(static_cast<unsigned char>(fMois));
    err |= file->Write(static_cast<unsigned char>(fJour));
    err |= file->Write(static_cast<unsigned char>(fHeure));
    err |= file->Write(static_cast<unsigned char>(fMinute));
    err |= file->Write(static_cast<unsigned char>(fSeconde));
    return err;
}
