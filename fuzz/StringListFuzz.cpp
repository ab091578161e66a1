// Feeds arbitrary text to the string-list parser and the path converters: no
// crash, every string at most 255 bytes, and a parsed list never longer than
// a 16-bit count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MacRoman.h"
#include "platform/PosixPath.h"
#include "platform/ResourceCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> list;
    if (kiv::platform::ParseStringList(text, list)) {
        if (list.size() > static_cast<size_t>(kiv::platform::kMaxListStrings))
            std::abort();
        for (const std::string& s : list)
            if (s.size() > kiv::platform::kMaxListString)
                std::abort();
    }
    (void)kiv::platform::FromPosixPath(kiv::platform::ToPosixPath(text));
    (void)kiv::platform::Utf8ToMacRoman(text);
    (void)kiv::platform::MacRomanToUtf8(text);
    return 0;
}
