// The state of the keyboard as long computations see it: a map of 128 key
// bits, key code k being bit (k mod 8) of byte (k div 8). Escape and the four
// arrow keys are the only codes the core reads.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace kiv::platform {

using KeyMap = std::array<uint8_t, 16>;

// Key codes of the keys the core recognises.
inline constexpr int kKeyEscape = 53;
inline constexpr int kKeyCommand = 55;
inline constexpr int kKeyLeft = 123;
inline constexpr int kKeyRight = 124;
inline constexpr int kKeyDown = 125;
inline constexpr int kKeyUp = 126;

// Sets or clears key code `code` (0 to 127) in a map; other codes are ignored.
void SetKey(KeyMap& map, int code, bool down);
// True when key code `code` is down in the map.
bool IsKeyDown(const KeyMap& map, int code);

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // The keys held down now.
    virtual KeyMap GetKeys() = 0;
};

// No window system: no key is ever down.
class HeadlessKeyboard : public Keyboard {
public:
    KeyMap GetKeys() override { return KeyMap{}; }
};

// A keyboard that tests drive: keys stay down until released, and every read
// is counted.
class ScriptedKeyboard : public Keyboard {
public:
    KeyMap GetKeys() override {
        ++reads;
        return keys;
    }

    void Press(int code) { SetKey(keys, code, true); }
    void Press(std::initializer_list<int> codes) {
        for (int c : codes) Press(c);
    }
    void Release(int code) { SetKey(keys, code, false); }
    void ReleaseAll() { keys = KeyMap{}; }

    KeyMap keys{};
    int reads = 0;
};

// The keyboard in use; the headless one unless the shell or a test installs
// another. The object given stays owned by the caller; nullptr restores the
// default.
Keyboard& GetKeyboard();
void SetKeyboard(Keyboard* keyboard);

}  // namespace kiv::platform
