// The decimal separator of the user's locale, as the texts of real values
// show it.
#pragma once

namespace kiv::values {

// The first character of the locale's decimal separator.
char SeparateurDecimal();

}  // namespace kiv::values
