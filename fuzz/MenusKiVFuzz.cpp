// Feeds arbitrary text to the menu resource reader: no crash, and an accepted
// file stays within its limits, every item inside a menu with a position and
// every menu numbered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "application/MenusKiV.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<MenuKiV> menus;
    int line = 0;
    if (!LireMenusKiV(text, menus, &line)) {
        if (!menus.empty() || line < 0)
            std::abort();
        return 0;
    }
    if (menus.size() > 64)
        std::abort();
    for (const MenuKiV& m : menus) {
        if (m.numero < 1 || m.items.size() > 256)
            std::abort();
        for (const ItemMenuKiV& it : m.items)
            if (it.position < 1 || it.commande < 0)
                std::abort();
    }
    return 0;
}
