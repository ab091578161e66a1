/*
 * Packs key states into a bit map and hands out the installed keyboard, or a shared headless one
 * while none is installed; codes outside 0 to 127 read as up.
 */
#include "platform/Keyboard.h"

#include <cstddef>

namespace kiv::platform {

namespace {
Keyboard* gInstalled = nullptr;
}

void SetKey(KeyMap& map, int code, bool down) {
    if (code < 0 || code >= 128) return;
    // Key code 53 gives bit 5 of byte 6.
    const uint8_t bit = static_cast<uint8_t>(1u << (code % 8));
    uint8_t& byte = map[static_cast<size_t>(code / 8)];
    byte = down ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

bool IsKeyDown(const KeyMap& map, int code) {
    if (code < 0 || code >= 128) return false;
    return (map[static_cast<size_t>(code / 8)] >> (code % 8)) & 1u;
}

Keyboard& GetKeyboard() {
    static HeadlessKeyboard defaults;
    return gInstalled != nullptr ? *gInstalled : defaults;
}

void SetKeyboard(Keyboard* keyboard) { gInstalled = keyboard; }

}  // namespace kiv::platform
