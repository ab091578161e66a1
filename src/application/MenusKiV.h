// The menu bar, read from the text resource "menus.txt":
//
//     # comment
//     menu 2 "File"
//     item 1 10 "New" key "Ctrl+N"
//     separator
//
// `menu <number> "<title>"` opens a menu; `item <position> <command>
// "<text>" [key "<keys>"]` adds an item at its position (from 1) with the
// command it sends; keys are written as Qt writes them (Ctrl for Command,
// Alt for Option, Meta for Control). A malformed line refuses the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ItemMenuKiV {
    int16_t position = 0;
    int32_t commande = 0;  // 0: a separator
    std::string texte;
    std::string touches;
};

struct MenuKiV {
    int16_t numero = 0;
    std::string titre;
    std::vector<ItemMenuKiV> items;
};

// Reads the text; false (and the line number in `ligneFautive`) when a line
// is malformed, `menus` then empty.
bool LireMenusKiV(std::string_view texte, std::vector<MenuKiV>& menus, int* ligneFautive = nullptr);
// The menu resource of the resource folder; empty when missing or malformed.
std::vector<MenuKiV> ChargerMenusKiV();

// The (menu, item) that Command with `shift`, `option`, `control` and `key`
// (a lower-case letter) stands for; false for any other combination.
bool CommandKeyMenuItem(bool shift, bool option, bool control, char key, int16_t& menu, int16_t& item);
