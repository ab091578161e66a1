// Feeds arbitrary names to the diagnostic-file path helper: whatever the name,
// the resulting path must stay a path (no crash, no sanitizer report).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Folders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string name(reinterpret_cast<const char*>(data), size);
    auto p = kiv::platform::XdgFolder("KIV_FUZZ_UNSET", ".local/state") / name;
    (void)p.string();
    return 0;
}
