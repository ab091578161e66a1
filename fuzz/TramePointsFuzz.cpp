// Feeds arbitrary bytes to the grid's point-file reader: every point it keeps
// is ten times two whole numbers of 32 bits with a zero height, and there are
// never more points than lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "values/Trame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    const std::string_view texte(reinterpret_cast<const char*>(data), size);
    Trame trame;
    if (trame.LirePoints(texte) != 0)
        return 0;
    size_t lignes = 1;
    for (char c : texte)
        lignes += c == '\n' || c == '\r';
    if (trame.fPoints.GetNbElem() > lignes)
        std::abort();
    for (uint32_t i = 1; i <= trame.fPoints.GetNbElem(); ++i) {
        const auto* p = static_cast<const double*>(trame.fPoints.GetElementFast(i));
        if (p[2] != 0.0 || std::abs(p[0]) > 21474836480.0 || std::abs(p[1]) > 21474836480.0)
            std::abort();
    }
    return 0;
}
