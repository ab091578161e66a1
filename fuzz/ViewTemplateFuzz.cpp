// Feeds arbitrary text to the window-template parser: no crash, every
// accepted template within the limits, its enclosing views declared before
// their children and its identifiers unique.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "platform/ViewTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kiv::platform::ViewTemplate t;
    if (!kiv::platform::ParseViewTemplate(text, t).ok())
        return 0;
    if (t.number < 1 || t.views.size() > kiv::platform::kMaxTemplateViews)
        std::abort();
    std::set<uint32_t> ids{t.window.id};
    for (size_t i = 0; i < t.views.size(); ++i) {
        const auto& v = t.views[i];
        if (v.parent < -1 || v.parent >= static_cast<int32_t>(i) || v.width < 0 || v.height < 0)
            std::abort();
        if (v.id != 0 && !ids.insert(v.id).second)
            std::abort();
    }
    return 0;
}
