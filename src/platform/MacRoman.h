// Text stored by KiV is Mac Roman; the user and the operating system see
// UTF-8. These convert at that boundary.
#pragma once

#include <string>
#include <string_view>

namespace kiv::platform {

std::string MacRomanToUtf8(std::string_view macRoman);
// Characters without a Mac Roman form, and bytes that are not UTF-8, become '?'.
std::string Utf8ToMacRoman(std::string_view utf8);

}  // namespace kiv::platform
