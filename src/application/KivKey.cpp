/*
 * Defines one global per entry of KIV_KEY_TABLE and fills or clears them all by expanding the same
 * table again.
 */
#include "application/KivKey.h"

#define KIV_KEY_DEFINE(name, ch) KivKey gKey_##name;
KIV_KEY_TABLE(KIV_KEY_DEFINE)
#undef KIV_KEY_DEFINE

namespace {
#define KIV_KEY_COUNT(name, ch) +1
// Each entry expands to +1, so adding or removing one without changing kNbKivKeys stops the build.
static_assert(0 KIV_KEY_TABLE(KIV_KEY_COUNT) == kNbKivKeys);
#undef KIV_KEY_COUNT
}  // namespace

void InitKeyTable() {
    // The one entry left free: its character is 0.
#define KIV_KEY_SET(name, ch)                                  \
    gKey_##name.code = static_cast<uint8_t>(ch);               \
    gKey_##name.defini = (ch) != 0 ? 1 : 0;                    \
    gKey_##name.reserve = 0;
    KIV_KEY_TABLE(KIV_KEY_SET)
#undef KIV_KEY_SET
}

void ClearKeyTable() {
#define KIV_KEY_CLEAR(name, ch) gKey_##name = KivKey{};
    KIV_KEY_TABLE(KIV_KEY_CLEAR)
#undef KIV_KEY_CLEAR
}
