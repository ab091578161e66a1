// Feeds arbitrary bytes to the text-file cleaner: it must never write past the
// text, never lengthen it, and its line ends must match the zero bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/TFileText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    std::vector<char> text(size + 1);
    std::memcpy(text.data(), data, size);
    uint32_t ends = 0;
    const int32_t written = TFileText::Nettoyer(text.data(), static_cast<int32_t>(size), &ends);
    if (written < 0 || static_cast<size_t>(written) > size || text[static_cast<size_t>(written)] != 0)
        std::abort();
    uint32_t zeros = 0;
    for (int32_t i = 0; i < written; ++i)
        zeros += text[static_cast<size_t>(i)] == 0;
    if (zeros != ends)
        std::abort();
    return 0;
}
