// Stored texts are Mac Roman bytes; the user interface speaks UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kiv::values {

// Mac Roman to UTF-8.
std::string MacRomanVersUtf8(std::string_view macRoman);
// UTF-8 to Mac Roman; characters Mac Roman lacks, and malformed sequences,
// become '?'.
std::string Utf8VersMacRoman(std::string_view utf8);

}  // namespace kiv::values
