/*
 * Checks the key map's layout of one bit per key code, and swapping the global keyboard for a
 * scripted one and back.
 */
#include "platform/Keyboard.h"

#include <gtest/gtest.h>

using namespace kiv::platform;

TEST(Keyboard, KeyCodesMapToBitsOfBytes) {
    KeyMap map{};
    SetKey(map, kKeyEscape, true);
    // A code's byte is code / 8 and its bit is code % 8: 0x20 in byte 6 means code 6 * 8 + 5 = 53.
    EXPECT_EQ(map[6], 0x20);
    SetKey(map, kKeyLeft, true);
    SetKey(map, kKeyUp, true);
    EXPECT_EQ(map[15], 0x48);
    EXPECT_TRUE(IsKeyDown(map, kKeyUp));
    SetKey(map, kKeyUp, false);
    EXPECT_EQ(map[15], 0x08);
    EXPECT_FALSE(IsKeyDown(map, kKeyRight));
    // Codes outside 0..127 are ignored.
    SetKey(map, 128, true);
    SetKey(map, -1, true);
    EXPECT_FALSE(IsKeyDown(map, 128));
    EXPECT_EQ(map[0], 0);
}

TEST(Keyboard, HeadlessByDefaultAndScriptedWhenInstalled) {
    KeyMap none{};
    EXPECT_EQ(GetKeyboard().GetKeys(), none);
    ScriptedKeyboard keys;
    SetKeyboard(&keys);
    keys.Press({kKeyCommand, kKeyEscape});
    EXPECT_EQ(GetKeyboard().GetKeys()[6], 0xA0);
    keys.ReleaseAll();
    EXPECT_EQ(GetKeyboard().GetKeys(), none);
    EXPECT_EQ(keys.reads, 2);
    SetKeyboard(nullptr);
    EXPECT_NE(&GetKeyboard(), &keys);
}
