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

}  // namespace kiv::platform
