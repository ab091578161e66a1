/*
 * Cuts the bytes of a DXF file into group pairs, one for each call of next(). The constructor
 * looks at the first bytes once to settle on text or binary; next() then hands each call to
 * nextAscii() or nextBinary(), which both move pos_ forward over data_ and ask typeOf() how the
 * value is to be read. Text values point into data_, so the caller's buffer must outlive every
 * pair taken from it. Bad input is reported by throwing OdError with where() in its message, and
 * reading is not meant to go on after that.
 */
#include "platform/dxf/OdDxfPairReader.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/dxf/OdError.h"

OdDxfPairReader::OdDxfPairReader(std::span<const char> data) : data_(data.data(), data.size()) {
    // substr() shortens itself to the data there is, so files shorter than the sentinel or the
    // byte-order mark compare unequal instead of being read past their end.
    if (data_.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
        binary_ = true;
        // For code 0, a two-byte code gives the bytes 0 0, while a one-byte code gives 0 and then
        // the S of SECTION. A second byte other than zero therefore means short codes for the
        // whole file.
        pos_ = kBinarySentinel.size();
        // The first pair is 0 "SECTION": its code is one byte in R12 and two
        // bytes later.
        shortCodes_ = data_.size() > pos_ + 1 && data_[pos_] == 0 && data_[pos_ + 1] != 0;
    } else if (data_.substr(0, 3) == "\xEF\xBB\xBF") {
        pos_ = 3;  // a UTF-8 byte-order mark
    }
}

// In text, line_ counts the lines read so far, so after a bad value it is that value's line,
// counted from 1. In binary, pos_ is already past whatever was taken before the error.
std::string OdDxfPairReader::where() const {
    return binary_ ? "byte " + std::to_string(pos_) : "line " + std::to_string(line_);
}

// The ranges do not overlap. Codes in the gaps, such as 85 or 150, and negative ones give Invalid:
// nextAscii() still reads those as text, since a line has a visible end, but nextBinary() must
// refuse them because it cannot tell how many bytes the value takes.
OdDxfPairReader::Type OdDxfPairReader::typeOf(int c) {
    if (c >= 0 && c <= 9) return Type::String;
    if (c >= 10 && c <= 59) return Type::Double;
    if (c >= 60 && c <= 79) return Type::Int16;
    if (c >= 90 && c <= 99) return Type::Int32;
    if (c == 100 || c == 101 || c == 102 || c == 105) return Type::String;
    if (c >= 110 && c <= 149) return Type::Double;
    if (c >= 160 && c <= 169) return Type::Int64;
    if (c >= 170 && c <= 179) return Type::Int16;
    if (c >= 210 && c <= 239) return Type::Double;
    if (c >= 270 && c <= 289) return Type::Int16;
    if (c >= 290 && c <= 299) return Type::Bool;
    if (c >= 300 && c <= 309) return Type::String;
    if (c >= 310 && c <= 319) return Type::Binary;
    if (c >= 320 && c <= 369) return Type::String;
    if (c >= 370 && c <= 389) return Type::Int16;
    if (c >= 390 && c <= 399) return Type::String;
    if (c >= 400 && c <= 409) return Type::Int16;
    if (c >= 410 && c <= 419) return Type::String;
    if (c >= 420 && c <= 429) return Type::Int32;
    if (c >= 430 && c <= 439) return Type::String;
    if (c >= 440 && c <= 459) return Type::Int32;
    if (c >= 460 && c <= 469) return Type::Double;
    if (c >= 470 && c <= 481) return Type::String;
    if (c == 999) return Type::String;
    if (c >= 1000 && c <= 1003) return Type::String;
    if (c == 1004) return Type::Binary;
    if (c >= 1005 && c <= 1009) return Type::String;
    if (c >= 1010 && c <= 1059) return Type::Double;
    if (c >= 1060 && c <= 1070) return Type::Int16;
    if (c == 1071) return Type::Int32;
    return Type::Invalid;
}

// Loops instead of recursing, so a long run of comments costs no stack. The end of the data
// returns at once.
bool OdDxfPairReader::next(OdDxfPair& p) {
    for (;;) {
        bool got = binary_ ? nextBinary(p) : nextAscii(p);
        if (!got || p.code != 999)
            return got;
    }
}

bool OdDxfPairReader::readLine(std::string_view& line) {
    if (pos_ >= data_.size())
        return false;
    size_t end = data_.find('\n', pos_);
    if (end == std::string_view::npos)
        end = data_.size();
    line = data_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // When the last line has no line feed, pos_ becomes one more than the size. The test at the
    // top uses >= for this reason, and it also keeps substr() from being given a start beyond the
    // end.
    pos_ = end + 1;
    ++line_;
    return true;
}

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// from_chars takes neither blanks nor a leading plus, so both are removed first. The whole text
// must be used up: "1.5" passes, "1.5x" and an empty value do not.
bool parseDouble(std::string_view s, double& d) {
    s = trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseInt(std::string_view s, int64_t& v) {
    s = trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (!s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size())
        return true;
    // Some writers give integers as reals ("1.0").
    double d;
    // 9.2e18 lies just under the largest int64_t, so the conversion below cannot overflow. The
    // negated comparison also turns away NaN. A fraction is cut off: "2.7" gives 2.
    if (!parseDouble(s, d) || !(std::fabs(d) < 9.2e18))
        return false;
    v = int64_t(d);
    return true;
}

}  // namespace

bool OdDxfPairReader::nextAscii(OdDxfPair& p) {
    std::string_view codeLine;
    // Blank lines after the last pair end the data.
    do {
        if (!readLine(codeLine))
            return false;
    } while (trim(codeLine).empty() && pos_ >= data_.size());
    int64_t code;
    std::string_view t = trim(codeLine);
    auto r = std::from_chars(t.data(), t.data() + t.size(), code);
    // The whole line must be one integer from -5 to 1071. This is where a reader that has slipped
    // by one line usually notices, as a value then stands where a code should be.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || code < -5 ||
        code > 1071)
        throw OdError(eInvalidGroupCode, where());
    p.code = int(code);
    std::string_view value;
    if (!readLine(value))
        throw OdError(eEndOfFile, "a group without its value at " + where());
    // The line is kept untrimmed, because blanks at the start of a text belong to it. It is set
    // for numeric codes too, whereas nextBinary() leaves s empty for those.
    p.s = value;
    p.d = 0;
    p.i = 0;
    Type type = p.code < 0 ? Type::String : typeOf(p.code);
    switch (type) {
    case Type::Double:
        // from_chars accepts "inf" and "nan", so finiteness is checked separately. Readers of p.d
        // can count on a finite number.
        if (!parseDouble(value, p.d) || !std::isfinite(p.d))
            throw OdError(eInvalidDxfValue, where());
        break;
    case Type::Int16:
    case Type::Int32:
    case Type::Int64:
    case Type::Bool:
        if (!parseInt(value, p.i))
            throw OdError(eInvalidDxfValue, where());
        // Both signed and unsigned spellings of 16 bits are accepted and folded to the signed one:
        // 65535 becomes -1 and 40000 becomes -25536. The 32-bit codes below are treated the same
        // way, 4294967295 becoming -1.
        if (type == Type::Int16 && (p.i < -32768 || p.i > 65535))
            throw OdError(eInvalidDxfValue, where());
        if (type == Type::Int16)
            p.i = int16_t(uint16_t(p.i));
        if (type == Type::Int32 && (p.i < INT32_MIN || p.i > UINT32_MAX))
            throw OdError(eInvalidDxfValue, where());
        if (type == Type::Int32)
            p.i = int32_t(uint32_t(p.i));
        break;
    default:  // strings, and codes of no known type read as strings
        break;
    }
    return true;
}

bool OdDxfPairReader::nextBinary(OdDxfPair& p) {
    if (pos_ >= data_.size())
        return false;
    // pos_ never exceeds the size in binary data, so the subtraction cannot wrap around.
    auto need = [&](size_t n) {
        if (data_.size() - pos_ < n)
            throw OdError(eEndOfFile, "a group cut short at " + where());
    };
    // Has no bounds check of its own: each use must follow a need(1) or the test at the top of the
    // method.
    auto u8 = [&]() { return uint8_t(data_[pos_++]); };
    // Builds the number from its lowest byte up, whatever the byte order of the machine: 2C 01
    // gives 0x012C, which is 300.
    auto le = [&](int n) {
        need(size_t(n));
        uint64_t v = 0;
        for (int k = 0; k < n; ++k)
            v |= uint64_t(uint8_t(data_[pos_ + size_t(k)])) << (8 * k);
        pos_ += size_t(n);
        return v;
    };
    int code;
    if (shortCodes_) {
        code = u8();
        // One byte cannot hold the higher codes, so 255 announces a two-byte code: FF E8 03 is
        // group 1000.
        if (code == 255)
            code = int16_t(le(2));
    } else {
        code = int16_t(le(2));
    }
    Type type = typeOf(code);
    if (type == Type::Invalid)
        throw OdError(eInvalidGroupCode, std::to_string(code) + " at " + where());
    p.code = code;
    p.d = 0;
    p.i = 0;
    p.s = {};
    switch (type) {
    case Type::String: {
        size_t end = data_.find('\0', pos_);
        // Strings end with a zero byte, which is stepped over but left out of the view.
        if (end == std::string_view::npos)
            throw OdError(eEndOfFile, "a string without its end at " + where());
        p.s = data_.substr(pos_, end - pos_);
        pos_ = end + 1;
        break;
    }
    case Type::Binary: {
        need(1);
        // A single length byte comes first, so one chunk holds at most 255 bytes; longer data
        // arrives as several pairs.
        size_t n = u8();
        if (data_.size() - pos_ < n)
            throw OdError(eCountBeyondData, "binary data past the end at " + where());
        p.s = data_.substr(pos_, n);
        pos_ += n;
        break;
    }
    case Type::Double: {
        uint64_t bits = le(8);
        std::memcpy(&p.d, &bits, sizeof p.d);
        if (!std::isfinite(p.d))
            throw OdError(eInvalidDxfValue, where());
        break;
    }
    case Type::Int16: p.i = int16_t(le(2)); break;
    case Type::Int32: p.i = int32_t(le(4)); break;
    case Type::Int64: p.i = int64_t(le(8)); break;
    case Type::Bool: need(1); p.i = u8(); break;
    case Type::Invalid: break;
    }
    return true;
}
