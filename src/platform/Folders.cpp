/*
 * Works out the folders from the environment and the running program's location, and builds file
 * paths on top of them. The three file helpers go through GetFolders, so an installed Folders
 * object redirects them all.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace kiv::platform {

namespace fs = std::filesystem;

namespace {

Folders* gInstalled = nullptr;

fs::path Ensure(const fs::path& folder) {
    std::error_code ec;
    // A failure is not reported: the path is returned whether or not the folder could be made.
    fs::create_directories(folder, ec);
    return folder;
}

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    // An unset or relative HOME is passed over for the temporary folder.
    if (home != nullptr && home[0] == '/')
        return fs::path(home);
    return fs::temp_directory_path();
}

}  // namespace

fs::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    // The XDG rules ignore relative paths.
    if (value != nullptr && value[0] == '/')
        return fs::path(value) / "KiV";
    return HomeFolder() / fallbackUnderHome / "KiV";
}

fs::path XdgFolders::PreferencesFolder() {
    return Ensure(XdgFolder("XDG_CONFIG_HOME", ".config"));
}

fs::path XdgFolders::DiagnosticFolder() {
    return Ensure(XdgFolder("XDG_STATE_HOME", ".local/state"));
}

fs::path XdgFolders::ApplicationFolder() {
    std::error_code ec;
    // On Linux this link points at the running executable, whatever the current folder is.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec);
    return exe.parent_path();
}

fs::path XdgFolders::ResourceFolder() {
    std::error_code ec;
    const fs::path app = ApplicationFolder();
    // A program in /usr/bin looks in /usr/share/KiV first, then in the build's folder if one was
    // compiled in.
    const fs::path installed = app.parent_path() / "share" / "KiV";
    if (fs::is_directory(installed, ec))
        return installed;
#ifdef KIV_BUILD_RESOURCE_DIR
    const fs::path built(KIV_BUILD_RESOURCE_DIR);
    if (fs::is_directory(built, ec))
        return built;
#endif
    // Last resort, returned without checking that it exists.
    return app / "resources";
}

Folders& GetFolders() {
    static XdgFolders defaults;
    return gInstalled != nullptr ? *gInstalled : defaults;
}

void SetFolders(Folders* folders) { gInstalled = folders; }

fs::path DiagnosticFile(const std::string& name) {
    return GetFolders().DiagnosticFolder() / name;
}

fs::path PreferenceFile(const std::string& name) {
    return GetFolders().PreferencesFolder() / name;
}

fs::path ResourceFile(const std::string& name) {
    return GetFolders().ResourceFolder() / name;
}

}  // namespace kiv::platform
