/*
 * Checks where the program's configuration, state and resource files are placed, and that a caller
 * can install its own set of folders. The tests steer the lookup through environment variables,
 * which ScopedEnv changes and puts back, so the process environment is state they share. The last
 * test swaps the global folder set and must restore the default before its local object dies.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;
using namespace kiv::platform;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // getenv returns a pointer into the environment, which setenv may invalidate, so the old
        // value is copied before the change.
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    // Tells a variable that was absent from one that was empty, so the destructor knows whether to
    // set or to unset.
    bool had_ = false;
};

}  // namespace

TEST(Folders, XdgVariablesDecideAndRelativeValuesAreIgnored) {
    ScopedEnv home("HOME", "/home/architect");
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(XdgFolder("XDG_CONFIG_HOME", ".config"), fs::path("/tmp/cfg/KiV"));
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", "relative/cfg");
        EXPECT_EQ(XdgFolder("XDG_CONFIG_HOME", ".config"), fs::path("/home/architect/.config/KiV"));
    }
    {
        ScopedEnv state("XDG_STATE_HOME", nullptr);
        EXPECT_EQ(XdgFolder("XDG_STATE_HOME", ".local/state"),
                  fs::path("/home/architect/.local/state/KiV"));
    }
}

TEST(Folders, DiagnosticAndPreferenceFilesAreCreatedUnderTheirFolders) {
    const fs::path root = fs::temp_directory_path() / ("kiv-folders-" + std::to_string(getpid()));
    fs::remove_all(root);
    // Both variables point into a folder named after the process id, so the user's own files stay
    // untouched and parallel runs do not collide.
    ScopedEnv config("XDG_CONFIG_HOME", (root / "config").c_str());
    ScopedEnv state("XDG_STATE_HOME", (root / "state").c_str());

    EXPECT_EQ(DiagnosticFile("KIV.OUT"), root / "state" / "KiV" / "KIV.OUT");
    EXPECT_TRUE(fs::is_directory(root / "state" / "KiV"));
    EXPECT_EQ(PreferenceFile("KiVUserApp.prf"), root / "config" / "KiV" / "KiVUserApp.prf");
    EXPECT_TRUE(fs::is_directory(root / "config" / "KiV"));
    // Never beside the program.
    EXPECT_NE(DiagnosticFile("KIV.OUT").parent_path(), GetFolders().ApplicationFolder());
    fs::remove_all(root);
}

TEST(Folders, ResourcesAreFoundFromTheBuildTree) {
    EXPECT_TRUE(fs::is_directory(GetFolders().ResourceFolder()));
}

TEST(Folders, AnInstalledFolderSetReplacesTheDefault) {
    struct Fixed : Folders {
        fs::path PreferencesFolder() override { return "/p"; }
        fs::path DiagnosticFolder() override { return "/d"; }
        fs::path ResourceFolder() override { return "/r"; }
        fs::path ApplicationFolder() override { return "/a"; }
    } fixed;
    SetFolders(&fixed);
    EXPECT_EQ(DiagnosticFile("Journal.txt"), fs::path("/d/Journal.txt"));
    EXPECT_EQ(ResourceFile("messages.txt"), fs::path("/r/messages.txt"));
    SetFolders(nullptr);
    EXPECT_NE(DiagnosticFile("Journal.txt"), fs::path("/d/Journal.txt"));
}
