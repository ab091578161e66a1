// Feeds arbitrary bytes to the kit's font file reader as a TrueType or
// OpenType file (or a collection). Whatever the bytes, it must answer eOk
// with a family name or eInvalidInput, never read outside them; the trace's
// path shortening gets the same bytes as a path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdTrace.h"
#include "platform/dxf/OdTtfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OdTtfDescriptor d;
    const OdResult r = odTtfDescriptorFromBytes({data, size}, d);
    if (r == eOk && d.typeface().empty())
        std::abort();
    if (r != eOk && r != eInvalidInput)
        std::abort();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int max = size > 0 ? data[0] % 64 : 40;
    // A path longer than the maximum comes back no longer (in characters;
    // bytes that are not UTF-8 come back as U+FFFD), at least "...".
    const size_t before = odUtf8ToWide(text).size();
    const size_t after = odUtf8ToWide(shortenPath(text, max)).size();
    if (before > size_t(max) && after > size_t(max < 3 ? 3 : max))
        std::abort();
    return 0;
}
