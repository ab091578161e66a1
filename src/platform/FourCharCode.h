// Four-character codes (window and view identifiers, class signatures, dialog
// answers): 32-bit values whose first character is the most significant byte.
#pragma once

#include <cstdint>
#include <string>

namespace kiv::platform {

constexpr uint32_t FourCharCode(const char (&s)[5]) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3]));
}

// The code as its four characters when they are all printable, else as a
// decimal number (palette windows use plain numbers as identifiers).
inline std::string FourCharText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((code >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E)
            return std::to_string(code);
        text += c;
    }
    return "'" + text + "'";
}

}  // namespace kiv::platform
