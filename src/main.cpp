// The KiV program.
//
// The window system front end is not there yet: for now the program runs the
// launch and exit routines that exist and reports what it did.
#include <cstdio>

#include "platform/Folders.h"

int main() {
    using namespace kiv::platform;
    Folders& folders = GetFolders();
    std::printf("KiV: launch\n");
    std::printf("  preferences: %s\n", folders.PreferencesFolder().c_str());
    std::printf("  diagnostics: %s\n", folders.DiagnosticFolder().c_str());
    std::printf("  resources:   %s\n", folders.ResourceFolder().c_str());
    std::printf("KiV: no window system front end yet; exit\n");
    return 0;
}
