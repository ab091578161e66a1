#include "elements/StyleCommun.h"

#include <cmath>
#include <cstring>

#include "foundation/Chaine.h"

namespace kiv::elements {

void RemplirChamp(char* field, int32_t size, const char* text) {
    if (field == nullptr || size <= 0)
        return;
    std::memset(field, 0, static_cast<size_t>(size));
    if (text == nullptr)
        return;
    size_t n = strnlen(text, static_cast<size_t>(size - 1));
    std::memcpy(field, text, n);
}

void CompleterChamp(char* field, int32_t size) {
    if (field == nullptr || size <= 0)
        return;
    field[size - 1] = '\0';
    CompleterChaine(field, size, '\0');
}

int32_t CentiemesEntiers(double value) {
    double q = value / 100.0;
    if (std::isnan(q))
        return 0;
    if (q >= 2147483647.0)
        return INT32_MAX;
    if (q <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(q);
}

}  // namespace kiv::elements
