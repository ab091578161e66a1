// The strict mode of the binding helpers for the tests of palettes, pages
// and dialogs: while it lives, every helper that binds nothing (its window
// has no control of that identifier, or one of another class) fails the
// running test, unless the identifier was declared absent on purpose.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>

#include "interface/UBItem.h"
#include "platform/qt/TView.h"

class LiaisonStricte {
public:
    explicit LiaisonStricte(std::initializer_list<uint32_t> absents = {}) : fAbsents(absents) {
        SetLiaisonManqueeHook([this](kiv::qt::TView*, uint32_t id, uint32_t wanted, uint32_t found) {
            if (fAbsents.count(id) != 0) return;
            ADD_FAILURE() << "binding of '" << Code(id) << "' to a '" << Code(wanted) << "' found "
                          << (found == 0 ? std::string("no view") : "a '" + Code(found) + "'");
        });
    }
    ~LiaisonStricte() { SetLiaisonManqueeHook(nullptr); }
    LiaisonStricte(const LiaisonStricte&) = delete;
    LiaisonStricte& operator=(const LiaisonStricte&) = delete;

    // A control the window lacks on purpose.
    void Absent(uint32_t id) { fAbsents.insert(id); }

    static std::string Code(uint32_t c) {
        std::string s;
        for (int i = 24; i >= 0; i -= 8) s += static_cast<char>((c >> i) & 0xFF);
        return s;
    }

private:
    std::set<uint32_t> fAbsents;
};
