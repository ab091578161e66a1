// Splits DXF data into group pairs (a group code and its typed value), from
// ASCII text or from binary DXF (one-byte codes in R12, two-byte codes later).
// Values are checked against their code's type; strings are views into the
// data. Allocates nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct OdDxfPair {
    int code = 0;
    double d = 0;        // real codes
    int64_t i = 0;       // integer and boolean codes
    std::string_view s;  // string, handle and binary codes (binary as hex text
                         // in ASCII files, raw bytes in binary ones)
    bool is(int c, std::string_view text) const { return code == c && s == text; }
};

class OdDxfPairReader {
public:
    // The sentinel that opens binary DXF.
    static constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

    explicit OdDxfPairReader(std::span<const char> data);

    bool isBinary() const { return binary_; }
    // The next pair; false at the end of the data between two pairs. Comments
    // (group 999) are passed over. Throws OdError for truncated or corrupt data.
    bool next(OdDxfPair& p);
    // Where the reader stands, for messages ("line 12", "byte 300").
    std::string where() const;

    // The type of a group code's value, for readers and writers alike.
    enum class Type { String, Double, Int16, Int32, Int64, Bool, Binary, Invalid };
    static Type typeOf(int code);

private:
    bool nextAscii(OdDxfPair& p);
    bool nextBinary(OdDxfPair& p);
    bool readLine(std::string_view& line);

    std::string_view data_;
    size_t pos_ = 0;
    size_t line_ = 0;
    bool binary_ = false;
    bool shortCodes_ = false;  // R12 binary: one-byte group codes
};
