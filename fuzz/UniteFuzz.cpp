// Feeds arbitrary texts to the length units and the typed values: the first
// byte picks a preset unit, the rest is the typed text. Parsing must never
// crash or overrun, an unreadable text must leave the length as it was, and
// a length that was read must format into the unit's text buffer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "values/ELBDD.h"
#include "values/EValue.h"
#include "values/Unite.h"

namespace {

Unite Choisit(uint8_t n) {
    Unite u;
    switch (n % 12) {
        case 0: u.Initcm(); break;
        case 1: u.Initmm(); break;
        case 2: u.Init2cm(); break;
        case 3: u.Initmm_100(); break;
        case 4: u.Initm100(); break;
        case 5: u.Initm1000(); break;
        case 6: u.InitDemicm(); break;
        case 7: u.InitPouce3(2 << (n % 8)); break;
        case 8: u.InitPouce2(2 << (n % 8)); break;
        case 9: u.InitPiedPouce(); break;
        case 10: u.InitPied1000(); break;
        default: u.InitPouce100(); break;
    }
    return u;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Unite u = Choisit(data[0]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    double length = 42;
    if (u.PouceToNum(text.c_str(), &length) != 0) {
        if (length != 42) std::abort();
    } else {
        char out[Unite::kTailleTexte];
        if (std::fabs(length) <= 1e20 && u.NumToPouce(length, out, sizeof out) != 0) std::abort();
    }

    EReel r;
    r.SetStr(text.c_str());
    ELong l;
    l.SetLimits(-10, 10);
    l.SetStr(text.c_str());
    if (l.Get() < -10 || l.Get() > 10) std::abort();
    EVStr s(text.c_str());
    (void)static_cast<double>(s);
    EAngle a;
    a.SetStr(text.c_str());
    char buffer[EValue::kTailleTexteReel];
    if (r.Get(buffer, sizeof buffer) != 0 || a.Get(buffer, sizeof buffer) != 0) std::abort();
    return 0;
}
