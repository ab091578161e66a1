/*
 * Keeps the pointer to the installed dialogs, falls back on the headless ones, and cancels record
 * dialogs by default.
 */
#include "platform/ListDialogs.h"

namespace kiv::platform {

namespace {
ListDialogs* gDialogs = nullptr;
}

ListDialogs& GetListDialogs() {
    static HeadlessListDialogs headless;
    return gDialogs != nullptr ? *gDialogs : headless;
}

void SetListDialogs(ListDialogs* dialogs) {
    gDialogs = dialogs;
}

bool ListDialogs::EditRecord(TKivDoc*, int16_t, std::string&, int, std::vector<DialogField>&) {
    return false;
}

// The first match wins; the pointer lasts only until the vector reallocates.
DialogField* FindField(std::vector<DialogField>& fields, uint32_t id) {
    for (DialogField& f : fields)
        if (f.id == id)
            return &f;
    return nullptr;
}

}  // namespace kiv::platform
