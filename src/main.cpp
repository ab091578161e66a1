// The KiV program.
//
// The window system front end is not there yet: for now the program runs the
// launch and exit routines and reports what it did.
#include <cstdio>

#include "application/AtLaunch.h"
#include "platform/Folders.h"

int main() {
    using namespace kiv::platform;
    Folders& folders = GetFolders();
    std::printf("KiV: launch\n");
    std::printf("  preferences: %s\n", folders.PreferencesFolder().c_str());
    std::printf("  diagnostics: %s\n", folders.DiagnosticFolder().c_str());
    std::printf("  resources:   %s\n", folders.ResourceFolder().c_str());
    const int16_t launched = TKivDoc_AtLaunch();
    if (launched != 0) {
        std::fprintf(stderr, "KiV: the launch failed; see %s\n", DiagnosticFile("KIV.OUT").c_str());
        TKivDoc_AtExit();
        return 1;
    }
    std::printf("KiV: no window system front end yet\n");
    TKivDoc_AtExit();
    std::printf("KiV: exit\n");
    return 0;
}
