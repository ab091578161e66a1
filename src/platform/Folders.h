// Where KiV keeps its files on this system.
//
// Preferences live under $XDG_CONFIG_HOME/KiV (default ~/.config/KiV), the
// diagnostic files ("KIV.OUT", "Journal.txt", "BilanPers.txt", ...) under
// $XDG_STATE_HOME/KiV (default ~/.local/state/KiV), and the text resources
// beside the build or under the installation's share/KiV. Never beside the
// program itself.
#pragma once

#include <filesystem>
#include <string>

namespace kiv::platform {

class Folders {
public:
    virtual ~Folders() = default;

    // Folder of the preference files; created when missing.
    virtual std::filesystem::path PreferencesFolder() = 0;
    // Folder of the diagnostic text files; created when missing.
    virtual std::filesystem::path DiagnosticFolder() = 0;
    // Folder of the text resources (messages, alerts, templates, colours).
    virtual std::filesystem::path ResourceFolder() = 0;
    // Folder that holds the running program.
    virtual std::filesystem::path ApplicationFolder() = 0;
};

// The XDG folders of the running user.
class XdgFolders : public Folders {
public:
    std::filesystem::path PreferencesFolder() override;
    std::filesystem::path DiagnosticFolder() override;
    std::filesystem::path ResourceFolder() override;
    std::filesystem::path ApplicationFolder() override;
};

// The folders in use; the XDG folders unless a test or the shell installs
// others. The object given stays owned by the caller; nullptr restores the
// default.
Folders& GetFolders();
void SetFolders(Folders* folders);

// Helpers for the folder rules, exposed for tests.
// Resolves "<$var or home/fallback>/KiV" without creating it.
std::filesystem::path XdgFolder(const char* variable, const char* fallbackUnderHome);

// Path of a diagnostic file, e.g. DiagnosticFile("KIV.OUT").
std::filesystem::path DiagnosticFile(const std::string& name);
// Path of a preference file, e.g. PreferenceFile("KiVUserApp.prf").
std::filesystem::path PreferenceFile(const std::string& name);
// Path of a text resource, e.g. ResourceFile("messages.txt").
std::filesystem::path ResourceFile(const std::string& name);

}  // namespace kiv::platform
