/*
 * Answers with a constant full stop and consults no other state.
 */
#include "values/SeparateurDecimal.h"

namespace kiv::values {

char SeparateurDecimal() { return '.'; }

}  // namespace kiv::values
