// Dates and times: the stored date-and-time value, the current date and time
// as text, and durations measured on the microsecond counter.
#pragma once

#include <cstdint>

class TKivFile;

class BDate {
public:
    BDate();
    BDate(uint16_t year, uint8_t month, uint8_t day, uint8_t hour = 0, uint8_t minute = 0,
          uint8_t second = 0);
    virtual ~BDate();
    BDate(const BDate&) = default;
    BDate& operator=(const BDate&) = default;

    void Set(uint16_t year, uint8_t month, uint8_t day, uint8_t hour = 0, uint8_t minute = 0,
             uint8_t second = 0);

    uint16_t GetAn() const { return fAn; }
    uint8_t GetMois() const { return fMois; }
    uint8_t GetJour() const { return fJour; }
    uint8_t GetHeure() const { return fHeure; }
    uint8_t GetMinute() const { return fMinute; }
    uint8_t GetSeconde() const { return fSeconde; }

    // The current local date and time.
    void Now();

    bool operator==(const BDate& o) const;
    bool operator!=(const BDate& o) const { return !(*this == o); }
    bool operator<(const BDate& o) const;
    bool operator>(const BDate& o) const { return o < *this; }

    // The date as digits in the order of the user's date settings; "" when
    // that order is unknown. `out` holds kShortDateSize bytes.
    void GetShortDateTexte(char* out) const;
    static constexpr int kShortDateSize = 16;

    // The 7-byte stored form: 16-bit year, then month, day, hour, minute,
    // second. The codes of the reads and writes are ORed.
    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file) const;
    void DoNeedDiskSpace(int32_t& size) const { size += 7; }

private:
    uint16_t fAn;
    uint8_t fMois;
    uint8_t fJour;
    uint8_t fHeure;
    uint8_t fMinute;
    uint8_t fSeconde;
};

// Current date and time as text (local time, line ends turned into blanks).
// The most bytes the formatted texts take, terminator included.
inline constexpr int kDateTextSize = 256;

// The ctime-style text of now, in a static buffer.
const char* DateAndTimeStr();
// The locale's date ("%x") and time ("%X") of now; each output is optional
// and holds kDateTextSize bytes.
void DateAndTimeStr(char* date, char* time);
// strftime of now with the caller's format into `out` (kDateTextSize bytes);
// a null `out` is reported in the log.
void TimeStr(char* out, const char* format);
void DateStr(char* out, const char* format);
// strftime of the given calendar fields (year counted from 1900, month from
// 0; the other fields 0).
void TimeStr(char* out, int hour, int minute, int second, const char* format);
void DateStr(char* out, int year, int month, int day, const char* format);
// The calendar fields of now (year from 1900, month from 0); each output is
// optional; `extra` is always 0.
void DateVals(int* year, int* month, int* day, int* hour, int* minute, int* second, int* extra);

// A precise time: microseconds as two 32-bit halves.
struct UnsignedWide {
    uint32_t hi = 0;
    uint32_t lo = 0;
};

inline uint64_t WideToU64(UnsignedWide t) { return (uint64_t(t.hi) << 32) | t.lo; }
inline UnsignedWide U64ToWide(uint64_t v) {
    return UnsignedWide{static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v)};
}

// Microseconds per hundredth, tenth, second, minute and hour.
extern const uint32_t gPrecTimeToCs;
extern const uint32_t gPrecTimeToDs;
extern const uint32_t gPrecTimeToS;
extern const uint32_t gPrecTimeToM;
extern const uint32_t gPrecTimeToH;

void GetPrecTime(UnsignedWide* t);
// b - a.
void PrecTimeDiff(UnsignedWide a, UnsignedWide b, UnsignedWide* out);
// b - a as a double; returns the difference of the high halves.
int32_t PrecTimeDiff(UnsignedWide a, UnsignedWide b, double* out);
double PrecTimeToReel(UnsignedWide t);
// Hundredths of a second; 0 when the high half is not 0.
uint32_t PrecTimeToCs(UnsignedWide t);
// A duration in hours (at most 4294967295), minutes, seconds, tenths and
// hundredths; each output is optional.
void PrecTimeConvert(UnsignedWide t, uint32_t* hours, uint32_t* minutes, uint32_t* seconds,
                     uint32_t* tenths, uint32_t* hundredths);
// "1 h 2 mn 3 s 45 ''" and its shorter forms; `out` holds kPrecTimeTextSize
// bytes. Returns `out`.
char* PrecTimeFormat(UnsignedWide t, char* out);
inline constexpr int kPrecTimeTextSize = 32;
