// Text stored by KiV is Mac Roman; the user and the operating system see
// UTF-8. These convert at that boundary.
#pragma once

#include <string>
#include <string_view>

namespace kiv::platform {

std::string MacRomanToUtf8(std::string_view macRoman);
// Characters without a Mac Roman form, and bytes that are not UTF-8, become '?'.
std::string Utf8ToMacRoman(std::string_view utf8);
// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool IsUtf8(std::string_view bytes);

// One character each way: the Unicode of a Mac Roman byte, and the Mac Roman
// byte of a UTF-16 unit (-1 when it has none).
char16_t MacRomanToUnicode(unsigned char c);
int UnicodeToMacRoman(char16_t c);

}  // namespace kiv::platform
